#include "Popups.h"

namespace vorlen::popups
{

namespace
{
    const juce::Identifier parentMark { "vorlenPopupParent" };
}

void markAsParent (juce::Component& component)
{
    component.getProperties().set (parentMark, true);
}

juce::Component& parentFor (juce::Component& from)
{
    for (auto* c = &from; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains (parentMark))
            return *c;
    return *from.getTopLevelComponent();
}

void showMenu (juce::PopupMenu menu, juce::Component& from, juce::PopupMenu::Options options,
               std::function<void (int)> onResult)
{
    menu.setLookAndFeel (&from.getLookAndFeel());
    menu.showMenuAsync (options.withParentComponent (&parentFor (from)), std::move (onResult));
}

} // namespace vorlen::popups
