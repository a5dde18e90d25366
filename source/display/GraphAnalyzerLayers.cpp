#include "GraphAnalyzerLayers.h"
#include "FrequencyText.h"
#include "GraphComparisonLayer.h"
#include "GraphCurveLayer.h"
#include "GraphGridLayer.h"
#include "GraphLayerCache.h"
#include "GraphPaths.h"
#include "PixelFill.h"

#include "editor/look/QuorvaPalette.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace vorlen
{

namespace
{
    const juce::Colour inputFill { 0x475a6480 };
    const juce::Colour sidechainLine { 0xbfffb347 };
}

namespace
{
    // The plot on a grid of 4 pixels, whole device pixels at the usual scales.
    juce::Rectangle<int> alignedPlot (const GraphModel& model)
    {
        const auto plot = model.plotArea().getSmallestIntegerContainer();
        const auto down = [] (int v) { return v >= 0 ? v / 4 * 4 : -((-v + 3) / 4 * 4); };
        const auto up = [&] (int v) { return -down (-v); };
        return juce::Rectangle<int>::leftTopRightBottom (down (plot.getX()), down (plot.getY()), up (plot.getRight()), up (plot.getBottom()));
    }
}

juce::Rectangle<int> GraphSpectrumLayer::opaqueArea (const GraphModel& model)
{
    const auto& view = model.view();
    const auto scale = model.analyzerScale();
    const auto& hz = graph::gridHz();
    float top = model.plotArea().getBottom();
    const auto rise = [&] (const DisplayCurve& levels) {
        for (size_t i = 0; i < levels.size(); ++i)
            top = std::min (top, scale.spectrumY (levels[i], hz[i]));
    };
    if (view.showInput)
        rise (model.inputSpectrum());
    if (view.showOutput)
        rise (model.outputSpectrum());
    if (view.showOutput && (view.peakHold || view.freeze))
        rise (model.outputPeaks());
    if (model.sidechainShown())
        rise (model.sidechainSpectrum());

    // Only the rows the spectra reach: a line's mitered peaks stand out three times its width.
    const auto plot = alignedPlot (model);
    if (top >= model.plotArea().getBottom())
        return {};
    const int reached = ((int) std::floor (top) - 6 - plot.getY()) / 4 * 4 + plot.getY();
    return plot.withTop (std::max (plot.getY(), reached));
}

void GraphSpectrumLayer::paint (juce::Graphics& g)
{
    const auto area = opaqueArea (model);
    if (area.isEmpty())
        return;

    // The images hold the whole plot, of which the rows the spectra reach are painted.
    const auto whole = alignedPlot (model);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = (whole.toFloat() * scale).getSmallestIntegerContainer();
    const auto toImage = juce::AffineTransform::translation ((float) -whole.getX(), (float) -whole.getY()).scaled (scale);
    const int firstRow = std::min (pixels.getHeight(), juce::roundToInt ((float) (area.getY() - whole.getY()) * scale));

    if (frame.getWidth() != pixels.getWidth() || frame.getHeight() != pixels.getHeight())
    {
        frame = juce::Image (juce::Image::RGB, pixels.getWidth(), pixels.getHeight(), false, juce::SoftwareImageType());
        // A pixel wider and taller: an edge table cut at the right or bottom edge of its bounds
        // covers the last column or row a little short of full.
        backdrop = juce::Image (juce::Image::RGB, pixels.getWidth() + 1, pixels.getHeight() + 1, false, juce::SoftwareImageType());
        backdropKey = 0;
    }

    const auto key = LayerKey().add (grid.appearance()).add (whole).add (scale).get();
    if (std::exchange (backdropKey, key) != key)
    {
        juce::Graphics bg (backdrop);
        bg.addTransform (toImage);
        grid.paintAll (bg);
    }

    {
        const juce::Image::BitmapData from (backdrop, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (frame, juce::Image::BitmapData::writeOnly);
        for (int y = firstRow; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) to.width * (size_t) to.pixelStride);
    }
    paintSpectra (frame, toImage, firstRow);
    if (! GraphComparisonLayer::shows (model))
        curves.blendInto (frame, whole, area, scale);

    // Back to component units; a device offset that is not whole snaps to the nearest pixel.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (frame, juce::AffineTransform::scale (1.0f / scale).translated ((float) whole.getX(), (float) whole.getY()));
}

void GraphSpectrumLayer::paintSpectra (juce::Image& image, const juce::AffineTransform& toImage, int firstRow) const
{
    const auto plot = model.plotArea();
    auto clip = plot.getSmallestIntegerContainer().toFloat().transformedBy (toImage).getSmallestIntegerContainer();
    clip.setTop (std::max (clip.getY(), firstRow));

    const auto& view = model.view();
    const auto map = model.mapping();
    const auto scale = model.analyzerScale();
    const juce::PathStrokeType line (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (view.showInput)
        pixelfill::fill (image, clip, graph::spectrumPath (model.inputSpectrum(), map, scale, true), toImage, inputFill);

    const auto output = view.showOutput ? graph::spectrumPath (model.outputSpectrum(), map, scale, false) : juce::Path();
    if (view.showOutput)
        pixelfill::fill (image, clip, graph::closedBelow (output, plot), toImage,
                         juce::ColourGradient::vertical (accentOf (*this, Accent::deep).withAlpha ((juce::uint8) 0x59), plot.getY(),
                                                         accentOf (*this, Accent::deep).withAlpha ((juce::uint8) 0x0f), plot.getBottom()));

    if (view.showOutput)
    {
        pixelfill::stroke (image, clip, output, line, toImage, accentOf (*this, Accent::mid).withAlpha ((juce::uint8) 0xbf));

        if (view.peakHold || view.freeze)
            pixelfill::stroke (image, clip, graph::spectrumPath (model.outputPeaks(), map, scale, false),
                               juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), toImage,
                               accentOf (*this, Accent::light).withAlpha ((juce::uint8) 0x73));
    }

    if (model.sidechainShown())
        pixelfill::stroke (image, clip, graph::spectrumPath (model.sidechainSpectrum(), map, scale, false), line, toImage, sidechainLine);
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
