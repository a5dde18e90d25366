#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// "Linear Phase" through the processor: the host's offline flag makes the audio thread design
// the kernels, and once the real-time design thread has caught up both give the same audio.

namespace vorlen
{
namespace
{

void setParameter (QuorvalVorlenProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct LinearPhaseProcessor
{
    QuorvalVorlenProcessor processor;
    juce::MidiBuffer midi;

    explicit LinearPhaseProcessor (bool offline)
    {
        setParameter (processor, "mode", static_cast<float> (modeLinearPhase));
        setParameter (processor, "lpRes", 1.0f);
        for (const auto& [id, value] : { std::pair { "b1_used", 1.0f }, { "b1_freq", 150.0f }, { "b1_gain", 8.0f },
                                         { "b2_used", 1.0f }, { "b2_shape", 4.0f }, { "b2_freq", 9000.0f } })
            setParameter (processor, id, value);
        processor.setNonRealtime (offline);
        processor.prepareToPlay (48000.0, 512);
    }

    void process (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); }
};

// One block of a reproducible signal: a constant for the first blocks, noise afterwards.
juce::AudioBuffer<float> block (int index, bool constant)
{
    juce::AudioBuffer<float> b (2, 512);
    juce::Random random (index);
    for (int i = 0; i < 512; ++i)
    {
        b.setSample (0, i, constant ? 0.25f : random.nextFloat() - 0.5f);
        b.setSample (1, i, constant ? -0.25f : random.nextFloat() - 0.5f);
    }
    return b;
}

TEST (ProcessorLinearPhase, OfflineRenderingMatchesRealTimeOnceKernelsHaveSettled)
{
    LinearPhaseProcessor offline (true), realtime (false);
    const int latency = realtime.processor.getLatencySamples();
    ASSERT_EQ (latency, 2560);
    ASSERT_EQ (offline.processor.getLatencySamples(), latency);

    // The real-time instance plays silence until its first kernel is there, so a constant input
    // tells when it has caught up: its output then reaches the constant's filtered value.
    int blocks = 0;
    float settledValue = 0.0f;
    for (; blocks < 2000; ++blocks)
    {
        auto a = block (blocks, true), b = block (blocks, true);
        offline.process (a);
        realtime.process (b);
        settledValue = a.getSample (0, 511);
        if (blocks * 512 > 2 * latency && b.getSample (0, 511) == settledValue)
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    ASSERT_LT (blocks, 2000);
    EXPECT_GT (std::abs (settledValue), 0.1f);

    for (int k = 0; k < 40; ++k)
    {
        auto a = block (k, false), b = block (k, false);
        offline.process (a);
        realtime.process (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << k << ":" << ch << ":" << i;
    }
}

} // namespace
} // namespace vorlen
