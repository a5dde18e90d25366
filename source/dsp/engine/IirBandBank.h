#pragma once

#include "dsp/EqSettings.h"
#include "dsp/dynamics/BandDynamics.h"
#include "dsp/engine/IirBand.h"
#include "dsp/filters/BiquadChains.h"
#include "dsp/filters/ConversionScratch.h"

#include <array>
#include <cstddef>

namespace vorlen
{

// The 24 bands as cascades of analog-matched biquads at one sample rate, run in 32-sample
// chunks: per chunk each band takes over new settings, glides its parameters, lets its
// dynamics measure its zone, redesigns its coefficients when they (or its dynamic gain offset)
// moved far enough, and filters its channels with a crossfade against its own input whenever it
// fades in or out. Chunks in which no band fades are held back and filtered together, each
// chunk's samples with that chunk's coefficients; once every band is still (nothing to take
// over, glide, fade, redesign or measure), the rest of the block is filtered in long spans. Both
// give every sample what filtering its chunk on its own gives it.
class IirBandBank
{
public:
    static constexpr int kChunk = 32;
    // The longest run of chunks filtered at once.
    static constexpr int kSpan = 512;

    // Resets every band; allocates nothing, so it may also run on the audio thread. A moving
    // band is redesigned at most every chunksPerDesign chunks (every fourth of those for
    // cascades of more than six biquads): an oversampled bank passes its factor, so that its
    // bands are redesigned no more often than at the base rate.
    void prepare (double sampleRate, int chunksPerDesign = 1) noexcept;

    // Zeroes the filter states and marks every design stale.
    void reset() noexcept;

    // The settings every band should run with from the next chunk on; gains and dynamic ranges
    // are already scaled. Attack and release (ms) are the dynamics' shared time constants.
    void load (const std::array<BandSettings, kNumBands>& bands, bool gainQ, double attackMs,
               double releaseMs) noexcept;

    // Makes every band run its loaded settings at once: no fades and no glides.
    void takeOverAll() noexcept;

    // Filters the block in place; right is null for a mono block. The dynamics listen to the
    // input as it was before any processing (inputRight null for one channel) or, for bands set
    // to the external sidechain, to the sidechain when there is one (null pointers otherwise).
    void process (double* left, double* right, const double* inputLeft, const double* inputRight,
                  const double* sidechainLeft, const double* sidechainRight, int n) noexcept;

    // Where the dynamics publish offsets, levels and thresholds; null publishes nothing. With a
    // mask, only the bands it marks are published.
    void publishDynamicsTo (DynamicsReadout* target, const std::array<bool, kNumBands>* mask = nullptr) noexcept
    {
        dynamics.publishTo (target, mask);
    }

    const IirBand& band (int index) const noexcept { return bands[static_cast<std::size_t> (index)]; }

    // Gain offset in dB that dynamics applies to a band in the current chunk; 0 for static bands.
    double dynamicOffsetDb (int index) const noexcept { return dynamics.offsetDb (index); }

    const DynamicsDetector& detector (int index) const noexcept { return dynamics.detector (index); }

    // Bands the dynamics looked at since prepare (see BandDynamics::bandsLookedAt).
    long long bandsLookedAt() const noexcept { return dynamics.bandsLookedAt(); }

private:
    // The running bands of one pass over a pair of channels (left and right, or mid and side),
    // in band order: each channel's biquads make one chain, and both chains run together.
    class PairPass
    {
    public:
        // With held, the bands run with the coefficients recorded for each held chunk.
        PairPass (IirBandBank& bank, double* first, double* second, int n, bool held) noexcept;

        // Adds the band's biquads on the channels it filters (state set 0 on the first, 1 on
        // the second); a fading band (only ever in a chunk) runs at once, on its own.
        void run (IirBand& b, bool onFirst, bool onSecond) noexcept;

        // Runs what is left, then guards the states of every band that ran.
        void finish() noexcept;

    private:
        void flush() noexcept;

        IirBandBank& bank;
        BiquadStage (&chains)[2][kNumBands * kMaxSections];
        IirBand* (&ran)[kNumBands];
        double* signals[2];
        int n;
        int counts[2] {};
        int bandCount = 0;
        bool held;
    };

    // Everything a chunk does but filtering: structure, glides, dynamics and coefficients.
    void advanceChunk (const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                       const double* sidechainRight, int n) noexcept;
    // Records the coefficients of the chunk just advanced (starting at start of the block, n
    // samples) to filter it with the chunks held before it; false when it cannot be held (a band
    // fades in it). Filters the held chunks first when the chunk cannot join them.
    bool hold (double* left, double* right, int start, int n) noexcept;
    // Filters the held chunks, if any.
    void filterHeld (double* left, double* right) noexcept;
    // The bands the chunks of this block look at, in band order: all but the resting ones.
    void listLiveBands() noexcept;
    // The rest of a block once every live band is still.
    void processStill (double* left, double* right, const double* inputLeft, const double* inputRight,
                       const double* sidechainLeft, const double* sidechainRight, int n) noexcept;
    // What the dynamics read of band i (its settings, smoothed log frequency and log Q), copied
    // where they read it; then detection over the live bands, once each was shown.
    void showToDynamics (std::size_t i) noexcept;
    void detect (const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                 const double* sidechainRight, int n) noexcept;
    // Takes over the band's settings or moves its fade by step (mixStep of the chunk).
    void updateStructure (IirBand& b, double step) const noexcept;
    // The per-chunk coefficient of the 15 ms parameter glides for a chunk of n samples, and how
    // far the 10 ms fades move in it.
    double glideCoefficient (int n) const noexcept;
    double mixStep (int n) const noexcept;
    void smooth (IirBand& b, double alpha) const noexcept;
    void updateCoefficients (IirBand& b, double dynamicOffset) noexcept;
    // Filters up to kSpan samples with the bands' present coefficients and mixes, or with held,
    // with the coefficients recorded for each held chunk.
    void filterChunk (double* left, double* right, int n, bool held = false) noexcept;

    double sampleRate = 48000.0;
    int designInterval = 1;
    double chunkAlpha = 0.0;
    bool gainQ = false;
    double attackMs = 10.0;
    double releaseMs = 120.0;
    std::array<IirBand, kNumBands> bands {};
    BandDynamics dynamics;
    ConversionScratch conversionScratch;
    std::array<BandSettings, kNumBands> running {};
    std::array<double, kNumBands> logFrequencies {}, logQs {};
    BiquadStage chainStages[2][kNumBands * kMaxSections];
    IirBand* passBands[kNumBands] {};
    int liveBands[kNumBands] {};
    int liveCount = 0;
    double midScratch[kSpan] {};
    double sideScratch[kSpan] {};

    // The held chunks: where they start in the block, how many samples they hold, and the
    // coefficients of the running bands' biquads in each (band i's from heldFirst[i] on, with
    // the section count heldSections[i] it had in all of them, -1 when it did not run). Room for
    // an average of over five biquads a band (80 kB); chunks of more are filtered one by one.
    static constexpr int kHeldChunks = kSpan / kChunk;
    static constexpr int kHeldBiquads = 128;
    int heldStart = 0;
    int heldLength = 0;
    int heldChunks = 0;
    std::array<int, kNumBands> heldFirst {}, heldSections {};
    Biquad heldCoefficients[kHeldChunks][kHeldBiquads] {};
};

} // namespace vorlen
