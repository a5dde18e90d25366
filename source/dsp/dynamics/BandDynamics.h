#pragma once

#include "dsp/EqSettings.h"
#include "dsp/dynamics/DetectorLanes.h"
#include "dsp/dynamics/DynamicsDetector.h"
#include "dsp/dynamics/DynamicsReadout.h"
#include "dsp/filters/ConversionScratch.h"

#include <array>
#include <cstddef>
#include <span>

namespace vorlen
{

// The dynamics of the 24 bands of one band bank: once per chunk, each dynamic band's detector
// listens to its zone (in the input or the sidechain) and sets the gain offset the band's
// filters apply; the others get 0, once: a band that is not dynamic is passed by until its
// settings or its publication change. Every path that runs bands owns one and calls detect with
// the frequencies and Qs it designs its bands with.
class BandDynamics
{
public:
    static constexpr int kMaxChunk = 32;

    // Resets every detector; allocates nothing.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Where detect publishes offsets, levels and thresholds; null publishes nothing. With a mask,
    // only the bands it marks are published (a bank that shares the readout with another).
    void publishTo (DynamicsReadout* target, const std::array<bool, kNumBands>* mask = nullptr) noexcept
    {
        publication = target;
        publishMask = mask;
        quiet.fill (false);
    }

    // One chunk of n samples, before the band coefficients are updated; a longer call counts as
    // consecutive chunks of kMaxChunk samples. bands, logFrequencies and logQs hold 24 entries
    // each (natural logarithms of Hz and of Q, read for dynamic bands only); attack and release
    // are in ms. The input is the engine's copy before any processing; right is
    // null for one channel. The sidechain pointers are null when there is no sidechain; only the
    // left one may be present.
    void detect (const BandSettings* bands, const double* logFrequencies, const double* logQs, double attackMs,
                 double releaseMs, const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                 const double* sidechainRight, int n) noexcept;

    // The same for the listed bands only (indices in ascending order); the others are left as
    // they are. A caller leaves out only bands that are not dynamic and were already looked at
    // with their present settings, so their offsets are 0 and published.
    void detect (std::span<const int> listed, const BandSettings* bands, const double* logFrequencies,
                 const double* logQs, double attackMs, double releaseMs, const double* inputLeft,
                 const double* inputRight, const double* sidechainLeft, const double* sidechainRight, int n) noexcept;

    // The gain offset in dB band index applies in the current chunk; 0 unless it is dynamic.
    double offsetDb (int index) const noexcept { return detectors[static_cast<std::size_t> (index)].offsetDb; }

    const DynamicsDetector& detector (int index) const noexcept { return detectors[static_cast<std::size_t> (index)]; }

    // Bands looked at, summed over the chunks since prepare: a dynamic band counts in every
    // chunk, another only in the chunks of the call after a change of its settings or publication.
    long long bandsLookedAt() const noexcept { return looks; }

private:
    bool publishes (std::size_t band) const noexcept
    {
        return publication != nullptr && (publishMask == nullptr || (*publishMask)[band]);
    }

    void detectChunk (std::span<const int> listed, const BandSettings* bands, const double* logFrequencies, const double* logQs, double attack,
                      double release, const double* inputLeft, const double* inputRight, const double* sidechainLeft,
                      const double* sidechainRight, int n) noexcept;

    double sampleRate = 48000.0;
    int averageStepChunk = 0;   // the chunk length averageStep is for
    double averageStep = 0.0;
    std::array<double, 2> ballisticsFor { -1.0, -1.0 };   // the attack and release (ms) of the coefficients below
    double attackCoefficient = 0.0, releaseCoefficient = 0.0;   // per sample, for the envelopes
    std::array<DynamicsDetector, kNumBands> detectors {};
    DynamicsReadout* publication = nullptr;
    const std::array<bool, kNumBands>* publishMask = nullptr;
    ConversionScratch conversionScratch;
    DetectorLanes lanes;

    // Bands last looked at while not dynamic, with the settings and publication they had then:
    // their offset is 0 and published as such.
    std::array<bool, kNumBands> quiet {};
    std::array<bool, kNumBands> quietPublished {};
    std::array<BandSettings, kNumBands> quietSettings {};
    long long looks = 0;
};

} // namespace vorlen
