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

    // Blends the layer's image, if it holds the layer as it is now, into an opaque software RGB
    // image of `opaqueArea` (the graph's coordinates at `scale`), in the rows of `blended`; this
    // layer's next paint then leaves `blended` alone. Called by the spectrum layer, which paints
    // first in the same pass.
    void blendInto (juce::Image& opaque, juce::Rectangle<int> opaqueArea, juce::Rectangle<int> blended, float scale);

private:
    juce::uint64 key() const;
    juce::Rectangle<int> area() const;

    void paintBandCurves (juce::Graphics& g) const;
    void paintSumCurves (juce::Graphics& g) const;

    GraphLayerCache cache;

    struct Blended
    {
        bool done = false;
        juce::Rectangle<int> area;
        juce::uint64 state = 0;
    };
    Blended blendedAt;
};

} // namespace vorlen
