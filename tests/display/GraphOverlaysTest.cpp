#include "GraphTestSupport.h"
#include "RenderSupport.h"

#include "display/GraphGeometry.h"
#include "display/GraphReadouts.h"
#include "processor/UiProperties.h"

#include <cmath>

using namespace vorlen;
using vorlen::test::graphBackground;
using vorlen::test::over;
using vorlen::test::pixelIs;
using vorlen::test::render;

namespace
{
const juce::Colour whiteKey { 0xffb8bfd0 };

BandSettings shaped (int shape, float hz, float gain = 0.0f)
{
    BandSettings b;
    b.shape = shape;
    b.frequency = hz;
    b.gain = gain;
    return b;
}

// Text and lines in a colour: pixels close to it in every channel.
bool areaHasColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) < 40 && std::abs (p.getGreen() - colour.getGreen()) < 40
                && std::abs (p.getBlue() - colour.getBlue()) < 40)
                return true;
        }
    return false;
}

struct GraphOverlays : test::GraphFixture
{
    // Line i of the read-out box, where its text is written.
    juce::Rectangle<int> readoutLine (int line) const
    {
        const auto plot = mapping().plot;
        return juce::Rectangle<float> (plot.getX() + 16.0f, plot.getY() + 12.0f + 15.0f * (float) line, 174.0f, 15.0f)
            .getSmallestIntegerContainer();
    }

    void showPiano()
    {
        processor.setUiProperty (ui::piano.name, true);
        display.refresh();
        render (display); // the layout follows the view setting at the next paint
    }

    juce::Rectangle<float> pianoArea() const
    {
        // Works the strip out from the display's size with the piano on, whatever the view setting
        // is.
        return graph::layoutGraph ((float) display.getWidth(), (float) display.getHeight(), true).piano;
    }
};
}

TEST_F (GraphOverlays, HoveringADotShowsItsReadoutUntilThePointerLeaves)
{
    placeBand (2, shaped (shapeBell, 1000.0f, 6.0f));
    const auto colour = graph::bandColour (2);

    // The same area must be free of the band colour beforehand, or the check after hovering would
    // prove nothing.
    EXPECT_FALSE (areaHasColour (render (display), readoutLine (0), colour));

    move (dotOf (2));
    auto image = render (display);
    EXPECT_TRUE (areaHasColour (image, readoutLine (0), colour)) << "the title line in the band colour";
    EXPECT_TRUE (areaHasColour (image, readoutLine (2), colourText)) << "the gain line";
    EXPECT_FALSE (areaHasColour (image, readoutLine (3), colourText)) << "three lines for a plain bell";

    move (at (0.5f, 0.9f));
    EXPECT_FALSE (areaHasColour (render (display), readoutLine (0), colour));

    move (dotOf (2));
    // Leaving the component sends no further move, so the exit has to clear the read-out by
    // itself.
    display.mouseExit (event (dotOf (2), {}));
    EXPECT_FALSE (areaHasColour (render (display), readoutLine (0), colour));
}

TEST_F (GraphOverlays, DisabledBandReadoutEndsWithTheOffLine)
{
    auto band = shaped (shapeBell, 1000.0f, 6.0f);
    // Dynamic is switched on to show that a disabled band still leaves its dynamic line out.
    band.dynamic = true;
    band.enabled = false;
    placeBand (0, band);

    move (dotOf (0));
    auto image = render (display);
    EXPECT_TRUE (areaHasColour (image, readoutLine (0), colourDim)) << "a disabled band's title is dim";
    EXPECT_TRUE (areaHasColour (image, readoutLine (3), colourText)) << "(off)";
    EXPECT_FALSE (areaHasColour (image, readoutLine (4), colourText)) << "no dynamic line";
}

TEST_F (GraphOverlays, DraggedBandKeepsItsReadoutWhileItMoves)
{
    placeBand (1, shaped (shapeBell, 1000.0f, 0.0f));
    const auto from = dotOf (1);
    const auto to = from + juce::Point<float> (80.0f, -40.0f);

    move (from);
    display.mouseDown (event (from, test::leftButton));
    display.mouseDrag (event (to, test::leftButton, 1, from));
    // The button is still down here; the read-out must be drawn in the middle of the drag, with
    // the dot away from where it was pressed.
    display.refresh();
    EXPECT_TRUE (areaHasColour (render (display), readoutLine (0), graph::bandColour (1)));

    display.mouseUp (event (to, {}, 1, from));
}

TEST_F (GraphOverlays, PianoLightsTheSelectedBandsKey)
{
    // This comes before any dot or mapping is read, because the strip shortens the plot and moves
    // every gain position.
    showPiano();
    placeBand (3, shaped (shapeBell, 440.0f, 0.0f));

    const auto piano = pianoArea();
    const int y = (int) piano.getBottom() - 3; // the lower part, below the black keys
    const int a4 = (int) mapping().frequencyToX (440.0);
    const int b4 = (int) mapping().frequencyToX (493.88);
    ASSERT_FALSE (piano.isEmpty());
    // The strip starts exactly where the plot ends, which also shows that the new layout has taken
    // effect.
    ASSERT_EQ (mapping().plot.getBottom(), piano.getY());

    auto image = render (display);
    EXPECT_TRUE (pixelIs (image, a4, y, whiteKey)) << "no band selected, no key lit";

    click (dotOf (3));
    ASSERT_EQ (display.getPrimaryBand(), 3);
    display.refresh();
    image = render (display);
    EXPECT_TRUE (pixelIs (image, a4, y, graph::bandColour (3)));
    EXPECT_TRUE (pixelIs (image, b4, y, whiteKey));
    // A#4 is black in its upper part, the strip's own background below.
    const int aSharp4 = (int) mapping().frequencyToX (466.16);
    EXPECT_TRUE (pixelIs (image, aSharp4, (int) piano.getY() + 2, juce::Colour (0xff1c1f2b)));
    EXPECT_TRUE (pixelIs (image, aSharp4, y, juce::Colour (0xff10121b)));
}

TEST_F (GraphOverlays, SoloOfALowCutDarkensAboveItsFrequency)
{
    placeBand (0, shaped (shapeLowCut, 200.0f));
    const int y = (int) mapping().plot.getY() + 30; // above the 0 dB line, where only the grid is drawn
    const int at1k = (int) mapping().frequencyToX (1000.0);
    const int at50 = (int) mapping().frequencyToX (50.0);
    // Blends are built in paint order: grid line over background here, the solo's black over that
    // result further down.
    const auto decadeLine = over (graphBackground, juce::Colours::white.withAlpha (0.1f));
    const auto minorLine = over (graphBackground, juce::Colours::white.withAlpha (0.045f));
    const auto colour = graph::bandColour (0);
    const auto plot = mapping().plot;
    const auto label = juce::Rectangle<float> (plot.getX() + 10.0f, plot.getY() + 8.0f, plot.getWidth() - 20.0f, 18.0f)
                           .getSmallestIntegerContainer();

    auto image = render (display);
    EXPECT_TRUE (pixelIs (image, at1k, y, decadeLine));
    EXPECT_FALSE (areaHasColour (image, label, colour));

    // Same band, same pixels, now with the solo on; the picture taken before it serves as the
    // reference.
    processor.setSoloBand (0);
    display.refresh();
    image = render (display);

    // 1 kHz lies 28 dB below the cut's zone: darkened by the full 78 %.
    EXPECT_TRUE (pixelIs (image, at1k, y, over (decadeLine, juce::Colours::black.withAlpha (0.78f))));
    EXPECT_TRUE (pixelIs (image, at50, y, minorLine)) << "what the solo lets through stays as it was";
    EXPECT_TRUE (areaHasColour (image, label, colour)) << "SOLO 1   10.0 Hz - ...";

    // The edge line marks the zone's top; the zone reaches the bottom of the grid, so no line at the left.
    const auto zone = readouts::soloZone (processor.getBand (0));
    // The edge rarely falls on a whole pixel, so the column containing it is tested, with the
    // looser colour match.
    const int edge = (int) std::trunc (mapping().frequencyToX (zone.highEdgeHz));
    EXPECT_TRUE (areaHasColour (image, { edge, y, 1, 1 }, over (graphBackground, colour.withAlpha ((juce::uint8) 0xb2))));
    EXPECT_FALSE (areaHasColour (image, { (int) plot.getX(), y, 2, 1 }, over (graphBackground, colour.withAlpha ((juce::uint8) 0xb2))));

    // A disabled band's solo shades nothing.
    auto off = processor.getBand (0);
    off.enabled = false;
    placeBand (0, off);
    EXPECT_TRUE (pixelIs (render (display), at1k, y, decadeLine));
}

// A narrow zone's edges lie beside the band's dot; they break round the channel letter above it
// instead of running through the gaps of its "S", and carry on above and below it.
TEST_F (GraphOverlays, SoloEdgesBreakRoundAChannelLetter)
{
    auto side = shaped (shapeBell, 1000.0f, 6.0f);
    side.q = 30.0f;
    side.placement = placeSide;
    placeBand (0, side);
    processor.setSoloBand (0);
    display.refresh();
    const auto image = render (display);

    const auto zone = readouts::soloZone (processor.getBand (0));
    const auto letter = graph::placementLetterArea (dotOf (0), display.getSelection() == std::vector<int> { 0 });
    const auto edgeColour = over (graphBackground, graph::bandColour (0).withAlpha ((juce::uint8) 0xb2));
    for (const double hz : { zone.lowEdgeHz, zone.highEdgeHz })
    {
        const int edge = (int) std::trunc (mapping().frequencyToX (hz));
        ASSERT_GE ((float) edge + 1.0f, letter.getX()) << "the edge passes the letter: " << hz;
        ASSERT_LT ((float) edge, letter.getRight()) << hz;
        EXPECT_TRUE (areaHasColour (image, { edge, (int) letter.getY() - 20, 1, 1 }, edgeColour)) << "above the letter: " << hz;
        EXPECT_FALSE (areaHasColour (image, { edge, (int) letter.getY() - 1, 1, 1 }, edgeColour)) << "round the letter: " << hz;
        EXPECT_FALSE (areaHasColour (image, { edge, (int) std::ceil (letter.getBottom()), 1, 1 }, edgeColour)) << hz;
    }
}

// A dynamic band's range stem runs down from its dot; the button box the hovered band shows sits
// above the dot, so the stem stays in sight all the way down.
TEST_F (GraphOverlays, ButtonBoxLeavesTheRangeStemInSight)
{
    auto band = shaped (shapeBell, 1500.0f);
    band.dynamic = true;
    band.dynamicRange = -9.0f;
    placeBand (0, band);
    move (dotOf (0));
    const auto image = render (display);

    const auto dot = dotOf (0);
    const auto box = display.boxOf (0);
    EXPECT_LT (box.getBottom(), dot.y) << box.toString();
    // Where the box used to sit, under the dot, the stem's translucent band colour shows.
    const auto stem = over (graphBackground, graph::bandColour (0).withAlpha ((juce::uint8) 0x59));
    for (const float below : { 20.0f, 30.0f, 50.0f })
        EXPECT_TRUE (pixelIs (image, (int) dot.x, (int) (dot.y + below), stem, 12)) << below;
}

// The axis labels are of a readable height and the analyzer's scale as bright as they are.
TEST_F (GraphOverlays, AxisLabelsAreReadableAndTheAnalyzerScaleIsNotFaint)
{
    const auto image = render (display);
    const auto plot = mapping().plot;
    const auto inkIn = [&] (juce::Rectangle<int> area) {
        int rows = 0, brightest = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            bool inked = false;
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const int green = image.getPixelAt (x, y).getGreen();
                brightest = std::max (brightest, green);
                inked = inked || green > graphBackground.getGreen() + 40;
            }
            rows += inked ? 1 : 0;
        }
        return std::pair { rows, brightest };
    };

    // "-6" in the left margin, "1k" under the plot, "-40" beside it on the analyzer's scale.
    const int gainY = (int) mapping().gainToY (-6.0);
    const auto [gainRows, gainBrightest] = inkIn ({ 0, gainY - 10, (int) plot.getX() - 2, 20 });
    const int kiloX = (int) mapping().frequencyToX (1000.0);
    const auto [frequencyRows, frequencyBrightest] = inkIn ({ kiloX - 15, (int) plot.getBottom() + 1, 30, 17 });
    const int levelY = (int) (plot.getY() + plot.getHeight() * 40.0f / 90.0f);
    const auto [levelRows, levelBrightest] = inkIn ({ (int) plot.getRight() + 2, levelY - 10, 34, 20 });

    for (const int rows : { gainRows, frequencyRows, levelRows })
        EXPECT_GE (rows, 9) << "digits at least 9 pixels high";
    EXPECT_GE (levelBrightest, frequencyBrightest - 8) << "the analyzer scale as bright as the frequency labels";
    EXPECT_GE (gainBrightest, frequencyBrightest - 8);
}
