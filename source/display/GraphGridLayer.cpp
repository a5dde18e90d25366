#include "GraphGridLayer.h"
#include "GraphAnalyzerLayers.h"
#include "GraphLayerCache.h"

#include "editor/look/QuorvaPalette.h"

#include <array>
#include <cmath>

namespace vorlen
{

namespace
{
    const juce::Colour background { 0xff07080e };

    constexpr std::array<double, 22> gridFrequencies { 20, 30, 40, 50, 60, 80, 100, 200, 300, 400, 500,
                                                       600, 800, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 20000 };

    struct FrequencyLabel
    {
        double hz;
        const char* text;
    };
    constexpr std::array<FrequencyLabel, 10> frequencyLabels { { { 20, "20" }, { 50, "50" }, { 100, "100" },
                                                                 { 200, "200" }, { 500, "500" }, { 1000, "1k" },
                                                                 { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" },
                                                                 { 20000, "20k" } } };

    // The axes' labels, the analyzer scale's as well: the display face is narrow, so "-120" still
    // fits the right margin at this height.
    constexpr float labelHeight = 15.0f;

    bool isDecade (double hz) { return hz == 100.0 || hz == 1000.0 || hz == 10000.0; }
}

void GraphGridLayer::paint (juce::Graphics& g)
{
    if (const auto covered = GraphSpectrumLayer::opaqueArea (model); ! covered.isEmpty())
        g.excludeClipRegion (covered);
    paintAll (g);
}

void GraphGridLayer::paintAll (juce::Graphics& g) const
{
    g.setColour (background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    paintGrid (g);
}

juce::uint64 GraphGridLayer::appearance() const
{
    const auto map = model.mapping();
    return LayerKey()
        .add (getWidth())
        .add (getHeight())
        .add (map.plot)
        .add (map.rangeDb)
        .add (model.view().analyzerRangeDb)
        .add (reinterpret_cast<juce::pointer_sized_int> (&getLookAndFeel()))
        .get();
}

void GraphGridLayer::paintGrid (juce::Graphics& g) const
{
    const auto map = model.mapping();
    const auto plot = model.plotArea();
    const float top = plot.getY();
    const float height = plot.getHeight();

    for (const double hz : gridFrequencies)
    {
        g.setColour (juce::Colours::white.withAlpha (isDecade (hz) ? 0.1f : 0.045f));
        g.fillRect (std::trunc (map.frequencyToX (hz)), top, 1.0f, height);
    }

    g.setFont (displayFont (labelHeight));
    g.setColour (colourDim);
    for (const auto& label : frequencyLabels)
        g.drawText (label.text, juce::Rectangle<float> (map.frequencyToX (label.hz) - 20.0f, (float) getHeight() - 17.0f, 40.0f, 16.0f),
                    juce::Justification::centred, false);

    for (const int db : graph::gainLines (map.rangeDb))
    {
        const float y = map.gainToY (db);
        g.setColour (juce::Colours::white.withAlpha (db == 0 ? 0.16f : 0.05f));
        g.fillRect (plot.getX(), std::trunc (y), plot.getWidth(), 1.0f);

        g.setColour (db == 0 ? colourText : colourDim);
        g.drawText ((db > 0 ? "+" : "") + juce::String (db), juce::Rectangle<float> (0.0f, y - 8.0f, 30.0f, 16.0f),
                    juce::Justification::centredRight, false);
    }

    const double analyzerRange = model.view().analyzerRangeDb;
    const int analyzerStep = analyzerRange > 90.0 ? 20 : 10;
    g.setColour (colourDim);
    for (int level = 0; level >= -analyzerRange; level -= analyzerStep)
    {
        const float y = top - (float) (level / analyzerRange) * height;
        g.drawText (juce::String (level), juce::Rectangle<float> (plot.getRight() + 3.0f, y - 8.0f, 32.0f, 16.0f),
                    juce::Justification::centredLeft, false);
    }
}

} // namespace vorlen
