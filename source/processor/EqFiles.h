#pragma once

#include "dsp/match/EqFileExport.h"
#include "dsp/match/EqFileImport.h"

#include <juce_core/juce_core.h>

#include <string>

// Parametric EQ text files on disk: the bounded reading and the writing around the plain
// import and export of dsp/match.

namespace vorlen::eqfiles
{

// The file imported as importEqFile reads its bytes. A file that cannot be opened gives the
// problem cannotRead; one above kEqFileMaxBytes gives tooLarge without being read.
EqFileImport readEqFile (const juce::File& file);

// Writes the text with Windows line ends (the system equalisers that read these files run
// there), replacing the file only once the new text is complete. Refuses folders.
bool writeEqFile (const juce::File& file, const std::string& text);

} // namespace vorlen::eqfiles
