#pragma once

#include "GraphLayer.h"

namespace vorlen
{

// The instance chosen in the Instances panel: its output spectrum as a line over this graph and
// the red marks where both tracks are loud at the same frequencies. Its response curve is drawn
// with this graph's curves.
class GraphComparisonLayer : public GraphLayer
{
public:
    explicit GraphComparisonLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

    // Whether the layer draws anything.
    static bool shows (const GraphModel& model);

private:
    void paintCollisionMarks (juce::Graphics& g, const graph::AnalyzerScale& scale) const;
};

} // namespace vorlen
