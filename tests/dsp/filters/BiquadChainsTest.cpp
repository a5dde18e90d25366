#include "ConvertForTest.h"
#include "ScalarCascade.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/BiquadChains.h"
#include "dsp/filters/FilterDesign.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>

// The SIMD kernel against the plain loop, on every instruction set this CPU has: chains of real
// band designs of every shape and slope, alone and in pairs of different lengths, over chunks
// from one sample to several hundred, starting from the states a signal left behind.

namespace vorlen::test
{
namespace
{

struct Band
{
    BiquadCascade filter;
    double state[kMaxSections][2] {};
};

// One band of every shape and slope, at a rate and on frequencies that differ band to band.
std::vector<Band> everyDesign (double fs)
{
    std::vector<Band> bands;
    for (int shape = 0; shape < kNumShapes; ++shape)
        for (int slope = 0; slope < kNumSlopes; ++slope)
        {
            const double f = 30.0 * std::pow (1.9, (shape * kNumSlopes + slope) % 11);
            const double gain = (slope % 2 == 0 ? 9.0 : -7.5) + shape;
            bands.push_back ({ convert (designBand (shape, slope, f, gain, 0.4 + 0.3 * slope, false), fs), {} });
        }
    return bands;
}

std::vector<double> noise (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> g (0.0, 0.3);
    std::vector<double> x (static_cast<std::size_t> (n));
    for (auto& v : x)
        v = g (rng);
    return x;
}

// A chain of bands picked from the designs, with the states a warm-up signal left in them.
struct Chain
{
    std::vector<Band> bands;
    std::vector<BiquadStage> stages;
    int sections = 0;

    Chain (const std::vector<Band>& designs, int bandCount, unsigned seed)
    {
        std::mt19937 rng (seed);
        for (int i = 0; i < bandCount; ++i)
            bands.push_back (designs[rng() % designs.size()]);
        auto warmUp = noise (64, seed + 1);
        for (auto& b : bands)
            runScalarCascade (b.filter, b.state, warmUp.data(), 64);
        stages.resize (static_cast<std::size_t> (bandCount * kMaxSections));
        for (auto& b : bands)
            sections = appendCascade (stages.data(), sections, b.filter, b.state);
    }

    BiquadChain over (double* signal) const { return { stages.data(), sections, signal }; }

    void runReference (double* x, int n)
    {
        for (auto& b : bands)
            runScalarCascade (b.filter, b.state, x, n);
    }
};

void expectClose (double actual, double expected, const std::string& where)
{
    ASSERT_LE (std::abs (actual - expected), 1e-12 * std::abs (expected)) << where << ": " << actual << " vs " << expected;
}

void expectSame (const Chain& actual, const Chain& expected, const std::vector<double>& y, const std::vector<double>& ref,
                 const std::string& where)
{
    for (std::size_t k = 0; k < y.size(); ++k)
        expectClose (y[k], ref[k], where + ", sample " + std::to_string (k));
    for (std::size_t b = 0; b < actual.bands.size(); ++b)
        for (int i = 0; i < actual.bands[b].filter.sectionCount; ++i)
            for (int s = 0; s < 2; ++s)
                expectClose (actual.bands[b].state[i][s], expected.bands[b].state[i][s],
                             where + ", state of band " + std::to_string (b) + " section " + std::to_string (i));
}

class BiquadChainsOnEveryTarget : public ::testing::Test
{
protected:
    const std::vector<Band> designs48 = everyDesign (48000.0);
    const std::vector<Band> designs192 = everyDesign (192000.0);
    static constexpr int kBandCounts[] = { 0, 1, 2, 3, 5, 8, 24 };
    static constexpr int kLengths[] = { 1, 3, 32, 33, 300 };
};

TEST_F (BiquadChainsOnEveryTarget, OneChainMatchesThePlainLoop)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        ASSERT_STREQ (biquadKernelTarget(), hwy::TargetName (target));
        for (const auto* designs : { &designs48, &designs192 })
            for (const int bands : kBandCounts)
                for (const int n : kLengths)
                {
                    const auto seed = static_cast<unsigned> (bands * 1000 + n);
                    Chain expected (*designs, bands, seed);
                    Chain actual (*designs, bands, seed);
                    auto ref = noise (n, seed + 7);
                    auto y = ref;
                    expected.runReference (ref.data(), n);
                    runBiquadChain (actual.over (y.data()), n);
                    expectSame (actual, expected, y, ref,
                                std::string (hwy::TargetName (target)) + ", " + std::to_string (bands) + " bands, n = "
                                    + std::to_string (n));
                }
    }
}

TEST_F (BiquadChainsOnEveryTarget, PairsOfDifferentLengthsMatchThePlainLoop)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const auto* designs : { &designs48, &designs192 })
            for (const int bandsA : kBandCounts)
                for (const int bandsB : { 0, 1, 4, 24 })
                    for (const int n : kLengths)
                    {
                        const auto seed = static_cast<unsigned> (bandsA * 100000 + bandsB * 1000 + n);
                        Chain expectedA (*designs, bandsA, seed), actualA (*designs, bandsA, seed);
                        Chain expectedB (*designs, bandsB, seed + 3), actualB (*designs, bandsB, seed + 3);
                        auto refA = noise (n, seed + 11);
                        auto refB = noise (n, seed + 13);
                        auto a = refA;
                        auto b = refB;
                        expectedA.runReference (refA.data(), n);
                        expectedB.runReference (refB.data(), n);
                        runBiquadChains (actualA.over (a.data()), actualB.over (b.data()), n);
                        const auto where = std::string (hwy::TargetName (target)) + ", " + std::to_string (bandsA) + " and "
                                         + std::to_string (bandsB) + " bands, n = " + std::to_string (n);
                        expectSame (actualA, expectedA, a, refA, where + ", first");
                        expectSame (actualB, expectedB, b, refB, where + ", second");
                    }
    }
}

// Stages whose coefficients move on every `length` samples: run m of stage i takes
// table[m * stride + i] (biquads picked from the designs), its states carrying on.
struct SteppingChain
{
    static constexpr std::ptrdiff_t kStride = 64;
    std::vector<Biquad> table;
    std::vector<std::array<double, 2>> states;
    std::vector<BiquadStage> stages;

    SteppingChain (const std::vector<Band>& designs, int stageCount, int runs, unsigned seed)
        : table (static_cast<std::size_t> (runs * kStride)), states (static_cast<std::size_t> (stageCount))
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<double> warm (-0.2, 0.2);
        for (auto& biquad : table)
        {
            const Band& b = designs[rng() % designs.size()];
            biquad = b.filter.biquads[rng() % static_cast<unsigned> (b.filter.sectionCount)];
        }
        for (int i = 0; i < stageCount; ++i)
        {
            states[static_cast<std::size_t> (i)] = { warm (rng), warm (rng) };
            stages.push_back ({ &table[static_cast<std::size_t> (i)], states[static_cast<std::size_t> (i)].data() });
        }
    }

    BiquadChain over (double* signal) const { return { stages.data(), static_cast<int> (stages.size()), signal }; }

    // The plain loop, run after run.
    void runReference (double* x, int n, int length)
    {
        for (int begin = 0, run = 0; begin < n; begin += length, ++run)
            for (std::size_t i = 0; i < stages.size(); ++i)
            {
                BiquadCascade one;
                one.sectionCount = 1;
                one.biquads[0] = table[static_cast<std::size_t> (run * kStride) + i];
                double state[1][2] = { { states[i][0], states[i][1] } };
                runScalarCascade (one, state, x + begin, std::min (length, n - begin));
                states[i] = { state[0][0], state[0][1] };
            }
    }

    void expectStatesClose (const SteppingChain& expected, const std::string& where) const
    {
        for (std::size_t i = 0; i < states.size(); ++i)
            for (int s = 0; s < 2; ++s)
                expectClose (states[i][static_cast<std::size_t> (s)], expected.states[i][static_cast<std::size_t> (s)],
                             where + ", state of stage " + std::to_string (i));
    }
};

// Runs shorter than a pass is deep, as long and longer, and a last run cut short, alone and in
// pairs of different lengths.
TEST_F (BiquadChainsOnEveryTarget, CoefficientsSteppingEveryRunMatchThePlainLoop)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const auto* designs : { &designs48, &designs192 })
            for (const int stagesA : { 1, 3, 8, 24, 41 })
                for (const int stagesB : { 0, 2, 24 })
                    for (const int length : { 1, 5, 16, 32 })
                        for (const int n : { 3, 32, 100, 512 })
                        {
                            const int runs = (n + length - 1) / length;
                            const auto seed = static_cast<unsigned> (stagesA * 100000 + stagesB * 1000 + length * 7 + n);
                            SteppingChain expectedA (*designs, stagesA, runs, seed), actualA (*designs, stagesA, runs, seed);
                            SteppingChain expectedB (*designs, stagesB, runs, seed + 1),
                                actualB (*designs, stagesB, runs, seed + 1);
                            auto refA = noise (n, seed + 2);
                            auto refB = noise (n, seed + 3);
                            auto a = refA;
                            auto b = refB;
                            expectedA.runReference (refA.data(), n, length);
                            expectedB.runReference (refB.data(), n, length);
                            runBiquadChains (actualA.over (a.data()), actualB.over (b.data()), n,
                                             { length, SteppingChain::kStride });
                            const auto where = std::string (hwy::TargetName (target)) + ", " + std::to_string (stagesA)
                                             + " and " + std::to_string (stagesB) + " stages, runs of "
                                             + std::to_string (length) + ", n = " + std::to_string (n);
                            for (int k = 0; k < n; ++k)
                            {
                                const auto at = static_cast<std::size_t> (k);
                                expectClose (a[at], refA[at], where + ", first, sample " + std::to_string (k));
                                expectClose (b[at], refB[at], where + ", second, sample " + std::to_string (k));
                            }
                            actualA.expectStatesClose (expectedA, where + ", first");
                            actualB.expectStatesClose (expectedB, where + ", second");
                        }
    }
}

// A chain over a channel that must stay as it is (a one-channel band in a pair) leaves it bit
// for bit alone, and a section runs on exactly the samples it is given.
TEST_F (BiquadChainsOnEveryTarget, AnEmptyChainLeavesItsSignalAlone)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        Chain a (designs48, 5, 1), none (designs48, 0, 2);
        auto x = noise (40, 3);
        auto untouched = noise (40, 4);
        const auto original = untouched;
        runBiquadChains (a.over (x.data()), none.over (untouched.data()), 40);
        runBiquadChains (none.over (untouched.data()), a.over (x.data()), 40);
        EXPECT_EQ (untouched, original) << hwy::TargetName (target);
    }
}

} // namespace
} // namespace vorlen::test
