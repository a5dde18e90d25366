// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/paths/SpectrumProducts.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/paths/SpectrumProducts.h"

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// One bin's products, for the bins past the last whole vector.
void sumScalar (const SpectrumTerms& terms, const double* const* inputs, SplitSpectrum sum, int from, int bins)
{
    for (int b = from; b < bins; ++b)
    {
        const int xo = terms.inputLayout.real (b), ko = terms.kernelLayout.real (b);
        double re = 0.0, im = 0.0;
        for (int t = 0; t < terms.count; ++t)
        {
            const double xr = inputs[t][xo], xi = inputs[t][xo + terms.inputLayout.imaginary];
            const double kr = static_cast<double> (terms.kernels[t][ko]);
            const double ki = static_cast<double> (terms.kernels[t][ko + terms.kernelLayout.imaginary]);
            re += xr * kr - xi * ki;
            im += xr * ki + xi * kr;
        }
        sum.real[b] = re;
        sum.imaginary[b] = im;
    }
}

void sumScalar (const SpectrumTerms& terms, SplitSpectrum sum, SplitSpectrum secondSum, int from, int bins)
{
    sumScalar (terms, terms.inputs, sum, from, bins);
    if (terms.secondInputs != nullptr)
        sumScalar (terms, terms.secondInputs, secondSum, from, bins);
}

void splitBinsScalar (const double* interleaved, double* split, SpectrumLayout layout, int from, int bins)
{
    for (int b = from; b < bins; ++b)
    {
        split[layout.real (b)] = interleaved[2 * b];
        split[layout.real (b) + layout.imaginary] = interleaved[2 * b + 1];
    }
}

#if HWY_TARGET == HWY_SCALAR

void SumOfProducts (const SpectrumTerms& terms, SplitSpectrum sum, SplitSpectrum secondSum, int bins, BinOrder)
{
    sumScalar (terms, sum, secondSum, 0, bins);
}

void SplitBins (const double* interleaved, double* split, SpectrumLayout layout, int bins)
{
    splitBinsScalar (interleaved, split, layout, 0, bins);
}

#else

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// R vectors of bins from bin i on (all in one block) of C channels, summed over every term in
// registers, each kernel vector loaded once for all channels: the four products of the real and
// imaginary parts each have a sum of their own, re = xr kr - xi ki and im = xi kr + xr ki are
// formed once at the end.
template <int R, int C>
HWY_INLINE void sumVectors (const SpectrumTerms& terms, const SplitSpectrum (&sums)[2], int i)
{
    const D d;
    const hn::Rebind<float, D> df;
    const int lanes = static_cast<int> (hn::Lanes (d));
    const double* const* inputs[2] = { terms.inputs, terms.secondInputs };
    const int xo = terms.inputLayout.real (i), ko = terms.kernelLayout.real (i);

    V rr[C][R], ir[C][R], ii[C][R], ri[C][R];   // xr kr, xi kr, xi ki, xr ki
    for (int c = 0; c < C; ++c)
        for (int r = 0; r < R; ++r)
            rr[c][r] = ir[c][r] = ii[c][r] = ri[c][r] = hn::Zero (d);

    for (int t = 0; t < terms.count; ++t)
    {
        const float* kt = terms.kernels[t] + ko;
        for (int r = 0; r < R; ++r)
        {
            const V kr = hn::PromoteTo (d, hn::LoadU (df, kt + r * lanes));
            const V ki = hn::PromoteTo (d, hn::LoadU (df, kt + terms.kernelLayout.imaginary + r * lanes));
            for (int c = 0; c < C; ++c)
            {
                const double* xt = inputs[c][t] + xo + r * lanes;
                const V xr = hn::LoadU (d, xt);
                const V xi = hn::LoadU (d, xt + terms.inputLayout.imaginary);
                rr[c][r] = hn::MulAdd (xr, kr, rr[c][r]);
                ir[c][r] = hn::MulAdd (xi, kr, ir[c][r]);
                ii[c][r] = hn::MulAdd (xi, ki, ii[c][r]);
                ri[c][r] = hn::MulAdd (xr, ki, ri[c][r]);
            }
        }
    }

    const V minusOne = hn::Set (d, -1.0), one = hn::Set (d, 1.0);
    for (int c = 0; c < C; ++c)
        for (int r = 0; r < R; ++r)
        {
            hn::StoreU (hn::MulAdd (ii[c][r], minusOne, rr[c][r]), d, sums[c].real + i + r * lanes);
            hn::StoreU (hn::MulAdd (ri[c][r], one, ir[c][r]), d, sums[c].imaginary + i + r * lanes);
        }
}

template <int C>
int sumWholeVectors (const SpectrumTerms& terms, const SplitSpectrum (&sums)[2], int bins, BinOrder order)
{
    // Two vectors at a time, which never leaves a block: 16 bins hold a whole number of them.
    constexpr int kBlock = 2;
    const int lanes = static_cast<int> (hn::Lanes (D()));
    const int step = kBlock * lanes;
    static_assert (kSpectrumBlock % (kBlock * hn::MaxLanes (D())) == 0);
    const int steps = bins / step;
    for (int s = 0; s < steps; ++s)
        sumVectors<kBlock, C> (terms, sums, (order == BinOrder::ascending ? s : steps - 1 - s) * step);
    int i = steps * step;
    for (; i + lanes <= bins; i += lanes)
        sumVectors<1, C> (terms, sums, i);
    return i;
}

void SumOfProducts (const SpectrumTerms& terms, SplitSpectrum sum, SplitSpectrum secondSum, int bins, BinOrder order)
{
    const SplitSpectrum sums[2] = { sum, secondSum };
    const int done = terms.secondInputs != nullptr ? sumWholeVectors<2> (terms, sums, bins, order)
                                                   : sumWholeVectors<1> (terms, sums, bins, order);
    sumScalar (terms, sum, secondSum, done, bins);
}

void SplitBins (const double* interleaved, double* split, SpectrumLayout layout, int bins)
{
    const D d;
    const int lanes = static_cast<int> (hn::Lanes (d));
    int b = 0;
    for (; b + lanes <= bins; b += lanes)
    {
        V re, im;
        hn::LoadInterleaved2 (d, interleaved + 2 * b, re, im);
        hn::StoreU (re, d, split + layout.real (b));
        hn::StoreU (im, d, split + layout.real (b) + layout.imaginary);
    }
    splitBinsScalar (interleaved, split, layout, b, bins);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (SumOfProducts);
HWY_EXPORT (SplitBins);

void sumOfProducts (const SpectrumTerms& terms, SplitSpectrum sum, SplitSpectrum secondSum, int bins, BinOrder order) noexcept
{
    HWY_DYNAMIC_DISPATCH (SumOfProducts) (terms, sum, secondSum, bins, order);
}

void splitBins (const double* interleaved, double* split, SpectrumLayout layout, int bins) noexcept
{
    HWY_DYNAMIC_DISPATCH (SplitBins) (interleaved, split, layout, bins);
}

} // namespace vorlen
#endif
