#include "GraphGestureLayers.h"

#include "editor/look/QuorvaPalette.h"
#include "editor/texts/EditorTexts.h"

#include <algorithm>

namespace vorlen
{

namespace
{
    constexpr float strokeThickness = 2.5f;
    constexpr float hintFontHeight = 15.0f;
    constexpr TextPair sketchHint { "SKETCH: draw the curve you want with the mouse",
                                    "SKETCH: dibujá con el mouse la curva que querés" };
}

void GraphMarqueeLayer::paint (juce::Graphics& g)
{
    if (model.pointer.drag != GraphDrag::marquee)
        return;

    const auto marquee = model.pointer.marquee;
    g.setColour (accentOf (*this, Accent::light).withAlpha ((juce::uint8) 0x1f));
    g.fillRect (marquee);
    g.setColour (accentOf (*this, Accent::light).withAlpha ((juce::uint8) 0x99));
    g.drawRect (marquee, 1.0f);
}

void GraphSketchLayer::paint (juce::Graphics& g)
{
    const auto& pointer = model.pointer;
    if (! pointer.sketchMode && pointer.drag != GraphDrag::sketch)
        return;

    const auto& points = pointer.sketchPoints;
    if (points.size() >= 2)
    {
        juce::Path stroke;
        stroke.startNewSubPath (points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            stroke.lineTo (points[i]);
        g.setColour (colourWarning);
        g.strokePath (stroke, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto plot = model.plotArea();
    const juce::Rectangle<float> hintBox { plot.getX() + 10.0f, plot.getY() + 10.0f, std::max (plot.getWidth() - 20.0f, 0.0f),
                                           std::min (std::max (plot.getHeight() - 20.0f, 0.0f), 20.0f) };
    g.setFont (displayFont (hintFontHeight));
    g.setColour (colourWarning.withAlpha ((juce::uint8) 0xcc));
    g.drawText (textFor (sketchHint, model.language), hintBox, juce::Justification::centredLeft, false);
}

} // namespace vorlen
