#include "dsp/filters/NumeratorFit.h"

#include "dsp/filters/ConversionLoops.h"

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

bool fitNumerator (Biquad& b, bool firstOrder, double maxZeroRadius, double dcTarget, const FitPoints& points,
                   const double* weights, const double* numeratorTargets) noexcept
{
    const double bigB0 = denominatorPowers (b.a1, b.a2).c0 * dcTarget;
    const FitSums sums = fitSums (points, weights, numeratorTargets, bigB0, firstOrder);

    if (firstOrder)
    {
        const double bigB1 = sums.s11 > 0.0 ? sums.r1 / sums.s11 : 0.0;
        const double w0 = std::sqrt (std::max (bigB0, 0.0));
        const double w1 = std::sqrt (std::max (bigB1, 0.0));
        const double b0 = 0.5 * (w0 + w1), b1 = 0.5 * (w0 - w1);
        if (! (b0 > 0.0) || std::abs (b1 / b0) > maxZeroRadius)
            return false;
        b.b0 = b0;
        b.b1 = b1;
        b.b2 = 0.0;
        return true;
    }

    const auto [s11, s12, s22, r1, r2] = sums;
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
    if (! numeratorFromPowers (bigB0, bigB1, bigB2, fitted) || ! (fitted.b0 > 0.0)
        || rootRadius (fitted.b1 / fitted.b0, fitted.b2 / fitted.b0) > maxZeroRadius)
        return false;

    b = fitted;
    return true;
}

} // namespace vorlen
