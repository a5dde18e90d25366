/*
 * Averages two spectra as power over many ticks and fits bands to their difference in dB. Learning
 * ticks add to two running sums and one shared frame count, so the two averages cover the same
 * moments. The target is computed afresh from those sums on each call, and applying hands it to
 * the band fitter without changing what was learned.
 */
#include "dsp/match/MatchLearner.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{
namespace
{
constexpr double kLevelOffsetFromHz = 60.0;
constexpr double kLevelOffsetToHz = 10000.0;

double averageDb (double sum, int frames) noexcept
{
    // The tiny addend keeps the logarithm finite: a silent bin reads -200 dB. Callers must pass a
    // nonzero frame count.
    return 10.0 * std::log10 (sum / frames + 1e-20);
}
} // namespace

bool MatchLearner::sidechainPresent (bool sidechainActive, double peakLevelDb) noexcept
{
    return sidechainActive && peakLevelDb > kPresenceFloorDb;
}

void MatchLearner::clear() noexcept
{
    referenceSum.fill (0.0);
    ownSum.fill (0.0);
    frames = 0;
}

bool MatchLearner::learnTick (bool referencePresent, const DisplayCurve& referenceDb, const DisplayCurve& ownDb,
                              double ownLevelDb) noexcept
{
    // The negated comparison also turns away a NaN level, which would otherwise let a bad frame
    // into the sums for good.
    if (! referencePresent || ! (ownLevelDb > kPresenceFloorDb))
        return false;

    for (std::size_t i = 0; i < referenceSum.size(); ++i)
    {
        // dB values become power before summing, so loud frames dominate: 0 dB and -20 dB average
        // to about -3 dB, not -10 dB.
        referenceSum[i] += std::pow (10.0, static_cast<double> (referenceDb[i]) / 10.0);
        ownSum[i] += std::pow (10.0, static_cast<double> (ownDb[i]) / 10.0);
    }
    ++frames;
    return true;
}

FitTarget MatchLearner::target (double amountPercent) const noexcept
{
    FitTarget fit = makeFitGrid (20.0, 20000.0);
    // With nothing learned the flat 0 dB grid is returned, which also avoids dividing by zero
    // frames.
    if (frames == 0)
        return fit;

    std::array<double, kDisplayPoints> difference {};
    std::array<bool, kDisplayPoints> loud {};
    for (std::size_t i = 0; i < difference.size(); ++i)
    {
        const double reference = averageDb (referenceSum[i], frames), own = averageDb (ownSum[i], frames);
        difference[i] = reference - own;
        loud[i] = reference > kQuietDb && own > kQuietDb;
    }
    difference = smoothOctave (displayFrequencies(), difference, 1.0 / 3.0);

    // Each fit point reads the smoothed difference between its two neighbours on the display grid.
    const double gridSpan = std::log (kDisplayMaxHz / kDisplayMinHz);
    double weightedSum = 0.0, weightSum = 0.0;
    for (std::size_t k = 0; k < fit.frequencies.size(); ++k)
    {
        const double m = fit.frequencies[k];
        const double t = (kDisplayPoints - 1) * std::log (m / kDisplayMinHz) / gridSpan;
        // The upper limit keeps i + 1 inside the array. Only the index is clamped, not t, so a fit
        // point beyond the display grid extends the line through the nearest two points.
        const auto i = static_cast<std::size_t> (std::clamp (static_cast<int> (std::floor (t)), 0, kDisplayPoints - 2));
        fit.targetsDb[k] = difference[i] + (t - static_cast<double> (i)) * (difference[i + 1] - difference[i]);
        fit.weights[k] = loud[i] ? 1.0 : kQuietWeight;

        if (m > kLevelOffsetFromHz && m < kLevelOffsetToHz)
        {
            // The offset is a weighted mean over the middle of the range, so quiet points and the
            // extremes of the spectrum hardly shift it or do not count.
            weightedSum += fit.weights[k] * fit.targetsDb[k];
            weightSum += fit.weights[k];
        }
    }

    // The overall loudness difference is not a matter of tone: matching leaves it alone.
    const double levelOffset = weightSum > 0.0 ? weightedSum / weightSum : 0.0;
    // The clamp comes before the scaling: 24 dB above the offset becomes 18 dB, and 9 dB at 50
    // percent.
    for (double& v : fit.targetsDb)
        v = std::clamp (v - levelOffset, -kMaxTargetDb, kMaxTargetDb) * amountPercent / 100.0;
    return fit;
}

std::optional<FittedBands> MatchLearner::apply (double amountPercent, int bandCount) const
{
    if (! canApply())
        return std::nullopt;
    return fitBands (target (amountPercent), bandCount, kStopThresholdDb);
}

} // namespace vorlen
