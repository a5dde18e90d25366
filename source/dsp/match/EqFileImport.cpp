#include "dsp/match/EqFileImport.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/EqFileFilters.h"
#include "dsp/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlen
{

namespace
{
    // Commands of the format that shape the sound in ways the bands do not model, or select
    // where the following lines apply. Other commands ("Equaliser:", "Notes:" of a measurement
    // program's header) mean nothing to the format either and pass silently.
    constexpr std::string_view unmodelledCommands[] = {
        "Device", "Stage", "Include", "Convolution", "Delay", "Copy", "Eval", "If", "ElseIf",
        "Else", "EndIf", "IIR", "LoudnessCorrection", "VSTPlugin", "AnalysisPoint",
    };

    void appendUtf8 (std::string& out, unsigned codePoint)
    {
        if (codePoint < 0x80)
        {
            out += static_cast<char> (codePoint);
        }
        else if (codePoint < 0x800)
        {
            out += static_cast<char> (0xC0 | (codePoint >> 6));
            out += static_cast<char> (0x80 | (codePoint & 0x3F));
        }
        else
        {
            out += static_cast<char> (0xE0 | (codePoint >> 12));
            out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char> (0x80 | (codePoint & 0x3F));
        }
    }

    // Well-formed UTF-8 without NUL or other control characters than tab, line and page ends.
    bool isText (std::string_view text)
    {
        const auto control = [] (char c) {
            const auto u = static_cast<unsigned char> (c);
            return u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
        };
        return isWellFormedUtf8 (text) && std::none_of (text.begin(), text.end(), control);
    }

    // The file as UTF-8 text, or nothing when it is not text. Windows editors save UTF-16 with
    // a byte-order mark; surrogate pairs (no letter a filter line needs) become '?'.
    std::optional<std::string> decodeText (std::string_view bytes)
    {
        const bool littleEndian = bytes.starts_with ("\xFF\xFE");
        if (littleEndian || bytes.starts_with ("\xFE\xFF"))
        {
            if (bytes.size() % 2 != 0)
                return std::nullopt;
            std::string text;
            for (std::size_t i = 2; i < bytes.size(); i += 2)
            {
                const auto lo = static_cast<unsigned char> (bytes[littleEndian ? i : i + 1]);
                const auto hi = static_cast<unsigned char> (bytes[littleEndian ? i + 1 : i]);
                const unsigned unit = lo | (hi << 8);
                appendUtf8 (text, unit >= 0xD800 && unit < 0xE000 ? '?' : unit);
            }
            return isText (text) ? std::optional (text) : std::nullopt;
        }

        if (bytes.starts_with ("\xEF\xBB\xBF"))
            bytes.remove_prefix (3);
        return isText (bytes) ? std::optional (std::string (bytes)) : std::nullopt;
    }

    std::string_view trimmed (std::string_view text)
    {
        while (! text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
            text.remove_prefix (1);
        while (! text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix (1);
        return text;
    }

    bool startsWithWord (std::string_view text, std::string_view word)
    {
        if (text.size() < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower (static_cast<unsigned char> (text[i])) != std::tolower (static_cast<unsigned char> (word[i])))
                return false;
        return true;
    }

    bool isCommand (std::string_view command, std::string_view name)
    {
        return command.size() == name.size() && startsWithWord (command, name);
    }

    struct CurvePoint
    {
        double frequencyHz, gainDb;
    };

    using Curve = std::vector<CurvePoint>;

    // "20 -3.1; 21 -3.0; ...": frequency and gain pairs, in any order.
    std::optional<EqFileProblem> readCurve (std::string_view parameters, Curve& curve)
    {
        while (! parameters.empty())
        {
            const auto end = std::min (parameters.find (';'), parameters.size());
            const auto pair = trimmed (parameters.substr (0, end));
            parameters.remove_prefix (std::min (end + 1, parameters.size()));
            if (pair.empty())
                continue;

            const auto gap = pair.find_first_of (" \t");
            const auto frequencyText = pair.substr (0, gap);
            const auto gainText = gap == std::string_view::npos ? std::string_view() : trimmed (pair.substr (gap));
            const auto frequency = parseEqNumber (frequencyText, "Hz");
            const auto gain = parseEqNumber (gainText, "dB");
            if (! frequency)
                return EqFileProblem { 0, EqFileIssue::badNumber, std::string (frequencyText) };
            if (! gain)
                return EqFileProblem { 0, gainText.empty() ? EqFileIssue::missingValue : EqFileIssue::badNumber,
                                       gainText.empty() ? std::string ("GraphicEQ gain") : std::string (gainText) };
            if (! (*frequency > 0.0) || std::abs (*gain) > kEqFileMaxCurveDb)
                return EqFileProblem { 0, EqFileIssue::outOfRange, std::string (pair) };
            curve.push_back ({ *frequency, *gain });
        }
        if (curve.empty())
            return EqFileProblem { 0, EqFileIssue::missingValue, "GraphicEQ points" };
        std::stable_sort (curve.begin(), curve.end(), [] (auto& a, auto& b) { return a.frequencyHz < b.frequencyHz; });
        return std::nullopt;
    }

    // Linear in dB over the logarithm of frequency between points, the end values beyond them.
    double curveDbAt (const Curve& curve, double frequencyHz)
    {
        if (frequencyHz <= curve.front().frequencyHz)
            return curve.front().gainDb;
        if (frequencyHz >= curve.back().frequencyHz)
            return curve.back().gainDb;
        const auto right = std::upper_bound (curve.begin(), curve.end(), frequencyHz,
                                             [] (double f, const CurvePoint& p) { return f < p.frequencyHz; });
        const auto left = right - 1;
        const double span = std::log (right->frequencyHz / left->frequencyHz);
        const double t = span > 0.0 ? std::log (frequencyHz / left->frequencyHz) / span : 0.0;
        return left->gainDb + t * (right->gainDb - left->gainDb);
    }

    void addBandDb (const BandSettings& band, const FitTarget& grid, std::array<double, kFitPoints>& curveDb)
    {
        const auto cascade = designBand (band.shape, band.slope, band.frequency, band.gain, band.q, false);
        std::array<double, kFitPoints> power {};
        squaredMagnitudes (cascade, grid.frequencies.data(), kFitPoints, power.data());
        for (int i = 0; i < kFitPoints; ++i)
            curveDb[(std::size_t) i] += 10.0 * std::log10 (std::max (power[(std::size_t) i], 1e-18));
    }

    // Fits the target into at most maxBands bands appended to the result, and notes how close
    // the fit came.
    void fitInto (const FitTarget& target, int maxBands, EqFileImport& result)
    {
        const auto fitted = fitBands (target, maxBands, kEqFileFitStopDb);
        std::array<double, kFitPoints> sum {};
        for (const auto& band : fitted)
        {
            addBandDb (band, target, sum);
            result.bands.bands[(std::size_t) result.bands.count++] = band;
        }
        double squares = 0.0;
        for (int i = 0; i < kFitPoints; ++i)
        {
            const double e = target.targetsDb[(std::size_t) i] - sum[(std::size_t) i];
            squares += e * e;
        }
        result.fittedBands = fitted.count;
        result.fitRmsDb = std::sqrt (squares / kFitPoints);
    }

    // The channels the lines that follow apply to, of the two the bands have ("Channel: L",
    // "Channel: R", "Channel: L R" or "Channel: all"; "1" and "2" name them too). Another
    // channel alone selects neither.
    struct Channels
    {
        bool left = true, right = true;
        std::string selection; // the line's text, "Channel: C" or "Channel: L R"

        int placement() const noexcept { return left && right ? placeStereo : left ? placeLeft : placeRight; }

        static Channels select (std::string_view names)
        {
            Channels chosen { false, false, "Channel: " + std::string (names) };
            for (std::size_t i = 0; i < names.size();)
            {
                const auto start = names.find_first_not_of (" \t", i);
                if (start == std::string_view::npos)
                    break;
                const auto stop = std::min (names.find_first_of (" \t", start), names.size());
                const auto name = names.substr (start, stop - start);
                const bool all = isCommand (name, "all");
                chosen.left = chosen.left || all || isCommand (name, "L") || name == "1";
                chosen.right = chosen.right || all || isCommand (name, "R") || name == "2";
                i = stop;
            }
            return chosen;
        }
    };

    std::string formattedDb (double db)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%+.1f dB", db);
        return text;
    }

    EqFileImport refused (int line, EqFileIssue issue, std::string detail = {})
    {
        EqFileImport result;
        result.problem = EqFileProblem { line, issue, std::move (detail) };
        return result;
    }
}

EqFileImport importEqFile (std::string_view bytes)
{
    if (bytes.size() > kEqFileMaxBytes)
        return refused (0, EqFileIssue::tooLarge);
    const auto text = decodeText (bytes);
    if (! text)
        return refused (0, EqFileIssue::notText);

    EqFileImport result;
    struct Filter
    {
        int line;
        BandSettings band;
    };
    std::vector<Filter> filters;
    std::vector<Curve> curves;
    bool recognised = false;
    Channels channels;
    double leftPreampDb = 0.0, rightPreampDb = 0.0;

    std::string_view rest = *text;
    for (int lineNumber = 1; ! rest.empty(); ++lineNumber)
    {
        // Lines end in CR LF, LF or CR alone (as older Mac editors write them).
        const auto end = std::min (rest.find_first_of ("\r\n"), rest.size());
        const auto line = trimmed (rest.substr (0, end));
        rest.remove_prefix (std::min (rest.substr (end).starts_with ("\r\n") ? end + 2 : end + 1, rest.size()));

        const auto colon = line.find (':');
        if (line.empty() || line.front() == '#' || colon == std::string_view::npos)
            continue;
        const auto command = trimmed (line.substr (0, colon));
        const auto parameters = trimmed (line.substr (colon + 1));

        if (startsWithWord (command, "Filter"))
        {
            recognised = true;
            const auto filter = readFilterLine (parameters);
            if (filter.kind == FilterLine::Kind::problem)
                return refused (lineNumber, filter.issue, filter.detail);
            if (filter.kind == FilterLine::Kind::allPass)
                result.skipped.push_back ({ lineNumber, "AP" });
            if (filter.kind != FilterLine::Kind::band)
                continue;
            if (! channels.left && ! channels.right)
            {
                result.skipped.push_back ({ lineNumber, channels.selection });
                continue;
            }
            auto band = filter.band;
            band.placement = channels.placement();
            filters.push_back ({ lineNumber, band });
        }
        else if (isCommand (command, "Preamp"))
        {
            recognised = true;
            const auto gap = parameters.find_first_of (" \t");
            const auto valueText = parameters.substr (0, gap);
            const auto value = parseEqNumber (valueText, "dB");
            if (! value)
                return refused (lineNumber, valueText.empty() ? EqFileIssue::missingValue : EqFileIssue::badNumber,
                                valueText.empty() ? std::string ("Preamp") : std::string (valueText));
            if (! channels.left && ! channels.right)
                result.skipped.push_back ({ lineNumber, channels.selection });
            // Several preamps add up, as in the format's reference, each in the channels selected.
            leftPreampDb += channels.left ? *value : 0.0;
            rightPreampDb += channels.right ? *value : 0.0;
            if (std::max (std::abs (leftPreampDb), std::abs (rightPreampDb)) > kEqFileMaxPreampDb)
                return refused (lineNumber, EqFileIssue::outOfRange, "Preamp " + std::string (parameters));
        }
        else if (isCommand (command, "GraphicEQ"))
        {
            recognised = true;
            Curve curve;
            if (auto bad = readCurve (parameters, curve))
                return refused (lineNumber, bad->issue, bad->detail);
            // The fitted bands are stereo: a curve for one channel only is not modelled.
            if (! channels.left || ! channels.right)
            {
                result.skipped.push_back ({ lineNumber, "GraphicEQ, " + channels.selection });
                continue;
            }
            result.curvePoints += static_cast<int> (curve.size());
            curves.push_back (std::move (curve));
        }
        else if (isCommand (command, "Channel"))
        {
            channels = Channels::select (parameters);
        }
        else if (std::any_of (std::begin (unmodelledCommands), std::end (unmodelledCommands),
                              [command] (std::string_view name) { return isCommand (command, name); }))
        {
            result.skipped.push_back ({ lineNumber, std::string (command) });
        }
    }

    if (! recognised)
        return refused (0, EqFileIssue::notEqFile);

    // One output gain for both channels: the lower preamp keeps the louder channel from clipping.
    result.outputDb = std::min (leftPreampDb, rightPreampDb);
    result.preampsDiffer = leftPreampDb != rightPreampDb;
    result.filterCount = static_cast<int> (filters.size());
    const bool filtersFit = filters.size() + (curves.empty() ? 0u : 1u) <= static_cast<std::size_t> (kNumBands);
    if (filtersFit)
        for (const auto& filter : filters)
            result.bands.bands[(std::size_t) result.bands.count++] = filter.band;
    result.perChannel = std::any_of (result.bands.begin(), result.bands.end(), [] (const BandSettings& b) { return b.placement != placeStereo; });

    if (curves.empty() && filtersFit)
        return result;

    // What the bands could not take as filters becomes a curve for the band fitter: the
    // GraphicEQ lines, and all filters that sound when there are too many of them. The fitted
    // bands are stereo, so then a filter for one channel only is not modelled.
    FitTarget target = makeFitGrid (kFitMinHz, kFitMaxHz);
    for (const auto& curve : curves)
        for (int i = 0; i < kFitPoints; ++i)
            target.targetsDb[(std::size_t) i] += curveDbAt (curve, target.frequencies[(std::size_t) i]);
    if (! filtersFit)
    {
        for (const auto& filter : filters)
        {
            if (filter.band.placement != placeStereo)
                result.skipped.push_back ({ filter.line, filter.band.placement == placeLeft ? "Channel: L" : "Channel: R" });
            else if (filter.band.enabled)
                addBandDb (filter.band, target, target.targetsDb);
        }
        std::stable_sort (result.skipped.begin(), result.skipped.end(), [] (auto& a, auto& b) { return a.line < b.line; });
    }

    // A sum beyond what a correction curve can be would be fitted far off, and sound nothing
    // like the file.
    const auto peak = std::max_element (target.targetsDb.begin(), target.targetsDb.end(),
                                        [] (double a, double b) { return std::abs (a) < std::abs (b); });
    if (std::abs (*peak) > kEqFileMaxCurveDb)
        return refused (0, EqFileIssue::curveTooLarge, formattedDb (*peak));

    fitInto (target, kNumBands - result.bands.count, result);
    return result;
}

} // namespace vorlen
