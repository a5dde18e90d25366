#include "SoloFilter.h"

#include "dsp/engine/FilterStateLimit.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/DigitalConversion.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
bool listensToDry (int shape) noexcept
{
    return shape == shapeLowCut || shape == shapeHighCut || shape == shapeNotch;
}
} // namespace

void SoloFilter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    fadeStep = 1.0 / (0.01 * sampleRate);
    band = -1;
    fade = 0.0;
    designed = false;
    clearStates();
}

void SoloFilter::clearStates() noexcept
{
    for (auto& set : states)
        for (auto& section : set)
            section[0] = section[1] = 0.0;
}

void SoloFilter::redesignIfChanged (const BandSettings& settings) noexcept
{
    if (designed && settings.frequency == designedFrequency && settings.q == designedQ
        && settings.shape == designedShape)
        return;

    cascade = toDigital (designZoneFilter (settings.shape, settings.frequency, settings.q, false), sampleRate,
                        conversionScratch);
    designed = true;
    designedFrequency = settings.frequency;
    designedQ = settings.q;
    designedShape = settings.shape;
}

double SoloFilter::filter (int stateSet, double x) noexcept
{
    auto& set = states[stateSet];
    for (int i = 0; i < cascade.sectionCount; ++i)
    {
        const Biquad& c = cascade.biquads[i];
        double* s = set[i];
        const double y = c.b0 * x + s[0];
        s[0] = c.b1 * x - c.a1 * y + s[1];
        s[1] = c.b2 * x - c.a2 * y;
        x = y;
    }
    return x;
}

void SoloFilter::process (double* wetLeft, double* wetRight, const double* dryLeft, const double* dryRight, int n,
                          const std::array<BandSettings, kNumBands>& bands, int requestedBand) noexcept
{
    for (int start = 0; start < n; start += kChunk)
    {
        const int count = std::min (kChunk, n - start);

        const bool valid = requestedBand >= 0 && requestedBand < kNumBands
                        && bands[static_cast<std::size_t> (requestedBand)].used
                        && bands[static_cast<std::size_t> (requestedBand)].enabled;
        const int requested = valid ? requestedBand : -1;

        // A different band only starts once the previous solo has faded out completely.
        double target = 0.0;
        if (requested == band)
        {
            target = band >= 0 ? 1.0 : 0.0;
        }
        else if (fade <= 0.0)
        {
            band = requested;
            designed = false;
            clearStates();
        }

        if (band < 0)
            continue;

        const BandSettings& settings = bands[static_cast<std::size_t> (band)];
        redesignIfChanged (settings);
        processChunk (wetLeft + start, wetRight != nullptr ? wetRight + start : nullptr, dryLeft + start,
                      dryRight != nullptr ? dryRight + start : nullptr, count, settings, target);
    }
}

void SoloFilter::processChunk (double* wL, double* wR, const double* dL, const double* dR, int n,
                               const BandSettings& settings, double target) noexcept
{
    const bool fromDry = listensToDry (settings.shape);
    const double* sL = fromDry ? dL : wL;
    const double* sR = fromDry ? dR : wR;

    for (int k = 0; k < n; ++k)
    {
        fade = target > fade ? std::min (fade + fadeStep, target) : std::max (fade - fadeStep, target);

        const double xL = sL[k];
        if (wR == nullptr)
        {
            wL[k] += (filter (0, xL) - wL[k]) * fade;
            continue;
        }

        const double xR = sR[k];
        switch (settings.placement)
        {
            case placeLeft:
                wL[k] += (filter (0, xL) - wL[k]) * fade;
                wR[k] += (0.0 - wR[k]) * fade;
                break;
            case placeRight:
                wR[k] += (filter (1, xR) - wR[k]) * fade;
                wL[k] += (0.0 - wL[k]) * fade;
                break;
            case placeMid:
            {
                const double m = filter (0, (xL + xR) * 0.5);
                wL[k] += (m - wL[k]) * fade;
                wR[k] += (m - wR[k]) * fade;
                break;
            }
            case placeSide:
            {
                const double d = filter (0, (xL - xR) * 0.5);
                wL[k] += (d - wL[k]) * fade;
                wR[k] += (-d - wR[k]) * fade;
                break;
            }
            default:
                wL[k] += (filter (0, xL) - wL[k]) * fade;
                wR[k] += (filter (1, xR) - wR[k]) * fade;
                break;
        }
    }

    double sum = 0.0;
    for (const auto& set : states)
        for (int i = 0; i < cascade.sectionCount; ++i)
            sum += std::abs (set[i][0]) + std::abs (set[i][1]);
    if (! (sum <= kFilterStateLimit))
        clearStates();
}

} // namespace vorlen
