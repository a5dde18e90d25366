#include "EngineTestSupport.h"

#include "dsp/dynamics/BandDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// The detectors and gain computer on their own: what level they read from which signal, how
// fast they follow it, where an automatic threshold settles and what offset comes out.

namespace vorlen::test
{
namespace
{

// The amplitude is the sine's peak, so 1.0 is full scale and has a mean square of 0.5.
std::vector<double> tone (int length, double frequency, double amplitude)
{
    std::vector<double> x (static_cast<std::size_t> (length));
    for (std::size_t k = 0; k < x.size(); ++k)
        x[k] = amplitude * std::sin (2.0 * std::numbers::pi * frequency * static_cast<double> (k) / kRate);
    return x;
}

std::vector<double> scaled (std::vector<double> x, double factor)
{
    for (auto& v : x)
        v *= factor;
    return x;
}

// Peak amplitude in dB, the scale on which the detector reads a full-scale sine as 0; 0.25 gives
// about -12.04.
double amplitudeDb (double amplitude)
{
    return 20.0 * std::log10 (amplitude);
}

// A dynamic band; a flat tilt has no zone filter, so its detector reads the signal itself.
BandSettings dynamicBand (int shape = shapeFlatTilt, int placement = placeStereo)
{
    // No range is set here, so the -6 dB offsets expected further down depend on the one makeBand
    // leaves in the band.
    BandSettings b = makeBand (shape, slope12, 1000.0f, 0.0f, 1.0f, placement);
    b.dynamic = true;
    return b;
}

// Borrowed pointers, so the vectors must outlive the run. A null entry means the channel is
// absent, which is not the same as a silent one. The left channel is required: its size sets the
// length of the run, and the others must be at least as long.
struct Signals
{
    const std::vector<double>* left = nullptr;
    const std::vector<double>* right = nullptr;
    const std::vector<double>* sidechainLeft = nullptr;
    const std::vector<double>* sidechainRight = nullptr;
};

class Dynamics : public ::testing::Test
{
protected:
    // Tests with several cases call this again to start each one with a new detector. It does not
    // touch bands, attackMs or releaseMs, so a case has to set those itself.
    void SetUp() override
    {
        dynamics = std::make_unique<BandDynamics>();
        dynamics->prepare (kRate);
        dynamics->publishTo (&readout);
    }

    // Runs the signals chunk by chunk; after each chunk, watch sees its index.
    template <typename Watch>
    void run (const Signals& s, Watch watch)
    {
        // Worked out once per run, so a watcher that changed a band's frequency or Q would leave
        // these logarithms stale.
        double logFrequencies[kNumBands], logQs[kNumBands];
        for (std::size_t i = 0; i < kNumBands; ++i)
        {
            logFrequencies[i] = std::log (static_cast<double> (bands[i].frequency));
            logQs[i] = std::log (static_cast<double> (bands[i].q));
        }

        // Keeps an absent channel null instead of adding an offset to a null pointer.
        const auto at = [] (const std::vector<double>* x, int offset) { return x != nullptr ? x->data() + offset : nullptr; };
        const int length = static_cast<int> (s.left->size());
        for (int start = 0, chunk = 0; start < length; start += kChunk, ++chunk)
        {
            // The last chunk may be shorter than kChunk, and the minimum keeps detect from reading
            // past the end of the vectors.
            dynamics->detect (bands.data(), logFrequencies, logQs, attackMs, releaseMs, at (s.left, start),
                              at (s.right, start), at (s.sidechainLeft, start), at (s.sidechainRight, start),
                              std::min (kChunk, length - start));
            watch (chunk);
        }
    }

    void run (const Signals& s)
    {
        run (s, [] (int) {});
    }

    // Band 0 is the one these tests configure; the other entries of bands keep their defaults and
    // are still passed to detect.
    const DynamicsDetector& detector() const { return dynamics->detector (0); }

    std::unique_ptr<BandDynamics> dynamics;
    DynamicsReadout readout;
    Bands bands {};
    double attackMs = 10.0;
    double releaseMs = 120.0;
};

TEST (GainComputer, StaticCurve)
{
    struct Point
    {
        double overThreshold, range, offset;
    };
    // The offset grows by half a dB per dB over the threshold and stops at the range: 10 over
    // gives 5, 20 over gives 6, not 10. A 6 dB knee rounds the corner, starting 3 dB below the
    // threshold, with (over + 3)² / 24 inside it: 0 over gives 9 / 24 = 0.375 and 3 over gives 36
    // / 24 = 1.5. The sign of the range sets the direction, and a range of 0 gives no offset.
    const Point points[] = {
        { -10.0, -6.0, 0.0 }, { -3.0, -6.0, 0.0 },  { 0.0, -6.0, -0.375 }, { 3.0, -6.0, -1.5 },
        { 10.0, -6.0, -5.0 }, { 20.0, -6.0, -6.0 }, { 0.0, 6.0, 0.375 },    { 10.0, 6.0, 5.0 },
        { 20.0, 6.0, 6.0 },   { -4.0, 6.0, 0.0 },   { 20.0, 0.0, 0.0 },     { 1.0, -12.0, -16.0 / 24.0 },
    };
    for (const auto& p : points)
        EXPECT_NEAR (DynamicsDetector::gainOffsetDb (-30.0 + p.overThreshold, -30.0, p.range), p.offset, 1e-12)
            << p.overThreshold << " dB over, range " << p.range;
}

TEST_F (Dynamics, SilenceReadsMinus240AndMovesNothing)
{
    bands[0] = dynamicBand (shapeBell);
    // Even a threshold this low is 40 dB above the reading for silence, so the offset must be
    // exactly 0.
    bands[0].threshold = -200.0f;
    const std::vector<double> silence (4800, 0.0);
    run ({ &silence, &silence });
    EXPECT_EQ (detector().envelope, 0.0);
    // The logarithm of an envelope of 0 would be minus infinity, so the reading has to stop at a
    // finite floor.
    EXPECT_DOUBLE_EQ (detector().levelDb, -240.0);
    EXPECT_FLOAT_EQ (readout.dynLevelDb[0].load(), -240.0f);
    EXPECT_EQ (detector().offsetDb, 0.0);
}

// Attack and release are time constants of the mean-square envelope: after a step it has
// covered 1 - 1/e of the way once the set time has passed, give or take one chunk.
TEST_F (Dynamics, AttackAndReleaseAreTimeConstants)
{
    for (const auto& [attack, release] : { std::pair { 5.0, 50.0 }, std::pair { 20.0, 300.0 }, std::pair { 1.0, 10.0 } })
    {
        SetUp();
        attackMs = attack;
        releaseMs = release;
        bands[0] = dynamicBand();

        const int on = static_cast<int> (kRate);
        std::vector<double> step (static_cast<std::size_t> (2 * on), 0.0);
        // One second at a constant 0.5, whose mean square is 0.25, then one second of zeros. Both
        // are long against the slowest settings, 20 ms up and 300 ms down. The flat tilt matters
        // here, since a zone filter would reshape the step.
        std::fill (step.begin(), step.begin() + on, 0.5);
        const double power = 0.25;

        // -1 means not crossed yet, so the first chunk past each mark is the one recorded. The
        // marks are about 0.158 on the way up and 0.092 on the way down.
        int risen = -1, fallen = -1;
        run ({ &step }, [&] (int chunk) {
            const double e = detector().envelope;
            if (risen < 0 && e >= power * (1.0 - 1.0 / std::numbers::e))
                risen = chunk;
            // The envelope is also below this mark at the very start of the rise, so the search
            // waits until the signal has stopped.
            if (chunk * kChunk >= on && fallen < 0 && e <= power / std::numbers::e)
                fallen = chunk - on / kChunk;
        });

        const double chunkMs = 1000.0 * kChunk / kRate;
        // The watcher runs after its chunk has been processed, so chunk index n means that n + 1
        // chunks have passed.
        EXPECT_NEAR ((risen + 1) * chunkMs, attack, chunkMs) << attack;
        EXPECT_NEAR ((fallen + 1) * chunkMs, release, chunkMs) << release;
    }
}

// With equal attack and release the envelope is the signal's mean square, and a full-scale sine
// reads 0 dB. Attack faster than release rides the peaks of the squared sine: with the default
// 10 and 120 ms a steady 1 kHz sine reads about 2.2 dB above its mean power.
TEST_F (Dynamics, SineInTheZoneReadsItsPowerWithEqualBallistics)
{
    bands[0] = dynamicBand (shapeBell);
    const auto sine = tone (48000, 1000.0, 1.0);

    for (const auto& [attack, release, reads] : { std::tuple { 50.0, 50.0, 0.0 }, std::tuple { 10.0, 10.0, 0.0 },
                                                  std::tuple { 10.0, 120.0, 2.2 } })
    {
        SetUp();
        attackMs = attack;
        releaseMs = release;
        double low = 1e9, high = -1e9;
        run ({ &sine, &sine }, [&] (int chunk) {
            // Leaves out the start, where the envelope is still rising. After that the lowest and
            // highest readings must both be near the target, which also limits the ripple.
            if (chunk * kChunk > 24000)
            {
                low = std::min (low, detector().levelDb);
                high = std::max (high, detector().levelDb);
            }
        });
        EXPECT_NEAR (low, reads, 0.25) << attack << "/" << release;
        EXPECT_NEAR (high, reads, 0.25) << attack << "/" << release;
    }
}

TEST_F (Dynamics, SourceAndPlacement)
{
    // Left at full scale, right at a quarter: every placement reads its own mix.
    const auto full = tone (9600, 500.0, 1.0);
    const auto quarter = scaled (full, 0.25);
    const auto silence = std::vector<double> (full.size(), 0.0);
    // Equal times make the level read the mean power without the lift that a faster attack brings.
    attackMs = releaseMs = 20.0;

    struct Case
    {
        const char* name;
        int placement;
        bool external;
        Signals signals;
        double reads;
    };
    // Mid is (1 + 0.25) / 2 = 0.625 and side is (1 - 0.25) / 2 = 0.375. With one channel, both
    // placements read that channel at full level. An external band falls back to its own input
    // when the sidechain is null, but a sidechain that is present and silent is taken as it is and
    // reads -240.
    const Case cases[] = {
        { "stereo: the louder channel", placeStereo, false, { &full, &quarter }, 0.0 },
        { "left", placeLeft, false, { &full, &quarter }, 0.0 },
        { "right", placeRight, false, { &full, &quarter }, amplitudeDb (0.25) },
        { "mid", placeMid, false, { &full, &quarter }, amplitudeDb (0.625) },
        { "side", placeSide, false, { &full, &quarter }, amplitudeDb (0.375) },
        { "side of one channel is that channel", placeSide, false, { &quarter }, amplitudeDb (0.25) },
        { "mid of one channel is that channel", placeMid, false, { &quarter }, amplitudeDb (0.25) },
        { "external with a sidechain", placeStereo, true, { &silence, &silence, &full, &quarter }, 0.0 },
        { "external, side of the sidechain", placeSide, true, { &silence, &silence, &full, &quarter },
          amplitudeDb (0.375) },
        { "external with a mono sidechain", placeRight, true, { &silence, &silence, &quarter }, amplitudeDb (0.25) },
        { "external without a sidechain", placeStereo, true, { &quarter, &quarter }, amplitudeDb (0.25) },
        { "sidechain present, not external", placeStereo, false, { &quarter, &quarter, &full, &full },
          amplitudeDb (0.25) },
        { "external, sidechain silent", placeStereo, true, { &full, &full, &silence, &silence }, -240.0 },
    };

    for (const auto& c : cases)
    {
        SetUp();
        // The 500 Hz tone is away from the band's 1000 Hz, so a shape without a zone filter is
        // needed to read its full level.
        bands[0] = dynamicBand (shapeFlatTilt, c.placement);
        bands[0].externalSidechain = c.external;
        run (c.signals);
        EXPECT_NEAR (detector().levelDb, c.reads, 0.05) << c.name;
        EXPECT_FLOAT_EQ (readout.dynLevelDb[0].load(), static_cast<float> (detector().levelDb)) << c.name;
    }
}

TEST_F (Dynamics, OnlyDynamicBandsOfShapesWithAGainMove)
{
    const auto loud = tone (4800, 1000.0, 1.0);
    struct Case
    {
        const char* name;
        BandSettings band;
        bool moves;
    };
    // Takes the band by value, so each table entry changes its own copy.
    auto with = [] (BandSettings b, auto change) {
        change (b);
        return b;
    };
    const Case cases[] = {
        { "bell", dynamicBand (shapeBell), true },
        { "low shelf", dynamicBand (shapeLowShelf), true },
        { "high shelf", dynamicBand (shapeHighShelf), true },
        { "tilt shelf", dynamicBand (shapeTiltShelf), true },
        { "flat tilt", dynamicBand (shapeFlatTilt), true },
        { "low cut", dynamicBand (shapeLowCut), false },
        { "high cut", dynamicBand (shapeHighCut), false },
        { "notch", dynamicBand (shapeNotch), false },
        { "band pass", dynamicBand (shapeBandPass), false },
        { "spectral bell", with (dynamicBand (shapeBell), [] (BandSettings& b) { b.spectral = true; }), false },
        { "static bell", with (dynamicBand (shapeBell), [] (BandSettings& b) { b.dynamic = false; }), false },
        { "bell switched off", with (dynamicBand (shapeBell), [] (BandSettings& b) { b.enabled = false; }), false },
    };

    for (const auto& c : cases)
    {
        SetUp();
        bands[0] = c.band;
        // A full-scale tone is up to 40 dB over this threshold. Half of that is well past the 6 dB
        // range, so the offset ends exactly at -6 even if a shape's zone filter takes some level
        // away; 12 dB over would be enough.
        bands[0].threshold = -40.0f;
        run ({ &loud, &loud });
        if (c.moves)
            EXPECT_NEAR (detector().offsetDb, -6.0, 1e-9) << c.name;
        else
            EXPECT_EQ (detector().offsetDb, 0.0) << c.name;
        EXPECT_FLOAT_EQ (readout.dynOffsetDb[0].load(), static_cast<float> (detector().offsetDb)) << c.name;
    }
}

TEST_F (Dynamics, TurningDynamicOffZeroesTheOffsetAtOnce)
{
    bands[0] = dynamicBand (shapeBell);
    bands[0].threshold = -40.0f;
    const auto loud = tone (4800, 1000.0, 1.0);
    run ({ &loud, &loud });
    ASSERT_NEAR (detector().offsetDb, -6.0, 1e-9);

    // There is no SetUp in between, so the detector enters the next run still holding its -6 dB. A
    // single chunk must clear it, with no release ramp.
    bands[0].dynamic = false;
    const std::vector<double> chunk (loud.begin(), loud.begin() + kChunk);
    run ({ &chunk, &chunk });
    EXPECT_EQ (detector().offsetDb, 0.0);
    EXPECT_EQ (readout.dynOffsetDb[0].load(), 0.0f);
}

// A band that is not dynamic is looked at once after each change of its settings or of where it
// publishes, and passed by otherwise; a dynamic band in every chunk.
TEST_F (Dynamics, StaticBandsAreLookedAtOnceAfterEachChange)
{
    for (int i = 0; i < kNumBands; ++i)
        bands[static_cast<std::size_t> (i)] = makeBand (shapeBell, slope12, 100.0f + 500.0f * static_cast<float> (i), 3.0f, 1.0f);
    bands[0] = dynamicBand (shapeBell);
    const auto loud = tone (10 * kChunk, 1000.0, 1.0);
    const std::vector<double> chunk (loud.begin(), loud.begin() + kChunk);
    const auto looksOver = [&] (const std::vector<double>& x) {
        const long long before = dynamics->bandsLookedAt();
        run ({ &x, &x });
        return dynamics->bandsLookedAt() - before;
    };

    EXPECT_EQ (looksOver (loud), kNumBands + 9);
    EXPECT_EQ (looksOver (loud), 10);

    bands[5].gain = -2.0f;
    EXPECT_EQ (looksOver (chunk), 2);
    EXPECT_EQ (looksOver (chunk), 1);

    // Turned dynamic and back: its offset goes back to 0 and is published as such.
    bands[6].dynamic = true;
    bands[6].frequency = 1000.0f;
    bands[6].threshold = -40.0f;
    looksOver (loud);
    ASSERT_LT (readout.dynOffsetDb[6].load(), -1.0f);
    bands[6].dynamic = false;
    EXPECT_EQ (looksOver (chunk), 2);
    EXPECT_EQ (readout.dynOffsetDb[6].load(), 0.0f);

    // Another readout, or the same one under a mask, hears every band once more.
    DynamicsReadout other;
    for (auto& offset : other.dynOffsetDb)
        offset.store (7.0f);
    dynamics->publishTo (&other);
    EXPECT_EQ (looksOver (chunk), kNumBands);
    for (int i = 0; i < kNumBands; ++i)
        EXPECT_EQ (other.dynOffsetDb[static_cast<std::size_t> (i)].load(), i == 0 ? other.dynOffsetDb[0].load() : 0.0f) << i;

    std::array<bool, kNumBands> mask {};
    mask[9] = true;
    dynamics->publishTo (&readout, &mask);
    looksOver (chunk);
    readout.dynOffsetDb[10].store (7.0f);
    mask[10] = true;
    EXPECT_EQ (looksOver (chunk), 2);
    EXPECT_EQ (readout.dynOffsetDb[10].load(), 0.0f);

    dynamics->reset();
    EXPECT_EQ (looksOver (chunk), kNumBands);
}

// An automatic threshold settles 4 dB above the zone's level, so a steady signal is left alone;
// a jump of 10 dB then gives about half of 6 dB over, less as the attack and the average follow.
// Silence below -90 dB leaves the threshold where the music left it.
TEST_F (Dynamics, AutoThresholdFollowsTheZoneAverage)
{
    bands[0] = dynamicBand (shapeBell);
    bands[0].autoThreshold = true;
    // If it were used, the -20 dB tone would be 80 dB over and the offset would go to -6 instead
    // of staying at 0.
    bands[0].threshold = -100.0f;  // not in use
    attackMs = releaseMs = 20.0;

    // Before any signal the threshold is already defined, 4 dB above a starting average of -60.
    EXPECT_FLOAT_EQ (static_cast<float> (detector().thresholdDb (bands[0])), -56.0f);

    // Twenty seconds give the slow average time to come within 0.01 dB of the level.
    const auto steady = tone (20 * 48000, 1000.0, 0.1);
    run ({ &steady, &steady });
    const double level = detector().levelDb;
    EXPECT_NEAR (level, -20.0, 0.1);
    EXPECT_NEAR (readout.dynThresholdDb[0].load(), level + 4.0, 0.01);
    // The signal is 4 dB under its threshold and the knee begins 3 dB under it, so the offset is
    // exactly 0, not just small.
    EXPECT_EQ (detector().offsetDb, 0.0);

    // The factor √10 in amplitude is 10 dB, which takes the level to about -10 against a threshold
    // near -16. That is 6 dB over and gives at most -3 dB.
    const auto louder = tone (4800, 1000.0, 0.1 * std::pow (10.0, 0.5));
    double deepest = 0.0;
    run ({ &louder, &louder }, [&] (int) { deepest = std::min (deepest, detector().offsetDb); });
    EXPECT_LT (deepest, -2.6);
    EXPECT_GT (deepest, -3.0);

    const std::vector<double> silence (10 * 48000, 0.0);
    double leftAt = 0.0;
    bool below = false;
    run ({ &silence, &silence }, [&] (int) {
        // With a 20 ms release the level falls about 4.3 dB every 20 ms, so it takes roughly 0.4 s
        // to get here from -10 dB. The average may still move until then; the value noted at the
        // first chunk under -90 must be unchanged at the end of the ten seconds.
        if (! below && detector().levelDb <= -90.0)
        {
            below = true;
            leftAt = readout.dynThresholdDb[0].load();
        }
    });
    ASSERT_TRUE (below);
    EXPECT_EQ (readout.dynThresholdDb[0].load(), leftAt);
    // The threshold must not have gone back to its starting value either.
    EXPECT_GT (leftAt, -56.0);
}

TEST_F (Dynamics, NonFiniteInputDoesNotHoldTheDetector)
{
    bands[0] = dynamicBand (shapeBell);
    // One chunk is enough: an infinity kept in a recursive filter or envelope would never decay.
    std::vector<double> bad (kChunk, std::numeric_limits<double>::infinity());
    run ({ &bad, &bad });
    const std::vector<double> silence (4800, 0.0);
    run ({ &silence, &silence });
    // At the default 120 ms release, 4800 silent samples would lower a leftover finite envelope by
    // only a few dB, so reading the floor shows that nothing of the bad chunk was kept.
    EXPECT_DOUBLE_EQ (detector().levelDb, -240.0);
    EXPECT_EQ (detector().offsetDb, 0.0);
}

} // namespace
} // namespace vorlen::test
