#include "PopupParent.h"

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

} // namespace vorlen::popups
