#include "dsp/filters/FilterDesign.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen
{
namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kButterworthQ = 0.7071067811865476;
constexpr int kOrders[kNumSlopes] = { 1, 2, 3, 4, 5, 6, 8, 12, 16, 32 };

// Q of pair i of an order-n Butterworth filter, with the band's Q relative to Butterworth (k):
// below 1 it softens every pair, above 1 it lifts only the sharpest pair into a resonance.
double butterworthPairQ (int i, int n, double k) noexcept
{
    const double q = 1.0 / (2.0 * std::sin ((2 * i + 1) * std::numbers::pi / (2.0 * n)));
    return (k < 1.0 || i == 0) ? q * k : q;
}

AnalogSection secondOrder (double w0, double num0, double num1, double num2, double den1) noexcept
{
    AnalogSection s;
    s.w0 = w0;
    s.num0 = num0;
    s.num1 = num1;
    s.num2 = num2;
    s.den0 = 1.0;
    s.den1 = den1;
    return s;
}

AnalogSection firstOrder (double w0, double num0, double num1) noexcept
{
    AnalogSection s;
    s.w0 = w0;
    s.firstOrder = true;
    s.num0 = num0;
    s.num1 = num1;
    s.den0 = 1.0;
    return s;
}

void designCut (AnalogCascade& c, bool highCut, int slope, double frequencyHz, double q, bool idealBrickwall) noexcept
{
    if (slope == slopeBrickwall && idealBrickwall)
    {
        c.idealOrder = 64;
        c.idealHighCut = highCut;
        c.idealCutoffHz = frequencyHz;
        return;
    }

    const int n = slopeOrder (slope);
    const double k = (slope == slopeBrickwall ? kButterworthQ : q) / kButterworthQ;
    const double w0 = kTwoPi * frequencyHz;

    for (int i = 0; i < n / 2; ++i)
    {
        const double qi = butterworthPairQ (i, n, k);
        c.add (highCut ? secondOrder (w0, 1.0, 0.0, 0.0, 1.0 / qi) : secondOrder (w0, 0.0, 0.0, 1.0, 1.0 / qi));
    }

    if (n % 2 != 0)
        c.add (highCut ? firstOrder (w0, 1.0, 0.0) : firstOrder (w0, 0.0, 1.0));
}

// Butterworth shelving cascade; a cut is the boost of the same size with every section inverted.
void designShelf (AnalogCascade& c, bool lowShelf, int slope, double frequencyHz, double gainDb, double q) noexcept
{
    const int n = std::min (slopeOrder (slope), 16);
    const double bigG = std::pow (10.0, std::abs (gainDb) / 20.0);
    const double g = std::pow (bigG, 1.0 / n);
    const double w = kTwoPi * frequencyHz * std::pow (bigG, (lowShelf ? -1.0 : 1.0) / (2.0 * n));
    const double k = q / kButterworthQ;
    const bool inverted = gainDb < 0.0;

    for (int i = 0; i < n / 2; ++i)
    {
        const double v = std::min (butterworthPairQ (i, n, k), 16.0);
        AnalogSection s = lowShelf ? secondOrder (w, g * g, g / v, 1.0, 1.0 / v) : secondOrder (w, 1.0, g / v, g * g, 1.0 / v);
        s.inverted = inverted;
        c.add (s);
    }

    if (n % 2 != 0)
    {
        AnalogSection s = lowShelf ? firstOrder (w, g, 1.0) : firstOrder (w, 1.0, g);
        s.inverted = inverted;
        c.add (s);
    }
}

// Identical sections whose combined -3 dB bandwidth equals that of one section with the band's Q.
void designNotchOrBandPass (AnalogCascade& c, bool notch, int slope, double w0, double q) noexcept
{
    const int m = std::min (std::max (1, std::min (slopeOrder (slope), 32) / 2), kMaxSections);
    const double u = std::sqrt (std::pow (2.0, 1.0 / m) - 1.0);
    const double r = 1.0 / (u * q);

    for (int i = 0; i < m; ++i)
        c.add (notch ? secondOrder (w0, 1.0, 0.0, 1.0, u / q) : secondOrder (w0, 0.0, r, 0.0, r));
}

// Fifteen first-order steps an octave apart, each g/10 dB, give a constant slope of g/10 dB per
// octave; the gain then puts the pivot at the band frequency.
void designFlatTilt (AnalogCascade& c, double frequencyHz, double gainDb) noexcept
{
    const double l = std::pow (10.0, gainDb / 200.0);
    const double rootL = std::sqrt (l);

    for (int k = -1; k <= 13; ++k)
        c.add (firstOrder (kTwoPi * 10.0 * std::ldexp (1.0, k) * rootL, 1.0 / l, 1.0));

    c.gain = 1.0 / std::max (std::abs (response (c, kTwoPi * frequencyHz)), 1e-9);
}
} // namespace

AnalogSection bellSection (double w0, double gainDb, double q) noexcept
{
    const double r = std::sqrt (std::pow (10.0, std::abs (gainDb) / 20.0));
    AnalogSection s = secondOrder (w0, 1.0, r / q, 1.0, 1.0 / (r * q));
    s.inverted = gainDb < 0.0;
    return s;
}

int slopeOrder (int slope) noexcept
{
    return kOrders[std::clamp (slope, 0, kNumSlopes - 1)];
}

double effectiveQ (double q, double gainDb, int shape, bool gainQ) noexcept
{
    if (gainQ && shape == shapeBell)
        q *= std::pow (10.0, std::abs (gainDb) / 60.0);
    return std::clamp (q, kMinQ, kMaxQ);
}

AnalogCascade designBand (int shape, int slope, double frequencyHz, double gainDb, double q,
                          bool idealBrickwall) noexcept
{
    AnalogCascade c;
    slope = std::clamp (slope, 0, kNumSlopes - 1);

    // A bell, shelf or tilt at (nearly) 0 dB is flat: no sections.
    if (shapeTraits (shape).hasGain && std::abs (gainDb) < 1e-4)
        return c;

    const double w0 = kTwoPi * frequencyHz;

    switch (shape)
    {
        case shapeBell:       c.add (bellSection (w0, gainDb, q)); break;
        case shapeLowShelf:   designShelf (c, true, slope, frequencyHz, gainDb, q); break;
        case shapeLowCut:     designCut (c, false, slope, frequencyHz, q, idealBrickwall); break;
        case shapeHighShelf:  designShelf (c, false, slope, frequencyHz, gainDb, q); break;
        case shapeHighCut:    designCut (c, true, slope, frequencyHz, q, idealBrickwall); break;
        case shapeNotch:      designNotchOrBandPass (c, true, slope, w0, q); break;
        case shapeBandPass:   designNotchOrBandPass (c, false, slope, w0, q); break;
        case shapeTiltShelf:
            designShelf (c, false, slope, frequencyHz, gainDb, q);
            c.gain = 1.0 / std::sqrt (std::pow (10.0, gainDb / 20.0));
            break;
        case shapeFlatTilt:   designFlatTilt (c, frequencyHz, gainDb); break;
        default: break;
    }
    return c;
}

AnalogCascade designZoneFilter (int shape, double frequencyHz, double q, bool forDetector) noexcept
{
    AnalogCascade c;
    const double w0 = kTwoPi * frequencyHz;
    const double sqrt2 = std::numbers::sqrt2;

    switch (shape)
    {
        case shapeLowShelf:
        case shapeLowCut:
            c.add (secondOrder (w0, 1.0, 0.0, 0.0, sqrt2));
            break;
        case shapeTiltShelf:
            if (! forDetector)
                break;
            [[fallthrough]];
        case shapeHighShelf:
        case shapeHighCut:
            c.add (secondOrder (w0, 0.0, 0.0, 1.0, sqrt2));
            break;
        case shapeBell:
        case shapeNotch:
        case shapeBandPass:
        {
            const double qz = std::clamp (q, forDetector ? 0.5 : 0.3, 30.0);
            c.add (secondOrder (w0, 0.0, 1.0 / qz, 0.0, 1.0 / qz));
            break;
        }
        default: break;
    }
    return c;
}

} // namespace vorlen
