#pragma once

#include "EditorTexts.h"

#include <juce_core/juce_core.h>

namespace vorlen::languagefile
{

// The per-user language setting shared by the maker's plug-ins: one line, "tooltips=es" or
// "tooltips=en", in <user application data>/quorvatech/suite-settings.txt. The application
// data folder is the one the framework reports (on Windows the roaming AppData folder, on
// Linux ~/.config).

// The file's location (nothing is created); File() when the folder cannot be determined.
juce::File location();

// Spanish when the file exists as a file and its text contains "tooltips=es" anywhere, English
// otherwise, including when it cannot be read.
Language read (const juce::File& file);

// Creates the folder when needed and replaces the whole file, through a temporary file, with
// the one line for the language and a CRLF line end. False when that fails; never throws.
bool write (const juce::File& file, Language language);

} // namespace vorlen::languagefile
