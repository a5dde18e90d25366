#include "QuorvaPillButton.h"

#include "editor/look/PillPainting.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/look/TextFit.h"

namespace vorlen
{

QuorvaPillButton::QuorvaPillButton (const juce::String& buttonText)
    : juce::Button (buttonText)
{
}

void QuorvaPillButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const bool on = getToggleState();
    const auto w = static_cast<float> (getWidth() - 2);
    const auto h = static_cast<float> (getHeight() - 2);
    const juce::Rectangle<float> pill (1.0f, 1.0f, std::max (0.0f, w), std::max (0.0f, h));

    const auto outline = colourDim.withAlpha (static_cast<juce::uint8> (isDown ? 0xff : 0x8c));
    const auto light = accentOf (*this, Accent::light);
    paintPillFrame (g, pill, { light, 0x29, outline }, on, isHighlighted);

    g.setFont (getTextFont());
    // A disabled pill (UNDO with nothing to undo) shows its text greyed.
    g.setColour (on ? light : isEnabled() ? colourText : colourDim.withAlpha (0.6f));
    g.drawText (getButtonText(), getTextArea(), juce::Justification::centred, true);
}

juce::Rectangle<float> QuorvaPillButton::getTextArea() const
{
    return { 5.0f, 1.0f, std::max (0.0f, static_cast<float> (getWidth()) - 10.0f), std::max (0.0f, static_cast<float> (getHeight()) - 2.0f) };
}

juce::Font QuorvaPillButton::getDesignFont() const
{
    const auto* quorva = dynamic_cast<QuorvaLookAndFeel*> (&getLookAndFeel());
    return quorva != nullptr ? quorva->getDisplayFont (15.0f) : juce::Font (15.0f);
}

juce::Font QuorvaPillButton::getTextFont() const
{
    return textfit::shrunkToFit (getDesignFont(), getButtonText(), getTextArea().getWidth());
}

} // namespace vorlen
