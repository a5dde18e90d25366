// Spectral bands through the built module as a host loads it: in every processing mode the
// frame's latency is added to the mode's and reported, the output lines up with the input
// delayed by that latency, and switching "Spectral" off takes the latency back.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace vorlen::test::vst3_spectral
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kMode = 24 * 14;

// Band 1's parameters in host order.
constexpr int kUsed = 0, kDynamic = 8, kThreshold = 10, kSpectral = 13;

std::complex<double> phasor (const std::vector<float>& x, double frequency, std::size_t from, std::size_t to)
{
    std::complex<double> acc;
    for (std::size_t k = from; k < to; ++k)
        acc += static_cast<double> (x[k])
             * std::polar (1.0, -2.0 * std::numbers::pi * frequency * static_cast<double> (k - from) / kRate);
    return acc;
}

TEST (Vst3Spectral, OutputLinesUpWithTheInputInEveryMode)
{
    // Each mode's own latency at 48 kHz: none, the oversampling filters', the kernel's.
    for (const auto& [mode, modeLatency] : { std::pair { 0.0f, 0 }, std::pair { 0.5f, 64 }, std::pair { 1.0f, 4608 } })
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        auto plugin = loadModule (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        plugin->setNonRealtime (true);  // a "Linear Phase" kernel plays from the first block
        setParameter (*plugin, kMode, mode);
        plugin->prepareToPlay (kRate, kBlock);
        deliverChanges (*plugin, kBlock);
        ASSERT_EQ (latencyOnceItIs (*plugin, modeLatency), modeLatency);

        // A spectral dynamic band with its threshold at the top: its bins never move.
        setParameter (*plugin, kUsed, 1.0f);
        setParameter (*plugin, kDynamic, 1.0f);
        setParameter (*plugin, kThreshold, 1.0f);
        setParameter (*plugin, kSpectral, 1.0f);
        deliverChanges (*plugin, kBlock);
        const int latency = latencyOnceItIs (*plugin, modeLatency + 2048);
        EXPECT_EQ (latency, modeLatency + 2048);

        const double frequencies[] = { 150.0, 1000.0, 4700.0, 11000.0 };
        std::vector<float> input (static_cast<std::size_t> (48000 + latency), 0.0f);
        for (std::size_t k = 0; k < input.size(); ++k)
            for (const double f : frequencies)
                input[k] += static_cast<float> (0.2 * std::sin (2.0 * std::numbers::pi * f * static_cast<double> (k) / kRate));
        const std::vector<float> output = playThrough (*plugin, input, kBlock);

        const std::size_t from = 24000, to = 48000, delay = static_cast<std::size_t> (latency);
        for (const double f : frequencies)
        {
            const auto ratio = phasor (output, f, from + delay, to + delay) / phasor (input, f, from, to);
            EXPECT_NEAR (20.0 * std::log10 (std::abs (ratio)), 0.0, 0.01) << f << " Hz";
            EXPECT_NEAR (std::arg (ratio), 0.0, 0.01) << f << " Hz";
        }

        setParameter (*plugin, kSpectral, 0.0f);
        deliverChanges (*plugin, kBlock);
        EXPECT_EQ (latencyOnceItIs (*plugin, modeLatency), modeLatency);
        plugin->releaseResources();
    }
}

} // namespace vorlen::test::vst3_spectral
