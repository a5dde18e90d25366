#include "dsp/match/EqFileFilters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

namespace vorlen
{

namespace
{
    constexpr double butterworthQ = 0.7071067811865476;
    constexpr double defaultNotchQ = 30.0;
    constexpr double defaultShelfSlope = 0.9;

    char upper (char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char> (c - 'a' + 'A') : c; }

    bool sameWord (std::string_view a, std::string_view b) noexcept
    {
        return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) { return upper (x) == upper (y); });
    }

    bool endsWithWord (std::string_view text, std::string_view suffix) noexcept
    {
        return text.size() >= suffix.size() && sameWord (text.substr (text.size() - suffix.size()), suffix);
    }

    std::vector<std::string_view> splitWords (std::string_view text)
    {
        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < text.size())
        {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            const std::size_t start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                ++i;
            if (i > start)
                words.push_back (text.substr (start, i - start));
        }
        return words;
    }

    enum class Type
    {
        peaking,
        lowPass,
        highPass,
        bandPass,
        notch,
        allPass,
        lowShelf,
        highShelf
    };

    std::optional<Type> typeOf (std::string_view name)
    {
        struct Entry
        {
            std::string_view name;
            Type type;
        };
        static constexpr Entry types[] = {
            { "PK", Type::peaking },  { "PEQ", Type::peaking },   { "Modal", Type::peaking },
            { "LP", Type::lowPass },  { "LPQ", Type::lowPass },   { "HP", Type::highPass },
            { "HPQ", Type::highPass }, { "BP", Type::bandPass },  { "NO", Type::notch },
            { "AP", Type::allPass },  { "LS", Type::lowShelf },   { "LSC", Type::lowShelf },
            { "HS", Type::highShelf }, { "HSC", Type::highShelf },
        };
        for (const auto& entry : types)
            if (sameWord (name, entry.name))
                return entry.type;
        return std::nullopt;
    }

    // The frequency as the reference reads it: a no-break space groups thousands, and so does a
    // lone separator followed by exactly three digits in a number of five or more characters.
    std::optional<double> parseFrequency (std::string_view token)
    {
        std::string text;
        for (std::size_t i = 0; i < token.size(); ++i)
        {
            if (token.substr (i, 2) == "\xC2\xA0")
                ++i;
            else
                text += token[i];
        }
        const bool kilohertz = endsWithWord (text, "kHz");
        if (kilohertz)
            text.resize (text.size() - 3);
        else if (endsWithWord (text, "Hz"))
            text.resize (text.size() - 2);
        std::replace (text.begin(), text.end(), ',', '.');

        auto value = parseEqNumber (text);
        const bool grouped = ! kilohertz && text.size() >= 5 && text.find_first_of ("eE") == std::string::npos
                          && text[text.size() - 4] == '.';
        if (value && (grouped || kilohertz))
            *value *= 1000.0;
        return value;
    }

    // "Fc 50000 Hz": the name, the value as written and the unit, unless the value has it.
    std::string formatted (std::string_view name, std::string_view value, std::string_view unit = {})
    {
        std::string text (name);
        text += ' ';
        text += value;
        if (! unit.empty() && ! endsWithWord (value, unit))
        {
            text += ' ';
            text += unit;
        }
        return text;
    }

    FilterLine problem (EqFileIssue issue, std::string detail)
    {
        FilterLine line;
        line.kind = FilterLine::Kind::problem;
        line.issue = issue;
        line.detail = std::move (detail);
        return line;
    }

    // The values a filter line names, each with its text for messages.
    struct Values
    {
        std::optional<double> frequency, gain, q, octaves, slope;
        std::string_view frequencyText, gainText, qText, octavesText, slopeText;
    };

    bool isKey (std::string_view word) { return sameWord (word, "Fc") || sameWord (word, "Gain") || sameWord (word, "Q") || sameWord (word, "BW"); }

    // Reads "Fc <f> Hz" (or kHz), "Gain <g> dB", "Q <q>", "BW Oct <n>" in any order; other
    // words are passed over, but a frequency or gain followed by another unit than its own is
    // refused rather than read in the wrong one. Returns the problem of the first value that is
    // no number or has such a unit.
    std::optional<FilterLine> readValues (const std::vector<std::string_view>& words, std::size_t from, Values& v)
    {
        for (std::size_t i = from; i < words.size(); ++i)
        {
            const auto key = words[i];
            const bool bandwidth = sameWord (key, "BW");
            if (! isKey (key))
                continue;
            if (bandwidth && (i + 1 >= words.size() || ! sameWord (words[i + 1], "Oct")))
                return problem (EqFileIssue::missingValue, "BW Oct");
            const std::size_t at = bandwidth ? i + 2 : i + 1;
            if (at >= words.size())
                return problem (EqFileIssue::missingValue, bandwidth ? std::string ("BW Oct") : std::string (key));
            const auto text = words[at];
            i = at;

            auto [value, valueText] = sameWord (key, "Fc")     ? std::tie (v.frequency, v.frequencyText)
                                     : sameWord (key, "Gain") ? std::tie (v.gain, v.gainText)
                                     : bandwidth              ? std::tie (v.octaves, v.octavesText)
                                                              : std::tie (v.q, v.qText);
            const bool frequency = sameWord (key, "Fc");
            const bool gain = sameWord (key, "Gain");
            value = frequency ? parseFrequency (text) : parseEqNumber (text, gain ? "dB" : "");
            valueText = text;
            if (! value)
                return problem (EqFileIssue::badNumber, std::string (text));

            if ((frequency || gain) && i + 1 < words.size() && ! isKey (words[i + 1]))
            {
                const auto unit = words[i + 1];
                const bool own = frequency ? sameWord (unit, "Hz") || sameWord (unit, "kHz") : sameWord (unit, "dB");
                if (! own)
                    return problem (EqFileIssue::unknownUnit, formatted (key, text, unit));
                if (sameWord (unit, "kHz"))
                    *value *= 1000.0;
                valueText = std::string_view (text.data(), static_cast<std::size_t> (unit.data() + unit.size() - text.data()));
                ++i;
            }
        }
        return std::nullopt;
    }

    bool inRange (double v, double lo, double hi) noexcept { return v >= lo && v <= hi; }

    // The shelf's Q for the cookbook's slope S at gain A = 10^(gain/40); none when S is so steep
    // that the shelf would have no real Q at this gain.
    std::optional<double> shelfQ (double slope, double a)
    {
        const double inverseSquare = (a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0;
        if (! (inverseSquare > 0.0))
            return std::nullopt;
        return 1.0 / std::sqrt (inverseSquare);
    }

    // The slope S a Q stands for at gain A: the inverse of shelfQ.
    double shelfSlope (double q, double a) noexcept { return 1.0 / ((1.0 / (q * q) - 2.0) / (a + 1.0 / a) + 1.0); }
}

std::optional<double> parseEqNumber (std::string_view token, std::string_view unit)
{
    std::string text (token);
    if (! unit.empty() && endsWithWord (text, unit))
        text.resize (text.size() - unit.size());
    std::replace (text.begin(), text.end(), ',', '.');
    // from_chars takes no plus sign.
    if (! text.empty() && text.front() == '+' && (text.size() == 1 || text[1] != '-'))
        text.erase (0, 1);

    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [last, error] = std::from_chars (text.data(), end, value);
    if (error != std::errc() || last != end || text.empty() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

FilterLine readFilterLine (std::string_view parameters)
{
    const auto words = splitWords (parameters);
    if (words.empty() || (! sameWord (words[0], "ON") && ! sameWord (words[0], "OFF")))
        return problem (EqFileIssue::missingValue, "ON or OFF");
    if (words.size() < 2)
        return problem (EqFileIssue::missingValue, "filter type");
    if (sameWord (words[1], "None"))
        return {};

    const auto type = typeOf (words[1]);
    if (! type)
        return problem (EqFileIssue::unknownType, std::string (words[1]));
    if (*type == Type::allPass)
    {
        FilterLine line;
        line.kind = FilterLine::Kind::allPass;
        return line;
    }

    // A shelf slope follows the type: "12dB" or "12 dB".
    Values v;
    std::size_t next = 2;
    if (next < words.size() && endsWithWord (words[next], "dB"))
    {
        v.slope = parseEqNumber (words[next], "dB");
        v.slopeText = words[next];
        next += v.slope ? 1 : 0;
    }
    else if (next + 1 < words.size() && sameWord (words[next + 1], "dB"))
    {
        v.slope = parseEqNumber (words[next]);
        v.slopeText = words[next];
        next += v.slope ? 2 : 0;
    }

    if (auto bad = readValues (words, next, v))
        return *bad;

    const bool shelf = *type == Type::lowShelf || *type == Type::highShelf;
    const bool hasGain = shelf || *type == Type::peaking;
    if (! v.frequency)
        return problem (EqFileIssue::missingValue, "Fc");
    if (hasGain && ! v.gain)
        return problem (EqFileIssue::missingValue, "Gain");
    if (*type == Type::peaking && ! v.q && ! v.octaves)
        return problem (EqFileIssue::missingValue, "Q or BW Oct");

    const double gain = hasGain ? *v.gain : 0.0;
    if (! inRange (*v.frequency, kEqFileMinHz, kEqFileMaxHz))
        return problem (EqFileIssue::outOfRange, formatted ("Fc", v.frequencyText, "Hz"));
    if (! inRange (gain, -kEqFileMaxGainDb, kEqFileMaxGainDb))
        return problem (EqFileIssue::outOfRange, formatted ("Gain", v.gainText, "dB"));
    if (v.q && ! (*v.q > 0.0))
        return problem (EqFileIssue::outOfRange, formatted ("Q", v.qText));
    if (v.octaves && ! (*v.octaves > 0.0))
        return problem (EqFileIssue::outOfRange, formatted ("BW Oct", v.octavesText));

    FilterLine line;
    line.kind = FilterLine::Kind::band;
    BandSettings& band = line.band;
    band.used = true;
    band.enabled = sameWord (words[0], "ON");
    band.gain = static_cast<float> (gain);
    band.slope = slope12;

    double frequency = *v.frequency;
    double q = *type == Type::notch ? defaultNotchQ : butterworthQ;
    if (v.q)
        q = *v.q;
    if (v.octaves && ! shelf)
        q = 1.0 / (2.0 * std::sinh (std::numbers::ln2 / 2.0 * *v.octaves));

    if (shelf)
    {
        band.shape = *type == Type::lowShelf ? shapeLowShelf : shapeHighShelf;
        const double a = std::pow (10.0, gain / 40.0);
        const bool centre = endsWithWord (words[1], "C");
        double slope = defaultShelfSlope;
        bool corner = false;
        if (v.slope)
        {
            if (! (*v.slope > 0.0))
                return problem (EqFileIssue::outOfRange, std::string (v.slopeText));
            slope = *v.slope / 12.0;
            corner = ! centre;
        }
        else if (v.q)
        {
            slope = shelfSlope (q, a);
            corner = ! centre;
        }

        if (! v.q || v.slope)
        {
            const auto fromSlope = shelfQ (slope, a);
            if (! fromSlope)
                return problem (EqFileIssue::slopeTooSteep, std::string (v.slopeText.empty() ? "0.9" : v.slopeText));
            q = *fromSlope;
        }

        if (corner)
        {
            const double shift = std::pow (10.0, std::abs (gain) / (80.0 * slope));
            frequency = *type == Type::lowShelf ? frequency * shift : frequency / shift;
            if (! inRange (frequency, kEqFileMinHz, kEqFileMaxHz))
                return problem (EqFileIssue::outOfRange, formatted ("Fc", v.frequencyText, "Hz"));
        }

        // S = 1/2: the first-order shelf, whatever the gain.
        if (v.slope && slope == 0.5)
        {
            band.slope = slope6;
            q = butterworthQ;
        }
    }
    else
    {
        constexpr int shapes[] = { shapeBell, shapeHighCut, shapeLowCut, shapeBandPass, shapeNotch };
        band.shape = shapes[static_cast<int> (*type)];
    }

    if (! inRange (q, kEqFileMinQ, kEqFileMaxQ))
    {
        if (v.octaves && ! shelf)
            return problem (EqFileIssue::outOfRange, formatted ("BW Oct", v.octavesText));
        return problem (EqFileIssue::outOfRange, v.q ? formatted ("Q", v.qText) : std::string (v.slopeText));
    }

    band.frequency = static_cast<float> (frequency);
    band.q = static_cast<float> (q);
    return line;
}

} // namespace vorlen
