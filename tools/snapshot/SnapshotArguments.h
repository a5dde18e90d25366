#pragma once

#include "RenderArguments.h"
#include "editor/shell/EditorScaling.h"
#include "editor/texts/EditorTexts.h"

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace vorlen::snapshot
{

// A view setting of the "UI" state, as "piano=1" gives it.
// Everything the command line asks for, before anything is built.
struct SnapshotRequest
{
    juce::String outputPath;
    float scale = 1.0f;             // 0.5 .. 2
    int width = scaling::designWidth; // the window's size in design units, within the resize limits
    int height = scaling::designHeight;
    Language language = Language::english;
    juce::String presetName;        // a factory preset
    juce::String presetFilePath;    // a user preset file
    std::vector<render::ParameterSetting> settings;
    double audioSeconds = 2.0;      // demo signal played through the equaliser first
    std::vector<std::pair<juce::String, double>> viewSettings; // "UI" properties, e.g. anaPeaks = 1
    bool matchPanel = false;
    bool instancesPanel = false;
    int selectedBand = 0;           // band 1 .. 24 selected with the pointer on its dot; 0 none
    int soloBand = 0;               // band 1 .. 24 soloed; 0 none
    int otherInstances = 0;         // other instances in the same process, 0 .. maxOtherInstances
    int compareWith = 0;            // the other instance (1 ..) chosen in the Instances panel; 0 none
    juce::String menu;              // a menu shown open: "size", "preset" or "options"; empty none
    juce::String bubble;            // a knob shown turning, with its value bubble: "output", ...; empty none
    bool showHelp = false;
};

struct ParsedSnapshotArguments
{
    SnapshotRequest request;
    juce::String error;             // empty when the arguments are usable

    bool ok() const { return error.isEmpty(); }
};

constexpr int maxOtherInstances = 8;

// Parses the arguments after the program name. Checks only what the text alone can tell.
ParsedSnapshotArguments parseSnapshotArguments (const std::vector<std::string>& arguments);

// The names --menu and --bubble take.
juce::StringArray snapshotMenus();
juce::StringArray snapshotKnobs();

// The text printed by --help.
juce::String snapshotUsage();

} // namespace vorlen::snapshot
