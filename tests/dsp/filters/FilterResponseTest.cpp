// Evaluation of prototypes: complex response, display grid and the curves drawn on it.

#include "dsp/EqSettings.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace vorlen
{
namespace
{
TEST (DisplayGrid, LogSpacedFromTenHertzToThirtyKilohertz)
{
    const auto f = displayFrequencies();
    EXPECT_DOUBLE_EQ (f.front(), 10.0);
    EXPECT_NEAR (f.back(), 30000.0, 1e-9);
    const double ratio = std::pow (3000.0, 1.0 / 399.0);
    for (int i = 1; i < kDisplayPoints; ++i)
    {
        EXPECT_NEAR (f[static_cast<size_t> (i)] / f[static_cast<size_t> (i - 1)], ratio, 1e-12);
        EXPECT_EQ (f[static_cast<size_t> (i)], displayFrequency (i));
    }
}

TEST (FilterResponse, SectionsMultiplyInOrderWithInvertedOnesReciprocal)
{
    AnalogCascade c;
    c.gain = 2.0;
    AnalogSection first;
    first.w0 = 1000.0;
    first.firstOrder = true;
    first.num0 = 3.0;
    first.num1 = 1.0;
    first.den0 = 1.0;
    AnalogSection second;
    second.w0 = 500.0;
    second.num0 = 1.0;
    second.num1 = 0.5;
    second.num2 = 2.0;
    second.den0 = 1.0;
    second.den1 = 0.25;
    second.inverted = true;
    c.add (first);
    c.add (second);

    const double omega = 700.0;
    const std::complex<double> j (0.0, 1.0);
    const std::complex<double> s1 = j * omega / 1000.0, s2 = j * omega / 500.0;
    const std::complex<double> expected =
        2.0 * (3.0 + s1) / (1.0 + s1) * (1.0 + 0.25 * s2 + s2 * s2) / (1.0 + 0.5 * s2 + 2.0 * s2 * s2);
    EXPECT_NEAR (std::abs (response (c, omega) - expected), 0.0, 1e-12);
}

// Magnitudes come from the sections' squared magnitudes, without complex arithmetic; they must
// agree with the complex response for every kind of section, plain and inverted, and a whole
// curve at once must give what its points give one by one.
TEST (FilterResponse, SquaredMagnitudesAgreeWithTheComplexResponse)
{
    std::array<double, 7> frequencies { 10.0, 97.0, 1000.0, 2345.0, 9000.0, 19000.0, 30000.0 };
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (int slope : { slope6, slope18, slope72, slopeBrickwall })
            for (double gain : { -24.0, 9.0 })
            {
                const AnalogCascade c = designBand (shape, slope, 1500.0, gain, 2.0, false);
                std::array<double, frequencies.size()> power {};
                squaredMagnitudes (c, frequencies.data(), static_cast<int> (frequencies.size()), power.data());
                for (std::size_t i = 0; i < frequencies.size(); ++i)
                {
                    const double exact = std::abs (response (c, 2.0 * std::numbers::pi * frequencies[i]));
                    EXPECT_NEAR (std::sqrt (power[i]) / exact, 1.0, 1e-12)
                        << "shape " << shape << " slope " << slope << " gain " << gain << " at " << frequencies[i];
                    EXPECT_EQ (magnitude (c, frequencies[i]), std::sqrt (power[i]));
                }
            }
}

TEST (FilterResponse, SteepCascadesStayFiniteFarFromTheirFrequency)
{
    // 16 sections far above and below their frequency: (omega/w0)^32 and its reciprocal.
    const AnalogCascade c = designBand (shapeHighCut, slopeBrickwall, 10.0, 0.0, 0.7071, false);
    for (double f : { 1e-3, 1.0, 1e5, 1e7 })
    {
        const double m = magnitude (c, f);
        EXPECT_TRUE (std::isfinite (m)) << f;
        EXPECT_GE (m, 0.0);
    }
    EXPECT_NEAR (magnitude (c, 1e-3), 1.0, 1e-12);
}

TEST (FilterResponse, CurvesAreInDecibelsFlooredAtMinus120)
{
    const AnalogCascade c = designBand (shapeHighCut, slope96, 1000.0, 0.0, 0.7071, false);
    const DisplayCurve curve = bandCurveDb (c);
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const double expected = std::max (20.0 * std::log10 (magnitude (c, displayFrequency (i))), -120.0);
        EXPECT_NEAR (curve[static_cast<size_t> (i)], expected, 1e-4) << i;
    }
    EXPECT_EQ (curve.back(), kCurveFloorDb);
}

class TotalCurve : public ::testing::Test
{
protected:
    std::array<BandSettings, kNumBands> bands {};

    BandSettings& addBand (int slot, int shape, float f, float g, float q)
    {
        BandSettings& b = bands[static_cast<size_t> (slot)];
        b.used = true;
        b.shape = shape;
        b.frequency = f;
        b.gain = g;
        b.q = q;
        return b;
    }

    static DisplayCurve curveOf (int shape, double f, double g, double q)
    {
        return bandCurveDb (designBand (shape, slope12, f, g, q, false));
    }
};

TEST_F (TotalCurve, SumsUsedEnabledBandsWithLeftAndRightAtHalfAndSideLeftOut)
{
    addBand (0, shapeBell, 100.0f, 6.0f, 1.0f);
    addBand (3, shapeHighShelf, 5000.0f, -4.0f, 0.7f).placement = placeLeft;
    addBand (7, shapeBell, 1000.0f, 9.0f, 2.0f).placement = placeSide;
    addBand (8, shapeBell, 2000.0f, 9.0f, 2.0f).enabled = false;
    addBand (9, shapeBell, 3000.0f, 5.0f, 1.0f).placement = placeMid;
    bands[10] = bands[0];
    bands[10].used = false;

    const DisplayCurve total = totalCurveDb (bands, 1.0, false, false);
    const DisplayCurve a = curveOf (shapeBell, 100.0, 6.0, 1.0);
    const DisplayCurve b = curveOf (shapeHighShelf, 5000.0, -4.0, static_cast<double> (0.7f));
    const DisplayCurve c = curveOf (shapeBell, 3000.0, 5.0, 1.0);
    for (size_t i = 0; i < total.size(); ++i)
        EXPECT_NEAR (total[i], a[i] + 0.5f * b[i] + c[i], 1e-4) << i;
}

TEST_F (TotalCurve, AppliesGainScaleAndGainQ)
{
    addBand (0, shapeBell, 1000.0f, 12.0f, 1.0f);
    const DisplayCurve scaled = totalCurveDb (bands, 0.5, false, false);
    const DisplayCurve half = curveOf (shapeBell, 1000.0, 6.0, 1.0);
    const DisplayCurve narrowed = totalCurveDb (bands, 1.0, true, false);
    const DisplayCurve expectedNarrow = curveOf (shapeBell, 1000.0, 12.0, std::pow (10.0, 12.0 / 60.0));
    for (size_t i = 0; i < scaled.size(); ++i)
    {
        EXPECT_NEAR (scaled[i], half[i], 1e-4) << i;
        EXPECT_NEAR (narrowed[i], expectedNarrow[i], 1e-4) << i;
    }
}

TEST_F (TotalCurve, IdealBrickwallOnlyWhereAsked)
{
    addBand (0, shapeHighCut, 1000.0f, 0.0f, 0.7071f).slope = slopeBrickwall;
    const DisplayCurve iir = totalCurveDb (bands, 1.0, false, false);
    const DisplayCurve ideal = totalCurveDb (bands, 1.0, false, true);
    const DisplayCurve expectedIdeal = bandCurveDb (designBand (shapeHighCut, slopeBrickwall, 1000.0, 0.0, 0.7071, true));
    for (size_t i = 0; i < ideal.size(); ++i)
        EXPECT_NEAR (ideal[i], expectedIdeal[i], 1e-4);
    // At 1.2 kHz the 64th-order ideal term is twice as far down as the 32nd-order Butterworth
    // cascade (about -101 dB against -51 dB).
    const size_t at1200 = static_cast<size_t> (std::lround (399.0 * std::log (120.0) / std::log (3000.0)));
    EXPECT_LT (ideal[at1200], iir[at1200] - 40.0f);
    EXPECT_GT (iir[at1200], -60.0f);
}

} // namespace
} // namespace vorlen
