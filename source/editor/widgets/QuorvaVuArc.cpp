#include "QuorvaVuArc.h"

#include "editor/look/QuorvaPalette.h"

#include <cmath>

namespace vorlen
{

float QuorvaVuArc::needleAngle (float levelDb)
{
    const float t = juce::jlimit (0.0f, 1.0f, (levelDb + 36.0f) / 39.0f);
    return t * juce::MathConstants<float>::pi - juce::MathConstants<float>::halfPi;
}

void QuorvaVuArc::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff030304));
    g.fillRoundedRectangle (b, 6.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (0.0f, b.getWidth() - 1.0f),
                            std::max (0.0f, b.getHeight() - 1.0f), 6.0f, 1.0f);

    const float hh = b.getHeight() - 12.0f;
    const float hw = (b.getWidth() - 16.0f) / 2.0f;
    const float r = std::max (0.0f, std::min (hw, 0.85f * hh));
    const float cx = b.getX() + 8.0f + hw;
    const float cy = b.getY() + 6.0f + 0.85f * hh;

    const juce::PathStrokeType stroke (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto strokeArc = [&] (float from, float to, juce::Colour colour)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (arc, stroke);
    };
    const float halfPi = juce::MathConstants<float>::halfPi;
    const float redFrom = juce::MathConstants<float>::pi / 5.0f;
    strokeArc (-halfPi, halfPi, juce::Colour (0xff232635));
    strokeArc (-halfPi, redFrom, accentOf (*this, Accent::light));
    strokeArc (redFrom, halfPi, colourWarning);

    // On the face between the pivot and the scale, as on a real meter: the needle sweeps over
    // it mid-scale but never rests on it.
    const float captionHeight = std::min (b.getHeight(), 11.0f);
    g.setColour (colourDim);
    g.setFont (juce::Font (11.0f).withExtraKerningFactor (0.1f));
    g.drawText ("VU", juce::Rectangle<float> (cx - 12.0f, cy - 0.5f * r - 0.5f * captionHeight, 24.0f, captionHeight),
                juce::Justification::centred, false);

    const float theta = needleAngle (level);
    g.setColour (colourText);
    g.drawLine (cx, cy, cx + 0.92f * r * std::sin (theta), cy - 0.92f * r * std::cos (theta), 2.0f);
    g.fillEllipse (cx - 2.0f, cy - 2.0f, 4.0f, 4.0f);
}

} // namespace vorlen
