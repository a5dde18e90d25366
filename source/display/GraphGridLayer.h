#pragma once

#include "GraphLayer.h"
#include "GraphLayerCache.h"

namespace vorlen
{

// The background, the frequency and gain grid with its labels, and the analyzer's scale in the
// right margin. It changes only with the size, the layout and the ranges, so it is kept as an
// opaque image; the clip gives it the rounded corners.
class GraphGridLayer : public GraphLayer
{
public:
    explicit GraphGridLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

private:
    void paintGrid (juce::Graphics& g) const;

    GraphLayerCache cache { juce::Image::RGB };
};

} // namespace vorlen
