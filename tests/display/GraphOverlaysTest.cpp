/*
 * Renders the graph display to an image and checks by pixel colour that the read-outs, the piano
 * strip and the solo shading appear and vanish when they should. Each test sets up bands, moves
 * the pointer or changes the processor, refreshes where needed and renders again. Positions come
 * from the same layout and mapping the display uses. Flat areas are compared with an exact blend
 * of the layers, text and thin lines by a looser search over a small area.
 */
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
