// The loaded module's audio processor called the way a VST3 host calls it, with parameter
// automation placed at sample offsets inside a block, which JUCE's own hosting never does.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorlen::test
{

class DirectProcess
{
public:
    // The plug-in as loaded and prepared (prepareToPlay) by JUCE's hosting, which has set it up,
    // activated it and started processing; only this object calls its process from then on.
    // Throws std::runtime_error when the plug-in is no VST3 plug-in.
    explicit DirectProcess (juce::AudioPluginInstance& plugin);
    ~DirectProcess();

    DirectProcess (const DirectProcess&) = delete;
    DirectProcess& operator= (const DirectProcess&) = delete;

    // Queues a point for the next block: the parameter's normalised value at that sample of the
    // block. Throws std::invalid_argument for an unknown parameter, or a point that does not come
    // after the parameter's last one.
    void addPoint (int parameterIndex, int offset, double normalised);

    // One process call over the channels in place (the main bus's two channels; the sidechain's
    // when given, else the bus is left without buffers), carrying the queued points, which it
    // then forgets. The context's sample position runs on from block to block. Neither
    // allocates nor locks.
    Steinberg::tresult process (float* left, float* right, int numSamples, float* sidechainLeft = nullptr,
                                float* sidechainRight = nullptr);

private:
    class Changes;

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    std::vector<Steinberg::Vst::ParamID> ids;
    std::unique_ptr<Changes> changes;
    Steinberg::Vst::ProcessContext context {};
};

// Plays a signal through in blocks of blockSize, both main channels alike, and returns the left
// output. `automate` (block start, block length) queues the block's points before each block.
// Throws std::runtime_error when the plug-in refuses a block.
std::vector<float> playDirect (DirectProcess& host, const std::vector<float>& input, int blockSize,
                               const std::function<void (int, int)>& automate);

// Level in dB of each consecutive run of `window` samples (RMS).
std::vector<double> windowLevelsDb (const std::vector<float>& signal, int window);

} // namespace vorlen::test
