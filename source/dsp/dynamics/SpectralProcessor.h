#pragma once

#include "dsp/EqSettings.h"
#include "dsp/dynamics/DynamicsReadout.h"
#include "dsp/dynamics/SpectralZone.h"
#include "dsp/fft/RealFft.h"

#include <array>
#include <complex>
#include <cstddef>
#include <vector>

namespace vorlen
{

// The dynamics of the "Spectral" bands, bin by bin: the wet signal is cut into Hann-windowed
// frames of N = 2048 x rate factor samples at a hop of N/4, every bin inside a spectral band's
// zone follows its own level with the shared attack and release and is turned down (or up) by the
// band's soft-knee 2:1 curve, and the frames are overlap-added back. It delays the signal by
// exactly N samples; with no bin moved, the output is the input delayed by N.
class SpectralProcessor
{
public:
    static int frameSizeFor (int rateFactor) noexcept { return 2048 * rateFactor; }

    // Sizes everything for the rate and channel count, builds the window and resets. Allocates.
    void prepare (double sampleRate, bool stereo);

    // Empty rings and accumulators, silent envelopes; the next frame is due after one hop.
    void reset() noexcept;

    // Where the per-band figures go; null publishes nothing.
    void publishTo (DynamicsReadout* target) noexcept { publication = target; }

    // Processes n wet samples in place; right is null for one channel. The sidechain pointers are
    // null without a sidechain; only the left one may be present. bands are the 24 snapshot
    // records (range already scaled by gain scale); attack and release are in ms.
    void process (double* left, double* right, const double* sidechainLeft, const double* sidechainRight, int n,
                  const BandSettings* bands, double attackMs, double releaseMs) noexcept;

    int latency() const noexcept { return frameSize; }
    int binCount() const noexcept { return bins; }
    const SpectralZone& zone (int band) const noexcept { return zones[static_cast<std::size_t> (band)]; }

private:
    enum GainClass
    {
        classStereo = 0,
        classLeft,
        classRight,
        classMid,
        classSide,
        numClasses
    };

    using Complex = std::complex<double>;

    void processFrame (const BandSettings* bands, double attackMs, double releaseMs) noexcept;
    const double* binLevels (bool external, int placement, bool oneChannel) noexcept;
    void analyse (const std::vector<double>& ring, AlignedVector<double>& frame, AlignedVector<Complex>& spectrum) noexcept;
    bool applyGains() noexcept;
    void synthesise (int channel, bool spectrumChanged) noexcept;
    void shiftRings() noexcept;

    double sampleRate = 48000.0;
    int channels = 2;
    int frameSize = 2048;
    int hop = 512;
    int bins = 1025;
    int position = 1536;
    bool monoBlock = false;
    int sidechainChannels = 0;

    RealFft<double> fft;
    std::vector<double> window;
    std::vector<double> binFrequencies, zoneScratch;

    // Per channel: input ring, windowed frame, spectrum, overlap-add accumulator, finished hop.
    // What the transform reads or writes is aligned for it.
    std::array<std::vector<double>, 2> inputRings, accumulators, outputBlocks;
    std::array<AlignedVector<double>, 2> frames;
    std::array<AlignedVector<Complex>, 2> spectra;
    std::array<std::vector<double>, 2> sidechainRings;
    std::array<AlignedVector<double>, 2> sidechainFrames;
    std::array<AlignedVector<Complex>, 2> sidechainSpectra;
    AlignedVector<double> synthesis;

    // Per-bin levels in dB of one frame, made once for all the bands that hear the same thing:
    // input or sidechain, one channel or one of the five placements.
    static constexpr int kLevelKinds = 6;
    std::array<std::vector<double>, 2 * kLevelKinds> levels;
    std::array<bool, 2 * kLevelKinds> levelsMade {};

    // The summed gain change in dB per placement class and bin, and the bins it covers
    // (high < low: none). Several bands of one class add their changes.
    std::array<std::vector<double>, numClasses> classChangeDb;
    std::array<int, numClasses> classLow {}, classHigh {};

    std::array<SpectralZone, kNumBands> zones;
    DynamicsReadout* publication = nullptr;
};

} // namespace vorlen
