// Compiled once per instruction set by Highway (foreach_target.h includes this file again for
// each).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/fft/PairedBins.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

#include "dsp/fft/PairedBins.h"

HWY_BEFORE_NAMESPACE();
namespace vorlen
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Bins k of the range, each with its mirror n - k.
void splitScalar (const double* zr, const double* zi, int n, SplitSpectrum a, SplitSpectrum b, int from, int to)
{
    for (int k = from; k < to; ++k)
    {
        const int m = (n - k) & (n - 1);
        a.real[k] = 0.5 * (zr[k] + zr[m]);
        a.imaginary[k] = 0.5 * (zi[k] - zi[m]);
        b.real[k] = 0.5 * (zi[k] + zi[m]);
        b.imaginary[k] = 0.5 * (zr[m] - zr[k]);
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

void SplitPairedBins (const double* zr, const double* zi, int n, SplitSpectrum a, SplitSpectrum b)
{
    splitScalar (zr, zi, n, a, b, 0, n / 2 + 1);
}

void JoinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zr, double* zi)
{
    joinEnds (a, b, n, scale, zr, zi);
    joinScalar (a, b, n, scale, zr, zi, 1, n / 2);
}

#else

using D = hn::ScalableTag<double>;

// From bin 1 on, whole vectors of bins k .. k + lanes - 1 below n/2, their mirrors read and
// written in reverse; the rest in the plain loop.
void SplitPairedBins (const double* zr, const double* zi, int n, SplitSpectrum a, SplitSpectrum b)
{
    const D d;
    const int lanes = static_cast<int> (hn::Lanes (d));
    const auto half = hn::Set (d, 0.5);
    int k = 1;
    for (; k + lanes <= n / 2; k += lanes)
    {
        const int m = n - k - lanes + 1;
        const auto r = hn::LoadU (d, zr + k), i = hn::LoadU (d, zi + k);
        const auto rm = hn::Reverse (d, hn::LoadU (d, zr + m)), im = hn::Reverse (d, hn::LoadU (d, zi + m));
        hn::StoreU (hn::Mul (half, hn::Add (r, rm)), d, a.real + k);
        hn::StoreU (hn::Mul (half, hn::Sub (i, im)), d, a.imaginary + k);
        hn::StoreU (hn::Mul (half, hn::Add (i, im)), d, b.real + k);
        hn::StoreU (hn::Mul (half, hn::Sub (rm, r)), d, b.imaginary + k);
    }
    splitScalar (zr, zi, n, a, b, 0, 1);
    splitScalar (zr, zi, n, a, b, k, n / 2 + 1);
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

void splitPairedBins (const double* zReal, const double* zImaginary, int n, SplitSpectrum a, SplitSpectrum b) noexcept
{
    HWY_DYNAMIC_DISPATCH (SplitPairedBins) (zReal, zImaginary, n, a, b);
}

void joinPairedBins (SplitSpectrum a, SplitSpectrum b, int n, double scale, double* zReal, double* zImaginary) noexcept
{
    HWY_DYNAMIC_DISPATCH (JoinPairedBins) (a, b, n, scale, zReal, zImaginary);
}

} // namespace vorlen
#endif
