#pragma once

#include "dsp/filters/AnalogCascade.h"
#include "dsp/filters/BiquadCascade.h"

// Analog-matched conversion: impulse-invariant poles with numerators fitted to the analog
// magnitude, so the digital curve follows the prototype up to the top of the band instead of
// being squeezed towards Nyquist. No state and no heap; safe on the audio thread.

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

// One section converted on its own, in its boost form (before any inversion). The inverted flag
// only decides whether an unrealisable numerator fit falls back to the bilinear transform.
Biquad convertSection (const AnalogSection& section, double fs) noexcept;

// The whole band: per-section conversion, joint refinement, inversion of cut sections, gain.
BiquadCascade toDigital (const AnalogCascade& cascade, double fs) noexcept;

} // namespace vorlen
