#include "UserComboBox.h"

namespace vorlen
{

void UserComboBox::showPopup()
{
    userPicked = true;
    pickedAtMs = juce::Time::getMillisecondCounter();
    juce::ComboBox::showPopup();
}

void UserComboBox::expireUserPick (juce::uint32 nowMs)
{
    if (userPicked && ! isPopupActive() && nowMs - pickedAtMs > pickWindowMs)
        userPicked = false;
}

} // namespace vorlen
