#pragma once

#include "dsp/filters/ConversionMath.h"

// Conversion of one analog section to one biquad, in its boost form.

namespace vorlen
{

// How a section is converted at a given rate.
enum class ConversionClass
{
    low,        // far below Nyquist: prewarped bilinear transform
    highPass,   // numerator beta*(1 - z^-1)^order, scale fitted
    axisZeros,  // zeros on the frequency axis (notch): put on the unit circle, matched at DC
    general     // least-squares numerator fit, refined jointly with the band's other sections
};

ConversionClass conversionClass (const AnalogSection& section, double fs) noexcept;

// How far out the fitted zeros of a section may lie: anywhere for a plain section; for a cut
// section (inverted, so its zeros become poles) no closer to the unit circle than a quarter of
// the distance of its analog zeros mapped by impulse invariance, so that no resonance comes out
// more than about four times as sharp as the analog one.
double maxZeroRadius (const AnalogSection& section, double fs) noexcept;

// The points a general section is fitted on (fillSectionGrid): a 40-point log sweep over the
// band plus up to nine points around the section's centre, with less weight near and above the
// top of the band.
constexpr int kSweepPoints = 40;

// The sweep depends only on where it starts and the rate, and the cluster only on the centre,
// the spacing and the rate. The sections of one band mostly share them, so they are kept from one
// section to the next (the high-pass fit uses the same kind of sweep).
struct SweepCache
{
    double start = -1.0;
    double fs = 0.0;
    FitPoints sweep;

    double centre = -1.0;
    double spacing = -1.0;
    double clusterFs = 0.0;
    FitPoints cluster;
};

void fillSectionGrid (const AnalogSection& section, double fs, FitPoints& grid, SweepCache& sweep) noexcept;

// One section converted on its own, in its boost form; the cascade conversion inverts it
// afterwards when it is marked inverted (which only makes its numerator fit stricter). A section of the general class leaves the points it
// was fitted on in grid; for the other classes grid.count is 0.
Biquad convertSection (const AnalogSection& section, double fs, FitPoints& grid, SweepCache& sweep) noexcept;

Biquad convertSection (const AnalogSection& section, double fs) noexcept;

} // namespace vorlen
