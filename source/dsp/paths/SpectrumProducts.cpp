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

// One bin's products, for the values past the last whole vector.
void sumScalar (const double* const* x, const float* const* k, int terms, double* sum, int from, int values)
{
    for (int i = from; i < values; i += 2)
    {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < terms; ++t)
        {
            const double xr = x[t][i], xi = x[t][i + 1];
            const double kr = static_cast<double> (k[t][i]), ki = static_cast<double> (k[t][i + 1]);
            re += xr * kr - xi * ki;
            im += xr * ki + xi * kr;
        }
        sum[i] = re;
        sum[i + 1] = im;
    }
}

#if HWY_TARGET == HWY_SCALAR

void SumOfProducts (const double* const* x, const float* const* k, int terms, double* sum, int values)
{
    sumScalar (x, k, terms, sum, 0, values);
}

#else

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// R vectors of interleaved (re, im) values at offset i, summed over every term in registers.
// With x = (xr, xi) and k = (kr, ki): x k = x kr + (xi, xr) ki (-1, +1), so each term is two
// multiply-adds into two sums, and the sign is applied once at the end.
template <int R>
HWY_INLINE void sumVectors (const double* const* x, const float* const* k, int terms, double* sum, int i)
{
    const D d;
    const hn::Rebind<float, D> df;
    const int lanes = static_cast<int> (hn::Lanes (d));

    V straight[R], swapped[R];
    for (int r = 0; r < R; ++r)
        straight[r] = swapped[r] = hn::Zero (d);

    for (int t = 0; t < terms; ++t)
    {
        const double* xt = x[t] + i;
        const float* kt = k[t] + i;
        for (int r = 0; r < R; ++r)
        {
            const V xv = hn::LoadU (d, xt + r * lanes);
            const V kv = hn::PromoteTo (d, hn::LoadU (df, kt + r * lanes));
            straight[r] = hn::MulAdd (xv, hn::DupEven (kv), straight[r]);
            swapped[r] = hn::MulAdd (hn::Reverse2 (d, xv), hn::DupOdd (kv), swapped[r]);
        }
    }

    const V sign = hn::OddEven (hn::Set (d, 1.0), hn::Set (d, -1.0));
    for (int r = 0; r < R; ++r)
        hn::StoreU (hn::MulAdd (swapped[r], sign, straight[r]), d, sum + i + r * lanes);
}

void SumOfProducts (const double* const* x, const float* const* k, int terms, double* sum, int values)
{
    constexpr int kBlock = 4;
    const int lanes = static_cast<int> (hn::Lanes (D()));
    int i = 0;
    for (; i + kBlock * lanes <= values; i += kBlock * lanes)
        sumVectors<kBlock> (x, k, terms, sum, i);
    for (; i + lanes <= values; i += lanes)
        sumVectors<1> (x, k, terms, sum, i);
    sumScalar (x, k, terms, sum, i, values);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (SumOfProducts);

void sumOfProducts (const double* const* inputs, const float* const* kernels, int terms, double* sum, int bins) noexcept
{
    HWY_DYNAMIC_DISPATCH (SumOfProducts) (inputs, kernels, terms, sum, 2 * bins);
}

} // namespace vorlen
#endif
