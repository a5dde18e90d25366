#include "EqDisplay.h"
#include "FrequencyText.h"

#include "editor/look/QuorvaPalette.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiReading.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    const juce::Colour inputFill { 0x475a6480 };
    const juce::Colour sidechainLine { 0xbfffb347 };

    // A sidechain quieter than this is taken for an unplugged bus and not drawn.
    constexpr float sidechainPresentDb = -110.0f;

    // The peak marker: how far either side of the pointer's grid point a peak is looked for,
    // how close to the pointer its point must lie, and how far above the analyzer's floor.
    constexpr int peakSearchPoints = 8;
    constexpr float peakReach = 16.0f;
    constexpr double peakAboveFloorDb = 6.0;

    const std::array<double, kDisplayPoints>& gridHz()
    {
        static const auto frequencies = displayFrequencies();
        return frequencies;
    }

    // FNV-1a over whole numbers.
    struct Fold
    {
        juce::uint64 hash = 0xcbf29ce484222325ull;

        void add (int value) noexcept
        {
            for (int byte = 0; byte < 4; ++byte)
                hash = (hash ^ (juce::uint64) ((juce::uint32) value >> (8 * byte) & 0xffu)) * 0x100000001b3ull;
        }
    };

    juce::Path closedBelow (juce::Path path, juce::Rectangle<float> plot)
    {
        path.lineTo (plot.getRight(), plot.getBottom() + 2.0f);
        path.lineTo (plot.getX(), plot.getBottom() + 2.0f);
        path.closeSubPath();
        return path;
    }
}

graph::AnalyzerScale EqDisplay::analyzerScale() const
{
    const auto uiState = processor.copyUiState();
    const int range = ui::readIndex (uiState, ui::anaRange, (int) graph::analyzerRangesDb.size() - 1);
    const int tilt = ui::readIndex (uiState, ui::anaTilt, (int) graph::analyzerTiltsDbPerOctave.size() - 1);
    return { plotArea, graph::analyzerRangesDb[(size_t) range], graph::analyzerTiltsDbPerOctave[(size_t) tilt] };
}

// An enabled sidechain bus that carries silence would otherwise draw a line along the floor.
bool EqDisplay::sidechainShown() const
{
    return ui::readFlag (processor.copyUiState(), ui::anaSc) && processor.sidechainActive.load()
        && processor.sidechainAnalyzer.peakLevelDb() > sidechainPresentDb;
}

// What the analyzer layers put on screen, in quarter pixels: a new frame repaints the graph only
// when some drawn point moved, so silence at the floor, or below the visible range, costs nothing.
juce::uint64 EqDisplay::analyzerSignature() const
{
    const auto uiState = processor.copyUiState();
    const auto scale = analyzerScale();
    Fold fold;
    const auto addLayer = [&] (const DisplayCurve& levels) {
        for (size_t i = 0; i < levels.size(); ++i)
            fold.add ((int) std::lround (scale.spectrumY (levels[i], gridHz()[i]) * 4.0f));
    };

    const bool pre = ui::readFlag (uiState, ui::anaPre);
    const bool post = ui::readFlag (uiState, ui::anaPost);
    const bool held = ui::readFlag (uiState, ui::anaPeaks) || ui::readFlag (uiState, ui::anaFreeze);
    const bool sidechain = sidechainShown();
    fold.add ((int) pre | (int) post << 1 | (int) held << 2 | (int) sidechain << 3);

    if (pre)
        addLayer (processor.preAnalyzer.spectrumDb());
    if (post)
        addLayer (processor.postAnalyzer.spectrumDb());
    if (post && held)
        addLayer (processor.postAnalyzer.peakDb());
    if (sidechain)
        addLayer (processor.sidechainAnalyzer.spectrumDb());
    return fold.hash;
}

juce::Path EqDisplay::spectrumPath (const DisplayCurve& levels, const graph::AnalyzerScale& scale, bool closed) const
{
    const auto map = getMapping();
    juce::Path path;
    path.preallocateSpace (3 * kDisplayPoints + 16);
    path.startNewSubPath (map.gridX (0), scale.spectrumY (levels[0], gridHz()[0]));
    for (int i = 1; i < kDisplayPoints; ++i)
        path.lineTo (map.gridX (i), scale.spectrumY (levels[(size_t) i], gridHz()[(size_t) i]));
    return closed ? closedBelow (std::move (path), plotArea) : path;
}

// Input filled grey behind everything, the output as a pink gradient with its line and held
// peaks, then the sidechain as an amber line.
void EqDisplay::paintAnalyzer (juce::Graphics& g)
{
    const auto uiState = processor.copyUiState();
    const auto scale = analyzerScale();
    const juce::PathStrokeType line (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (ui::readFlag (uiState, ui::anaPre))
    {
        g.setColour (inputFill);
        g.fillPath (spectrumPath (processor.preAnalyzer.spectrumDb(), scale, true));
    }

    if (ui::readFlag (uiState, ui::anaPost))
    {
        const auto& post = processor.postAnalyzer;
        const auto path = spectrumPath (post.spectrumDb(), scale, false);
        g.setGradientFill (juce::ColourGradient::vertical (accentDeep.withAlpha ((juce::uint8) 0x59), plotArea.getY(),
                                                           accentDeep.withAlpha ((juce::uint8) 0x0f), plotArea.getBottom()));
        g.fillPath (closedBelow (path, plotArea));
        g.setColour (accentMid.withAlpha ((juce::uint8) 0xbf));
        g.strokePath (path, line);

        if (ui::readFlag (uiState, ui::anaPeaks) || ui::readFlag (uiState, ui::anaFreeze))
        {
            g.setColour (accentLight.withAlpha ((juce::uint8) 0x73));
            g.strokePath (spectrumPath (post.peakDb(), scale, false),
                          juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }

    if (sidechainShown())
    {
        g.setColour (sidechainLine);
        g.strokePath (spectrumPath (processor.sidechainAnalyzer.spectrumDb(), scale, false), line);
    }
}

//==============================================================================
int EqDisplay::findSpectrumPeak (juce::Point<float> p) const
{
    if (! ui::readFlag (processor.copyUiState(), ui::anaPost) || plotArea.isEmpty())
        return -1;

    const auto map = getMapping();
    const double t = std::log (map.xToFrequency (p.x) / kDisplayMinHz) / std::log (kDisplayMaxHz / kDisplayMinHz);
    const int centre = std::min (kDisplayPoints - 1, (int) std::lround (t * (kDisplayPoints - 1)));
    const auto& levels = processor.postAnalyzer.spectrumDb();

    int best = -1;
    float bestLevel = -200.0f;
    for (int i = std::max (centre - peakSearchPoints, 1); i <= std::min (centre + peakSearchPoints, kDisplayPoints - 2); ++i)
    {
        const float level = levels[(size_t) i];
        if (level >= levels[(size_t) i - 1] && level >= levels[(size_t) i + 1] && level > bestLevel)
        {
            best = i;
            bestLevel = level;
        }
    }

    const auto scale = analyzerScale();
    if (best < 0 || double (bestLevel) < peakAboveFloorDb - scale.rangeDb)
        return -1;
    const juce::Point<float> marker { map.gridX (best), scale.spectrumY (bestLevel, gridHz()[(size_t) best]) };
    return marker.getDistanceFrom (p) < peakReach ? best : -1;
}

// A ring on the hovered peak of the output spectrum with its frequency and note above it (below
// it when the peak sits at the top of the plot).
void EqDisplay::paintPeakMarker (juce::Graphics& g)
{
    if (hoveredPeak < 0 || hoveredBand >= 0 || dragMode != DragMode::none)
        return;

    const double hz = gridHz()[(size_t) hoveredPeak];
    const float x = getMapping().gridX (hoveredPeak);
    const float y = analyzerScale().spectrumY (processor.postAnalyzer.spectrumDb()[(size_t) hoveredPeak], hz);

    g.setColour (accentLight);
    g.drawEllipse (x - 7.0f, y - 7.0f, 14.0f, 14.0f, 1.5f);
    g.setFont (displayFont (14.0f));
    const float textTop = y - 26.0f >= 0.0f ? y - 26.0f : y + 12.0f;
    g.drawText (frequencyText (hz) + "  " + noteText (hz), juce::Rectangle<float> (x - 60.0f, textTop, 120.0f, 14.0f),
                juce::Justification::centred, false);
}

} // namespace vorlen
