#pragma once

#include "dsp/filters/AnalogCascade.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

// Analog-matched conversion: impulse-invariant poles with numerators fitted to the analog
// magnitude, so the digital curve follows the prototype up to the top of the band instead of
// being squeezed towards Nyquist. No state and no heap; safe on the audio thread with a scratch
// owned by the caller.

namespace vorlen
{

// The whole band at sample rate fs: each section converted as a boost, sections of the general
// class refined jointly, cut sections inverted, the cascade gain put on the first biquad.
BiquadCascade toDigital (const AnalogCascade& cascade, double fs, ConversionScratch& scratch) noexcept;

// The same with a sweep cache of the caller's own. A band that keeps one keeps its fit sweeps,
// which depend on its frequency and shape but not on its gain, while only its gain moves (as a
// dynamic band's does); the coefficients are the same bit for bit.
BiquadCascade toDigital (const AnalogCascade& cascade, double fs, ConversionScratch& scratch,
                         SweepCache& sweep) noexcept;

// The reciprocal of a boost section (how a cut section is realised): its zeros become the poles,
// pulled just inside the unit circle when the boost had zeros on or outside it.
Biquad invertBoost (const Biquad& boost) noexcept;

} // namespace vorlen
