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
    axisZeros,  // zeros on the frequency axis (notch): matched at DC, Nyquist and the centre
    general     // least-squares numerator fit, refined jointly with the band's other sections
};

ConversionClass conversionClass (const AnalogSection& section, double fs) noexcept;

// The points a general section is fitted on: a log sweep over the band plus a denser cluster
// around the section's centre, with less weight near and above the top of the band.
constexpr int kMaxSectionGridPoints = 64;

struct SectionGrid
{
    int count = 0;
    GridPoint points[kMaxSectionGridPoints];
};

void fillSectionGrid (const AnalogSection& section, double fs, SectionGrid& grid) noexcept;

// One section converted on its own, in its boost form (its inverted flag is ignored; the
// cascade conversion inverts afterwards).
Biquad convertSection (const AnalogSection& section, double fs) noexcept;

} // namespace vorlen
