#include "WindowFunctions.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace vorlen
{

double besselI0 (double x) noexcept
{
    const double halfX = 0.5 * x;
    double sum = 1.0;
    double root = 1.0; // (x/2)^k / k!
    for (int k = 1; k < 60; ++k)
    {
        root *= halfX / k;
        const double term = root * root;
        sum += term;
        if (term < 1e-14 * sum)
            break;
    }
    return sum;
}

double besselI0FiftyTerms (double x) noexcept
{
    const double halfX = 0.5 * x;
    double sum = 1.0;
    double root = 1.0;
    for (int k = 1; k < 50; ++k)
    {
        root *= halfX / k;
        sum += root * root;
    }
    return sum;
}

template <typename Sample>
Window<Sample> hannWindow (int size)
{
    Window<Sample> window;
    window.weights.resize (static_cast<std::size_t> (size));
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / size);
        window.weights[static_cast<std::size_t> (i)] = static_cast<Sample> (w);
        sum += w;
    }
    window.gainCorrection = sum > 0.0 ? 2.0 / sum : 1.0;
    return window;
}

template Window<double> hannWindow<double> (int);
template Window<float> hannWindow<float> (int);

} // namespace vorlen
