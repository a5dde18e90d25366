#include "BandIcons.h"

namespace vorlen
{

namespace
{
    void strokeRounded (juce::Graphics& g, const juce::Path& path, float width)
    {
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawBandIcon (juce::Graphics& g, BandIcon icon, juce::Rectangle<float> area, juce::Colour colour)
{
    const float s = 0.62f * std::min (area.getWidth(), area.getHeight());
    const auto square = juce::Rectangle<float> (s, s).withCentre (area.getCentre());
    const float cx = square.getCentreX();
    const float cy = square.getCentreY();
    const float pi = juce::MathConstants<float>::pi;

    g.setColour (colour);
    juce::Path path;
    switch (icon)
    {
        case BandIcon::power:
            path.addCentredArc (cx, cy + 0.04f * s, 0.42f * s, 0.42f * s, 0.0f, 0.75f, 2.0f * pi - 0.75f, true);
            path.startNewSubPath (cx, square.getY());
            path.lineTo (cx, cy + 0.05f * s);
            strokeRounded (g, path, 0.12f * s);
            break;

        case BandIcon::headphones:
        {
            path.addCentredArc (cx, cy + 0.08f * s, 0.42f * s, 0.42f * s, 0.0f, -1.6493361f, 1.6493361f, true);
            strokeRounded (g, path, 0.1f * s);
            const float cupWidth = 0.24f * s;
            for (const float side : { -1.0f, 1.0f })
            {
                const auto cup = juce::Rectangle<float> (cupWidth, 0.36f * s)
                                     .withCentre ({ cx + side * 0.42f * s, 0.0f })
                                     .withY (cy + 0.02f * s);
                g.fillRoundedRectangle (cup, 0.35f * cupWidth);
            }
            break;
        }

        case BandIcon::menu:
            for (const float dy : { -0.3f, 0.0f, 0.3f })
            {
                path.startNewSubPath (square.getX() + 0.1f * s, cy + dy * s);
                path.lineTo (square.getX() + 0.9f * s, cy + dy * s);
            }
            strokeRounded (g, path, 0.11f * s);
            break;

        case BandIcon::cross:
        {
            const auto inner = square.reduced (0.15f * s);
            path.startNewSubPath (inner.getTopLeft());
            path.lineTo (inner.getBottomRight());
            path.startNewSubPath (inner.getTopRight());
            path.lineTo (inner.getBottomLeft());
            strokeRounded (g, path, 0.12f * s);
            break;
        }
    }
}

} // namespace vorlen
