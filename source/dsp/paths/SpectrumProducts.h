#pragma once

#include "dsp/fft/SplitSpectrum.h"

namespace vorlen
{

// The terms of a sum of spectrum products. With secondInputs, a second channel's spectra go
// through the same kernels.
struct SpectrumTerms
{
    const double* const* inputs;
    const double* const* secondInputs;   // null: one channel
    SpectrumLayout inputLayout;
    const float* const* kernels;
    SpectrumLayout kernelLayout;
    int count;
};

// The order in which the sum goes through the bins; each bin's sum is the same either way.
enum class BinOrder
{
    ascending,
    descending
};

// The partitioned convolver's inner loop, compiled for every instruction set the CPU may have
// and picked at run time: sum[b] = sum over t of inputs[t][b] x kernels[t][b], complex, for the
// bins b < bins, with double input spectra and float kernel spectra (and secondSum likewise from
// secondInputs, when given). Each bin's terms are added in the order of t, the products of real
// and imaginary parts each summed on their own and then combined; a multiply and an add may
// fuse, so instruction sets differ by rounding only. A convolver that alternates the order from
// one block to the next finds the spectra it read last still in the cache when they outgrow it.
void sumOfProducts (const SpectrumTerms& terms, SplitSpectrum sum, SplitSpectrum secondSum, int bins,
                    BinOrder order = BinOrder::ascending) noexcept;

// The bins of an interleaved spectrum (re, im, re, im, ...) put into a split spectrum.
void splitBins (const double* interleaved, double* split, SpectrumLayout layout, int bins) noexcept;

} // namespace vorlen
