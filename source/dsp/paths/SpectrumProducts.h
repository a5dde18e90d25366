#pragma once

namespace vorlen
{

// The partitioned convolver's inner loop, compiled for every instruction set the CPU may have
// and picked at run time: sum[b] = sum over t of inputs[t][b] x kernels[t][b], complex, for the
// bins b < bins, with double input spectra and float kernel spectra, each held as interleaved
// real and imaginary parts. Each bin's terms are added in the order of t; a multiply and an add
// may fuse, so instruction sets differ by rounding only.
void sumOfProducts (const double* const* inputs, const float* const* kernels, int terms, double* sum, int bins) noexcept;

} // namespace vorlen
