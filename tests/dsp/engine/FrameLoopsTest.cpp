#include "dsp/engine/FrameLoops.h"

#include "../filters/ScalarCascade.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The meters' peak is the plain running maximum of the magnitudes on every instruction set: NaN
// ignored, wherever the largest sample lies.
TEST (FrameLoops, PeakMagnitudeIsThePlainRunningMaximumOnEveryTarget)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> x (300);
    for (auto& v : x)
        v = noise (rng);
    x[10] = -0.0f;
    x[77] = std::numeric_limits<float>::quiet_NaN();
    x[150] = std::numeric_limits<float>::quiet_NaN();

    const auto plain = [] (const float* samples, int n) {
        float peak = 0.0f;
        for (int k = 0; k < n; ++k)
            peak = std::max (peak, std::abs (samples[k]));
        return peak;
    };

    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int loudest : { 0, 5, 63, 64, 140, 299 })
        {
            std::vector<float> y = x;
            y[static_cast<std::size_t> (loudest)] = loudest % 2 == 0 ? -0.9f : 0.9f;
            for (const int n : { 0, 1, 63, 64, 65, 128, 300 })
            {
                SCOPED_TRACE (std::string (hwy::TargetName (target)) + ", loudest " + std::to_string (loudest)
                              + ", n " + std::to_string (n));
                ASSERT_EQ (peakMagnitude (y.data(), n), plain (y.data(), n));
                ASSERT_EQ (peakMagnitude (y.data() + 1, std::max (n - 1, 0)), plain (y.data() + 1, std::max (n - 1, 0)));
            }
        }
    }
    std::vector<float> silence (100, -0.0f);
    EXPECT_EQ (peakMagnitude (silence.data(), 100), 0.0f);
}

} // namespace
} // namespace vorlen::test
