#include "NaturalPhaseTestSupport.h"

#include "dsp/paths/NaturalPhasePath.h"

#include <gtest/gtest.h>

#include <memory>

// The Natural Phase path on its own: which bank runs a band, how a band moves between them,
// and the dynamics in both banks.

namespace vorlen::test
{
namespace
{

struct PathRig
{
    std::unique_ptr<NaturalPhasePath> path = std::make_unique<NaturalPhasePath>();
    std::vector<double> left, right, inputLeft, inputRight, sidechain;
    int block;

    explicit PathRig (double rate = kRate, int blockSize = 64) : block (blockSize)
    {
        path->prepare (rate, block);
        for (auto* buffer : { &left, &right, &inputLeft, &inputRight, &sidechain })
            buffer->assign (static_cast<std::size_t> (block), 0.0);
    }

    // One block: the input (and wet) signal from the generator, sidechain from the other.
    template <typename Input, typename Sidechain>
    void play (const Bands& bands, int firstSample, Input input, Sidechain sidechainSignal, bool withSidechain)
    {
        for (int k = 0; k < block; ++k)
        {
            const auto i = static_cast<std::size_t> (k);
            left[i] = right[i] = inputLeft[i] = inputRight[i] = input (firstSample + k);
            sidechain[i] = sidechainSignal (firstSample + k);
        }
        path->update (bands, false, 10.0, 120.0);
        path->run (left.data(), right.data(), inputLeft.data(), inputRight.data(),
                   withSidechain ? sidechain.data() : nullptr, nullptr, block);
    }
};

double tone (double frequency, double amplitude, int k, double rate = kRate)
{
    return amplitude * std::sin (2.0 * std::numbers::pi * frequency * k / rate);
}

TEST (NaturalPhasePath, OversamplesBy4Or2Or1ByRate)
{
    for (const auto& [rate, factor, latency] : { std::tuple { 44100.0, 4, 64 }, { 48000.0, 4, 64 }, { 50000.0, 4, 64 },
                                                 { 88200.0, 2, 59 }, { 96000.0, 2, 59 }, { 192000.0, 1, 0 } })
    {
        EXPECT_EQ (NaturalPhasePath::factorFor (rate), factor) << rate;
        EXPECT_EQ (NaturalPhasePath::latency (rate), latency) << rate;
    }
}

// Bands take the bank their frequency asks for when the mode starts; "Flat Tilt" always runs
// oversampled, and at a factor of one everything runs in the high bank at the host rate.
TEST (NaturalPhasePath, TakeOverPutsEveryBandInItsBank)
{
    Bands bands {};
    bands[0] = makeBand (shapeBell, slope12, 1000.0f, 6.0f, 1.0f);
    bands[1] = makeBand (shapeBell, slope12, 4700.0f, 6.0f, 1.0f);   // between the thresholds: base
    bands[2] = makeBand (shapeBell, slope12, 4900.0f, 6.0f, 1.0f);
    bands[3] = makeBand (shapeFlatTilt, slope12, 200.0f, 3.0f, 1.0f);
    bands[4] = makeBand (shapeHighCut, slope24, 16000.0f, 0.0f, 0.7f);

    PathRig rig;
    rig.path->reset();
    rig.path->takeOverAll (bands, false, 10.0, 120.0);
    const bool expected[] = { false, false, true, true, true };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (rig.path->inHighBank (i), expected[i]) << i;
        const IirBandBank& owner = expected[i] ? rig.path->highBank() : rig.path->baseBank();
        const IirBandBank& other = expected[i] ? rig.path->baseBank() : rig.path->highBank();
        EXPECT_EQ (owner.band (i).mix, 1.0) << i;
        EXPECT_EQ (other.band (i).mix, 0.0) << i;
        EXPECT_FALSE (other.band (i).activeOn) << i;
    }

    PathRig top (192000.0);
    top.path->takeOverAll (bands, false, 10.0, 120.0);
    for (int i = 0; i < kNumBands; ++i)
        EXPECT_TRUE (top.path->inHighBank (i)) << i;
}

// A bell swept from 3 kHz to 8 kHz and back over a 1 kHz tone: it moves up once past 4.8 kHz
// and down once below 3.84 kHz, never sounding in both banks, and the tone never steps.
TEST (NaturalPhasePath, ASweptBandMovesBetweenBanksWithHysteresisAndFades)
{
    PathRig rig;
    Bands bands = oneBand (makeBand (shapeBell, slope12, 3000.0f, 12.0f, 0.7f));
    rig.path->takeOverAll (bands, false, 10.0, 120.0);

    constexpr int sweepBlocks = 600;   // 0.8 s each way
    std::vector<double> output;
    std::vector<std::pair<double, bool>> trace;   // frequency, in the high bank
    for (int b = 0; b < 3 * sweepBlocks; ++b)
    {
        const double t = b < sweepBlocks ? b / double (sweepBlocks)
                                         : (b < 2 * sweepBlocks ? 1.0 : 1.0 - (b - 2 * sweepBlocks) / double (sweepBlocks));
        bands[0].frequency = static_cast<float> (3000.0 * std::pow (8000.0 / 3000.0, t));
        rig.play (bands, b * rig.block, [] (int k) { return tone (1000.0, 0.25, k); }, [] (int) { return 0.0; }, false);
        output.insert (output.end(), rig.left.begin(), rig.left.end());
        trace.emplace_back (bands[0].frequency, rig.path->inHighBank (0));

        const double highMix = std::max (rig.path->highBank().band (0).mix, rig.path->highBank().band (0).previousMix);
        const double baseMix = std::max (rig.path->baseBank().band (0).mix, rig.path->baseBank().band (0).previousMix);
        ASSERT_FALSE (highMix > 0.0 && baseMix > 0.0) << b;
    }

    int moves = 0;
    for (std::size_t b = 1; b < trace.size(); ++b)
    {
        if (trace[b].second == trace[b - 1].second)
            continue;
        ++moves;
        // A move follows the crossing by at most the 10 ms fade-out and one block.
        if (trace[b].second)
            EXPECT_TRUE (trace[b].first > 4800.0 && trace[b].first < 4800.0 * 1.03) << trace[b].first;
        else
            EXPECT_TRUE (trace[b].first < 3840.0 && trace[b].first > 3840.0 / 1.03) << trace[b].first;
    }
    EXPECT_EQ (moves, 2);

    // The tone (0.25, at most +7 dB from the bell's skirt) changes by under 0.02 per sample and
    // its second difference stays under 0.01; a band that left its bank without a fade would
    // jump by the level difference.
    double worstSecond = 0.0;
    for (std::size_t k = 1000; k < output.size(); ++k)
        worstSecond = std::max (worstSecond, std::abs (output[k] - 2.0 * output[k - 1] + output[k - 2]));
    EXPECT_LT (worstSecond, 0.01);
}

// Dynamic bells in both banks duck only when their own zone is loud, and each publishes from
// the bank it runs in; the sidechain reaches the high bank's detectors.
TEST (NaturalPhasePath, DynamicBandsInBothBanksFollowTheirZones)
{
    Bands bands {};
    bands[0] = makeBand (shapeBell, slope12, 1000.0f, 0.0f, 2.0f);
    bands[1] = makeBand (shapeBell, slope12, 10000.0f, 0.0f, 2.0f);
    bands[2] = makeBand (shapeBell, slope12, 15000.0f, 0.0f, 2.0f);
    for (int i = 0; i < 3; ++i)
    {
        bands[static_cast<std::size_t> (i)].dynamic = true;
        bands[static_cast<std::size_t> (i)].dynamicRange = -9.0f;
        bands[static_cast<std::size_t> (i)].threshold = -30.0f;
    }
    bands[2].externalSidechain = true;

    struct Case
    {
        const char* name;
        double toneHz;
        double sidechainHz;
        bool ducked[3];
    };
    for (const Case& c : { Case { "low tone", 1000.0, 0.0, { true, false, false } },
                           Case { "high tone", 10000.0, 0.0, { false, true, false } },
                           Case { "high sidechain", 100.0, 15000.0, { false, false, true } } })
    {
        DynamicsReadout readout;
        PathRig rig;
        rig.path->publishDynamicsTo (&readout);
        rig.path->takeOverAll (bands, false, 10.0, 120.0);
        for (int b = 0; b < 300; ++b)
            rig.play (bands, b * rig.block, [&] (int k) { return tone (c.toneHz, c.sidechainHz > 0.0 ? 0.05 : 0.5, k); },
                      [&] (int k) { return c.sidechainHz > 0.0 ? tone (c.sidechainHz, 0.5, k) : 0.0; }, true);

        EXPECT_FALSE (rig.path->inHighBank (0));
        EXPECT_TRUE (rig.path->inHighBank (1));
        EXPECT_TRUE (rig.path->resampledDetection());
        for (int i = 0; i < 3; ++i)
        {
            const IirBandBank& owner = rig.path->inHighBank (i) ? rig.path->highBank() : rig.path->baseBank();
            const double offset = owner.dynamicOffsetDb (i);
            const float published = readout.dynOffsetDb[static_cast<std::size_t> (i)].load();
            EXPECT_EQ (published, static_cast<float> (offset)) << c.name << " band " << i;
            if (c.ducked[i])
                EXPECT_LT (offset, -6.0) << c.name << " band " << i;
            else
                EXPECT_GT (offset, -0.5) << c.name << " band " << i;
        }
    }
}

// The high bank's detectors hear the oversampled input at the level "Zero Latency" hears it.
TEST (NaturalPhasePath, OversampledDetectorsReadTheSameLevelAsAtTheHostRate)
{
    BandSettings bell = makeBand (shapeBell, slope12, 12000.0f, 0.0f, 1.0f);
    bell.dynamic = true;
    bell.threshold = 0.0f;
    const Bands bands = oneBand (bell);

    PathRig rig;
    rig.path->takeOverAll (bands, false, 10.0, 120.0);
    IirBandBank zeroLatency;
    zeroLatency.prepare (kRate);
    zeroLatency.load (bands, false, 10.0, 120.0);
    zeroLatency.takeOverAll();
    for (int b = 0; b < 200; ++b)
    {
        rig.play (bands, b * rig.block, [] (int k) { return tone (11000.0, 0.3, k); }, [] (int) { return 0.0; }, false);
        std::vector<double> x = rig.inputLeft, y = x;
        zeroLatency.process (x.data(), y.data(), rig.inputLeft.data(), rig.inputRight.data(), nullptr, nullptr, rig.block);
    }
    EXPECT_NEAR (rig.path->highBank().detector (0).levelDb, zeroLatency.detector (0).levelDb, 0.5);
}

} // namespace
} // namespace vorlen::test
