#include "dsp/filters/BellGainDesign.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/NumeratorFit.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace vorlen
{

void BellGainDesign::prepare (double frequencyHz, double bandQ, bool gainQOn, double rate, SweepCache& sweep) noexcept
{
    w0 = 2.0 * std::numbers::pi * frequencyHz;
    q = bandQ;
    gainQ = gainQOn;
    fs = rate;
    clusterSpacingFor = -1.0;
    remembered = {};

    // Centre and class are those of the bell at any gain: its pole and zero frequencies are both w0.
    const AnalogSection probe = bellSection (w0, 1.0, q);
    low = conversionClass (probe, fs) == ConversionClass::low;
    if (low)
    {
        beta = bilinearFactor (w0, fs, sectionCentre (probe));
        return;
    }

    wn = normalisedCentre (probe, fs);
    wnPhi = phiOf (wn);
    fillSectionGrid (probe, fs, points, sweep);
    points.count = kSweepPoints;
    for (int i = 0; i < kSweepPoints; ++i)
    {
        const double x = points.omega[i] * fs / w0;
        const double nr = 1.0 - x * x;
        sweepX[i] = x;
        sweepNr2[i] = nr * nr;
    }
}

void BellGainDesign::design (double gainDb, ConversionScratch& scratch, SweepCache& sweep, BiquadCascade& out) noexcept
{
    for (int i = 0; i < out.sectionCount; ++i)
        out.biquads[i] = {};

    const double halfDecibels = std::floor (2.0 * gainDb);
    Remembered& slot = remembered[std::abs (halfDecibels) < 1e9 ? static_cast<std::size_t> (static_cast<long long> (halfDecibels) & (kRemembered - 1)) : 0];
    if (! (slot.gainDb == gainDb))
    {
        slot.gainDb = gainDb;
        slot.sectionCount = 0;
        slot.biquad = {};
        if (std::abs (gainDb) >= 1e-4)
        {
            const AnalogSection s = bellSection (w0, gainDb, effectiveQ (q, gainDb, shapeBell, gainQ));
            const Biquad boost = low ? bilinearWith (s, beta) : fitted (s, scratch, sweep);
            slot.sectionCount = 1;
            slot.biquad = s.inverted ? invertBoost (boost) : boost;
        }
    }
    out.sectionCount = slot.sectionCount;
    out.biquads[0] = slot.biquad;
}

Biquad BellGainDesign::fitted (const AnalogSection& s, ConversionScratch& scratch, SweepCache& sweep) noexcept
{
    Biquad b;
    setPoles (s, fs, b);

    const double spacing = clusterSpacing (s);
    if (spacing != clusterSpacingFor)
    {
        centreCluster (wn, wnPhi, spacing, fs, cluster);
        clusterSpacingFor = spacing;
    }
    points.count = kSweepPoints;
    for (int j = 0; j < cluster.count && points.count < kMaxFitPoints; ++j)
        points.addFrom (cluster, j);

    // The section's targets as sectionTargets works them out, with the sweep's own terms kept.
    const PowerForm den = denominatorPowers (b.a1, b.a2);
    double targets[kMaxFitPoints];
    for (int i = 0; i < kSweepPoints; ++i)
    {
        const double ni = s.num1 * sweepX[i];
        const double di = s.den1 * sweepX[i];
        targets[i] = den.at (points.phi[i], points.psi[i]) * ((sweepNr2[i] + ni * ni) / (sweepNr2[i] + di * di));
    }
    for (int i = kSweepPoints; i < points.count; ++i)
        targets[i] = den.at (points.phi[i], points.psi[i]) * analogPower (s, points.omega[i] * fs);

    if (! fitNumerator (b, false, maxZeroRadius (s, fs), analogDcPower (s), points, points.weight, targets))
        return convertSection (s, fs, scratch.grids[0], sweep);
    return b;
}

} // namespace vorlen
