#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A rotary knob of the editor. A knob without a text box shows its value text in a small
// bubble while it is dragged or hovered; a double-click returns any knob to its default; Ctrl
// or Shift held at the press turns it ten times slower, for fine settings. With the focus, the
// arrow keys step it by a hundredth of its travel (Ctrl or Shift a thousandth), Page Up and Page
// Down by a tenth, Home and End to its ends; each press is a gesture of its own, as a drag is.
class QuorvaKnob : public juce::Slider
{
public:
    QuorvaKnob();

    // The value a double-click returns to.
    void setDefaultValue (double value);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Pixels of drag for the whole range, plain and fine.
    static constexpr int dragPixels = 250;
    static constexpr int fineDragPixels = 2500;

private:
    void placeBubble();
};

} // namespace vorlen
