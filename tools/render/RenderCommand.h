#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorlen::render
{

// Exit codes of vorlen-render.
constexpr int exitOk = 0;
constexpr int exitFileError = 1;        // input or output could not be read or written
constexpr int exitUsageError = 2;       // bad arguments, unknown preset or parameter, bad value

// The whole vorlen-render run: parses the arguments (those after the program name), sets the
// equaliser up, renders and writes the output, printing the summary to out and one-line
// errors to err. With showProgress, long renders report their progress on err.
// Needs JUCE's message manager, as any code that creates the processor does.
int runRenderCommand (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                      bool showProgress);

} // namespace vorlen::render
