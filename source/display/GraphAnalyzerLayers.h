#pragma once

#include "GraphLayer.h"

namespace vorlen
{

// The analyzer's spectra inside the plot: the input filled grey behind everything, the output as
// a gradient with its line and held peaks, then the sidechain as a line.
class GraphSpectrumLayer : public GraphLayer
{
public:
    explicit GraphSpectrumLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;
};

// A ring on the hovered peak of the output spectrum with its frequency and note above it (below
// it when the peak sits at the top of the plot); drawn over everything else.
class GraphPeakMarkerLayer : public GraphLayer
{
public:
    explicit GraphPeakMarkerLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;
};

} // namespace vorlen
