#include "dsp/engine/FrameLoops.h"

#include "../filters/ScalarCascade.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <random>
#include <string>
#include <vector>

namespace vorlen::test
{
namespace
{

// Every instruction set gives exactly what the plain loop gives, for lengths with and without a
// remainder after the vectors and for buffers that start off a vector boundary.
TEST (FrameLoops, EveryTargetMatchesThePlainLoopExactly)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    constexpr int size = 600;
    std::vector<float> input (size);
    std::vector<double> dry (size), wet (size);
    for (int k = 0; k < size; ++k)
    {
        input[static_cast<std::size_t> (k)] = noise (rng);
        dry[static_cast<std::size_t> (k)] = noise (rng);
        wet[static_cast<std::size_t> (k)] = static_cast<double> (noise (rng)) * 1.37;
    }

    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int offset : { 0, 1, 3 })
            for (const int n : { 0, 1, 7, 33, 512 })
                for (const double bypass : { 0.0, 0.3, 1.0 })
                {
                    SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", offset " + std::to_string (offset)
                                  + ", n " + std::to_string (n));
                    std::vector<double> first (size, -9.0), second (size, -9.0);
                    std::vector<float> out (size, -9.0f);
                    copyToDoubles (input.data() + offset, first.data() + offset, second.data() + offset, n);
                    const double g = -0.83;
                    mixSettled (dry.data() + offset, wet.data() + offset, out.data() + offset, n, g, bypass);

                    for (int k = 0; k < size; ++k)
                    {
                        const auto s = static_cast<std::size_t> (k);
                        const bool inside = k >= offset && k < offset + n;
                        const double d = dry[s];
                        const double p = g * d + (g * wet[s] - g * d);
                        ASSERT_EQ (first[s], inside ? static_cast<double> (input[s]) : -9.0) << k;
                        ASSERT_EQ (second[s], inside ? static_cast<double> (input[s]) : -9.0) << k;
                        ASSERT_EQ (out[s], inside ? static_cast<float> (p + (d - p) * bypass) : -9.0f) << k;
                    }
                }
    }
}

} // namespace
} // namespace vorlen::test
