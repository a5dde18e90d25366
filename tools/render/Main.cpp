// vorlen-render: runs the equaliser over an audio file (or a demo signal) from the command line.
#include "RenderCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    return vorlen::render::runRenderCommand (arguments, std::cout, std::cerr, isatty (STDERR_FILENO) != 0);
}
