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

// The steps of a conversion, for a design that repeats them at other gains (BellGainDesign).
// A section's centre frequency (rad/s), the geometric mean of its pole and zero frequencies, and
// that centre in rad/sample, clamped below pi, where a general section's cluster sits.
double sectionCentre (const AnalogSection& section) noexcept;
double normalisedCentre (const AnalogSection& section, double fs) noexcept;

// The cluster of a general section's fit grid: up to nine points around wn (rad/sample), spacing/8
// octaves apart, below pi; the spacing follows the sharpness of the section's poles. centrePhi
// is phiOf (wn), which a caller that keeps wn may keep as well.
double clusterSpacing (const AnalogSection& section) noexcept;
void centreCluster (double wn, double centrePhi, double spacing, double fs, FitPoints& cluster) noexcept;

// The bilinear transform of the low class: its factor beta = k / w0 for a section of frequency
// w0 (rad/s) prewarped at centre (capped at 0.9 Nyquist), and the biquad it gives a section.
double bilinearFactor (double w0, double fs, double centre) noexcept;
Biquad bilinearWith (const AnalogSection& section, double beta) noexcept;

// Impulse-invariant roots of s^2 + c1 s + c0 (s normalised to w0, wT = w0 / fs): the digital
// polynomial 1 + a1 z^-1 + a2 z^-2. Complex pairs are kept at or below 0.95 pi.
void impulseInvariantPair (double c0, double c1, double wT, double& a1, double& a2) noexcept;

// The section's impulse-invariant poles as a1 and a2 of b.
void setPoles (const AnalogSection& section, double fs, Biquad& b) noexcept;

// One section converted on its own, in its boost form; the cascade conversion inverts it
// afterwards when it is marked inverted (which only makes its numerator fit stricter). A section of the general class leaves the points it
// was fitted on in grid; for the other classes grid.count is 0.
Biquad convertSection (const AnalogSection& section, double fs, FitPoints& grid, SweepCache& sweep) noexcept;

Biquad convertSection (const AnalogSection& section, double fs) noexcept;

} // namespace vorlen
