#include "dsp/analyzer/DisplayBinMap.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

DisplayBinMap makeDisplayBinMap (int fftSize, double sampleRate) noexcept
{
    const auto f = displayFrequencies();
    const double binSpacing = sampleRate / fftSize;
    const int lastBin = fftSize / 2;
    constexpr int last = kDisplayPoints - 1;

    DisplayBinMap map;
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const auto at = static_cast<size_t> (i);
        const double lowEdge = i == 0 ? f[at] : std::sqrt (f[at - 1] * f[at]);
        const double highEdge = i == last ? f[at] : std::sqrt (f[at] * f[at + 1]);
        map.lowBin[at] = std::clamp (static_cast<int> (std::ceil (lowEdge / binSpacing)), 1, lastBin);
        // Not clamped up to 1: a band below the first bin must stay empty, so it is interpolated
        // from bins 0 and 1 rather than read from bin 1 alone.
        map.highBin[at] = std::clamp (static_cast<int> (std::floor (highEdge / binSpacing)), 0, lastBin);
        map.binPos[at] = static_cast<float> (f[at] / binSpacing);
    }
    return map;
}

} // namespace vorlen
