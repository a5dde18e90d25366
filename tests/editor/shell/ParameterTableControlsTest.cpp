// The parameter table checked once against everything in the editor that shows or limits a
// parameter: the combo boxes of the global strip and the band strip, the band menu's choices,
// the read-outs' names, the band knobs' ranges and the limits of the graph's drags and wheel, in
// English and in Spanish.
#include "EditorTestSupport.h"

#include "display/BandStrip.h"
#include "display/EqDisplay.h"
#include "display/GraphReadouts.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/ParameterTable.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace vorlen;

namespace
{

juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    return items;
}

juce::StringArray itemsOf (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().text);
    return items;
}

std::vector<juce::StringArray> subMenusOf (const juce::PopupMenu& menu)
{
    std::vector<juce::StringArray> lists;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (const auto* sub = it.getItem().subMenu.get())
            lists.push_back (itemsOf (*sub));
    return lists;
}

struct ParameterTableControls : testing::Test
{
    test::ScratchHome home;
    QuorvalVorlenProcessor processor;
    std::unique_ptr<QuorvalVorlenEditor> editor = std::make_unique<QuorvalVorlenEditor> (processor);
    EqDisplay& graph = *test::findChild<EqDisplay> (*editor, [] (const EqDisplay&) { return true; });
    BandStrip& strip = *test::findChild<BandStrip> (*editor, [] (const BandStrip&) { return true; });

    void showLanguage (Language language)
    {
        editor->getTooltips().showLanguage (language);
        editor->timerCallback();
    }

    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods, juce::Point<float> downAt)
    {
        return test::mouseEventOn (graph, p, mods, downAt);
    }

    juce::Point<float> dotOf (int slot)
    {
        GlobalSettings globals;
        processor.fillGlobalSettings (globals);
        return graph.getMapping().dotPosition (processor.getBand (slot), globals.gainScale);
    }

    // A drag of the band's dot far beyond the plot.
    void dragDot (int slot, juce::Point<float> by)
    {
        const auto from = dotOf (slot);
        const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
        graph.mouseMove (event (from, {}, from));
        graph.mouseDown (event (from, left, from));
        for (int step = 1; step <= 8; ++step)
            graph.mouseDrag (event (from + by * (float (step) / 8.0f), left, from));
        graph.mouseUp (event (from + by, {}, from));
        graph.refresh();
    }

    void wheelOnDot (int slot, float deltaY, juce::ModifierKeys mods, int turns)
    {
        for (int turn = 0; turn < turns; ++turn)
        {
            const auto at = dotOf (slot);
            graph.mouseMove (event (at, {}, at));
            juce::MouseWheelDetails details {};
            details.deltaY = deltaY;
            graph.mouseWheelMove (event (at, mods, at), details);
            graph.refresh();
        }
    }
};

} // namespace

TEST_F (ParameterTableControls, ChoicesAndLimitsAreTheParameters)
{
    auto band = BandSettings::make (shapeBell, 1000.0f, 0.0f).withDynamics (-6.0f, -30.0f);
    processor.setBand (0, band);
    graph.refresh();
    graph.selectOnly (0);
    editor->timerCallback();
    ASSERT_EQ (strip.getBand(), 0);

    const struct
    {
        const char* id;
        params::Global global;
    } globalBoxes[] = { { "modeBox", params::mode }, { "resolutionBox", params::lpRes },
                        { "characterBox", params::character } };
    const struct
    {
        const juce::ComboBox* box;
        params::BandParam parameter;
    } bandBoxes[] = { { &strip.shapeBox, params::shape }, { &strip.slopeBox, params::slope },
                      { &strip.placementBox, params::placement } };
    const struct
    {
        const LabelledKnob* knob;
        params::BandParam parameter;
    } knobs[] = { { &strip.freqKnob, params::frequency }, { &strip.gainKnob, params::gain },
                  { &strip.qKnob, params::q }, { &strip.rangeKnob, params::dynamicRange },
                  { &strip.threshKnob, params::threshold } };

    for (const auto language : { Language::english, Language::spanish })
    {
        showLanguage (language);
        const bool spanish = language == Language::spanish;
        SCOPED_TRACE (spanish ? "Spanish" : "English");

        // Combo texts are the host's in both languages.
        for (const auto& c : globalBoxes)
        {
            const auto* box = test::findChild<juce::ComboBox> (*editor, [&] (const juce::ComboBox& b) {
                return b.getComponentID() == c.id;
            });
            ASSERT_NE (box, nullptr) << c.id;
            EXPECT_EQ (itemsOf (*box), params::choiceNames (params::specOf (c.global))) << c.id;
        }
        for (const auto& c : bandBoxes)
            EXPECT_EQ (itemsOf (*c.box), params::choiceNames (params::specOf (c.parameter))) << params::specOf (c.parameter).id;

        // The band menu and the read-outs speak the language.
        const auto subMenus = subMenusOf (graph.buildBandMenu (0));
        for (const auto parameter : { params::shape, params::slope, params::placement })
        {
            const auto names = params::choiceNames (params::specOf (parameter), spanish);
            EXPECT_NE (std::find (subMenus.begin(), subMenus.end(), names), subMenus.end())
                << "no menu lists " << names.joinIntoString (", ");
        }
        for (int shape = 0; shape < kNumShapes; ++shape)
            EXPECT_EQ (readouts::shapeName (shape, language), params::choiceNames (params::specOf (params::shape), spanish)[shape]);
        for (int slope = 0; slope < kNumSlopes; ++slope)
            EXPECT_EQ (readouts::slopeName (slope), params::choiceNames (params::specOf (params::slope))[slope]);

        for (const auto& c : knobs)
        {
            const auto& spec = params::specOf (c.parameter);
            EXPECT_EQ (c.knob->slider.getMinimum(), double (spec.start)) << spec.id;
            EXPECT_EQ (c.knob->slider.getMaximum(), double (spec.end)) << spec.id;
        }

        // The graph's gestures stop exactly at the ranges' ends.
        processor.setBand (0, band);
        graph.refresh();
        const auto limitsOf = [] (params::BandParam p) {
            const auto& spec = params::specOf (p);
            return std::pair { spec.start, spec.end };
        };
        dragDot (0, { 20000.0f, -20000.0f });
        EXPECT_EQ (processor.getBand (0).frequency, limitsOf (params::frequency).second);
        EXPECT_EQ (processor.getBand (0).gain, limitsOf (params::gain).second);
        dragDot (0, { -40000.0f, 40000.0f });
        EXPECT_EQ (processor.getBand (0).frequency, limitsOf (params::frequency).first);
        EXPECT_EQ (processor.getBand (0).gain, limitsOf (params::gain).first);

        // Whichever way the wheel turns them, Q and the dynamic range end at their limits.
        const auto wheelBothWays = [&] (juce::ModifierKeys mods, float BandSettings::*field) {
            wheelOnDot (0, 1.0f, mods, 40);
            const float one = processor.getBand (0).*field;
            wheelOnDot (0, -1.0f, mods, 80);
            const float other = processor.getBand (0).*field;
            return std::pair { std::min (one, other), std::max (one, other) };
        };
        EXPECT_EQ (wheelBothWays ({}, &BandSettings::q), limitsOf (params::q));
        EXPECT_EQ (wheelBothWays (juce::ModifierKeys::altModifier, &BandSettings::dynamicRange),
                   limitsOf (params::dynamicRange));
    }
}
