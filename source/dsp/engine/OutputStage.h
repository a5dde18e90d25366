#pragma once

#include "dsp/EqSettings.h"
#include "dsp/engine/AutoGain.h"
#include "dsp/engine/ConfigurationFade.h"
#include "dsp/engine/OnePoleSmoother.h"
#include "dsp/engine/SoloFilter.h"

#include <array>

namespace vorlen
{

// Turns the processed signal into the plug-in's output: band solo, "Character" on the
// difference the equaliser makes, auto gain, then per sample output gain, pan, polarity, the
// configuration fades and bypass, all gliding so that no change clicks (from the first block
// after prepare on: that block plays them as set).
class OutputStage
{
public:
    void prepare (double sampleRate) noexcept;

    // wet*: the processed signal, modified in place; dry*: the input delayed by the active
    // latency. The *Right pointers are null for a mono block. The result goes to out*;
    // outRight may be null.
    void process (double* wetLeft, double* wetRight, const double* dryLeft, const double* dryRight, float* outLeft,
                  float* outRight, int n, const std::array<BandSettings, kNumBands>& bands,
                  const GlobalSettings& globals, ConfigurationFade& fade) noexcept;

    float publishedAutoGainDb() const noexcept { return autoGain.publishedDb(); }

private:
    void applyCharacter (double* wet, const double* dry, int n, int character) const noexcept;

    double smoothing = 0.0;  // per-sample one-pole coefficient, 20 ms time constant
    OnePoleSmoother outputGainLin { 1.0 };
    OnePoleSmoother panLeft { 1.0 };
    OnePoleSmoother panRight { 1.0 };
    OnePoleSmoother bypassMix { 0.0 };
    double poweredGainDb = 0.0;  // the last gain in dB and its linear value
    double poweredGain = 1.0;
    // The first block after prepare starts every glide at its target: an export or a bounce
    // begins at the set level, polarity and bypass, as the bands and the mode do.
    bool startAtTargets = true;

    SoloFilter solo;
    AutoGain autoGain;
};

} // namespace vorlen
