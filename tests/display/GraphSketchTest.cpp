// EQ Sketch on the real editor: the SKETCH pill, strokes drawn on the graph through the
// framework's mouse events, and their result read back from the parameters and the undo history.

#include "GraphTestSupport.h"
#include "RenderSupport.h"

#include "display/BandStrip.h"
#include "dsp/filters/DisplayGrid.h"
#include "editor/look/QuorvaPalette.h"
#include "processor/UiProperties.h"
#include "support/MouseEvents.h"
#include "support/ProcessorSeam.h"

#include <cmath>
#include <numbers>

using namespace vorlen;

namespace
{
template <typename Type>
Type* findChild (juce::Component& parent, const juce::String& id = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (id.isEmpty() || child->getComponentID() == id))
            return found;
        if (auto* found = findChild<Type> (*child, id))
            return found;
    }
    return nullptr;
}

struct GraphSketch : test::GraphFixture
{
    juce::Button& pill() { return *findChild<juce::Button> (*editor, "sketchButton"); }

    // A click on the pill as the framework delivers it.
    void clickPill()
    {
        juce::Component& button = pill();
        const auto at = button.getLocalBounds().getCentre().toFloat();
        const auto e = [&] (juce::ModifierKeys mods) { return test::mouseEventOn (button, at, mods); };
        button.mouseEnter (e ({}));
        button.mouseDown (e (test::leftButton));
        button.mouseUp (e ({}));
    }

    // Press on the first point, drag through the others, release on the last.
    void stroke (const std::vector<juce::Point<float>>& points)
    {
        const auto from = points.front();
        move (from);
        display.mouseDown (event (from, test::leftButton));
        for (std::size_t i = 1; i < points.size(); ++i)
            display.mouseDrag (event (points[i], test::leftButton, 1, from));
        display.mouseUp (event (points.back(), {}, 1, from));
        display.refresh();
    }

    // A smooth hump of the given height on the current axes, drawn left to right in 4 pixel
    // steps, or right to left.
    std::vector<juce::Point<float>> hump (double heightDb, double fromHz, double toHz, bool rightToLeft = false)
    {
        const auto map = mapping();
        const float x0 = map.frequencyToX (fromHz), x1 = map.frequencyToX (toHz);
        std::vector<juce::Point<float>> points;
        for (float x = x0; x <= x1; x += 4.0f)
        {
            const double s = std::sin (std::numbers::pi * double (x - x0) / double (x1 - x0));
            points.push_back ({ x, map.gainToY (heightDb * s * s) });
        }
        if (rightToLeft)
            std::reverse (points.begin(), points.end());
        return points;
    }

    void setRange (int index)
    {
        processor.setUiProperty (ui::range.name, index);
        display.refresh();
    }

    std::array<BandSettings, kNumBands> allBands()
    {
        std::array<BandSettings, kNumBands> bands;
        for (int slot = 0; slot < kNumBands; ++slot)
            bands[(size_t) slot] = processor.getBand (slot);
        return bands;
    }

    int usedBands()
    {
        int count = 0;
        for (const auto& band : allBands())
            count += band.used ? 1 : 0;
        return count;
    }

    // The processor's summed curve (with the gain scale applied) at the grid point nearest hz.
    double curveAt (double hz)
    {
        processor.timerCallback();
        const int index = (int) std::lround (399.0 * std::log (hz / kDisplayMinHz) / std::log (kDisplayMaxHz / kDisplayMinHz));
        return test::ProcessorSeam::eqCurveDb (processor)[(size_t) index];
    }

    BandSettings earlierBand (float hz, float gain, int shape)
    {
        BandSettings band;
        band.used = true;
        band.frequency = hz;
        band.gain = gain;
        band.shape = shape;
        return band;
    }
};
} // namespace

// The pill switches the mode and empties the selection; a hump drawn either way replaces every
// earlier band by the same few bands there, as one undo step "Sketch", and switches the pill off.
TEST_F (GraphSketch, AHumpDrawnEitherWayReplacesAllBands)
{
    placeBand (0, earlierBand (80.0f, -3.0f, shapeBell));
    placeBand (14, earlierBand (9000.0f, 4.0f, shapeHighShelf));
    display.selectOnly (14);
    const auto earlier = allBands();

    std::array<BandSettings, kNumBands> drawn {};
    for (const bool rightToLeft : { false, true })
    {
        SCOPED_TRACE (rightToLeft ? "right to left" : "left to right");
        clickPill();
        ASSERT_TRUE (pill().getToggleState());
        ASSERT_TRUE (display.isSketchMode());
        EXPECT_TRUE (display.getSelection().empty());
        EXPECT_EQ (display.getPrimaryBand(), -1);
        EXPECT_EQ (findChild<BandStrip> (*editor)->getBand(), -1);

        stroke (hump (6.0, 200.0, 2000.0, rightToLeft));

        EXPECT_FALSE (pill().getToggleState());
        EXPECT_FALSE (display.isSketchMode());
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Sketch");
        const int count = usedBands();
        ASSERT_GE (count, 1);
        ASSERT_LE (count, 10);
        for (int slot = 0; slot < kNumBands; ++slot)
        {
            const auto band = processor.getBand (slot);
            ASSERT_EQ (band.used, slot < count) << "the bands take the first slots";
            if (! band.used)
                continue;
            EXPECT_TRUE (band.shape == shapeBell || band.shape == shapeLowShelf || band.shape == shapeHighShelf);
            EXPECT_EQ (band.slope, slope12);
            EXPECT_EQ (band.placement, placeStereo);
            EXPECT_FALSE (band.dynamic);
            EXPECT_GT (band.frequency, 200.0f);
            EXPECT_LT (band.frequency, 2000.0f);
        }
        EXPECT_NEAR (curveAt (std::sqrt (200.0 * 2000.0)), 6.0, 0.6);
        for (const double outside : { 30.0, 80.0, 6000.0, 15000.0 })
            EXPECT_LT (std::abs (curveAt (outside)), 0.6) << outside;

        if (rightToLeft)
        {
            EXPECT_EQ (allBands(), drawn);
        }
        drawn = allBands();
        undo();
        EXPECT_EQ (allBands(), earlier);
    }
}

// One undo takes back the whole sketch: every earlier band comes back as it was, whatever its
// slot and settings, and redo brings the sketch again.
TEST_F (GraphSketch, UndoRestoresEveryEarlierBandInOneStep)
{
    auto dynamicCut = earlierBand (60.0f, 0.0f, shapeLowCut);
    dynamicCut.slope = slope48;
    auto sideTilt = earlierBand (3000.0f, -5.0f, shapeTiltShelf);
    sideTilt.placement = placeSide;
    sideTilt.enabled = false;
    auto dynamicBell = earlierBand (700.0f, 2.5f, shapeBell);
    dynamicBell.dynamic = true;
    dynamicBell.dynamicRange = -9.0f;
    placeBand (0, dynamicCut);
    placeBand (11, dynamicBell);
    placeBand (23, sideTilt);
    processor.beginUndoStep ("Earlier");
    const auto earlier = allBands();

    clickPill();
    stroke (hump (-8.0, 100.0, 5000.0));
    const auto sketched = allBands();
    ASSERT_NE (sketched, earlier);

    undo();
    EXPECT_EQ (allBands(), earlier);
    EXPECT_NE (processor.getUndoManager().getUndoDescription(), "Sketch");
    processor.getUndoManager().redo();
    EXPECT_EQ (allBands(), sketched);
}

// Fewer than three points is a click, not a drawing: nothing changes, no undo step is made
// and the mode stays on for the next try.
TEST_F (GraphSketch, AClickOrAStrokeWithoutTravelChangesNothing)
{
    placeBand (3, earlierBand (500.0f, 3.0f, shapeBell));
    const auto earlier = allBands();
    const auto p = at (0.5f, 0.3f);

    struct Case
    {
        const char* name;
        std::vector<juce::Point<float>> points;
    };
    const Case cases[] {
        { "one-point click", { p } },
        { "straight up and down", { p, p.translated (0, -40), p.translated (0, 30), p.translated (1.5f, 0) } },
        { "two points", { p, p.translated (1, 5), p.translated (12, 5) } },
    };

    clickPill();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.getUndoManager().clearUndoHistory();
        stroke (c.points);
        EXPECT_EQ (allBands(), earlier);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
        EXPECT_TRUE (display.isSketchMode());
        EXPECT_TRUE (pill().getToggleState());
    }

    // In the mode a double click creates no band and a press selects none.
    doubleClick (at (0.3f, 0.4f));
    click (dotOf (3));
    EXPECT_EQ (allBands(), earlier);
    EXPECT_TRUE (display.getSelection().empty());

    // Switched off, a press selects again.
    clickPill();
    EXPECT_FALSE (display.isSketchMode());
    click (dotOf (3));
    EXPECT_EQ (display.getSelection(), std::vector<int> { 3 });
}

// The same drawn shape asks for gains in proportion to the display range: at +-3 dB a quarter
// of what it asks for at +-12 dB.
TEST_F (GraphSketch, TheDisplayRangeScalesWhatAStrokeAsks)
{
    setRange (2);
    const auto shape = hump (8.0, 150.0, 3000.0);
    const double centre = std::sqrt (150.0 * 3000.0);

    struct Case
    {
        int rangeIndex;
        double peakDb;
    };
    for (const Case c : { Case { 2, 8.0 }, Case { 0, 2.0 }, Case { 1, 4.0 }, Case { 3, 20.0 } })
    {
        SCOPED_TRACE (c.rangeIndex);
        setRange (c.rangeIndex);
        clickPill();
        stroke (shape);
        EXPECT_NEAR (curveAt (centre), c.peakDb, 0.1 * c.peakDb);
        EXPECT_LT (std::abs (curveAt (30.0)), 0.1 * c.peakDb);
    }
}

// The graph shows every gain multiplied by the gain scale, so the written gains are the fitted
// ones divided by it (clamped to +-30 dB), and the shown curve is the drawn one. The exact
// division and the clamp are also tested on the fit itself.
TEST_F (GraphSketch, GainScaleDividesTheWrittenGains)
{
    setRange (3);
    struct Case
    {
        float scalePercent;
        double heightDb;
        bool clamps;
    };
    for (const Case c : { Case { 50.0f, 6.0, false }, Case { 200.0f, 6.0, false }, Case { 50.0f, 24.0, true },
                          Case { 50.0f, -24.0, true } })
    {
        SCOPED_TRACE (testing::Message() << c.scalePercent << " % " << c.heightDb << " dB");
        setGlobal ("gainScale", 100.0f);
        display.refresh();
        clickPill();
        stroke (hump (c.heightDb, 300.0, 3000.0));
        const auto atFullScale = allBands();

        setGlobal ("gainScale", c.scalePercent);
        display.refresh();
        clickPill();
        stroke (hump (c.heightDb, 300.0, 3000.0));

        bool clamped = false;
        for (int slot = 0; slot < kNumBands; ++slot)
        {
            const auto& full = atFullScale[(size_t) slot];
            const auto scaled = processor.getBand (slot);
            ASSERT_EQ (scaled.used, full.used);
            if (! full.used)
                continue;
            const double factor = 100.0 / double (c.scalePercent);
            const double wanted = double (full.gain) * factor;
            // Both gains are stored in steps of 0.01 dB.
            EXPECT_NEAR (double (scaled.gain), std::clamp (wanted, -30.0, 30.0), 0.005 * (1.0 + factor) + 1e-4);
            clamped = clamped || std::abs (wanted) > 30.0;
            EXPECT_EQ (scaled.frequency, full.frequency);
        }
        EXPECT_EQ (clamped, c.clamps);
        if (! c.clamps)
        {
            EXPECT_NEAR (curveAt (std::sqrt (300.0 * 3000.0)), c.heightDb, 0.1 * c.heightDb) << "shown as drawn";
        }
    }
}

// While drawing: the stroke in the warning colour and the hint above the plot, in either
// language; without the mode neither. Written for a look when VORLEN_RENDER_DIR is set.
TEST_F (GraphSketch, DrawsTheStrokeAndItsHint)
{
    placeBand (0, earlierBand (1000.0f, -4.0f, shapeBell));
    const auto plot = mapping().plot;
    const auto hintArea = juce::Rectangle<float> (plot.getX() + 10.0f, plot.getY() + 10.0f, 300.0f, 20.0f).toNearestInt();
    const auto hasWarning = [] (const juce::Image& image, juce::Rectangle<int> area) {
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getRed() > 150 && c.getGreen() < c.getRed() / 2 && c.getBlue() < c.getRed() / 3)
                    return true;
            }
        return false;
    };

    EXPECT_FALSE (hasWarning (test::render (display), hintArea));

    for (const auto language : { Language::english, Language::spanish })
    {
        display.setLanguage (language);
        clickPill();
        const auto points = hump (7.0, 60.0, 6000.0);
        move (points.front());
        display.mouseDown (event (points.front(), test::leftButton));
        for (std::size_t i = 1; i < points.size(); ++i)
            display.mouseDrag (event (points[i], test::leftButton, 1, points.front()));

        const auto image = test::render (display);
        EXPECT_TRUE (hasWarning (image, hintArea));
        const auto middle = points[points.size() / 2].toInt();
        EXPECT_TRUE (test::pixelIs (image, middle.x, middle.y, colourWarning, 12));
        if (const auto dir = juce::SystemStats::getEnvironmentVariable ("VORLEN_RENDER_DIR", {}); dir.isNotEmpty())
        {
            juce::FileOutputStream out (juce::File (dir).getChildFile (language == Language::spanish ? "graph-sketch-es.png" : "graph-sketch.png"));
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
        display.mouseUp (event (points.back(), {}, 1, points.front()));
        display.refresh();
    }
    EXPECT_FALSE (hasWarning (test::render (display), hintArea));
}
