#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A 16-segment LED ladder from -48 dB to 0 dB in 3 dB steps: accent segments, then three
// yellow ones and two in the warning colour at the top. Its owner sets the level and repaints.
class QuorvaLadderMeter : public juce::Component
{
public:
    static constexpr int segments = 16;

    // How many segments a level in dB lights.
    static int litSegments (float levelDb);

    void paint (juce::Graphics&) override;

    float level = -100.0f; // dB
};

} // namespace vorlen
