#include "QuorvaLangSwitch.h"

#include "editor/look/QuorvaLookAndFeel.h"

namespace vorlen
{

QuorvaLangSwitch::QuorvaLangSwitch()
    : juce::Button ("language")
{
}

void QuorvaLangSwitch::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    const auto w = std::max (0.0f, static_cast<float> (getWidth() - 2));
    const auto h = std::max (0.0f, static_cast<float> (getHeight() - 2));
    const float half = w / 2.0f;

    g.setColour (isHighlighted ? colourControl.brighter (0.15f) : colourControl);
    g.fillRoundedRectangle (1.0f, 1.0f, w, h, 4.0f);

    const auto* quorva = dynamic_cast<QuorvaLookAndFeel*> (&getLookAndFeel());
    g.setFont (quorva != nullptr ? quorva->getDisplayFont (13.0f) : juce::Font (12.0f));

    const auto drawHalf = [&] (const char* label, float x, float width, bool selected)
    {
        if (selected)
        {
            g.setColour (accentOf (*this, Accent::light).withAlpha (static_cast<juce::uint8> (0x38)));
            g.fillRoundedRectangle (x + 1.5f, 2.5f, std::max (0.0f, width - 3.0f), std::max (0.0f, h - 3.0f), 3.0f);
        }
        g.setColour (selected ? accentOf (*this, Accent::light) : colourDim);
        g.drawText (label, juce::Rectangle<float> (x, 1.0f, width, h), juce::Justification::centred, true);
    };
    drawHalf ("EN", 1.0f, half, shownLanguage == Language::english);
    drawHalf ("ES", half + 1.0f, w - half, shownLanguage == Language::spanish);

    g.setColour (colourDim.withAlpha (static_cast<juce::uint8> (0x8c)));
    g.drawRoundedRectangle (1.0f, 1.0f, w, h, 4.0f, 1.0f);
}

} // namespace vorlen
