#include "dsp/match/EqFileExport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/EqFileImport.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <optional>

namespace vorlen
{

namespace
{
    // Our 12 dB/oct shelf limits its section Q to this, so a larger Q sounds as this one.
    constexpr double shelfSectionMaxQ = 16.0;

    // Six significant digits, no more decimals than given: enough for every parameter, and
    // what a parameter's float adds below that (6.0999985 for 6.1) is not written.
    std::string number (double value, int decimals = 6)
    {
        const double scale = std::pow (10.0, decimals);
        const double r = std::round (value * scale) / scale;
        char buffer[32];
        std::snprintf (buffer, sizeof (buffer), "%.6g", r == 0.0 ? 0.0 : r);
        return buffer;
    }

    // The filter line's text after "ON"/"OFF", or nothing when the format cannot say it.
    std::optional<std::string> filterText (const BandSettings& b, const GlobalSettings& g)
    {
        const double gain = static_cast<double> (b.gain) * g.gainScale;
        const double q = effectiveQ (b.q, gain, b.shape, g.gainQ);
        if (b.placement != placeStereo || b.dynamic || std::abs (gain) > kEqFileMaxGainDb || q > kEqFileMaxQ)
            return std::nullopt;

        // Never three decimals in a frequency: readers take "123.456" for grouped thousands.
        const std::string fc = "Fc " + number (b.frequency, 2) + " Hz";
        const std::string gainText = " Gain " + number (gain, 2) + " dB";
        switch (b.shape)
        {
            case shapeBell:
                return "PK " + fc + gainText + " Q " + number (q);
            case shapeLowShelf:
            case shapeHighShelf:
            {
                const std::string type = b.shape == shapeLowShelf ? "LSC" : "HSC";
                if (b.slope == slope6)
                    return type + " 6dB " + fc + gainText;
                if (b.slope == slope12)
                    return type + " " + fc + gainText + " Q " + number (std::min (q, shelfSectionMaxQ));
                return std::nullopt;
            }
            case shapeLowCut:
            case shapeHighCut:
                if (b.slope != slope12)
                    return std::nullopt;
                return (b.shape == shapeLowCut ? "HPQ " : "LPQ ") + fc + " Q " + number (q);
            case shapeNotch:
            case shapeBandPass:
                if (b.slope > slope18)
                    return std::nullopt;
                return (b.shape == shapeNotch ? "NO " : "BP ") + fc + " Q " + number (q);
            default:
                return std::nullopt;
        }
    }

    // The summed curve of the given bands as "GraphicEQ: f g; ...", each band counted as the
    // processor's summed curve counts it (Left and Right half, Side not at all).
    std::string curveLine (const std::array<BandSettings, kNumBands>& bands, const std::vector<int>& slots,
                           const GlobalSettings& g)
    {
        const int octaves = 10;
        const int count = octaves * kEqFileCurvePointsPerOctave;
        std::vector<double> frequencies, sumDb (static_cast<std::size_t> (count) + 1, 0.0);
        for (int i = 0; i <= count; ++i)
            frequencies.push_back (20.0 * std::pow (1000.0, static_cast<double> (i) / count));

        std::vector<double> power (frequencies.size());
        for (const int slot : slots)
        {
            const auto& b = bands[(std::size_t) slot];
            const double weight = b.placement == placeSide ? 0.0 : b.placement == placeLeft || b.placement == placeRight ? 0.5 : 1.0;
            const double gain = static_cast<double> (b.gain) * g.gainScale;
            const auto cascade = designBand (b.shape, b.slope, b.frequency, gain, effectiveQ (b.q, gain, b.shape, g.gainQ),
                                             g.mode == modeLinearPhase);
            squaredMagnitudes (cascade, frequencies.data(), static_cast<int> (frequencies.size()), power.data());
            for (std::size_t i = 0; i < power.size(); ++i)
                sumDb[i] += weight * std::max (10.0 * std::log10 (std::max (power[i], 1e-18)), -120.0);
        }

        std::string line = "GraphicEQ:";
        for (std::size_t i = 0; i < frequencies.size(); ++i)
            line += (i == 0 ? " " : "; ") + number (frequencies[i], 1) + " " + number (std::max (sumDb[i], -kEqFileMaxCurveDb), 2);
        return line;
    }
}

EqFileExport exportEqFile (const std::array<BandSettings, kNumBands>& bands, const GlobalSettings& globals)
{
    EqFileExport result;
    result.text = "# QuorvaTech Vorlen EQ: parametric EQ\n";
    result.text += "Preamp: " + number (globals.outputDb, 2) + " dB\n";

    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = bands[(std::size_t) slot];
        if (! band.used)
            continue;
        if (const auto text = filterText (band, globals))
            result.text += "Filter " + std::to_string (++result.filterCount) + ": " + (band.enabled ? "ON " : "OFF ") + *text + "\n";
        else if (band.enabled)
            result.curveSlots.push_back (slot);
    }

    if (! result.curveSlots.empty())
        result.text += curveLine (bands, result.curveSlots, globals) + "\n";
    return result;
}

} // namespace vorlen
