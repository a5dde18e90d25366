#include "EngineTestSupport.h"

#include "dsp/engine/AutoGain.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/filters/FilterDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// The bell lifts only part of the averaged range, so the mean, and with it the compensation, stays
// well short of the full 6 dB.
TEST (AutoGain, BoostGivesSmallerNegativeCompensation)
{
    const double db = autoGainOf (oneBand (makeBand (shapeBell, slope12, 1000.0f, 6.0f, 1.0f)));
    EXPECT_LT (db, -0.1);
    EXPECT_GT (db, -6.0);
}

// The bands carry a gain of 12 dB, so an exact 0.0 shows that the shape is left out, not that its
// curve happens to average out.
TEST (AutoGain, CutsNotchesAndBandPassesAreIgnored)
{
    for (int shape : { shapeLowCut, shapeHighCut, shapeNotch, shapeBandPass })
        EXPECT_EQ (autoGainOf (oneBand (makeBand (shape, slope24, 500.0f, 12.0f, 1.0f))), 0.0) << shape;
}

// A low shelf cornered at 20 kHz lifts nearly the whole range by 30 dB, so even one such band
// exceeds the limit. The clamp returns the limit itself, which allows an exact comparison.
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

// The frequency weight by its corners: 0.3 at 20 Hz, rising evenly per octave to 1 at 60 Hz,
// 1 up to 8 kHz, falling evenly per octave to 0.3 at 20 kHz.
double frequencyWeight (double hz)
{
    struct Corner
    {
        double hz, weight;
    };
    constexpr Corner corners[] = { { 20.0, 0.3 }, { 60.0, 1.0 }, { 8000.0, 1.0 }, { 20000.0, 0.3 } };
    for (std::size_t k = 0; k + 1 < std::size (corners); ++k)
    {
        const auto& [fromHz, from] = corners[k];
        const auto& [toHz, to] = corners[k + 1];
        if (hz <= toHz)
            return from + (to - from) * std::log (hz / fromHz) / std::log (toHz / fromHz);
    }
    return corners[std::size (corners) - 1].weight;
}

// The compensation as defined: minus the weighted mean over 96 points of the summed dB curves,
// each band's at half weight when it sits on one side. Computed here from the complex response,
// point by point and band by band, with more bands than the engine multiplies before it takes
// a logarithm, and gains up to the +-60 dB that a gain scale of 200 % makes of the extremes.
TEST (AutoGain, EqualsTheWeightedMeanOfTheSummedCurves)
{
    Bands bands {};
    for (int i = 0; i < kNumBands; ++i)
    {
        const int shapes[] = { shapeBell, shapeLowShelf, shapeHighShelf, shapeTiltShelf, shapeFlatTilt, shapeLowCut };
        bands[static_cast<std::size_t> (i)] =
            makeBand (shapes[i % 6], i % kNumSlopes, static_cast<float> (30.0 * std::pow (1.3, i)),
                      static_cast<float> ((i % 2 == 0 ? 0.5 : -1.0) * (60.0 - 2.0 * i)), 0.3f + 0.4f * static_cast<float> (i % 5),
                      i % kNumPlacements);
    }

    for (bool gainQ : { false, true })
    {
        double weighted = 0.0, weightSum = 0.0;
        for (int j = 0; j < AutoGain::kPoints; ++j)
        {
            const double f = 20.0 * std::pow (1000.0, j / 95.0);
            const double c = frequencyWeight (f);

            double total = 0.0;
            for (const BandSettings& b : bands)
            {
                if (b.shape == shapeLowCut)
                    continue;
                const double q = effectiveQ (b.q, b.gain, b.shape, gainQ);
                const AnalogCascade cascade = designBand (b.shape, b.slope, b.frequency, b.gain, q, false);
                const double m = std::abs (response (cascade, 2.0 * std::numbers::pi * f));
                const double share = (b.placement == placeStereo || b.placement == placeMid) ? 1.0 : 0.5;
                total += share * 20.0 * std::log10 (std::max (m, 1e-9));
            }
            weighted += c * total;
            weightSum += c;
        }
        const double expected = std::clamp (-weighted / weightSum, -24.0, 24.0);
        EXPECT_GT (std::abs (expected), 0.5);
        EXPECT_LT (std::abs (expected), 23.0);
        EXPECT_NEAR (autoGainOf (bands, gainQ), expected, 1e-9) << "gain-Q " << gainQ;
    }
}

// A narrower bell lifts fewer points, so its compensation is less negative and compares as
// greater. The shelf must not react to the flag at all.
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

    // Marking the band unused must take out its whole share and give exactly the one-band result
    // again.
    bands[7].used = false;
    EXPECT_EQ (autoGain.update (bands, false), first);
    EXPECT_EQ (autoGain.publishedDb(), static_cast<float> (first));

    autoGain.reset();
    EXPECT_EQ (autoGain.publishedDb(), 0.0f);
    EXPECT_EQ (autoGain.update (bands, false), first);
}

} // namespace
} // namespace vorlen::test
