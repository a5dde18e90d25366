#include "ChassisPainting.h"

#include "QuorvaPalette.h"

namespace vorlen
{

namespace
{
    const juce::Colour chassisTop { 0xff1c1f2b };
    const juce::Colour chassisBottom { 0xff14161f };
    const juce::Colour chassisEdge { 0xff2a2e3d };

    juce::Rectangle<float> insetHalfPixel (juce::Rectangle<float> r)
    {
        return { r.getX() + 0.5f, r.getY() + 0.5f, std::max (0.0f, r.getWidth() - 1.0f),
                 std::max (0.0f, r.getHeight() - 1.0f) };
    }

    void drawTopHighlight (juce::Graphics& g, juce::Rectangle<float> r, float corner)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawLine (r.getX() + corner, r.getY() + 1.0f, r.getRight() - corner, r.getY() + 1.0f, 1.0f);
    }

    void drawScrew (juce::Graphics& g, float bx, float by)
    {
        const juce::Rectangle<float> box (bx, by, 13.0f, 13.0f);
        juce::ColourGradient metal (juce::Colour (0xff6a7186), bx + 4.16f, by + 3.64f,
                                    juce::Colour (0xff0e0f14), bx + 13.0f, by + 13.0f, true);
        metal.addColour (0.55, juce::Colour (0xff363b4a));
        g.setGradientFill (metal);
        g.fillEllipse (box);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (box, 1.0f);

        const float cx = bx + 6.5f;
        const float cy = by + 6.5f;
        const float k = 4.16f;
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawLine (cx - k, cy - k, cx + k, cy + k, 1.0f);
        g.drawLine (cx - k, cy + k, cx + k, cy - k, 1.0f);
    }
}

void drawChassis (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    juce::ColourGradient body (chassisTop, 0.0f, r.getY(), chassisBottom, 0.0f, r.getBottom(), false);
    body.addColour (0.6, chassisBottom);
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, corner);

    juce::ColourGradient sheen (juce::Colours::transparentWhite, r.getTopLeft(),
                                juce::Colours::transparentWhite, r.getBottomRight(), false);
    sheen.addColour (0.42, juce::Colours::transparentWhite);
    sheen.addColour (0.5, juce::Colours::white.withAlpha (0.05f));
    sheen.addColour (0.58, juce::Colours::transparentWhite);
    g.setGradientFill (sheen);
    g.fillRoundedRectangle (r, corner);

    g.setColour (chassisEdge);
    g.drawRoundedRectangle (insetHalfPixel (r), corner, 1.0f);
    drawTopHighlight (g, r, corner);
}

void drawRackRails (juce::Graphics& g, juce::Rectangle<float> r)
{
    const float railHeight = std::max (0.0f, r.getHeight() - 20.0f);
    for (const float railX : { r.getX() - 8.0f, r.getRight() - 8.0f })
    {
        const juce::Rectangle<float> rail (railX, r.getY() + 10.0f, 16.0f, railHeight);
        g.setColour (juce::Colour (0xff0a0b10));
        g.fillRoundedRectangle (rail, 5.0f);

        g.setColour (chassisTop);
        for (float y = rail.getY() + 3.0f; y < rail.getBottom(); y += 6.0f)
            g.fillRect (rail.getX() + 1.0f, y, rail.getWidth() - 2.0f, 3.0f);

        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (rail, 5.0f, 1.0f);
    }
}

void drawScrews (juce::Graphics& g, juce::Rectangle<float> r, float inset)
{
    const float left = r.getX() + inset;
    const float right = r.getRight() - inset - 13.0f;
    const float top = r.getY() + inset;
    const float bottom = r.getBottom() - inset - 13.0f;
    drawScrew (g, left, top);
    drawScrew (g, right, top);
    drawScrew (g, left, bottom);
    drawScrew (g, right, bottom);
}

void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> r, float corner, std::optional<juce::Colour> accent)
{
    g.setColour (accent ? accent->withAlpha (0.1f) : juce::Colours::white.withAlpha (0.015f));
    g.fillRoundedRectangle (r, corner);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawRoundedRectangle (insetHalfPixel (r).translated (0.0f, 1.0f), corner, 2.0f);

    g.setColour (accent ? accent->withAlpha (0.3f) : chassisEdge);
    g.drawRoundedRectangle (insetHalfPixel (r), corner, 1.0f);
    drawTopHighlight (g, r, corner);
}

void drawOverlayFrame (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour accent)
{
    g.setColour (juce::Colour (0xf20b0d16));
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (accent.withAlpha (static_cast<juce::uint8> (0x99)));
    g.drawRoundedRectangle (insetHalfPixel (r), 8.0f, 1.2f);
}

} // namespace vorlen
