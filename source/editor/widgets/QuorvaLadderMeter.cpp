#include "QuorvaLadderMeter.h"

#include "editor/look/QuorvaPalette.h"

#include <cmath>

namespace vorlen
{

int QuorvaLadderMeter::litSegments (float levelDb)
{
    const float share = juce::jlimit (0.0f, 1.0f, (levelDb + 48.0f) / 48.0f);
    return static_cast<int> (std::lround (static_cast<float> (segments) * share));
}

void QuorvaLadderMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    const int lit = litSegments (level);
    const int s = std::max (1, (getHeight() - 15) / segments);
    // Segment edges on whole screen pixels and gaps of whole pixels (one per unit, at least one):
    // at 75 or 115 % a gap of one unit falls between pixels, and the framework, rounding each
    // segment outwards, closed most gaps and ran the segments into one bar.
    const float k = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float gap = std::max (1.0f, std::round (k)) / k;
    const auto onPixel = [k] (int y) { return std::round (static_cast<float> (y) * k) / k; };
    for (int i = 0; i < segments; ++i)
    {
        const auto colour = i >= lit ? colourDim.withAlpha (0.15f)
                          : i <= 10  ? accentOf (*this, Accent::light)
                          : i <= 13  ? juce::Colour (0xffffff00)
                                     : colourWarning;
        g.setColour (colour);
        // Segment i (from the bottom) up to where the one below it starts, less the gap.
        const int top = getHeight() + 1 - (i + 1) * (s + 1);
        const float y = onPixel (top);
        g.fillRect (juce::Rectangle<float> (0.0f, y, static_cast<float> (getWidth()), std::max (0.0f, onPixel (top + s + 1) - gap - y)));
    }
}

} // namespace vorlen
