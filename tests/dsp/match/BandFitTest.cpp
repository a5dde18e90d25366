// The band fit's rules: where bands go, the limits, what is dropped, and that any target gives
// finite, in-range, repeatable bands.

#include "FitTestSupport.h"
#include "dsp/match/BandFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace vorlen
{
namespace
{
using namespace fittest;

FitTarget targetFrom (const std::function<double (double)>& curveDb)
{
    FitTarget t = makeFitGrid (20.0, 20000.0);
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
        t.targetsDb[i] = curveDb (t.frequencies[i]);
    return t;
}

struct EdgeCase
{
    const char* what;
    FitTarget target;
    int maxBands;
    double threshold;
    int expectedCount;
    int firstShape;
    double firstGainDb;
};

TEST (BandFit, EdgeCases)
{
    const EdgeCase cases[] = {
        { "all zeros", makeFitGrid(), 8, 0.4, 0, -1, 0.0 },
        { "one +6 dB bell at 1 kHz", targetOf ({ { shapeBell, 1000.0, 6.0, 1.0 } }), 1, 0.4, 1, shapeBell, 6.0 },
        { "a rise below 200 Hz", targetOf ({ { shapeLowShelf, 90.0, 8.0, 0.71 } }), 1, 0.4, 1, shapeLowShelf, 8.0 },
        { "a rise above 5 kHz", targetOf ({ { shapeHighShelf, 9000.0, 6.0, 0.71 } }), 1, 0.4, 1, shapeHighShelf, 6.0 },
        { "a cut above 5 kHz", targetOf ({ { shapeHighShelf, 9000.0, -6.0, 0.71 } }), 1, 0.4, 1, shapeHighShelf, -6.0 },
        { "a deviation under the threshold", targetOf ({ { shapeBell, 1000.0, 0.35, 1.0 } }), 8, 0.4, 0, -1, 0.0 },
        { "a bump under 0.1 dB", targetOf ({ { shapeBell, 1000.0, 0.08, 1.0 } }), 8, 0.05, 0, -1, 0.0 },
        { "a boost beyond 24 dB", targetFrom ([] (double) { return 40.0; }), 1, 0.4, 1, -1, 24.0 },
        { "a cut beyond 24 dB", targetOf ({ { shapeBell, 700.0, -30.0, 2.0 } }), 1, 0.4, 1, shapeBell, -24.0 },
        { "no bands allowed", targetOf ({ { shapeBell, 1000.0, 6.0, 1.0 } }), 0, 0.4, 0, -1, 0.0 },
    };
    for (const EdgeCase& c : cases)
    {
        const FittedBands fit = fitBands (c.target, c.maxBands, c.threshold);
        ASSERT_EQ (fit.count, c.expectedCount) << c.what;
        if (fit.count == 0)
            continue;
        const BandSettings& first = fit.bands[0];
        if (c.firstShape >= 0)
        {
            EXPECT_EQ (first.shape, c.firstShape) << c.what;
        }
        EXPECT_NEAR (first.gain, c.firstGainDb, 0.01) << c.what;
    }
}

// The bell is found where it is and refined onto the target's own parameters.
TEST (BandFit, ASingleBellIsRecoveredWithItsParametersAndTheFittedRecordFields)
{
    const FittedBands fit = fitBands (targetOf ({ { shapeBell, 1000.0, 6.0, 1.0 } }), 4, 0.4);
    ASSERT_EQ (fit.count, 1);
    const BandSettings& b = fit.bands[0];
    EXPECT_NEAR (b.frequency, 1000.0, 1.0);
    EXPECT_NEAR (b.gain, 6.0, 0.01);
    EXPECT_NEAR (b.q, 1.0, 0.01);

    BandSettings expected;
    expected.used = true;
    expected.frequency = b.frequency;
    expected.gain = b.gain;
    expected.q = b.q;
    EXPECT_EQ (b, expected) << "Bell, 12 dB/oct, Stereo, enabled, not dynamic, range -6 dB, threshold -30 dB";
}

// Bands are found largest deviation first; the shelves sit on the side that touches the grid's end.
TEST (BandFit, BandsComeInTheOrderFoundWithShelvesAtTheEnds)
{
    const FittedBands fit = fitBands (targetOf ({ { shapeLowShelf, 100.0, 5.0, 0.71 },
                                                  { shapeBell, 2000.0, -9.0, 2.0 },
                                                  { shapeHighShelf, 12000.0, 3.0, 0.71 } }),
                                      3, 0.4);
    ASSERT_EQ (fit.count, 3);
    EXPECT_EQ (fit.bands[0].shape, shapeBell);
    EXPECT_NEAR (fit.bands[0].frequency, 2000.0, 20.0);
    EXPECT_EQ (fit.bands[1].shape, shapeLowShelf);
    EXPECT_NEAR (fit.bands[1].frequency, 100.0, 2.0);
    EXPECT_EQ (fit.bands[2].shape, shapeHighShelf);
    EXPECT_NEAR (fit.bands[2].frequency, 12000.0, 120.0);
}

// Zero-weight points do not pull the fit: a huge deviation there is ignored.
TEST (BandFit, WeightsSteerWhatIsFitted)
{
    FitTarget t = targetOf ({ { shapeBell, 500.0, 4.0, 2.0 } });
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
        if (t.frequencies[i] > 3000.0)
        {
            t.targetsDb[i] = 20.0;
            t.weights[i] = 0.0;
        }
    const FittedBands fit = fitBands (t, 4, 0.4);
    ASSERT_EQ (fit.count, 1);
    EXPECT_NEAR (fit.bands[0].frequency, 500.0, 5.0);
    EXPECT_NEAR (fit.bands[0].gain, 4.0, 0.05);
}

void expectValid (const FittedBands& fit, int maxBands, const char* what)
{
    EXPECT_LE (fit.count, maxBands) << what;
    for (const BandSettings& b : fit)
    {
        EXPECT_TRUE (std::isfinite (b.frequency) && std::isfinite (b.gain) && std::isfinite (b.q)) << what;
        EXPECT_GE (b.frequency, kFitMinHz * (1.0 - 1e-6)) << what;
        EXPECT_LE (b.frequency, kFitMaxHz * (1.0 + 1e-6)) << what;
        EXPECT_LE (std::abs (b.gain), kFitMaxGainDb) << what;
        EXPECT_GE (std::abs (b.gain), kFitMinGainDb * (1.0 - 1e-6)) << what;
        EXPECT_GE (b.q, kFitMinQ * (1.0 - 1e-6)) << what;
        EXPECT_LE (b.q, kFitMaxQ * (1.0 + 1e-6)) << what;
        EXPECT_TRUE (b.shape == shapeBell || b.shape == shapeLowShelf || b.shape == shapeHighShelf) << what;
        EXPECT_TRUE (b.used && b.enabled && b.slope == slope12 && b.placement == placeStereo && ! b.dynamic) << what;
    }
}

TEST (BandFit, RandomAndDegenerateTargetsGiveFiniteInRangeRepeatableBands)
{
    std::mt19937 random (1234);
    std::uniform_real_distribution<double> noise (-30.0, 30.0), unit (0.0, 1.0);

    struct Case
    {
        std::string what;
        FitTarget target;
    };
    std::vector<Case> cases;
    cases.reserve (12); // growing would move the names, which GCC 12 wrongly warns about at -O3
    cases.push_back ({ "all zero", makeFitGrid() });
    cases.push_back ({ "+100 dB", targetFrom ([] (double) { return 100.0; }) });
    cases.push_back ({ "-100 dB", targetFrom ([] (double) { return -100.0; }) });
    cases.push_back ({ "alternating +-100 dB", makeFitGrid() });
    for (std::size_t i = 0; i < kFitPoints; ++i)
        cases.back().target.targetsDb[i] = (i % 2 == 0) ? 100.0 : -100.0;
    cases.push_back ({ "a step of 60 dB", targetFrom ([] (double f) { return f < 1000.0 ? -30.0 : 30.0; }) });
    cases.push_back ({ "all weights zero", targetOf ({ { shapeBell, 1000.0, 6.0, 1.0 } }) });
    cases.back().target.weights.fill (0.0);
    for (int n = 0; n < 6; ++n)
    {
        Case c { "noise " + std::to_string (n), makeFitGrid() };
        for (std::size_t i = 0; i < kFitPoints; ++i)
        {
            c.target.targetsDb[i] = noise (random);
            if (n % 2 == 1)
                c.target.weights[i] = unit (random) < 0.3 ? 0.0 : unit (random);
        }
        cases.push_back (c);
    }

    for (const Case& c : cases)
        for (int maxBands : { 1, 8, 24, 40 })
        {
            const FittedBands fit = fitBands (c.target, maxBands, 0.4);
            expectValid (fit, std::min (maxBands, kNumBands), c.what.c_str());
            const FittedBands again = fitBands (c.target, maxBands, 0.4);
            ASSERT_EQ (again.count, fit.count) << c.what;
            for (int k = 0; k < fit.count; ++k)
                EXPECT_EQ (again.bands[(size_t) k], fit.bands[(size_t) k]) << c.what;
        }
}
} // namespace
} // namespace vorlen
