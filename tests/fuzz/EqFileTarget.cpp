#include "FuzzTargets.h"

#include "dsp/match/EqFileExport.h"
#include "dsp/match/EqFileImport.h"

#include <algorithm>
#include <cmath>

namespace vorlen::fuzz
{

namespace
{
    bool within (double value, double low, double high) { return std::isfinite (value) && value >= low && value <= high; }

    Finding illegalBand (const BandSettings& b, int k)
    {
        const auto at = "band " + std::to_string (k + 1) + ": ";
        if (! b.used)
            return at + "not in use";
        if (! within (b.frequency, kMinFrequencyHz, kMaxFrequencyHz))
            return at + "frequency " + std::to_string (b.frequency);
        if (! within (b.gain, -kMaxGainDb, kMaxGainDb))
            return at + "gain " + std::to_string (b.gain);
        if (! within (b.q, kMinBandQ, kMaxBandQ))
            return at + "Q " + std::to_string (b.q);
        if (b.shape < 0 || b.shape >= kNumShapes || b.slope < 0 || b.slope >= kNumSlopes || b.placement < 0
            || b.placement >= kNumPlacements)
            return at + "shape, slope or placement outside its list";
        return std::nullopt;
    }

    // The export writes a 12 dB/oct shelf's Q up to 16, above which the shelf sounds the same.
    double expectedQ (const BandSettings& b)
    {
        const bool shelf = b.shape == shapeLowShelf || b.shape == shapeHighShelf;
        const double q = b.q;
        return shelf && b.slope == slope12 ? std::min (q, 16.0) : q;
    }

    // Within what the export's six significant digits (two decimals for frequency and gain) keep.
    bool closeEnough (double a, double b, double decimals)
    {
        return std::abs (a - b) <= 0.5 * std::pow (10.0, -decimals) + 5.0e-6 * std::abs (b);
    }
}

Finding eqFile (std::string_view bytes)
{
    const auto first = importEqFile (bytes);
    if (! first.ok())
        return std::nullopt;
    if (first.bands.count < 0 || first.bands.count > kNumBands)
        return "band count " + std::to_string (first.bands.count);
    for (int k = 0; k < first.bands.count; ++k)
        if (auto bad = illegalBand (first.bands.bands[(std::size_t) k], k))
            return bad;
    if (! within (first.outputDb, -kEqFileMaxPreampDb, kEqFileMaxPreampDb) || ! std::isfinite (first.fitRmsDb))
        return "output " + std::to_string (first.outputDb) + " dB, fit " + std::to_string (first.fitRmsDb) + " dB";
    if (first.fittedBands > 0)
        return std::nullopt;

    std::array<BandSettings, kNumBands> slots {};
    std::copy (first.bands.begin(), first.bands.end(), slots.begin());
    GlobalSettings globals;
    globals.outputDb = first.outputDb;
    const auto exported = exportEqFile (slots, globals);
    if (! exported.curveSlots.empty())
        return std::nullopt;

    const auto second = importEqFile (exported.text);
    if (! second.ok() || second.bands.count != first.bands.count || second.fittedBands != 0)
        return "its export does not import to as many bands:\n" + exported.text;
    if (! closeEnough (second.outputDb, first.outputDb, 2))
        return "its export changes the preamp:\n" + exported.text;
    for (int k = 0; k < first.bands.count; ++k)
    {
        const auto& a = first.bands.bands[(std::size_t) k];
        const auto& b = second.bands.bands[(std::size_t) k];
        const bool same = a.used == b.used && a.enabled == b.enabled && a.shape == b.shape && a.slope == b.slope
                          && a.placement == b.placement && closeEnough (b.frequency, a.frequency, 2)
                          && closeEnough (b.gain, a.gain, 2) && closeEnough (b.q, expectedQ (a), 6);
        if (! same)
            return "band " + std::to_string (k + 1) + " changes through its export:\n" + exported.text;
    }
    return std::nullopt;
}

} // namespace vorlen::fuzz
