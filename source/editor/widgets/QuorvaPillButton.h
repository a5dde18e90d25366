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
};

} // namespace vorlen
