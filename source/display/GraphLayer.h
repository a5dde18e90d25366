#pragma once

#include "GraphModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// One layer of the graph: a child covering the whole graph that paints one kind of thing from
// the model, in the graph's coordinates. Layers take no mouse or keyboard events; the graph
// handles them.
class GraphLayer : public juce::Component
{
protected:
    explicit GraphLayer (const GraphModel& graphModel);

    // The look's display face at a height.
    juce::Font displayFont (float height) const;

    const GraphModel& model;
};

} // namespace vorlen
