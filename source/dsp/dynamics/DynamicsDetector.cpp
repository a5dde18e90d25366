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
        channel[0] = channel[1] = 0.0;
    envelope = 0.0;
    levelDb = -120.0;
    averageDb = -60.0;
    offsetDb = 0.0;
}

void DynamicsDetector::redesignFilter (int shape, double logFrequency, double logQ, double fs,
                                       ConversionScratch& scratch) noexcept
{
    // A zone filter is one section at most.
    detectorFilter = toDigital (designZoneFilter (shape, std::exp (logFrequency), std::exp (logQ), true), fs, scratch).biquads[0];
    detectorLogFrequency = logFrequency;
    detectorLogQ = logQ;
    detectorShape = shape;
}

} // namespace vorlen
