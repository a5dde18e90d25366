#include "EngineTestSupport.h"

#include "dsp/engine/AutoGain.h"

#include <gtest/gtest.h>

namespace vorlen::test
{
namespace
{

double autoGainOf (const Bands& bands, bool gainQ = false)
{
    AutoGain autoGain;
    return autoGain.update (bands, gainQ);
}

Bands filled (const BandSettings& b)
{
    Bands bands {};
    bands.fill (b);
    return bands;
}

TEST (AutoGain, BoostGivesSmallerNegativeCompensation)
{
    const double db = autoGainOf (oneBand (makeBand (shapeBell, slope12, 1000.0f, 6.0f, 1.0f)));
    EXPECT_LT (db, -0.1);
    EXPECT_GT (db, -6.0);
}

TEST (AutoGain, CutsNotchesAndBandPassesAreIgnored)
{
    for (int shape : { shapeLowCut, shapeHighCut, shapeNotch, shapeBandPass })
        EXPECT_EQ (autoGainOf (oneBand (makeBand (shape, slope24, 500.0f, 12.0f, 1.0f))), 0.0) << shape;
}

TEST (AutoGain, SaturatesAtTwentyFourDecibels)
{
    EXPECT_EQ (autoGainOf (filled (makeBand (shapeLowShelf, slope12, 20000.0f, 30.0f, 0.7f))), -24.0);
    EXPECT_EQ (autoGainOf (filled (makeBand (shapeLowShelf, slope12, 20000.0f, -30.0f, 0.7f))), 24.0);
}

TEST (AutoGain, CutIsTheMirrorOfTheBoostAndSidesCountHalf)
{
    const double boost = autoGainOf (oneBand (makeBand (shapeBell, slope12, 3000.0f, 9.0f, 2.0f)));
    EXPECT_DOUBLE_EQ (autoGainOf (oneBand (makeBand (shapeBell, slope12, 3000.0f, -9.0f, 2.0f))), -boost);
    EXPECT_DOUBLE_EQ (autoGainOf (oneBand (makeBand (shapeBell, slope12, 3000.0f, 9.0f, 2.0f, placeMid))), boost);
    for (int placement : { placeLeft, placeRight, placeSide })
        EXPECT_DOUBLE_EQ (autoGainOf (oneBand (makeBand (shapeBell, slope12, 3000.0f, 9.0f, 2.0f, placement))),
                          0.5 * boost);
}

TEST (AutoGain, GainQInteractionNarrowsBellsOnly)
{
    const Bands bell = oneBand (makeBand (shapeBell, slope12, 1000.0f, 18.0f, 1.0f));
    EXPECT_GT (autoGainOf (bell, true), autoGainOf (bell, false));
    const Bands shelf = oneBand (makeBand (shapeHighShelf, slope12, 1000.0f, 18.0f, 1.0f));
    EXPECT_EQ (autoGainOf (shelf, true), autoGainOf (shelf, false));
}

TEST (AutoGain, FollowsEveryChangeAndPublishesIt)
{
    AutoGain autoGain;
    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 6.0f, 1.0f));
    const double first = autoGain.update (bands, false);
    EXPECT_EQ (autoGain.publishedDb(), static_cast<float> (first));

    bands[7] = makeBand (shapeTiltShelf, slope12, 500.0f, 4.0f, 0.7f);
    const double second = autoGain.update (bands, false);
    EXPECT_NE (second, first);
    EXPECT_EQ (second, autoGainOf (bands));

    bands[7].used = false;
    EXPECT_EQ (autoGain.update (bands, false), first);
    EXPECT_EQ (autoGain.publishedDb(), static_cast<float> (first));

    autoGain.reset();
    EXPECT_EQ (autoGain.publishedDb(), 0.0f);
    EXPECT_EQ (autoGain.update (bands, false), first);
}

} // namespace
} // namespace vorlen::test
