#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorlen::snapshot
{

// Exit codes of vorlen-snapshot, as vorlen-render's.
constexpr int exitOk = 0;
constexpr int exitFileError = 1;        // the PNG could not be written, the preset file not read
constexpr int exitUsageError = 2;       // bad arguments, unknown preset or parameter, bad value

// The whole vorlen-snapshot run: parses the arguments (those after the program name), sets up
// a fresh processor, plays the demo signal through it with the editor open, renders the editor
// and writes the PNG, printing one summary line to out and one-line errors to err.
// Needs JUCE's message manager.
int runSnapshotCommand (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace vorlen::snapshot
