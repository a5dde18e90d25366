#pragma once

#include "dsp/EqSettings.h"
#include "dsp/match/BandFit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Parametric EQ text files as headphone and room correction tools write them and system-wide
// equalisers read them: "Preamp: -6.2 dB", "Filter 1: ON PK Fc 105 Hz Gain 5.5 dB Q 0.70", and
// the graphic form "GraphicEQ: 20 -3.1; 21 -3.0; ...". The filters are the RBJ cookbook biquads;
// EqFileFilters.h says how each one becomes a band.

namespace vorlen
{

// Larger files are refused unread: the longest real ones (a GraphicEQ line of some thousand
// points) stay far below.
constexpr std::size_t kEqFileMaxBytes = 1u << 20;

// Limits of what a file may ask for: the band and output gain parameters' ranges.
constexpr double kEqFileMinHz = kMinFrequencyHz;
constexpr double kEqFileMaxHz = kMaxFrequencyHz;
constexpr double kEqFileMaxGainDb = kMaxGainDb;
constexpr double kEqFileMinQ = kMinBandQ;
constexpr double kEqFileMaxQ = kMaxBandQ;
constexpr double kEqFileMaxPreampDb = 36.0;
// A graphic curve point beyond this is no correction curve.
constexpr double kEqFileMaxCurveDb = 100.0;
// Fitting a curve stops at deviations below this.
constexpr double kEqFileFitStopDb = 0.05;

enum class EqFileIssue
{
    notText,            // binary bytes: not a text file
    tooLarge,           // more than kEqFileMaxBytes
    notEqFile,          // no Preamp, Filter or GraphicEQ line
    missingValue,       // detail: the value's name ("Fc", "Gain", "Q or BW Oct", ...)
    badNumber,          // detail: the text that is no number
    outOfRange,         // detail: the value as written, e.g. "Fc 50000 Hz"
    unknownType,        // detail: the filter type as written
    slopeTooSteep,      // detail: the slope; a shelf this steep has no real Q at its gain
    unknownUnit,        // detail: the value with the unit as written, e.g. "Fc 10 MHz"
    curveTooLarge,      // detail: the peak of the summed curve to fit, e.g. "+180.0 dB"
    cannotRead          // the file could not be opened (reported by the file reader)
};

struct EqFileProblem
{
    int line = 0;           // 1-based; 0 for the file as a whole
    EqFileIssue issue = EqFileIssue::notText;
    std::string detail;
};

// A line the format has but the equaliser does not model (a device selection, an include, a
// convolution, a delay, an all-pass filter, a filter, preamp or curve for a channel the bands
// do not have, ...): skipped and reported.
struct SkippedLine
{
    int line = 0;
    std::string what;       // the command, "AP" for an all-pass filter, or the channel selection
};

struct EqFileImport
{
    // The bands for slots 1, 2, ..., in the file's order, fitted ones after the filters.
    FittedBands bands;
    // The sum of the Preamp lines; the lower channel's when "Channel:" sections give the left
    // and the right channel different sums (preampsDiffer).
    double outputDb = 0.0;
    bool preampsDiffer = false;
    // Filters of "Channel: L" or "Channel: R" sections went on "Left" and "Right" bands.
    bool perChannel = false;
    int filterCount = 0;    // Filter lines read (ON and OFF)
    int curvePoints = 0;    // points of the GraphicEQ line, 0 without one
    // Bands that came from the band fitter (the last ones in bands) and how closely their sum
    // follows the curve they were fitted to, RMS in dB over the fit grid.
    int fittedBands = 0;
    double fitRmsDb = 0.0;
    std::vector<SkippedLine> skipped;
    // Set when the file cannot be imported; then nothing else is meaningful.
    std::optional<EqFileProblem> problem;

    bool ok() const noexcept { return ! problem.has_value(); }
};

// Reads a whole file's bytes (UTF-8, with or without a byte-order mark, or UTF-16 with one;
// lines ending in CR LF, LF or CR). Up to kNumBands Filter lines become one band each, in
// order; more filters, or a GraphicEQ line, go through the band fitter: a GraphicEQ curve
// alongside at most kNumBands - 1 filters fills the slots the filters leave, otherwise the
// summed curve of everything is fitted into kNumBands bands (refused when it reaches beyond
// kEqFileMaxCurveDb). Filters after "Channel: L" or "Channel: R" go on "Left" or "Right" bands.
// The first line that cannot be read stops the import with its problem.
EqFileImport importEqFile (std::string_view bytes);

} // namespace vorlen
