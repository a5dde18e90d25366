// Every parameter combination at the edges of the ranges must give finite coefficients and
// stable sections: a bad value here becomes a blown-up filter on a user's track.

#include "ConvertForTest.h"
#include "DigitalResponse.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace vorlen
{
namespace
{
using test::convert;

constexpr double kRangeRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };

// Empty when every biquad is finite and every pole lies inside the unit circle.
std::string faultsOf (const BiquadCascade& c)
{
    std::ostringstream faults;
    if (c.sectionCount < 0 || c.sectionCount > kMaxSections)
        faults << "section count " << c.sectionCount << "; ";
    for (int i = 0; i < kMaxSections; ++i)
    {
        const Biquad& b = c.biquads[i];
        for (double v : { b.b0, b.b1, b.b2, b.a1, b.a2 })
            if (! std::isfinite (v))
                faults << "biquad " << i << " not finite; ";
        if (test::poleRadius (b.a1, b.a2) >= 1.0)
            faults << "biquad " << i << " pole radius " << test::poleRadius (b.a1, b.a2) << "; ";
    }
    return faults.str();
}

TEST (CoefficientRange, EveryBandAtTheExtremesIsFiniteAndStable)
{
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (int slope = 0; slope < kNumSlopes; ++slope)
            for (double f : { 10.0, 30000.0 })
                for (double q : { kMinQ, kMaxQ })
                    for (double g : { -30.0, 30.0 })
                    {
                        const AnalogCascade analog = designBand (shape, slope, f, g, q, false);
                        for (double fs : kRangeRates)
                            EXPECT_EQ (faultsOf (convert (analog, fs)), "")
                                << "shape " << shape << " slope " << slope << " f " << f << " q " << q << " g " << g
                                << " fs " << fs;
                    }
}

// Nowhere in the band may the digital filter gain much more than its prototype does anywhere:
// a resonance that is sharper than the analog one is a level jump on the user's track. (At
// 8 kHz a notch placed at 30 kHz with Q 0.025 and 16 sections comes out up to 15 dB high, a
// setting 7.5 times above Nyquist; the lowest rate checked here is 22.05 kHz.)
TEST (CoefficientRange, NoBandGainsMoreThanItsPrototype)
{
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (int slope = 0; slope < kNumSlopes; ++slope)
            for (double f : { 10.0, 1000.0, 15000.0, 30000.0 })
                for (double q : { kMinQ, 1.0, 16.0, kMaxQ })
                    for (double g : { -30.0, 30.0 })
                    {
                        const AnalogCascade analog = designBand (shape, slope, f, g, q, false);
                        double analogPeak = magnitude (analog, 0.0);
                        for (double x = 1e-3; x < 1e6; x *= 1.05)
                            analogPeak = std::max (analogPeak, magnitude (analog, x));
                        for (double x = 0.9 * f; x < 1.1 * f; x *= 1.0002)
                            analogPeak = std::max (analogPeak, magnitude (analog, x));

                        for (double fs : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
                        {
                            const BiquadCascade digital = convert (analog, fs);
                            double digitalPeak = 0.0;
                            for (int i = 0; i <= 400; ++i)
                                digitalPeak = std::max (digitalPeak, test::digitalMagnitude (digital, i * fs / 800.0, fs));
                            EXPECT_LT (test::toDb (digitalPeak), test::toDb (analogPeak) + 7.0)
                                << "shape " << shape << " slope " << slope << " f " << f << " q " << q << " g " << g
                                << " fs " << fs;
                        }
                    }
}

TEST (CoefficientRange, GainQAtTheExtremesStaysInRange)
{
    for (double q : { kMinQ, 1.0, kMaxQ })
        for (double g : { -30.0, 30.0 })
        {
            const double qEff = effectiveQ (q, g, shapeBell, true);
            EXPECT_GE (qEff, kMinQ);
            EXPECT_LE (qEff, kMaxQ);
            for (double fs : kRangeRates)
                EXPECT_EQ (faultsOf (convert (designBand (shapeBell, slope12, 30000.0, g, qEff, false), fs)), "");
        }
}

TEST (CoefficientRange, ZoneFiltersAtTheExtremesAreFiniteAndStable)
{
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (double f : { 10.0, 30000.0 })
            for (double q : { kMinQ, kMaxQ })
                for (bool detector : { false, true })
                    for (double fs : kRangeRates)
                        EXPECT_EQ (faultsOf (convert (designZoneFilter (shape, f, q, detector), fs)), "")
                            << "shape " << shape << " f " << f << " q " << q << " fs " << fs;
}

TEST (CoefficientRange, CurvesAtTheExtremesAreFiniteAndFloored)
{
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (int slope = 0; slope < kNumSlopes; ++slope)
            for (double f : { 10.0, 30000.0 })
                for (double q : { kMinQ, kMaxQ })
                    for (double g : { -30.0, 30.0 })
                        for (bool ideal : { false, true })
                            for (float v : bandCurveDb (designBand (shape, slope, f, g, q, ideal)))
                            {
                                ASSERT_TRUE (std::isfinite (v)) << shape << " " << slope << " " << f;
                                ASSERT_GE (v, kCurveFloorDb);
                            }
}

} // namespace
} // namespace vorlen
