#include "dsp/paths/HalfBandResampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

// The half-band stages on their own: the shape of their filters, and a round trip through
// them as a pure delay of the audio band.

namespace vorlen::test
{
namespace
{

struct StageCase
{
    int halfLength;
    double beta;
    int nonzeroTaps;
    double passband;   // the highest tone the stage must pass, as a share of the lower rate
};

class HalfBandStage : public testing::TestWithParam<StageCase>
{
};

TEST_P (HalfBandStage, IsASymmetricHalfBandFilterWithUnityGainAtDc)
{
    const auto& c = GetParam();
    HalfBandResampler stage;
    stage.design (c.halfLength, c.beta);
    const int a = stage.halfLength();
    ASSERT_EQ (a, c.halfLength);

    int nonzero = 0;
    double sum = 0.0;
    for (int j = -a; j <= a; ++j)
    {
        const double h = stage.tap (j + a);
        EXPECT_EQ (h, stage.tap (a - j)) << j;
        if (j != 0 && j % 2 == 0)
        {
            EXPECT_EQ (h, 0.0) << j;
        }
        nonzero += h != 0.0 ? 1 : 0;
        sum += h;
    }
    EXPECT_EQ (stage.tap (a), 0.5);
    EXPECT_EQ (nonzero, c.nonzeroTaps);
    EXPECT_NEAR (sum, 1.0, 1e-15);
}

// Up and down again: a constant comes back exactly, and a tone at the top of what the stage
// must pass (21 kHz at 48 kHz for the outer stage; the inner one sees only the lower half of
// its band) comes back whole, a samples late.
TEST_P (HalfBandStage, RoundTripDelaysByTheHalfLength)
{
    const auto& c = GetParam();
    HalfBandResampler stage;
    stage.design (c.halfLength, c.beta);

    constexpr int n = 2048;
    const double w = 2.0 * std::numbers::pi * c.passband;
    std::vector<double> x (n), twice (2 * n), y (n);
    for (int k = 0; k < n; ++k)
        x[static_cast<std::size_t> (k)] = 0.25 + 0.5 * std::sin (w * k);
    stage.upsample (x.data(), twice.data(), n);
    stage.downsample (twice.data(), y.data(), n);

    for (int k = 4 * c.halfLength; k < n; ++k)
        ASSERT_NEAR (y[static_cast<std::size_t> (k)], x[static_cast<std::size_t> (k - c.halfLength)], 1e-3) << k;

    stage.reset();
    std::vector<double> constant (n, 0.7);
    stage.upsample (constant.data(), twice.data(), n);
    stage.downsample (twice.data(), y.data(), n);
    for (int k = 4 * c.halfLength; k < n; ++k)
        ASSERT_NEAR (y[static_cast<std::size_t> (k)], 0.7, 1e-14) << k;
    for (int k = 2 * c.halfLength; k < 2 * n; ++k)
        ASSERT_NEAR (twice[static_cast<std::size_t> (k)], 0.7, 1e-14) << k;
}

INSTANTIATE_TEST_SUITE_P (Stages, HalfBandStage,
                          testing::Values (StageCase { HalfBandResampler::kOuterHalfLength, HalfBandResampler::kOuterBeta, 61, 0.43 },
                                           StageCase { HalfBandResampler::kInnerHalfLength, HalfBandResampler::kInnerBeta, 11, 0.25 }));

// Upsampling keeps the original samples' timing: the odd output phase of an impulse is the
// filter's odd taps, the even phase its centre, each scaled by two.
TEST (HalfBandResampler, UpsampledImpulseIsTheFilterTimesTwo)
{
    HalfBandResampler stage;
    stage.design (HalfBandResampler::kInnerHalfLength, HalfBandResampler::kInnerBeta);
    const int a = stage.halfLength();

    std::vector<double> x (32, 0.0), y (64);
    x[0] = 1.0;
    stage.upsample (x.data(), y.data(), 32);
    for (int i = 0; i <= 2 * a; ++i)
        EXPECT_DOUBLE_EQ (y[static_cast<std::size_t> (i)], 2.0 * stage.tap (i)) << i;
    for (int i = 2 * a + 1; i < 64; ++i)
        EXPECT_EQ (y[static_cast<std::size_t> (i)], 0.0) << i;
}

} // namespace
} // namespace vorlen::test
