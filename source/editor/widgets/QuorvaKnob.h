#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A rotary knob of the editor. A knob without a text box shows its value text in a small
// bubble while it is dragged or hovered; a double-click returns any knob to its default; Ctrl
// or Shift held at the press turns it ten times slower, for fine settings.
class QuorvaKnob : public juce::Slider
{
public:
    QuorvaKnob();

    // The value a double-click returns to.
    void setDefaultValue (double value);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // Pixels of drag for the whole range, plain and fine.
    static constexpr int dragPixels = 250;
    static constexpr int fineDragPixels = 2500;

private:
    void placeBubble();
};

} // namespace vorlen
