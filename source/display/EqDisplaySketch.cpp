#include "EqDisplay.h"

#include "dsp/match/SketchFit.h"
#include "editor/look/QuorvaPalette.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <algorithm>
#include <cmath>

// EQ Sketch on the graph: the stroke is captured while the mouse is held, drawn with its hint,
// and on release turned into bands that replace all others in one undo step "Sketch".

namespace vorlen
{

namespace
{
    // A point needs this much horizontal travel from the last; vertical movement adds nothing.
    constexpr float sketchStepPixels = 2.0f;
    constexpr float strokeThickness = 2.5f;
    constexpr float hintFontHeight = 15.0f;
}

void EqDisplay::setSketchMode (bool on)
{
    sketchMode = on;
    if (on)
    {
        selectOnly (-1);
        // A press now draws, so the band buttons would not answer.
        boxBand = -1;
    }
    // The hint appears and goes at once, not with the next change of the bands.
    repaint();
}

void EqDisplay::startSketch (juce::Point<float> p)
{
    sketchPoints.clear();
    sketchPoints.push_back (p);
    dragMode = DragMode::sketch;
}

void EqDisplay::extendSketch (juce::Point<float> p)
{
    const juce::Point<float> inside { std::clamp (p.x, plotArea.getX(), plotArea.getRight()),
                                      std::clamp (p.y, plotArea.getY(), plotArea.getBottom()) };
    if (sketchPoints.empty() || std::abs (inside.x - sketchPoints.back().x) >= sketchStepPixels)
        sketchPoints.push_back (inside);
}

void EqDisplay::applySketch()
{
    // A click is not a drawing: nothing changes and the mode stays on.
    if (static_cast<int> (sketchPoints.size()) < kSketchMinPoints)
    {
        sketchPoints.clear();
        return;
    }

    const auto map = getMapping();
    std::vector<SketchPoint> stroke;
    stroke.reserve (sketchPoints.size());
    for (const auto& p : sketchPoints)
        stroke.push_back ({ map.xToFrequency (p.x), map.yToGain (p.y) });

    // Fitted against the gain scale the graph draws with, so the shown curve is the drawn one.
    const FittedBands fitted = sketchBands (stroke, gainScale);
    processor.replaceBands ({ fitted.begin(), fitted.end() }, "Sketch");

    sketchPoints.clear();
    selectOnly (-1);
    // The new bands are drawn on release, not a tick later after the old ones once more.
    refresh();
    if (onSketchApplied)
        onSketchApplied();
}

void EqDisplay::paintSketch (juce::Graphics& g)
{
    if (! sketchMode && dragMode != DragMode::sketch)
        return;

    if (sketchPoints.size() >= 2)
    {
        juce::Path stroke;
        stroke.startNewSubPath (sketchPoints.front());
        for (std::size_t i = 1; i < sketchPoints.size(); ++i)
            stroke.lineTo (sketchPoints[i]);
        g.setColour (colourWarning);
        g.strokePath (stroke, juce::PathStrokeType (strokeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const juce::Rectangle<float> hintBox { plotArea.getX() + 10.0f, plotArea.getY() + 10.0f,
                                           std::max (plotArea.getWidth() - 20.0f, 0.0f),
                                           std::min (std::max (plotArea.getHeight() - 20.0f, 0.0f), 20.0f) };
    g.setFont (displayFont (hintFontHeight));
    g.setColour (colourWarning.withAlpha ((juce::uint8) 0xcc));
    g.drawText (isSpanish ? juce::String::fromUTF8 ("SKETCH: dibujá con el mouse la curva que querés")
                          : juce::String ("SKETCH: draw the curve you want with the mouse"),
                hintBox, juce::Justification::centredLeft, false);
}

} // namespace vorlen
