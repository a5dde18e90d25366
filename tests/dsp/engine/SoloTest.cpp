#include "EngineTestSupport.h"

#include "dsp/engine/SoloFilter.h"

#include <gtest/gtest.h>

namespace vorlen::test
{
namespace
{

// Steady-state peak of the left output for a sine through an engine with one band and a solo.
double soloedPeak (const BandSettings& band, double frequency, int soloBand, int character = characterClean)
{
    GlobalSettings globals;
    globals.soloBand = soloBand;
    globals.character = character;
    EqEngine engine;
    engine.prepare (kRate, 512, true);
    std::vector<float> l = sine (24000, frequency, kRate), r = l;
    run (engine, l, &r, oneBand (band), globals, 512);
    return maxAbs (l, 12000);
}

TEST (Solo, NotchPlaysWhatItRemoves)
{
    const BandSettings notch = makeBand (shapeNotch, slope12, 2000.0f, 0.0f, 2.0f);
    EXPECT_LT (soloedPeak (notch, 2000.0, -1), 0.01);
    EXPECT_NEAR (soloedPeak (notch, 2000.0, 0), 0.5, 0.01);  // band-passed dry signal
    EXPECT_LT (soloedPeak (notch, 200.0, 0), 0.05);
}

TEST (Solo, BellPlaysTheBandPassedProcessedSignal)
{
    const BandSettings bell = makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f);
    EXPECT_NEAR (soloedPeak (bell, 1000.0, 0), 0.5 * std::pow (10.0, 12.0 / 20.0), 0.02);
    EXPECT_LT (soloedPeak (bell, 10000.0, 0), 0.1);
}

TEST (Solo, TiltShelfPlaysTheWholeProcessedSignal)
{
    const BandSettings tilt = makeBand (shapeTiltShelf, slope12, 1000.0f, 12.0f, 0.7f);
    for (double f : { 100.0, 10000.0 })
        EXPECT_NEAR (soloedPeak (tilt, f, 0), soloedPeak (tilt, f, -1), 1e-6) << f;
}

TEST (Solo, InvalidOrSwitchedOffBandsAreNotSoloed)
{
    BandSettings bell = makeBand (shapeBell, slope12, 1000.0f, 12.0f, 1.0f);
    const double normal = soloedPeak (bell, 10000.0, -1);
    EXPECT_EQ (soloedPeak (bell, 10000.0, 5), normal);   // slot 5 is not used
    EXPECT_EQ (soloedPeak (bell, 10000.0, 24), normal);  // out of range
    bell.enabled = false;
    EXPECT_EQ (soloedPeak (bell, 10000.0, 0), soloedPeak (bell, 10000.0, -1));
}

TEST (Solo, CharacterIsOffWhileASoloIsAudible)
{
    // A soloed tilt shelf plays the whole processed signal, so the only difference "Warm"
    // could make is its own colour.
    const BandSettings tilt = makeBand (shapeTiltShelf, slope12, 1000.0f, 24.0f, 0.7f);
    EXPECT_EQ (soloedPeak (tilt, 5000.0, 0, characterWarm), soloedPeak (tilt, 5000.0, 0, characterClean));
    EXPECT_NE (soloedPeak (tilt, 5000.0, -1, characterWarm), soloedPeak (tilt, 5000.0, -1, characterClean));
}

TEST (Solo, PlacementsRouteTheZoneToTheRightChannels)
{
    // Band pass at 1 kHz on a 1 kHz sine: the zone is the sine itself, at the band's output.
    struct Case
    {
        int placement;
        float rightSign;
        double left, right;
    };
    const Case cases[] = {
        { placeStereo, 1.0f, 0.5, 0.5 },  { placeLeft, 1.0f, 0.5, 0.0 },  { placeRight, 1.0f, 0.0, 0.5 },
        { placeMid, 1.0f, 0.5, 0.5 },     { placeMid, -1.0f, 0.0, 0.0 },  { placeSide, -1.0f, 0.5, 0.5 },
        { placeSide, 1.0f, 0.0, 0.0 },
    };
    for (const Case& c : cases)
    {
        GlobalSettings globals;
        globals.soloBand = 3;
        Bands bands {};
        bands[3] = makeBand (shapeBandPass, slope12, 1000.0f, 0.0f, 1.0f, c.placement);
        EqEngine engine;
        engine.prepare (kRate, 512, true);
        std::vector<float> l = sine (24000, 1000.0, kRate), r = l;
        for (auto& v : r)
            v *= c.rightSign;
        run (engine, l, &r, bands, globals, 512);
        EXPECT_NEAR (maxAbs (l, 12000), c.left, 0.01) << c.placement << " " << c.rightSign;
        EXPECT_NEAR (maxAbs (r, 12000), c.right, 0.01) << c.placement << " " << c.rightSign;
    }
}

TEST (Solo, HandOverFadesTheOldSoloOutBeforeTheNewOneStarts)
{
    Bands bands {};
    bands[1] = makeBand (shapeBell, slope12, 500.0f, 6.0f, 1.0f);
    bands[4] = makeBand (shapeBell, slope12, 5000.0f, 6.0f, 1.0f);
    SoloFilter solo;
    solo.prepare (kRate);

    std::vector<double> wetL (32, 0.1), wetR (32, 0.1), dry (32, 0.1);
    auto chunk = [&] (int requested) {
        solo.process (wetL.data(), wetR.data(), dry.data(), dry.data(), 32, bands, requested);
    };

    for (int i = 0; i < 40; ++i)
        chunk (1);
    ASSERT_EQ (solo.currentBand(), 1);

    // 10 ms at 48 kHz is 15 chunks of 32 samples: band 2 stays until it is silent.
    int chunks = 0;
    while (solo.currentBand() == 1)
    {
        chunk (4);
        ++chunks;
        ASSERT_LE (chunks, 20);
    }
    EXPECT_GE (chunks, 15);
    EXPECT_LE (chunks, 17);
    EXPECT_FALSE (solo.audible());

    chunk (4);
    EXPECT_EQ (solo.currentBand(), 4);
    EXPECT_TRUE (solo.audible());
}

} // namespace
} // namespace vorlen::test
