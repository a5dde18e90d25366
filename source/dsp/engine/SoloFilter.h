#pragma once

#include "dsp/EqSettings.h"
#include "dsp/engine/CascadeState.h"
#include "dsp/filters/BiquadChains.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

#include <array>

namespace vorlen
{

// "Solo (listen to this band)": replaces the output by the zone of one band, faded over 10 ms.
// For shapes that remove something (cuts, notch) the zone is taken from the dry signal, so the
// user hears what is being removed; otherwise from the processed one.
class SoloFilter
{
public:
    void prepare (double sampleRate) noexcept;

    // Works on the wet buffers in place; wetRight and dryRight are null for a mono block.
    // bands is the engine's snapshot; requestedBand is -1 for no solo.
    void process (double* wetLeft, double* wetRight, const double* dryLeft, const double* dryRight, int n,
                  const std::array<BandSettings, kNumBands>& bands, int requestedBand) noexcept;

    // True while any part of a solo is heard.
    bool audible() const noexcept { return band >= 0 && fade > 0.0; }

    int currentBand() const noexcept { return band; }

private:
    static constexpr int kChunk = 32;

    void redesignIfChanged (const BandSettings& settings) noexcept;
    void processChunk (double* wetLeft, double* wetRight, const double* dryLeft, const double* dryRight, int n,
                       const BandSettings& settings, double target) noexcept;

    double sampleRate = 48000.0;
    double fadeStep = 1.0 / 480.0;

    int band = -1;
    double fade = 0.0;

    bool designed = false;
    float designedFrequency = 0.0f;
    float designedQ = 0.0f;
    int designedShape = -1;
    BiquadCascade cascade {};
    CascadeState states;
    ConversionScratch conversionScratch;
};

} // namespace vorlen
