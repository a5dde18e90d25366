#pragma once

#include "dsp/EqSettings.h"
#include "dsp/match/BandFit.h"
#include "dsp/match/FitTarget.h"

#include <span>

// EQ Sketch: a curve drawn on the graph becomes a fit target, and the fit becomes the bands
// that replace all others.

namespace vorlen
{

// One point of a drawn stroke, read off the graph's axes.
struct SketchPoint
{
    double frequencyHz;
    double gainDb;
};

// A stroke with fewer points is a click, not a drawing.
constexpr int kSketchMinPoints = 3;
constexpr int kSketchBands = 10;
constexpr double kSketchStopDb = 1.0;
// Outside the drawn span the fit is asked for 0 dB without insisting on it.
constexpr double kSketchOutsideWeight = 0.15;
constexpr double kSketchSmoothingOctaves = 1.0 / 6.0;
// The band gain parameter's limit.
constexpr double kSketchMaxGainDb = kMaxGainDb;

// The fit target of a stroke, whichever way it was drawn: on the fit grid, between the lowest
// and the highest point's frequency, the stroke interpolated linearly along the graph's
// logarithmic frequency axis (weight 1); elsewhere 0 dB with weight kSketchOutsideWeight; then
// smoothed by a sixth of an octave.
FitTarget sketchTarget (std::span<const SketchPoint> points);

// The bands a stroke asks for, ready to write to slots 1, 2, ...: at most kSketchBands fitted to
// sketchTarget, each gain divided by the gain scale (the graph shows every gain multiplied by
// it, so the drawn and the shown curve agree; a scale within 0.05 of 0 counts as 1) and
// clamped to the band gain limit.
FittedBands sketchBands (std::span<const SketchPoint> points, double gainScale);

} // namespace vorlen
