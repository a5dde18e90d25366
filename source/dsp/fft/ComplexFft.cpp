#include "ComplexFft.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace vorlen
{

template <typename Sample>
void ComplexFft<Sample>::prepare (int size)
{
    assert (size >= 1 && (size & (size - 1)) == 0);
    n = size;

    int bits = 0;
    while ((1 << bits) < n)
        ++bits;

    bitReverse.resize (static_cast<std::size_t> (n));
    for (int i = 0; i < n; ++i)
    {
        int reversed = 0;
        for (int b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        bitReverse[static_cast<std::size_t> (i)] = reversed;
    }

    // The angles are computed in double for both precisions, so the float tables are rounded once.
    const int count = n / 2 > 1 ? n / 2 : 1;
    twiddles.resize (static_cast<std::size_t> (count));
    for (int j = 0; j < count; ++j)
    {
        const double angle = -2.0 * std::numbers::pi * j / n;
        twiddles[static_cast<std::size_t> (j)] = Complex (static_cast<Sample> (std::cos (angle)),
                                                          static_cast<Sample> (std::sin (angle)));
    }
}

template <typename Sample>
void ComplexFft<Sample>::transform (Complex* data, bool inverse) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const int j = bitReverse[static_cast<std::size_t> (i)];
        if (i < j)
            std::swap (data[i], data[j]);
    }

    if (inverse)
        butterflies<true> (data);
    else
        butterflies<false> (data);
}

// The complex products are written out on real and imaginary parts: std::complex's operator*
// checks for infinities and NaNs on every product, which costs more than the butterfly itself.
template <typename Sample>
template <bool inverse>
void ComplexFft<Sample>::butterflies (Complex* data) const noexcept
{
    auto* x = reinterpret_cast<Sample*> (data);
    const auto* w = reinterpret_cast<const Sample*> (twiddles.data());
    constexpr Sample sign = inverse ? Sample (-1) : Sample (1);

    const auto butterfly = [x, w] (int top, int bottom, int twiddle) noexcept
    {
        const Sample wr = w[2 * twiddle];
        const Sample wi = sign * w[2 * twiddle + 1];
        const Sample br = x[2 * bottom];
        const Sample bi = x[2 * bottom + 1];
        const Sample tr = wr * br - wi * bi;
        const Sample ti = wr * bi + wi * br;
        const Sample ar = x[2 * top];
        const Sample ai = x[2 * top + 1];
        x[2 * bottom] = ar - tr;
        x[2 * bottom + 1] = ai - ti;
        x[2 * top] = ar + tr;
        x[2 * top + 1] = ai + ti;
    };

    // Span 2: the only twiddle is 1.
    for (int start = 0; start + 1 < n; start += 2)
    {
        const Sample ar = x[2 * start], ai = x[2 * start + 1];
        const Sample br = x[2 * start + 2], bi = x[2 * start + 3];
        x[2 * start] = ar + br;
        x[2 * start + 1] = ai + bi;
        x[2 * start + 2] = ar - br;
        x[2 * start + 3] = ai - bi;
    }

    // Span 4: twiddles 1 and W_(n/4).
    if (n >= 4)
        for (int start = 0; start < n; start += 4)
        {
            butterfly (start, start + 2, 0);
            butterfly (start + 1, start + 3, n / 4);
        }

    // Spans of 8 and more, four butterflies per step.
    for (int span = 8; span <= n; span *= 2)
    {
        const int half = span / 2;
        const int stride = n / span;
        for (int start = 0; start < n; start += span)
            for (int j = 0; j < half; j += 4)
            {
                butterfly (start + j, start + j + half, j * stride);
                butterfly (start + j + 1, start + j + 1 + half, (j + 1) * stride);
                butterfly (start + j + 2, start + j + 2 + half, (j + 2) * stride);
                butterfly (start + j + 3, start + j + 3 + half, (j + 3) * stride);
            }
    }
}

template class ComplexFft<double>;
template class ComplexFft<float>;

} // namespace vorlen
