#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A needle VU meter on a half-circle scale from -36 dB to +3 dB whose last stretch (from about
// -8.7 dB) is red. Its owner sets the level and repaints.
class QuorvaVuArc : public juce::Component
{
public:
    // The needle's angle for a level in dB: 0 points up, -pi/2 left, +pi/2 right.
    static float needleAngle (float levelDb);

    void paint (juce::Graphics&) override;

    float level = -100.0f; // dB
};

} // namespace vorlen
