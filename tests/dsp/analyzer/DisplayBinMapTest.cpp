#include "dsp/analyzer/DisplayBinMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vorlen
{
namespace
{

struct MapCase
{
    int size;
    double rate;
};

class DisplayBinMapTest : public testing::TestWithParam<MapCase>
{
};

// Every bin from the lowest display point's band to the highest one's (or Nyquist) belongs to
// one point's band (two where an edge falls exactly on a bin); the other bands hold no bin and
// are interpolated from the two bins around their point.
TEST_P (DisplayBinMapTest, BandsTileTheBinsWithoutOverlap)
{
    const auto [size, rate] = GetParam();
    const auto map = makeDisplayBinMap (size, rate);
    const double spacing = rate / size;
    const int lastBin = size / 2;

    int nextBin = static_cast<int> (std::ceil (kDisplayMinHz / spacing));
    for (size_t i = 0; i < kDisplayPoints; ++i)
    {
        ASSERT_GE (map.lowBin[i], 1);
        ASSERT_LE (map.highBin[i], lastBin);
        EXPECT_NEAR (map.binPos[i], displayFrequency (static_cast<int> (i)) / spacing, 1.0e-3 * static_cast<double> (map.binPos[i]));
        if (map.highBin[i] < map.lowBin[i])
            continue;
        if (map.lowBin[i] == lastBin && nextBin > lastBin)
            continue; // the points above Nyquist all read the last bin
        EXPECT_LE (map.lowBin[i], nextBin) << i;
        EXPECT_GE (map.lowBin[i], nextBin - 1) << i;
        nextBin = map.highBin[i] + 1;
    }
    EXPECT_EQ (nextBin - 1, std::min (lastBin, static_cast<int> (kDisplayMaxHz / spacing)));
}

INSTANTIATE_TEST_SUITE_P (Sizes, DisplayBinMapTest,
                          testing::Values (MapCase { 2048, 48000.0 }, MapCase { 16384, 48000.0 },
                                           MapCase { 16384, 96000.0 }, MapCase { 4096, 44100.0 }));

// At "Low" (2048 points at 48 kHz, bins 23.4 Hz apart) the lowest points have no bin inside their
// band and are interpolated; the first point's band with bins starts at bin 1.
TEST (DisplayBinMap, LowestPointsAtLowResolutionHaveNoBin)
{
    const auto map = makeDisplayBinMap (2048, 48000.0);
    EXPECT_EQ (map.lowBin[0], 1);
    EXPECT_EQ (map.highBin[0], 0);
    EXPECT_NEAR (map.binPos[0], 10.0 * 2048 / 48000.0, 1.0e-5);

    // The points whose upper band edge lies below the first bin.
    const double spacing = 48000.0 / 2048;
    int belowFirstBin = 0;
    while (std::sqrt (displayFrequency (belowFirstBin) * displayFrequency (belowFirstBin + 1)) < spacing)
        ++belowFirstBin;
    ASSERT_GT (belowFirstBin, 10);

    for (int i = 0; i < belowFirstBin; ++i)
        EXPECT_LT (map.highBin[static_cast<size_t> (i)], map.lowBin[static_cast<size_t> (i)]) << i;
    EXPECT_EQ (map.lowBin[static_cast<size_t> (belowFirstBin)], 1);
    EXPECT_EQ (map.highBin[static_cast<size_t> (belowFirstBin)], 1);
}

} // namespace
} // namespace vorlen
