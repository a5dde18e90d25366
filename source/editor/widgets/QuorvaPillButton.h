#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A pill-shaped text button. Toggling pills light up in the accent while on; pills that never
// toggle always show the plain look.
class QuorvaPillButton : public juce::Button
{
public:
    explicit QuorvaPillButton (const juce::String& buttonText);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    // The font a text is drawn in on a pill of that inner width: the given one, or smaller down
    // to two thirds of its height when the text would not fit (a long preset name); what still
    // does not fit then ends in an ellipsis.
    static juce::Font fittedFont (const juce::Font& font, const juce::String& text, float width);

    // Where the text goes and the font it is drawn in there.
    juce::Rectangle<float> getTextArea() const;
    juce::Font getTextFont() const;
};

} // namespace vorlen
