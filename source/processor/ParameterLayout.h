#pragma once

#include "dsp/EqSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vorlen
{

// The fixed set of host parameters: 24 band slots of 14 parameters, then 12 globals.
namespace params
{
    constexpr int numBandParams = kNumBands * kParamsPerBand;
    constexpr int numGlobals = 12;
    constexpr int numParams = numBandParams + numGlobals;

    // Parameter slots within a band, in host order.
    enum BandParam : int
    {
        used = 0,
        on,
        freq,
        gain,
        q,
        shape,
        slope,
        place,
        dyn,
        range,
        thr,
        autoThr,
        sc,
        spec
    };

    // Global parameters, in host order.
    enum Global : int
    {
        mode = 0,
        lpRes,
        character,
        gainScale,
        autoGain,
        gainQ,
        attack,
        release,
        output,
        pan,
        phase,
        bypass
    };

    extern const std::array<const char*, kParamsPerBand> bandSuffixes;
    extern const std::array<const char*, kParamsPerBand> bandWords;
    extern const std::array<const char*, numGlobals> globalIds;

    // "b" + (slot + 1) + "_" + suffix, e.g. slot 0, freq -> "b1_freq".
    juce::String bandParameterId (int slot, int paramSlot);

    // 40 Hz * 2^(0.4 * slot), in single precision and clamped to the frequency range.
    float defaultBandFrequency (int slot);

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
}

} // namespace vorlen
