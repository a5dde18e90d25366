// How closely fitted bands follow their target: curves made from known bands, and two real
// curves nobody here designed.

#include "FitTestSupport.h"
#include "dsp/match/BandFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace vorlen
{
namespace
{
using namespace fittest;

struct QualityCase
{
    const char* name;
    FitTarget target;
    int maxBands;
    double maxRmsDb;
    int maxBandsUsed;
};

TEST (BandFitQuality, TargetsMadeFromKnownBands)
{
    const QualityCase cases[] = {
        { "one bell", targetOf ({ { shapeBell, 1000.0, 6.0, 1.4 } }), 4, 0.01, 1 },
        { "bell and shelf", targetOf ({ { shapeLowShelf, 120.0, 4.0, 0.71 }, { shapeBell, 3000.0, -5.0, 2.0 } }), 6, 0.01, 2 },
        { "five mixed bands",
          targetOf ({ { shapeLowShelf, 80.0, 3.0, 0.71 },
                      { shapeBell, 250.0, -4.0, 1.5 },
                      { shapeBell, 1200.0, 3.0, 0.8 },
                      { shapeBell, 4000.0, -6.0, 3.0 },
                      { shapeHighShelf, 10000.0, 5.0, 0.71 } }),
          8, 0.02, 6 },
        // Deeper than one band may cut at the grid point nearest 2.5 kHz (-21.6 dB), and narrower
        // than the Q limit allows: several bells share it.
        { "deep narrow notch", targetOf ({ { shapeBell, 400.0, 3.0, 1.0 }, { shapeNotch, 2500.0, 0.0, 6.0 } }), 8, 0.15, 8 },
    };
    // The greedy placement alone misses every limit by a factor of 3 or more.
    for (const QualityCase& c : cases)
    {
        const FittedBands fit = fitBands (c.target, c.maxBands, 0.4);
        const double rms = weightedRmsError (c.target, fit);
        std::printf ("%-20s bands %d, weighted RMS error %.4f dB\n", c.name, fit.count, rms);
        EXPECT_LT (rms, c.maxRmsDb) << c.name;
        EXPECT_GE (fit.count, 1) << c.name;
        EXPECT_LE (fit.count, c.maxBandsUsed) << c.name;
    }
}

// RIAA playback: time constants 3180, 318 and 75 us, 0 dB at 1 kHz.
double riaaDb (double f)
{
    const auto h = [] (double hz) {
        const std::complex<double> s (0.0, 2.0 * std::numbers::pi * hz);
        return std::abs ((1.0 + s * 318e-6) / ((1.0 + s * 3180e-6) * (1.0 + s * 75e-6)));
    };
    return 20.0 * std::log10 (h (f) / h (1000.0));
}

// The inverse of the ITU-R BS.1770 K-weighting pre-filter (the high shelf of its first stage),
// with the standard's coefficients at 48 kHz.
double inverseKWeightingDb (double f)
{
    const double b[3] = { 1.53512485958697, -2.69169618940638, 1.19839281085285 };
    const double a[3] = { 1.0, -1.69065929318241, 0.73248077421585 };
    const std::complex<double> z1 = std::polar (1.0, -2.0 * std::numbers::pi * f / 48000.0), z2 = z1 * z1;
    return -20.0 * std::log10 (std::abs ((b[0] + b[1] * z1 + b[2] * z2) / (a[0] + a[1] * z1 + a[2] * z2)));
}

struct CurveCase
{
    const char* name;
    double (*curveDb) (double);
    double maxRmsDb, maxWorstDb;
};

TEST (BandFitQuality, RealCurvesWithAtMostEightBands)
{
    // Greedy placement alone: RIAA 0.25 dB RMS and 0.56 dB worst, inverse K-weighting 0.027 and 0.083.
    const CurveCase cases[] = { { "RIAA playback", riaaDb, 0.02, 0.05 },
                                { "inverse K-weighting", inverseKWeightingDb, 0.01, 0.02 } };
    for (const CurveCase& c : cases)
    {
        FitTarget target = makeFitGrid (20.0, 20000.0);
        for (std::size_t i = 0; i < target.frequencies.size(); ++i)
            target.targetsDb[i] = c.curveDb (target.frequencies[i]);
        const FittedBands fit = fitBands (target, 8, 0.1);

        // Checked on a grid five times finer than the fit's, so nothing between its points hides.
        constexpr int kPoints = 1000;
        double sum = 0.0, worst = 0.0;
        for (int i = 0; i < kPoints; ++i)
        {
            const double f = 20.0 * std::pow (1000.0, i / (kPoints - 1.0));
            const double e = curveDb (fit, f) - c.curveDb (f);
            sum += e * e;
            worst = std::max (worst, std::abs (e));
        }
        const double rms = std::sqrt (sum / kPoints);
        std::printf ("%-20s bands %d, RMS error %.4f dB, worst %.4f dB (20 Hz..20 kHz)\n", c.name, fit.count, rms, worst);
        EXPECT_LT (rms, c.maxRmsDb) << c.name;
        EXPECT_LT (worst, c.maxWorstDb) << c.name;
        EXPECT_LE (fit.count, 8) << c.name;
    }
}
} // namespace
} // namespace vorlen
