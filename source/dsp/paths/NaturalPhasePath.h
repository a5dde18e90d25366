#pragma once

#include "dsp/EqSettings.h"
#include "dsp/dynamics/DynamicsReadout.h"
#include "dsp/engine/IirBandBank.h"
#include "dsp/paths/HalfBandResampler.h"

#include <array>
#include <vector>

namespace vorlen
{

// "Natural Phase": the Zero Latency bands run oversampled, where the analog-matched biquads
// follow the analog prototype in magnitude and phase up to the top of the audio band. Bands
// well below the top run in a second bank at the host rate, which costs less and keeps low
// normalised frequencies precise; a band changes bank only after it has faded out of the old
// one. The resampling chain delays everything by latency() samples.
class NaturalPhasePath
{
public:
    // 4 up to 50 kHz, 2 up to 100 kHz, 1 above.
    static int factorFor (double sampleRate) noexcept;

    // Delay of the resampling chain at the host rate: 64, 59 or 0 samples.
    static int latency (double sampleRate) noexcept;

    // Allocates the work buffers for blocks of up to maxBlock samples, designs the resamplers
    // and resets everything.
    void prepare (double sampleRate, int maxBlock);

    // Where the bands' dynamics are published, each band from the bank that owns it.
    void publishDynamicsTo (DynamicsReadout* target) noexcept;

    // Clears the resamplers and both banks.
    void reset() noexcept;

    // Once per block, before run: assigns every band to a bank and loads both banks with these
    // settings (gains already scaled).
    void update (const std::array<BandSettings, kNumBands>& bands, bool gainQ, double attackMs,
                 double releaseMs) noexcept;

    // Loads these settings and lets both banks run them at once, every band in the bank it
    // wants: no fades and no glides.
    void takeOverAll (const std::array<BandSettings, kNumBands>& bands, bool gainQ, double attackMs,
                      double releaseMs) noexcept;

    // Processes the wet block in place (wetRight null for one channel). The dynamics hear the
    // input copies or, for bands set to the external sidechain, the sidechain (null without one;
    // only the left one may be present).
    void run (double* wetLeft, double* wetRight, const double* inputLeft, const double* inputRight,
              const double* sidechainLeft, const double* sidechainRight, int n) noexcept;

    int factor() const noexcept { return oversampling; }
    bool inHighBank (int band) const noexcept { return highOwns[static_cast<std::size_t> (band)]; }
    const IirBandBank& highBank() const noexcept { return high; }
    const IirBandBank& baseBank() const noexcept { return base; }

    // Whether the last run needed the high bank, and resampled the detector inputs.
    bool ranHighBank() const noexcept { return highRan; }
    bool resampledDetection() const noexcept { return oversampledDetection; }

private:
    bool wantsHighBank (const BandSettings& band, bool nowHigh) const noexcept;
    void keep (const std::array<BandSettings, kNumBands>& bands, bool gainQ, double attackMs, double releaseMs) noexcept;
    void loadBanks() noexcept;
    void upsample (HalfBandResampler* stages, const double* input, double* output, int n) noexcept;
    void downsample (HalfBandResampler* stages, const double* input, double* output, int n) noexcept;
    void holdSidechain (const double* input, double* output, int n) const noexcept;

    double sampleRate = 48000.0;
    int oversampling = 4;

    IirBandBank high, base;
    std::array<bool, kNumBands> highOwns {};
    std::array<bool, kNumBands> highPublishes {}, basePublishes {};

    std::array<BandSettings, kNumBands> settings {}, highSettings {}, baseSettings {};
    bool gainQ = false;
    double attackMs = 10.0;
    double releaseMs = 120.0;

    bool highNeeded = false;
    bool oversampledDetection = false;
    bool highRan = false;

    // Per channel: the outer stage (fs <-> 2 fs), then the inner one (2 fs <-> 4 fs).
    std::array<HalfBandResampler, 2> wetLeftStages, wetRightStages, detectorLeftStages, detectorRightStages;

    std::vector<double> highLeft, highRight, twiceRate, detectorLeft, detectorRight, sidechainLeft, sidechainRight;
};

} // namespace vorlen
