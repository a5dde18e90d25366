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

    // Where the text goes, the font it is designed in, and the font it is drawn in there: the
    // design font, or smaller down to the legibility floor when the text would not fit (a long
    // preset name); what still does not fit then ends in an ellipsis.
    juce::Rectangle<float> getTextArea() const;
    juce::Font getDesignFont() const;
    juce::Font getTextFont() const;
};

} // namespace vorlen
