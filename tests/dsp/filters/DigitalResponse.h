#pragma once

#include "dsp/filters/BiquadCascade.h"

#include <cmath>
#include <complex>
#include <numbers>

// Direct evaluation of digital cascades on the unit circle, independent of the squared-magnitude
// forms the conversion works with.

namespace vorlen::test
{

inline std::complex<double> biquadResponse (const Biquad& b, double omega)
{
    const std::complex<double> z1 = std::polar (1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    return (b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2);
}

inline std::complex<double> cascadeResponse (const BiquadCascade& c, double frequencyHz, double fs)
{
    const double omega = 2.0 * std::numbers::pi * frequencyHz / fs;
    std::complex<double> h = 1.0;
    for (int i = 0; i < c.sectionCount; ++i)
        h *= biquadResponse (c.biquads[i], omega);
    return h;
}

inline double digitalMagnitude (const BiquadCascade& c, double frequencyHz, double fs)
{
    return std::abs (cascadeResponse (c, frequencyHz, fs));
}

inline double toDb (double magnitude) { return 20.0 * std::log10 (magnitude); }

// Largest radius of the roots of z^2 + a1 z + a2.
inline double poleRadius (double a1, double a2)
{
    const double disc = a1 * a1 - 4.0 * a2;
    if (disc < 0.0)
        return std::sqrt (a2);
    return 0.5 * (std::abs (a1) + std::sqrt (disc));
}

} // namespace vorlen::test
