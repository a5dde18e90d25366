#include "RealFft.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace vorlen
{

template <typename Sample>
void RealFft<Sample>::prepare (int size)
{
    assert (size >= 2 && (size & (size - 1)) == 0);
    n = size;
    half.prepare (n / 2);
    scratch.assign (static_cast<std::size_t> (n / 2), Complex {});

    splitTwiddles.resize (static_cast<std::size_t> (n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k)
    {
        const double angle = -2.0 * std::numbers::pi * k / n;
        splitTwiddles[static_cast<std::size_t> (k)] = Complex (static_cast<Sample> (std::cos (angle)),
                                                               static_cast<Sample> (std::sin (angle)));
    }
}

// The complex products are written out on real and imaginary parts, as in the complex FFT.
template <typename Sample>
void RealFft<Sample>::forward (const Sample* input, Complex* spectrum) noexcept
{
    const int m = n / 2;
    Complex* z = scratch.data();
    for (int i = 0; i < m; ++i)
        z[i] = Complex (input[2 * i], input[2 * i + 1]);

    half.transform (z, false);

    // DC and Nyquist are the sum and difference of the even and odd samples' sums, exactly real.
    spectrum[0] = Complex (z[0].real() + z[0].imag(), Sample (0));
    spectrum[m] = Complex (z[0].real() - z[0].imag(), Sample (0));

    // With Z[k] the half-size transform: E = (Z[k] + conj Z[m-k]) / 2 is the spectrum of the even
    // samples, O = (Z[k] - conj Z[m-k]) / 2j that of the odd ones, and X[k] = E + W^k O.
    for (int k = 1; k < m; ++k)
    {
        const Complex a = z[k];
        const Complex b = z[m - k];
        const Sample er = Sample (0.5) * (a.real() + b.real());
        const Sample ei = Sample (0.5) * (a.imag() - b.imag());
        const Sample or_ = Sample (0.5) * (a.imag() + b.imag());
        const Sample oi = Sample (-0.5) * (a.real() - b.real());
        const Complex w = splitTwiddles[static_cast<std::size_t> (k)];
        spectrum[k] = Complex (er + w.real() * or_ - w.imag() * oi,
                               ei + w.real() * oi + w.imag() * or_);
    }
}

template <typename Sample>
void RealFft<Sample>::inverse (const Complex* spectrum, Sample* output) noexcept
{
    const int m = n / 2;
    Complex* z = scratch.data();

    // Undoes the split: E and O as above from X[k] and conj X[m-k], then Z[k] = E + jO.
    for (int k = 0; k < m; ++k)
    {
        const Complex a = spectrum[k];
        const Complex b = spectrum[m - k];
        const Sample er = Sample (0.5) * (a.real() + b.real());
        const Sample ei = Sample (0.5) * (a.imag() - b.imag());
        const Sample dr = Sample (0.5) * (a.real() - b.real());
        const Sample di = Sample (0.5) * (a.imag() + b.imag());
        const Complex w = splitTwiddles[static_cast<std::size_t> (k)];
        const Sample or_ = dr * w.real() + di * w.imag();
        const Sample oi = di * w.real() - dr * w.imag();
        z[k] = Complex (er - oi, ei + or_);
    }

    half.transform (z, true);

    const Sample scale = Sample (1) / static_cast<Sample> (m);
    for (int i = 0; i < m; ++i)
    {
        output[2 * i] = z[i].real() * scale;
        output[2 * i + 1] = z[i].imag() * scale;
    }
}

template class RealFft<double>;
template class RealFft<float>;

} // namespace vorlen
