#include "EqEngine.h"

#include "dsp/RateFactor.h"
#include "dsp/engine/FrameLoops.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{

int spectralLatency (int rateFactor) noexcept
{
    // The spectral stage delays the signal by one whole frame.
    return SpectralProcessor::frameSizeFor (rateFactor);
}

} // namespace

EqEngine::~EqEngine()
{
    // The thread has to be joined while the members it works with still exist.
    stopDesignThread();
}

void EqEngine::prepare (double newSampleRate, int maximumBlock, bool isStereo)
{
    // The design thread must not run while the path it serves is being resized below.
    stopDesignThread();

    sampleRate = newSampleRate;
    maxBlock = std::max (maximumBlock, 32);
    stereo = isStereo;
    rateFactor = rateFactorFor (sampleRate);

    zeroLatencyPath.prepare (sampleRate);
    zeroLatencyPath.publishDynamicsTo (&dynamics);
    naturalPhasePath.prepare (sampleRate, maxBlock);
    naturalPhasePath.publishDynamicsTo (&dynamics);
    linearPhasePath.prepare (sampleRate, rateFactor, stereo);
    linearPhaseDynamics.prepare (sampleRate);
    linearPhaseDynamics.publishTo (&dynamics);
    spectralStage.prepare (sampleRate, stereo);
    spectralStage.publishTo (&dynamics);

    for (auto* buffer : { &inputLeft, &inputRight, &wetLeft, &wetRight, &sidechainLeft, &sidechainRight })
        buffer->assign (static_cast<std::size_t> (maxBlock), 0.0);

    // Room for the longest latency any configuration can have at this rate, plus one block.
    dryDelay.prepare (NaturalPhasePath::latency (sampleRate) + spectralLatency (rateFactor) + maxBlock
                      + 16384 * rateFactor + 530);

    active = {};
    latency = 0;
    // Makes the next process call apply its requested configuration at once, without a fade, as
    // nothing has played yet.
    firstBlock = true;
    fade.reset (sampleRate);
    output.prepare (sampleRate);

    publishedLatency.store (0, std::memory_order_relaxed);
    for (int i = 0; i < kNumBands; ++i)
    {
        const auto band = static_cast<std::size_t> (i);
        dynamics.dynOffsetDb[band].store (0.0f, std::memory_order_relaxed);
        dynamics.dynLevelDb[band].store (-120.0f, std::memory_order_relaxed);
        dynamics.dynThresholdDb[band].store (static_cast<float> (BandSettings {}.threshold), std::memory_order_relaxed);
    }

    // Started last, when the buffers and paths are ready.
    linearPhasePath.startDesignThread();
}

int EqEngine::configurationLatency (int mode, int lpRes, bool spectral, double rate) noexcept
{
    const int factor = rateFactorFor (rate);
    int samples = 0;
    if (mode == modeNaturalPhase)
        samples = NaturalPhasePath::latency (rate);
    else if (mode == modeLinearPhase)
        samples = LinearPhasePath::latency (lpRes, factor);

    // The delays add up because the spectral stage runs after the band path. Zero latency mode
    // without it gives 0.
    return samples + (spectral ? spectralLatency (factor) : 0);
}

int EqEngine::latencyFor (int mode, int lpRes, bool spectral) const noexcept
{
    // Goes through the same mapping as process, so the reported figure belongs to the
    // configuration that will run, even for an unknown mode or an lpRes outside 0..4.
    const auto runs = runnable (mode, lpRes, spectral);
    return configurationLatency (runs.mode, runs.lpRes, runs.spectral, sampleRate);
}

EqEngine::Configuration EqEngine::runnable (int mode, int lpRes, bool spectral) noexcept
{
    // Every mode runs as asked; anything else runs as "Zero Latency".
    const bool known = mode == modeNaturalPhase || mode == modeLinearPhase;
    return { known ? mode : modeZeroLatency, std::clamp (lpRes, 0, 4), spectral };
}

EqEngine::Configuration EqEngine::requested (const GlobalSettings& globals) const noexcept
{
    // specReserve keeps the stage, and so its latency, in place even when no band needs it.
    // Otherwise the first band to need it would cause a switch.
    const bool needSpectral = globals.specReserve
                           || std::any_of (snapshot.begin(), snapshot.end(), [] (const BandSettings& b) { return needsSpectral (b); });
    return runnable (globals.mode, globals.lpRes, needSpectral);
}

bool EqEngine::differs (const Configuration& a, const Configuration& b) noexcept
{
    // lpRes matters only in linear phase: going from 2 to 4 in another mode causes no fade.
    // Testing a.mode is enough, since the modes are equal by then.
    return a.mode != b.mode || (a.mode == modeLinearPhase && a.lpRes != b.lpRes) || a.spectral != b.spectral;
}

// Makes a configuration active and clears the state its path kept from earlier use. Apart from the
// first block, call it only while the output is silent, because the resets and the latency change
// would be heard.
void EqEngine::apply (const Configuration& configuration, const GlobalSettings& globals,
                      bool firstBlockOfPlay) noexcept
{
    active = configuration;

    if (active.mode == modeLinearPhase)
    {
        linearPhasePath.reset (active.lpRes);
        linearPhaseDynamics.reset();
        // Offsets from an earlier run would otherwise remain beside freshly reset detectors.
        linearPhaseOffsetsDb.fill (0.0f);
    }
    else if (active.mode == modeNaturalPhase)
    {
        naturalPhasePath.reset();
        naturalPhasePath.takeOverAll (snapshot, globals.gainQ, globals.attackMs, globals.releaseMs);
    }
    else
    {
        zeroLatencyPath.reset();
        // The bands are loaded after the reset and before takeOverAll, so that it acts on the
        // current settings.
        zeroLatencyPath.load (snapshot, globals.gainQ, globals.attackMs, globals.releaseMs);
        zeroLatencyPath.takeOverAll();
    }

    if (active.spectral)
        spectralStage.reset();

    latency = configurationLatency (active.mode, active.lpRes, active.spectral, sampleRate);
    publishedLatency.store (latency, std::memory_order_relaxed);

    // The new path needs time to fill: a latency of 1024 holds the dry signal for 1088 samples. At
    // the start of play there is no old sound to bridge, so this hold is skipped.
    if (! firstBlockOfPlay)
        fade.holdDry (latency);
}

void EqEngine::takeSnapshot (const BandSettings* bands, double gainScale) noexcept
{
    for (std::size_t i = 0; i < snapshot.size(); ++i)
    {
        snapshot[i] = bands[i];
        // Only gain and dynamicRange are scaled: at a scale of 0.5, a 6 dB gain becomes 3 dB while
        // the threshold stays as set.
        snapshot[i].gain = static_cast<float> (static_cast<double> (bands[i].gain) * gainScale);
        snapshot[i].dynamicRange = static_cast<float> (static_cast<double> (bands[i].dynamicRange) * gainScale);
    }
}

void EqEngine::process (float* left, float* right, const float* sidechainInLeft, const float* sidechainInRight,
                        int numSamples, const BandSettings* bands, const GlobalSettings& globals) noexcept
{
    // Has to come first, since requested looks through the snapshot for spectral bands.
    takeSnapshot (bands, globals.gainScale);

    const Configuration request = requested (globals);
    if (firstBlock)
    {
        apply (request, globals, true);
        firstBlock = false;
    }
    else if (! fade.switching && differs (request, active))
    {
        // Only starts the fade; the old configuration keeps running until the output is silent.
        // Further changes during the fade need no handling here, because the request of the block
        // that ends it is the one applied.
        fade.switching = true;
    }

    const int n = std::clamp (numSamples, 0, maxBlock);
    // An empty block still gets this far, so it can apply the first configuration or start a
    // switch.
    if (n == 0 || left == nullptr)
        return;

    // A right buffer counts only if the engine was prepared for stereo; otherwise the block runs
    // as mono with null right pointers.
    const bool stereoBlock = stereo && right != nullptr;
    double* inL = inputLeft.data();
    double* inR = stereoBlock ? inputRight.data() : nullptr;
    double* wetL = wetLeft.data();
    double* wetR = stereoBlock ? wetRight.data() : nullptr;

    // Two copies are needed: the band path changes the wet one in place while the detectors read
    // the unprocessed input.
    copyToDoubles (left, inL, wetL, n);
    if (stereoBlock)
        copyToDoubles (right, inR, wetR, n);

    // Only the left sidechain channel may be present.
    const double* scL = nullptr;
    const double* scR = nullptr;
    if (sidechainInLeft != nullptr)
    {
        std::copy (sidechainInLeft, sidechainInLeft + n, sidechainLeft.data());
        scL = sidechainLeft.data();
        if (sidechainInRight != nullptr)
        {
            std::copy (sidechainInRight, sidechainInRight + n, sidechainRight.data());
            scR = sidechainRight.data();
        }
    }

    // Must happen before the output stage overwrites left and right with the result.
    dryDelay.write (left, stereoBlock ? right : nullptr, n);

    if (active.mode == modeLinearPhase)
    {
        // Detection comes before the path's process call, which takes the offsets found here for
        // its kernels.
        detectLinearPhaseDynamics (inL, inR, scL, scR, n, globals);
        linearPhasePath.process (wetL, wetR, n, snapshot, linearPhaseOffsetsDb, globals.gainQ, nonRealtime);

        // The convolver is silent until the design thread's first kernel plays. At the start of
        // play and after a switch the output stays on the delayed dry signal until that kernel
        // has had a partition to play in, however late a loaded machine makes it, and fades over
        // from there instead of dropping out and jumping in.
        if (! linearPhasePath.hasKernel())
            fade.keepDry (n + kPartitionSize);
    }
    else if (active.mode == modeNaturalPhase)
    {
        naturalPhasePath.update (snapshot, globals.gainQ, globals.attackMs, globals.releaseMs);
        naturalPhasePath.run (wetL, wetR, inL, inR, scL, scR, n);
    }
    else
    {
        zeroLatencyPath.load (snapshot, globals.gainQ, globals.attackMs, globals.releaseMs);
        zeroLatencyPath.process (wetL, wetR, inL, inR, scL, scR, n);
    }

    if (active.spectral)
        spectralStage.process (wetL, wetR, scL, scR, n, snapshot.data(), globals.attackMs, globals.releaseMs);

    // At latency 0 the delayed dry signal is the input itself, which inL and inR still hold; the
    // line is written all the same, for the dry side of a later switch to a latency.
    if (latency == 0)
        dryDelay.advance (n);
    else
        dryDelay.readAndAdvance (inL, inR, n, latency);

    output.process (wetL, wetR, inL, inR, left, right, n, snapshot, globals, fade);

    // The output has reached zero, so the resets in apply are inaudible. Clearing switching lets
    // the gain rise again from the next block, on the dry signal at first.
    if (fade.readyToSwitch())
    {
        apply (request, globals, false);
        fade.switching = false;
    }
}

void EqEngine::detectLinearPhaseDynamics (const double* inL, const double* inR, const double* scL, const double* scR,
                                          int n, const GlobalSettings& globals) noexcept
{
    // The detectors read the zones of dynamic bands only.
    for (std::size_t i = 0; i < snapshot.size(); ++i)
        if (DynamicsDetector::isDynamic (snapshot[i]))
        {
            linearPhaseLogFrequencies[i] = std::log (std::max (static_cast<double> (snapshot[i].frequency), 5.0));
            linearPhaseLogQs[i] = std::log (std::max (static_cast<double> (snapshot[i].q), kMinBandQ));
        }
    linearPhaseDynamics.detect (snapshot.data(), linearPhaseLogFrequencies.data(), linearPhaseLogQs.data(),
                                globals.attackMs, globals.releaseMs, inL, inR, scL, scR, n);
    for (int i = 0; i < kNumBands; ++i)
        linearPhaseOffsetsDb[static_cast<std::size_t> (i)] = static_cast<float> (linearPhaseDynamics.offsetDb (i));
}

void EqEngine::stopDesignThread()
{
    linearPhasePath.stopDesignThread();
}

} // namespace vorlen
