#include "EngineTestSupport.h"

#include "../filters/ScalarCascade.h"

#include "dsp/engine/IirBandBank.h"
#include "dsp/filters/BiquadChains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>

// The bank's filtering against the plain loop it replaced, chunk by chunk, on every instruction
// set this CPU has: every shape, slope and placement, stereo and mono blocks, with bands fading
// in and out, taken over after a structural change and gliding, next to each other in the same
// chunks. The reference replays each chunk from the bank's own records (coefficients, mixes,
// placements) and the states the bands had before it, with the former filter code.

namespace vorlen::test
{
namespace
{

constexpr int kCombinations = kNumShapes * kNumSlopes * kNumPlacements;

bool isFading (const IirBand& b)
{
    return b.mix < 1.0 || b.previousMix < 1.0;
}

bool isRunning (const IirBand& b)
{
    return b.mix > 0.0 || b.previousMix > 0.0;
}

bool sameStructure (const IirBand& a, const IirBand& b)
{
    return a.activeOn == b.activeOn && a.active.shape == b.active.shape && a.active.slope == b.active.slope
        && a.active.placement == b.active.placement;
}

// One band as the former code ran it: its cascade on one channel, then its crossfade.
void referenceBand (const IirBand& b, CascadeState& state, int set, double* x, int n)
{
    double input[kChunk];
    std::copy (x, x + n, input);
    runScalarCascade (b.filter, state.sets[set], x, n);
    if (isFading (b))
    {
        const double step = (b.mix - b.previousMix) / n;
        for (int k = 0; k < n; ++k)
            x[k] = input[k] + (x[k] - input[k]) * (b.previousMix + (k + 1) * step);
    }
}

// The former chunk filtering: stereo, left and right bands in band order, then mid and side.
void referenceChunk (const IirBandBank& bank, std::array<CascadeState, kNumBands>& states, double* left, double* right,
                     int n)
{
    bool midSide = false;
    for (int i = 0; i < kNumBands; ++i)
    {
        const IirBand& b = bank.band (i);
        auto& state = states[static_cast<std::size_t> (i)];
        if (! isRunning (b))
            continue;
        const int placement = b.active.placement;
        if (right == nullptr)
        {
            if (placement != placeSide)
                referenceBand (b, state, 0, left, n);
        }
        else if (placement == placeMid || placement == placeSide)
        {
            midSide = true;
            continue;
        }
        else
        {
            if (placement != placeRight)
                referenceBand (b, state, 0, left, n);
            if (placement != placeLeft)
                referenceBand (b, state, 1, right, n);
        }
        state.guard (b.filter.sectionCount);
    }
    if (! midSide)
        return;

    double mid[kChunk], side[kChunk];
    for (int k = 0; k < n; ++k)
    {
        mid[k] = (left[k] + right[k]) * 0.5;
        side[k] = (left[k] - right[k]) * 0.5;
    }
    for (int i = 0; i < kNumBands; ++i)
    {
        const IirBand& b = bank.band (i);
        auto& state = states[static_cast<std::size_t> (i)];
        if (! isRunning (b) || (b.active.placement != placeMid && b.active.placement != placeSide))
            continue;
        if (b.active.placement == placeMid)
            referenceBand (b, state, 0, mid, n);
        else
            referenceBand (b, state, 1, side, n);
        state.guard (b.filter.sectionCount);
    }
    for (int k = 0; k < n; ++k)
    {
        left[k] = mid[k] + side[k];
        right[k] = mid[k] - side[k];
    }
}

// Combination c of shape, slope and placement, spread over the spectrum.
BandSettings combination (int c)
{
    const int shape = c % kNumShapes;
    const int slope = (c / kNumShapes) % kNumSlopes;
    const int placement = (c / (kNumShapes * kNumSlopes)) % kNumPlacements;
    auto b = makeBand (shape, slope, static_cast<float> (35.0 * std::pow (1.31, c % 23)), c % 2 == 0 ? 8.0f : -6.0f,
                       0.5f + 0.1f * static_cast<float> (c % 7), placement);
    b.dynamic = c % 5 == 0;
    b.threshold = -40.0f;
    return b;
}

void expectClose (double actual, double expected, const std::string& where)
{
    ASSERT_LE (std::abs (actual - expected), 1e-12 * std::abs (expected)) << where << ": " << actual << " vs " << expected;
}

// n samples of noise on each channel of a pair.
std::array<std::vector<double>, 2> stereoNoise (std::mt19937& rng, int n)
{
    std::normal_distribution<double> noise (0.0, 0.2);
    std::array<std::vector<double>, 2> block;
    for (auto& channel : block)
        channel.resize (static_cast<std::size_t> (n));
    for (std::size_t k = 0; k < block[0].size(); ++k)
    {
        block[0][k] = noise (rng);
        block[1][k] = noise (rng);
    }
    return block;
}

// The bank's samples (right only when stereo) and states against the reference's.
void expectSameAsReference (const IirBandBank& bank, const std::vector<double>& left, const std::vector<double>& right,
                            const std::vector<double>& expectedLeft, const std::vector<double>& expectedRight,
                            const std::array<CascadeState, kNumBands>& states, bool stereo, const std::string& where)
{
    for (std::size_t k = 0; k < left.size(); ++k)
    {
        expectClose (left[k], expectedLeft[k], where + ", left sample " + std::to_string (k));
        if (stereo)
            expectClose (right[k], expectedRight[k], where + ", right sample " + std::to_string (k));
    }
    for (int i = 0; i < kNumBands; ++i)
        for (int set = 0; set < 2; ++set)
            for (int j = 0; j < kMaxSections; ++j)
                for (int v = 0; v < 2; ++v)
                    expectClose (bank.band (i).state.sets[set][j][v], states[static_cast<std::size_t> (i)].sets[set][j][v],
                                 where + ", state of band " + std::to_string (i));
}

// Runs 24 bands from combination first on, changing them while they play so that fades,
// take-overs and glides overlap, and compares every chunk with the reference.
void compareWithReference (int first, bool stereo, const std::string& target)
{
    auto bank = std::make_unique<IirBandBank>();
    bank->prepare (kRate);
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = combination (first + i);
    bank->load (bands, false, 10.0, 120.0);
    bank->takeOverAll();

    std::mt19937 rng (static_cast<unsigned> (first));
    constexpr int kChunks = 60;
    for (int chunk = 0; chunk < kChunks; ++chunk)
    {
        // Structural changes (fade out, take over, fade in), switching off and on, and glides,
        // at staggered moments.
        for (int i = 0; i < kNumBands; ++i)
        {
            auto& b = bands[static_cast<std::size_t> (i)];
            if (chunk == 5 + i % 7)
                b.shape = (b.shape + 1) % kNumShapes;
            if (chunk == 12 + i % 5 && i % 3 == 0)
                b.enabled = ! b.enabled;
            if (chunk == 20 + i % 4 && i % 3 == 0)
                b.enabled = ! b.enabled;
            if (chunk == 30 + i % 6)
            {
                b.frequency *= 1.7f;
                b.gain = -b.gain;
                b.placement = i % 4 == 0 ? (b.placement + 1) % kNumPlacements : b.placement;
            }
        }
        bank->load (bands, false, 10.0, 120.0);

        // The odd chunk is shorter, as the end of a host block is.
        const int n = chunk % 9 == 8 ? 7 : kChunk;
        auto [left, right] = stereoNoise (rng, n);
        const auto inputLeft = left, inputRight = right;
        auto expectedLeft = left, expectedRight = right;

        std::array<CascadeState, kNumBands> states;
        std::array<IirBand, kNumBands> before;
        for (int i = 0; i < kNumBands; ++i)
            before[static_cast<std::size_t> (i)] = bank->band (i);

        bank->process (left.data(), stereo ? right.data() : nullptr, inputLeft.data(), stereo ? inputRight.data() : nullptr,
                       nullptr, nullptr, n);

        // A band taken over in this chunk starts from silence.
        for (int i = 0; i < kNumBands; ++i)
        {
            const auto b = static_cast<std::size_t> (i);
            if (sameStructure (before[b], bank->band (i)))
                states[b] = before[b].state;
        }
        referenceChunk (*bank, states, expectedLeft.data(), stereo ? expectedRight.data() : nullptr, n);

        const std::string where = target + (stereo ? ", stereo" : ", mono") + ", bands from " + std::to_string (first)
                                + ", chunk " + std::to_string (chunk);
        expectSameAsReference (*bank, left, right, expectedLeft, expectedRight, states, stereo, where);
    }
}

TEST (IirBandBankKernel, EveryShapeSlopeAndPlacementMatchesThePlainLoopOnEveryTarget)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (int first = 0; first < kCombinations; first += kNumBands)
            for (const bool stereo : { true, false })
                compareWithReference (first, stereo, hwy::TargetName (target));
    }
}

// Once every band is still, the rest of a block is filtered in long spans: each 32-sample piece
// of a long block must still be what the plain loop gives it, with the coefficients and mixes
// the bank shows after the block (the first chunk designs the bands taken over, the rest is
// still).
void compareLongBlocksWithReference (bool stereo, const std::string& target)
{
    auto bank = std::make_unique<IirBandBank>();
    bank->prepare (kRate);
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
    {
        auto& b = bands[static_cast<std::size_t> (i)];
        b = combination (i * 31 + 5);
        b.dynamic = false;
        b.enabled = i % 11 != 4;
    }
    bank->load (bands, false, 10.0, 120.0);
    bank->takeOverAll();

    std::mt19937 rng (7);
    for (const int n : { 1000, 37, 4096, 512 })
    {
        bank->load (bands, false, 10.0, 120.0);
        auto [left, right] = stereoNoise (rng, n);
        const auto inputLeft = left, inputRight = right;
        auto expectedLeft = left, expectedRight = right;
        std::array<CascadeState, kNumBands> states;
        for (int i = 0; i < kNumBands; ++i)
            states[static_cast<std::size_t> (i)] = bank->band (i).state;

        bank->process (left.data(), stereo ? right.data() : nullptr, inputLeft.data(), stereo ? inputRight.data() : nullptr,
                       nullptr, nullptr, n);
        for (int start = 0; start < n; start += kChunk)
            referenceChunk (*bank, states, expectedLeft.data() + start, stereo ? expectedRight.data() + start : nullptr,
                            std::min (kChunk, n - start));

        const std::string where = target + (stereo ? ", stereo" : ", mono") + ", block of " + std::to_string (n);
        expectSameAsReference (*bank, left, right, expectedLeft, expectedRight, states, stereo, where);
    }
}

TEST (IirBandBankKernel, StillBandsInLongBlocksMatchThePlainLoopOnEveryTarget)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const bool stereo : { true, false })
            compareLongBlocksWithReference (stereo, hwy::TargetName (target));
    }
}

// Chunks in which no band fades are filtered together, each with the coefficients of its own
// chunk: a long block gives every sample and state what the same block fed chunk by chunk gives,
// bit for bit, with dynamic bands of every placement moving their gains on a level that swings
// (bells at 0 dB gaining and losing their biquad), bands fading, taken over and gliding after a
// change, and blocks that end inside a chunk. Steep, all bands take the steepest slope: more
// biquads than the chunks are held with.
void compareHeldChunksWithChunkByChunk (bool stereo, bool steep, const std::string& target)
{
    auto whole = std::make_unique<IirBandBank>();
    auto chunked = std::make_unique<IirBandBank>();
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
    {
        auto& b = bands[static_cast<std::size_t> (i)];
        b = combination (i * 37 + 3);
        b.dynamic = i % 3 != 1;
        b.dynamicRange = i % 2 == 0 ? -8.0f : 6.0f;
        b.threshold = -24.0f;
        if (steep)
            b.slope = kNumSlopes - 1;
        // A bell at 0 dB has no biquad until its dynamics move its gain.
        if (i % 6 == 5)
        {
            b.shape = shapeBell;
            b.gain = 0.0f;
            b.dynamic = true;
        }
    }
    for (auto* bank : { whole.get(), chunked.get() })
    {
        bank->prepare (kRate);
        bank->load (bands, false, 10.0, 120.0);
        bank->takeOverAll();
    }

    std::mt19937 rng (11);
    long time = 0;
    int block = 0;
    for (const int n : { 512, 1000, 37, 4096, 96, 512, 300 })
    {
        if (block++ == 3)
            for (int i = 0; i < kNumBands; i += 4)
            {
                auto& b = bands[static_cast<std::size_t> (i)];
                if (i % 8 == 0)
                    b.shape = (b.shape + 1) % kNumShapes;
                else
                    b.frequency *= 1.4f;
            }
        auto [left, right] = stereoNoise (rng, n);
        for (int k = 0; k < n; ++k, ++time)
        {
            const double level = 1.0 + 0.9 * std::sin (2.0 * std::numbers::pi * 6.0 * static_cast<double> (time) / kRate);
            left[static_cast<std::size_t> (k)] *= level;
            right[static_cast<std::size_t> (k)] *= level;
        }
        const auto inputLeft = left, inputRight = right;
        auto chunkedLeft = left, chunkedRight = right;

        whole->load (bands, false, 10.0, 120.0);
        whole->process (left.data(), stereo ? right.data() : nullptr, inputLeft.data(), stereo ? inputRight.data() : nullptr,
                        nullptr, nullptr, n);
        for (int start = 0; start < n; start += kChunk)
        {
            chunked->load (bands, false, 10.0, 120.0);
            chunked->process (chunkedLeft.data() + start, stereo ? chunkedRight.data() + start : nullptr,
                              inputLeft.data() + start, stereo ? inputRight.data() + start : nullptr, nullptr, nullptr,
                              std::min (kChunk, n - start));
        }

        const std::string where = target + (stereo ? ", stereo" : ", mono") + (steep ? ", steep" : "") + ", block of "
                                + std::to_string (n);
        ASSERT_EQ (left, chunkedLeft) << where;
        if (stereo)
        {
            ASSERT_EQ (right, chunkedRight) << where;
        }
        for (int i = 0; i < kNumBands; ++i)
        {
            ASSERT_EQ (whole->dynamicOffsetDb (i), chunked->dynamicOffsetDb (i)) << where << ", band " << i;
            for (int set = 0; set < 2; ++set)
                for (int j = 0; j < kMaxSections; ++j)
                    for (int v = 0; v < 2; ++v)
                        ASSERT_EQ (whole->band (i).state.sets[set][j][v], chunked->band (i).state.sets[set][j][v])
                            << where << ", state of band " << i;
        }
    }
}

TEST (IirBandBankKernel, LongBlocksOfDynamicBandsMatchTheirChunksOneByOneOnEveryTarget)
{
    for (const int64_t target : kernelTargets())
    {
        const ForcedTarget forced (target);
        for (const bool stereo : { true, false })
            for (const bool steep : { false, true })
                compareHeldChunksWithChunkByChunk (stereo, steep, hwy::TargetName (target));
    }
}

} // namespace
} // namespace vorlen::test
