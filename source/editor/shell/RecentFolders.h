#pragma once

#include <juce_core/juce_core.h>

namespace vorlen::recentfolders
{

// The folders the preset and EQ-file dialogs last opened or saved in, per user, in a file of
// their own beside the language file (<user application data>/quorvatech/vorlen-folders.txt):
// lines "presets=<folder>" and "eqfiles=<folder>".
enum class Kind
{
    presets,
    eqFiles
};

juce::File location();

// The folder last used for the kind, when it still exists; otherwise the fallback.
juce::File read (const juce::File& file, Kind kind, const juce::File& fallback);

// Remembers the folder for the kind, keeping the other kind's line. False when the file
// cannot be written; never throws.
bool write (const juce::File& file, Kind kind, const juce::File& folder);

} // namespace vorlen::recentfolders
