#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace vorlen::bench
{

// A band described once, in terms every equaliser understands; each plug-in gets it
// translated into its own parameters.
struct BandSpec
{
    enum class Kind
    {
        bell,
        lowShelf,
        highShelf,
        lowCut,
        highCut
    };

    Kind kind = Kind::bell;
    double frequency = 1000.0;  // Hz
    double gainDb = 0.0;        // bells and shelves
    double q = 1.0;
    int slopeDbPerOctave = 12;  // cuts: 12 or 24
};

struct Scenario
{
    juce::String name;
    std::vector<BandSpec> bands;
};

// Parameter ID (or name) and value text, in the order they are to be written.
using ParameterValues = std::vector<std::pair<juce::String, juce::String>>;

// The scenarios compared: no band; six bells and two 24 dB/oct cuts; fil4's full set (four
// bells, two shelves and its 12 dB/oct cuts); 24 bells.
Scenario noBands();
Scenario sixBellsTwoCuts();
Scenario fil4FullSet();
Scenario twentyFourBells();

// This equaliser through its VST3 parameters (found by display name); mode is one of its
// processing mode names.
ParameterValues vorlenValues (const Scenario& scenario, const juce::String& mode);

// LSP Parametric Equalizer x32 (port symbols); mode is "IIR" or "FIR". RLC filters with the
// bilinear transform, cuts two sections deep for 24 dB/oct.
ParameterValues lspValues (const Scenario& scenario, const juce::String& mode);

// x42-eq (fil4): a high-pass, a low shelf, four bells in fixed frequency ranges, a high
// shelf and a low-pass; its cuts are 12 dB/oct only. Sections a scenario leaves unused are
// switched off. Throws std::invalid_argument when the scenario does not fit.
ParameterValues fil4Values (const Scenario& scenario);

// Whether fil4 can run the scenario as it is.
bool fitsFil4 (const Scenario& scenario);

} // namespace vorlen::bench
