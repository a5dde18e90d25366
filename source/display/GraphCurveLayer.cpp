#include "GraphCurveLayer.h"
#include "GraphPaths.h"

#include <utility>

namespace vorlen
{

namespace
{
    const juce::Colour sumMainColour { 0xfff2f5ff };
    const juce::Colour sumSideColour { 0xcc9fe8c0 };
    const juce::Colour sumLeftColour { 0xcc8fc8ff };
    const juce::Colour sumRightColour { 0xccffa08f };
}

juce::uint64 GraphCurveLayer::key() const
{
    juce::uint32 usedBands = 0, enabledBands = 0, selectedBands = 0;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto bit = juce::uint32 (1) << slot;
        usedBands |= model.band (slot).used ? bit : 0;
        enabledBands |= model.band (slot).enabled ? bit : 0;
        selectedBands |= model.isSelected (slot) ? bit : 0;
    }

    const auto map = model.mapping();
    const auto& other = model.compared();
    const bool comparing = model.comparedAvailable();
    return LayerKey()
        .add (model.curveSignature())
        .add (usedBands)
        .add (enabledBands)
        .add (selectedBands)
        .add (model.pointer.hoveredBand)
        .add (model.gainScale())
        .add (juce::uint8 (model.gainQ()))
        .add (juce::uint8 (model.linearPhase()))
        .add (comparing ? model.compareInstance() : 0)
        .addBytes (other.curve.data(), comparing ? sizeof (other.curve) : 0)
        .add (map.plot)
        .add (map.rangeDb)
        .get();
}

juce::Rectangle<int> GraphCurveLayer::area() const
{
    return model.plotArea().getSmallestIntegerContainer();
}

void GraphCurveLayer::blendInto (juce::Image& opaque, juce::Rectangle<int> opaqueArea, juce::Rectangle<int> blended, float scale)
{
    const auto curves = area();
    const auto state = key();
    // Only where the image's pixels fall on whole pixels of the other, as the blit would put them.
    const auto offset = (opaqueArea.getTopLeft() - curves.getTopLeft()).toFloat() * scale;
    const auto origin = offset.roundToInt();
    if (offset != origin.toFloat() || ! cache.holds (state, curves, scale))
        return;

    cache.blendInto (opaque, origin, juce::roundToInt ((float) (blended.getY() - opaqueArea.getY()) * scale));
    blendedAt = { true, blended, state };
}

void GraphCurveLayer::paint (juce::Graphics& g)
{
    const auto state = key();
    const auto plot = area();
    g.reduceClipRegion (plot);
    // The spectrum layer has blended the image into its opaque rows in this paint.
    if (const auto blended = std::exchange (blendedAt, {}); blended.done && blended.state == state)
        g.excludeClipRegion (blended.area);

    cache.draw (g, plot, state, [this, plot] (juce::Graphics& layer) {
        layer.reduceClipRegion (plot);
        paintBandCurves (layer);
        paintSumCurves (layer);
    });
}

void GraphCurveLayer::paintBandCurves (juce::Graphics& g) const
{
    const auto map = model.mapping();
    const auto plot = model.plotArea();
    const float zeroY = map.gainToY (0.0);

    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = model.band (slot);
        if (! band.used)
            continue;

        const auto colour = graph::bandColour (slot, band.enabled);
        const bool selected = model.isSelected (slot);
        const bool hovered = slot == model.pointer.hoveredBand;

        const auto open = graph::curvePath (model.currentCurve (slot), map);
        auto closed = open;
        closed.lineTo (plot.getRight(), zeroY);
        closed.lineTo (plot.getX(), zeroY);
        closed.closeSubPath();

        g.setColour (colour.withAlpha (selected ? 0.22f : hovered ? 0.16f : 0.08f));
        g.fillPath (closed);

        if (selected || hovered)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
            g.strokePath (open, juce::PathStrokeType (1.2f));
        }

        if (model.isMoving (slot))
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x99));
            graph::strokeDashed (g, graph::curvePath (model.staticCurve (slot), map), 1.0f, { 3.0f, 3.0f });
        }
    }
}

void GraphCurveLayer::paintSumCurves (juce::Graphics& g) const
{
    const auto map = model.mapping();
    const auto& sums = model.sums();
    if (sums.hasMidSide)
    {
        g.setColour (sumSideColour);
        graph::strokeDashed (g, graph::curvePath (sums.side, map), 1.6f, { 6.0f, 4.0f });
    }
    if (sums.hasLeftRight)
    {
        g.setColour (sumLeftColour);
        graph::strokeDashed (g, graph::curvePath (sums.left, map), 1.6f, { 6.0f, 4.0f });
        g.setColour (sumRightColour);
        graph::strokeDashed (g, graph::curvePath (sums.right, map), 1.6f, { 6.0f, 4.0f });
    }

    const auto main = graph::curvePath (sums.main, map);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.strokePath (main, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (sumMainColour);
    g.strokePath (main, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (model.comparedAvailable())
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
        graph::strokeDashed (g, graph::curvePath (model.compared().curve, map), 1.4f, { 2.0f, 3.0f });
    }
}

} // namespace vorlen
