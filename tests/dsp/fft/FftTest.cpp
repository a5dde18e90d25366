#include "dsp/fft/ComplexFft.h"
#include "dsp/fft/RealFft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace vorlen::test
{
namespace
{

std::vector<double> randomSignal (int n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> x (static_cast<std::size_t> (n));
    for (auto& v : x)
        v = uniform (random);
    return x;
}

// The defining sum, in long double so its own error stays far below the FFT's.
std::vector<std::complex<double>> directDft (const std::vector<std::complex<double>>& x)
{
    const auto n = x.size();
    std::vector<std::complex<long double>> roots (n);
    for (std::size_t r = 0; r < n; ++r)
    {
        const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double> (r)
                                / static_cast<long double> (n);
        roots[r] = { std::cos (angle), std::sin (angle) };
    }

    std::vector<std::complex<double>> result (n);
    for (std::size_t k = 0; k < n; ++k)
    {
        std::complex<long double> sum = 0.0L;
        for (std::size_t t = 0; t < n; ++t)
            sum += std::complex<long double> (x[t]) * roots[(k * t) % n];
        result[k] = std::complex<double> (sum);
    }
    return result;
}

template <typename Sample>
double maxDifference (const std::vector<std::complex<Sample>>& a, const std::vector<std::complex<double>>& b, std::size_t count)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        worst = std::max (worst, std::abs (std::complex<double> (a[i]) - b[i]));
    return worst;
}

TEST (ComplexFft, MatchesTheDirectTransformForwardAndInverseAtEverySmallSize)
{
    for (int n = 1; n <= 1024; n *= 2)
    {
        std::vector<std::complex<double>> x (static_cast<std::size_t> (n));
        const auto re = randomSignal (n, 1u);
        const auto im = randomSignal (n, 2u);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = { re[i], im[i] };

        ComplexFft<double> fft;
        fft.prepare (n);
        auto data = x;
        fft.transform (data.data(), false);
        EXPECT_LT (maxDifference (data, directDft (x), x.size()), 1e-12 * n) << n;

        // The inverse is the forward transform of the conjugate, conjugated, and unscaled.
        auto conjugated = x;
        for (auto& v : conjugated)
            v = std::conj (v);
        auto expected = directDft (conjugated);
        for (auto& v : expected)
            v = std::conj (v);
        data = x;
        fft.transform (data.data(), true);
        EXPECT_LT (maxDifference (data, expected, x.size()), 1e-12 * n) << n;
    }
}

TEST (RealFft, MatchesTheDirectTransformInBothPrecisions)
{
    for (int n = 2; n <= 1024; n *= 2)
    {
        const auto x = randomSignal (n, 3u);
        const auto expected = directDft (std::vector<std::complex<double>> (x.begin(), x.end()));
        const auto bins = static_cast<std::size_t> (n / 2 + 1);

        RealFft<double> fft;
        fft.prepare (n);
        std::vector<std::complex<double>> spectrum (bins);
        fft.forward (x.data(), spectrum.data());
        EXPECT_LT (maxDifference (spectrum, expected, bins), 1e-12 * n) << n;

        RealFft<float> fftFloat;
        fftFloat.prepare (n);
        const std::vector<float> xFloat (x.begin(), x.end());
        std::vector<std::complex<float>> spectrumFloat (bins);
        fftFloat.forward (xFloat.data(), spectrumFloat.data());
        EXPECT_LT (maxDifference (spectrumFloat, expected, bins), 1e-6 * n) << n;
    }
}

TEST (RealFft, InverseOfForwardReturnsTheInputToDoublePrecision)
{
    for (int n : { 1024, 65536 })
    {
        const auto x = randomSignal (n, 4u);
        RealFft<double> fft;
        fft.prepare (n);
        std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fft.bins()));
        std::vector<double> back (x.size());
        fft.forward (x.data(), spectrum.data());
        fft.inverse (spectrum.data(), back.data());

        double worst = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i)
            worst = std::max (worst, std::abs (back[i] - x[i]));
        EXPECT_LT (worst, 1e-13) << n;
    }
}

TEST (RealFft, FloatRoundTripAtTheAnalyzerSizes)
{
    for (int n : { 2048, 65536 })
    {
        const auto x = randomSignal (n, 5u);
        const std::vector<float> input (x.begin(), x.end());
        RealFft<float> fft;
        fft.prepare (n);
        std::vector<std::complex<float>> spectrum (static_cast<std::size_t> (fft.bins()));
        std::vector<float> back (input.size());
        fft.forward (input.data(), spectrum.data());
        fft.inverse (spectrum.data(), back.data());

        float worst = 0.0f;
        for (std::size_t i = 0; i < input.size(); ++i)
            worst = std::max (worst, std::abs (back[i] - input[i]));
        EXPECT_LT (worst, 1e-5f) << n;
    }
}

TEST (RealFft, ImpulseConstantAndNyquistBins)
{
    constexpr int n = 4096;
    RealFft<double> fft;
    fft.prepare (n);
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fft.bins()));

    std::vector<double> impulse (n, 0.0);
    impulse[0] = 1.0;
    fft.forward (impulse.data(), spectrum.data());
    for (std::size_t k = 0; k < spectrum.size(); ++k)
    {
        ASSERT_NEAR (spectrum[k].real(), 1.0, 1e-15) << k;
        ASSERT_NEAR (spectrum[k].imag(), 0.0, 1e-15) << k;
    }

    const std::vector<double> constant (n, 1.0);
    fft.forward (constant.data(), spectrum.data());
    EXPECT_NEAR (spectrum[0].real(), n, 1e-9);
    EXPECT_NEAR (spectrum[0].imag(), 0.0, 1e-9);
    for (std::size_t k = 1; k < spectrum.size(); ++k)
        ASSERT_LT (std::abs (spectrum[k]), 1e-9) << k;

    // Alternating signs put everything into the Nyquist bin, and for any real input it is real.
    std::vector<double> alternating (n);
    for (int i = 0; i < n; ++i)
        alternating[static_cast<std::size_t> (i)] = i % 2 == 0 ? 1.0 : -1.0;
    fft.forward (alternating.data(), spectrum.data());
    EXPECT_NEAR (spectrum[n / 2].real(), n, 1e-9);
    EXPECT_LT (std::abs (spectrum[0]), 1e-9);

    const auto x = randomSignal (n, 6u);
    fft.forward (x.data(), spectrum.data());
    EXPECT_EQ (spectrum[n / 2].imag(), 0.0);
    EXPECT_EQ (spectrum[0].imag(), 0.0);
}

TEST (RealFft, SineLandsInItsBinWithHalfTheLengthAsMagnitude)
{
    constexpr int n = 2048;
    constexpr int bin = 37;
    std::vector<double> x (n);
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t> (i)] = std::sin (2.0 * std::numbers::pi * bin * i / n);

    RealFft<double> fft;
    fft.prepare (n);
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (fft.bins()));
    fft.forward (x.data(), spectrum.data());

    EXPECT_NEAR (spectrum[bin].imag(), -n / 2.0, 1e-9);
    EXPECT_NEAR (spectrum[bin].real(), 0.0, 1e-9);
    for (std::size_t k = 0; k < spectrum.size(); ++k)
    {
        if (k == bin)
            continue;
        ASSERT_LT (std::abs (spectrum[k]), 1e-9) << k;
    }
}

} // namespace
} // namespace vorlen::test
