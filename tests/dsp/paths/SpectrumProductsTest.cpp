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

// Spectra held split and in blocks, as the convolver holds them (SpectrumLayout): every term's
// input and kernel spectrum in one buffer of its own.
constexpr int kMaxTerms = 9;
constexpr int kMaxBins = 513;
constexpr int kBlocks = (kMaxBins + kSpectrumBlock - 1) / kSpectrumBlock;

// Two layouts: blocks of one spectrum one after the other, and blocks with room between them, as
// in a delay line of four spectra; both with the imaginary parts right after the real ones.
constexpr SpectrumLayout kLayouts[] = { { kSpectrumBlock, 2 * kSpectrumBlock }, { kSpectrumBlock, 8 * kSpectrumBlock } };
constexpr std::size_t kBufferLength = static_cast<std::size_t> (kBlocks * 8 * kSpectrumBlock + 1);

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
                channel.emplace_back (kBufferLength);
                for (auto& v : channel.back())
                    v = noise (rng);
            }
        for (int t = 0; t < kMaxTerms; ++t)
        {
            kernels.emplace_back (kBufferLength);
            for (auto& v : kernels.back())
                v = static_cast<float> (noise (rng));
        }
    }

    // The plain complex sum of one bin of one channel, from offset on in every buffer.
    std::complex<double> expected (int channel, int terms, int bin, SpectrumLayout layout, int offset) const
    {
        std::complex<double> sum {};
        const auto re = static_cast<std::size_t> (offset + layout.real (bin));
        const auto im = re + static_cast<std::size_t> (layout.imaginary);
        for (std::size_t t = 0; t < static_cast<std::size_t> (terms); ++t)
        {
            const auto& x = inputs[channel][t];
            const auto& k = kernels[t];
            sum += std::complex<double> (x[re], x[im]) * std::complex<double> (static_cast<double> (k[re]), static_cast<double> (k[im]));
        }
        return sum;
    }
};

// Every instruction set sums the same complex products as the plain loop, to rounding, for one
// channel and for two through the same kernels, both layouts, bin counts with and without a
// remainder after the vectors and blocks, spectra that start off a vector boundary, and no
// terms at all (a zero sum); the same sums bit for bit through the bins in descending order; and
// the second channel's sums are its own, bit for bit the ones it gets alone.
TEST (SpectrumProducts, EveryTargetSumsThePlainProducts)
{
    const SplitSpectra spectra (5);
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const SpectrumLayout layout : kLayouts)
            for (const int offset : { 0, 1 })
                for (const int terms : { 0, 1, kMaxTerms })
                    for (const int bins : { 1, 3, 8, 21, kMaxBins })
                        for (const int channels : { 1, 2 })
                        {
                            SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", block stride " + std::to_string (layout.blockStride)
                                          + ", offset " + std::to_string (offset) + ", terms " + std::to_string (terms) + ", bins "
                                          + std::to_string (bins) + ", channels " + std::to_string (channels));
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
                            const SpectrumTerms products { x[0].data(), channels == 2 ? x[1].data() : nullptr, layout, k.data(), layout, terms };
                            sumOfProducts (products, { sums[0][0].data(), sums[0][1].data() }, { sums[1][0].data(), sums[1][1].data() }, bins);

                            for (int c = 0; c < 2; ++c)
                                for (int b = 0; b < kMaxBins; ++b)
                                {
                                    const auto at = static_cast<std::size_t> (b);
                                    const std::complex<double> sum (sums[c][0][at], sums[c][1][at]);
                                    if (b >= bins || c >= channels)
                                        ASSERT_EQ (sum, std::complex<double> (-9.0, -9.0)) << c << ", " << b;
                                    else
                                        ASSERT_LT (std::abs (sum - spectra.expected (c, terms, b, layout, offset)), 1e-14) << c << ", " << b;
                                }

                            // Through the bins the other way: every sum bit for bit the same.
                            std::vector<double> reversed[2][2];
                            for (auto& channel : reversed)
                                for (auto& part : channel)
                                    part.assign (kMaxBins, -9.0);
                            sumOfProducts (products, { reversed[0][0].data(), reversed[0][1].data() },
                                           { reversed[1][0].data(), reversed[1][1].data() }, bins, BinOrder::descending);
                            for (int c = 0; c < 2; ++c)
                                for (int part = 0; part < 2; ++part)
                                    ASSERT_EQ (reversed[c][part], sums[c][part]) << c << ", " << part;

                            if (channels == 2)
                            {
                                std::vector<double> alone[2] = { std::vector<double> (kMaxBins), std::vector<double> (kMaxBins) };
                                sumOfProducts ({ x[1].data(), nullptr, layout, k.data(), layout, terms }, { alone[0].data(), alone[1].data() },
                                               { nullptr, nullptr }, bins);
                                for (std::size_t b = 0; b < static_cast<std::size_t> (bins); ++b)
                                    ASSERT_TRUE (alone[0][b] == sums[1][0][b] && alone[1][b] == sums[1][1][b]) << b;
                            }
                        }
    }
}

// The split of an interleaved spectrum into a layout with room between its blocks, on every
// instruction set, for lengths with and without a remainder after the vectors and blocks; what
// lies between the blocks is left alone.
TEST (SpectrumProducts, BinsSplitIntoRealAndImaginaryParts)
{
    std::vector<double> interleaved (2 * kMaxBins);
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = static_cast<double> (i) * (i % 2 == 0 ? 1.0 : -1.0);
    const SpectrumLayout layout = kLayouts[1];
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int bins : { 1, 5, 21, kMaxBins })
        {
            std::vector<double> split (kBufferLength, 7.0), expected (kBufferLength, 7.0);
            for (int b = 0; b < bins; ++b)
            {
                expected[static_cast<std::size_t> (layout.real (b))] = interleaved[static_cast<std::size_t> (2 * b)];
                expected[static_cast<std::size_t> (layout.real (b) + layout.imaginary)] = interleaved[static_cast<std::size_t> (2 * b + 1)];
            }
            splitBins (interleaved.data(), split.data(), layout, bins);
            EXPECT_EQ (split, expected) << hwy::TargetName (target) << ", " << bins << " bins";
        }
    }
}

} // namespace
} // namespace vorlen::test
