#include "GraphTestSupport.h"
#include "support/ProcessorSeam.h"

#include <cmath>
#include <thread>

using namespace vorlen;

namespace
{
// Builds the settings for placeBand; fields not passed in keep the defaults of BandSettings, so a
// test sets slope or dynamic itself when it needs them.
BandSettings makeBand (int shape, float hz, float gain, float q = 1.0f)
{
    BandSettings b;
    b.shape = shape;
    b.frequency = hz;
    b.gain = gain;
    b.q = q;
    return b;
}

struct GraphInteraction : test::GraphFixture
{
};
}

TEST_F (GraphInteraction, DoubleClickCreatesByRegionAndGainScale)
{
    const struct
    {
        const char* what;
        float xFraction;
        float gainScalePercent;
        double pointerDb;
        int shape;
        double gain;
        double q;
        int slope;
    } cases[] = {
        { "2 % of the width: low cut", 0.02f, 100.0f, 6.0, shapeLowCut, 0.0, 0.71, slope24 },
        { "98 %: high cut", 0.98f, 100.0f, -3.0, shapeHighCut, 0.0, 0.71, slope24 },
        { "50 %: bell at the pointer's gain", 0.5f, 100.0f, 6.0, shapeBell, 6.0, 1.0, slope12 },
        { "gain scale 200 %: half the gain", 0.5f, 200.0f, 12.0, shapeBell, 6.0, 1.0, slope12 },
        { "gain scale 0 %: the raw gain", 0.5f, 0.0f, -4.5, shapeBell, -4.5, 1.0, slope12 },
    };
    for (const auto& c : cases)
    {
        test::ProcessorSeam::resetAllBands (processor, false);
        setGlobal ("gainScale", c.gainScalePercent);
        display.refresh();

        const juce::Point<float> p { at (c.xFraction, 0.5f).x, mapping().gainToY (c.pointerDb) };
        doubleClick (p);

        const auto band = processor.getBand (0);
        EXPECT_TRUE (band.used) << c.what;
        EXPECT_TRUE (band.enabled) << c.what;
        EXPECT_EQ (band.shape, c.shape) << c.what;
        EXPECT_EQ (band.slope, c.slope) << c.what;
        EXPECT_NEAR (band.gain, c.gain, 0.011) << c.what;
        EXPECT_NEAR (band.q, c.q, 0.001) << c.what;
        EXPECT_NEAR (double (band.frequency) / mapping().xToFrequency (p.x), 1.0, 1e-3) << c.what;
        EXPECT_FALSE (processor.getBand (1).used) << c.what;
        EXPECT_EQ (display.getSelection(), std::vector<int> { 0 }) << c.what;
        EXPECT_EQ (display.getPrimaryBand(), 0) << c.what;
        EXPECT_EQ (processor.getUndoManager().getCurrentTransactionName(), "New band") << c.what;
        // The dot shows the scaled gain: under the pointer unless the scale is 0 %.
        const double shownDb = c.shape == shapeBell ? c.gain * double (c.gainScalePercent) / 100.0 : 0.0;
        EXPECT_NEAR (dotOf (0).y, mapping().gainToY (shownDb), 0.5f) << c.what;
        if (c.shape == shapeBell && c.gainScalePercent > 0.0f)
        {
            EXPECT_NEAR (dotOf (0).y, p.y, 0.5f) << c.what;
        }
    }
}

// The graph is drawn by layers above it; a press anywhere on it, over a dot, its button box or
// empty plot, must still reach the graph, and a click must not hand the keys to a layer.
TEST_F (GraphInteraction, LayersLeaveThePointerAndTheKeysToTheGraph)
{
    placeBand (0, makeBand (shapeBell, 1000.0f, 6.0f));
    // Hovering the dot first brings up its button box, so the points below are tried with the box
    // showing.
    move (dotOf (0));
    const auto box = display.boxBounds (dotOf (0));
    for (const auto p : { dotOf (0), box.getCentre(), at (0.2f, 0.8f), at (0.0f, 0.0f), at (0.99f, 0.99f) })
        EXPECT_EQ (display.getComponentAt (p.roundToInt()), &display) << p.toString();
    for (auto* layer : display.getChildren())
    {
        EXPECT_FALSE (layer->getWantsKeyboardFocus());
        EXPECT_FALSE (layer->getMouseClickGrabsKeyboardFocus());
    }
}

TEST_F (GraphInteraction, NewBandIsOneUndoStep)
{
    placeBand (0, makeBand (shapeBell, 100.0f, 3.0f));
    doubleClick (at (0.6f, 0.3f));
    ASSERT_TRUE (processor.getBand (1).used);

    // A single undo must take back the whole new band, with its shape, frequency and gain, and
    // leave the band placed before it alone.
    undo();
    EXPECT_FALSE (processor.getBand (1).used);
    EXPECT_TRUE (processor.getBand (0).used);
}

TEST_F (GraphInteraction, DoubleClickOnAFreshDotLeavesItOn)
{
    const auto p = at (0.5f, 0.4f);
    doubleClick (p);
    ASSERT_TRUE (processor.getBand (0).used);

    // The second double click falls on the dot the first one made. Without the grace period, a
    // user clicking on a little too long would switch the new band off at once.
    doubleClick (dotOf (0));
    EXPECT_TRUE (processor.getBand (0).enabled) << "created less than 1.5 s ago";

    // The wait is real time, just over the 1.5 s limit. The limit counts from the band's creation
    // and not from the last double click: the two double clicks that follow come back to back and
    // both toggle.
    std::this_thread::sleep_for (std::chrono::milliseconds (1600));
    doubleClick (dotOf (0));
    EXPECT_FALSE (processor.getBand (0).enabled);
    doubleClick (dotOf (0));
    EXPECT_TRUE (processor.getBand (0).enabled);
    EXPECT_FALSE (processor.getBand (1).used) << "no second band";
}

TEST_F (GraphInteraction, NoFreeSlotCreatesNothing)
{
    // Every slot is taken by a bell at 0 dB, and the double click lands well away from that line,
    // so it hits empty plot and not a dot.
    for (int slot = 0; slot < kNumBands; ++slot)
        placeBand (slot, makeBand (shapeBell, 30.0f * float (slot + 1), 0.0f));
    BandArray before;
    processor.fillBandSettings (before);
    doubleClick (at (0.5f, 0.2f));
    BandArray after;
    processor.fillBandSettings (after);
    EXPECT_EQ (before, after);
    // The transaction name shows that not even an empty undo step was opened for the refused band.
    EXPECT_NE (processor.getUndoManager().getCurrentTransactionName(), "New band");
}

TEST_F (GraphInteraction, DraggingANotchUpNarrowsIt)
{
    const struct
    {
        juce::ModifierKeys mods;
        // Dragging up 140 pixels multiplies Q by 4, one doubling per 70 pixels, so 2 becomes 8.
        // With Ctrl the drag counts a tenth: two doublings become 0.2, and Q ends near 2.3.
        double factor;
    } cases[] = {
        { test::leftButton, 4.0 },
        { test::leftButton.withFlags (juce::ModifierKeys::ctrlModifier), std::exp2 (0.2) },
    };
    for (const auto& c : cases)
    {
        placeBand (0, makeBand (shapeNotch, 1000.0f, 0.0f, 2.0f));
        const auto dot = dotOf (0);
        // The drag is straight up, so the frequency has to stay put. The gain stays 0 because a
        // notch turns vertical movement into Q.
        drag (dot, dot - juce::Point<float> (0.0f, 140.0f), c.mods);

        const auto band = processor.getBand (0);
        EXPECT_NEAR (band.q, 2.0 * c.factor, 0.01 * c.factor) << c.factor;
        EXPECT_NEAR (band.frequency, 1000.0f, 0.5f);
        EXPECT_EQ (band.gain, 0.0f);
    }
}

TEST_F (GraphInteraction, DraggingAMixedSelectionIsOneGesture)
{
    placeBand (0, makeBand (shapeBell, 500.0f, 0.0f));
    placeBand (1, makeBand (shapeLowCut, 60.0f, 0.0f, 0.71f));
    placeBand (2, makeBand (shapeTiltShelf, 3000.0f, 2.0f));

    // A plain click selects one band and a Shift click adds another, which then becomes the
    // primary one.
    click (dotOf (0));
    click (dotOf (1), test::leftButton.withFlags (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (display.getSelection(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (display.getPrimaryBand(), 1);

    const auto dot = dotOf (0);
    const float up = mapping().gainToY (0.0) - mapping().gainToY (6.0);
    // The axis runs from 10 Hz to 30 kHz, a ratio of 3000, so the plot is log2 (3000), about 11.55
    // octaves, wide.
    const float oneOctave = mapping().plot.getWidth() / float (std::log2 (3000.0));
    // The press lands on a dot that is already selected, so the selection survives and both bands
    // move. The same distance in pixels is the same ratio for each: 500 to 1000 Hz and 60 to 120
    // Hz.
    drag (dot, dot + juce::Point<float> (oneOctave, -up));

    const auto bell = processor.getBand (0);
    const auto cut = processor.getBand (1);
    EXPECT_NEAR (bell.gain, 6.0, 0.02);
    EXPECT_NEAR (bell.frequency, 1000.0, 1.0);
    EXPECT_NEAR (cut.frequency, 120.0, 0.2);
    EXPECT_GT (cut.q, 0.71f * 2.0f) << "the cut narrows instead of gaining";
    EXPECT_EQ (cut.gain, 0.0f);
    EXPECT_EQ (processor.getBand (2).gain, 2.0f) << "not selected";

    // One undo has to restore gain, frequency and Q on both bands; a transaction per band or per
    // parameter would leave some of them changed.
    undo();
    EXPECT_NEAR (processor.getBand (0).gain, 0.0, 1e-6);
    EXPECT_NEAR (processor.getBand (0).frequency, 500.0, 0.1);
    EXPECT_NEAR (processor.getBand (1).q, 0.71, 1e-4);
    EXPECT_NEAR (processor.getBand (1).frequency, 60.0, 0.01);
}

TEST_F (GraphInteraction, DraggingATiltMovesItsDotWithThePointer)
{
    setGlobal ("gainScale", 50.0f);
    placeBand (0, makeBand (shapeTiltShelf, 1000.0f, 0.0f));
    const auto dot = dotOf (0);
    const auto target = juce::Point<float> (dot.x, mapping().gainToY (3.0));
    // The dot shows the stored gain halved by the tilt and halved again by the scale, so the drag
    // must multiply by four: 3 dB on the screen stores 12.
    drag (dot, target);

    EXPECT_NEAR (processor.getBand (0).gain, 12.0, 0.02) << "3 dB shown = half of 12 dB at 50 %";
    EXPECT_NEAR (dotOf (0).y, target.y, 0.5f);
}

TEST_F (GraphInteraction, MarqueeSelectsTheDotsInside)
{
    placeBand (0, makeBand (shapeBell, 100.0f, 0.0f));
    placeBand (1, makeBand (shapeBell, 1000.0f, 0.0f));
    placeBand (2, makeBand (shapeBell, 10000.0f, 0.0f));

    const float y = mapping().gainToY (0.0);
    // The drag starts on empty plot at 50 Hz and ends at 2 kHz, 30 pixels either side of the 0 dB
    // line. That takes in the dots at 100 Hz and 1 kHz and leaves out the one at 10 kHz.
    drag ({ mapping().frequencyToX (50.0), y - 30.0f }, { mapping().frequencyToX (2000.0), y + 30.0f });
    EXPECT_EQ (display.getSelection(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (display.getPrimaryBand(), 0);
    EXPECT_NEAR (processor.getBand (0).frequency, 100.0f, 0.01f) << "a marquee moves nothing";

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (display.getSelection().empty());
    // -1 stands for no primary band.
    EXPECT_EQ (display.getPrimaryBand(), -1);

    EXPECT_TRUE (press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (display.getSelection(), (std::vector<int> { 0, 1, 2 }));
}

TEST_F (GraphInteraction, WheelOnAnUnselectedDotChangesOnlyThatBand)
{
    placeBand (0, makeBand (shapeBell, 100.0f, 0.0f));
    placeBand (1, makeBand (shapeBell, 1000.0f, 0.0f));
    placeBand (2, makeBand (shapeBell, 10000.0f, 0.0f));
    click (dotOf (0));
    click (dotOf (2), test::leftButton.withFlags (juce::ModifierKeys::shiftModifier));

    wheel (dotOf (1), 0.5f);
    // Q grows by 1.5 octaves per unit of wheel travel: half a unit gives 2 to the power 0.75,
    // about 1.68, from a start of 1.
    EXPECT_NEAR (processor.getBand (1).q, std::exp2 (0.75), 1e-3);
    EXPECT_EQ (processor.getBand (0).q, 1.0f);
    EXPECT_EQ (processor.getBand (2).q, 1.0f);

    // Over empty space the wheel works on the selection; with Alt on the dynamic range.
    wheel (at (0.5f, 0.9f), 1.0f, juce::ModifierKeys::altModifier);
    EXPECT_NEAR (processor.getBand (0).dynamicRange, 0.0, 1e-4);
    EXPECT_NEAR (processor.getBand (2).dynamicRange, 0.0, 1e-4);
    // Band 1 answers although it was never clicked: turning the wheel over its dot also made it
    // the selection in place of bands 0 and 2. A full unit with Alt brings its range to -6 dB.
    EXPECT_NEAR (processor.getBand (1).dynamicRange, -6.0, 1e-4);
}

TEST_F (GraphInteraction, AltSoloLastsWhileThePointerIsHeld)
{
    placeBand (0, makeBand (shapeBell, 200.0f, 3.0f));
    placeBand (1, makeBand (shapeBell, 2000.0f, 3.0f));

    // A solo latched from the menu on another band.
    display.handleBandMenuResult (1, 4);
    EXPECT_EQ (processor.getSoloBand(), 1);

    const auto dot = dotOf (0);
    move (dot);
    const auto alt = test::leftButton.withFlags (juce::ModifierKeys::altModifier);
    // The mouse handlers are called one by one here, because the solo has to be read between
    // press, drag and release.
    display.mouseDown (event (dot, alt));
    EXPECT_EQ (processor.getSoloBand(), 0);
    display.mouseDrag (event (dot + juce::Point<float> (20.0f, 0.0f), alt, 1, dot));
    EXPECT_EQ (processor.getSoloBand(), 0);
    // The release carries no modifiers and still ends the solo. It goes to -1 and not back to band
    // 1, so the solo latched from the menu is gone too.
    display.mouseUp (event (dot + juce::Point<float> (20.0f, 0.0f), {}, 1, dot));
    EXPECT_EQ (processor.getSoloBand(), -1);
}

TEST_F (GraphInteraction, DeleteKeepsTheSlotAndUndoRestoresItInOneStep)
{
    auto band = makeBand (shapeHighShelf, 4000.0f, -5.0f, 0.8f);
    band.dynamic = true;
    placeBand (0, band);
    placeBand (1, makeBand (shapeBell, 300.0f, 2.0f));
    click (dotOf (0));
    // The solo is set so that deleting has one to clear; a solo left on an unused slot would point
    // at no band.
    processor.setSoloBand (0);

    EXPECT_TRUE (press (juce::KeyPress (juce::KeyPress::deleteKey)));
    // Deleting clears the used and dynamic flags but leaves shape, frequency and gain in the slot,
    // which then counts as free again.
    auto deleted = processor.getBand (0);
    EXPECT_FALSE (deleted.used);
    EXPECT_FALSE (deleted.dynamic);
    EXPECT_EQ (deleted.shape, shapeHighShelf);
    EXPECT_NEAR (deleted.frequency, 4000.0f, 0.1f);
    EXPECT_NEAR (deleted.gain, -5.0f, 1e-4f);
    EXPECT_EQ (processor.findFreeBand(), 0);
    EXPECT_EQ (processor.getSoloBand(), -1);
    EXPECT_TRUE (display.getSelection().empty());
    EXPECT_TRUE (processor.getBand (1).used);
    EXPECT_EQ (processor.getUndoManager().getCurrentTransactionName(), "Delete bands");

    // Both flags must come back in one step, and since the other values never left the slot the
    // band is whole again.
    undo();
    const auto restored = processor.getBand (0);
    EXPECT_TRUE (restored.used);
    EXPECT_TRUE (restored.dynamic);
    EXPECT_EQ (restored.shape, shapeHighShelf);
    EXPECT_NEAR (restored.gain, -5.0f, 1e-4f);
}

TEST_F (GraphInteraction, BoxButtonsSwitchSoloMenuAndDelete)
{
    placeBand (0, makeBand (shapeBell, 1000.0f, 3.0f));
    const auto box = display.boxBounds (dotOf (0));
    // Centre of button i, four equal buttons across the box: at 104 pixels wide each takes 26, so
    // button 0 is hit 13 pixels in and button 3 at 91.
    const auto button = [&] (int i) { return juce::Point<float> (box.getX() + (float (i) + 0.5f) * box.getWidth() / 4.0f, box.getCentreY()); };
    const auto pressButton = [&] (int i) {
        move (dotOf (0)); // the box appears at the dot and stays on the way into it
        move (button (i));
        display.mouseDown (event (button (i), test::leftButton));
    };
    // The refresh lets the display pick up the changed band before the next button is tried.
    const auto release = [&] (int i) { display.mouseUp (event (button (i), {})); display.refresh(); };

    pressButton (0);
    release (0);
    EXPECT_FALSE (processor.getBand (0).enabled);

    // This button solos only while it is held, so the solo is read before and after the release.
    pressButton (1);
    EXPECT_EQ (processor.getSoloBand(), 0);
    release (1);
    EXPECT_EQ (processor.getSoloBand(), -1);

    // Delete comes last, since the earlier steps need the band's dot to hover over.
    pressButton (3);
    release (3);
    EXPECT_FALSE (processor.getBand (0).used);
}

TEST_F (GraphInteraction, BoxStaysInsideThePlot)
{
    const auto plot = mapping().plot;
    const struct
    {
        const char* what;
        juce::Point<float> dot;
        bool stemRunsDown;
        float left;
        float top;
    } cases[] = {
        { "middle: under the dot", plot.getCentre(), false, plot.getCentreX() - 52.0f, plot.getCentreY() + 15.0f },
        { "near the bottom: above", { plot.getCentreX(), plot.getBottom() - 20.0f }, false, plot.getCentreX() - 52.0f, plot.getBottom() - 59.0f },
        { "near the left edge", { plot.getX() + 10.0f, plot.getCentreY() }, false, plot.getX() + 2.0f, plot.getCentreY() + 15.0f },
        { "near the right edge", { plot.getRight() - 5.0f, plot.getCentreY() }, false, plot.getRight() - 106.0f, plot.getCentreY() + 15.0f },
        { "a stem down: above", plot.getCentre(), true, plot.getCentreX() - 52.0f, plot.getCentreY() - 39.0f },
        { "a stem down, near the top: under, right of the stem", { plot.getCentreX(), plot.getY() + 20.0f }, true, plot.getCentreX() + 6.0f, plot.getY() + 35.0f },
        { "the same at the right edge: left of the stem", { plot.getRight() - 30.0f, plot.getY() + 20.0f }, true, plot.getRight() - 140.0f, plot.getY() + 35.0f },
    };
    for (const auto& c : cases)
    {
        const auto box = display.boxBounds (c.dot, c.stemRunsDown);
        EXPECT_FLOAT_EQ (box.getX(), c.left) << c.what;
        EXPECT_FLOAT_EQ (box.getY(), c.top) << c.what;
        EXPECT_FLOAT_EQ (box.getWidth(), 104.0f);
        EXPECT_FLOAT_EQ (box.getHeight(), 24.0f);
    }
}

TEST_F (GraphInteraction, MenuItemsFollowTheBand)
{
    auto band = makeBand (shapeLowCut, 80.0f, 0.0f);
    band.slope = slope24;
    placeBand (3, band);

    struct Item
    {
        juce::String text;
        bool enabled;
        bool ticked;
    };
    // Builds the menu anew on each call, so it reflects the band and language of that moment, and
    // indexes its items by ID. The iterator also walks the submenus, where shape, slope and
    // placement are found; entries with ID 0 cannot be chosen and are skipped.
    const auto items = [&] {
        std::map<int, Item> found;
        const auto built = display.buildBandMenu (3);
        for (juce::PopupMenu::MenuItemIterator it (built, true); it.next();)
        {
            const auto& item = it.getItem();
            if (item.itemID != 0)
                found[item.itemID] = { item.text, item.isEnabled, item.isTicked };
        }
        return found;
    };

    display.setLanguage (Language::english);
    auto menu = items();
    EXPECT_FALSE (menu[1].enabled) << "a cut has no gain to make dynamic";
    EXPECT_FALSE (menu[6].enabled);
    EXPECT_TRUE (menu[102].ticked);
    EXPECT_TRUE (menu[203].ticked) << "24 dB/oct";
    EXPECT_TRUE (menu[300].ticked);
    EXPECT_TRUE (menu[5].ticked);
    EXPECT_EQ (menu[7].text, "Delete");

    display.setLanguage (Language::spanish);
    EXPECT_EQ (items()[7].text, "Borrar");
    EXPECT_EQ (items()[100].text, "Campana");

    // The shape has to change first: dynamic is not on offer while the band is a cut. Shape, slope
    // and placement IDs start at 100, 200 and 300.
    display.handleBandMenuResult (3, 100); // shape: bell
    display.handleBandMenuResult (3, 206); // slope: 48 dB/oct
    display.handleBandMenuResult (3, 301); // left
    display.handleBandMenuResult (3, 1);   // dynamic
    display.refresh();
    band = processor.getBand (3);
    EXPECT_EQ (band.shape, shapeBell);
    EXPECT_EQ (band.slope, slope48);
    EXPECT_EQ (band.placement, placeLeft);
    EXPECT_TRUE (band.dynamic);
    EXPECT_TRUE (items()[2].enabled) << "spectral needs a dynamic band";

    // Dynamic was the last choice, so one undo removes it alone and the placement chosen before it
    // stays.
    undo();
    EXPECT_FALSE (processor.getBand (3).dynamic) << "each menu choice is its own step";
    EXPECT_EQ (processor.getBand (3).placement, placeLeft);

    click (dotOf (3));
    display.handleBandMenuResult (3, 7);
    EXPECT_FALSE (processor.getBand (3).used);
}
