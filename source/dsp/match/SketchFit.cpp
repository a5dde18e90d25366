/*
 * Turns a drawn stroke into a weighted target curve and then into bands. The stroke is sorted by
 * frequency, sampled on the fit grid and smoothed; the fitted gains are finally converted from the
 * graph's scale to the bands' own.
 */
#include "dsp/match/SketchFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlen
{

namespace
{
    // The gain of the sorted stroke at a position of the logarithmic axis: linear between the
    // first point at or beyond it and the one before (the last two past the end).
    double strokeGainAt (const std::vector<SketchPoint>& sorted, double logHz)
    {
        if (sorted.size() == 1)
            return sorted.front().gainDb;

        std::size_t j = 1;
        // Stops at the last index at the latest, so j - 1 and j are always a valid pair.
        while (j < sorted.size() - 1 && std::log (sorted[j].frequencyHz) < logHz)
            ++j;

        const double x0 = std::log (sorted[j - 1].frequencyHz), x1 = std::log (sorted[j].frequencyHz);
        // Two points at one frequency would divide by zero; the earlier one's gain is used
        // instead.
        const double fraction = x0 >= x1 ? 0.0 : std::clamp ((logHz - x0) / (x1 - x0), 0.0, 1.0);
        return sorted[j - 1].gainDb + fraction * (sorted[j].gainDb - sorted[j - 1].gainDb);
    }
}

FitTarget sketchTarget (std::span<const SketchPoint> points)
{
    FitTarget target = makeFitGrid (20.0, 20000.0);

    std::vector<SketchPoint> sorted (points.begin(), points.end());
    // A stable sort keeps points of equal frequency in drawing order, so the result is repeatable.
    std::stable_sort (sorted.begin(), sorted.end(),
                      [] (const SketchPoint& a, const SketchPoint& b) { return a.frequencyHz < b.frequencyHz; });

    for (std::size_t i = 0; i < target.frequencies.size(); ++i)
    {
        const double f = target.frequencies[i];
        // The empty test must come first, since front() and back() need at least one point.
        if (sorted.empty() || f < sorted.front().frequencyHz || f > sorted.back().frequencyHz)
        {
            target.targetsDb[i] = 0.0;
            target.weights[i] = kSketchOutsideWeight;
        }
        else
        {
            target.targetsDb[i] = strokeGainAt (sorted, std::log (f));
        }
    }

    // Smoothing crosses the ends of the stroke, so the curve slopes into the surrounding 0 dB
    // instead of jumping; the weights keep their sharp edge.
    target.targetsDb = smoothOctave (target.frequencies, target.targetsDb, kSketchSmoothingOctaves);
    return target;
}

FittedBands sketchBands (std::span<const SketchPoint> points, double gainScale)
{
    FittedBands fitted = fitBands (sketchTarget (points), kSketchBands, kSketchStopDb);

    // Keeps the division below away from zero. At scale 0.5 a drawn 6 dB becomes a 12 dB band,
    // which the graph shows as 6 dB again; a negative scale flips the sign.
    const double s = std::abs (gainScale) <= 0.05 ? 1.0 : gainScale;
    for (int k = 0; k < fitted.count; ++k)
    {
        auto& band = fitted.bands[static_cast<std::size_t> (k)];
        band.gain = static_cast<float> (std::clamp (static_cast<double> (band.gain) / s, -kSketchMaxGainDb, kSketchMaxGainDb));
    }
    return fitted;
}

} // namespace vorlen
