#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

#include <cmath>

namespace vorlen
{

// The level detector and gain computer of one dynamic band: a zone filter (band-pass for a bell,
// low-pass for a low shelf, high-pass for high and tilt shelves, none for a flat tilt), a
// mean-square envelope with the shared attack and release, the level in dB, the slow average an
// automatic threshold follows, and the gain offset a soft-knee 2:1 curve limited by the range
// gives. BandDynamics runs the zone filters and envelopes of all its bands side by side
// (DetectorLanes).
struct DynamicsDetector
{
    static constexpr double kNeverDesigned = 1e9;

    double detectorLogFrequency = kNeverDesigned;
    double detectorLogQ = 0.0;
    int detectorShape = -1;
    BiquadCascade detectorFilter {};
    double detectorState[2][kMaxSections][2] {};

    double envelope = 0.0;  // mean square of the zone signal
    double levelDb = -120.0;
    double averageDb = -60.0;
    double offsetDb = 0.0;

    // Silence, average at -60 dB (an automatic threshold starts at -56 dB), filter never designed.
    void reset() noexcept;

    // Redesigns the zone filter once the band has moved 0.001 in log frequency or log Q, or
    // changed shape.
    void updateFilter (int shape, double logFrequency, double logQ, double fs, ConversionScratch& scratch) noexcept;

    // After a chunk: the level (a full-scale sine's mean square reads 0 dB) and, while the zone
    // is above -90 dB, its 2-second average, which moves by averageStep (averageStepFor the
    // chunk's length) of the way to the level.
    void measure (double averageStep) noexcept;
    static double averageStepFor (int n, double fs) noexcept { return 1.0 - std::exp (-n / (2.0 * fs)); }

    // The threshold in use and the offset for the band's range (already scaled by gain scale).
    double thresholdDb (const BandSettings& band) const noexcept;
    void computeOffset (const BandSettings& band) noexcept;

    // Soft knee 6 dB wide around the threshold, ratio 2:1, limited to |range|; the sign of the
    // range says whether the band is turned down or up.
    static double gainOffsetDb (double levelDb, double thresholdDb, double rangeDb) noexcept;

    // Used, enabled, "Dynamic" on, "Spectral" off and a shape with a gain to move.
    static bool isDynamic (const BandSettings& b) noexcept
    {
        return b.used && b.enabled && b.dynamic && ! b.spectral && hasDynamicGain (b.shape);
    }
};

} // namespace vorlen
