/*
 * Doubles and halves the sample rate with one windowed-sinc half-band filter. The design splits
 * the taps by even and odd index into short branches, so no work is spent on inserted zeros or
 * discarded outputs. Each direction has its own ring buffers, which carry history across blocks;
 * design must run before any audio, and it also clears them.
 */
#include "HalfBandResampler.h"

#include "dsp/fft/WindowFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen
{

void HalfBandResampler::Branch::add (double coefficient, int delay) noexcept
{
    coefficients[static_cast<std::size_t> (size)] = coefficient;
    delays[static_cast<std::size_t> (size)] = delay;
    ++size;
}

double HalfBandResampler::Branch::sum (const double* ring, int index, int ringMask) const noexcept
{
    double s = 0.0;
    // The mask wraps a negative index back to the end of the ring, so old samples need no
    // shifting.
    for (int t = 0; t < size; ++t)
        s += coefficients[static_cast<std::size_t> (t)] * ring[(index - delays[static_cast<std::size_t> (t)]) & ringMask];
    return s;
}

void HalfBandResampler::design (int halfLength, double beta) noexcept
{
    a = std::clamp (halfLength, 1, kMaxHalfLength);
    taps.fill (0.0);

    // Ideal half-band low pass under a Kaiser window; every even tap but the centre is zero.
    const double norm = besselI0FiftyTerms (beta);
    double oddSum = 0.0;
    for (int j = -a; j <= a; ++j)
    {
        if (j % 2 == 0)
            continue;
        // Only odd j gets here, so x is never zero.
        const double x = j * std::numbers::pi / 2.0;
        const double r = static_cast<double> (j) / a;
        const double h = 0.5 * std::sin (x) / x * besselI0FiftyTerms (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm;
        taps[static_cast<std::size_t> (j + a)] = h;
        oddSum += h;
    }
    // The odd taps sum to exactly one half, so that with the centre tap the gain at DC is one.
    for (int j = -a; j <= a; ++j)
        if (j % 2 != 0)
            taps[static_cast<std::size_t> (j + a)] *= 0.5 / oddSum;
    // With halfLength 1 the taps are 0.25, 0.5, 0.25.
    taps[static_cast<std::size_t> (a)] = 0.5;

    // add() appends, so a redesign has to start from empty branches.
    upEven = upOdd = downEven = downOdd = {};
    for (int i = 0; i <= 2 * a; ++i)
    {
        const double h = taps[static_cast<std::size_t> (i)];
        if (h == 0.0)
            continue;
        if (i % 2 == 0)
        {
            // Doubling makes up for the zeros between input samples, which would halve the level.
            // The centre tap falls in the even branch when a is even, otherwise in the odd one.
            upEven.add (2.0 * h, i / 2);
            downEven.add (h, i / 2);
        }
        else
        {
            upOdd.add (2.0 * h, i / 2);
            // The odd ring's newest sample is one later than the even ring's, hence the rounding
            // up: tap 3 needs input 2k - 3, the odd sample two pairs back.
            downOdd.add (h, (i + 1) / 2);
        }
    }
    reset();
}

void HalfBandResampler::reset() noexcept
{
    upRing.fill (0.0);
    downRingEven.fill (0.0);
    downRingOdd.fill (0.0);
    upIndex = downIndex = 0;
}

void HalfBandResampler::upsample (const double* input, double* output, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        upIndex = (upIndex + 1) & mask;
        upRing[static_cast<std::size_t> (upIndex)] = input[k];
        // Two outputs are written per input read, so the buffers must not overlap.
        output[2 * k] = upEven.sum (upRing.data(), upIndex, mask);
        output[2 * k + 1] = upOdd.sum (upRing.data(), upIndex, mask);
    }
}

void HalfBandResampler::downsample (const double* input, double* output, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        downIndex = (downIndex + 1) & mask;
        downRingEven[static_cast<std::size_t> (downIndex)] = input[2 * k];
        downRingOdd[static_cast<std::size_t> (downIndex)] = input[2 * k + 1];
        output[k] = downEven.sum (downRingEven.data(), downIndex, mask) + downOdd.sum (downRingOdd.data(), downIndex, mask);
    }
}

} // namespace vorlen
