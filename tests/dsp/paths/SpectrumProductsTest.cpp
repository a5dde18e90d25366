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

// Every instruction set sums the same complex products as the plain loop, to rounding, for bin
// counts with and without a remainder after the vectors, spectra that start off a vector
// boundary, and no terms at all (a zero sum).
TEST (SpectrumProducts, EveryTargetSumsThePlainProducts)
{
    constexpr int maxTerms = 9;
    constexpr int maxBins = 513;
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<std::vector<std::complex<double>>> inputs (maxTerms, std::vector<std::complex<double>> (maxBins + 1));
    std::vector<std::vector<std::complex<float>>> kernels (maxTerms, std::vector<std::complex<float>> (maxBins + 1));
    for (int t = 0; t < maxTerms; ++t)
        for (int b = 0; b <= maxBins; ++b)
        {
            inputs[static_cast<std::size_t> (t)][static_cast<std::size_t> (b)] = { noise (rng), noise (rng) };
            kernels[static_cast<std::size_t> (t)][static_cast<std::size_t> (b)] = { static_cast<float> (noise (rng)),
                                                                                      static_cast<float> (noise (rng)) };
        }

    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int offset : { 0, 1 })
            for (const int terms : { 0, 1, maxTerms })
                for (const int bins : { 1, 3, 8, maxBins })
                {
                    SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", offset " + std::to_string (offset) + ", terms "
                                  + std::to_string (terms) + ", bins " + std::to_string (bins));
                    std::vector<const double*> x;
                    std::vector<const float*> k;
                    for (int t = 0; t < terms; ++t)
                    {
                        x.push_back (reinterpret_cast<const double*> (inputs[static_cast<std::size_t> (t)].data() + offset));
                        k.push_back (reinterpret_cast<const float*> (kernels[static_cast<std::size_t> (t)].data() + offset));
                    }
                    std::vector<std::complex<double>> sum (maxBins + 1, { -9.0, -9.0 });
                    sumOfProducts (x.data(), k.data(), terms, reinterpret_cast<double*> (sum.data()), bins);

                    for (int b = 0; b <= maxBins; ++b)
                    {
                        std::complex<double> expected { -9.0, -9.0 };
                        if (b < bins)
                        {
                            expected = {};
                            for (int t = 0; t < terms; ++t)
                                expected += inputs[static_cast<std::size_t> (t)][static_cast<std::size_t> (b + offset)]
                                            * std::complex<double> (kernels[static_cast<std::size_t> (t)][static_cast<std::size_t> (b + offset)]);
                        }
                        ASSERT_LT (std::abs (sum[static_cast<std::size_t> (b)] - expected), 1e-14) << b;
                    }
                }
    }
}

} // namespace
} // namespace vorlen::test
