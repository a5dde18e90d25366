#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace vorlen::render
{

// One "id=value" setting from the command line, still as text: its meaning depends on the
// parameter it names, which only the processor knows.
struct ParameterSetting
{
    juce::String id;
    juce::String value;
};

enum class OutputFormat
{
    pcm16,
    pcm24,
    float32
};

// Everything the command line asks for, before any file is touched.
struct RenderRequest
{
    juce::String inputPath;         // empty: render the built-in demo signal
    juce::String outputPath;
    juce::String presetName;        // a factory preset
    juce::String presetFilePath;    // a user preset file
    juce::String importEqPath;      // a parametric EQ file whose bands replace the preset's
    juce::String exportEqPath;      // where the final bands are written as a parametric EQ file
    std::vector<ParameterSetting> settings;
    int blockSize = 512;
    OutputFormat format = OutputFormat::float32;
    bool keepTail = true;
    bool showHelp = false;
    bool listPresets = false;
    bool listParameters = false;
};

struct ParsedArguments
{
    RenderRequest request;
    juce::String error;             // empty when the arguments are usable

    bool ok() const { return error.isEmpty(); }
};

// Parses the arguments after the program name. Checks only what the text alone can tell.
ParsedArguments parseRenderArguments (const std::vector<std::string>& arguments);

// The text printed by --help.
juce::String renderUsage();

} // namespace vorlen::render
