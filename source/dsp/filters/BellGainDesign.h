#pragma once

#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionMath.h"
#include "dsp/filters/ConversionScratch.h"
#include "dsp/filters/SectionConversion.h"

#include <array>
#include <limits>

// The digital design of a bell whose frequency, Q and rate stay while its gain moves (a dynamic
// bell, an automated gain, the neighbouring gains it is interpolated between). The gain moves the
// bell's poles and its numerator, but not its centre, the class of its conversion, the prewarping
// of a low bell, nor its fit sweep, the analog terms at the sweep's points and the centre's own
// point of the cluster: those are worked out once. The steps that remain are those of toDigital
// (designBand (...)) in the same order of operations, so the coefficients are the same bit for
// bit. The last designs are remembered by their gain: a dynamic bell's offset swings over the
// same gains again and again, and the gains its coefficients are interpolated between are the
// same few.

namespace vorlen
{

class BellGainDesign
{
public:
    // For a bell of the band's Q before any gain-Q narrowing (q), at frequencyHz and fs. sweep is
    // the band's own cache, which the designs at this frequency share.
    void prepare (double frequencyHz, double q, bool gainQ, double fs, SweepCache& sweep) noexcept;

    // The design at gainDb (dB) into out, which needs no clearing: biquads past the bell's are
    // set to unity. scratch and sweep serve the rare design whose numerator fit fails.
    void design (double gainDb, ConversionScratch& scratch, SweepCache& sweep, BiquadCascade& out) noexcept;

private:
    // The section's biquad in its boost form, for a bell of the general class.
    Biquad fitted (const AnalogSection& s, ConversionScratch& scratch, SweepCache& sweep) noexcept;

    // A design remembered in the slot of its gain's half decibel (modulo the slot count).
    struct Remembered
    {
        double gainDb = std::numeric_limits<double>::quiet_NaN();
        int sectionCount = 0;
        Biquad biquad {};
    };
    static constexpr int kRemembered = 32;
    std::array<Remembered, kRemembered> remembered {};

    double w0 = 0.0;     // rad/s
    double q = 1.0;
    bool gainQ = false;
    double fs = 48000.0;
    bool low = false;    // converted by the prewarped bilinear transform
    double beta = 0.0;   // its factor
    double wn = 0.0;     // the centre (rad/sample) the fit's cluster sits around
    double wnPhi = 0.0;  // and its phi

    // The fit grid: the sweep's kSweepPoints points, then the cluster of the current design. At
    // each sweep point, the analog bell's x = omega / w0 and (1 - x^2)^2, which its power
    // (num0 = num2 = den0 = 1) needs besides the gain's terms.
    FitPoints points;
    double sweepX[kSweepPoints] {};
    double sweepNr2[kSweepPoints] {};
    FitPoints cluster;
    double clusterSpacingFor = -1.0;
};

} // namespace vorlen
