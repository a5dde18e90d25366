#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen
{

// The rounded frame every pill-shaped button of the editor shares: lit, it is tinted in its
// accent and outlined in it; unlit, it is the control colour (lighter under the mouse) with a
// thin outline in the given colour.
struct PillFrame
{
    juce::Colour accent;
    juce::uint8 litFillAlpha;
    juce::Colour unlitOutline;
};

void paintPillFrame (juce::Graphics& g, juce::Rectangle<float> bounds, const PillFrame& frame, bool lit, bool highlighted);

} // namespace vorlen
