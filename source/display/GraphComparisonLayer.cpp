#include "GraphComparisonLayer.h"
#include "CollisionMarks.h"
#include "GraphPaths.h"

#include "editor/look/QuorvaPalette.h"

#include <algorithm>

namespace vorlen
{

namespace
{
    const juce::Colour comparedSpectrumColour = juce::Colours::white.withAlpha ((juce::uint8) 0x73);
}

bool GraphComparisonLayer::shows (const GraphModel& model)
{
    return model.comparedAvailable() && model.compared().hasSpectrum;
}

void GraphComparisonLayer::paint (juce::Graphics& g)
{
    if (! shows (model))
        return;
    const auto& other = model.compared();

    g.reduceClipRegion (model.plotArea().getSmallestIntegerContainer());
    const auto scale = model.analyzerScale();
    g.setColour (comparedSpectrumColour);
    g.strokePath (graph::spectrumPath (other.spectrum, model.mapping(), scale, false), juce::PathStrokeType (1.0f));

    if (model.drawsCollisionMarks())
        paintCollisionMarks (g, scale);
}

void GraphComparisonLayer::paintCollisionMarks (juce::Graphics& g, const graph::AnalyzerScale& scale) const
{
    const auto& own = model.outputSpectrum();
    const auto& theirs = model.compared().spectrum;
    const auto& frequencies = graph::gridHz();
    const auto plot = model.plotArea();
    const double floorDb = graph::collisionFloorDb (scale.rangeDb);
    // The extra pixel makes neighbouring columns overlap, so rounding leaves no gaps: 400 points
    // over 800 pixels give columns 3 wide about 2 apart.
    const float width = plot.getWidth() / (float) kDisplayPoints + 1.0f;

    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const double hz = frequencies[(size_t) i];
        const double ownDb = own[(size_t) i], theirDb = theirs[(size_t) i];
        // Both levels are tilted as the display shows them before they are compared with the
        // floor.
        const float opacity = graph::collisionOpacity (scale.tilted (ownDb, hz), scale.tilted (theirDb, hz), floorDb);
        if (opacity <= 0.0f)
            continue;

        const float x = plot.getX() + plot.getWidth() * (float) i / (kDisplayPoints - 1);
        // The column starts at the quieter of the two levels, so it covers only the area under
        // both spectra: with -20 and -35 it runs from -35 down to the bottom.
        const float top = scale.levelToY (std::min (ownDb, theirDb), hz);
        g.setColour (colourWarning.withAlpha (opacity));
        g.fillRect (juce::Rectangle<float> (x - width / 2.0f, top, width, std::max (0.0f, plot.getBottom() - top)));
    }
}

} // namespace vorlen
