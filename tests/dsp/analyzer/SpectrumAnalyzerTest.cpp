#include "dsp/analyzer/DisplayBinMap.h"
#include "dsp/analyzer/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vorlen
{
namespace
{

constexpr int historySize = 16384; // at rates up to 50 kHz

std::vector<float> sine (int n, double frequency, double rate, double amplitude = 1.0)
{
    std::vector<float> v (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t> (i)] = static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * frequency * i / rate));
    return v;
}

void push (SpectrumAnalyzer& analyzer, const std::vector<float>& samples)
{
    analyzer.push (samples.data(), nullptr, static_cast<int> (samples.size()));
}

// Enough frames for the fast rise (0.7 per frame) to settle on a steady input.
void settle (SpectrumAnalyzer& analyzer, int resolution, int speed = 2)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE (analyzer.compute (resolution, speed, false));
}

size_t nearestPoint (double frequency)
{
    size_t best = 0;
    for (int i = 1; i < kDisplayPoints; ++i)
        if (std::abs (displayFrequency (i) - frequency) < std::abs (displayFrequency (static_cast<int> (best)) - frequency))
            best = static_cast<size_t> (i);
    return best;
}

TEST (SpectrumAnalyzer, StartsAtTheFloor)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    for (size_t i = 0; i < kDisplayPoints; ++i)
    {
        EXPECT_EQ (analyzer.spectrumDb()[i], -120.0f);
        EXPECT_EQ (analyzer.peakDb()[i], -120.0f);
    }
    EXPECT_EQ (analyzer.peakLevelDb(), -120.0f);
    EXPECT_EQ (analyzer.frameCounter(), 0);
}

struct SineCase
{
    double rate;
    int resolution;
    int fftSize;
};

class FullScaleSine : public testing::TestWithParam<SineCase>
{
};

// 0 dB is a full-scale sine: the display point at 1 kHz reads close to 0 dB (within the Hann
// window's largest loss between bins, 1.42 dB), its neighbours lower down the main lobe, and the
// peak level 0 dB. 1 kHz lies on the edge between the bands of the points at 990 and 1010 Hz,
// so the louder of the two is the one that holds the tone's bin.
// At 96 kHz every resolution doubles its FFT size, so the bins keep their spacing in Hz.
TEST_P (FullScaleSine, ReadsZeroDecibelsAtItsFrequency)
{
    const auto [rate, resolution, fftSize] = GetParam();
    SpectrumAnalyzer analyzer;
    analyzer.prepare (rate);
    EXPECT_EQ (analyzer.fftSize (resolution), fftSize);

    push (analyzer, sine (2 * historySize * static_cast<int> (rate / 48000.0), 1000.0, rate));
    settle (analyzer, resolution);

    const auto& spectrum = analyzer.spectrumDb();
    const auto below = nearestPoint (990.0);
    const auto at = spectrum[below] > spectrum[below + 1] ? below : below + 1;
    EXPECT_LE (spectrum[at], 0.01f);
    EXPECT_GE (spectrum[at], -1.43f);
    EXPECT_LT (spectrum[at + 6], spectrum[at] - 3.0f);
    EXPECT_LT (spectrum[at - 6], spectrum[at] - 3.0f);
    EXPECT_LT (spectrum[at + 40], -60.0f) << "far from the tone only leakage remains";
    EXPECT_NEAR (analyzer.peakLevelDb(), 0.0f, 1.0e-3f);
    EXPECT_EQ (analyzer.peakDb()[at], spectrum[at]);
}

INSTANTIATE_TEST_SUITE_P (RatesAndResolutions, FullScaleSine,
                          testing::Values (SineCase { 48000.0, 0, 2048 }, SineCase { 48000.0, 1, 4096 },
                                           SineCase { 48000.0, 2, 8192 }, SineCase { 48000.0, 3, 16384 },
                                           SineCase { 96000.0, 2, 16384 }, SineCase { 96000.0, 3, 32768 },
                                           SineCase { 192000.0, 0, 8192 }));

// A constant gives bin 0 = c·Σw and bin 1 = c·Σw / 2 through the periodic Hann window and nothing
// else, so the points below the first bin read the straight line between the two.
TEST (SpectrumAnalyzer, PointsBelowTheFirstBinAreInterpolated)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    constexpr float level = 0.25f;
    push (analyzer, std::vector<float> (historySize, level));
    settle (analyzer, 0);

    const auto map = makeDisplayBinMap (2048, 48000.0);
    int checked = 0;
    for (size_t i = 0; map.highBin[i] < map.lowBin[i] && map.binPos[i] < 1.0f; ++i, ++checked)
    {
        const double magnitude = 2.0 * static_cast<double> (level) * (1.0 - 0.5 * static_cast<double> (map.binPos[i]));
        EXPECT_NEAR (analyzer.spectrumDb()[i], 20.0 * std::log10 (magnitude), 1.0e-3) << i;
    }
    EXPECT_GT (checked, 10);
    EXPECT_NEAR (analyzer.peakLevelDb(), 20.0f * std::log10 (level), 1.0e-4f);
}

class Falling : public testing::TestWithParam<int>
{
};

// After the signal stops, each frame moves the spectrum by the speed's fall coefficient towards
// -120 dB, while the held peak falls 0.15 dB per frame.
TEST_P (Falling, SpectrumFallsAtTheSpeedAndPeaksByTheirStep)
{
    const int speed = GetParam();
    const float fall[] = { 0.04f, 0.08f, 0.16f, 0.32f, 0.6f };
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    push (analyzer, sine (historySize, 1000.0, 48000.0));
    settle (analyzer, 2, speed);

    push (analyzer, std::vector<float> (historySize, 0.0f));
    for (int frame = 0; frame < 5; ++frame)
    {
        const auto before = analyzer.spectrumDb();
        const auto peaksBefore = analyzer.peakDb();
        ASSERT_TRUE (analyzer.compute (2, speed, false));
        for (size_t i = 0; i < kDisplayPoints; i += 7)
        {
            const float expected = before[i] + (-120.0f - before[i]) * fall[speed];
            ASSERT_NEAR (analyzer.spectrumDb()[i], expected, 1.0e-4f) << i;
            ASSERT_NEAR (analyzer.peakDb()[i], std::max (expected, peaksBefore[i] - 0.15f), 1.0e-4f) << i;
        }
    }
    EXPECT_EQ (analyzer.peakLevelDb(), -120.0f);
}

INSTANTIATE_TEST_SUITE_P (Speeds, Falling, testing::Range (0, 5));

// Without new samples frames go on for 60 ticks, then stop changing until audio resumes.
TEST (SpectrumAnalyzer, StopsAfterSixtyIdleTicks)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    push (analyzer, sine (4096, 440.0, 48000.0));
    ASSERT_TRUE (analyzer.compute (2, 2, false));

    for (int tick = 1; tick <= SpectrumAnalyzer::maxIdleTicks; ++tick)
        ASSERT_TRUE (analyzer.compute (2, 2, false)) << tick;
    const int frames = analyzer.frameCounter();
    const auto spectrum = analyzer.spectrumDb();
    const auto peaks = analyzer.peakDb();

    for (int tick = 0; tick < 100; ++tick)
        ASSERT_FALSE (analyzer.compute (2, 2, false));
    EXPECT_EQ (analyzer.frameCounter(), frames);
    EXPECT_EQ (analyzer.spectrumDb(), spectrum);
    EXPECT_EQ (analyzer.peakDb(), peaks);

    push (analyzer, sine (512, 440.0, 48000.0));
    EXPECT_TRUE (analyzer.compute (2, 2, false));
    EXPECT_EQ (analyzer.frameCounter(), frames + 1);
}

// Frozen, the frames stay but the ring keeps draining: it never fills up, and unfreezing shows
// the audio that arrived meanwhile at once.
TEST (SpectrumAnalyzer, FreezeKeepsDrainingTheRing)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    push (analyzer, sine (historySize, 1000.0, 48000.0));
    settle (analyzer, 2);
    const auto spectrum = analyzer.spectrumDb();
    const int frames = analyzer.frameCounter();

    const auto tone = sine (40000, 5000.0, 48000.0);
    for (int tick = 0; tick < 5; ++tick)
    {
        push (analyzer, tone);
        ASSERT_FALSE (analyzer.compute (2, 2, true));
    }
    EXPECT_EQ (analyzer.spectrumDb(), spectrum);
    EXPECT_EQ (analyzer.frameCounter(), frames);

    const auto at5k = nearestPoint (5000.0);
    ASSERT_LT (spectrum[at5k], -60.0f);
    ASSERT_TRUE (analyzer.compute (2, 2, false));
    EXPECT_GT (analyzer.spectrumDb()[at5k], -40.0f) << "the new tone rises at once";
    EXPECT_LT (analyzer.spectrumDb()[nearestPoint (1010.0)], spectrum[nearestPoint (1010.0)] - 1.0f);
}

// Indices from a hand-edited project are clamped: resolution 9 is "Maximum", speed -3 "Very slow".
TEST (SpectrumAnalyzer, ClampsResolutionAndSpeed)
{
    SpectrumAnalyzer clamped, reference;
    for (auto* analyzer : { &clamped, &reference })
    {
        analyzer->prepare (48000.0);
        push (*analyzer, sine (historySize, 300.0, 48000.0));
    }
    for (int frame = 0; frame < 4; ++frame)
    {
        ASSERT_TRUE (clamped.compute (9, -3, false));
        ASSERT_TRUE (reference.compute (3, 0, false));
    }
    EXPECT_EQ (clamped.spectrumDb(), reference.spectrumDb());
    EXPECT_EQ (clamped.fftSize (9), 16384);
}

TEST (SpectrumAnalyzer, PeakHoldRestartsAsANewFrame)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    push (analyzer, sine (historySize, 1000.0, 48000.0));
    settle (analyzer, 2);
    const int frames = analyzer.frameCounter();
    analyzer.resetPeakHold();
    EXPECT_EQ (analyzer.frameCounter(), frames + 1);
    for (float value : analyzer.peakDb())
        ASSERT_EQ (value, -120.0f);
}

// Preparing again starts over: frames at the floor, the ring empty, the counter at 0.
TEST (SpectrumAnalyzer, PrepareResetsEverything)
{
    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    push (analyzer, sine (historySize, 1000.0, 48000.0));
    settle (analyzer, 2);
    push (analyzer, sine (1000, 1000.0, 48000.0));

    analyzer.prepare (96000.0);
    EXPECT_EQ (analyzer.frameCounter(), 0);
    EXPECT_EQ (analyzer.spectrumDb()[nearestPoint (1000.0)], -120.0f);
    EXPECT_EQ (analyzer.fftSize (0), 4096);
    EXPECT_TRUE (analyzer.compute (2, 2, false)) << "an idle tick, not a drained one";
    EXPECT_EQ (analyzer.peakLevelDb(), -120.0f);
}

} // namespace
} // namespace vorlen
