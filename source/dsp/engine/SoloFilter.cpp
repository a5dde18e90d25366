#include "SoloFilter.h"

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
    states.clear();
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
            states.clear();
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

    // The zone: mono, mid and side use state set 0, "Right" set 1, "Stereo" both.
    const int placement = wR == nullptr ? placeStereo : settings.placement;
    const bool first = wR == nullptr || placement != placeRight;
    const bool second = wR != nullptr && placement != placeLeft && placement != placeMid && placement != placeSide;
    double zone[2][kChunk];
    for (int k = 0; k < n; ++k)
    {
        if (placement == placeMid)
            zone[0][k] = (sL[k] + sR[k]) * 0.5;
        else if (placement == placeSide)
            zone[0][k] = (sL[k] - sR[k]) * 0.5;
        else
            zone[0][k] = sL[k];
        if (second)
            zone[1][k] = sR[k];
    }
    BiquadStage stages[2][kMaxSections];
    const int count0 = first ? appendCascade (stages[0], 0, cascade, states.sets[0]) : 0;
    const int count1 = second ? appendCascade (stages[1], 0, cascade, states.sets[1]) : 0;
    runBiquadChains ({ stages[0], count0, zone[0] }, { stages[1], count1, zone[1] }, n);

    for (int k = 0; k < n; ++k)
    {
        fade = target > fade ? std::min (fade + fadeStep, target) : std::max (fade - fadeStep, target);

        if (wR == nullptr)
        {
            wL[k] += (zone[0][k] - wL[k]) * fade;
            continue;
        }

        switch (placement)
        {
            case placeLeft:
                wL[k] += (zone[0][k] - wL[k]) * fade;
                wR[k] += (0.0 - wR[k]) * fade;
                break;
            case placeRight:
                wR[k] += (zone[1][k] - wR[k]) * fade;
                wL[k] += (0.0 - wL[k]) * fade;
                break;
            case placeMid:
                wL[k] += (zone[0][k] - wL[k]) * fade;
                wR[k] += (zone[0][k] - wR[k]) * fade;
                break;
            case placeSide:
                wL[k] += (zone[0][k] - wL[k]) * fade;
                wR[k] += (-zone[0][k] - wR[k]) * fade;
                break;
            default:
                wL[k] += (zone[0][k] - wL[k]) * fade;
                wR[k] += (zone[1][k] - wR[k]) * fade;
                break;
        }
    }

    states.guard (cascade.sectionCount);
}

} // namespace vorlen
