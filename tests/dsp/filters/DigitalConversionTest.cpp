// Analog-matched conversion: classes, poles, exact points, inversion, refinement and gain.

#include "ConvertForTest.h"
#include "DigitalResponse.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/filters/SectionConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace vorlen
{
namespace
{
using test::convert;
using test::digitalMagnitude;
using test::toDb;

constexpr double kPi = std::numbers::pi;
constexpr double kMaxPoleRadius = 0.999999999;

struct ClassCase
{
    int shape;
    int slope;
    double frequency;
    double fs;
    ConversionClass expected;
};

TEST (DigitalConversion, ClassChosenPerSection)
{
    const ClassCase cases[] = {
        { shapeLowCut, slope12, 40.0, 48000.0, ConversionClass::low },
        { shapeBell, slope12, 100.0, 48000.0, ConversionClass::low },
        { shapeLowCut, slope12, 1000.0, 48000.0, ConversionClass::highPass },
        { shapeLowCut, slope6, 1000.0, 48000.0, ConversionClass::highPass },
        { shapeNotch, slope12, 1000.0, 48000.0, ConversionClass::axisZeros },
        { shapeBell, slope12, 15000.0, 48000.0, ConversionClass::general },
        { shapeHighCut, slope12, 1000.0, 48000.0, ConversionClass::general },
        { shapeBandPass, slope12, 1000.0, 48000.0, ConversionClass::general },
        { shapeLowShelf, slope12, 1000.0, 48000.0, ConversionClass::general },
        { shapeFlatTilt, slope12, 1000.0, 48000.0, ConversionClass::low },
    };
    for (const ClassCase& c : cases)
    {
        const AnalogCascade a = designBand (c.shape, c.slope, c.frequency, 6.0, 1.0, false);
        EXPECT_EQ (conversionClass (a.sections[0], c.fs), c.expected) << "shape " << c.shape << " at " << c.frequency;
    }
    // The flat tilt's top sections lie high enough to be fitted.
    const AnalogCascade tilt = designBand (shapeFlatTilt, slope12, 1000.0, 6.0, 1.0, false);
    EXPECT_EQ (conversionClass (tilt.sections[14], 48000.0), ConversionClass::general);
}

TEST (DigitalConversion, LowSectionsUseThePrewarpedBilinearTransform)
{
    // 12 dB/oct low cut at 40 Hz: exact -3.01 dB at its frequency, exact zero at DC.
    const BiquadCascade d = convert (designBand (shapeLowCut, slope12, 40.0, 0.0, 0.7071067811865476, false), 48000.0);
    EXPECT_NEAR (toDb (digitalMagnitude (d, 40.0, 48000.0)), -3.0103, 1e-3);
    EXPECT_NEAR (d.biquads[0].b0 + d.biquads[0].b1 + d.biquads[0].b2, 0.0, 1e-15);
    EXPECT_NEAR (d.biquads[0].b1, -2.0 * d.biquads[0].b0, 1e-15);
}

TEST (DigitalConversion, HighBellHasImpulseInvariantPolesAndExactDc)
{
    const double fs = 48000.0;
    const AnalogCascade a = designBand (shapeBell, slope12, 15000.0, 12.0, 1.0, false);
    const BiquadCascade d = convert (a, fs);
    ASSERT_EQ (d.sectionCount, 1);

    const AnalogSection& s = a.sections[0];
    const double wT = s.w0 / fs;
    const double r = std::exp (-0.5 * s.den1 * wT);
    const double theta = 0.5 * std::sqrt (4.0 * s.den0 - s.den1 * s.den1) * wT;
    EXPECT_NEAR (d.biquads[0].a2, r * r, 1e-14);
    EXPECT_NEAR (d.biquads[0].a1, -2.0 * r * std::cos (theta), 1e-14);

    EXPECT_NEAR (digitalMagnitude (d, 0.0, fs), 1.0, 1e-12);
    EXPECT_NEAR (toDb (digitalMagnitude (d, 15000.0, fs)), 12.0, 0.5);
}

TEST (DigitalConversion, BellCutIsTheExactReciprocalOfTheBoost)
{
    for (double f : { 1000.0, 15000.0, 21000.0 })
    {
        const double fs = 44100.0;
        const BiquadCascade boost = convert (designBand (shapeBell, slope12, f, 12.0, 3.0, false), fs);
        const BiquadCascade cut = convert (designBand (shapeBell, slope12, f, -12.0, 3.0, false), fs);
        const Biquad& b = boost.biquads[0];
        const Biquad& c = cut.biquads[0];
        EXPECT_NEAR (c.a1, b.b1 / b.b0, 1e-14) << "the cut's poles are the boost's zeros";
        EXPECT_NEAR (c.a2, b.b2 / b.b0, 1e-14);
        EXPECT_LE (test::poleRadius (c.a1, c.a2), kMaxPoleRadius);
        for (double x = 20.0; x < 22000.0; x *= 1.1)
            EXPECT_NEAR (std::abs (test::cascadeResponse (boost, x, fs) * test::cascadeResponse (cut, x, fs)), 1.0, 1e-9);
    }
}

TEST (DigitalConversion, CascadeGainIsCarriedByTheFirstBiquad)
{
    AnalogCascade empty;
    empty.gain = 0.5;
    const BiquadCascade d = convert (empty, 48000.0);
    ASSERT_EQ (d.sectionCount, 1);
    EXPECT_EQ (d.biquads[0].b0, 0.5);
    EXPECT_EQ (d.biquads[0].b1, 0.0);
    EXPECT_EQ (d.biquads[0].b2, 0.0);
    EXPECT_EQ (d.biquads[0].a1, 0.0);
    EXPECT_EQ (d.biquads[0].a2, 0.0);

    EXPECT_EQ (convert (AnalogCascade {}, 48000.0).sectionCount, 0) << "unity needs no biquad";

    const AnalogCascade tilt = designBand (shapeTiltShelf, slope24, 1000.0, 8.0, 0.7071, false);
    const BiquadCascade t = convert (tilt, 48000.0);
    EXPECT_EQ (t.sectionCount, tilt.sectionCount);
    EXPECT_NEAR (toDb (digitalMagnitude (t, 0.0, 48000.0)), -4.0, 1e-9);
}

TEST (DigitalConversion, DcIsExactForEveryShapeWithAResponseAtDc)
{
    for (int shape : { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt, shapeNotch, shapeHighCut })
        for (int slope : { slope12, slope30, slope72, slopeBrickwall })
            for (double f : { 100.0, 1000.0, 10000.0, 20000.0 })
                for (double fs : { 44100.0, 96000.0 })
                    for (double g : { -15.0, 9.0 })
                    {
                        const AnalogCascade a = designBand (shape, slope, f, g, 2.0, false);
                        const double analog = magnitude (a, 0.0);
                        EXPECT_NEAR (digitalMagnitude (convert (a, fs), 0.0, fs) / analog, 1.0, 1e-9)
                            << "shape " << shape << " slope " << slope << " f " << f << " fs " << fs << " g " << g;
                    }
}

// Matching |B|^2 at DC, Nyquist and the centre, as the notch's three-point rule does, leaves
// the zeros beside the notch frequency once the impulse-invariant poles stop following the
// analog ones: at 44.1 kHz and Q 2 the null at 10 kHz was only -28 dB deep and the one at
// 20 kHz -14 dB (at 18.8 kHz). The zeros are now put on the unit circle at the frequency.
TEST (DigitalConversion, NotchHasADeepNullAtItsFrequencyAndUnityAtDc)
{
    for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (double f : { 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 20000.0 })
            for (double q : { 0.5, 2.0, 10.0 })
                for (int slope : { slope12, slope96 })
                {
                    const BiquadCascade d = convert (designBand (shapeNotch, slope, f, 0.0, q, false), fs);
                    EXPECT_LT (toDb (digitalMagnitude (d, f, fs)), -100.0) << "fs " << fs << " f " << f << " q " << q;
                    EXPECT_NEAR (digitalMagnitude (d, 0.0, fs), 1.0, 1e-12);
                }
}

TEST (DigitalConversion, NotchAboveNyquistKeepsNoNullInTheBand)
{
    const double fs = 44100.0;
    const AnalogCascade a = designBand (shapeNotch, slope12, 26000.0, 0.0, 2.0, false);
    const BiquadCascade d = convert (a, fs);
    for (double f = 20.0; f < 21500.0; f *= 1.05)
        EXPECT_NEAR (toDb (digitalMagnitude (d, f, fs)), toDb (magnitude (a, f)), 1.5) << f;
}

TEST (DigitalConversion, PoleAnglesStayAtOrBelow95PercentOfNyquist)
{
    const BiquadCascade d = convert (designBand (shapeHighCut, slope48, 18000.0, 0.0, 0.7071, false), 44100.0);
    ASSERT_EQ (d.sectionCount, 4);
    for (int i = 0; i < d.sectionCount; ++i)
    {
        const Biquad& b = d.biquads[i];
        ASSERT_LT (b.a1 * b.a1, 4.0 * b.a2) << "complex pole pair";
        const double angle = std::atan2 (std::sqrt (4.0 * b.a2 - b.a1 * b.a1), -b.a1);
        EXPECT_LE (angle, 0.95 * kPi + 1e-12) << i;
    }
}

TEST (DigitalConversion, InvertedSectionsKeepTheirPolesInsideTheLimit)
{
    for (int shape : { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf })
        for (int slope : { slope6, slope12, slope36, slope96 })
            for (double f : { 10.0, 1000.0, 15000.0, 20000.0, 30000.0 })
                for (double q : { kMinQ, 1.0, 16.0, kMaxQ })
                    for (double fs : { 44100.0, 48000.0, 96000.0 })
                    {
                        const BiquadCascade d = convert (designBand (shape, slope, f, -30.0, q, false), fs);
                        for (int i = 0; i < d.sectionCount; ++i)
                            EXPECT_LE (test::poleRadius (d.biquads[i].a1, d.biquads[i].a2), kMaxPoleRadius + 1e-15)
                                << "shape " << shape << " slope " << slope << " f " << f << " q " << q << " fs " << fs;
                    }
}

// Worst magnitude error in dB from 20 Hz to 20 kHz: of the cascade as converted, and of the
// product of its sections each converted alone (what the band would be without refinement).
struct RefinementErrors
{
    double refined = 0.0;
    double alone = 0.0;
};

RefinementErrors refinementErrors (const AnalogCascade& a, double fs)
{
    const BiquadCascade d = convert (a, fs);
    RefinementErrors e;
    for (double f = 20.0; f < 20000.0; f *= 1.02)
    {
        double alone = a.gain;
        for (int i = 0; i < a.sectionCount; ++i)
        {
            const double m = std::abs (test::biquadResponse (convertSection (a.sections[i], fs), 2.0 * kPi * f / fs));
            alone *= a.sections[i].inverted ? 1.0 / m : m;
        }
        const double analogDb = toDb (magnitude (a, f));
        e.refined = std::max (e.refined, std::abs (toDb (digitalMagnitude (d, f, fs)) - analogDb));
        e.alone = std::max (e.alone, std::abs (toDb (alone) - analogDb));
    }
    return e;
}

TEST (DigitalConversion, JointRefinementImprovesPlainAndInvertedCascades)
{
    for (double g : { 12.0, -12.0 })
        for (double f : { 8000.0, 12000.0 })
        {
            const AnalogCascade a = designBand (shapeLowShelf, slope96, f, g, 0.7071, false);
            ASSERT_EQ (a.sectionCount, 8);
            const RefinementErrors e = refinementErrors (a, 48000.0);
            EXPECT_LT (e.refined, 0.6 * e.alone) << "g " << g << " f " << f;
        }
}

TEST (DigitalConversion, CascadeMixingInvertedAndPlainSectionsIsNotRefined)
{
    const double fs = 48000.0;
    AnalogCascade mixed;
    mixed.add (designBand (shapeBell, slope12, 9000.0, 9.0, 1.0, false).sections[0]);
    mixed.add (designBand (shapeBell, slope12, 12000.0, -6.0, 2.0, false).sections[0]);
    ASSERT_EQ (conversionClass (mixed.sections[0], fs), ConversionClass::general);
    ASSERT_EQ (conversionClass (mixed.sections[1], fs), ConversionClass::general);

    const BiquadCascade d = convert (mixed, fs);
    const Biquad plain = convertSection (mixed.sections[0], fs);
    const Biquad boost = convertSection (mixed.sections[1], fs);
    EXPECT_EQ (d.biquads[0].b0, plain.b0);
    EXPECT_EQ (d.biquads[0].b1, plain.b1);
    EXPECT_EQ (d.biquads[0].b2, plain.b2);
    EXPECT_EQ (d.biquads[1].a1, boost.b1 / boost.b0);
    EXPECT_EQ (d.biquads[1].a2, boost.b2 / boost.b0);
}

// A numerator fit with no real factorisation used to be taken as it came out, with its zeros
// on the unit circle: a resonant +18 dB high shelf at 15 kHz then had a -15 dB null at 10.8 kHz
// where the analog shelf reads -1.7 dB (20 dB error), and cut sections fell back to a bilinear
// transform that moved their resonance (6.5 dB error below 10 kHz for a -18 dB Q 8 low shelf
// at 15 kHz, 48 kHz). Such sections now keep impulse-invariant zeros.
TEST (DigitalConversion, UnrealisableFitsDoNotPutANullIntoTheBand)
{
    struct Case
    {
        int shape, slope;
        double frequency, gain, fs, tolerance;
    };
    const Case cases[] = {
        { shapeHighShelf, slope12, 15000.0, 18.0, 44100.0, 2.0 },
        { shapeHighShelf, slope12, 15000.0, -18.0, 44100.0, 2.0 },
        { shapeLowShelf, slope24, 15000.0, -18.0, 48000.0, 0.2 },
    };
    for (const Case& c : cases)
    {
        const AnalogCascade a = designBand (c.shape, c.slope, c.frequency, c.gain, 8.0, false);
        const BiquadCascade d = convert (a, c.fs);
        for (double f = 20.0; f < 10000.0; f *= 1.02)
            EXPECT_NEAR (toDb (digitalMagnitude (d, f, c.fs)), toDb (magnitude (a, f)), c.tolerance)
                << "shape " << c.shape << " g " << c.gain << " at " << f;
    }
}

// A cut is realised by inverting its boost. When the boost's fit clamped its power at Nyquist to
// 0, its zero at z = -1 became a pole on the unit circle (held at radius 1 - 1e-9): a -30 dB,
// 36 dB/oct, Q 16 low shelf at 15 kHz read +196 dB at Nyquist at 44.1 kHz where the analog
// shelf reads +7 dB; a -30 dB Q 16 high shelf at 15 kHz peaked at +44 dB against +20.5 dB.
TEST (DigitalConversion, CutsGainNoMoreThanTheirAnalogPrototype)
{
    struct Case
    {
        int shape, slope;
        double frequency, fs, tolerance;
    };
    const Case cases[] = {
        { shapeLowShelf, slope36, 15000.0, 44100.0, 3.0 },
        { shapeHighShelf, slope18, 15000.0, 44100.0, 7.0 },
    };
    for (const Case& c : cases)
    {
        const AnalogCascade a = designBand (c.shape, c.slope, c.frequency, -30.0, 16.0, false);
        const BiquadCascade d = convert (a, c.fs);
        double analogPeak = 0.0, digitalPeak = 0.0;
        for (double f = 10.0; f <= c.fs / 2.0; f *= 1.0005)
        {
            analogPeak = std::max (analogPeak, magnitude (a, f));
            digitalPeak = std::max (digitalPeak, digitalMagnitude (d, f, c.fs));
        }
        digitalPeak = std::max (digitalPeak, digitalMagnitude (d, c.fs / 2.0, c.fs));
        EXPECT_LT (toDb (digitalPeak), toDb (analogPeak) + c.tolerance) << "shape " << c.shape;
    }
}

// The scratch carries work from one conversion to the next (the shared sweeps); what it holds
// must never change a result. Each band converted right after another one (at another rate),
// with a scratch that has seen a different history, gives exactly the coefficients of a fresh
// scratch.
TEST (DigitalConversion, ResultsDoNotDependOnWhatTheScratchHeld)
{
    struct Band
    {
        int shape, slope;
        double frequency, gain;
    };
    const Band bands[] = {
        { shapeLowShelf, slope96, 2000.0, 9.0 },  { shapeLowShelf, slope96, 2000.0, -9.0 },
        { shapeHighCut, slope72, 2000.0, 0.0 },   { shapeTiltShelf, slope72, 2001.0, 6.0 },
        { shapeFlatTilt, slope12, 1000.0, -12.0 }, { shapeBell, slope12, 15000.0, 12.0 },
        { shapeHighCut, slopeBrickwall, 5000.0, 0.0 },
    };
    const auto design = [] (const Band& b) { return designBand (b.shape, b.slope, b.frequency, b.gain, 0.9, false); };

    const auto used = std::make_unique<ConversionScratch>();
    for (const Band& previous : bands)
    {
        for (const Band& band : bands)
        {
            const auto fresh = std::make_unique<ConversionScratch>();
            const BiquadCascade expected = toDigital (design (band), 48000.0, *fresh);
            toDigital (design (previous), 96000.0, *used);
            const BiquadCascade d = toDigital (design (band), 48000.0, *used);

            ASSERT_EQ (d.sectionCount, expected.sectionCount);
            for (int i = 0; i < d.sectionCount; ++i)
            {
                const Biquad& x = d.biquads[i];
                const Biquad& y = expected.biquads[i];
                EXPECT_TRUE (x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2)
                    << "shape " << band.shape << " after shape " << previous.shape << ", biquad " << i;
            }
        }
    }
}

// A band that keeps its own sweep cache (as each band of a bank does) while only its gain moves,
// the way a dynamic band's does, between conversions of other bands with the shared scratch:
// every conversion gives exactly the coefficients of a fresh scratch.
TEST (DigitalConversion, KeptSweepCacheChangesNoCoefficientWhileTheGainMoves)
{
    const auto shared = std::make_unique<ConversionScratch>();
    const auto kept = std::make_unique<SweepCache>();
    const int shapes[] = { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt };
    const int slopes[] = { slope6, slope12, slope30, slope72, slope96 };
    const double gains[] = { 0.5, -0.37, 3.0, -6.0, 6.0, 5.99, -12.0, 11.3 };

    for (const int shape : shapes)
        for (const int slope : slopes)
            for (const double frequency : { 60.0, 2000.0, 14000.0 })
                for (const double gain : gains)
                {
                    const AnalogCascade a = designBand (shape, slope, frequency, gain, 1.3, false);
                    const auto fresh = std::make_unique<ConversionScratch>();
                    const BiquadCascade expected = toDigital (a, 48000.0, *fresh);
                    toDigital (designBand (shapeBell, slope12, 700.0, gain, 2.0, false), 48000.0, *shared);
                    const BiquadCascade d = toDigital (a, 48000.0, *shared, *kept);

                    ASSERT_EQ (d.sectionCount, expected.sectionCount);
                    for (int i = 0; i < d.sectionCount; ++i)
                    {
                        const Biquad& x = d.biquads[i];
                        const Biquad& y = expected.biquads[i];
                        EXPECT_TRUE (x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2 && x.a1 == y.a1 && x.a2 == y.a2)
                            << "shape " << shape << ", slope " << slope << ", " << frequency << " Hz, " << gain
                            << " dB, biquad " << i;
                    }
                }
}

} // namespace
} // namespace vorlen
