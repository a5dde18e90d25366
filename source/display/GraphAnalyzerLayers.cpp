#include "GraphAnalyzerLayers.h"
#include "FrequencyText.h"
#include "GraphPaths.h"

#include "editor/look/QuorvaPalette.h"

namespace vorlen
{

namespace
{
    const juce::Colour inputFill { 0x475a6480 };
    const juce::Colour sidechainLine { 0xbfffb347 };
}

void GraphSpectrumLayer::paint (juce::Graphics& g)
{
    const auto plot = model.plotArea();
    g.reduceClipRegion (plot.getSmallestIntegerContainer());

    const auto& view = model.view();
    const auto map = model.mapping();
    const auto scale = model.analyzerScale();
    const juce::PathStrokeType line (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (view.showInput)
    {
        g.setColour (inputFill);
        g.fillPath (graph::spectrumPath (model.inputSpectrum(), map, scale, true));
    }

    if (view.showOutput)
    {
        const auto path = graph::spectrumPath (model.outputSpectrum(), map, scale, false);
        g.setGradientFill (juce::ColourGradient::vertical (accentOf (*this, Accent::deep).withAlpha ((juce::uint8) 0x59), plot.getY(),
                                                           accentOf (*this, Accent::deep).withAlpha ((juce::uint8) 0x0f), plot.getBottom()));
        g.fillPath (graph::closedBelow (path, plot));
        g.setColour (accentOf (*this, Accent::mid).withAlpha ((juce::uint8) 0xbf));
        g.strokePath (path, line);

        if (view.peakHold || view.freeze)
        {
            g.setColour (accentOf (*this, Accent::light).withAlpha ((juce::uint8) 0x73));
            g.strokePath (graph::spectrumPath (model.outputPeaks(), map, scale, false),
                          juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }

    if (model.sidechainShown())
    {
        g.setColour (sidechainLine);
        g.strokePath (graph::spectrumPath (model.sidechainSpectrum(), map, scale, false), line);
    }
}

void GraphPeakMarkerLayer::paint (juce::Graphics& g)
{
    const auto& pointer = model.pointer;
    if (pointer.hoveredPeak < 0 || pointer.hoveredBand >= 0 || pointer.drag != GraphDrag::none)
        return;

    const double hz = graph::gridHz()[(size_t) pointer.hoveredPeak];
    const float x = model.mapping().gridX (pointer.hoveredPeak);
    const float y = model.analyzerScale().spectrumY (model.outputSpectrum()[(size_t) pointer.hoveredPeak], hz);

    g.setColour (accentOf (*this, Accent::light));
    g.drawEllipse (x - 7.0f, y - 7.0f, 14.0f, 14.0f, 1.5f);
    g.setFont (displayFont (14.0f));
    const float textTop = y - 26.0f >= 0.0f ? y - 26.0f : y + 12.0f;
    g.drawText (frequencyText (hz) + "  " + noteText (hz), juce::Rectangle<float> (x - 60.0f, textTop, 120.0f, 14.0f),
                juce::Justification::centred, false);
}

} // namespace vorlen
