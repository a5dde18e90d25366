#include "BandStripTestSupport.h"

#include <cmath>

using namespace vorlen;
using namespace vorlen::test;

namespace
{
struct BandStripControls : BandStripFixture
{
};

double valueOf (const QuorvalVorlenProcessor& processor, int slot, int paramSlot)
{
    const auto b = processor.getBand (slot);
    switch (paramSlot)
    {
        case params::frequency: return b.frequency;
        case params::gain: return b.gain;
        case params::q: return b.q;
        case params::dynamicRange: return b.dynamicRange;
        case params::threshold: return b.threshold;
        default: return 0.0f;
    }
}
}

// A knob drag moves the other selected bands by the same ratio (frequency, Q) or the same
// difference (gains, threshold), each clamped to its range; the drag is one undo step.
TEST_F (BandStripControls, KnobDragMovesEverySelectedBand)
{
    const struct
    {
        const char* what;
        int paramSlot;
        double shown, other1, other2;
        float dragPixels;
        bool relative;
        double lo, hi;
    } cases[] = {
        { "FREQ by a ratio", params::frequency, 1000.0f, 4000.0f, 200.0f, 40.0f, true, 10.0f, 30000.0f },
        { "FREQ clamped at 30 kHz", params::frequency, 1000.0f, 25000.0f, 50.0f, 30.0f, true, 10.0f, 30000.0f },
        { "GAIN by a difference, clamped at +30 dB", params::gain, 0.0f, 28.0f, -10.0f, 20.0f, false, -30.0f, 30.0f },
        { "GAIN down, clamped at -30 dB", params::gain, 0.0f, -29.0f, 5.0f, -25.0f, false, -30.0f, 30.0f },
        { "Q by a ratio", params::q, 1.0f, 2.0f, 30.0f, 40.0f, true, 0.025f, 40.0f },
        { "RANGE by a difference", params::dynamicRange, -6.0f, -12.0f, 29.0f, 15.0f, false, -30.0f, 30.0f },
        { "THRESH by a difference, clamped at 0 dB", params::threshold, -30.0f, -3.0f, -60.0f, 30.0f, false, -80.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto bandWith = [&c] (double v)
        {
            const auto value = static_cast<float> (v);
            auto b = makeBand (shapeBell, 1000.0f, 0.0f);
            b.dynamic = true;
            switch (c.paramSlot)
            {
                case params::frequency: b.frequency = value; break;
                case params::gain: b.gain = value; break;
                case params::q: b.q = value; break;
                case params::dynamicRange: b.dynamicRange = value; break;
                default: b.threshold = value; break;
            }
            return b;
        };
        placeBands ({ { 1, bandWith (c.shown) }, { 4, bandWith (c.other1) }, { 9, bandWith (c.other2) } });
        panel.setBand (-1);
        show (1, { 4, 1, 9 });

        LabelledKnob* knobs[] = { &panel.freqKnob, &panel.gainKnob, &panel.qKnob, &panel.rangeKnob, &panel.threshKnob };
        auto& knob = *knobs[c.paramSlot == params::frequency ? 0 : c.paramSlot == params::gain ? 1 : c.paramSlot == params::q ? 2
                            : c.paramSlot == params::dynamicRange ? 3 : 4];
        drag (knob.slider, { 0.0f, -c.dragPixels });

        const double v = valueOf (processor, 1, c.paramSlot);
        ASSERT_GT (std::abs (v - c.shown), 1e-3) << c.what << ": the drag moved the shown band";
        for (const auto& [slot, start] : { std::pair { 4, c.other1 }, std::pair { 9, c.other2 } })
        {
            const double expected = c.relative ? start * v / c.shown : start + (v - c.shown);
            EXPECT_NEAR (valueOf (processor, slot, c.paramSlot), juce::jlimit (c.lo, c.hi, expected),
                         std::abs (expected) * 1e-3 + 0.06)
                << c.what << ", band " << slot + 1;
        }

        undo();
        EXPECT_NEAR (valueOf (processor, 1, c.paramSlot), c.shown, std::abs (c.shown) * 1e-4 + 0.01) << c.what;
        EXPECT_NEAR (valueOf (processor, 4, c.paramSlot), c.other1, std::abs (c.other1) * 1e-4 + 0.01) << c.what;
        EXPECT_NEAR (valueOf (processor, 9, c.paramSlot), c.other2, std::abs (c.other2) * 1e-4 + 0.01) << c.what;
    }
}

// Bands 2 (1 kHz) and 5 (4 kHz) selected, band 2 shown: a drag that doubles band 2 moves band 5
// to 8 kHz; typing 2000 into the box moves band 2 only.
TEST_F (BandStripControls, FreqDragFollowsTheSelectionButTypingDoesNot)
{
    placeBands ({ { 1, makeBand (shapeBell, 1000.0f, 3.0f) }, { 4, makeBand (shapeBell, 4000.0f, -3.0f) } });
    show (1, { 1, 4 });

    // 250 pixels sweep the whole log range of 3000:1, so log2 (2) / log2 (3000) of it doubles.
    const float doubling = 250.0f * float (std::log2 (2.0) / std::log2 (3000.0));
    drag (panel.freqKnob.slider, { doubling, 0.0f });
    const double shown = processor.getBand (1).frequency;
    EXPECT_NEAR (shown, 2000.0, 20.0);
    EXPECT_NEAR (processor.getBand (4).frequency, 4000.0 * shown / 1000.0, 1.0);

    undo();
    type (panel.freqKnob.slider, "2000");
    EXPECT_NEAR (processor.getBand (1).frequency, 2000.0f, 0.5f);
    EXPECT_FLOAT_EQ (processor.getBand (4).frequency, 4000.0f);
    EXPECT_EQ (panel.freqKnob.slider.getTextFromValue (panel.freqKnob.slider.getValue()), "2.00 kHz");

    type (panel.freqKnob.slider, "1.5 kHz");
    EXPECT_NEAR (processor.getBand (1).frequency, 1500.0f, 0.5f);
    EXPECT_FLOAT_EQ (processor.getBand (4).frequency, 4000.0f);
}

TEST_F (BandStripControls, WithoutASelectionOnlyTheShownBandMoves)
{
    placeBands ({ { 1, makeBand (shapeBell, 1000.0f, 3.0f) }, { 4, makeBand (shapeBell, 4000.0f, -3.0f) } });
    panel.getSelection = nullptr;
    panel.setBand (1);
    drag (panel.gainKnob.slider, { 0.0f, -30.0f });
    EXPECT_GT (processor.getBand (1).gain, 3.5f);
    EXPECT_FLOAT_EQ (processor.getBand (4).gain, -3.0f);

    panel.getSelection = [] { return std::vector<int> { 1 }; };
    drag (panel.gainKnob.slider, { 0.0f, -30.0f });
    EXPECT_FLOAT_EQ (processor.getBand (4).gain, -3.0f);
}

// A shape picked with three bands selected makes all three that shape, in one undo step; when
// the attachment itself changes the box (another band shown, or the host moving the shown
// band), no other band changes.
TEST_F (BandStripControls, ShapePickFollowsTheSelectionButAttachmentUpdatesDoNot)
{
    placeBands ({ { 0, makeBand (shapeBell, 100.0f) }, { 3, makeBand (shapeLowShelf, 1000.0f) },
                  { 7, makeBand (shapeNotch, 5000.0f) } });
    show (3, { 0, 3, 7 });
    EXPECT_EQ (panel.shapeBox.getSelectedId(), shapeLowShelf + 1);

    pick (panel.shapeBox, shapeHighCut + 1);
    for (const int slot : { 0, 3, 7 })
        EXPECT_EQ (processor.getBand (slot).shape, shapeHighCut) << "band " << slot + 1;
    EXPECT_FALSE (panel.shapeBox.userPicked);

    undo();
    EXPECT_EQ (processor.getBand (0).shape, shapeBell);
    EXPECT_EQ (processor.getBand (3).shape, shapeLowShelf);
    EXPECT_EQ (processor.getBand (7).shape, shapeNotch);

    panel.setBand (7);
    EXPECT_EQ (panel.shapeBox.getSelectedId(), shapeNotch + 1);
    processor.setBandParameter (7, params::shape, float (shapeBandPass));
    EXPECT_EQ (panel.shapeBox.getSelectedId(), shapeBandPass + 1);
    EXPECT_EQ (processor.getBand (0).shape, shapeBell);
    EXPECT_EQ (processor.getBand (3).shape, shapeLowShelf);

    // The same for the other two boxes: a pick is carried over as the item's index.
    pick (panel.slopeBox, slope48 + 1);
    pick (panel.placementBox, placeSide + 1);
    for (const int slot : { 0, 3, 7 })
    {
        EXPECT_EQ (processor.getBand (slot).slope, slope48) << "band " << slot + 1;
        EXPECT_EQ (processor.getBand (slot).placement, placeSide) << "band " << slot + 1;
    }
}

TEST_F (BandStripControls, UserPickMarkExpiresAfterThePopupClosed)
{
    placeBands ({ { 0, makeBand (shapeBell, 100.0f) }, { 1, makeBand (shapeBell, 200.0f) } });
    show (0, { 0, 1 });

    panel.shapeBox.userPicked = true;
    panel.shapeBox.pickedAtMs = juce::Time::getMillisecondCounter() - 200;
    panel.refresh();
    EXPECT_TRUE (panel.shapeBox.userPicked);

    panel.shapeBox.pickedAtMs = juce::Time::getMillisecondCounter() - 600;
    panel.refresh();
    EXPECT_FALSE (panel.shapeBox.userPicked);

    processor.setBandParameter (0, params::shape, float (shapeHighShelf));
    EXPECT_EQ (processor.getBand (1).shape, shapeBell);
}

// Toggles are carried over only when the user clicks them.
TEST_F (BandStripControls, ToggleClicksFollowTheSelection)
{
    auto dynamicBand = makeBand (shapeBell, 1000.0f, 4.0f);
    dynamicBand.dynamic = true;
    placeBands ({ { 2, dynamicBand }, { 5, dynamicBand }, { 6, dynamicBand } });
    show (2, { 2, 5 });

    const struct
    {
        const char* what;
        juce::Button* button;
        bool (*read) (const BandSettings&);
    } cases[] = {
        { "AUTO", &panel.autoButton, [] (const BandSettings& b) { return b.autoThreshold; } },
        { "SC", &panel.scButton, [] (const BandSettings& b) { return b.externalSidechain; } },
        { "SPEC", &panel.specButton, [] (const BandSettings& b) { return b.spectral; } },
        { "on/off", &panel.onOffIcon, [] (const BandSettings& b) { return ! b.enabled; } },
        { "DYN", &panel.dynButton, [] (const BandSettings& b) { return ! b.dynamic; } },
    };
    for (const auto& c : cases)
    {
        click (*c.button);
        EXPECT_TRUE (c.read (processor.getBand (2))) << c.what;
        EXPECT_TRUE (c.read (processor.getBand (5))) << c.what;
        EXPECT_FALSE (c.read (processor.getBand (6))) << c.what;
    }

    // Showing band 7 switches the buttons through their attachments: band 6 keeps its state.
    show (6, { 6, 5 });
    EXPECT_TRUE (panel.dynButton.getToggleState());
    EXPECT_TRUE (panel.onOffIcon.getToggleState());
    EXPECT_FALSE (processor.getBand (5).dynamic);
    EXPECT_TRUE (processor.getBand (5).spectral);
    EXPECT_FALSE (processor.getBand (5).enabled);
}

// Holding the solo icon solos the band; dragging 180 pixels left lowers it by two octaves; the
// release ends the solo and keeps the frequency; the sweep is one undo step.
TEST_F (BandStripControls, SoloIconSweepsTwoOctavesIn180Pixels)
{
    placeBands ({ { 3, makeBand (shapeBell, 1000.0f, 6.0f) } });
    show (3, { 3 });

    const auto from = panel.soloIcon.getLocalBounds().getCentre().toFloat();
    press (panel.soloIcon, from);
    EXPECT_EQ (processor.getSoloBand(), 3);
    panel.refresh();
    EXPECT_TRUE (panel.soloIcon.isLit());

    for (int step = 1; step <= 6; ++step)
        dragTo (panel.soloIcon, from, from - juce::Point<float> (30.0f * float (step), 0.0f));
    EXPECT_NEAR (processor.getBand (3).frequency, 250.0f, 0.05f);
    EXPECT_EQ (processor.getSoloBand(), 3);

    release (panel.soloIcon, from, from - juce::Point<float> (180.0f, 0.0f));
    EXPECT_EQ (processor.getSoloBand(), -1);
    EXPECT_NEAR (processor.getBand (3).frequency, 250.0f, 0.05f);
    panel.refresh();
    EXPECT_FALSE (panel.soloIcon.isLit());

    undo();
    EXPECT_NEAR (processor.getBand (3).frequency, 1000.0f, 0.05f);
}

TEST_F (BandStripControls, SoloSweepClampsAtTheFrequencyRange)
{
    placeBands ({ { 0, makeBand (shapeBell, 20000.0f) } });
    show (0, { 0 });
    const auto from = panel.soloIcon.getLocalBounds().getCentre().toFloat();
    press (panel.soloIcon, from);
    dragTo (panel.soloIcon, from, from + juce::Point<float> (180.0f, 0.0f));
    EXPECT_FLOAT_EQ (processor.getBand (0).frequency, 30000.0f);
    release (panel.soloIcon, from, from);
}

TEST_F (BandStripControls, EnablingRulesFollowShapeAndDynamics)
{
    auto flatTilt = makeBand (shapeFlatTilt, 1000.0f, 3.0f);
    auto lowCut = makeBand (shapeLowCut, 80.0f);
    lowCut.dynamic = true;
    auto bell = makeBand (shapeBell, 1000.0f, 3.0f);
    bell.dynamic = true;
    placeBands ({ { 0, flatTilt }, { 1, lowCut }, { 2, bell } });

    const auto enabled = [this]
    {
        juce::String on;
        const std::pair<const char*, juce::Component*> controls[] = {
            { "GAIN", &panel.gainKnob.slider }, { "DYN", &panel.dynButton }, { "slope", &panel.slopeBox },
            { "Q", &panel.qKnob.slider }, { "RANGE", &panel.rangeKnob.slider }, { "THRESH", &panel.threshKnob.slider },
            { "AUTO", &panel.autoButton }, { "SC", &panel.scButton }, { "SPEC", &panel.specButton },
            { "FREQ", &panel.freqKnob.slider }, { "shape", &panel.shapeBox }, { "place", &panel.placementBox } };
        for (const auto& [name, control] : controls)
            if (control->isEnabled())
                on << name << " ";
        return on.trim();
    };

    show (0, { 0 });
    EXPECT_EQ (enabled(), "GAIN DYN FREQ shape place") << "Flat Tilt, not dynamic";
    show (1, { 1 });
    EXPECT_EQ (enabled(), "slope Q FREQ shape place") << "Low Cut, dynamic";
    show (2, { 2 });
    EXPECT_EQ (enabled(), "GAIN DYN Q RANGE THRESH AUTO SC SPEC FREQ shape place") << "dynamic Bell";

    click (panel.autoButton);
    panel.refresh();
    EXPECT_TRUE (processor.getBand (2).autoThreshold);
    EXPECT_EQ (enabled(), "GAIN DYN Q RANGE AUTO SC SPEC FREQ shape place") << "dynamic Bell, AUTO on";
}

TEST_F (BandStripControls, StepFindsTheNextUsedSlotRoundTheSlots)
{
    BandArray bands {};
    const auto use = [&bands] (std::initializer_list<int> slots)
    {
        bands = {};
        for (const int slot : slots)
            bands[(size_t) slot].used = true;
    };

    const struct
    {
        const char* what;
        std::initializer_list<int> used;
        int primary;
        int direction;
        int expected;
    } cases[] = {
        { "no band used, >", {}, -1, 1, -1 },
        { "no band used, <", {}, 5, -1, -1 },
        { "none selected, >: the lowest used slot", { 4, 9, 17 }, -1, 1, 4 },
        { "none selected, <: the search starts at slot 22", { 4, 22, 23 }, -1, -1, 22 },
        { "none selected, <: slot 23 comes last", { 4, 23 }, -1, -1, 4 },
        { "none selected, <: slot 23 alone", { 23 }, -1, -1, 23 },
        { "> wraps from the last used slot", { 2, 9, 20 }, 20, 1, 2 },
        { "< wraps from the first used slot", { 2, 9, 20 }, 2, -1, 20 },
        { "> skips unused slots", { 2, 9, 20 }, 2, 1, 9 },
        { "one band used: stays on it", { 7 }, 7, 1, 7 },
    };
    for (const auto& c : cases)
    {
        use (c.used);
        EXPECT_EQ (findSteppedBand (bands, c.primary, c.direction), c.expected) << c.what;
    }
}

// "<" and ">" go through the editor's step; "X" through its deletion.
TEST_F (BandStripControls, ArrowsAndDeleteCallTheEditor)
{
    placeBands ({ { 2, makeBand (shapeBell, 100.0f) }, { 8, makeBand (shapeBell, 1000.0f) },
                  { 20, makeBand (shapeBell, 8000.0f) } });
    show (8, { 8 });
    panel.stepBand = [this] (int direction)
    {
        BandArray bands;
        processor.fillBandSettings (bands);
        const int slot = findSteppedBand (bands, panel.getBand(), direction);
        if (slot >= 0)
            show (slot, { slot });
    };
    int deletions = 0;
    panel.deleteBand = [&deletions] { ++deletions; };

    click (panel.nextButton);
    EXPECT_EQ (panel.getBand(), 20);
    click (panel.nextButton);
    EXPECT_EQ (panel.getBand(), 2);
    click (panel.previousButton);
    EXPECT_EQ (panel.getBand(), 20);
    click (panel.deleteButton);
    EXPECT_EQ (deletions, 1);
}

TEST_F (BandStripControls, NoBandHidesTheControls)
{
    EXPECT_EQ (panel.getBand(), -1);
    for (auto* child : panel.getChildren())
        EXPECT_FALSE (child->isVisible());

    placeBands ({ { 11, makeBand (shapeBell, 1000.0f) } });
    show (11, { 11 });
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->isVisible());
    EXPECT_EQ (panel.title.getText(), "BAND 12");
    panel.setLanguage (Language::spanish);
    EXPECT_EQ (panel.title.getText(), "BANDA 12");

    panel.setBand (-1);
    for (auto* child : panel.getChildren())
        EXPECT_FALSE (child->isVisible());
    // Detached: a host change of band 12 reaches no control.
    processor.setBandParameter (11, params::gain, 9.0f);
    EXPECT_NE (panel.gainKnob.slider.getValue(), 9.0);
}

TEST_F (BandStripControls, ValueTexts)
{
    auto b = makeBand (shapeBell, 1200.0f, 2.5f, 12.5f);
    b.dynamicRange = -4.0f;
    b.threshold = -18.5f;
    placeBands ({ { 0, b }, { 1, makeBand (shapeBell, 42.0f, -1.0f, 0.7f) } });

    show (0, { 0 });
    EXPECT_EQ (panel.freqKnob.slider.getTextFromValue (panel.freqKnob.slider.getValue()), "1.20 kHz");
    EXPECT_EQ (panel.gainKnob.slider.getTextFromValue (panel.gainKnob.slider.getValue()), "+2.5 dB");
    EXPECT_EQ (panel.qKnob.slider.getTextFromValue (panel.qKnob.slider.getValue()), "12.5");
    EXPECT_EQ (panel.rangeKnob.slider.getTextFromValue (panel.rangeKnob.slider.getValue()), "-4.0 dB");
    EXPECT_EQ (panel.threshKnob.slider.getTextFromValue (panel.threshKnob.slider.getValue()), "-18.5 dB");

    show (1, { 1 });
    EXPECT_EQ (panel.freqKnob.slider.getTextFromValue (panel.freqKnob.slider.getValue()), "42.0 Hz");
    EXPECT_EQ (panel.gainKnob.slider.getTextFromValue (panel.gainKnob.slider.getValue()), "-1.0 dB");
    EXPECT_EQ (panel.qKnob.slider.getTextFromValue (panel.qKnob.slider.getValue()), "0.70");
}

// A double-click returns a band knob to its parameter's default (the slot's own frequency), as
// one undo step; Ctrl turns it finely.
TEST_F (BandStripControls, DoubleClickReturnsAKnobToItsDefaultAndCtrlTurnsFinely)
{
    placeBands ({ { 3, makeBand (shapeBell, 2500.0f, 6.0f, 4.0f) } });
    show (3, { 3 });
    processor.getUndoManager().clearUndoHistory();

    const auto doubleClick = [this] (juce::Slider& knob) {
        const auto at = knob.getLocalBounds().getCentre().toFloat();
        click (knob);
        const auto second = eventOn (knob, at, leftButton, at);
        knob.mouseDown (second);
        panel.mouseDown (second);
        knob.mouseDoubleClick (second);
        release (knob, at, at);
    };
    doubleClick (panel.gainKnob.slider);
    EXPECT_FLOAT_EQ (processor.getBand (3).gain, 0.0f);
    doubleClick (panel.freqKnob.slider);
    EXPECT_FLOAT_EQ (processor.getBand (3).frequency, params::defaultBandFrequency (3));
    EXPECT_FLOAT_EQ (processor.getBand (3).q, 4.0f);

    processor.getUndoManager().undo();
    EXPECT_FLOAT_EQ (processor.getBand (3).frequency, 2500.0f);
    EXPECT_FLOAT_EQ (processor.getBand (3).gain, 0.0f) << "each reset is its own step";
    processor.getUndoManager().undo();
    EXPECT_FLOAT_EQ (processor.getBand (3).gain, 6.0f);

    const auto gainAfterDrag = [this] (juce::ModifierKeys held) {
        processor.setBand (3, makeBand (shapeBell, 2500.0f, 0.0f, 4.0f));
        const auto from = panel.gainKnob.slider.getLocalBounds().getCentre().toFloat();
        auto down = eventOn (panel.gainKnob.slider, from, leftButton.withFlags (held.getRawFlags()), from);
        panel.gainKnob.slider.mouseDown (down);
        panel.mouseDown (down);
        auto moved = eventOn (panel.gainKnob.slider, from.translated (0.0f, -30.0f), leftButton.withFlags (held.getRawFlags()), from);
        panel.gainKnob.slider.mouseDrag (moved);
        panel.mouseDrag (moved);
        release (panel.gainKnob.slider, from, from.translated (0.0f, -30.0f));
        return processor.getBand (3).gain;
    };
    const float plain = gainAfterDrag ({});
    EXPECT_GT (plain, 3.0f);
    EXPECT_NEAR (gainAfterDrag (juce::ModifierKeys::ctrlModifier), plain / 10.0f, 0.05f);
}
