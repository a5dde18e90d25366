#include "dsp/filters/NumeratorFit.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

bool numeratorFromPowers (double bigB0, double bigB1, double bigB2, Biquad& b) noexcept
{
    const double w0 = std::sqrt (std::max (bigB0, 0.0));
    const double w1 = std::sqrt (std::max (bigB1, 0.0));
    const double w = 0.5 * (w0 + w1);
    const double d = w * w + bigB2;
    const double s = std::sqrt (std::max (d, 0.0));

    b.b0 = 0.5 * (w + s);
    b.b1 = 0.5 * (w0 - w1);
    b.b2 = 0.5 * (w - s);
    return d > 1e-9 * w * w;
}

bool fitNumerator (Biquad& b, bool firstOrder, double dcTarget, const GridPoint* points, const double* targets,
                   int count) noexcept
{
    const PowerForm den = denominatorPowers (b.a1, b.a2);
    const double bigB0 = den.c0 * dcTarget;

    double s11 = 0.0, s12 = 0.0, s22 = 0.0, r1 = 0.0, r2 = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const GridPoint& p = points[i];
        const double psi = firstOrder ? 0.0 : p.psi;
        const double n = den.at (p.phi, p.psi) * targets[i];
        const double r = n - (1.0 - p.phi) * bigB0;
        const double e = n + 1e-30;
        const double u = p.weight / (e * e);

        s11 += u * p.phi * p.phi;
        s12 += u * p.phi * psi;
        s22 += u * psi * psi;
        r1 += u * p.phi * r;
        r2 += u * psi * r;
    }

    if (firstOrder)
    {
        const double bigB1 = s11 > 0.0 ? r1 / s11 : 0.0;
        const double w0 = std::sqrt (std::max (bigB0, 0.0));
        const double w1 = std::sqrt (std::max (bigB1, 0.0));
        b.b0 = 0.5 * (w0 + w1);
        b.b1 = 0.5 * (w0 - w1);
        b.b2 = 0.0;
        return true;
    }

    const double det = s22 * s11 - s12 * s12;
    const bool singular = std::abs (det) <= 1e-300;
    double bigB1 = singular ? 0.0 : (r1 * s22 - r2 * s12) / det;
    double bigB2 = singular ? 0.0 : (r2 * s11 - r1 * s12) / det;

    if (bigB1 < 0.0 || singular)
    {
        bigB1 = std::max (bigB1, 0.0);
        bigB2 = s22 > 0.0 ? (r2 - bigB1 * s12) / s22 : 0.0;
    }

    Biquad fitted = b;
    if (! numeratorFromPowers (bigB0, bigB1, bigB2, fitted))
        return false;

    b = fitted;
    return true;
}

} // namespace vorlen
