#include "dsp/filters/FilterResponse.h"

#include "dsp/filters/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen
{
namespace
{
using Complex = std::complex<double>;

// Scaled (Smith) division: dividing by the larger part of the divisor first keeps steep
// sections far from their frequency free of overflow.
Complex divide (Complex n, Complex d) noexcept
{
    const double dr = d.real(), di = d.imag();
    if (std::abs (dr) >= std::abs (di))
    {
        const double r = di / dr, t = dr + di * r;
        return { (n.real() + n.imag() * r) / t, (n.imag() - n.real() * r) / t };
    }
    const double r = dr / di, t = dr * r + di;
    return { (n.real() * r + n.imag()) / t, (n.imag() * r - n.real()) / t };
}

Complex sectionResponse (const AnalogSection& s, double omega) noexcept
{
    const double x = omega / s.w0;
    Complex num, den;
    if (s.firstOrder)
    {
        num = { s.num0, s.num1 * x };
        den = { s.den0, x };
    }
    else
    {
        num = { s.num0 - s.num2 * x * x, s.num1 * x };
        den = { s.den0 - x * x, s.den1 * x };
    }
    return s.inverted ? divide (den, num) : divide (num, den);
}
} // namespace

Complex response (const AnalogCascade& cascade, double omega) noexcept
{
    Complex h { cascade.gain, 0.0 };
    for (int i = 0; i < cascade.sectionCount; ++i)
        h *= sectionResponse (cascade.sections[i], omega);
    return h;
}

double magnitude (const AnalogCascade& cascade, double frequencyHz) noexcept
{
    const double m = std::abs (response (cascade, 2.0 * std::numbers::pi * frequencyHz));
    if (cascade.idealOrder < 1)
        return m;

    const double rho = cascade.idealHighCut ? frequencyHz / cascade.idealCutoffHz
                                            : cascade.idealCutoffHz / std::max (frequencyHz, 1e-9);
    return m / std::sqrt (1.0 + std::pow (rho, 2.0 * cascade.idealOrder));
}

DisplayCurve bandCurveDb (const AnalogCascade& cascade) noexcept
{
    DisplayCurve curve {};
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const double db = 20.0 * std::log10 (std::max (magnitude (cascade, displayFrequency (i)), 1e-9));
        curve[static_cast<size_t> (i)] = std::max (static_cast<float> (db), kCurveFloorDb);
    }
    return curve;
}

DisplayCurve totalCurveDb (const std::array<BandSettings, kNumBands>& bands, double gainScale, bool gainQ,
                           bool idealBrickwall) noexcept
{
    DisplayCurve total {};
    for (const BandSettings& b : bands)
    {
        if (! b.used || ! b.enabled || b.placement == placeSide)
            continue;

        const double gainDb = static_cast<double> (b.gain) * gainScale;
        const double q = effectiveQ (static_cast<double> (b.q), gainDb, b.shape, gainQ);
        const DisplayCurve curve = bandCurveDb (designBand (b.shape, b.slope, static_cast<double> (b.frequency),
                                                            gainDb, q, idealBrickwall));
        const float share = (b.placement == placeLeft || b.placement == placeRight) ? 0.5f : 1.0f;

        for (size_t i = 0; i < total.size(); ++i)
            total[i] += share * curve[i];
    }
    return total;
}

} // namespace vorlen
