#pragma once

#include "dsp/fft/SplitSpectrum.h"

namespace vorlen
{

// RealFftPair's inner loops, compiled for every instruction set the CPU may have and picked at
// run time; every one rounds as the plain loop does (no fused multiply-adds), bit for bit.

// From the n points z of the transform of a + jb, a's and b's n/2 + 1 bins, held as layout says:
// A[k] = (Z[k] + conj Z[n-k]) / 2, B[k] = (Z[k] - conj Z[n-k]) / 2j (Z[n] being Z[0]), and with
// alternate each times (-1)^k (exact).
void splitPairedBins (const double* zReal, const double* zImaginary, int n, double* a, double* b, SpectrumLayout layout,
                      bool alternate) noexcept;

// The inverse: from a's and b's n/2 + 1 bins, the n points z = scale (A + jB), with
// Z[n-k] = conj A[k] + j conj B[k]; the imaginary parts of DC and Nyquist are taken as 0.
void joinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zReal, double* zImaginary) noexcept;

} // namespace vorlen
