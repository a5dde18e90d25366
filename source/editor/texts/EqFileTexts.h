#pragma once

#include "dsp/match/EqFileExport.h"
#include "dsp/match/EqFileImport.h"
#include "EditorTexts.h"

#include <juce_core/juce_core.h>

// What importing or exporting a parametric EQ file tells the user, in English (0) or Spanish
// (1): the preset menu shows it, vorlen-render prints the English one.

namespace vorlen::eqfiletexts
{

// One line saying what is wrong, with its line number when it has one.
juce::String problemText (const EqFileProblem& problem, Language language);

// The outcome of an import: what became bands, what was fitted and how closely, what was
// skipped; or, for a refused file, that nothing changed and why.
juce::String importMessage (const EqFileImport& result, Language language);

// The outcome of an export: how many bands became filters and which were written as a curve;
// written false when the file could not be written.
juce::String exportMessage (const EqFileExport& result, bool written, Language language);

// Titles of the file dialogs and of the message window.
juce::String importTitle (Language language);
juce::String exportTitle (Language language);

} // namespace vorlen::eqfiletexts
