#include "PillPainting.h"

#include "QuorvaPalette.h"

namespace vorlen
{

void paintPillFrame (juce::Graphics& g, juce::Rectangle<float> bounds, const PillFrame& frame, bool lit, bool highlighted)
{
    constexpr float corner = 5.0f;

    if (lit)
        g.setColour (frame.accent.withAlpha (frame.litFillAlpha));
    else
        g.setColour (highlighted ? colourControl.brighter (0.15f) : colourControl);
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (lit ? frame.accent : frame.unlitOutline);
    g.drawRoundedRectangle (bounds, corner, lit ? 1.6f : 1.0f);
}

} // namespace vorlen
