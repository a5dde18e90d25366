#pragma once

namespace vorlen
{

// The terms of a sum of spectrum products, every spectrum held split: its real parts from the
// pointer on, its imaginary parts a stride further on. With secondInputs, a second channel's
// spectra go through the same kernels.
struct SpectrumTerms
{
    const double* const* inputs;
    const double* const* secondInputs;   // null: one channel
    int inputStride;
    const float* const* kernels;
    int kernelStride;
    int count;
};

// Where a sum goes: its real parts and its imaginary parts.
struct SpectrumSum
{
    double* real;
    double* imaginary;
};

// The partitioned convolver's inner loop, compiled for every instruction set the CPU may have
// and picked at run time: sum[b] = sum over t of inputs[t][b] x kernels[t][b], complex, for the
// bins b < bins, with double input spectra and float kernel spectra (and secondSum likewise from
// secondInputs, when given). Each bin's terms are added in the order of t, the products of real
// and imaginary parts each summed on their own and then combined; a multiply and an add may
// fuse, so instruction sets differ by rounding only.
void sumOfProducts (const SpectrumTerms& terms, SpectrumSum sum, SpectrumSum secondSum, int bins) noexcept;

// The bins of an interleaved spectrum (re, im, re, im, ...) split into real and imaginary parts.
void splitBins (const double* interleaved, double* real, double* imaginary, int bins) noexcept;

} // namespace vorlen
