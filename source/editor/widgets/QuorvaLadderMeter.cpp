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
    for (int i = 0; i < segments; ++i)
    {
        const auto colour = i >= lit ? colourDim.withAlpha (0.15f)
                          : i <= 10  ? accentOf (*this, Accent::light)
                          : i <= 13  ? juce::Colour (0xffffff00)
                                     : colourWarning;
        g.setColour (colour);
        g.fillRect (0, getHeight() + 1 - (i + 1) * (s + 1), getWidth(), s);
    }
}

} // namespace vorlen
