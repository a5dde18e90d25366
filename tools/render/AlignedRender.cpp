#include "AlignedRender.h"

#include <cmath>

namespace vorlen::render
{

namespace
{

bool setMainBusChannels (juce::AudioProcessor& processor, int numChannels)
{
    auto layout = processor.getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    for (auto& bus : layout.inputBuses)
        bus = juce::AudioChannelSet::disabled();
    for (auto& bus : layout.outputBuses)
        bus = juce::AudioChannelSet::disabled();
    layout.inputBuses.getReference (0) = channels;
    layout.outputBuses.getReference (0) = channels;
    return processor.setBusesLayout (layout);
}

// The aligned output, grown as the tail turns out longer than the input.
class AlignedOutput
{
public:
    AlignedOutput (int numChannels, int initialLength) : audio (numChannels, initialLength) { audio.clear(); }

    void store (int position, const juce::AudioBuffer<float>& block, int blockOffset, int count)
    {
        if (position + count > audio.getNumSamples())
            audio.setSize (audio.getNumChannels(), std::max (position + count, audio.getNumSamples() * 2), true, true);
        for (int c = 0; c < audio.getNumChannels(); ++c)
            audio.copyFrom (c, position, block, c, blockOffset, count);
    }

    juce::AudioBuffer<float> takeFirst (int length)
    {
        audio.setSize (audio.getNumChannels(), length, true, true);
        return std::move (audio);
    }

private:
    juce::AudioBuffer<float> audio;
};

} // namespace

RenderOutcome renderAligned (juce::AudioProcessor& processor, const AudioClip& input, const RenderOptions& options,
                             const std::function<void (double)>& progress)
{
    RenderOutcome outcome;
    const int numChannels = input.audio.getNumChannels();
    const int inputLength = input.audio.getNumSamples();
    const int blockSize = std::max (1, options.blockSize);
    const double sampleRate = input.sampleRate;

    if (! setMainBusChannels (processor, numChannels))
    {
        outcome.error = "the equaliser takes mono or stereo audio, not " + juce::String (numChannels) + " channels";
        return outcome;
    }

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    const int latency = processor.getLatencySamples();

    const int quietLength = std::max (blockSize, static_cast<int> (tailQuietSeconds * sampleRate));
    const int maxTail = static_cast<int> (maxTailSeconds * sampleRate);

    juce::AudioBuffer<float> block (std::max ({ numChannels, processor.getTotalNumInputChannels(),
                                                processor.getTotalNumOutputChannels() }),
                                    blockSize);
    juce::MidiBuffer midi;
    AlignedOutput output (numChannels, inputLength + blockSize);

    int fed = 0;                        // samples handed to the processor so far
    int lastAudible = inputLength - 1;  // last aligned sample of the tail above silence

    const auto needsMore = [&] {
        const int produced = fed - latency;     // aligned output samples available
        if (produced < inputLength)
            return true;
        return options.keepTail && produced - (lastAudible + 1) < quietLength && produced < inputLength + maxTail;
    };

    while (needsMore())
    {
        block.clear();
        const int fromInput = juce::jlimit (0, blockSize, inputLength - fed);
        for (int c = 0; c < numChannels && fromInput > 0; ++c)
            block.copyFrom (c, 0, input.audio, c, fed, fromInput);

        processor.processBlock (block, midi);
        midi.clear();

        // Stream sample fed + i is aligned output sample fed + i - latency.
        const int skip = juce::jlimit (0, blockSize, latency - fed);
        if (skip < blockSize)
            output.store (fed + skip - latency, block, skip, blockSize - skip);

        for (int i = blockSize - 1; i >= skip; --i)
        {
            const int aligned = fed + i - latency;
            if (aligned < inputLength || aligned <= lastAudible)
                break;
            bool audible = false;
            for (int c = 0; c < numChannels; ++c)
                audible = audible || std::abs (block.getSample (c, i)) > tailSilence;
            if (audible)
            {
                lastAudible = aligned;
                break;
            }
        }

        fed += blockSize;
        if (progress)
            progress (std::min (1.0, static_cast<double> (fed) / static_cast<double> (inputLength + latency)));
    }

    processor.releaseResources();

    const int length = options.keepTail ? std::max (inputLength, lastAudible + 1) : inputLength;
    outcome.output.audio = output.takeFirst (length);
    outcome.output.sampleRate = sampleRate;
    outcome.latencySamples = latency;
    outcome.tailSamples = length - inputLength;
    return outcome;
}

} // namespace vorlen::render
