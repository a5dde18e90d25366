// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/fft/PairedBins.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/fft/PairedBins.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Bins k of the range, each with its mirror n - k.
void splitScalar (const double* zr, const double* zi, int n, double* a, double* b, SpectrumLayout layout, bool alternate,
                  int from, int to)
{
    for (int k = from; k < to; ++k)
    {
        const int m = (n - k) & (n - 1);
        const double half = alternate && k % 2 == 1 ? -0.5 : 0.5;
        const int re = layout.real (k), im = re + layout.imaginary;
        a[re] = half * (zr[k] + zr[m]);
        a[im] = half * (zi[k] - zi[m]);
        b[re] = half * (zi[k] + zi[m]);
        b[im] = half * (zr[m] - zr[k]);
    }
}

void joinScalar (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zr, double* zi, int from, int to)
{
    for (int k = from; k < to; ++k)
    {
        const double ar = a.real[k], ai = a.imaginary[k], br = b.real[k], bi = b.imaginary[k];
        zr[k] = scale * (ar - bi);
        zi[k] = scale * (ai + br);
        zr[n - k] = scale * (ar + bi);
        zi[n - k] = scale * (br - ai);
    }
}

// DC and Nyquist, their own mirrors, real in a and b.
void joinEnds (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zr, double* zi)
{
    for (const int k : { 0, n / 2 })
    {
        zr[k] = scale * a.real[k];
        zi[k] = scale * b.real[k];
    }
}

#if HWY_TARGET == HWY_SCALAR

void SplitPairedBins (const double* zr, const double* zi, int n, double* a, double* b, SpectrumLayout layout, bool alternate)
{
    splitScalar (zr, zi, n, a, b, layout, alternate, 0, n / 2 + 1);
}

void JoinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zr, double* zi)
{
    joinEnds (a, b, n, scale, zr, zi);
    joinScalar (a, b, n, scale, zr, zi, 1, n / 2);
}

#else

using D = hn::ScalableTag<double>;

// Whole vectors of bins k .. k + lanes - 1 from the second vector on (the first holds DC, its own
// mirror) up to n/2, which never leave a block; their mirrors read in reverse; the rest in the
// plain loop. The halves of alternate lanes are negated for alternate.
void SplitPairedBins (const double* zr, const double* zi, int n, double* a, double* b, SpectrumLayout layout, bool alternate)
{
    const D d;
    const int lanes = static_cast<int> (hn::Lanes (d));
    static_assert (kSpectrumBlock % hn::MaxLanes (D()) == 0);
    const auto half = alternate ? hn::OddEven (hn::Set (d, -0.5), hn::Set (d, 0.5)) : hn::Set (d, 0.5);
    const int from = std::min (lanes, n / 2 + 1);
    int k = from;
    for (; k + lanes <= n / 2; k += lanes)
    {
        const int m = n - k - lanes + 1;
        const auto r = hn::LoadU (d, zr + k), i = hn::LoadU (d, zi + k);
        const auto rm = hn::Reverse (d, hn::LoadU (d, zr + m)), im = hn::Reverse (d, hn::LoadU (d, zi + m));
        const int re = layout.real (k), ie = re + layout.imaginary;
        hn::StoreU (hn::Mul (half, hn::Add (r, rm)), d, a + re);
        hn::StoreU (hn::Mul (half, hn::Sub (i, im)), d, a + ie);
        hn::StoreU (hn::Mul (half, hn::Add (i, im)), d, b + re);
        hn::StoreU (hn::Mul (half, hn::Sub (rm, r)), d, b + ie);
    }
    splitScalar (zr, zi, n, a, b, layout, alternate, 0, from);
    splitScalar (zr, zi, n, a, b, layout, alternate, k, n / 2 + 1);
}

void JoinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zr, double* zi)
{
    const D d;
    const int lanes = static_cast<int> (hn::Lanes (d));
    const auto s = hn::Set (d, scale);
    joinEnds (a, b, n, scale, zr, zi);
    int k = 1;
    for (; k + lanes <= n / 2; k += lanes)
    {
        const int m = n - k - lanes + 1;
        const auto ar = hn::LoadU (d, a.real + k), ai = hn::LoadU (d, a.imaginary + k);
        const auto br = hn::LoadU (d, b.real + k), bi = hn::LoadU (d, b.imaginary + k);
        hn::StoreU (hn::Mul (s, hn::Sub (ar, bi)), d, zr + k);
        hn::StoreU (hn::Mul (s, hn::Add (ai, br)), d, zi + k);
        hn::StoreU (hn::Reverse (d, hn::Mul (s, hn::Add (ar, bi))), d, zr + m);
        hn::StoreU (hn::Reverse (d, hn::Mul (s, hn::Sub (br, ai))), d, zi + m);
    }
    joinScalar (a, b, n, scale, zr, zi, k, n / 2);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace vorlen
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlen
{

HWY_EXPORT (SplitPairedBins);
HWY_EXPORT (JoinPairedBins);

void splitPairedBins (const double* zReal, const double* zImaginary, int n, double* a, double* b, SpectrumLayout layout,
                      bool alternate) noexcept
{
    HWY_DYNAMIC_DISPATCH (SplitPairedBins) (zReal, zImaginary, n, a, b, layout, alternate);
}

void joinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zReal, double* zImaginary) noexcept
{
    HWY_DYNAMIC_DISPATCH (JoinPairedBins) (a, b, n, scale, zReal, zImaginary);
}

} // namespace vorlen
#endif
