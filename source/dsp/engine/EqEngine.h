#pragma once

#include "dsp/EqSettings.h"
#include "dsp/dynamics/BandDynamics.h"
#include "dsp/dynamics/DynamicsReadout.h"
#include "dsp/dynamics/SpectralProcessor.h"
#include "dsp/engine/ConfigurationFade.h"
#include "dsp/engine/DryDelay.h"
#include "dsp/engine/IirBandBank.h"
#include "dsp/engine/OutputStage.h"
#include "dsp/paths/LinearPhasePath.h"
#include "dsp/paths/NaturalPhasePath.h"

#include <array>
#include <cstddef>
#include <atomic>
#include <vector>

namespace vorlen
{

// The DSP object one plug-in instance owns. The processor hands it every block, in pieces of
// at most getMaxBlock() samples, with one parameter snapshot per host block. It runs the bands
// in the active processing mode, keeps a time-aligned copy of the dry input, hands both to the
// output stage and switches between configurations without clicks.
class EqEngine
{
public:
    EqEngine() = default;
    ~EqEngine();

    EqEngine (const EqEngine&) = delete;
    EqEngine& operator= (const EqEngine&) = delete;

    // Allocates every buffer the audio thread will need.
    void prepare (double sampleRate, int maximumBlock, bool stereo);

    // Processes left (and right, null for mono) in place. The sidechain pointers are null when
    // the host gives no sidechain; only the left one may be present. numSamples <= getMaxBlock().
    void process (float* left, float* right, const float* sidechainLeft, const float* sidechainRight,
                  int numSamples, const BandSettings* bands, const GlobalSettings& globals) noexcept;

    int getMaxBlock() const noexcept { return maxBlock; }

    // Latency in samples that a request for the given configuration has at the prepared
    // sample rate: the latency of the configuration that will actually run for it.
    int latencyFor (int mode, int lpRes, bool spectral) const noexcept;

    // Latency in samples of a configuration at a sample rate, once its path runs.
    static int configurationLatency (int mode, int lpRes, bool spectral, double sampleRate) noexcept;

    // Latency of the configuration the signal currently runs with.
    int getLatency() const noexcept { return publishedLatency.load (std::memory_order_relaxed); }

    // The auto-gain compensation in dB, computed while "Auto Gain" is on (the last value otherwise).
    float getAutoGainDb() const noexcept { return output.publishedAutoGainDb(); }

    // Per band (index 0..23), in dB: the dynamic gain offset it currently applies, the level its
    // detector reads and the threshold in use.
    float getDynamicGainDb (int band) const noexcept { return read (dynamics.dynOffsetDb, band); }
    float getDynamicLevelDb (int band) const noexcept { return read (dynamics.dynLevelDb, band); }
    float getDynamicThresholdDb (int band) const noexcept { return read (dynamics.dynThresholdDb, band); }

    // Bands the dynamics of every mode looked at since prepare: a static band only in the block
    // after a change of its settings, a dynamic one in every chunk.
    long long dynamicsBandsLookedAt() const noexcept
    {
        return zeroLatencyPath.bandsLookedAt() + naturalPhasePath.highBank().bandsLookedAt()
             + naturalPhasePath.baseBank().bandsLookedAt() + linearPhaseDynamics.bandsLookedAt();
    }

    // "Linear Phase" kernels taken over since prepare, and whether one is playing.
    int linearPhaseKernelsTaken() const noexcept { return linearPhasePath.kernelsTaken(); }
    bool hasLinearPhaseKernel() const noexcept { return linearPhasePath.hasKernel(); }

    // Stops and joins the background kernel design thread, if one runs.
    void stopDesignThread();
    void releaseResources() { stopDesignThread(); }

    // The host's offline-render flag, set on the audio thread (or before it runs): offline,
    // "Linear Phase" designs its kernels in the calls instead of on the design thread.
    void setNonRealtime (bool offline) noexcept { nonRealtime = offline; }

private:
    bool nonRealtime = false;
    struct Configuration
    {
        int mode = modeZeroLatency;
        int lpRes = 2;
        bool spectral = false;
    };

    static Configuration runnable (int mode, int lpRes, bool spectral) noexcept;
    Configuration requested (const GlobalSettings& globals) const noexcept;
    static bool differs (const Configuration& a, const Configuration& b) noexcept;
    void apply (const Configuration& configuration, const GlobalSettings& globals, bool firstBlockOfPlay) noexcept;
    void takeSnapshot (const BandSettings* bands, double gainScale) noexcept;
    void detectLinearPhaseDynamics (const double* inL, const double* inR, const double* scL, const double* scR, int n,
                                    const GlobalSettings& globals) noexcept;

    static float read (const std::array<std::atomic<float>, kNumBands>& values, int band) noexcept
    {
        return values[static_cast<std::size_t> (band)].load (std::memory_order_relaxed);
    }

    double sampleRate = 48000.0;
    int maxBlock = 512;
    bool stereo = true;
    int rateFactor = 1;

    // Input copies (the delayed dry signal once the bands have run), the wet signal and the
    // sidechain.
    std::vector<double> inputLeft, inputRight, wetLeft, wetRight, sidechainLeft, sidechainRight;
    DryDelay dryDelay;

    Configuration active;
    int latency = 0;
    bool firstBlock = true;
    ConfigurationFade fade;

    std::array<BandSettings, kNumBands> snapshot {};
    IirBandBank zeroLatencyPath;
    NaturalPhasePath naturalPhasePath;
    LinearPhasePath linearPhasePath;

    // "Linear Phase" has no parameter smoothing: its detectors hear the zones of the bands as set,
    // and the kernels are designed with the offsets they find.
    BandDynamics linearPhaseDynamics;
    std::array<double, kNumBands> linearPhaseLogFrequencies {}, linearPhaseLogQs {};
    std::array<float, kNumBands> linearPhaseOffsetsDb {};

    // Runs on the wet signal after the band path of any mode while the configuration has it.
    SpectralProcessor spectralStage;
    OutputStage output;

    std::atomic<int> publishedLatency { 0 };
    DynamicsReadout dynamics;
};

} // namespace vorlen
