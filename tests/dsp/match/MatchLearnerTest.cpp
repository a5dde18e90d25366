// EQ Match: what is learned, when, and the target and bands made from it.

#include "FitTestSupport.h"
#include "dsp/filters/DisplayGrid.h"
#include "dsp/match/MatchLearner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vorlen
{
namespace
{
using namespace fittest;

DisplayCurve spectrum (const std::function<double (double)>& dbAt)
{
    DisplayCurve s {};
    for (int i = 0; i < kDisplayPoints; ++i)
        s[(size_t) i] = static_cast<float> (dbAt (displayFrequency (i)));
    return s;
}

// A track-like spectrum falling 3 dB per octave, with a level that moves from tick to tick.
double music (double f, int tick)
{
    return -20.0 - 3.0 * std::log2 (f / 1000.0) + 4.0 * std::sin (0.7 * tick);
}

// Learns ticks frames of this track against a reference derived from it.
MatchLearner learn (int ticks, const std::function<double (double f, double ownDb)>& referenceDb)
{
    MatchLearner learner;
    for (int tick = 0; tick < ticks; ++tick)
    {
        const DisplayCurve own = spectrum ([tick] (double f) { return music (f, tick); });
        const DisplayCurve reference = spectrum ([&] (double f) { return referenceDb (f, music (f, tick)); });
        learner.learnTick (true, reference, own, -6.0);
    }
    return learner;
}

double targetAt (const FitTarget& t, double frequencyHz)
{
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
        if (std::abs (std::log (t.frequencies[i] / frequencyHz)) < std::abs (std::log (t.frequencies[nearest] / frequencyHz)))
            nearest = i;
    return t.targetsDb[nearest];
}

TEST (MatchLearner, LearnsOnlyWhileTheReferenceIsPresentAndThisTrackIsAboveMinus90Db)
{
    EXPECT_TRUE (MatchLearner::sidechainPresent (true, -89.9));
    EXPECT_FALSE (MatchLearner::sidechainPresent (true, -90.0));
    EXPECT_FALSE (MatchLearner::sidechainPresent (false, 0.0));

    struct Case
    {
        bool referencePresent;
        double ownLevelDb;
        bool learns;
    };
    const Case cases[] = { { true, -89.9, true }, { true, -90.0, false }, { true, -120.0, false },
                           { false, 0.0, false }, { true, 0.0, true } };
    const DisplayCurve s = spectrum ([] (double f) { return music (f, 0); });
    for (const Case& c : cases)
    {
        MatchLearner learner;
        EXPECT_EQ (learner.learnTick (c.referencePresent, s, s, c.ownLevelDb), c.learns);
        EXPECT_EQ (learner.frameCount(), c.learns ? 1 : 0);
    }
}

TEST (MatchLearner, AppliesOnlyAfterFifteenFramesAndKeepsWhatItLearned)
{
    MatchLearner learner;
    const DisplayCurve own = spectrum ([] (double f) { return music (f, 0); });
    const DisplayCurve bright = spectrum ([] (double f) { return music (f, 0) + (f > 3000.0 ? 6.0 : 0.0); });
    for (int tick = 0; tick < 14; ++tick)
        learner.learnTick (true, bright, own, -6.0);
    EXPECT_FALSE (learner.canApply());
    EXPECT_FALSE (learner.apply (100.0, 8).has_value());

    learner.learnTick (true, bright, own, -6.0);
    EXPECT_TRUE (learner.canApply());
    const auto first = learner.apply (100.0, 8);
    ASSERT_TRUE (first.has_value());
    EXPECT_GE (first->count, 1);

    const auto again = learner.apply (100.0, 8);
    ASSERT_TRUE (again.has_value());
    EXPECT_EQ (learner.frameCount(), 15);
    ASSERT_EQ (again->count, first->count);
    for (int k = 0; k < first->count; ++k)
        EXPECT_EQ (again->bands[(size_t) k], first->bands[(size_t) k]);

    learner.clear();
    EXPECT_EQ (learner.frameCount(), 0);
    EXPECT_FALSE (learner.apply (100.0, 8).has_value());
}

TEST (MatchLearner, TheSameTrackOrALouderCopyGivesNoBands)
{
    const auto self = learn (60, [] (double, double own) { return own; });
    const auto louder = learn (60, [] (double, double own) { return own + 6.0; });
    for (const MatchLearner* learner : { &self, &louder })
    {
        const FitTarget t = learner->target (100.0);
        for (double v : t.targetsDb)
            EXPECT_NEAR (v, 0.0, 1e-4);
        const auto fit = learner->apply (100.0, 16);
        ASSERT_TRUE (fit.has_value());
        EXPECT_EQ (fit->count, 0);
    }
}

// The reference is this track through a +6 dB high shelf at 4 kHz. The bands rebuild that shelf;
// only the overall level differs, by the level offset.
TEST (MatchLearner, AReferenceWithAHighShelfGivesAMatchingHighShelf)
{
    const Band shelf { shapeHighShelf, 4000.0, 6.0, 0.71 };
    const auto learner = learn (60, [&] (double f, double own) { return own + bandDb (shelf, f); });
    const auto fit = learner.apply (100.0, 8);
    ASSERT_TRUE (fit.has_value());
    ASSERT_GE (fit->count, 1);

    bool hasHighShelf = false;
    for (const BandSettings& b : *fit)
        hasHighShelf = hasHighShelf || b.shape == shapeHighShelf;
    EXPECT_TRUE (hasHighShelf);

    const double offset = curveDb (*fit, 100.0) - bandDb (shelf, 100.0);
    const FitTarget grid = makeFitGrid();
    for (double f : grid.frequencies)
        EXPECT_NEAR (curveDb (*fit, f) - offset, bandDb (shelf, f), 1.0) << f << " Hz";
}

// The learned averages are averages of power, not of dB.
TEST (MatchLearner, AveragesPower)
{
    // Above 2 kHz the reference alternates between 10 dB above and 10 dB below a steady track:
    // on average 10 log10 ((10 + 0.1) / 2) = 7.03 dB above it.
    MatchLearner learner;
    const DisplayCurve own = spectrum ([] (double f) { return music (f, 0); });
    for (int tick = 0; tick < 30; ++tick)
    {
        const double swing = tick % 2 == 0 ? 10.0 : -10.0;
        learner.learnTick (true, spectrum ([swing] (double f) { return music (f, 0) + (f > 2000.0 ? swing : 0.0); }),
                           own, -6.0);
    }
    const FitTarget t = learner.target (100.0);
    EXPECT_NEAR (targetAt (t, 15000.0) - targetAt (t, 200.0), 10.0 * std::log10 (10.1 / 2.0), 1e-4);
}

// Beyond +-18 dB the difference is clamped, then scaled by the amount; the level offset makes the
// weighted mean over 60 Hz..10 kHz zero.
TEST (MatchLearner, TargetIsLevelFreeClampedThenScaledByTheAmount)
{
    const auto learner = learn (30, [] (double f, double own) {
        const double tone = 2.0 * std::sin (std::log2 (f / 50.0));
        return own + 3.0 + tone + (f > 14000.0 ? 40.0 : 0.0) + (f < 25.0 ? -40.0 : 0.0);
    });

    const FitTarget full = learner.target (100.0), half = learner.target (50.0);
    double weighted = 0.0, weights = 0.0;
    for (std::size_t i = 0; i < full.frequencies.size(); ++i)
    {
        EXPECT_EQ (full.frequencies[i], makeFitGrid().frequencies[i]);
        EXPECT_NEAR (half.targetsDb[i], full.targetsDb[i] / 2.0, 1e-12);
        EXPECT_LE (std::abs (full.targetsDb[i]), 18.0);
        if (full.frequencies[i] > 60.0 && full.frequencies[i] < 10000.0)
        {
            weighted += full.weights[i] * full.targetsDb[i];
            weights += full.weights[i];
        }
    }
    EXPECT_NEAR (weighted / weights, 0.0, 1e-9);
    EXPECT_EQ (targetAt (full, 18000.0), 18.0);
    EXPECT_EQ (targetAt (full, 20.0), -18.0);
    EXPECT_EQ (targetAt (half, 18000.0), 9.0);
    EXPECT_EQ (targetAt (half, 20.0), -9.0);
}

TEST (MatchLearner, PointsWhereEitherAverageIsBelowMinus95DbWeighOneTenth)
{
    const auto learner = learn (30, [] (double f, double own) { return f > 15000.0 ? -120.0 : own; });
    MatchLearner quietOwn;
    for (int tick = 0; tick < 30; ++tick)
        quietOwn.learnTick (true, spectrum ([tick] (double f) { return music (f, tick); }),
                            spectrum ([tick] (double f) { return f < 100.0 ? -100.0 : music (f, tick); }), -6.0);

    const FitTarget quietReference = learner.target (100.0), quietTrack = quietOwn.target (100.0);
    for (std::size_t i = 0; i < quietReference.frequencies.size(); ++i)
    {
        const double f = quietReference.frequencies[i];
        if (f > 15500.0 || f < 14500.0)
        {
            EXPECT_EQ (quietReference.weights[i], f > 15000.0 ? 0.1 : 1.0) << f;
        }
        if (f < 95.0 || f > 105.0)
        {
            EXPECT_EQ (quietTrack.weights[i], f < 100.0 ? 0.1 : 1.0) << f;
        }
    }
}
} // namespace
} // namespace vorlen
