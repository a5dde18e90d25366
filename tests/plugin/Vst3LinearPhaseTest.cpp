// "Linear Phase" through the built module as a host loads it: the latency it reports at every
// resolution and rate, the kernel an impulse turns into, and flat bands as a pure delay.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"
#include "ModuleLatencies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace vorlen::test::vst3_linear_phase
{

constexpr int kBlock = 512;
constexpr int kMode = 24 * 14;
constexpr int kLpRes = kMode + 1;
constexpr int kBand1Used = 0;
constexpr int kBand1Gain = 3;

TEST (Vst3LinearPhase, ReportsHalfTheKernelPlusOneBlockAtEveryResolutionAndRate)
{
    for (const auto& c : linearPhaseLatencies)
    {
        auto plugin = loadModule (c.rate, kBlock);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (c.rate, kBlock);
        setParameter (*plugin, kMode, 1.0f);
        for (int r = 0; r < 5; ++r)
        {
            setParameter (*plugin, kLpRes, static_cast<float> (r) / 4.0f);
            deliverChanges (*plugin, kBlock);
            const int expected = c.byResolution[(size_t) r];
            EXPECT_EQ (latencyOnceItIs (*plugin, expected), expected) << c.rate << " Hz, resolution " << r;
        }
        plugin->releaseResources();
    }
}

// Offline, as a host renders a mixdown: the kernel is designed before the first block plays.
TEST (Vst3LinearPhase, AnImpulseComesOutAsAKernelSymmetricAboutTheLatency)
{
    auto plugin = loadModule (48000.0, kBlock);
    ASSERT_NE (plugin, nullptr);
    setParameter (*plugin, kMode, 1.0f);
    setParameter (*plugin, kLpRes, 0.5f);
    setParameter (*plugin, kBand1Used, 1.0f);
    setParameter (*plugin, kBand1Gain, 0.6f);
    plugin->setNonRealtime (true);
    plugin->prepareToPlay (48000.0, kBlock);
    deliverChanges (*plugin, kBlock);
    const int latency = latencyOnceItIs (*plugin, 4608);
    ASSERT_EQ (latency, 4608);

    std::vector<float> x (20 * kBlock, 0.0f);
    x[0] = 1.0f;
    const std::vector<float> y = playThrough (*plugin, x, kBlock);
    plugin->releaseResources();

    std::size_t peak = 0;
    for (std::size_t k = 0; k < y.size(); ++k)
        if (std::abs (y[k]) > std::abs (y[peak]))
            peak = k;
    EXPECT_EQ (peak, static_cast<std::size_t> (latency));
    EXPECT_GT (y[peak], 1.001f);   // the band boosts: the centre tap is the mean gain over the spectrum

    for (int k = 1; k < 4096; ++k)
        ASSERT_NEAR (y[static_cast<std::size_t> (latency + k)], y[static_cast<std::size_t> (latency - k)], 1e-6f) << k;
    for (std::size_t k = 0; k < 512; ++k)
        ASSERT_EQ (y[k], 0.0f) << k;
}

// In real time, with the design thread: once its first kernel plays, flat bands delay the input
// by exactly the reported latency.
TEST (Vst3LinearPhase, FlatBandsDelayTheInputByExactlyTheLatency)
{
    for (double rate : { 48000.0, 96000.0 })
    {
        auto plugin = loadModule (rate, kBlock);
        ASSERT_NE (plugin, nullptr);
        setParameter (*plugin, kMode, 1.0f);
        setParameter (*plugin, kLpRes, 0.5f);
        plugin->prepareToPlay (rate, kBlock);
        deliverChanges (*plugin, kBlock);
        const int latency = latencyOnceItIs (*plugin, rate == 48000.0 ? 4608 : 8704);
        ASSERT_EQ (latency, rate == 48000.0 ? 4608 : 8704);

        // A constant input: the output stays 0 until the first kernel is current, then carries the
        // constant once the latency has passed.
        std::vector<float> history (kBlock, 0.0f);   // the block that delivered the settings
        const std::vector<float> constant (kBlock, 0.5f);
        for (int b = 0; b < 2000; ++b)
        {
            history.insert (history.end(), constant.begin(), constant.end());
            const std::vector<float> out = playThrough (*plugin, constant, kBlock);
            if (b * kBlock > 2 * latency && std::abs (out.back() - 0.5f) < 1e-5f)
                break;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        ASSERT_LT (history.size(), static_cast<std::size_t> (2000 * kBlock));

        std::vector<float> input (40 * kBlock);
        juce::Random random (7);
        for (auto& v : input)
            v = random.nextFloat() - 0.5f;
        const std::vector<float> output = playThrough (*plugin, input, kBlock);
        history.insert (history.end(), input.begin(), input.end());
        plugin->releaseResources();

        const std::size_t start = history.size() - input.size();
        for (std::size_t k = 0; k < output.size(); ++k)
            ASSERT_NEAR (output[k], history[start + k - static_cast<std::size_t> (latency)], 1e-5f) << rate << " " << k;
    }
}

} // namespace vorlen::test::vst3_linear_phase
