#pragma once

#include "SinglePointChanges.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <array>

namespace vorlen
{

// Hands a host's process call to the framework's audio processor so that automation lands where
// the host put it. The framework applies one value per parameter per call, the last one of the
// block; a host block whose parameter queues carry points inside it is therefore run as
// consecutive calls split at those points, each given the values in force at its start, with
// its audio, context and the rest advanced to match. A block without points inside goes through
// in one call, untouched.
//
// Split points lie on the engine's 32-sample chunk grid (the nearest one to each point), where
// its parameter glides start in any case. Between two points with different values a parameter
// follows the straight line the host describes, in steps of at most 128 samples, which the
// engine's 15 ms glides smooth into a ramp. Before a parameter's first point in a block it keeps
// the value it had; the line from the previous block's last value (a point the host may leave
// implicit) is not reconstructed, so such a ramp moves once per block, at its point.
//
// Everything runs on the audio thread with fixed capacities: no allocation, lock or wait. A block
// beyond those capacities goes through in one call, as the framework alone would take it.
class AutomationSplitter
{
public:
    Steinberg::tresult process (Steinberg::Vst::IAudioProcessor& processor, Steinberg::Vst::ProcessData& data) noexcept;

    static constexpr Steinberg::int32 grid = 32;
    static constexpr Steinberg::int32 longestRampStep = 128;
    static constexpr int maxBuses = 4;
    static constexpr int maxChannels = 8;

private:
    // One host queue while a block is walked: the points either side of the current position.
    struct Cursor
    {
        Steinberg::Vst::IParamValueQueue* queue = nullptr;
        Steinberg::int32 count = 0;
        Steinberg::int32 next = 0; // the first point whose part has not started
        Steinberg::int32 fromOffset = 0, toOffset = 0;
        Steinberg::Vst::ParamValue fromValue = 0.0, toValue = 0.0;
        bool sent = false; // a value has gone to the processor in this block
        Steinberg::Vst::ParamValue sentValue = 0.0;
    };

    // Fills the cursors; true when some point lies past the first part.
    bool load (Steinberg::Vst::IParameterChanges& changes, Steinberg::int32 numSamples) noexcept;
    // The grid position from which a point at this offset counts.
    Steinberg::int32 startOf (Steinberg::int32 offset) const noexcept;
    // The values in force from `start` into changesAtStart; returns where the part ends.
    Steinberg::int32 collectChanges (Steinberg::int32 start, Steinberg::int32 numSamples) noexcept;
    Steinberg::tresult runPart (Steinberg::Vst::IAudioProcessor& processor, Steinberg::Vst::ProcessData& data,
                                Steinberg::int32 start, Steinberg::int32 end) noexcept;

    std::array<Cursor, SinglePointChanges::capacity> cursors {};
    int numCursors = 0;
    Steinberg::int32 lastStart = 0;
    SinglePointChanges changesAtStart;

    std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> inputs {}, outputs {};
    std::array<Steinberg::Vst::Sample32*, maxBuses * maxChannels> inputChannels32 {}, outputChannels32 {};
    std::array<Steinberg::Vst::Sample64*, maxBuses * maxChannels> inputChannels64 {}, outputChannels64 {};
    std::array<Steinberg::uint64, maxBuses> outputSilence {};
    Steinberg::Vst::ProcessContext context {};
};

} // namespace vorlen
