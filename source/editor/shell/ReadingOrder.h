#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vorlen
{

// The order Tab and Shift+Tab go through the window: its parts as they are read, top to bottom
// and left to right (the header's pills, the graph, a side panel, the band strip, the global
// strip), and inside a part column by column, top to bottom within a column, as a console's
// strip is read. Only visible, enabled components that want the focus take part.
class ReadingOrder : public juce::ComponentTraverser
{
public:
    explicit ReadingOrder (juce::Component& contentToTraverse) : content (contentToTraverse) {}

    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    juce::Component& content;
};

} // namespace vorlen
