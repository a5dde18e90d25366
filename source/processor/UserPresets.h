#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vorlen
{

// User presets: XML files holding the parameter tree without its "UI" child, kept in
// <documents>/quorvatech/Vorlen Presets. A preset's name is its file name without the extension.
namespace userpresets
{
    // The folder's location (not created). The documents folder is the one the framework
    // reports for the user (on Windows the shell's personal folder, elsewhere the XDG or
    // ~/Documents folder); the home folder stands in when there is none.
    juce::File folderLocation();

    // "a.b.xml" gives "a.b": the part after the last separator, before the last dot.
    juce::String presetNameOf (const juce::File& file);

    // The file a preset of this name is saved as, directly inside the folder. Names come from
    // users and from restored projects, so separators, leading dots and tildes, and other
    // characters file systems refuse are dropped; an empty result becomes "Preset".
    juce::File fileForName (const juce::File& folder, const juce::String& name);

    // The file's XML when it is a readable file of at most kMaxXmlTextBytes whose text passes
    // isSafeXmlText; nothing otherwise.
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

    // Writes in the framework's default text format (XML declaration, CRLF line ends, wrapped
    // at 60 columns), replacing the file only once the new text is complete. Refuses folders.
    bool writePresetXml (const juce::XmlElement& xml, const juce::File& file);

    // True when the text writePresetXml writes of this XML passes isSafeXmlText.
    bool fitsPresetFile (const juce::XmlElement& xml);
}

} // namespace vorlen
