#pragma once

#include "editor/texts/EditorTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

class QuorvalVorlenProcessor;

// What the preset menu and the EQ-file dialogs do once the user has chosen: factory and user
// preset loads, saves, EQ-file imports and exports through the processor, and the notice each
// result gives in the editor's language. The window keeps the menu, the dialogs and the notice.
class PresetLibrary
{
public:
    explicit PresetLibrary (QuorvalVorlenProcessor& processor);

    // The name of the preset last loaded or saved.
    juce::String currentName() const;

    // What a choice did: whether the bands were replaced (the selection then ends) and what to
    // tell the user (nothing when empty).
    struct Outcome
    {
        bool bandsReplaced = false;
        juce::String notice;
    };

    // The user preset files the menu lists, and the menu.
    juce::Array<juce::File> listUserPresets() const;
    juce::PopupMenu buildMenu (const juce::Array<juce::File>& userPresets, Language language) const;

    // A factory or user preset item of the menu (with the files it listed) loaded; other items
    // and 0 do nothing.
    Outcome load (int menuResult, const juce::Array<juce::File>& userPresets, Language language);
    // The user preset folder, created when missing, where the save dialog starts and "Open
    // presets folder" opens.
    juce::File folder() const;
    void openFolder() const;
    // Saves the settings to the file a save dialog returned (".xml" added when missing).
    Outcome saveAs (const juce::File& chosen, Language language);

    // Where the EQ-file dialogs start: the documents folder, and for an export the file named
    // after the preset.
    juce::File eqFileStart (bool forExport) const;
    // An import as one undo step, with a notice of what was read or why nothing was.
    Outcome importEqFile (const juce::File& file, Language language);
    // The bands written to the file (".txt" added when missing), with a notice of what was written.
    Outcome exportEqFile (const juce::File& chosen, Language language);

private:
    QuorvalVorlenProcessor& processor;
};

} // namespace vorlen
