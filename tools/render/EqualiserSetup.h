#pragma once

#include "RenderArguments.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen::render
{

struct SetupResult
{
    juce::String description;   // where the settings came from, for the summary
    juce::String importMessage; // what the EQ file import did, when there was one
    juce::String error;         // one line; empty when everything applied

    bool ok() const { return error.isEmpty(); }
};

// Puts the equaliser into the state the request asks for: the factory preset or the preset
// file first, then the parametric EQ file, then the ID=VALUE settings on top, in their order. Every setting is checked
// before anything is loaded or written, so a bad one changes nothing.
SetupResult setUpEqualiser (QuorvalVorlenProcessor& processor, const RenderRequest& request);

} // namespace vorlen::render
