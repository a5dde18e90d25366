// "Natural Phase" through the built module as a host loads it: the latency it reports at every
// rate, flat bands as the resampling chain alone, and switching modes while audio plays.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace vorlen::test::vst3_natural_phase
{

constexpr int kBlock = 512;
constexpr int kMode = 24 * 14;
constexpr int kBand1Used = 0;
constexpr int kBand1Freq = 2;
constexpr int kBand1Gain = 3;
constexpr float kNaturalPhase = 0.5f;   // the second of three modes

double responseDb (const std::vector<float>& h, double frequency, double rate, int delay)
{
    std::complex<double> sum;
    for (std::size_t k = 0; k < h.size(); ++k)
        sum += static_cast<double> (h[k])
             * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency * (double (k) - delay) / rate);
    return 20.0 * std::log10 (std::abs (sum));
}

TEST (Vst3NaturalPhase, Reports64Or59Or0SamplesByRate)
{
    for (const auto& [rate, latency] : { std::pair { 44100.0, 64 }, { 48000.0, 64 }, { 96000.0, 59 }, { 192000.0, 0 } })
    {
        auto plugin = loadModule (rate, kBlock);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, kBlock);
        setParameter (*plugin, kMode, kNaturalPhase);
        deliverChanges (*plugin, kBlock, 8);
        EXPECT_EQ (latencyOnceItIs (*plugin, latency), latency) << rate;
        plugin->releaseResources();
    }
}

// Flat bands: an impulse comes out at exactly the latency, shaped only by the resampling chain:
// flat within 0.01 dB to 21 kHz, about -1.7 dB at 23 kHz and half the level at 24 kHz.
TEST (Vst3NaturalPhase, FlatBandsAreTheInputDelayedThroughTheResamplingChain)
{
    auto plugin = loadModule (48000.0, kBlock);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, kBlock);
    setParameter (*plugin, kMode, kNaturalPhase);
    deliverChanges (*plugin, kBlock, 8);
    ASSERT_EQ (latencyOnceItIs (*plugin, 64), 64);

    std::vector<float> x (8 * kBlock, 0.0f);
    x[0] = 1.0f;
    const std::vector<float> y = playThrough (*plugin, x, kBlock);
    plugin->releaseResources();

    std::size_t peak = 0;
    for (std::size_t k = 0; k < y.size(); ++k)
        if (std::abs (y[k]) > std::abs (y[peak]))
            peak = k;
    EXPECT_EQ (peak, 64u);
    for (double f = 20.0; f <= 21000.0; f *= 1.1)
        ASSERT_NEAR (responseDb (y, f, 48000.0, 64), 0.0, 0.01) << f;
    EXPECT_NEAR (responseDb (y, 23000.0, 48000.0, 64), -1.7, 0.3);
    EXPECT_NEAR (responseDb (y, 24000.0, 48000.0, 64), -6.0, 0.1);
}

// "Zero Latency" -> "Natural Phase" -> "Zero Latency" while a tone plays through a boost: each
// switch fades out and in without a step, and the host is told the new latency each time.
TEST (Vst3NaturalPhase, SwitchingModesWhileAudioPlaysIsClickFreeAndReportsTheLatency)
{
    constexpr double rate = 48000.0;
    auto plugin = loadModule (rate, kBlock);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, kBlock);
    setParameter (*plugin, kBand1Used, 1.0f);
    setParameter (*plugin, kBand1Freq, static_cast<float> (std::log (12000.0 / 10.0) / std::log (30000.0 / 10.0)));
    setParameter (*plugin, kBand1Gain, (6.0f + 30.0f) / 60.0f);
    deliverChanges (*plugin, kBlock, 8);
    ASSERT_EQ (latencyOnceItIs (*plugin, 0), 0);

    std::vector<float> tone (60 * kBlock);
    for (std::size_t k = 0; k < tone.size(); ++k)
        tone[k] = 0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * double (k) / rate));
    const auto slice = [&] (int part) {
        return std::vector<float> (tone.begin() + part * 20 * kBlock, tone.begin() + (part + 1) * 20 * kBlock);
    };

    std::vector<float> output = playThrough (*plugin, slice (0), kBlock);
    int part = 1;
    for (const auto& [mode, latency] : { std::pair { kNaturalPhase, 64 }, { 0.0f, 0 } })
    {
        setParameter (*plugin, kMode, mode);
        const std::vector<float> more = playThrough (*plugin, slice (part++), kBlock);
        output.insert (output.end(), more.begin(), more.end());
        EXPECT_EQ (latencyOnceItIs (*plugin, latency), latency);
    }
    plugin->releaseResources();

    // 440 Hz at 0.5 moves by under 0.029 per sample; the fades add at most 0.5 / 240.
    float worst = 0.0f;
    for (std::size_t k = kBlock; k < output.size(); ++k)
        worst = std::max (worst, std::abs (output[k] - output[k - 1]));
    EXPECT_LT (worst, 0.032f);
}

} // namespace vorlen::test::vst3_natural_phase
