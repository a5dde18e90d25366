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

// The magnitudes need no phase: a section's |H|^2 is a ratio of two sums of squares, which takes
// one division and no complex arithmetic or square root. It equals |response|^2 to rounding.
// Each section's loop over the points knows its kind beforehand, so that it vectorises.
template <bool firstOrder, bool inverted>
void multiplySectionPowers (const AnalogSection& s, const double* omega, int count, double* power) noexcept
{
    const double scale = 1.0 / s.w0;
    for (int j = 0; j < count; ++j)
    {
        const double x = omega[j] * scale;
        double n = 0.0, d = 0.0;
        if constexpr (firstOrder)
        {
            const double ni = s.num1 * x;
            n = s.num0 * s.num0 + ni * ni;
            d = s.den0 * s.den0 + x * x;
        }
        else
        {
            const double x2 = x * x;
            const double nr = s.num0 - s.num2 * x2, ni = s.num1 * x;
            const double dr = s.den0 - x2, di = s.den1 * x;
            n = nr * nr + ni * ni;
            d = dr * dr + di * di;
        }
        power[j] *= inverted ? d / n : n / d;
    }
}

void multiplySectionPowers (const AnalogSection& s, const double* omega, int count, double* power) noexcept
{
    if (s.firstOrder)
        s.inverted ? multiplySectionPowers<true, true> (s, omega, count, power)
                   : multiplySectionPowers<true, false> (s, omega, count, power);
    else
        s.inverted ? multiplySectionPowers<false, true> (s, omega, count, power)
                   : multiplySectionPowers<false, false> (s, omega, count, power);
}

// The squared magnitude-only Butterworth term, 1 / (1 + rho^(2 order)).
double idealTermPower (const AnalogCascade& cascade, double frequencyHz) noexcept
{
    const double rho = cascade.idealHighCut ? frequencyHz / cascade.idealCutoffHz
                                            : cascade.idealCutoffHz / std::max (frequencyHz, 1e-9);
    return 1.0 / (1.0 + std::pow (rho, 2.0 * cascade.idealOrder));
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
    double power = 0.0;
    squaredMagnitudes (cascade, &frequencyHz, 1, &power);
    return std::sqrt (power);
}

void squaredMagnitudes (const AnalogCascade& cascade, const double* frequenciesHz, int count, double* out) noexcept
{
    // The points in groups, so that the angular frequencies stay on the stack.
    constexpr int kGroup = 128;
    for (int start = 0; start < count; start += kGroup)
    {
        const int n = std::min (kGroup, count - start);
        double omega[kGroup];
        double* power = out + start;
        for (int j = 0; j < n; ++j)
        {
            omega[j] = 2.0 * std::numbers::pi * frequenciesHz[start + j];
            power[j] = cascade.gain * cascade.gain;
        }

        for (int i = 0; i < cascade.sectionCount; ++i)
            multiplySectionPowers (cascade.sections[i], omega, n, power);

        if (cascade.idealOrder >= 1)
            for (int j = 0; j < n; ++j)
                power[j] *= idealTermPower (cascade, frequenciesHz[start + j]);
    }
}

DisplayCurve bandCurveDb (const AnalogCascade& cascade) noexcept
{
    const std::array<double, kDisplayPoints> frequencies = displayFrequencies();
    std::array<double, kDisplayPoints> power;
    squaredMagnitudes (cascade, frequencies.data(), kDisplayPoints, power.data());

    // 10 log10 of the power is 20 log10 of the magnitude; a floor of 1e-18 is one of 1e-9.
    DisplayCurve curve {};
    for (std::size_t i = 0; i < curve.size(); ++i)
        curve[i] = std::max (static_cast<float> (10.0 * std::log10 (std::max (power[i], 1e-18))), kCurveFloorDb);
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
