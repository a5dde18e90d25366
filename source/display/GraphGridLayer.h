#pragma once

#include "GraphLayer.h"

namespace vorlen
{

// The background with rounded corners, the frequency and gain grid with its labels, and the
// analyzer's scale in the right margin. It is drawn afresh on every paint: a solid fill and a
// few dozen lines and labels cost less than copying an image of the whole graph into a screen
// buffer with an alpha channel, which blends every pixel. Only the background is rounded: the
// lines and labels keep clear of the corners, and clipping them to the outline would make every
// one of them an edge table. While the analyzer shows, the spectrum layer paints the plot's
// part of it, from an image of what this layer draws there.
class GraphGridLayer : public GraphLayer
{
public:
    explicit GraphGridLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

    // All the layer draws, in the graph's coordinates, and a key that changes with it.
    void paintAll (juce::Graphics& g) const;
    juce::uint64 appearance() const;

private:
    void paintGrid (juce::Graphics& g) const;
};

} // namespace vorlen
