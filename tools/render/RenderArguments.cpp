#include "RenderArguments.h"

#include <optional>

namespace vorlen::render
{

namespace
{

constexpr int maxBlockSize = 65536;

// A positional argument is a setting when it looks like "id=value" with a plain ID; anything
// else (a path, even one holding '=' inside a folder name) is the input file.
bool looksLikeSetting (const juce::String& argument)
{
    const int equals = argument.indexOfChar ('=');
    return equals >= 0 && ! argument.substring (0, equals).containsAnyOf ("/\\.");
}

std::optional<int> parseWholeNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.length() > 9)
        return std::nullopt;
    return trimmed.getIntValue();
}

class ArgumentReader
{
public:
    explicit ArgumentReader (const std::vector<std::string>& args) : arguments (args) {}

    ParsedArguments read()
    {
        ParsedArguments parsed;
        auto& request = parsed.request;
        bool optionsEnded = false;

        while (! done() && parsed.ok())
        {
            const auto argument = juce::String::fromUTF8 (arguments[next++].c_str());

            if (optionsEnded || ! argument.startsWithChar ('-') || argument == "-")
            {
                parsed.error = takePositional (argument, request);
                continue;
            }
            if (argument == "--")
            {
                optionsEnded = true;
                continue;
            }
            parsed.error = takeOption (argument, request);
        }

        if (parsed.ok())
            parsed.error = checkCombination (request);
        return parsed;
    }

private:
    bool done() const { return next >= arguments.size(); }

    static juce::String takePositional (const juce::String& argument, RenderRequest& request)
    {
        if (looksLikeSetting (argument))
        {
            const int equals = argument.indexOfChar ('=');
            const auto id = argument.substring (0, equals).trim();
            if (id.isEmpty())
                return "missing parameter ID in '" + argument + "'";
            request.settings.push_back ({ id, argument.substring (equals + 1).trim() });
            return {};
        }
        if (request.inputPath.isNotEmpty())
            return "more than one input file ('" + request.inputPath + "' and '" + argument + "')";
        request.inputPath = argument;
        return {};
    }

    juce::String takeOption (const juce::String& argument, RenderRequest& request)
    {
        // Long options also come as "--name=value".
        auto name = argument;
        std::optional<juce::String> inlineValue;
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        }

        const auto flag = [&] (bool& target) -> juce::String {
            if (inlineValue.has_value())
                return "option '" + name + "' takes no value";
            target = true;
            return {};
        };

        if (name == "-h" || name == "--help")
            return flag (request.showHelp);
        if (name == "--list-presets")
            return flag (request.listPresets);
        if (name == "--list-parameters")
            return flag (request.listParameters);
        if (name == "--no-tail")
        {
            bool noTail = false;
            auto error = flag (noTail);
            request.keepTail = ! noTail;
            return error;
        }

        juce::String* text = nullptr;
        if (name == "-i" || name == "--input")
            text = &request.inputPath;
        else if (name == "-o" || name == "--output")
            text = &request.outputPath;
        else if (name == "-p" || name == "--preset")
            text = &request.presetName;
        else if (name == "-f" || name == "--preset-file")
            text = &request.presetFilePath;
        else if (name == "--import-eq")
            text = &request.importEqPath;
        else if (name == "--export-eq")
            text = &request.exportEqPath;
        else if (name != "-b" && name != "--block" && name != "--bits")
            return "unknown option '" + name + "'";

        juce::String value;
        if (inlineValue.has_value())
            value = *inlineValue;
        else if (done())
            return "option '" + name + "' needs a value";
        else
            value = juce::String::fromUTF8 (arguments[next++].c_str());

        if (value.isEmpty())
            return "option '" + name + "' needs a value";

        if (text != nullptr)
        {
            if (text->isNotEmpty())
                return "option '" + name + "' given twice";
            *text = value;
            return {};
        }

        const auto number = parseWholeNumber (value);
        if (name == "--bits")
        {
            if (number == 16)
                request.format = OutputFormat::pcm16;
            else if (number == 24)
                request.format = OutputFormat::pcm24;
            else if (number == 32)
                request.format = OutputFormat::float32;
            else
                return "--bits must be 16, 24 or 32 (float), not '" + value + "'";
            return {};
        }

        if (! number.has_value() || *number < 1 || *number > maxBlockSize)
            return "block size must be a whole number from 1 to " + juce::String (maxBlockSize) + ", not '" + value + "'";
        request.blockSize = *number;
        return {};
    }

    static juce::String checkCombination (const RenderRequest& request)
    {
        if (request.showHelp || request.listPresets || request.listParameters)
            return {};
        if (request.presetName.isNotEmpty() && request.presetFilePath.isNotEmpty())
            return "give either a factory preset (-p) or a preset file (-f), not both";
        // Exporting the bands is a task of its own: no audio needs to be rendered for it.
        if (request.outputPath.isEmpty() && request.exportEqPath.isEmpty())
            return "no output file given (-o FILE.wav)";
        return {};
    }

    const std::vector<std::string>& arguments;
    std::size_t next = 0;
};

} // namespace

ParsedArguments parseRenderArguments (const std::vector<std::string>& arguments)
{
    return ArgumentReader (arguments).read();
}

juce::String renderUsage()
{
    return "Usage: vorlen-render [options] [INPUT] -o OUTPUT.wav [ID=VALUE ...]\n"
           "       vorlen-render [options] --export-eq EQ.txt [ID=VALUE ...]\n"
           "\n"
           "Runs the QuorvaTech Vorlen EQ on a WAV or FLAC file, or on a built-in demo signal\n"
           "(pink noise and a sine sweep) when no input is given, and writes a WAV file with the\n"
           "same sample rate and channel count. The plug-in's latency is compensated: the output\n"
           "lines up with the input sample for sample, and the filters' ring-out is kept.\n"
           "\n"
           "Options:\n"
           "  -i, --input FILE        input WAV or FLAC file (or give it as the first argument)\n"
           "  -o, --output FILE       output WAV file; never the input file\n"
           "  -p, --preset NAME       start from a factory preset (see --list-presets)\n"
           "  -f, --preset-file FILE  start from a user preset file (.xml)\n"
           "      --import-eq FILE    replace the bands and output gain by a parametric EQ file\n"
           "                          (\"Preamp:\", \"Filter n: ON PK Fc ... Hz Gain ... dB Q ...\",\n"
           "                          \"GraphicEQ:\" lines, as headphone and room correction tools write)\n"
           "      --export-eq FILE    write the final bands as such a file; without -o nothing is\n"
           "                          rendered\n"
           "  -b, --block N           host block size in samples (default 512)\n"
           "      --bits 16|24|32     output sample format: 16 or 24-bit integer, 32-bit float (default)\n"
           "      --no-tail           cut the output to the input's length\n"
           "      --list-presets      print the factory preset names\n"
           "      --list-parameters   print the parameter IDs with their ranges\n"
           "  -h, --help              print this text\n"
           "\n"
           "Settings ID=VALUE apply after the preset and the EQ file, in real units: b1_freq=1000\n"
           "b1_gain=6 b1_q=0.7 b1_shape=\"Low Cut\" b1_slope=\"24 dB/oct\" b1_used=1 mode=\"Zero Latency\".\n"
           "Switches take 1/0, on/off, true/false; choices take their name or index.\n";
}

} // namespace vorlen::render
