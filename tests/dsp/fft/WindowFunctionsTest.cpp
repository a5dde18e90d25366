#include "dsp/fft/WindowFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numeric>

namespace vorlen::test
{
namespace
{

TEST (BesselI0, KnownValuesInBothVariants)
{
    // Reference values of I0 to 12 significant digits.
    struct Case
    {
        double x, expected;
    };
    for (const Case c : { Case { 0.0, 1.0 }, Case { 1.0, 1.26606587775201 }, Case { 4.0, 11.3019219521363 },
                          Case { 8.0, 427.564115721805 }, Case { 15.0, 339649.373297914 } })
    {
        EXPECT_NEAR (besselI0 (c.x), c.expected, 1e-10 * c.expected) << c.x;
        EXPECT_NEAR (besselI0FiftyTerms (c.x), c.expected, 1e-10 * c.expected) << c.x;
    }
    EXPECT_EQ (besselI0 (0.0), 1.0);
    EXPECT_DOUBLE_EQ (besselI0 (-8.0), besselI0 (8.0));
}

TEST (HannWindow, PeriodicFormAndGainCorrection)
{
    const auto window = hannWindow<double> (4);
    ASSERT_EQ (window.weights.size(), 4u);
    EXPECT_NEAR (window.weights[0], 0.0, 1e-15);
    EXPECT_NEAR (window.weights[1], 0.5, 1e-15);
    EXPECT_NEAR (window.weights[2], 1.0, 1e-15);
    EXPECT_NEAR (window.weights[3], 0.5, 1e-15);
    EXPECT_NEAR (window.gainCorrection, 1.0, 1e-15);

    // The periodic Hann window sums to exactly half its length.
    for (int n : { 2048, 65536 })
    {
        const auto w = hannWindow<float> (n);
        ASSERT_EQ (w.weights.size(), static_cast<std::size_t> (n));
        EXPECT_NEAR (w.gainCorrection, 4.0 / n, 1e-12 / n) << n;
        EXPECT_FLOAT_EQ (w.weights[static_cast<std::size_t> (n / 2)], 1.0f);
        EXPECT_FLOAT_EQ (w.weights[1], w.weights[static_cast<std::size_t> (n - 1)]);
    }
}

} // namespace
} // namespace vorlen::test
