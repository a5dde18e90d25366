#include "SnapshotArguments.h"

#include "dsp/EqSettings.h"
#include "processor/UiProperties.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorlen::snapshot
{

namespace
{

// The --help text spells this limit out by hand, so the two have to change together.
constexpr double maxAudioSeconds = 60.0;

bool looksLikeSetting (const juce::String& argument)
{
    // The name before '=' must be non-empty and free of slashes and dots, so "b1_freq=1000" is a
    // setting while "out/a=b.png" is an output path. A plain "a=b.png" counts as a setting.
    const int equals = argument.indexOfChar ('=');
    return equals > 0 && ! argument.substring (0, equals).containsAnyOf ("/\\.");
}

// A plain decimal number; the framework's own conversion would read "1.5x" as 1.5.
std::optional<double> parseNumber (const juce::String& text)
{
    // A sign is not among the accepted characters, so negative numbers fail here and callers such
    // as readAudio need to test only the upper limit. Both "5." and ".5" pass.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.") || trimmed.indexOfChar ('.') != trimmed.lastIndexOfChar ('.')
        || trimmed == ".")
        return std::nullopt;
    return trimmed.getDoubleValue();
}

// "1.5" or "150%".
juce::String readScale (const juce::String& value, SnapshotRequest& request)
{
    // "150%" loses its last character, parses as 150 and is divided by 100 to give 1.5; "40%"
    // gives 0.4 and is refused.
    const bool percent = value.trim().endsWithChar ('%');
    const auto number = parseNumber (percent ? value.trim().dropLastCharacters (1) : value);
    // The 0.0 merely stands in for text that did not parse; has_value is tested before the scale
    // is used.
    const double scale = number.value_or (0.0) / (percent ? 100.0 : 1.0);
    if (! number.has_value() || scale < 0.5 || scale > 2.0)
        return "scale must be from 0.5 to 2 (or 50% to 200%), not '" + value + "'";
    request.scale = static_cast<float> (scale);
    return {};
}

// "1040x720": the window's size in design units, within what the resize corner allows.
juce::String readSize (const juce::String& value, SnapshotRequest& request)
{
    const auto parts = juce::StringArray::fromTokens (value.trim().toLowerCase(), "x", {});
    const auto width = parts.size() == 2 ? parseNumber (parts[0]) : std::nullopt;
    const auto height = parts.size() == 2 ? parseNumber (parts[1]) : std::nullopt;
    const auto within = [] (std::optional<double> n, int low, int high) {
        return n.has_value() && *n == std::floor (*n) && *n >= low && *n <= high;
    };
    if (! within (width, scaling::minimumWidth, scaling::maximumWidth) || ! within (height, scaling::minimumHeight, scaling::maximumHeight))
        return "size must be WIDTHxHEIGHT from " + juce::String (scaling::minimumWidth) + "x" + juce::String (scaling::minimumHeight)
             + " to " + juce::String (scaling::maximumWidth) + "x" + juce::String (scaling::maximumHeight) + ", not '" + value + "'";
    request.width = static_cast<int> (*width);
    request.height = static_cast<int> (*height);
    return {};
}

juce::String readLanguage (const juce::String& value, SnapshotRequest& request)
{
    const auto code = value.trim().toLowerCase();
    if (code != "en" && code != "es")
        return "language must be en or es, not '" + value + "'";
    request.language = code == "es" ? Language::spanish : Language::english;
    return {};
}

juce::String readPanels (const juce::String& value, SnapshotRequest& request)
{
    // Both flags are cleared first, so a later --panels replaces an earlier one instead of adding
    // to it. "none" leaves them as they are, which means "none,match" still opens the match panel.
    request.matchPanel = request.instancesPanel = false;
    for (const auto& name : juce::StringArray::fromTokens (value, ",", {}))
    {
        const auto panel = name.trim().toLowerCase();
        if (panel == "match")
            request.matchPanel = true;
        else if (panel == "instances")
            request.instancesPanel = true;
        else if (panel != "none")
            return "unknown panel '" + name.trim() + "' (match, instances or none)";
    }
    return {};
}

juce::String readAudio (const juce::String& value, SnapshotRequest& request)
{
    const auto seconds = parseNumber (value);
    if (! seconds.has_value() || *seconds > maxAudioSeconds)
        return "audio length must be from 0 to " + juce::String (maxAudioSeconds, 0) + " seconds, not '" + value + "'";
    request.audioSeconds = *seconds;
    return {};
}

// "anaPeaks=1,anaTilt=2": view settings by their "UI" property names, each a whole number from 0
// to 4 (every view setting is a flag or a small index; the display clamps indices itself).
juce::String readView (const juce::String& value, SnapshotRequest& request)
{
    // Items are appended in the order given and a name may come twice; the snapshot run applies
    // them in that order.
    for (const auto& item : juce::StringArray::fromTokens (value, ",", {}))
    {
        const auto name = item.upToFirstOccurrenceOf ("=", false, false).trim();
        // An item without '=' yields empty text here, which does not parse, so a known name
        // without a value gets the whole number error.
        const auto number = parseNumber (item.fromFirstOccurrenceOf ("=", false, false));
        // The spectral latency reserve is a processor setting that only shows in the UI state.
        const bool known = name != ui::specReserve.name
                        && std::any_of (ui::propertiesWithDefaults.begin(), ui::propertiesWithDefaults.end(),
                                        [&name] (const ui::Property& p) { return name == p.name; });
        if (! known)
            return "unknown view setting '" + name + "'";
        if (! number.has_value() || *number < 0.0 || *number > 4.0 || *number != std::floor (*number))
            return "view setting '" + name + "' must be a whole number from 0 to 4";
        request.viewSettings.emplace_back (name, *number);
    }
    return {};
}

// A band number from 1 to 24.
juce::String readBand (const juce::String& what, const juce::String& value, int& band)
{
    // The number stays 1-based in the request, where 0 means no band; the snapshot run subtracts
    // one to get the slot. "3.0" passes as 3, "3.5" does not.
    const auto number = parseNumber (value);
    if (! number.has_value() || *number != std::floor (*number) || *number < 1.0 || *number > kNumBands)
        return "band to " + what + " must be from 1 to " + juce::String (kNumBands) + ", not '" + value + "'";
    band = static_cast<int> (*number);
    return {};
}

// A whole number from low to high.
std::optional<int> parseCount (const juce::String& text, int low, int high)
{
    const auto trimmed = text.trim();
    // At most three digits are let through, so the conversion to int cannot overflow. "008" is
    // read as 8, "0008" is refused.
    if (trimmed.isEmpty() || trimmed.length() > 3 || ! trimmed.containsOnly ("0123456789"))
        return std::nullopt;
    const int count = trimmed.getIntValue();
    if (count < low || count > high)
        return std::nullopt;
    return count;
}

juce::String readOthers (const juce::String& value, SnapshotRequest& request)
{
    const auto count = parseCount (value, 0, maxOtherInstances);
    if (! count.has_value())
        return "other instances must be from 0 to " + juce::String (maxOtherInstances) + ", not '" + value + "'";
    request.otherInstances = *count;
    return {};
}

juce::String readCompare (const juce::String& value, SnapshotRequest& request)
{
    // Counts from 1, as 0 in the request means that nothing is compared. Whether that many
    // instances exist is tested after the walk, since --others may follow --compare.
    const auto index = parseCount (value, 1, maxOtherInstances);
    if (! index.has_value())
        return "the compared instance must be from 1 to " + juce::String (maxOtherInstances) + ", not '" + value + "'";
    request.compareWith = *index;
    return {};
}

juce::String readChoice (const juce::String& what, const juce::String& value, const juce::StringArray& choices,
                         juce::String& choice)
{
    // The lower-case name is what gets stored, because the snapshot run builds component IDs from
    // it; "Size" becomes "size" and later "sizeButton".
    const auto name = value.trim().toLowerCase();
    if (! choices.contains (name))
        return "unknown " + what + " '" + value + "' (" + choices.joinIntoString (", ") + ")";
    choice = name;
    return {};
}

juce::String takeOption (const juce::String& name, const juce::String& value, SnapshotRequest& request)
{
    if (name == "-s" || name == "--scale")
        return readScale (value, request);
    if (name == "-l" || name == "--language")
        return readLanguage (value, request);
    if (name == "--size")
        return readSize (value, request);
    if (name == "--panels")
        return readPanels (value, request);
    if (name == "--audio")
        return readAudio (value, request);
    if (name == "--view")
        return readView (value, request);
    if (name == "--select")
        return readBand ("select", value, request.selectedBand);
    if (name == "--solo")
        return readBand ("solo", value, request.soloBand);
    if (name == "--others")
        return readOthers (value, request);
    if (name == "--compare")
        return readCompare (value, request);
    if (name == "--menu")
        return readChoice ("menu", value, snapshotMenus(), request.menu);
    if (name == "--bubble")
        return readChoice ("knob", value, snapshotKnobs(), request.bubble);

    auto& text = (name == "-p" || name == "--preset") ? request.presetName : request.presetFilePath;
    if (text.isNotEmpty())
        return "option '" + name + "' given twice";
    text = value;
    return {};
}

bool takesValue (const juce::String& name)
{
    return juce::StringArray { "-s", "--scale", "--size", "-l", "--language", "--panels", "--audio", "--view", "--select", "--solo",
                               "--others", "--compare", "--menu", "--bubble", "-p", "--preset", "-f", "--preset-file" }
        .contains (name);
}

} // namespace

ParsedSnapshotArguments parseSnapshotArguments (const std::vector<std::string>& arguments)
{
    ParsedSnapshotArguments parsed;
    auto& request = parsed.request;

    // The walk stops at the first error, so the request may then be only partly filled; callers
    // have to test ok() before using it.
    for (std::size_t next = 0; next < arguments.size() && parsed.ok();)
    {
        // The index moves on as the argument is read, and once more below if the option takes the
        // following argument as its value.
        const auto argument = juce::String::fromUTF8 (arguments[next++].c_str());

        // A lone "-" is not taken for an option and so becomes the output path.
        if (! argument.startsWithChar ('-') || argument == "-")
        {
            if (looksLikeSetting (argument))
            {
                const int equals = argument.indexOfChar ('=');
                // The text is cut at the first '=', so a value may contain further ones. IDs and
                // values are not checked here.
                request.settings.push_back ({ argument.substring (0, equals).trim(), argument.substring (equals + 1).trim() });
            }
            else if (request.outputPath.isNotEmpty())
                parsed.error = "more than one output file ('" + request.outputPath + "' and '" + argument + "')";
            else
                request.outputPath = argument;
            continue;
        }

        if (argument == "-h" || argument == "--help")
        {
            // The walk goes on after --help, so a wrong argument further along still gives an
            // error instead of the help text.
            request.showHelp = true;
            continue;
        }

        // Long options also come as "--name=value".
        auto name = argument;
        juce::String value;
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            // Cut at the first '=' only: "--view=anaPeaks=1,anaTilt=2" gives the name "--view" and
            // the value "anaPeaks=1,anaTilt=2". Short options have no such form, so "-s=1" is
            // reported as unknown.
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            value = argument.fromFirstOccurrenceOf ("=", false, false);
        }
        else if (takesValue (name) && next < arguments.size())
        {
            // The next argument is taken whatever it looks like, so "-p --help" asks for a preset
            // called "--help".
            value = juce::String::fromUTF8 (arguments[next++].c_str());
        }

        if (! takesValue (name))
            parsed.error = "unknown option '" + name + "'";
        else if (value.isEmpty())
            parsed.error = "option '" + name + "' needs a value";
        else
            parsed.error = takeOption (name, value, request);
    }

    // Help needs no output file, so these tests are skipped for it.
    if (parsed.ok() && ! request.showHelp)
    {
        if (request.presetName.isNotEmpty() && request.presetFilePath.isNotEmpty())
            parsed.error = "give either a factory preset (-p) or a preset file (-f), not both";
        else if (request.outputPath.isEmpty())
            parsed.error = "no output file given (OUT.png)";
        else if (request.compareWith > request.otherInstances)
            parsed.error = "--compare " + juce::String (request.compareWith) + " needs at least that many --others";
    }
    return parsed;
}

// The snapshot run derives the button's component ID from these names, adding "Button" to the name
// except for "options", so a new entry needs a button with a matching ID.
juce::StringArray snapshotMenus()
{
    return { "size", "preset", "options" };
}

// holdKnob finds the control by the name plus "Knob", or plus "Slider" for bands and amount; a new
// entry has to fit that scheme.
juce::StringArray snapshotKnobs()
{
    return { "scale", "attack", "release", "output", "pan", "bands", "amount" };
}

juce::String snapshotUsage()
{
    return "Usage: vorlen-snapshot [options] OUT.png [ID=VALUE ...]\n"
           "\n"
           "Renders the QuorvaTech Vorlen EQ editor of a fresh plug-in instance into a PNG, without\n"
           "a display: 1280 x 860 pixels times the scale. A stretch of the built-in demo signal\n"
           "(pink noise, then a sine sweep) is played through the equaliser first, with the editor\n"
           "open, so the meters and displays show what they would while audio runs.\n"
           "\n"
           "Options:\n"
           "  -s, --scale S           interface scale, 0.5 to 2 or 50% to 200% (default 1)\n"
           "      --size WxH          the window's size in design units, as the resize corner sets it,\n"
           "                          1040x720 to 2400x1500 (default 1280x860)\n"
           "  -l, --language en|es    language of the texts (default en)\n"
           "  -p, --preset NAME       start from a factory preset (vorlen-render --list-presets)\n"
           "  -f, --preset-file FILE  start from a user preset file (.xml)\n"
           "      --audio SECONDS     demo signal played before the snapshot, 0 to 60 (default 2)\n"
           "      --panels LIST       side panels to open: match, instances, both comma-separated, or none\n"
           "      --view LIST         view settings as NAME=VALUE, comma-separated: anaPre, anaPost, anaSc,\n"
           "                          anaPeaks, anaFreeze, piano, collisions (0/1); range, anaRes, anaSpeed,\n"
           "                          anaTilt, anaRange (index); e.g. anaPeaks=1,anaTilt=2\n"
           "      --select N          select band N (1 to 24) with the pointer on its dot, as after a\n"
           "                          click: its curve, read-out box, strip and piano key show it\n"
           "      --solo N            solo band N (1 to 24): the graph shades what it leaves out\n"
           "      --others N          N other instances (0 to 8) in the same process, on tracks of their\n"
           "                          own, each shaping the demo signal its own way\n"
           "      --compare N         lay the Nth other instance over the graph, chosen as in the\n"
           "                          Instances panel (its spectrum and the collision marks)\n"
           "      --menu NAME         show a menu open, its first item highlighted: size, preset or\n"
           "                          options (the graph's, as the ANALYZER button opens it)\n"
           "      --bubble KNOB       show a knob held by the pointer, with its value bubble: scale,\n"
           "                          attack, release, output, pan, or bands and amount (with the Match\n"
           "                          panel open)\n"
           "  -h, --help              print this text\n"
           "\n"
           "Settings ID=VALUE apply after the preset, as vorlen-render takes them: b1_used=1\n"
           "b1_freq=1000 b1_gain=6 mode=\"Linear Phase\" output=-3.\n";
}

} // namespace vorlen::snapshot
