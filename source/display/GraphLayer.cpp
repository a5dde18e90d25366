#include "GraphLayer.h"

#include "editor/look/QuorvaLookAndFeel.h"

namespace vorlen
{

GraphLayer::GraphLayer (const GraphModel& graphModel) : model (graphModel)
{
    setInterceptsMouseClicks (false, false);
    setMouseClickGrabsKeyboardFocus (false);
    // A layer covers the whole graph, whose own clip already bounds it: clipping it again would
    // only cost every layer a save and a clip on every paint.
    setPaintingIsUnclipped (true);
}

juce::Font GraphLayer::displayFont (float height) const
{
    if (const auto* quorva = dynamic_cast<const QuorvaLookAndFeel*> (&getLookAndFeel()))
        return quorva->getDisplayFont (height);
    return juce::Font (height);
}

} // namespace vorlen
