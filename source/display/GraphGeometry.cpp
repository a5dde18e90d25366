#include "GraphGeometry.h"

#include "dsp/filters/DisplayGrid.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/texts/EditorTexts.h"

#include <cmath>

namespace vorlen::graph
{

namespace
{
    const double logSpan = std::log (kDisplayMaxHz / kDisplayMinHz);

    constexpr float rangeInset = 10.0f;
    constexpr float dotInset = 6.0f;
    constexpr float curveOverhang = 40.0f;
}

juce::StringArray displayRangeNames()
{
    juce::StringArray names;
    for (const double db : displayRangesDb)
        names.add ("+/- " + plainNumber (db) + " dB");
    return names;
}

juce::StringArray analyzerRangeNames()
{
    juce::StringArray names;
    for (const double db : analyzerRangesDb)
        names.add (plainNumber (db) + " dB");
    return names;
}

juce::StringArray analyzerTiltNames()
{
    juce::StringArray names;
    for (const double db : analyzerTiltsDbPerOctave)
        names.add (plainNumber (db) + " dB/oct");
    return names;
}

std::vector<int> gainLines (double rangeDb)
{
    const int range = (int) std::lround (rangeDb);
    const int step = range <= 3 ? 1 : range <= 6 ? 2 : range <= 12 ? 3 : 6;
    std::vector<int> lines;
    for (int db = -range; db <= range; db += step)
        lines.push_back (db);
    return lines;
}

Layout layoutGraph (float width, float height, bool showPiano) noexcept
{
    const float left = std::min (width, 34.0f);
    const float right = std::min (width - left, 36.0f);
    const float top = std::min (height, 6.0f);
    const float bottom = std::min (height - top, 18.0f);

    Layout layout;
    layout.plot = { left, top, width - left - right, height - top - bottom };
    if (showPiano)
    {
        const float pianoHeight = std::min (layout.plot.getHeight(), 16.0f);
        layout.piano = layout.plot.removeFromBottom (pianoHeight);
    }
    return layout;
}

float Mapping::frequencyToX (double hz) const noexcept
{
    return plot.getX() + plot.getWidth() * static_cast<float> (std::log (hz / kDisplayMinHz) / logSpan);
}

double Mapping::xToFrequency (float x) const noexcept
{
    const double t = plot.getWidth() > 0.0f ? juce::jlimit (0.0, 1.0, double (x - plot.getX()) / double (plot.getWidth())) : 0.0;
    return kDisplayMinHz * std::pow (kDisplayMaxHz / kDisplayMinHz, t);
}

float Mapping::gainToY (double db) const noexcept
{
    const double halfSpan = double (plot.getHeight()) / 2.0 - double (rangeInset);
    return static_cast<float> (double (plot.getCentreY()) - (db / rangeDb) * halfSpan);
}

double Mapping::yToGain (float y) const noexcept
{
    const double halfSpan = double (plot.getHeight()) / 2.0 - double (rangeInset);
    return halfSpan != 0.0 ? rangeDb * double (plot.getCentreY() - y) / halfSpan : 0.0;
}

float Mapping::gridX (int index) const noexcept
{
    return plot.getX() + plot.getWidth() * static_cast<float> (index) / (kDisplayPoints - 1);
}

float Mapping::curveY (double db) const noexcept
{
    return juce::jlimit (plot.getY() - curveOverhang, plot.getBottom() + curveOverhang, gainToY (db));
}

juce::Point<float> Mapping::dotPosition (const BandSettings& band, double gainScale) const noexcept
{
    const float y = gainToY (displayedGain (band, gainScale));
    const float low = plot.getY() + dotInset;
    const float high = std::max (low, plot.getBottom() - dotInset);
    return { frequencyToX (band.frequency), juce::jlimit (low, high, y) };
}

double AnalyzerScale::tilted (double levelDb, double hz) const noexcept
{
    return levelDb + tiltDbPerOctave * std::log2 (hz / 1000.0);
}

float AnalyzerScale::levelToY (double levelDb, double hz) const noexcept
{
    return plot.getY() + plot.getHeight() * static_cast<float> (-tilted (levelDb, hz) / rangeDb);
}

float AnalyzerScale::spectrumY (double levelDb, double hz) const noexcept
{
    return juce::jlimit (plot.getY(), plot.getBottom() + 2.0f, levelToY (levelDb, hz));
}

float dotDiameter (bool selected) noexcept
{
    return selected ? 18.0f : 15.0f;
}

juce::Rectangle<float> placementLetterArea (juce::Point<float> dot, bool selected) noexcept
{
    return { dot.x - 8.0f, dot.y - dotDiameter (selected) / 2.0f - 15.0f, 16.0f, 12.0f };
}

double displayedGain (const BandSettings& band, double gainScale) noexcept
{
    const auto traits = shapeTraits (band.shape);
    if (! traits.hasGain)
        return 0.0;
    return double (band.gain) * gainScale * traits.gainAtCentre;
}

juce::Colour bandColour (int slot) noexcept
{
    const double hue = slot * 0.381966 + 0.58;
    return juce::Colour::fromHSV (static_cast<float> (hue - std::floor (hue)), 0.62f, 1.0f, 1.0f);
}

juce::Colour bandColour (int slot, bool enabled) noexcept
{
    return enabled ? bandColour (slot) : colourDim;
}

} // namespace vorlen::graph
