// EQ Sketch: a drawn stroke as a fit target, and the bands it asks for.

#include "FitTestSupport.h"

#include "dsp/match/SketchFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorlen
{
namespace
{
using fittest::curveDb;

// A smooth hump of the given height from fromHz to toHz, drawn as a mouse would: points evenly
// spaced along the logarithmic axis, in the order given.
std::vector<SketchPoint> hump (double heightDb, double fromHz, double toHz, int count = 60)
{
    std::vector<SketchPoint> points;
    for (int i = 0; i < count; ++i)
    {
        const double t = static_cast<double> (i) / (count - 1);
        const double s = std::sin (std::numbers::pi * t);
        points.push_back ({ fromHz * std::pow (toHz / fromHz, t), heightDb * s * s });
    }
    return points;
}

std::vector<SketchPoint> reversed (std::vector<SketchPoint> points)
{
    std::reverse (points.begin(), points.end());
    return points;
}

// Grid points farther than the smoothing's half width from the stroke's ends see only the
// stroke, or only the flat outside.
TEST (SketchTarget, FollowsTheStrokeInsideItsSpanAndAsksLightlyForZeroOutside)
{
    const double reach = std::exp2 (kSketchSmoothingOctaves / 2.0);
    struct Case
    {
        const char* name;
        std::vector<SketchPoint> points;
        double lowHz, highHz;
        double (*expected) (double hz);
    };
    const Case cases[] {
        { "plateau in drawing order", { { 200, 6 }, { 630, 6 }, { 2000, 6 } }, 200, 2000, [] (double) { return 6.0; } },
        { "plateau in any order", { { 2000, 6 }, { 200, 6 }, { 630, 6 } }, 200, 2000, [] (double) { return 6.0; } },
        // Linear in x, which is logarithmic in frequency.
        { "ramp drawn right to left", { { 1000, -10 }, { 400, -6.0206 }, { 100, 0 } }, 100, 1000,
          [] (double hz) { return -10.0 * std::log10 (hz / 100.0); } },
        // A point below its predecessor's frequency (a stroke that went back) adds a step.
        { "step", { { 300, 0 }, { 1000, 0 }, { 1000, 8 }, { 5000, 8 } }, 300, 5000,
          [] (double hz) { return hz < 1000.0 ? 0.0 : 8.0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const FitTarget t = sketchTarget (c.points);
        int inside = 0, outside = 0;
        for (std::size_t i = 0; i < t.frequencies.size(); ++i)
        {
            const double f = t.frequencies[i];
            const bool drawn = f >= c.lowHz && f <= c.highHz;
            EXPECT_EQ (t.weights[i], drawn ? 1.0 : kSketchOutsideWeight) << f;
            if (f > c.lowHz * reach && f < c.highHz / reach && (f < 1000.0 / reach || f > 1000.0 * reach))
            {
                EXPECT_NEAR (t.targetsDb[i], c.expected (f), 1e-3) << f;
                ++inside;
            }
            else if (f < c.lowHz / reach || f > c.highHz * reach)
            {
                EXPECT_EQ (t.targetsDb[i], 0.0) << f;
                ++outside;
            }
        }
        EXPECT_GT (inside, 10);
        EXPECT_GT (outside, 10);
    }

    const std::vector<SketchPoint> none;
    const FitTarget empty = sketchTarget (none);
    EXPECT_TRUE (std::all_of (empty.weights.begin(), empty.weights.end(), [] (double w) { return w == kSketchOutsideWeight; }));
    EXPECT_TRUE (std::all_of (empty.targetsDb.begin(), empty.targetsDb.end(), [] (double v) { return v == 0.0; }));
}

// A +6 dB hump drawn between 200 Hz and 2 kHz, either way: bands only there, the same bands
// both ways, and a summed curve that follows the drawing.
TEST (SketchBands, AHumpGivesBandsWhereItWasDrawnInEitherDirection)
{
    const auto leftToRight = hump (6.0, 200.0, 2000.0);
    const FittedBands bands = sketchBands (leftToRight, 1.0);
    const FittedBands backwards = sketchBands (reversed (leftToRight), 1.0);

    ASSERT_GE (bands.count, 1);
    ASSERT_LE (bands.count, kSketchBands);
    ASSERT_EQ (backwards.count, bands.count);
    for (int k = 0; k < bands.count; ++k)
    {
        const auto& band = bands.bands[static_cast<std::size_t> (k)];
        EXPECT_EQ (backwards.bands[static_cast<std::size_t> (k)], band);
        EXPECT_TRUE (band.shape == shapeBell || band.shape == shapeLowShelf || band.shape == shapeHighShelf);
        EXPECT_EQ (band.slope, slope12);
        EXPECT_GT (band.frequency, 200.0f);
        EXPECT_LT (band.frequency, 2000.0f);
    }

    const auto records = std::span (bands.bands.data(), static_cast<std::size_t> (bands.count));
    EXPECT_NEAR (curveDb (records, std::sqrt (200.0 * 2000.0)), 6.0, 0.6);
    for (const double outside : { 20.0, 60.0, 7000.0, 20000.0 })
        EXPECT_LT (std::abs (curveDb (records, outside)), 0.6) << outside;
}

// The written gain is the fitted one divided by the gain scale, clamped to +-30 dB; a scale of
// nearly nothing counts as 100 %.
TEST (SketchBands, GainsAreDividedByTheGainScaleAndClamped)
{
    struct Case
    {
        double heightDb, gainScale, divisor;
        bool clamps;
    };
    for (const Case c : { Case { 6.0, 1.0, 1.0, false }, Case { 6.0, 0.5, 0.5, false }, Case { 6.0, 2.0, 2.0, false },
                          Case { -6.0, 0.5, 0.5, false }, Case { 6.0, 0.04, 1.0, false }, Case { 6.0, 0.0, 1.0, false },
                          Case { 24.0, 0.5, 0.5, true }, Case { -24.0, 0.5, 0.5, true } })
    {
        SCOPED_TRACE (testing::Message() << c.heightDb << " dB at scale " << c.gainScale);
        const auto stroke = hump (c.heightDb, 100.0, 4000.0);
        const FittedBands plain = sketchBands (stroke, 1.0);
        const FittedBands scaled = sketchBands (stroke, c.gainScale);
        ASSERT_EQ (scaled.count, plain.count);
        ASSERT_GE (plain.count, 1);

        bool clamped = false;
        for (int k = 0; k < plain.count; ++k)
        {
            const auto& p = plain.bands[static_cast<std::size_t> (k)];
            const auto& s = scaled.bands[static_cast<std::size_t> (k)];
            const double wanted = static_cast<double> (p.gain) / c.divisor;
            EXPECT_FLOAT_EQ (s.gain, static_cast<float> (std::clamp (wanted, -30.0, 30.0)));
            clamped = clamped || std::abs (wanted) > 30.0;
            EXPECT_EQ (s.frequency, p.frequency);
            EXPECT_EQ (s.q, p.q);
            EXPECT_EQ (s.shape, p.shape);
        }
        EXPECT_EQ (clamped, c.clamps);
    }
}

} // namespace
} // namespace vorlen
