#pragma once

#include "editor/texts/EditorTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen::presetmenu
{

// Item IDs of the preset menu (0 is a dismissed menu).
constexpr int saveItem = 1;
constexpr int openFolderItem = 2;
constexpr int importEqItem = 3;
constexpr int exportEqItem = 4;
constexpr int firstFactoryItem = 100;
constexpr int firstUserItem = 1000;

// The ".xml" files (any letter case) directly inside the folder, sorted by file name case-sensitively by code
// point, so "A.xml" comes before "a.xml". Nothing when the folder does not exist.
juce::Array<juce::File> listUserPresets (const juce::File& folder);

// A user preset's menu text: its file name without the last extension.
juce::String itemText (const juce::File& presetFile);

// The menu: the factory presets, the user presets (greyed when there are none), Save and
// Open presets folder, then Import and Export EQ file.
juce::PopupMenu build (const juce::StringArray& factoryNames, const juce::Array<juce::File>& userPresets, Language language);

// The file a chosen save target is written to: ".xml" appended unless the name already ends
// in it in any letter case.
juce::File saveTarget (const juce::File& chosen);

// The file an exported EQ file is written to: ".txt" appended unless the name already ends in
// it in any letter case.
juce::File exportEqTarget (const juce::File& chosen);

// The save dialog's title.
juce::String saveDialogTitle (Language language);

// What the editor says when a preset file cannot be loaded or written.
juce::String loadFailedText (const juce::File& presetFile, Language language);
juce::String saveFailedText (const juce::File& target, Language language);

} // namespace vorlen::presetmenu
