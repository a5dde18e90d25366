#include "dsp/dynamics/DynamicsDetector.h"

#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

void DynamicsDetector::reset() noexcept
{
    detectorLogFrequency = kNeverDesigned;
    detectorLogQ = 0.0;
    detectorShape = -1;
    detectorFilter = {};
    for (auto& channel : detectorState)
        for (auto& section : channel)
            section[0] = section[1] = 0.0;
    envelope = 0.0;
    levelDb = -120.0;
    averageDb = -60.0;
    offsetDb = 0.0;
}

void DynamicsDetector::updateFilter (int shape, double logFrequency, double logQ, double fs,
                                     ConversionScratch& scratch) noexcept
{
    if (std::abs (logFrequency - detectorLogFrequency) < 0.001 && std::abs (logQ - detectorLogQ) < 0.001
        && shape == detectorShape)
        return;

    detectorFilter = toDigital (designZoneFilter (shape, std::exp (logFrequency), std::exp (logQ), true), fs, scratch);
    detectorLogFrequency = logFrequency;
    detectorLogQ = logQ;
    detectorShape = shape;
}

void DynamicsDetector::measure (double averageStep) noexcept
{
    // A non-finite input would hold the envelope for good: the detector starts again from silence.
    if (! std::isfinite (envelope))
    {
        for (auto& channel : detectorState)
            for (auto& section : channel)
                section[0] = section[1] = 0.0;
        envelope = 0.0;
    }

    if (envelope <= 1e-30)
        envelope = 0.0;
    levelDb = 10.0 * std::log10 (2.0 * envelope + 1e-24);

    if (levelDb > -90.0)
        averageDb += averageStep * (levelDb - averageDb);
}

double DynamicsDetector::thresholdDb (const BandSettings& band) const noexcept
{
    return band.autoThreshold ? averageDb + 4.0 : static_cast<double> (band.threshold);
}

void DynamicsDetector::computeOffset (const BandSettings& band) noexcept
{
    offsetDb = gainOffsetDb (levelDb, thresholdDb (band), band.dynamicRange);
}

double DynamicsDetector::gainOffsetDb (double level, double threshold, double rangeDb) noexcept
{
    const double x = level - threshold;
    double y = 0.0;
    if (x >= 3.0)
        y = x;
    else if (x > -3.0)
        y = (x + 3.0) * (x + 3.0) / 12.0;

    const double limited = std::min (std::abs (rangeDb), 0.5 * y);
    return rangeDb < 0.0 ? -limited : (rangeDb > 0.0 ? limited : 0.0);
}

} // namespace vorlen
