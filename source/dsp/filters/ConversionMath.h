#pragma once

#include "dsp/filters/AnalogCascade.h"
#include "dsp/filters/BiquadCascade.h"

#include <cmath>

// Squared magnitudes used by the digital conversion. On the unit circle, with
// phi = sin^2(w/2) and psi = 4 phi (1 - phi), a second-order polynomial p0 + p1 z^-1 + p2 z^-2
// has |P|^2 = (p0 + p1 + p2)^2 (1 - phi) + (p0 - p1 + p2)^2 phi - 4 p0 p2 psi: linear in three
// coefficients, which is what makes the numerator fits linear least-squares problems.

namespace vorlen
{

// A frequency in rad/sample with its phi and psi, and the weight it carries in a fit.
struct GridPoint
{
    double omega = 0.0;
    double phi = 0.0;
    double psi = 0.0;
    double weight = 1.0;
};

inline GridPoint makeGridPoint (double omega, double weight) noexcept
{
    const double s = std::sin (0.5 * omega);
    const double phi = s * s;
    return { omega, phi, 4.0 * phi * (1.0 - phi), weight };
}

// The three coefficients of |P|^2 in (1 - phi, phi, psi).
struct PowerForm
{
    double c0 = 0.0;
    double c1 = 0.0;
    double c2 = 0.0;

    double at (double phi, double psi) const noexcept { return c0 * (1.0 - phi) + c1 * phi + c2 * psi; }
    double at (const GridPoint& p) const noexcept { return at (p.phi, p.psi); }
};

inline PowerForm denominatorPowers (double a1, double a2) noexcept
{
    const double lo = 1.0 + a1 + a2, hi = 1.0 - a1 + a2;
    return { lo * lo, hi * hi, -4.0 * a2 };
}

inline PowerForm numeratorPowers (const Biquad& b) noexcept
{
    const double lo = b.b0 + b.b1 + b.b2, hi = b.b0 - b.b1 + b.b2;
    return { lo * lo, hi * hi, -4.0 * b.b0 * b.b2 };
}

// |H(e^jw)|^2 of a biquad.
inline double biquadPower (const Biquad& b, const GridPoint& p) noexcept
{
    return numeratorPowers (b).at (p) / denominatorPowers (b.a1, b.a2).at (p);
}

// |Hs(j omega)|^2 of an analog section at omega rad/s, ignoring its inverted flag.
inline double analogPower (const AnalogSection& s, double omega) noexcept
{
    const double x = omega / s.w0;
    if (s.firstOrder)
    {
        const double ni = s.num1 * x;
        return (s.num0 * s.num0 + ni * ni) / (s.den0 * s.den0 + x * x);
    }
    const double x2 = x * x;
    const double nr = s.num0 - s.num2 * x2, ni = s.num1 * x;
    const double dr = s.den0 - x2, di = s.den1 * x;
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

// |Hs(0)|^2: the DC target every fitted numerator matches exactly.
inline double analogDcPower (const AnalogSection& s) noexcept
{
    const double dc = s.num0 / s.den0;
    return dc * dc;
}

} // namespace vorlen
