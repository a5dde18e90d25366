// Automation points inside a host block, sent through the built module's own VST3 interfaces as
// a DAW sends them when it renders in large blocks: each change must sound where the host put
// it, as it does when the same automation comes in small blocks, so that a bounce sounds like
// playback.
#include <juce_audio_processors/juce_audio_processors.h>

#include "DirectProcess.h"
#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorlen::test::vst3_automation
{

constexpr double kRate = 48000.0;
constexpr int kLargeBlock = 8192;
// The tone has exactly 32 samples a period, so every 32-sample window holds whole periods and
// its level is steady while nothing changes.
constexpr double kToneHz = 1500.0;
constexpr int kWindow = 32;

// Band 1's parameters and the output gain, in host order.
constexpr int kUsed = 0;
constexpr int kFreq = 2;
constexpr int kGain = 3;
constexpr int kOutputGain = 24 * 14 + 8;

double bandGain (double db) { return (db + 30.0) / 60.0; }
double outputGain (double db) { return (db + 36.0) / 72.0; }

struct Point
{
    int parameter;
    int sample; // from the end of the set-up stretch
    double value;
};

// A fresh instance, prepared for large blocks, plays the tone in blocks of blockSize: first a
// large block's worth with only band 1 set up (a bell on the tone), then `samples` more with the
// points, each sent in the block that holds its sample at its offset there. Returns the output's
// level per 32-sample window after the set-up stretch.
std::vector<double> levelsWith (int blockSize, const std::vector<Point>& points, int samples)
{
    auto plugin = loadModule (kRate, kLargeBlock);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (kRate, kLargeBlock);
    DirectProcess host (*plugin);

    std::vector<float> tone (static_cast<std::size_t> (kLargeBlock + samples));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float> (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * kToneHz * double (i) / kRate));

    const auto output = playDirect (host, tone, blockSize, [&] (int start, int length) {
        if (start == 0)
        {
            host.addPoint (kUsed, 0, 1.0);
            host.addPoint (kFreq, 0, std::log (kToneHz / 10.0) / std::log (3000.0));
        }
        for (const auto& p : points)
            if (const int at = kLargeBlock + p.sample; at >= start && at < start + length)
                host.addPoint (p.parameter, at - start, p.value);
    });
    plugin->releaseResources();

    auto levels = windowLevelsDb (output, kWindow);
    levels.erase (levels.begin(), levels.begin() + kLargeBlock / kWindow);
    return levels;
}

// "Band 1 Gain" jumps at the block's first sample, at 1000 and at 4000, and the output gain at
// 6000, all inside one large block. Points are corners of a straight-line curve, so a host sends
// a jump as two points, the old value on the sample before and the new one on the point; the
// output gain's single point is the first of its curve, which holds its value until then. In
// 32-sample blocks each change starts at the start of the block that holds its point; in the
// large block it must start at the 32-sample step nearest to the point. Band 1's points lie on
// the same steps either way (1000 is nearer 992 than 1024), so the two runs agree until the
// output gain's change, which the small blocks start 16 samples before its point and the large
// block 16 samples after: the runs line up within one window there and agree again once its
// glide has settled.
TEST (Vst3Automation, PointsInsideALargeBlockSoundWhereTheHostPutThem)
{
    const std::vector<Point> points {
        { kGain, 0, bandGain (6.0) },
        { kGain, 999, bandGain (6.0) },
        { kGain, 1000, bandGain (-6.0) },
        { kGain, 3999, bandGain (-6.0) },
        { kGain, 4000, bandGain (0.0) },
        { kOutputGain, 6000, outputGain (-12.0) },
    };
    const auto large = levelsWith (kLargeBlock, points, 2 * kLargeBlock);
    const auto small = levelsWith (kWindow, points, 2 * kLargeBlock);
    ASSERT_EQ (large.size(), static_cast<std::size_t> (2 * kLargeBlock / kWindow));
    ASSERT_EQ (small.size(), large.size());

    // The changes are heard: the tone's level before them is that of the tone alone (band 1
    // at 0 dB), the band's glides move towards +6 dB and then -6 dB, and at the end the band is
    // back at 0 dB with the output 12 dB down.
    const double toneDb = 20.0 * std::log10 (0.25 / std::sqrt (2.0));
    EXPECT_GT (large[960 / kWindow] - toneDb, 3.0);
    EXPECT_LT (large[3968 / kWindow] - toneDb, -4.0);
    EXPECT_NEAR (large.back() - toneDb, -12.0, 0.1);

    const int outputChange = 5984 / kWindow;
    for (int w = 0; w < outputChange; ++w)
        ASSERT_NEAR (large[static_cast<std::size_t> (w)], small[static_cast<std::size_t> (w)], 0.05) << "at sample " << w * kWindow;

    // During the output gain's glide one of the shifts by up to a window lines the runs up.
    const int glideEnd = (6000 + 4096) / kWindow;
    double bestError = 1.0e9;
    int bestShift = 0;
    for (int shift = -2; shift <= 2; ++shift)
    {
        double error = 0.0;
        for (int w = outputChange; w < glideEnd; ++w)
            error = std::max (error, std::abs (large[static_cast<std::size_t> (w + shift)] - small[static_cast<std::size_t> (w)]));
        if (error < bestError)
        {
            bestError = error;
            bestShift = shift;
        }
    }
    EXPECT_LE (std::abs (bestShift), 1) << "the output gain's change starts " << bestShift * kWindow << " samples off";
    EXPECT_LT (bestError, 0.1);

    for (auto w = static_cast<std::size_t> (glideEnd); w < large.size(); ++w)
        ASSERT_NEAR (large[w], small[w], 0.05) << "at sample " << w * kWindow;
}

// "Band 1 Gain" ramps from -12 dB to +12 dB over two large blocks, sent in each large block
// either as a point every 64 samples or as the two ends of the block's straight piece; either
// way the output follows the same ramp sent in 64-sample blocks, one point at each block's start.
TEST (Vst3Automation, RampsInsideALargeBlockFollowTheRampInSmallBlocks)
{
    constexpr int kRampSamples = 2 * kLargeBlock;
    constexpr int kSmallBlock = 64;
    const auto rampAt = [] (int sample) { return bandGain (-12.0 + 24.0 * sample / kRampSamples); };

    std::vector<Point> inSmallBlocks;
    for (int s = 0; s < kRampSamples; s += kSmallBlock)
        inSmallBlocks.push_back ({ kGain, s, rampAt (s) });

    const struct
    {
        const char* what;
        std::vector<Point> points;
    } cases[] = {
        { "a point every 64 samples", inSmallBlocks },
        { "the ends of each block's piece",
          { { kGain, 0, rampAt (0) },
            { kGain, kLargeBlock - 1, rampAt (kLargeBlock - 1) },
            { kGain, kLargeBlock, rampAt (kLargeBlock) },
            { kGain, kRampSamples - 1, rampAt (kRampSamples - 1) } } },
    };

    const auto reference = levelsWith (kSmallBlock, inSmallBlocks, kRampSamples);
    ASSERT_EQ (reference.size(), static_cast<std::size_t> (kRampSamples / kWindow));
    EXPECT_NEAR (reference.back() - reference[reference.size() / 4], 18.0, 1.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto large = levelsWith (kLargeBlock, c.points, kRampSamples);
        ASSERT_EQ (large.size(), reference.size());
        for (std::size_t w = 0; w < large.size(); ++w)
            ASSERT_NEAR (large[w], reference[w], 0.1) << "at sample " << w * kWindow;
    }
}

} // namespace vorlen::test::vst3_automation
