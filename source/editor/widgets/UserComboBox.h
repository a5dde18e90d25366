#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A combo box that remembers that the user, and not the program, opened it, so that its owner
// can tell a pick from the pop-up from a change its parameter attachment made.
class UserComboBox : public juce::ComboBox
{
public:
    void showPopup() override;

    // A pick counts as the user's for this long after the pop-up closed.
    static constexpr juce::uint32 pickWindowMs = 500;

    // Clears the mark once the pop-up is closed and the pick window has passed.
    void expireUserPick (juce::uint32 nowMs);

    bool userPicked = false;
    juce::uint32 pickedAtMs = 0;
};

} // namespace vorlen
