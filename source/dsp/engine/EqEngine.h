#pragma once

#include "../EqSettings.h"

#include <atomic>

namespace vorlen
{

// The DSP object one plug-in instance owns. The processor hands it every block, in pieces of
// at most getMaxBlock() samples, with one parameter snapshot per host block.
//
// This first version is the processor-facing frame only: it passes the audio through
// untouched and reports no latency. The band paths and the output stage plug in behind
// this same interface.
class EqEngine
{
public:
    EqEngine() = default;
    ~EqEngine();

    EqEngine (const EqEngine&) = delete;
    EqEngine& operator= (const EqEngine&) = delete;

    void prepare (double sampleRate, int maximumBlock, bool stereo);

    // Processes left (and right, null for mono) in place. The sidechain pointers are null when
    // the host gives no sidechain; only the left one may be present. numSamples <= getMaxBlock().
    void process (float* left, float* right, const float* sidechainLeft, const float* sidechainRight,
                  int numSamples, const BandSettings* bands, const GlobalSettings& globals) noexcept;

    int getMaxBlock() const noexcept { return maxBlock; }

    // Latency in samples that the given configuration has at the prepared sample rate.
    int latencyFor (int mode, int lpRes, bool spectral) const noexcept;

    // Latency of the configuration the signal currently runs with.
    int getLatency() const noexcept { return publishedLatency.load (std::memory_order_relaxed); }

    // Stops and joins the background kernel design thread, if one runs.
    void stopDesignThread();
    void releaseResources() { stopDesignThread(); }

    // The host's offline-render flag, kept as a plain copy for the audio thread and as an
    // atomic one for the design thread; the processor writes both.
    bool nonRealtime = false;
    std::atomic<bool> nonRealtimeShared { false };

private:
    double sampleRate = 48000.0;
    int maxBlock = 512;
    bool stereo = true;
    std::atomic<int> publishedLatency { 0 };
};

} // namespace vorlen
