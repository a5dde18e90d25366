#include "Popups.h"

namespace vorlen::popups
{

void showMenu (juce::PopupMenu menu, juce::Component& from, juce::PopupMenu::Options options,
               std::function<void (int)> onResult)
{
    menu.setLookAndFeel (&from.getLookAndFeel());
    menu.showMenuAsync (options.withParentComponent (&parentFor (from)), std::move (onResult));
}

} // namespace vorlen::popups
