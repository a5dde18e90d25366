#include "dsp/fft/AlignedAllocator.h"
#include "dsp/fft/ComplexFft.h"
#include "dsp/fft/PairedBins.h"
#include "dsp/fft/RealFft.h"
#include "dsp/fft/RealFftPair.h"

#include "../filters/ScalarCascade.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numbers>
#include <random>
#include <string>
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

// Also on data one value off the alignment the plans were made for, which goes through a copy.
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

        AlignedVector<std::complex<double>> shifted (x.size() + 1);
        std::copy (x.begin(), x.end(), shifted.begin() + 1);
        fft.transform (shifted.data() + 1, false);
        EXPECT_EQ (std::vector (shifted.begin() + 1, shifted.end()), data) << n;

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

// The defining sums at a few bins or samples, in long double: a whole plain DFT at 262144
// points would take hours. Forward: X[k] = sum x[t] e^(-2 pi j k t / N). Inverse of a real
// signal's bins: x[t] = (X[0] + X[N/2] (-1)^t + 2 sum_(0<k<N/2) Re (X[k] e^(2 pi j k t / N))) / N.
struct PlainDft
{
    explicit PlainDft (int size) : n (size), roots (static_cast<std::size_t> (size))
    {
        for (std::size_t r = 0; r < roots.size(); ++r)
        {
            const long double angle = -2.0L * std::numbers::pi_v<long double> * static_cast<long double> (r) / n;
            roots[r] = { std::cos (angle), std::sin (angle) };
        }
    }

    std::complex<long double> bin (const std::vector<double>& x, std::size_t k) const
    {
        std::complex<long double> sum = 0.0L;
        for (std::size_t t = 0; t < x.size(); ++t)
            sum += static_cast<long double> (x[t]) * roots[(k * t) % roots.size()];
        return sum;
    }

    long double sample (const std::vector<std::complex<double>>& bins, std::size_t t) const
    {
        const std::size_t half = roots.size() / 2;
        long double sum = static_cast<long double> (bins[0].real()) + static_cast<long double> (bins[half].real()) * (t % 2 == 0 ? 1 : -1);
        for (std::size_t k = 1; k < half; ++k)
            sum += 2.0L * (std::complex<long double> (bins[k]) * std::conj (roots[(k * t) % roots.size()])).real();
        return sum / n;
    }

    int n;
    std::vector<std::complex<long double>> roots;
};

// A size's tolerance: the FFT's rounding grows with log2 N steps of epsilon, relative to the
// root mean square of the values it produces.
template <typename Sample>
double tolerance (int n, double rms)
{
    return 4.0 * static_cast<double> (std::numeric_limits<Sample>::epsilon()) * std::log2 (static_cast<double> (n)) * rms;
}

template <typename Sample>
void checkAgainstThePlainDft (int n)
{
    SCOPED_TRACE (std::string (sizeof (Sample) == 8 ? "double " : "float ") + std::to_string (n));
    const PlainDft plain (n);
    const auto bins = static_cast<std::size_t> (n / 2 + 1);
    std::mt19937 pick (static_cast<unsigned> (n));
    std::vector<std::size_t> checkedBins { 0, 1, bins - 2, bins - 1 }, checkedSamples { 0, 1, 2, static_cast<std::size_t> (n - 1) };
    for (int i = 0; i < 12; ++i)
    {
        checkedBins.push_back (std::uniform_int_distribution<std::size_t> (0, bins - 1) (pick));
        checkedSamples.push_back (std::uniform_int_distribution<std::size_t> (0, static_cast<std::size_t> (n - 1)) (pick));
    }

    RealFft<Sample> fft;
    fft.prepare (n);

    // Forward, on samples rounded to the precision so both sides transform the same values.
    auto x = randomSignal (n, 7u);
    for (auto& v : x)
        v = static_cast<double> (static_cast<Sample> (v));
    const AlignedVector<Sample> input (x.begin(), x.end());
    AlignedVector<std::complex<Sample>> spectrum (bins);
    fft.forward (input.data(), spectrum.data());
    const double forwardTolerance = tolerance<Sample> (n, std::sqrt (n / 3.0)); // uniform in -1..1
    for (const auto k : checkedBins)
        ASSERT_LT (std::abs (std::complex<long double> (spectrum[k]) - plain.bin (x, k)), forwardTolerance) << "bin " << k;

    // Inverse, of random bins with real DC and Nyquist.
    std::vector<std::complex<double>> given (bins);
    const auto re = randomSignal (static_cast<int> (bins), 8u);
    const auto im = randomSignal (static_cast<int> (bins), 9u);
    for (std::size_t k = 0; k < bins; ++k)
        given[k] = { static_cast<Sample> (re[k]), k == 0 || k == bins - 1 ? Sample (0) : static_cast<Sample> (im[k]) };
    const AlignedVector<std::complex<Sample>> binsIn (given.begin(), given.end());
    AlignedVector<Sample> output (static_cast<std::size_t> (n));
    fft.inverse (binsIn.data(), output.data());
    const double inverseTolerance = tolerance<Sample> (n, std::sqrt (2.0 / 3.0 / n)); // each bin's parts uniform in -1..1
    for (const auto t : checkedSamples)
        ASSERT_LT (std::abs (static_cast<long double> (output[t]) - plain.sample (given, t)), inverseTolerance) << "sample " << t;
}

// Every size the engine uses: the convolver's 1024 points, the spectral frames, the kernel
// designer's 4096 to 262144, the analyzer's float 2048 to 65536.
TEST (RealFft, MatchesThePlainDftAtEverySizeInUse)
{
    for (int n = 1024; n <= 262144; n *= 2)
        checkAgainstThePlainDft<double> (n);
    for (int n = 1024; n <= 65536; n *= 2)
        checkAgainstThePlainDft<float> (n);
}

// Buffers off the plans' alignment go through a copy and give exactly the same values.
TEST (RealFft, UnalignedBuffersGiveTheAlignedResult)
{
    constexpr int n = 2048;
    const auto x = randomSignal (n, 10u);
    RealFft<double> fft;
    fft.prepare (n);

    AlignedVector<double> aligned (x.begin(), x.end());
    AlignedVector<std::complex<double>> spectrum (static_cast<std::size_t> (fft.bins()));
    AlignedVector<double> back (x.size());
    fft.forward (aligned.data(), spectrum.data());
    fft.inverse (spectrum.data(), back.data());

    AlignedVector<double> shifted (x.size() + 1);
    std::copy (x.begin(), x.end(), shifted.begin() + 1);
    AlignedVector<std::complex<double>> shiftedSpectrum (spectrum.size() + 1);
    AlignedVector<double> shiftedBack (x.size() + 1);
    fft.forward (shifted.data() + 1, shiftedSpectrum.data() + 1);
    fft.inverse (shiftedSpectrum.data() + 1, shiftedBack.data() + 1);

    EXPECT_TRUE (std::equal (spectrum.begin(), spectrum.end(), shiftedSpectrum.begin() + 1));
    EXPECT_TRUE (std::equal (back.begin(), back.end(), shiftedBack.begin() + 1));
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

// A spectrum's two parts, with a view the inverse transform reads.
struct Bins
{
    AlignedVector<double> real, imaginary;
    explicit Bins (int count, double fill = 0.0)
        : real (static_cast<std::size_t> (count), fill), imaginary (static_cast<std::size_t> (count), fill)
    {
    }
    SplitSpectrum view() { return { real.data(), imaginary.data() }; }
};

// A spectrum in blocks of bins, as the convolver holds it: each block's real parts, then its
// imaginary parts; room that no bin takes stays NaN.
struct BlockedBins
{
    static constexpr SpectrumLayout layout { kSpectrumBlock, 2 * kSpectrumBlock };
    int count;
    std::vector<double> values;
    explicit BlockedBins (int bins)
        : count (bins),
          values (static_cast<std::size_t> ((bins + kSpectrumBlock - 1) / kSpectrumBlock * 2 * kSpectrumBlock),
                  std::numeric_limits<double>::quiet_NaN())
    {
    }
    double real (int k) const { return values[static_cast<std::size_t> (layout.real (k))]; }
    double imaginary (int k) const { return values[static_cast<std::size_t> (layout.real (k) + layout.imaginary)]; }
    Bins plain() const
    {
        Bins bins (count);
        for (int k = 0; k < count; ++k)
        {
            bins.real[static_cast<std::size_t> (k)] = real (k);
            bins.imaginary[static_cast<std::size_t> (k)] = imaginary (k);
        }
        return bins;
    }
};

// The pair's spectra are each signal's own real transform, to rounding, and back again; with its
// halves swapped, the same spectra to rounding; at the convolver's size and at sizes small
// enough to have no whole vector of bins, or one. Signals and outputs off the plans' alignment
// give the aligned results bit for bit.
TEST (RealFftPair, TransformsTwoSignalsAsTwoRealTransformsBothWays)
{
    for (const int n : { 2, 4, 16, 64, 1024 })
    {
        SCOPED_TRACE (n);
        const auto a = randomSignal (n, 1u), b = randomSignal (n, 2u);
        RealFftPair pair;
        pair.prepare (n);
        RealFft<double> single;
        single.prepare (n);
        const int bins = n / 2 + 1;

        AlignedVector<double> alignedA (a.begin(), a.end()), alignedB (b.begin(), b.end());
        BlockedBins spectra[2] = { BlockedBins (bins), BlockedBins (bins) };
        pair.forward (alignedA.data(), alignedB.data(), spectra[0].values.data(), spectra[1].values.data(), BlockedBins::layout, false);

        // The same signals with their halves swapped.
        AlignedVector<double> swappedA (alignedA), swappedB (alignedB);
        std::rotate (swappedA.begin(), swappedA.begin() + n / 2, swappedA.end());
        std::rotate (swappedB.begin(), swappedB.begin() + n / 2, swappedB.end());
        BlockedBins swappedSpectra[2] = { BlockedBins (bins), BlockedBins (bins) };
        pair.forward (swappedA.data(), swappedB.data(), swappedSpectra[0].values.data(), swappedSpectra[1].values.data(),
                      BlockedBins::layout, true);

        const std::vector<double>* signals[2] = { &a, &b };
        for (int s = 0; s < 2; ++s)
        {
            std::vector<std::complex<double>> expected (static_cast<std::size_t> (bins));
            single.forward (signals[s]->data(), expected.data());
            for (int k = 0; k < bins; ++k)
            {
                const auto e = expected[static_cast<std::size_t> (k)];
                ASSERT_LT (std::abs (std::complex (spectra[s].real (k), spectra[s].imaginary (k)) - e), 1e-12 * n) << s << ", " << k;
                ASSERT_LT (std::abs (std::complex (swappedSpectra[s].real (k), swappedSpectra[s].imaginary (k)) - e), 1e-12 * n)
                    << "swapped " << s << ", " << k;
            }
        }

        Bins plain[2] = { spectra[0].plain(), spectra[1].plain() };
        AlignedVector<double> back[2] = { AlignedVector<double> (a.size()), AlignedVector<double> (b.size()) };
        pair.inverse (plain[0].view(), plain[1].view(), back[0].data(), back[1].data());
        for (int s = 0; s < 2; ++s)
            for (std::size_t t = 0; t < a.size(); ++t)
                ASSERT_LT (std::abs (back[s][t] - (*signals[s])[t]), 1e-14) << s << ", " << t;

        // One value off the alignment, through the copies.
        AlignedVector<double> shiftedA (a.size() + 1), shiftedB (b.size() + 1);
        std::copy (a.begin(), a.end(), shiftedA.begin() + 1);
        std::copy (b.begin(), b.end(), shiftedB.begin() + 1);
        BlockedBins shiftedSpectra[2] = { BlockedBins (bins), BlockedBins (bins) };
        pair.forward (shiftedA.data() + 1, shiftedB.data() + 1, shiftedSpectra[0].values.data(), shiftedSpectra[1].values.data(),
                      BlockedBins::layout, false);
        AlignedVector<double> shiftedBack[2] = { AlignedVector<double> (a.size() + 1), AlignedVector<double> (b.size() + 1) };
        pair.inverse (plain[0].view(), plain[1].view(), shiftedBack[0].data() + 1, shiftedBack[1].data() + 1);
        for (int s = 0; s < 2; ++s)
        {
            for (int k = 0; k < bins; ++k)
                EXPECT_TRUE (spectra[s].real (k) == shiftedSpectra[s].real (k) && spectra[s].imaginary (k) == shiftedSpectra[s].imaginary (k))
                    << s << ", " << k;
            EXPECT_TRUE (std::equal (back[s].begin(), back[s].end(), shiftedBack[s].begin() + 1));
        }
    }
}

// The inverse of spectra that are no real signal's takes the imaginary parts of DC and Nyquist
// as 0, as the real inverse transform does.
TEST (RealFftPair, InverseIgnoresTheImaginaryPartsOfDcAndNyquist)
{
    constexpr int n = 64;
    constexpr int bins = n / 2 + 1;
    Bins spectra[2] = { Bins (bins), Bins (bins) };
    unsigned seed = 3u;
    for (auto& s : spectra)
        for (auto* part : { &s.real, &s.imaginary })
        {
            const auto values = randomSignal (bins, seed++);
            part->assign (values.begin(), values.end());
        }
    RealFftPair pair;
    pair.prepare (n);
    RealFft<double> single;
    single.prepare (n);

    AlignedVector<double> out[2] = { AlignedVector<double> (n), AlignedVector<double> (n) };
    pair.inverse (spectra[0].view(), spectra[1].view(), out[0].data(), out[1].data());
    for (int s = 0; s < 2; ++s)
    {
        AlignedVector<double> expected (n);
        single.inverse (spectra[s].real.data(), spectra[s].imaginary.data(), expected.data());
        for (std::size_t t = 0; t < expected.size(); ++t)
            ASSERT_LT (std::abs (out[s][t] - expected[t]), 1e-14) << s << ", " << t;
    }
}

// Every instruction set splits and joins the bins bit for bit as the plain formulas (the split
// into blocks of bins, and times (-1)^k when alternating), for sizes with and without a
// remainder after the vectors; the split writes every bin and only the bins, the join every
// point.
TEST (PairedBins, EveryTargetRoundsAsThePlainLoop)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int n : { 2, 8, 32, 1024 })
            for (const bool alternate : { false, true })
        {
            SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", " + std::to_string (n) + (alternate ? ", alternating" : ""));
            const int bins = n / 2 + 1;
            const auto zr = randomSignal (n, 5u), zi = randomSignal (n, 6u);
            BlockedBins split[2] = { BlockedBins (bins), BlockedBins (bins) };
            splitPairedBins (zr.data(), zi.data(), n, split[0].values.data(), split[1].values.data(), BlockedBins::layout, alternate);
            for (int k = 0; k < bins; ++k)
            {
                const auto at = static_cast<std::size_t> (k), m = static_cast<std::size_t> ((n - k) % n);
                const double half = alternate && k % 2 == 1 ? -0.5 : 0.5;
                ASSERT_EQ (split[0].real (k), half * (zr[at] + zr[m])) << k;
                ASSERT_EQ (split[0].imaginary (k), half * (zi[at] - zi[m])) << k;
                ASSERT_EQ (split[1].real (k), half * (zi[at] + zi[m])) << k;
                ASSERT_EQ (split[1].imaginary (k), half * (zr[m] - zr[at])) << k;
            }
            for (const auto& spectrum : split)
                EXPECT_EQ (std::count_if (spectrum.values.begin(), spectrum.values.end(), [] (double v) { return std::isnan (v); }),
                           static_cast<std::ptrdiff_t> (spectrum.values.size()) - 2 * bins);
            Bins a = split[0].plain(), b = split[1].plain();

            constexpr double scale = 0.25;
            const double unwritten = std::numeric_limits<double>::quiet_NaN();
            std::vector<double> joinedReal (static_cast<std::size_t> (n), unwritten), joinedImaginary (joinedReal);
            joinPairedBins (a.view(), b.view(), n, scale, joinedReal.data(), joinedImaginary.data());
            for (int k = 0; k < n; ++k)
            {
                const auto at = static_cast<std::size_t> (k);
                const auto source = static_cast<std::size_t> (k <= n / 2 ? k : n - k);
                const bool end = k == 0 || k == n / 2;
                const double ar = a.real[source], br = b.real[source];
                const double ai = end ? 0.0 : a.imaginary[source], bi = end ? 0.0 : b.imaginary[source];
                const double expectedReal = k <= n / 2 ? scale * (ar - bi) : scale * (ar + bi);
                const double expectedImaginary = k <= n / 2 ? scale * (ai + br) : scale * (br - ai);
                ASSERT_EQ (joinedReal[at], expectedReal) << k;
                ASSERT_EQ (joinedImaginary[at], expectedImaginary) << k;
            }
        }
    }
}

} // namespace
} // namespace vorlen::test
