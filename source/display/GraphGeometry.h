#pragma once

#include "dsp/EqSettings.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Where things sit on the graph: its layout, the frequency and gain axes, band dots and colours.

namespace vorlen::graph
{

// The display ranges the "range" view setting picks from, in dB either side of 0 dB.
constexpr std::array<double, 4> displayRangesDb { 3.0, 6.0, 12.0, 30.0 };

// The analyzer ranges the "anaRange" view setting picks from, in dB below the top edge.
constexpr std::array<double, 3> analyzerRangesDb { 60.0, 90.0, 120.0 };

// The analyzer tilts the "anaTilt" view setting picks from, in dB per octave around 1 kHz.
constexpr std::array<double, 5> analyzerTiltsDbPerOctave { 0.0, 1.5, 3.0, 4.5, 6.0 };

// The gain lines of a display range, from -range to +range in whole dB: steps of 1, 2, 3 or 6 dB
// for the ranges 3, 6, 12 and 30 dB.
std::vector<int> gainLines (double rangeDb);

// The display ranges, the analyzer ranges and its tilts as their menus and boxes name them:
// "+/- 3 dB", "60 dB", "1.5 dB/oct".
juce::StringArray displayRangeNames();
juce::StringArray analyzerRangeNames();
juce::StringArray analyzerTiltNames();

struct Layout
{
    juce::Rectangle<float> plot;
    juce::Rectangle<float> piano; // empty when the piano strip is hidden
};

// Margins around the plot hold the gain labels (left), the analyzer scale (right) and the
// frequency labels (bottom); the piano strip, when shown, takes the plot's bottom 16 pixels.
Layout layoutGraph (float width, float height, bool showPiano) noexcept;

// The two axes over one plot area: frequency logarithmic from 10 Hz to 30 kHz, gain linear
// with 0 dB in the middle and the range limits 10 pixels inside the edges.
struct Mapping
{
    juce::Rectangle<float> plot;
    double rangeDb = 12.0;

    float frequencyToX (double hz) const noexcept;
    double xToFrequency (float x) const noexcept; // clamped to 10 Hz .. 30 kHz
    float gainToY (double db) const noexcept;
    double yToGain (float y) const noexcept;

    // Point i of a curve on the display grid.
    float gridX (int index) const noexcept;
    // Curves run on 40 pixels beyond the plot, so that clipping, not the mapping, ends them.
    float curveY (double db) const noexcept;

    // A band's dot: at its frequency and displayed gain, kept 6 pixels inside the plot.
    juce::Point<float> dotPosition (const BandSettings& band, double gainScale) const noexcept;
};

// The analyzer's vertical axis: 0 dB at the plot top, -range dB at its bottom, levels tilted
// by the given dB per octave around 1 kHz, so that pink noise reads flat at a tilt of 3.
struct AnalyzerScale
{
    juce::Rectangle<float> plot;
    double rangeDb = 90.0;
    double tiltDbPerOctave = 4.5;

    // The tilted level, in dB, of a level at a frequency.
    double tilted (double levelDb, double hz) const noexcept;
    // Unclamped.
    float levelToY (double levelDb, double hz) const noexcept;
    // Spectrum points stay between the plot top and 2 pixels below the bottom, so a filled
    // spectrum at the floor hides its lower edge under the clip.
    float spectrumY (double levelDb, double hz) const noexcept;
};

// A band's dot is drawn larger while selected; a band on one channel or on mid or side carries
// the channel's letter just above its dot.
float dotDiameter (bool selected) noexcept;
juce::Rectangle<float> placementLetterArea (juce::Point<float> dot, bool selected) noexcept;

// The gain a band's dot shows: none for shapes without a gain, the scaled gain otherwise, and
// half of it for tilts, which reach half their gain at the centre frequency.
double displayedGain (const BandSettings& band, double gainScale) noexcept;

// Slot i steps round the colour wheel by the golden-ratio fraction, so neighbours differ.
juce::Colour bandColour (int slot) noexcept;
// A disabled band is drawn dim.
juce::Colour bandColour (int slot, bool enabled) noexcept;

} // namespace vorlen::graph
