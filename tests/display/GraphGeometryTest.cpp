/*
 * Checks the arithmetic behind the graph without building a display component: label steps,
 * margins, conversion between frequency or gain and pixels, dot positions, band colours and the
 * analyzer scale. Each test calls the graph functions directly and compares the results with fixed
 * numbers or a formula repeated here. The axis and dot tests share one constant mapping, so a
 * change to its rectangle or range shifts the pixels they expect.
 */
#include "display/GraphGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorlen;

namespace
{
// Spans x 34 to 864 and y 6 to 402, so 0 dB lies halfway down at y 204, with 12 dB shown either
// way.
const graph::Mapping plot12 { { 34.0f, 6.0f, 830.0f, 396.0f }, 12.0 };
}

TEST (GraphGeometry, GainLinesStepByRange)
{
    const struct
    {
        double range;
        std::vector<int> lines;
    } cases[] = {
        { 3.0, { -3, -2, -1, 0, 1, 2, 3 } },
        { 6.0, { -6, -4, -2, 0, 2, 4, 6 } },
        { 12.0, { -12, -9, -6, -3, 0, 3, 6, 9, 12 } },
        { 30.0, { -30, -24, -18, -12, -6, 0, 6, 12, 18, 24, 30 } },
    };
    // The step grows with the range, 1, 2, 3 and 6 dB here, and the lines include 0 and both ends.
    for (const auto& c : cases)
        EXPECT_EQ (graph::gainLines (c.range), c.lines) << c.range;
}

TEST (GraphGeometry, LayoutLeavesMarginsForLabelsAndThePiano)
{
    // The margins take 34 pixels at the left, 36 at the right, 6 at the top and 18 at the bottom.
    // The piano's 16 pixels come out of the plot height, 396 down to 380, so the strip still ends
    // at 402.
    const auto plain = graph::layoutGraph (900.0f, 420.0f, false);
    EXPECT_EQ (plain.plot, juce::Rectangle<float> (34.0f, 6.0f, 830.0f, 396.0f));
    EXPECT_TRUE (plain.piano.isEmpty());

    const auto withPiano = graph::layoutGraph (900.0f, 420.0f, true);
    EXPECT_EQ (withPiano.plot, juce::Rectangle<float> (34.0f, 6.0f, 830.0f, 380.0f));
    EXPECT_EQ (withPiano.piano, juce::Rectangle<float> (34.0f, 386.0f, 830.0f, 16.0f));

    // This size is smaller than the margins together; plain subtraction would give a negative
    // plot.
    const auto tiny = graph::layoutGraph (20.0f, 10.0f, true);
    EXPECT_GE (tiny.plot.getWidth(), 0.0f);
    EXPECT_GE (tiny.plot.getHeight(), 0.0f);
}

TEST (GraphGeometry, AxesMapBothWays)
{
    EXPECT_FLOAT_EQ (plot12.frequencyToX (10.0), 34.0f);
    EXPECT_FLOAT_EQ (plot12.frequencyToX (30000.0), 864.0f);
    EXPECT_NEAR (plot12.xToFrequency (plot12.frequencyToX (1000.0)), 1000.0, 0.01);
    // Positions outside the plot clamp to the ends of the axis instead of extrapolating.
    EXPECT_DOUBLE_EQ (plot12.xToFrequency (0.0f), 10.0);
    EXPECT_DOUBLE_EQ (plot12.xToFrequency (2000.0f), 30000.0);

    // Full range covers 198 - 10 = 188 pixels from the centre: 204 - 188 = 16 and 204 + 188 = 392.
    EXPECT_FLOAT_EQ (plot12.gainToY (0.0), 204.0f);
    EXPECT_FLOAT_EQ (plot12.gainToY (12.0), 16.0f); // 10 pixels inside the top edge
    EXPECT_FLOAT_EQ (plot12.gainToY (-12.0), 392.0f);
    EXPECT_NEAR (plot12.yToGain (plot12.gainToY (4.5)), 4.5, 1e-5);

    EXPECT_FLOAT_EQ (plot12.gridX (0), 34.0f);
    EXPECT_FLOAT_EQ (plot12.gridX (399), 864.0f);
    // Curves may leave the plot, but by 40 pixels at most.
    EXPECT_FLOAT_EQ (plot12.curveY (100.0), 6.0f - 40.0f);
    EXPECT_FLOAT_EQ (plot12.curveY (-120.0), 402.0f + 40.0f);
}

TEST (GraphGeometry, DotsSitAtTheDisplayedGain)
{
    const auto band = [] (int shape, float gain) {
        BandSettings b;
        b.used = true;
        b.shape = shape;
        b.gain = gain;
        b.frequency = 80.0f;
        return b;
    };
    const struct
    {
        const char* what;
        BandSettings band;
        double gainScale;
        double shownDb;
    } cases[] = {
        { "low cut with gain", band (shapeLowCut, 10.0f), 1.0, 0.0 },
        { "notch with gain", band (shapeNotch, -8.0f), 1.0, 0.0 },
        { "tilt shelf", band (shapeTiltShelf, 6.0f), 1.0, 3.0 },
        { "flat tilt", band (shapeFlatTilt, -6.0f), 1.0, -3.0 },
        { "bell at 50 %", band (shapeBell, 12.0f), 0.5, 6.0 },
        { "shelf at 200 %", band (shapeHighShelf, 3.0f), 2.0, 6.0 },
        { "bell inverted", band (shapeBell, 6.0f), -1.0, -6.0 },
    };
    for (const auto& c : cases)
    {
        // Cuts and the notch show 0 dB whatever gain they store, and the tilts show half of
        // theirs. The gain scale then multiplies: a bell of 12 dB at 0.5 shows 6.
        EXPECT_DOUBLE_EQ (graph::displayedGain (c.band, c.gainScale), c.shownDb) << c.what;
        const auto dot = plot12.dotPosition (c.band, c.gainScale);
        EXPECT_FLOAT_EQ (dot.x, plot12.frequencyToX (80.0)) << c.what;
        EXPECT_FLOAT_EQ (dot.y, plot12.gainToY (c.shownDb)) << c.what;
    }
}

TEST (GraphGeometry, DotBeyondTheRangeStaysSixPixelsInside)
{
    BandSettings up;
    up.used = true;
    up.gain = 30.0f;
    // Unclamped, 30 dB would land at 204 - 30 * 188 / 12 = -266, far above the plot.
    EXPECT_FLOAT_EQ (plot12.dotPosition (up, 1.0).y, 6.0f + 6.0f);

    auto down = up;
    down.gain = -30.0f;
    EXPECT_FLOAT_EQ (plot12.dotPosition (down, 1.0).y, 402.0f - 6.0f);
}

TEST (GraphGeometry, BandColoursStepByTheGoldenRatio)
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        // Only the fraction of the hue counts: slot 2 gives 1.343932, which wraps to 0.343932.
        const double hue = slot * 0.381966 + 0.58;
        const auto expected = juce::Colour::fromHSV (float (hue - std::floor (hue)), 0.62f, 1.0f, 1.0f);
        EXPECT_EQ (graph::bandColour (slot), expected) << slot;
        EXPECT_EQ (graph::bandColour (slot, false), juce::Colour (0xff7a87a3)) << slot;
    }
    EXPECT_NE (graph::bandColour (0), graph::bandColour (1));
}

TEST (GraphGeometry, AnalyzerScaleTiltsAroundOneKilohertz)
{
    // The tilt adds 4.5 dB per octave above 1 kHz and takes it off below. So -49.5 dB at 2 kHz
    // counts as -45, half of the 90 dB range, and lands at 10 + 90 = 100.
    const graph::AnalyzerScale scale { { 0.0f, 10.0f, 400.0f, 180.0f }, 90.0, 4.5 };
    struct Case
    {
        double levelDb;
        double hz;
        float y;
    };
    for (const auto& c : { Case { 0.0, 1000.0, 10.0f }, Case { -90.0, 1000.0, 190.0f }, Case { -45.0, 1000.0, 100.0f },
                           Case { -49.5, 2000.0, 100.0f }, Case { -40.5, 500.0, 100.0f } })
        EXPECT_NEAR (scale.levelToY (c.levelDb, c.hz), c.y, 1e-3f) << c.levelDb << " dB at " << c.hz << " Hz";

    // Spectra stay between the top and 2 pixels below the bottom.
    EXPECT_FLOAT_EQ (scale.spectrumY (12.0, 1000.0), 10.0f);
    EXPECT_FLOAT_EQ (scale.spectrumY (-120.0, 100.0), 192.0f);
}
