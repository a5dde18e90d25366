#pragma once

#include "GraphLayer.h"

namespace vorlen
{

class GraphCurveLayer;
class GraphGridLayer;

// The analyzer's spectra inside the plot: the input filled grey behind everything, the output as
// a gradient with its line and held peaks, then the sidechain as a line.
//
// The fills cover most of the plot on every frame, and blending them pixel by pixel into the
// screen was most of an analyzer frame's cost. While a spectrum shows, this layer paints its
// area of the plot opaque instead: a copy of the grid's pixels there (kept as an image until
// the grid changes), the fills blended straight into that copy's pixels, the lines drawn over
// them, and the whole blitted to the screen without blending; the grid leaves that area to it.
// Unless another instance's spectrum lies between them, the curves' image is blended into the
// same pixels too, a vector of pixels at a time, instead of being blitted over them by the
// framework one pixel at a time.
class GraphSpectrumLayer : public GraphLayer
{
public:
    GraphSpectrumLayer (const GraphModel& graphModel, const GraphGridLayer& gridLayer, GraphCurveLayer& curveLayer)
        : GraphLayer (graphModel), grid (gridLayer), curves (curveLayer)
    {
    }

    void paint (juce::Graphics& g) override;

    // The area this layer paints opaque, in the graph's coordinates: the plot's rows from just
    // above the highest spectrum down, its corners on a grid of 4 pixels (whole device pixels at
    // the usual scales); empty when no spectrum shows.
    static juce::Rectangle<int> opaqueArea (const GraphModel& model);

private:
    void paintSpectra (juce::Image& image, const juce::AffineTransform& toImage, int firstRow) const;

    const GraphGridLayer& grid;
    GraphCurveLayer& curves;
    juce::Image backdrop, frame;
    juce::uint64 backdropKey = 0;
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
