#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/AnalogCascade.h"
#include "dsp/filters/DisplayGrid.h"

#include <array>
#include <complex>

// Exact evaluation of analog prototypes: complex response, magnitude and display curves.

namespace vorlen
{

// Complex response at omega (rad/s), without the magnitude-only term.
std::complex<double> response (const AnalogCascade& cascade, double omega) noexcept;

// |response| at 2*pi*frequencyHz, including the magnitude-only term.
double magnitude (const AnalogCascade& cascade, double frequencyHz) noexcept;

// |response|^2 at each of count frequencies (Hz), including the magnitude-only term: the work of
// a whole curve, one section at a time over all its points.
void squaredMagnitudes (const AnalogCascade& cascade, const double* frequenciesHz, int count, double* out) noexcept;

// The band's response in dB on the display grid, floored at -120 dB.
DisplayCurve bandCurveDb (const AnalogCascade& cascade) noexcept;

// The summed curve of all used, enabled bands not placed on "Side" (Left/Right count half),
// each designed with gain * gainScale and its effective Q.
DisplayCurve totalCurveDb (const std::array<BandSettings, kNumBands>& bands, double gainScale, bool gainQ,
                           bool idealBrickwall) noexcept;

} // namespace vorlen
