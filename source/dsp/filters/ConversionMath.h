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

inline double phiOf (double omega) noexcept
{
    const double s = std::sin (0.5 * omega);
    return s * s;
}

inline double psiOf (double phi) noexcept { return 4.0 * phi * (1.0 - phi); }

// The frequencies (rad/sample) a numerator is fitted on, with their phi, psi and weight. Each
// quantity is stored as its own array so that the loops over points vectorise.
constexpr int kMaxFitPoints = 64;

struct FitPoints
{
    int count = 0;
    double omega[kMaxFitPoints];
    double phi[kMaxFitPoints];
    double psi[kMaxFitPoints];
    double weight[kMaxFitPoints];

    void add (double w, double pointWeight) noexcept
    {
        const double p = phiOf (w);
        append (w, p, psiOf (p), pointWeight);
    }

    // A point whose phi is already known.
    void add (double w, double p, double pointWeight) noexcept { append (w, p, psiOf (p), pointWeight); }

    void addFrom (const FitPoints& other, int i) noexcept
    {
        append (other.omega[i], other.phi[i], other.psi[i], other.weight[i]);
    }

private:
    void append (double w, double p, double s, double pointWeight) noexcept
    {
        omega[count] = w;
        phi[count] = p;
        psi[count] = s;
        weight[count] = pointWeight;
        ++count;
    }
};

// The three coefficients of |P|^2 in (1 - phi, phi, psi).
struct PowerForm
{
    double c0 = 0.0;
    double c1 = 0.0;
    double c2 = 0.0;

    double at (double phi, double psi) const noexcept { return c0 * (1.0 - phi) + c1 * phi + c2 * psi; }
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

// Largest radius of the roots of z^2 + c1 z + c2.
inline double rootRadius (double c1, double c2) noexcept
{
    const double disc = c1 * c1 - 4.0 * c2;
    return disc < 0.0 ? std::sqrt (c2) : 0.5 * (std::abs (c1) + std::sqrt (disc));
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
