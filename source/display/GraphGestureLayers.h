#pragma once

#include "GraphLayer.h"

// What a held mouse button draws over the graph.

namespace vorlen
{

// The rectangle of a marquee selection.
class GraphMarqueeLayer : public GraphLayer
{
public:
    explicit GraphMarqueeLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;
};

// EQ Sketch: the stroke being drawn and, while the mode is on, its hint.
class GraphSketchLayer : public GraphLayer
{
public:
    explicit GraphSketchLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;
};

} // namespace vorlen
