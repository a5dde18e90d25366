/*
 * Builds the logarithmic frequency grid for a band fit and smooths curves with a moving average
 * whose width is constant in octaves.
 */
#include "dsp/match/FitTarget.h"

#include <cmath>

namespace vorlen
{

FitTarget makeFitGrid (double fromHz, double toHz) noexcept
{
    FitTarget target;
    for (int i = 0; i < kFitPoints; ++i)
    {
        const auto k = static_cast<std::size_t> (i);
        // Dividing by kFitPoints - 1 puts both ends on the grid; 20 Hz to 20 kHz steps by a factor
        // of about 1.035.
        target.frequencies[k] = fromHz * std::pow (toHz / fromHz, static_cast<double> (i) / (kFitPoints - 1));
        target.weights[k] = 1.0;
    }
    return target;
}

void smoothOctave (const double* frequencies, const double* values, int count, double widthOctaves,
                   double* out) noexcept
{
    const double halfWidth = widthOctaves / 2.0;
    for (int i = 0; i < count; ++i)
    {
        double sum = 0.0;
        int n = 0;
        for (int k = 0; k < count; ++k)
        {
            if (std::abs (std::log2 (frequencies[k] / frequencies[i])) <= halfWidth)
            {
                sum += values[k];
                ++n;
            }
        }
        // A positive frequency always counts itself; 0 Hz yields NaN ratios, so n stays 0.
        out[i] = n > 0 ? sum / n : values[i];
    }
}

} // namespace vorlen
