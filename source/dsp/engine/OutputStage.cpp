#include "OutputStage.h"

#include "dsp/engine/FrameLoops.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

// Unity slope at 0, soft limit at +-2.
double subtle (double x) noexcept
{
    return 2.0 * std::tanh (0.5 * x);
}

// Unity slope and zero at 0 like "Subtle", but off-centre on the tanh curve, so it bends
// positive and negative excursions differently and adds even harmonics.
struct Warm
{
    double offset = std::tanh (0.15);
    double scale = 2.0 / (1.0 - offset * offset);

    double operator() (double x) const noexcept { return (std::tanh ((x + 0.3) * 0.5) - offset) * scale; }
};

} // namespace

void OutputStage::prepare (double sampleRate) noexcept
{
    smoothing = 1.0 - std::exp (-1.0 / (0.02 * sampleRate));
    outputGainLin = { 1.0 };
    panLeft = { 1.0 };
    panRight = { 1.0 };
    bypassMix = { 0.0 };
    startAtTargets = true;
    solo.prepare (sampleRate);
    autoGain.reset();
}

void OutputStage::applyCharacter (double* wet, const double* dry, int n, int character) const noexcept
{
    if (character == characterSubtle)
        for (int k = 0; k < n; ++k)
            wet[k] = dry[k] + subtle (wet[k] - dry[k]);
    else
    {
        const Warm warm;
        for (int k = 0; k < n; ++k)
            wet[k] = dry[k] + warm (wet[k] - dry[k]);
    }
}

void OutputStage::process (double* wetLeft, double* wetRight, const double* dryLeft, const double* dryRight,
                           float* outLeft, float* outRight, int n, const std::array<BandSettings, kNumBands>& bands,
                           const GlobalSettings& globals, ConfigurationFade& fade) noexcept
{
    const bool stereoBlock = wetRight != nullptr;

    solo.process (wetLeft, wetRight, dryLeft, dryRight, n, bands, globals.soloBand);

    if (globals.character != characterClean && ! solo.audible())
    {
        applyCharacter (wetLeft, dryLeft, n, globals.character);
        if (stereoBlock)
            applyCharacter (wetRight, dryRight, n, globals.character);
    }

    // The compensation is heard, and shown, only while "Auto Gain" is on; its 96-point
    // evaluation of every moving band is skipped otherwise.
    const double autoGainDb = globals.autoGain ? autoGain.update (bands, globals.gainQ) : 0.0;

    // The gain rarely changes between blocks: pow only when it does.
    const double gainDb = autoGainDb + globals.outputDb;
    if (gainDb != poweredGainDb)
    {
        poweredGainDb = gainDb;
        poweredGain = std::pow (10.0, gainDb / 20.0);
    }
    const double gainTarget = poweredGain * (globals.phaseInvert ? -1.0 : 1.0);
    const double pan = std::clamp (globals.pan, -1.0, 1.0);
    const double panLeftTarget = pan > 0.0 ? 1.0 - pan : 1.0;
    const double panRightTarget = pan < 0.0 ? 1.0 + pan : 1.0;
    const double bypassTarget = globals.bypass ? 1.0 : 0.0;
    const double a = smoothing;

    if (startAtTargets)
    {
        outputGainLin.value = gainTarget;
        panLeft.value = panLeftTarget;
        panRight.value = panRightTarget;
        bypassMix.value = bypassTarget;
        startAtTargets = false;
    }

    // Settled gains and fades: every sample gets the same ones, so the loop keeps them in
    // constants (same arithmetic, but vectorised for the CPU). Settled fades are exactly 1, and a
    // product with 1 is its other factor: those two products are left out.
    if (outputGainLin.settled (gainTarget, a) && panLeft.settled (panLeftTarget, a)
        && panRight.settled (panRightTarget, a) && bypassMix.settled (bypassTarget, a) && fade.settled())
    {
        const double bypass = bypassMix.value;
        mixSettled (dryLeft, wetLeft, outLeft, n, outputGainLin.value * (stereoBlock ? panLeft.value : 1.0), bypass);
        if (stereoBlock)
            mixSettled (dryRight, wetRight, outRight, n, outputGainLin.value * panRight.value, bypass);
    }
    else
    {
        for (int k = 0; k < n; ++k)
        {
            outputGainLin.step (gainTarget, a);
            panLeft.step (panLeftTarget, a);
            panRight.step (panRightTarget, a);
            bypassMix.step (bypassTarget, a);
            fade.advance();

            const double gL = outputGainLin.value * (stereoBlock ? panLeft.value : 1.0);
            const double dL = dryLeft[k];
            const double pL = gL * dL + (gL * wetLeft[k] - gL * dL) * fade.wetFade;
            outLeft[k] = static_cast<float> ((pL + (dL - pL) * bypassMix.value) * fade.switchFade);

            if (stereoBlock)
            {
                const double gR = outputGainLin.value * panRight.value;
                const double dR = dryRight[k];
                const double pR = gR * dR + (gR * wetRight[k] - gR * dR) * fade.wetFade;
                outRight[k] = static_cast<float> ((pR + (dR - pR) * bypassMix.value) * fade.switchFade);
            }
        }
    }

    if (! stereoBlock && outRight != nullptr)
        std::copy (outLeft, outLeft + n, outRight);
}

} // namespace vorlen
