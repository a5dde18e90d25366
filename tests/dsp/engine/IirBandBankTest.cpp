#include "EngineTestSupport.h"

#include "dsp/dynamics/DynamicsReadout.h"
#include "dsp/engine/IirBandBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorlen::test
{
namespace
{

constexpr int kFadeChunks = 15;  // 10 ms at 48 kHz in 32-sample chunks

class BankFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bank.prepare (kRate);
        bands[0] = makeBand (shapeBell, slope12, 1000.0f, 6.0f, 1.0f);
        bank.load (bands, false, 10.0, 120.0);
        bank.takeOverAll();
    }

    // Runs one chunk of a sine so that the filters have something to work on.
    void chunk()
    {
        std::vector<double> l (kChunk), r (kChunk);
        for (int k = 0; k < kChunk; ++k)
            l[static_cast<std::size_t> (k)] = r[static_cast<std::size_t> (k)] = std::sin (0.1 * (position + k));
        position += kChunk;
        bank.load (bands, false, 10.0, 120.0);
        bank.process (l.data(), r.data(), l.data(), r.data(), nullptr, nullptr, kChunk);
    }

    IirBandBank bank;
    Bands bands {};
    int position = 0;
};

TEST_F (BankFixture, TakeOverRunsAtFullMixAtOnce)
{
    EXPECT_EQ (bank.band (0).mix, 1.0);
    EXPECT_TRUE (bank.band (0).activeOn);
    EXPECT_EQ (bank.band (1).mix, 0.0);
    EXPECT_FALSE (bank.band (1).activeOn);
}

TEST_F (BankFixture, ShapeChangeFadesOutThenTakesOverAndFadesIn)
{
    chunk();
    bands[0].shape = shapeHighShelf;

    int fadeOut = 0;
    double previous = 1.0;
    while (bank.band (0).pending || fadeOut == 0)
    {
        chunk();
        ++fadeOut;
        ASSERT_LE (fadeOut, kFadeChunks + 2);
        if (! bank.band (0).pending)
            break;
        EXPECT_EQ (bank.band (0).active.shape, shapeBell);
        EXPECT_LT (bank.band (0).mix, previous);
        previous = bank.band (0).mix;
    }

    // Taken over in the chunk after the fade-out ends: new structure, fresh design, fading in.
    EXPECT_GE (fadeOut, kFadeChunks + 1);
    EXPECT_EQ (bank.band (0).active.shape, shapeHighShelf);
    EXPECT_NEAR (bank.band (0).mix, 1.0 / kFadeChunks, 1e-12);
    EXPECT_EQ (bank.band (0).chunksSinceDesign, 0);

    for (int i = 0; i < kFadeChunks + 1; ++i)
        chunk();
    EXPECT_EQ (bank.band (0).mix, 1.0);
}

TEST_F (BankFixture, SwitchingOffFadesOutAndBackOnFadesIn)
{
    bands[0].enabled = false;
    int chunks = 0;
    while (bank.band (0).activeOn && chunks < 100)
    {
        chunk();
        ++chunks;
    }
    EXPECT_GE (chunks, kFadeChunks + 1);
    EXPECT_LE (chunks, kFadeChunks + 2);
    EXPECT_EQ (bank.band (0).mix, 0.0);

    bands[0].enabled = true;
    chunk();
    EXPECT_TRUE (bank.band (0).activeOn);
    EXPECT_NEAR (bank.band (0).mix, 1.0 / kFadeChunks, 1e-12);
}

TEST_F (BankFixture, FrequencyGlidesInLogFrequencyWithoutFading)
{
    chunk();
    bands[0].frequency = 2000.0f;
    const double from = std::log (1000.0);
    const double to = std::log (2000.0);
    const double alpha = 1.0 - std::exp (-kChunk / (0.015 * kRate));

    for (int i = 1; i <= 20; ++i)
    {
        chunk();
        EXPECT_EQ (bank.band (0).mix, 1.0);
        EXPECT_FALSE (bank.band (0).pending);
        EXPECT_NEAR (bank.band (0).logFrequency.value, to + (from - to) * std::pow (1.0 - alpha, i), 1e-9);
        EXPECT_NEAR (bank.band (0).designedLogFrequency, bank.band (0).logFrequency.value, 1e-12);
    }

    // 15 ms later (22.5 chunks) the glide has covered 1 - 1/e of the way.
    for (int i = 0; i < 1000; ++i)
        chunk();
    EXPECT_EQ (bank.band (0).logFrequency.value, to);
}

TEST_F (BankFixture, LongCascadesRedesignEveryFourthChunkWhileGliding)
{
    bands[1] = makeBand (shapeHighCut, slopeBrickwall, 8000.0f, 0.0f, 0.7071f);  // 16 biquads
    bands[2] = makeBand (shapeLowShelf, slope72, 200.0f, 6.0f, 0.7f);             // 6 biquads
    chunk();
    chunk();
    ASSERT_EQ (bank.band (1).filter.sectionCount, 16);
    ASSERT_EQ (bank.band (2).filter.sectionCount, 6);

    bands[1].frequency = 4000.0f;
    bands[2].frequency = 400.0f;
    std::vector<int> longDesigns, shortDesigns;
    for (int i = 0; i < 12; ++i)
    {
        const double longBefore = bank.band (1).designedLogFrequency;
        const double shortBefore = bank.band (2).designedLogFrequency;
        chunk();
        longDesigns.push_back (bank.band (1).designedLogFrequency != longBefore ? 1 : 0);
        shortDesigns.push_back (bank.band (2).designedLogFrequency != shortBefore ? 1 : 0);
    }

    // The static chunk before the glide already counts towards the four.
    EXPECT_EQ (longDesigns, (std::vector<int> { 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0 }));
    EXPECT_EQ (shortDesigns, std::vector<int> (12, 1));
}

TEST_F (BankFixture, StaticBandIsNotRedesigned)
{
    chunk();
    const Biquad before = bank.band (0).filter.biquads[0];
    for (int i = 0; i < 10; ++i)
        chunk();
    EXPECT_EQ (bank.band (0).chunksSinceDesign, 10);
    EXPECT_EQ (bank.band (0).filter.biquads[0].b1, before.b1);
}

// A band that rests (off and silent) is skipped by the chunks: when it comes back, after its
// settings changed while it was off, it must run exactly as a band that was never on, and while
// it rests its dynamics offset must read and show 0.
// A bank at four times the rate runs four chunks in the time of one at the base rate: it
// redesigns a moving band no more often than the base rate would, every fourth chunk, and a long
// cascade every sixteenth.
TEST (IirBandBankOversampled, RedesignsMovingBandsAtTheBaseRatesChunkRate)
{
    IirBandBank bank;
    bank.prepare (4.0 * kRate, 4);
    Bands bands {};
    bands[0] = makeBand (shapeLowShelf, slope72, 200.0f, 6.0f, 0.7f);              // 6 biquads
    bands[1] = makeBand (shapeHighCut, slopeBrickwall, 8000.0f, 0.0f, 0.7071f);    // 16 biquads
    bank.load (bands, false, 10.0, 120.0);
    bank.takeOverAll();

    std::vector<double> l (kChunk, 0.0), r (kChunk, 0.0);
    const auto chunk = [&] {
        bank.load (bands, false, 10.0, 120.0);
        bank.process (l.data(), r.data(), l.data(), r.data(), nullptr, nullptr, kChunk);
    };
    chunk();
    bands[0].frequency = 400.0f;
    bands[1].frequency = 4000.0f;

    std::vector<int> shortDesigns, longDesigns;
    for (int i = 0; i < 32; ++i)
    {
        const double shortBefore = bank.band (0).designedLogFrequency;
        const double longBefore = bank.band (1).designedLogFrequency;
        chunk();
        shortDesigns.push_back (bank.band (0).designedLogFrequency != shortBefore ? 1 : 0);
        longDesigns.push_back (bank.band (1).designedLogFrequency != longBefore ? 1 : 0);
    }

    // Counted from the design in the chunk before the glide.
    std::vector<int> everyFourth (32, 0), everySixteenth (32, 0);
    for (int i = 3; i < 32; i += 4)
        everyFourth[static_cast<std::size_t> (i)] = 1;
    for (int i = 15; i < 32; i += 16)
        everySixteenth[static_cast<std::size_t> (i)] = 1;
    EXPECT_EQ (shortDesigns, everyFourth);
    EXPECT_EQ (longDesigns, everySixteenth);
}

TEST (IirBandBankRest, BandSwitchedOnAfterALongRestRunsAsIfNeverOn)
{
    IirBandBank rested, fresh;
    DynamicsReadout readout;
    rested.publishDynamicsTo (&readout);
    Bands bands {};
    bands[0] = makeBand (shapeBell, slope12, 300.0f, 6.0f, 1.0f);
    Bands restedBands = bands;
    restedBands[2] = makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f);
    restedBands[2].dynamic = true;
    restedBands[2].threshold = -60.0f;
    for (auto* bank : { &rested, &fresh })
        bank->prepare (kRate);
    rested.load (restedBands, false, 10.0, 120.0);
    fresh.load (bands, false, 10.0, 120.0);
    rested.takeOverAll();
    fresh.takeOverAll();

    int position = 0;
    std::vector<double> l[2], r[2];
    const auto block = [&] (int n) {
        rested.load (restedBands, false, 10.0, 120.0);
        fresh.load (bands, false, 10.0, 120.0);
        for (int c = 0; c < 2; ++c)
        {
            l[c].resize (static_cast<std::size_t> (n));
            r[c].resize (static_cast<std::size_t> (n));
            for (int k = 0; k < n; ++k)
            {
                l[c][static_cast<std::size_t> (k)] = std::sin (0.1 * (position + k));
                r[c][static_cast<std::size_t> (k)] = std::cos (0.07 * (position + k));
            }
        }
        position += n;
        rested.process (l[0].data(), r[0].data(), l[0].data(), r[0].data(), nullptr, nullptr, n);
        fresh.process (l[1].data(), r[1].data(), l[1].data(), r[1].data(), nullptr, nullptr, n);
    };

    for (int i = 0; i < 10; ++i)
        block (256);
    ASSERT_LT (rested.dynamicOffsetDb (2), -1.0);
    ASSERT_LT (readout.dynOffsetDb[2].load(), -1.0f);

    restedBands[2].enabled = false;
    for (int i = 0; i < 40; ++i)
    {
        // Changed while off, in both structure and values.
        if (i == 20)
        {
            restedBands[2] = makeBand (shapeHighShelf, slope24, 5000.0f, -3.0f, 0.7f, placeMid);
            restedBands[2].enabled = false;
        }
        block (i % 3 == 0 ? 37 : 512);
    }
    EXPECT_TRUE (rested.band (2).resting);
    EXPECT_EQ (rested.band (2).active.shape, shapeHighShelf);
    EXPECT_EQ (rested.dynamicOffsetDb (2), 0.0);
    EXPECT_EQ (readout.dynOffsetDb[2].load(), 0.0f);

    restedBands[2].enabled = true;
    bands[2] = restedBands[2];
    for (int i = 0; i < 20; ++i)
    {
        block (i % 2 == 0 ? 64 : 100);
        for (std::size_t k = 0; k < l[0].size(); ++k)
        {
            ASSERT_EQ (l[0][k], l[1][k]) << "block " << i << ", sample " << k;
            ASSERT_EQ (r[0][k], r[1][k]) << "block " << i << ", sample " << k;
        }
    }
    EXPECT_TRUE (rested.band (2).activeOn);
    EXPECT_EQ (rested.band (2).mix, 1.0);
}

// A block runs chunk by chunk until every band is still, and the rest in long spans. Against a
// bank that never goes still (it has one more band, dynamic, placed on the side, which a mono
// block neither filters nor lets rest), the output must agree bit for bit while bands glide and
// settle within a block, fade out and rest, turn dynamic and back, and so must the records the
// chunks keep: mixes, rests, chunks since each design and published offsets.
TEST (IirBandBankSpans, StillBlocksRunAsTheirChunksWould)
{
    IirBandBank spans, chunks;
    DynamicsReadout spansReadout, chunksReadout;
    spans.publishDynamicsTo (&spansReadout);
    chunks.publishDynamicsTo (&chunksReadout);
    constexpr int kListener = kNumBands - 1;
    Bands bands {};
    for (int i = 0; i < 12; ++i)
        bands[static_cast<std::size_t> (i)] = makeBand (i % 3 == 0 ? shapeBell : shapeHighShelf, slope12,
                                                        60.0f * std::pow (1.6f, static_cast<float> (i)),
                                                        i % 2 == 0 ? 4.0f : -3.0f, 0.8f);
    bands[5] = makeBand (shapeLowCut, slope96, 40.0f, 0.0f, 0.7f);
    const auto load = [&] {
        auto withListener = bands;
        withListener[kListener] = makeBand (shapeBell, slope12, 2000.0f, 0.0f, 1.0f, placeSide);
        withListener[kListener].dynamic = true;
        spans.load (bands, false, 10.0, 120.0);
        chunks.load (withListener, false, 10.0, 120.0);
    };
    for (auto* bank : { &spans, &chunks })
        bank->prepare (kRate);
    load();
    spans.takeOverAll();
    chunks.takeOverAll();

    struct Step
    {
        int block;
        void (*change) (Bands&);
    };
    const Step steps[] = {
        { 4096, nullptr },
        { 1000, [] (Bands& b) { b[3].frequency *= 1.5f; b[5].frequency = 90.0f; } },  // glides settle within blocks
        { 4096, nullptr },
        { 37, nullptr },
        { 4096, nullptr },
        { 4096, [] (Bands& b) { b[7].enabled = false; } },  // fades out, then rests
        { 512, [] (Bands& b) { b[9].dynamic = true; b[9].threshold = -50.0f; } },
        { 4096, nullptr },
        { 512, [] (Bands& b) { b[9].dynamic = false; } },
        { 333, [] (Bands& b) { b[7].enabled = true; b[7].shape = shapeBell; } },
        { 4096, nullptr },
        { 4096, nullptr },
    };

    int position = 0;
    for (std::size_t s = 0; s < std::size (steps); ++s)
    {
        if (steps[s].change != nullptr)
            steps[s].change (bands);
        load();
        const int n = steps[s].block;
        std::vector<double> in (static_cast<std::size_t> (n));
        for (int k = 0; k < n; ++k)
            in[static_cast<std::size_t> (k)] = 0.3 * std::sin (0.013 * (position + k)) + 0.2 * std::sin (0.41 * (position + k));
        position += n;
        auto outSpans = in, outChunks = in;
        spans.process (outSpans.data(), nullptr, in.data(), nullptr, nullptr, nullptr, n);
        chunks.process (outChunks.data(), nullptr, in.data(), nullptr, nullptr, nullptr, n);

        for (std::size_t k = 0; k < in.size(); ++k)
            ASSERT_EQ (outSpans[k], outChunks[k]) << "step " << s << ", sample " << k;
        for (int i = 0; i < kListener; ++i)
        {
            const auto& a = spans.band (i);
            const auto& b = chunks.band (i);
            const auto index = static_cast<std::size_t> (i);
            EXPECT_EQ (a.mix, b.mix) << "step " << s << ", band " << i;
            EXPECT_EQ (a.resting, b.resting) << "step " << s << ", band " << i;
            EXPECT_EQ (a.chunksSinceDesign, b.chunksSinceDesign) << "step " << s << ", band " << i;
            EXPECT_EQ (spans.dynamicOffsetDb (i), chunks.dynamicOffsetDb (i)) << "step " << s << ", band " << i;
            EXPECT_EQ (spansReadout.dynOffsetDb[index].load(), chunksReadout.dynOffsetDb[index].load()) << "step " << s;
        }
    }
    EXPECT_TRUE (spans.band (20).resting);
    EXPECT_EQ (spans.band (9).mix, 1.0);
    EXPECT_EQ (spans.dynamicOffsetDb (9), 0.0);
}

} // namespace
} // namespace vorlen::test
