#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen
{

// The four band icons shared by the graph's band button box and the band strip's icon buttons.
enum class BandIcon : int
{
    power = 0,
    headphones,
    menu,
    cross
};

// Draws the icon in a square of 0.62 x the rectangle's smaller side, centred in it.
void drawBandIcon (juce::Graphics& g, BandIcon icon, juce::Rectangle<float> area, juce::Colour colour);

} // namespace vorlen
