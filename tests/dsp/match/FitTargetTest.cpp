// The fit grid, octave smoothing and the linear solver under the band fit.

#include "dsp/filters/DisplayGrid.h"
#include "dsp/match/FitTarget.h"
#include "dsp/match/LinearSolve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vorlen
{
namespace
{
TEST (FitGrid, LogSpacedFromTwentyHertzToTwentyKilohertzWithFlatTargetAndUnitWeights)
{
    const FitTarget t = makeFitGrid (20.0, 20000.0);
    EXPECT_DOUBLE_EQ (t.frequencies.front(), 20.0);
    EXPECT_NEAR (t.frequencies.back(), 20000.0, 1e-9);
    const double ratio = std::pow (1000.0, 1.0 / 199.0);
    for (std::size_t i = 0; i < t.frequencies.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_NEAR (t.frequencies[i] / t.frequencies[i - 1], ratio, 1e-12);
        }
        EXPECT_EQ (t.targetsDb[i], 0.0);
        EXPECT_EQ (t.weights[i], 1.0);
    }
}

// On the display grid a sixth of an octave is 5.75 steps, so a third-octave window holds the
// point and five neighbours on each side (fewer at the ends).
TEST (SmoothOctave, AveragesTheValuesWithinHalfTheWidthOnEachSide)
{
    const auto f = displayFrequencies();
    std::array<double, kDisplayPoints> spike {};
    spike[200] = 11.0;
    spike[0] = 6.0;
    const auto smoothed = smoothOctave (f, spike, 1.0 / 3.0);

    for (int i = 190; i <= 210; ++i)
        EXPECT_NEAR (smoothed[(size_t) i], std::abs (i - 200) <= 5 ? 1.0 : 0.0, 1e-12) << i;
    EXPECT_NEAR (smoothed[0], 1.0, 1e-12) << "the first point averages itself and five above";
    EXPECT_NEAR (smoothed[1], 6.0 / 7.0, 1e-12);
    EXPECT_NEAR (smoothed[5], 6.0 / 11.0, 1e-12);
    EXPECT_EQ (smoothed[6], 0.0);
}

TEST (SmoothOctave, KeepsConstantsAndLinesAndAPointWithNoNeighbourInRange)
{
    const auto f = displayFrequencies();
    std::array<double, kDisplayPoints> constant {}, line {};
    for (std::size_t i = 0; i < constant.size(); ++i)
    {
        constant[i] = -7.5;
        line[i] = 0.25 * static_cast<double> (i);
    }
    const auto a = smoothOctave (f, constant, 1.0);
    const auto b = smoothOctave (f, line, 1.0 / 6.0);
    const auto none = smoothOctave (f, line, -1.0);
    for (std::size_t i = 0; i < constant.size(); ++i)
    {
        EXPECT_NEAR (a[i], -7.5, 1e-12);
        if (i >= 5 && i + 5 < line.size())
        {
            EXPECT_NEAR (b[i], line[i], 1e-12) << "a symmetric window keeps a line in log frequency";
        }
        EXPECT_EQ (none[i], line[i]);
    }
}

TEST (SolveLinear, SolvesWithRowSwapsAndFailsOnSingularSystems)
{
    // A zero on the first diagonal needs a row swap.
    double a[9] = { 0.0, 2.0, 1.0, 1.0, 1.0, 1.0, 4.0, -1.0, 3.0 };
    double x[3] = { 3.0, 2.0, -1.0 }; // the products with (1, 2, -1)
    ASSERT_TRUE (solveLinear (a, x, 3));
    EXPECT_NEAR (x[0], 1.0, 1e-12);
    EXPECT_NEAR (x[1], 2.0, 1e-12);
    EXPECT_NEAR (x[2], -1.0, 1e-12);

    struct Case
    {
        const char* what;
        double matrix[4];
    };
    const Case failures[] = { { "singular", { 1.0, 2.0, 2.0, 4.0 } },
                              { "zero", { 0.0, 0.0, 0.0, 0.0 } },
                              { "pivot below 1e-14", { 1e-15, 0.0, 0.0, 1.0 } },
                              { "not a number", { std::nan (""), 1.0, 1.0, 1.0 } } };
    for (const Case& c : failures)
    {
        double m[4] = { c.matrix[0], c.matrix[1], c.matrix[2], c.matrix[3] };
        double rhs[2] = { 1.0, 1.0 };
        EXPECT_FALSE (solveLinear (m, rhs, 2)) << c.what;
    }

    double tiny[1] = { 1e-13 };
    double rhs[1] = { 2e-13 };
    ASSERT_TRUE (solveLinear (tiny, rhs, 1)) << "a pivot at 1e-13 is still accepted";
    EXPECT_NEAR (rhs[0], 2.0, 1e-12);
}
} // namespace
} // namespace vorlen
