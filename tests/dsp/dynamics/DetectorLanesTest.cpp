#include "../filters/ScalarCascade.h"

#include "dsp/dynamics/DetectorLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

// The detectors' lanes against the loop they replace: one band at a time, sample by sample, its
// zone biquad on one or two channels and the envelope following the larger power. Every
// instruction set gives exactly its states and envelopes, and a one-channel lane leaves its second
// channel's states as they were.

namespace vorlen::test
{
namespace
{

void runPlainLoop (DetectorLanes& l, int n, double attackStep, double releaseStep)
{
    for (int j = 0; j < l.count; ++j)
    {
        const bool two = l.twoChannels[j] != 0.0;
        const auto filter = [&] (int c, double x) {
            const double y = l.b0[j] * x + l.s1[c][j];
            l.s1[c][j] = l.b1[j] * x - l.a1[j] * y + l.s2[c][j];
            l.s2[c][j] = l.b2[j] * x - l.a2[j] * y;
            return y;
        };
        for (int k = 0; k < n; ++k)
        {
            const double y0 = filter (0, l.input[0][k][j]);
            double p = y0 * y0;
            if (two)
            {
                const double y1 = filter (1, l.input[1][k][j]);
                p = std::max (y0 * y0, y1 * y1);
            }
            double& e = l.envelope[j];
            e += (p - e) * (e < p ? attackStep : releaseStep);
        }
    }
}

// Random stable zone biquads, states, envelopes and inputs; every third lane hears one channel.
void fill (DetectorLanes& l, int count, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    l.count = count;
    for (int j = 0; j < count; ++j)
    {
        const double radius = 0.5 + 0.49 * std::abs (u (rng));
        const double angle = 3.0 * std::abs (u (rng));
        l.a1[j] = -2.0 * radius * std::cos (angle);
        l.a2[j] = radius * radius;
        l.b0[j] = u (rng);
        l.b1[j] = u (rng);
        l.b2[j] = u (rng);
        for (int c = 0; c < 2; ++c)
        {
            l.s1[c][j] = 0.1 * u (rng);
            l.s2[c][j] = 0.1 * u (rng);
        }
        l.envelope[j] = 0.01 * std::abs (u (rng));
        l.twoChannels[j] = j % 3 == 1 ? 0.0 : 1.0;
        for (int k = 0; k < DetectorLanes::kMaxChunk; ++k)
            for (int c = 0; c < 2; ++c)
                l.input[c][k][j] = (k % 7 == 0 ? 1.0 : 0.2) * u (rng);
    }
}

TEST (DetectorLanes, EveryInstructionSetGivesExactlyThePlainLoopsStatesAndEnvelopes)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int count : { 1, 3, 8, 13, 24 })
            for (const int n : { 1, 17, 32 })
            {
                const auto expected = std::make_unique<DetectorLanes>();
                fill (*expected, count, static_cast<unsigned> (count * 100 + n));
                const auto actual = std::make_unique<DetectorLanes>(*expected);
                runPlainLoop (*expected, n, 0.3, 0.002);
                runDetectorLanes (*actual, n, 0.3, 0.002);

                const std::string where = std::string (hwy::TargetName (target)) + ", " + std::to_string (count)
                                        + " lanes, n = " + std::to_string (n);
                for (int j = 0; j < count; ++j)
                {
                    EXPECT_EQ (actual->envelope[j], expected->envelope[j]) << where << ", lane " << j;
                    for (int c = 0; c < 2; ++c)
                    {
                        EXPECT_EQ (actual->s1[c][j], expected->s1[c][j]) << where << ", lane " << j;
                        EXPECT_EQ (actual->s2[c][j], expected->s2[c][j]) << where << ", lane " << j;
                    }
                }
            }
    }
}

} // namespace
} // namespace vorlen::test
