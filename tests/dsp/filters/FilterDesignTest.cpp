// Analog prototypes: structure of the cascades and the responses they promise.

#include "dsp/EqSettings.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vorlen
{
namespace
{
constexpr double kButterworthQ = 0.7071067811865476;
constexpr double kHalfPowerDb = -3.0102999566398120;

double db (const AnalogCascade& c, double f) { return 20.0 * std::log10 (magnitude (c, f)); }

TEST (FilterDesign, SlopeIndicesMapToOrdersAndClamp)
{
    const int expected[] = { 1, 1, 2, 3, 4, 5, 6, 8, 12, 16, 32, 32 };
    for (int slope = -1; slope <= 10; ++slope)
        EXPECT_EQ (slopeOrder (slope), expected[slope + 1]) << slope;
}

struct SectionCountCase
{
    int shape;
    int counts[kNumSlopes];
};

TEST (FilterDesign, SectionCountsPerShapeAndSlope)
{
    const SectionCountCase cases[] = {
        { shapeBell, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { shapeLowCut, { 1, 1, 2, 2, 3, 3, 4, 6, 8, 16 } },
        { shapeHighCut, { 1, 1, 2, 2, 3, 3, 4, 6, 8, 16 } },
        { shapeLowShelf, { 1, 1, 2, 2, 3, 3, 4, 6, 8, 8 } },
        { shapeHighShelf, { 1, 1, 2, 2, 3, 3, 4, 6, 8, 8 } },
        { shapeTiltShelf, { 1, 1, 2, 2, 3, 3, 4, 6, 8, 8 } },
        { shapeNotch, { 1, 1, 1, 2, 2, 3, 4, 6, 8, 16 } },
        { shapeBandPass, { 1, 1, 1, 2, 2, 3, 4, 6, 8, 16 } },
        { shapeFlatTilt, { 15, 15, 15, 15, 15, 15, 15, 15, 15, 15 } },
    };
    for (const SectionCountCase& c : cases)
        for (int slope = 0; slope < kNumSlopes; ++slope)
            EXPECT_EQ (designBand (c.shape, slope, 1000.0, 6.0, 1.0, false).sectionCount, c.counts[slope])
                << "shape " << c.shape << " slope " << slope;

    EXPECT_EQ (designBand (kNumShapes, slope12, 1000.0, 6.0, 1.0, false).sectionCount, 0);
    EXPECT_EQ (designBand (shapeHighCut, 42, 1000.0, 0.0, 1.0, false).sectionCount, 16) << "slope clamped to 9";
}

TEST (FilterDesign, GainShapesAtZeroGainAreExactlyUnity)
{
    for (int shape : { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt })
        for (double g : { 0.0, 9e-5, -9e-5 })
        {
            const AnalogCascade c = designBand (shape, slope24, 1000.0, g, 1.0, false);
            EXPECT_EQ (c.sectionCount, 0) << shape;
            EXPECT_EQ (c.gain, 1.0);
            for (double f : { 10.0, 1000.0, 30000.0 })
                EXPECT_EQ (response (c, 2.0 * std::numbers::pi * f), std::complex<double> (1.0, 0.0));
        }
}

TEST (FilterDesign, CutsNotchAndBandPassIgnoreGain)
{
    for (int shape : { shapeLowCut, shapeHighCut, shapeNotch, shapeBandPass })
    {
        const AnalogCascade flat = designBand (shape, slope24, 1000.0, 0.0, 2.0, false);
        const AnalogCascade boosted = designBand (shape, slope24, 1000.0, 12.0, 2.0, false);
        ASSERT_EQ (flat.sectionCount, boosted.sectionCount);
        for (double f : { 100.0, 1000.0, 5000.0 })
            EXPECT_EQ (magnitude (flat, f), magnitude (boosted, f)) << shape;
    }
}

TEST (FilterDesign, BellCutIsTheExactReciprocalOfTheBoost)
{
    for (double q : { 0.1, 1.0, 20.0 })
    {
        const AnalogCascade boost = designBand (shapeBell, slope12, 2000.0, 12.0, q, false);
        const AnalogCascade cut = designBand (shapeBell, slope12, 2000.0, -12.0, q, false);
        EXPECT_NEAR (db (boost, 2000.0), 12.0, 1e-9);
        for (double f = 10.0; f < 30000.0; f *= 1.13)
        {
            const double omega = 2.0 * std::numbers::pi * f;
            EXPECT_NEAR (std::abs (response (boost, omega) * response (cut, omega) - 1.0), 0.0, 1e-12) << f;
        }
    }
}

TEST (FilterDesign, ButterworthCutsAreHalfPowerAtTheirFrequency)
{
    for (int slope = 0; slope < kNumSlopes; ++slope)
        for (int shape : { shapeLowCut, shapeHighCut })
        {
            const AnalogCascade c = designBand (shape, slope, 1000.0, 0.0, kButterworthQ, false);
            EXPECT_NEAR (db (c, 1000.0), kHalfPowerDb, 1e-9) << shape << " " << slope;
        }

    // 12 dB/oct: the plain second-order Butterworth high pass.
    const AnalogCascade hp = designBand (shapeLowCut, slope12, 1000.0, 0.0, kButterworthQ, false);
    ASSERT_EQ (hp.sectionCount, 1);
    EXPECT_NEAR (hp.sections[0].den1, std::numbers::sqrt2, 1e-12);
    EXPECT_EQ (hp.sections[0].num2, 1.0);
    EXPECT_NEAR (db (hp, 100.0), -40.0, 0.01);
}

TEST (FilterDesign, QAboveButterworthGivesAResonantPeak)
{
    const AnalogCascade c = designBand (shapeLowCut, slope12, 1000.0, 0.0, 2.0, false);
    ASSERT_EQ (c.sectionCount, 1);
    EXPECT_NEAR (1.0 / c.sections[0].den1, 2.0, 1e-12) << "its single section has Q 2";
    double peak = -1e9;
    for (double f = 500.0; f < 2000.0; f *= 1.01)
        peak = std::max (peak, db (c, f));
    EXPECT_NEAR (peak, 20.0 * std::log10 (2.0 / std::sqrt (1.0 - 1.0 / 16.0)), 0.01);

    // Only the sharpest pair takes the resonance; below Butterworth every pair softens.
    const AnalogCascade steep = designBand (shapeHighCut, slope48, 1000.0, 0.0, 2.0, false);
    EXPECT_NEAR (1.0 / steep.sections[0].den1, 2.0 / kButterworthQ / (2.0 * std::sin (std::numbers::pi / 16.0)), 1e-9);
    EXPECT_NEAR (1.0 / steep.sections[1].den1, 1.0 / (2.0 * std::sin (3.0 * std::numbers::pi / 16.0)), 1e-12);
    EXPECT_LT (db (designBand (shapeHighCut, slope48, 1000.0, 0.0, 0.35, false), 1000.0), kHalfPowerDb - 3.0);
}

TEST (FilterDesign, BrickwallWithAndWithoutTheIdealTerm)
{
    const AnalogCascade ideal = designBand (shapeHighCut, slopeBrickwall, 1000.0, 0.0, 5.0, true);
    EXPECT_EQ (ideal.sectionCount, 0);
    EXPECT_EQ (ideal.idealOrder, 64);
    EXPECT_TRUE (ideal.idealHighCut);
    EXPECT_NEAR (magnitude (ideal, 1000.0), 1.0 / std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR (db (ideal, 2000.0), -385.3, 0.1);
    EXPECT_EQ (bandCurveDb (ideal).back(), kCurveFloorDb);

    const AnalogCascade idealLow = designBand (shapeLowCut, slopeBrickwall, 1000.0, 0.0, 5.0, true);
    EXPECT_FALSE (idealLow.idealHighCut);
    EXPECT_NEAR (db (idealLow, 500.0), -385.3, 0.1);
    EXPECT_EQ (magnitude (idealLow, 0.0), 0.0) << "a zero frequency is no division by zero";

    // Without the ideal term: 16 plain Butterworth sections, whatever the Q.
    const AnalogCascade iir = designBand (shapeHighCut, slopeBrickwall, 1000.0, 0.0, 5.0, false);
    const AnalogCascade iirButterworth = designBand (shapeHighCut, slopeBrickwall, 1000.0, 0.0, kButterworthQ, false);
    EXPECT_EQ (iir.sectionCount, 16);
    EXPECT_EQ (iir.idealOrder, 0);
    for (double f : { 500.0, 1000.0, 1100.0 })
        EXPECT_EQ (magnitude (iir, f), magnitude (iirButterworth, f));
    EXPECT_NEAR (db (iir, 1000.0), kHalfPowerDb, 1e-9);
}

TEST (FilterDesign, ShelvesReachTheirGainAndHalfOfItAtTheirFrequency)
{
    for (int slope = 0; slope < kNumSlopes; ++slope)
        for (double g : { -18.0, 6.0 })
        {
            const AnalogCascade low = designBand (shapeLowShelf, slope, 1000.0, g, kButterworthQ, false);
            const AnalogCascade high = designBand (shapeHighShelf, slope, 1000.0, g, kButterworthQ, false);
            EXPECT_NEAR (db (low, 1.0), g, 0.01) << slope;
            EXPECT_NEAR (db (low, 1e6), 0.0, 0.01) << slope;
            EXPECT_NEAR (db (low, 1000.0), g / 2.0, 1e-9) << slope;
            EXPECT_NEAR (db (high, 1.0), 0.0, 0.01) << slope;
            EXPECT_NEAR (db (high, 1e6), g, 0.01) << slope;
            EXPECT_NEAR (db (high, 1000.0), g / 2.0, 1e-9) << slope;
            for (int i = 0; i < low.sectionCount; ++i)
                EXPECT_EQ (low.sections[i].inverted, g < 0.0);
        }
}

TEST (FilterDesign, TiltShelfPivotsAtItsFrequency)
{
    for (double g : { 6.0, -6.0 })
    {
        const AnalogCascade c = designBand (shapeTiltShelf, slope12, 1000.0, g, kButterworthQ, false);
        EXPECT_NEAR (db (c, 1.0), -g / 2.0, 0.01);
        EXPECT_NEAR (db (c, 1e6), g / 2.0, 0.01);
        EXPECT_NEAR (db (c, 1000.0), 0.0, 1e-9);
    }
}

TEST (FilterDesign, FlatTiltHasAConstantSlopeThroughZeroAtItsFrequency)
{
    for (double g : { 30.0, -12.0 })
    {
        const AnalogCascade c = designBand (shapeFlatTilt, slope12, 1000.0, g, 1.0, false);
        EXPECT_NEAR (db (c, 1000.0), 0.0, 1e-9);
        for (double f : { 100.0, 400.0, 2000.0, 6000.0 })
            EXPECT_NEAR (db (c, 2.0 * f) - db (c, f), g / 10.0, 0.05 * std::abs (g) / 10.0) << f;
    }
}

TEST (FilterDesign, NotchAndBandPassKeepTheirBandwidthAtEverySlope)
{
    const double q = 2.0, f = 1000.0;
    // The -3 dB edges of one section with this Q.
    const double half = 1.0 / (2.0 * q);
    const double upper = f * (half + std::sqrt (1.0 + half * half));
    const double lower = f * (-half + std::sqrt (1.0 + half * half));

    for (int slope = 0; slope < kNumSlopes; ++slope)
    {
        const AnalogCascade notch = designBand (shapeNotch, slope, f, 0.0, q, false);
        const AnalogCascade pass = designBand (shapeBandPass, slope, f, 0.0, q, false);
        for (double edge : { lower, upper })
        {
            EXPECT_NEAR (db (notch, edge), kHalfPowerDb, 1e-9) << slope;
            EXPECT_NEAR (db (pass, edge), kHalfPowerDb, 1e-9) << slope;
        }
        EXPECT_LT (db (notch, f), -200.0);
        EXPECT_NEAR (db (pass, f), 0.0, 1e-9);
    }
    EXPECT_EQ (designBand (shapeNotch, slope96, f, 0.0, q, false).sectionCount, 8);
}

TEST (FilterDesign, EffectiveQNarrowsBellsWithGainAndClamps)
{
    EXPECT_DOUBLE_EQ (effectiveQ (1.0, 30.0, shapeBell, true), std::sqrt (10.0));
    EXPECT_DOUBLE_EQ (effectiveQ (1.0, -30.0, shapeBell, true), std::sqrt (10.0));
    EXPECT_DOUBLE_EQ (effectiveQ (40.0, 30.0, shapeBell, true), 60.0);
    EXPECT_DOUBLE_EQ (effectiveQ (1.0, 30.0, shapeBell, false), 1.0);
    EXPECT_DOUBLE_EQ (effectiveQ (1.0, 30.0, shapeLowShelf, true), 1.0);
    EXPECT_DOUBLE_EQ (effectiveQ (0.001, 0.0, shapeNotch, false), 0.025);
    EXPECT_DOUBLE_EQ (effectiveQ (100.0, 0.0, shapeLowCut, false), 60.0);
}

struct ZoneCase
{
    int shape;
    bool detector;
    int sections;
    double num0, num1, num2, den1;
};

TEST (FilterDesign, ZoneFilterPerShape)
{
    const double r2 = std::numbers::sqrt2;
    const ZoneCase cases[] = {
        { shapeLowShelf, false, 1, 1.0, 0.0, 0.0, r2 },
        { shapeLowCut, true, 1, 1.0, 0.0, 0.0, r2 },
        { shapeHighShelf, false, 1, 0.0, 0.0, 1.0, r2 },
        { shapeHighCut, true, 1, 0.0, 0.0, 1.0, r2 },
        { shapeTiltShelf, true, 1, 0.0, 0.0, 1.0, r2 },
        { shapeTiltShelf, false, 0, 0.0, 0.0, 0.0, 0.0 },
        { shapeFlatTilt, true, 0, 0.0, 0.0, 0.0, 0.0 },
        { shapeBell, false, 1, 0.0, 0.5, 0.0, 0.5 },
        { shapeNotch, true, 1, 0.0, 0.5, 0.0, 0.5 },
        { shapeBandPass, false, 1, 0.0, 0.5, 0.0, 0.5 },
    };
    for (const ZoneCase& c : cases)
    {
        const AnalogCascade z = designZoneFilter (c.shape, 1000.0, 2.0, c.detector);
        ASSERT_EQ (z.sectionCount, c.sections) << c.shape;
        EXPECT_EQ (z.gain, 1.0);
        if (c.sections == 0)
            continue;
        const AnalogSection& s = z.sections[0];
        EXPECT_EQ (s.w0, 2.0 * std::numbers::pi * 1000.0);
        EXPECT_EQ (s.num0, c.num0);
        EXPECT_EQ (s.num1, c.num1);
        EXPECT_EQ (s.num2, c.num2);
        EXPECT_EQ (s.den0, 1.0);
        EXPECT_EQ (s.den1, c.den1);
    }

    // The band-pass Q is clamped to 0.5..30 for the detector and 0.3..30 otherwise.
    EXPECT_EQ (designZoneFilter (shapeBell, 1000.0, 0.1, true).sections[0].den1, 1.0 / 0.5);
    EXPECT_EQ (designZoneFilter (shapeBell, 1000.0, 0.1, false).sections[0].den1, 1.0 / 0.3);
    EXPECT_EQ (designZoneFilter (shapeBell, 1000.0, 60.0, false).sections[0].den1, 1.0 / 30.0);
}

} // namespace
} // namespace vorlen
