#include "GraphDotsLayer.h"

#include "editor/look/QuorvaPalette.h"
#include "editor/widgets/BandIcons.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    BandIcon iconOf (BoxButton button) noexcept
    {
        switch (button)
        {
            case BoxButton::enabled: return BandIcon::power;
            case BoxButton::solo: return BandIcon::headphones;
            case BoxButton::menu: return BandIcon::menu;
            case BoxButton::remove: return BandIcon::cross;
        }
        return BandIcon::cross;
    }

    const juce::Colour boxFill { 0xf00b0d16 };
}

void GraphDotsLayer::paint (juce::Graphics& g)
{
    for (int slot = 0; slot < kNumBands; ++slot)
        if (model.band (slot).used)
            paintDot (g, slot);
    paintButtonBox (g);
}

void GraphDotsLayer::paintDot (juce::Graphics& g, int slot) const
{
    const auto map = model.mapping();
    const auto& band = model.band (slot);
    const auto colour = graph::bandColour (slot, band.enabled);
    const bool selected = model.isSelected (slot);
    const auto dot = model.dotOf (slot);

    if (model.isActiveDynamic (slot))
    {
        const double shown = graph::displayedGain (band, model.gainScale());
        const float rangeY = model.rangeHandleY (slot);
        const float offsetY = map.gainToY (double (model.dynamicOffset (slot)) + shown);
        const auto bar = [&] (float toY) {
            return juce::Rectangle<float> (dot.x - 2.0f, std::min (dot.y, toY), 4.0f, std::abs (toY - dot.y));
        };
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (bar (rangeY), 2.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (bar (offsetY), 2.0f);

        if (selected)
            g.drawEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ dot.x, rangeY }), 1.5f);

        if (band.spectral)
        {
            g.setFont (displayFont (11.0f));
            g.drawText ("SPEC", juce::Rectangle<float> (dot.x + 9.0f, dot.y + 6.0f, 32.0f, 11.0f),
                        juce::Justification::centredLeft, false);
        }
    }

    const float d = graph::dotDiameter (selected);
    const auto circle = [&] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (dot); };
    if (selected)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (circle (26.0f));
    }
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillEllipse (circle (d + 2.0f));

    if (band.enabled)
    {
        g.setColour (colour);
        g.fillEllipse (circle (d));
        g.setColour (juce::Colours::white.withAlpha (selected ? 0.95f : 0.4f));
    }
    else
    {
        g.setColour (colourDim);
    }
    g.drawEllipse (circle (d), selected ? 1.8f : 1.2f);

    g.setFont (displayFont (selected ? 15.0f : 13.0f));
    g.setColour (band.enabled ? juce::Colours::black.withAlpha ((juce::uint8) 0xd9) : colourDim);
    g.drawText (juce::String (slot + 1), circle (d), juce::Justification::centred, false);

    if (band.placement != placeStereo)
    {
        static constexpr const char* letters[] = { "", "L", "R", "M", "S" };
        g.setFont (displayFont (12.0f));
        g.setColour (colour);
        g.drawText (letters[juce::jlimit (0, 4, band.placement)], graph::placementLetterArea (dot, selected),
                    juce::Justification::centred, false);
    }

    if (model.soloBand() == slot)
    {
        g.setColour (colourWarning);
        g.drawEllipse (circle (d + 10.0f), 1.5f);
    }
}

void GraphDotsLayer::paintButtonBox (juce::Graphics& g) const
{
    const auto& pointer = model.pointer;
    const int slot = pointer.boxBand;
    if (slot < 0 || ! model.band (slot).used || pointer.drag != GraphDrag::none)
        return;

    const auto& band = model.band (slot);
    const auto colour = graph::bandColour (slot);
    const auto box = model.boxOf (slot);

    g.setColour (boxFill);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);

    const float buttonWidth = box.getWidth() / (float) numBoxButtons;
    const auto plainIcon = colourText.withAlpha ((juce::uint8) 0xcc);
    for (int i = 0; i < numBoxButtons; ++i)
    {
        const auto button = static_cast<BoxButton> (i);
        const auto inset = juce::Rectangle<float> (box.getX() + (float) i * buttonWidth + 2.0f, box.getY() + 2.0f,
                                                   std::max (0.0f, buttonWidth - 4.0f), std::max (0.0f, box.getHeight() - 4.0f));
        if (button == pointer.hoveredBoxButton)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x2e));
            g.fillRoundedRectangle (inset, 4.0f);
        }

        juce::Colour iconColour = plainIcon;
        if (button == BoxButton::enabled)
            iconColour = band.enabled ? colour : colourWarning;
        else if (button == BoxButton::solo && model.soloBand() == slot)
            iconColour = colour;
        drawBandIcon (g, iconOf (button), inset, iconColour);
    }
}

} // namespace vorlen
