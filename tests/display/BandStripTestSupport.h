#pragma once

// A real band strip on a real processor, its selection played by the test, driven through the
// framework's mouse events in the order the framework delivers them: first to the control, then
// to the strip, which listens to all its children. Effects are read back from the parameters and
// the undo history.

#include "display/BandStrip.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlen::test
{

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

inline BandSettings makeBand (int shape, float hz, float gain = 0.0f, float q = 1.0f)
{
    return BandSettings::make (shape, hz, gain, q);
}

struct BandStripFixture : testing::Test
{
    QuorvaLookAndFeel lookAndFeel { productAccents };
    QuorvalVorlenProcessor processor;
    juce::Component parent;
    QuorvaTooltips tooltips { parent };
    BandEdits edits { processor };
    BandStrip panel { edits, tooltips };
    std::vector<int> selection;

    BandStripFixture()
    {
        parent.setLookAndFeel (&lookAndFeel);
        parent.setSize (1232, 80);
        parent.addAndMakeVisible (panel);
        panel.setBounds (parent.getLocalBounds());
        panel.getSelection = [this] { return selection; };
    }

    ~BandStripFixture() override { parent.setLookAndFeel (nullptr); }

    // Bands written as another view or the host would, in an undo step of their own.
    void placeBands (std::initializer_list<std::pair<int, BandSettings>> bands)
    {
        processor.getUndoManager().beginNewTransaction ("setup");
        for (const auto& [slot, band] : bands)
            processor.setBand (slot, band);
        processor.beginUndoStep ({});
    }

    void show (int slot, std::vector<int> selected)
    {
        selection = std::move (selected);
        panel.setBand (slot);
    }

    juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods,
                              juce::Point<float> downAt)
    {
        return test::mouseEventOn (c, p, mods, downAt);
    }

    void press (juce::Component& c, juce::Point<float> p)
    {
        const auto e = eventOn (c, p, leftButton, p);
        c.mouseDown (e);
        panel.mouseDown (e);
    }

    void dragTo (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
    {
        const auto e = eventOn (c, to, leftButton, from);
        c.mouseDrag (e);
        panel.mouseDrag (e);
    }

    void release (juce::Component& c, juce::Point<float> from, juce::Point<float> to)
    {
        const auto e = eventOn (c, to, {}, from);
        c.mouseUp (e);
        panel.mouseUp (e);
    }

    // Press at the centre, move by the offset in four steps, release: one gesture.
    void drag (juce::Component& c, juce::Point<float> offset)
    {
        const auto from = c.getLocalBounds().getCentre().toFloat();
        press (c, from);
        for (int step = 1; step <= 4; ++step)
            dragTo (c, from, from + offset * (float (step) / 4.0f));
        release (c, from, from + offset);
    }

    void click (juce::Component& c)
    {
        const auto at = c.getLocalBounds().getCentre().toFloat();
        press (c, at);
        release (c, at, at);
    }

    // Types into a knob's value box and presses return, as the user edits it.
    void type (juce::Slider& slider, const juce::String& text)
    {
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                box->showEditor();
                ASSERT_NE (box->getCurrentTextEditor(), nullptr);
                box->getCurrentTextEditor()->setText (text, false);
                box->hideEditor (false);
                return;
            }
        FAIL() << "the knob has no value box";
    }

    // A pick from the combo box's pop-up: opening it marks the pick as the user's, then the
    // chosen item is set as the pop-up's callback sets it.
    void pick (UserComboBox& box, int itemId)
    {
        box.userPicked = true;
        box.pickedAtMs = juce::Time::getMillisecondCounter();
        box.setSelectedId (itemId, juce::sendNotificationSync);
    }

    void undo() { processor.getUndoManager().undo(); }
};

} // namespace vorlen::test
