#include "../filters/ScalarCascade.h"

#include "dsp/dynamics/DetectorLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

// The detectors' lanes against the loop they replace: one band at a time, sample by sample, its
// zone biquad on one or two channels and the envelope following the larger power. Every
// instruction set gives exactly its states and envelopes, with each lane's own inputs or with
// inputs all lanes share, and a one-channel lane leaves its second channel's states as they were.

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

// Lanes that all hear the same channels: the plain loop gets them copied into every lane, the
// lanes read them where they are (the second null when no lane hears two).
void share (DetectorLanes& copied, DetectorLanes& shared, const std::vector<double>& first, const std::vector<double>* second)
{
    for (int j = 0; j < copied.count; ++j)
    {
        if (second == nullptr)
            copied.twoChannels[j] = 0.0;
        for (int k = 0; k < DetectorLanes::kMaxChunk; ++k)
        {
            copied.input[0][k][j] = first[static_cast<std::size_t> (k)];
            if (second != nullptr)
                copied.input[1][k][j] = (*second)[static_cast<std::size_t> (k)];
        }
    }
    shared = copied;
    shared.shared[0] = first.data();
    shared.shared[1] = second != nullptr ? second->data() : nullptr;
}

TEST (DetectorLanes, EveryInstructionSetGivesExactlyThePlainLoopsStatesAndEnvelopes)
{
    std::vector<double> first (DetectorLanes::kMaxChunk), second (DetectorLanes::kMaxChunk);
    for (int k = 0; k < DetectorLanes::kMaxChunk; ++k)
    {
        first[static_cast<std::size_t> (k)] = std::sin (0.7 * k);
        second[static_cast<std::size_t> (k)] = k % 5 == 0 ? 0.9 : -0.1 * k / 32.0;
    }
    enum Inputs { ownInputs, sharedPair, sharedOne };
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const int count : { 1, 3, 8, 13, 16, 24 })
            for (const int n : { 1, 17, 32 })
                for (const Inputs inputs : { ownInputs, sharedPair, sharedOne })
                {
                    const auto expected = std::make_unique<DetectorLanes>();
                    fill (*expected, count, static_cast<unsigned> (count * 100 + n));
                    const auto actual = std::make_unique<DetectorLanes>(*expected);
                    if (inputs != ownInputs)
                        share (*expected, *actual, first, inputs == sharedPair ? &second : nullptr);
                    runPlainLoop (*expected, n, 0.3, 0.002);
                    runDetectorLanes (*actual, n, 0.3, 0.002);

                    const std::string where = std::string (hwy::TargetName (target)) + ", " + std::to_string (count)
                                            + " lanes, n = " + std::to_string (n) + ", inputs " + std::to_string (inputs);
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
