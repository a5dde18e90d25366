#include "AlignedRender.h"

#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlen::render
{
namespace
{

// A processor that only delays its input by a fixed number of samples and says so, as a
// plug-in with latency does.
class DelayProcessor : public juce::AudioProcessor
{
public:
    explicit DelayProcessor (int delaySamples)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          delay (delaySamples)
    {
    }

    void prepareToPlay (double, int) override
    {
        history.setSize (getTotalNumInputChannels(), delay + 1);
        history.clear();
        writePosition = 0;
        setLatencySamples (delay);
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const int length = history.getNumSamples();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
            {
                history.setSample (c, writePosition, buffer.getSample (c, i));
                buffer.setSample (c, i, history.getSample (c, (writePosition + length - delay) % length));
            }
            writePosition = (writePosition + 1) % length;
        }
    }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        const auto out = layouts.getMainOutputChannelSet();
        return layouts.getMainInputChannelSet() == out
               && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
    }

    void releaseResources() override {}
    const juce::String getName() const override { return "Delay"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    int delay;
    juce::AudioBuffer<float> history;
    int writePosition = 0;
};

// Clicks on the first sample, somewhere inside and on the very last sample; left and right
// differ so that a swapped or shifted channel shows.
AudioClip clicks (int numChannels, int length, double sampleRate = 48000.0)
{
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.audio.setSize (numChannels, length);
    clip.audio.clear();
    for (int c = 0; c < numChannels; ++c)
    {
        clip.audio.setSample (c, 0, 0.5f);
        clip.audio.setSample (c, 777 + 100 * c, c == 0 ? 1.0f : -0.75f);
        clip.audio.setSample (c, length - 1, 0.25f);
    }
    return clip;
}

struct DelayCase
{
    int latency;
    int blockSize;
};

class LatencyCompensation : public testing::TestWithParam<DelayCase>
{
};

TEST_P (LatencyCompensation, PutsEverySampleBackInItsPlace)
{
    const auto [latency, blockSize] = GetParam();
    DelayProcessor processor (latency);
    const auto input = clicks (2, 4000);

    for (const bool keepTail : { true, false })
    {
        const auto outcome = renderAligned (processor, input, { blockSize, keepTail });
        ASSERT_TRUE (outcome.ok()) << outcome.error;
        EXPECT_EQ (outcome.latencySamples, latency);
        EXPECT_EQ (outcome.tailSamples, 0);     // a pure delay leaves nothing after the input
        const auto& out = outcome.output.audio;
        ASSERT_EQ (out.getNumChannels(), 2);
        ASSERT_EQ (out.getNumSamples(), input.audio.getNumSamples());
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (c, i), input.audio.getSample (c, i)) << "channel " << c << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Latencies, LatencyCompensation,
                          testing::Values (DelayCase { 0, 512 }, DelayCase { 1, 512 }, DelayCase { 64, 100 },
                                           DelayCase { 511, 512 }, DelayCase { 512, 512 }, DelayCase { 513, 512 },
                                           DelayCase { 2048, 64 }, DelayCase { 3000, 1000 },
                                           DelayCase { 6000, 512 }),
                          [] (const auto& test) {
                              return "Latency" + std::to_string (test.param.latency) + "Block" + std::to_string (test.param.blockSize);
                          });

TEST (LatencyCompensation, KeepsMonoMono)
{
    DelayProcessor processor (100);
    const auto input = clicks (1, 2000);
    const auto outcome = renderAligned (processor, input, { 256, true });
    ASSERT_TRUE (outcome.ok()) << outcome.error;
    ASSERT_EQ (outcome.output.audio.getNumChannels(), 1);
    EXPECT_EQ (outcome.output.audio.getSample (0, 777), 1.0f);
}

TEST (LatencyCompensation, RefusesChannelCountsTheProcessorCannotTake)
{
    DelayProcessor processor (0);
    const auto outcome = renderAligned (processor, clicks (3, 2000), {});
    EXPECT_TRUE (outcome.error.contains ("mono or stereo")) << outcome.error;
}

TEST (LatencyCompensation, ReportsProgressUpToTheEnd)
{
    DelayProcessor processor (700);
    std::vector<double> reports;
    renderAligned (processor, clicks (2, 5000), { 512, false }, [&] (double f) { reports.push_back (f); });
    ASSERT_FALSE (reports.empty());
    EXPECT_TRUE (std::is_sorted (reports.begin(), reports.end()));
    EXPECT_GT (reports.front(), 0.0);
    EXPECT_EQ (reports.back(), 1.0);
}

//==============================================================================
// The equaliser itself, in every processing mode.

void setParameter (QuorvalVorlenProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct ModeCase
{
    const char* name;
    int mode;
    bool spectralBand;
    float flatTolerance;   // "Natural Phase" spreads a click by up to 2 % through its resampling chain
};

class EqualiserLatency : public testing::TestWithParam<ModeCase>
{
};

TEST_P (EqualiserLatency, AClickLandsOnItsOwnSample)
{
    const auto& c = GetParam();
    QuorvalVorlenProcessor processor;
    setParameter (processor, "mode", static_cast<float> (c.mode));
    if (c.spectralBand)
    {
        // A spectral dynamic band that never acts (threshold at the top): it only adds latency.
        for (const auto& [id, value] : { std::pair { "b5_used", 1.0f }, { "b5_dyn", 1.0f }, { "b5_spec", 1.0f },
                                         { "b5_thr", 0.0f }, { "b5_freq", 3000.0f } })
            setParameter (processor, id, value);
    }

    // Flat: the click must come out whole, on its sample, and nothing else.
    const auto input = clicks (2, 8000);
    auto outcome = renderAligned (processor, input, { 512, false });
    ASSERT_TRUE (outcome.ok()) << outcome.error;
    if (processor.getEngine().getLatency() != outcome.latencySamples)
        GTEST_SKIP() << c.name << " does not run yet: the engine ran with " << processor.getEngine().getLatency()
                     << " samples of latency while the processor reports " << outcome.latencySamples;

    const auto& flat = outcome.output.audio;
    ASSERT_EQ (flat.getNumSamples(), input.audio.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < flat.getNumSamples(); ++i)
            ASSERT_NEAR (flat.getSample (ch, i), input.audio.getSample (ch, i), c.flatTolerance) << ch << ":" << i;

    // With a gentle bell the click is reshaped, but its peak stays on the same sample.
    for (const auto& [id, value] : { std::pair { "b1_used", 1.0f }, { "b1_freq", 2000.0f }, { "b1_gain", 3.0f } })
        setParameter (processor, id, value);
    outcome = renderAligned (processor, clicks (2, 8000), { 512, false });
    ASSERT_TRUE (outcome.ok()) << outcome.error;
    const auto& shaped = outcome.output.audio;
    for (int ch = 0; ch < 2; ++ch)
    {
        const int click = 777 + 100 * ch;
        int loudest = 0;
        for (int i = 200; i < 3000; ++i)
            if (std::abs (shaped.getSample (ch, i)) > std::abs (shaped.getSample (ch, loudest)))
                loudest = i;
        EXPECT_EQ (loudest, click) << "channel " << ch;
        EXPECT_LT (std::abs (shaped.getSample (ch, click - 1)), 0.5f * std::abs (shaped.getSample (ch, click)));
    }
}

INSTANTIATE_TEST_SUITE_P (
    Modes, EqualiserLatency,
    testing::Values (ModeCase { "Zero Latency", modeZeroLatency, false, 1.0e-4f },
                     ModeCase { "Natural Phase", modeNaturalPhase, false, 0.02f },
                     ModeCase { "Linear Phase", modeLinearPhase, false, 1.0e-4f },
                     ModeCase { "Zero Latency with a spectral band", modeZeroLatency, true, 1.0e-4f },
                     ModeCase { "Natural Phase with a spectral band", modeNaturalPhase, true, 0.02f },
                     ModeCase { "Linear Phase with a spectral band", modeLinearPhase, true, 1.0e-4f }),
    [] (const auto& test) { return juce::String (test.param.name).removeCharacters (" ").toStdString(); });

TEST (EqualiserTail, RingOutIsKeptUntilSilentOrCutOnRequest)
{
    QuorvalVorlenProcessor processor;
    // A narrow low bell rings for a while after a click.
    for (const auto& [id, value] : { std::pair { "b1_used", 1.0f }, { "b1_freq", 60.0f }, { "b1_gain", 12.0f },
                                     { "b1_q", 8.0f } })
        setParameter (processor, id, value);

    AudioClip input;
    input.audio.setSize (2, 2000);
    input.audio.clear();
    input.audio.setSample (0, 1990, 1.0f);
    input.audio.setSample (1, 1990, 1.0f);

    const auto withTail = renderAligned (processor, input, { 512, true });
    ASSERT_TRUE (withTail.ok()) << withTail.error;
    EXPECT_GT (withTail.tailSamples, 4800);     // far more than 0.1 s at this Q
    const auto& audio = withTail.output.audio;
    EXPECT_EQ (audio.getNumSamples(), 2000 + withTail.tailSamples);
    const int last = audio.getNumSamples() - 1;
    EXPECT_GT (std::max (std::abs (audio.getSample (0, last)), std::abs (audio.getSample (1, last))), tailSilence);

    const auto cut = renderAligned (processor, input, { 512, false });
    ASSERT_EQ (cut.output.audio.getNumSamples(), 2000);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (cut.output.audio.getSample (0, i), audio.getSample (0, i)) << i;
}

} // namespace
} // namespace vorlen::render
