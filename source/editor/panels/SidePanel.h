#pragma once

#include "editor/widgets/QuorvaPillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlen
{

// What the editor's side panels share: the overlay frame, a title row with the title on the
// left and the X that closes the panel on the right.
class SidePanel : public juce::Component
{
public:
    std::function<void()> onClose; // the X was clicked

    void paint (juce::Graphics&) override;

    // The frame's padding round the contents and the title row above them.
    static constexpr int sidePadding = 10, topPadding = 8, titleHeight = 22;
    // The height of a panel without contents.
    static constexpr int frameHeight = 2 * topPadding + titleHeight;

protected:
    SidePanel();

    void setTitle (const juce::String& title);

    // Places the title row inside the frame's padding and returns the area below it.
    juce::Rectangle<int> layoutTitleRow();

    QuorvaPillButton closeButton { "X" };
    juce::Label titleLabel;
};

} // namespace vorlen
