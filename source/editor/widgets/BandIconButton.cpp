#include "BandIconButton.h"

#include "editor/look/PillPainting.h"

namespace vorlen
{

BandIconButton::BandIconButton (BandIcon icon)
    : juce::Button ({}), iconKind (icon)
{
}

bool BandIconButton::isLit() const
{
    return getToggleState() || (iconKind == BandIcon::headphones && isDown());
}

void BandIconButton::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    const auto b = getLocalBounds().toFloat().reduced (1.0f);
    const bool lit = isLit();

    // A switched-off band shows a red power symbol.
    const auto iconColour = lit ? accent
                          : iconKind == BandIcon::power ? colourWarning.withAlpha (static_cast<juce::uint8> (0xd9))
                                                        : colourDim;

    paintPillFrame (g, b, { accent, 0x2e, iconColour.withAlpha (isHighlighted ? 0.9f : 0.6f) }, lit, isHighlighted);

    drawBandIcon (g, iconKind, b, iconColour);
}

void BandIconButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    if (onPress)
        onPress();
}

void BandIconButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);
    if (onDrag)
        onDrag (e.getDistanceFromDragStartX());
}

void BandIconButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
    if (onRelease)
        onRelease();
}

} // namespace vorlen
