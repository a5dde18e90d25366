#pragma once

#include "dsp/filters/ConversionMath.h"

// Numerators of digital sections chosen by their squared magnitude.

namespace vorlen
{

// Sets b0, b1, b2 so that |B|^2 = B0 (1 - phi) + B1 phi + B2 psi, with a minimum-phase
// factorisation. Returns false when those powers have no real factorisation (the zeros are
// then put on the unit circle, which is the nearest realisable numerator).
bool numeratorFromPowers (double bigB0, double bigB1, double bigB2, Biquad& b) noexcept;

// Weighted least-squares fit of the numerator of b (its poles a1, a2 stay) to the numerator's
// squared magnitude targets at the given points (|A|^2 times the section's target |H|^2), exact
// at DC (|H(0)|^2 = dcTarget), with errors taken relative to the target. Points with weight 0
// take no part. Returns whether b was set; the fit fails, and leaves b
// unchanged, when
// - its powers have no real factorisation: the nearest realisation has zeros on the unit
//   circle, a null the analog section does not have;
// - a zero lands farther out than maxZeroRadius. A cut section is realised by inverting its
//   boost, so the boost's zeros become its poles; a zero on or next to the unit circle (for
//   instance at z = -1 when the fit clamps the power at Nyquist to 0) turns into a resonance far
//   sharper than the analog one, up to some 200 dB of gain.
bool fitNumerator (Biquad& b, bool firstOrder, double maxZeroRadius, double dcTarget, const FitPoints& points,
                   const double* weights, const double* numeratorTargets) noexcept;

} // namespace vorlen
