#include "dsp/paths/SpectrumProducts.h"

#include "../filters/ScalarCascade.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace vorlen::test
{
namespace
{

// Spectra held split, as the convolver holds them: real parts, then imaginary parts a stride on.
constexpr int kMaxTerms = 9;
constexpr int kMaxBins = 513;
constexpr int kStride = kMaxBins + 7;

struct SplitSpectra
{
    std::vector<std::vector<double>> inputs[2];   // per channel, per term
    std::vector<std::vector<float>> kernels;

    explicit SplitSpectra (unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        for (auto& channel : inputs)
            for (int t = 0; t < kMaxTerms; ++t)
            {
                channel.emplace_back (2 * kStride);
                for (auto& v : channel.back())
                    v = noise (rng);
            }
        for (int t = 0; t < kMaxTerms; ++t)
        {
            kernels.emplace_back (2 * kStride);
            for (auto& v : kernels.back())
                v = static_cast<float> (noise (rng));
        }
    }

    // The plain complex sum of one bin of one channel.
    std::complex<double> expected (int channel, int terms, int bin) const
    {
        std::complex<double> sum {};
        for (std::size_t t = 0; t < static_cast<std::size_t> (terms); ++t)
        {
            const auto& x = inputs[channel][t];
            const auto& k = kernels[t];
            const auto b = static_cast<std::size_t> (bin);
            sum += std::complex<double> (x[b], x[b + kStride])
                   * std::complex<double> (static_cast<double> (k[b]), static_cast<double> (k[b + kStride]));
        }
        return sum;
    }
};

// Every instruction set sums the same complex products as the plain loop, to rounding, for one
// channel and for two through the same kernels, bin counts with and without a remainder after
// the vectors, spectra that start off a vector boundary, and no terms at all (a zero sum); and
// the second channel's sums are its own, bit for bit the ones it gets alone.
TEST (SpectrumProducts, EveryTargetSumsThePlainProducts)
{
    const SplitSpectra spectra (5);
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int offset : { 0, 1 })
            for (const int terms : { 0, 1, kMaxTerms })
                for (const int bins : { 1, 3, 8, kMaxBins - 1 })
                    for (const int channels : { 1, 2 })
                    {
                        SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", offset " + std::to_string (offset) + ", terms "
                                      + std::to_string (terms) + ", bins " + std::to_string (bins) + ", channels "
                                      + std::to_string (channels));
                        std::vector<const double*> x[2];
                        std::vector<const float*> k;
                        x[1].reserve (kMaxTerms);   // a second channel even without terms
                        for (std::size_t t = 0; t < static_cast<std::size_t> (terms); ++t)
                        {
                            for (int c = 0; c < 2; ++c)
                                x[c].push_back (spectra.inputs[c][t].data() + offset);
                            k.push_back (spectra.kernels[t].data() + offset);
                        }
                        std::vector<double> sums[2][2];
                        for (auto& channel : sums)
                            for (auto& part : channel)
                                part.assign (kMaxBins, -9.0);
                        const SpectrumTerms products { x[0].data(), channels == 2 ? x[1].data() : nullptr, kStride, k.data(), kStride, terms };
                        sumOfProducts (products, { sums[0][0].data(), sums[0][1].data() }, { sums[1][0].data(), sums[1][1].data() }, bins);

                        for (int c = 0; c < 2; ++c)
                            for (int b = 0; b < kMaxBins; ++b)
                            {
                                const auto at = static_cast<std::size_t> (b);
                                const std::complex<double> sum (sums[c][0][at], sums[c][1][at]);
                                if (b >= bins || c >= channels)
                                    ASSERT_EQ (sum, std::complex<double> (-9.0, -9.0)) << c << ", " << b;
                                else
                                    ASSERT_LT (std::abs (sum - spectra.expected (c, terms, b + offset)), 1e-14) << c << ", " << b;
                            }

                        if (channels == 2)
                        {
                            std::vector<double> alone[2] = { std::vector<double> (kMaxBins), std::vector<double> (kMaxBins) };
                            sumOfProducts ({ x[1].data(), nullptr, kStride, k.data(), kStride, terms }, { alone[0].data(), alone[1].data() },
                                           { nullptr, nullptr }, bins);
                            for (std::size_t b = 0; b < static_cast<std::size_t> (bins); ++b)
                                ASSERT_TRUE (alone[0][b] == sums[1][0][b] && alone[1][b] == sums[1][1][b]) << b;
                        }
                    }
    }
}

// The split of an interleaved spectrum on every instruction set, for lengths with and without a
// remainder after the vectors.
TEST (SpectrumProducts, BinsSplitIntoRealAndImaginaryParts)
{
    std::vector<double> interleaved (2 * kMaxBins);
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = static_cast<double> (i) * (i % 2 == 0 ? 1.0 : -1.0);
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int bins : { 1, 5, kMaxBins })
        {
            std::vector<double> real (kMaxBins, 7.0), imaginary (kMaxBins, 7.0);
            splitBins (interleaved.data(), real.data(), imaginary.data(), bins);
            for (std::size_t b = 0; b < static_cast<std::size_t> (kMaxBins); ++b)
            {
                const bool inside = b < static_cast<std::size_t> (bins);
                ASSERT_EQ (real[b], inside ? interleaved[2 * b] : 7.0) << hwy::TargetName (target) << ", " << bins << ", " << b;
                ASSERT_EQ (imaginary[b], inside ? interleaved[2 * b + 1] : 7.0) << hwy::TargetName (target) << ", " << bins << ", " << b;
            }
        }
    }
}

} // namespace
} // namespace vorlen::test
