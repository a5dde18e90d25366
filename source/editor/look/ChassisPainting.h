#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vorlen
{

// The backgrounds of the editor and its side panels: a rack chassis with ladder rails and
// screws, inset panels and floating overlays. Each paints in the palette and accent colours.

// The chassis body: a dark vertical gradient with a faint diagonal sheen and a top highlight.
void drawChassis (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius);

// Two rack rails with rungs, centred on the area's left and right edges.
void drawRackRails (juce::Graphics&, juce::Rectangle<float> area);

// Four 13-pixel screws in the corners, inset from the edges.
void drawScrews (juce::Graphics&, juce::Rectangle<float> area, float inset);

// An inset panel; given an accent (the deep shade), tinted in it.
void drawPanelFrame (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius, std::optional<juce::Colour> accent = {});

// The nearly opaque frame of a panel floating over the graph.
void drawOverlayFrame (juce::Graphics&, juce::Rectangle<float> area, juce::Colour accent);

} // namespace vorlen
