#pragma once

#include "GraphLayer.h"
#include "GraphLayerCache.h"

namespace vorlen
{

// Every band's response, filled and, when selected or hovered, stroked; a moving dynamic band's
// resting curve dashed; the summed curves and the compared instance's curve. Kept as an image
// that is drawn again only when the bands, the globals that shape the curves, the comparison
// curve, the selection or the hovered band changed.
class GraphCurveLayer : public GraphLayer
{
public:
    explicit GraphCurveLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

private:
    void paintBandCurves (juce::Graphics& g) const;
    void paintSumCurves (juce::Graphics& g) const;

    GraphLayerCache cache;
};

} // namespace vorlen
