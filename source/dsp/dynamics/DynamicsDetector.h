#pragma once

#include "dsp/EqSettings.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

#include <algorithm>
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

    // What every chunk reads and writes comes first, and the zone filter is its one biquad
    // (unity where there is none), so that a band's detector lies in a few cache lines.
    double envelope = 0.0;  // mean square of the zone signal
    double levelDb = -120.0;
    double averageDb = -60.0;
    double offsetDb = 0.0;

    double detectorLogFrequency = kNeverDesigned;
    double detectorLogQ = 0.0;
    int detectorShape = -1;
    Biquad detectorFilter {};
    double detectorState[2][2] {};  // per channel, the biquad's two states

    // Silence, average at -60 dB (an automatic threshold starts at -56 dB), filter never designed.
    void reset() noexcept;

    // Redesigns the zone filter once the band has moved 0.001 in log frequency or log Q, or
    // changed shape. (The small steps of every chunk are defined here, so that the chunk's loop
    // over the bands inlines them.)
    void updateFilter (int shape, double logFrequency, double logQ, double fs, ConversionScratch& scratch) noexcept
    {
        if (! (std::abs (logFrequency - detectorLogFrequency) < 0.001 && std::abs (logQ - detectorLogQ) < 0.001
               && shape == detectorShape))
            redesignFilter (shape, logFrequency, logQ, fs, scratch);
    }

    // After a chunk, in two steps, so that a chunk's loop can take the logarithms of all its
    // bands in a row: the mean square the level is read from (a non-finite input would hold the
    // envelope for good, so the detector then starts again from silence)...
    double settledPower() noexcept
    {
        if (! std::isfinite (envelope))
        {
            for (auto& channel : detectorState)
                channel[0] = channel[1] = 0.0;
            envelope = 0.0;
        }
        if (envelope <= 1e-30)
            envelope = 0.0;
        return 2.0 * envelope + 1e-24;
    }

    // ...and the level it gives (a full-scale sine's mean square reads 0 dB) and, while the zone
    // is above -90 dB, its 2-second average, which moves by averageStep (averageStepFor the
    // chunk's length) of the way to the level.
    void measure (double level, double averageStep) noexcept
    {
        levelDb = level;
        if (levelDb > -90.0)
            averageDb += averageStep * (levelDb - averageDb);
    }
    static double levelOf (double power) noexcept { return 10.0 * std::log10 (power); }
    static double averageStepFor (int n, double fs) noexcept { return 1.0 - std::exp (-n / (2.0 * fs)); }

    // The threshold in use and the offset for the band's range (already scaled by gain scale).
    double thresholdDb (const BandSettings& band) const noexcept
    {
        return band.autoThreshold ? averageDb + 4.0 : static_cast<double> (band.threshold);
    }
    void computeOffset (const BandSettings& band) noexcept
    {
        offsetDb = gainOffsetDb (levelDb, thresholdDb (band), band.dynamicRange);
    }

    // Soft knee 6 dB wide around the threshold, ratio 2:1, limited to |range|; the sign of the
    // range says whether the band is turned down or up.
    static double gainOffsetDb (double level, double threshold, double rangeDb) noexcept
    {
        // Every branch worked out and one picked, which levels that swing about the threshold
        // cannot mispredict.
        const double x = level - threshold;
        const double knee = (x + 3.0) * (x + 3.0) / 12.0;
        const double y = x >= 3.0 ? x : (x > -3.0 ? knee : 0.0);
        const double limited = std::min (std::abs (rangeDb), 0.5 * y);
        return rangeDb < 0.0 ? -limited : (rangeDb > 0.0 ? limited : 0.0);
    }

    // The zone filter designed afresh for the band.
    void redesignFilter (int shape, double logFrequency, double logQ, double fs, ConversionScratch& scratch) noexcept;

    // Used, enabled, "Dynamic" on, "Spectral" off and a shape with a gain to move.
    static bool isDynamic (const BandSettings& b) noexcept
    {
        return b.used && b.enabled && b.dynamic && ! b.spectral && hasDynamicGain (b.shape);
    }
};

} // namespace vorlen
