#include "EngineTestSupport.h"

#include "../filters/ScalarCascade.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

// The output of "Zero Latency" while every band's frequency, gain and Q glide at once, pinned bit
// for bit: a digest of every output sample over most of a second of automation, on every
// instruction set. Such bands are redesigned exactly at every chunk, and work saved on those
// redesigns must leave every sample as it was. The values depend on the platform's maths library
// as well: glibc's on Linux (x86-64), on Windows the mingw-w64 runtime's over the C runtime
// (measured under Wine 8).

namespace vorlen::test
{
namespace
{

std::uint64_t digestOf (const std::vector<float>& left, const std::vector<float>& right)
{
    std::uint64_t value = 14695981039346656037ull;
    for (const auto* channel : { &left, &right })
        for (const float x : *channel)
        {
            value ^= std::bit_cast<std::uint32_t> (x);
            value *= 1099511628211ull;
        }
    return value;
}

std::string hex (std::uint64_t value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "0x%016llx", static_cast<unsigned long long> (value));
    return text;
}

// Noise whose level swings by +-12 dB at 3 Hz.
std::vector<float> swingingNoise (int length, unsigned seed, double rate)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> white (0.0, 0.1);
    std::vector<float> x (static_cast<std::size_t> (length));
    double lowPassed = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k)
    {
        lowPassed += (white (rng) - lowPassed) * 0.3;
        const double swing = 12.0 * std::sin (2.0 * std::numbers::pi * 3.0 * static_cast<double> (k) / rate);
        x[k] = static_cast<float> (lowPassed * std::pow (10.0, swing / 20.0));
    }
    return x;
}

// Every shape with a spread of slopes, placements and settings.
Bands mixedBands()
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
    {
        BandSettings& b = bands[static_cast<std::size_t> (i)];
        b = makeBand (i % kNumShapes, (i * 3 + i / kNumShapes) % kNumSlopes, static_cast<float> (30.0 * std::pow (1.33, i)),
                      i % 2 == 0 ? 7.0f : -5.0f, 0.4f + 0.3f * static_cast<float> (i % 4), i % kNumPlacements);
    }
    return bands;
}

// Frequency, gain and Q of every band glide at their own rates and phases.
void automate (Bands& bands, const Bands& base, double seconds)
{
    for (int i = 0; i < kNumBands; ++i)
    {
        const auto b = static_cast<std::size_t> (i);
        const double phase = 2.0 * std::numbers::pi * (0.7 + 0.05 * i) * seconds + 0.4 * i;
        bands[b].frequency = static_cast<float> (static_cast<double> (base[b].frequency) * std::exp2 (std::sin (phase)));
        bands[b].gain = static_cast<float> (static_cast<double> (base[b].gain) * std::cos (phase));
        bands[b].q = static_cast<float> (static_cast<double> (base[b].q) * std::exp2 (std::sin (1.3 * phase)));
    }
}

struct Scenario
{
    const char* name;
    double rate;
    bool gainQ;
    std::uint64_t expectedLinux;
    std::uint64_t expectedWindows;
};

std::uint64_t render (const Scenario& s)
{
    constexpr int kBlock = 100;
    const int length = static_cast<int> (s.rate * 0.75);
    EqEngine engine;
    engine.prepare (s.rate, 512, true);

    std::vector<float> left = swingingNoise (length, 1, s.rate), right = swingingNoise (length, 2, s.rate);
    GlobalSettings globals;
    globals.mode = modeZeroLatency;
    globals.gainQ = s.gainQ;

    const Bands base = mixedBands();
    Bands bands = base;
    for (int start = 0; start < length; start += kBlock)
    {
        const int n = std::min (kBlock, length - start);
        automate (bands, base, start / s.rate);
        engine.process (left.data() + start, right.data() + start, nullptr, nullptr, n, bands.data(), globals);
    }
    return digestOf (left, right);
}

TEST (GlidingBandsDigest, RenderBitForBitAsBeforeOnEveryInstructionSet)
{
    const Scenario scenarios[] = {
        { "48 kHz", 48000.0, false, 0x4707d02de7429892ull, 0x0c788043025e1757ull },
        { "44.1 kHz, gain-Q", 44100.0, true, 0xf37d655a25c6af5dull, 0x1236d6147390dda4ull },
    };
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const Scenario& s : scenarios)
        {
            const std::uint64_t actual = render (s);
#ifdef _WIN32
            const std::uint64_t expected = s.expectedWindows;
#else
            const std::uint64_t expected = s.expectedLinux;
#endif
            EXPECT_EQ (actual, expected) << hwy::TargetName (target) << ", " << s.name << ": digest " << hex (actual);
        }
    }
}

} // namespace
} // namespace vorlen::test
