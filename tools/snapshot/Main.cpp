// vorlen-snapshot: renders the editor of a fresh processor into a PNG, without a display.
#include "SnapshotCommand.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    return vorlen::snapshot::runSnapshotCommand (arguments, std::cout, std::cerr);
}
