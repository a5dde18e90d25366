// The editor shell on a real processor, without a display: scale and size, layout, header
// controls driving the processor and following it, shortcuts, language and destruction.
#include "EditorTestSupport.h"
#include "RenderSupport.h"

#include "display/EqDisplay.h"
#include "editor/shell/EditorScaling.h"
#include "editor/panels/InstancesPanel.h"
#include "editor/panels/MatchPanel.h"
#include "editor/panels/PresetMenu.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "editor/shell/ShellLayout.h"
#include "processor/InstanceRegistry.h"
#include "processor/UiProperties.h"
#include "support/ProcessorSeam.h"

#include <cmath>
#include <memory>

namespace vorlen
{
namespace
{

using test::click;
using test::findPill;

// Fixture for the shell tests. Members are built in this order and destroyed in reverse, so home
// exists before the processor and outlasts it. Editors are locals of the test bodies, so they are
// gone before the processor they refer to is destroyed.
struct EditorShell : testing::Test
{
    test::ScratchHome home;
    QuorvalVorlenProcessor processor;

    // Writes the scale into the processor's UI properties before building the editor, because the
    // editor picks its scale while it is constructed. With nullopt nothing is written: a fresh
    // processor then has no scale, while one that already had an editor keeps the value that
    // editor stored.
    std::unique_ptr<QuorvalVorlenEditor> open (std::optional<double> storedScale = 1.0)
    {
        if (storedScale.has_value())
            processor.setUiProperty (ui::uiScale, *storedScale);
        return std::make_unique<QuorvalVorlenEditor> (processor);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getParameterTree().getParameter (id); }
    // The value in the parameter's own units, such as -6 for an output of -6 dB, whereas
    // getValue() on the parameter gives the 0 to 1 form the host uses. The id must exist, as the
    // pointer is used unchecked.
    float real (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }
    double storedScale() { return processor.copyUiState().getProperty (ui::uiScale); }
};

//==============================================================================
TEST (EditorScaling, InitialScaleFromStoredValueOrDisplay)
{
    struct Case
    {
        double stored;
        std::optional<int> displayHeight;
        float expected;
    };
    // Rows with a usable stored scale check the clamp to 0.5 and 2.0. The others sit on both sides
    // of the height steps: 819 gives 0.75 and 820 gives 0.9, 979 gives 0.9 and 980 gives 1.0, so a
    // step belongs to the larger scale.
    const Case cases[] = {
        { 3.0, 1080, 2.0f },          // clamped down
        { 0.2, 1080, 0.5f },          // clamped up
        { 1.25, 700, 1.25f },         // a stored scale wins over the display
        { 0.0, 800, 0.75f },          // missing: small display
        { 0.0, 819, 0.75f },
        { 0.0, 820, 0.9f },
        { 0.0, 979, 0.9f },
        { 0.0, 980, 1.0f },
        { -1.0, 900, 0.9f },          // non-positive counts as missing
        { std::nan (""), 900, 0.9f },
        { 0.0, std::nullopt, 1.0f },  // no display at all
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (scaling::initialScale (c.stored, c.displayHeight), c.expected)
            << c.stored << " on " << c.displayHeight.value_or (-1);

    // The pill and the menu write the same scale differently: the menu item has a space before the
    // percent sign. Tests that look up the pill by its text depend on the form without it.
    EXPECT_EQ (scaling::pillText (1.15f), "115%");
    EXPECT_EQ (scaling::menuItemText (1.15f), "115 %");
    // The comparison has a tolerance, so a scale that went through rounding still matches its menu
    // entry: a difference of 0.005 counts as the same, 0.02 does not.
    EXPECT_TRUE (scaling::isCurrentScale (0.9f, 0.905f));
    EXPECT_FALSE (scaling::isCurrentScale (0.9f, 0.92f));
}

TEST_F (EditorShell, OpensAtTheStoredScaleClampedAndStoresWhatItApplied)
{
    struct Case
    {
        double stored;
        float scale;
        int width, height;
        const char* pill;
    };
    // Width and height are the design size of 1280 by 860 times the applied scale, not the stored
    // one: 3.0 is cut to 2.0 and gives 2560 by 1720, and 0.75 gives 960 by 645.
    const Case cases[] = {
        { 3.0, 2.0f, 2560, 1720, "200%" },
        { 0.2, 0.5f, 640, 430, "50%" },
        { 1.0, 1.0f, 1280, 860, "100%" },
        { 1.5, 1.5f, 1920, 1290, "150%" },
        { 0.75, 0.75f, 960, 645, "75%" },
    };
    for (const auto& c : cases)
    {
        // The editor belongs to the loop body, so it is destroyed before the next scale is stored
        // and the processor has one editor at a time.
        auto editor = open (c.stored);
        EXPECT_FLOAT_EQ (editor->getUiScale(), c.scale) << c.stored;
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
        EXPECT_EQ (editor->getContent().getWidth(), 1280) << "content stays in design units";
        EXPECT_EQ (editor->getContent().getHeight(), 860);
        // The applied scale is written back, so an out-of-range value does not survive opening:
        // after 3.0 the property holds 2.0.
        EXPECT_NEAR (storedScale(), c.scale, 1.0e-6) << c.stored;
        ASSERT_NE (findPill (*editor, c.pill), nullptr) << c.pill;

        const auto* limits = editor->getConstrainer();
        ASSERT_NE (limits, nullptr);
        // The resize limits are design units too and grow with the scale. At 0.75 the window may
        // go from 780 by 540 up to 1800 by 1125, which leaves the content the same range of design
        // sizes at each scale.
        EXPECT_EQ (limits->getMinimumWidth(), juce::roundToInt (1040 * c.scale));
        EXPECT_EQ (limits->getMinimumHeight(), juce::roundToInt (720 * c.scale));
        EXPECT_EQ (limits->getMaximumWidth(), juce::roundToInt (2400 * c.scale));
        EXPECT_EQ (limits->getMaximumHeight(), juce::roundToInt (1500 * c.scale));
    }
}

TEST_F (EditorShell, MissingScaleFollowsTheDisplayAndIsThenStored)
{
    auto editor = open (std::nullopt);
    // There may be no primary display on a machine without a screen. The expected value comes from
    // the same scaling function, fed with the real display's usable height or nullopt, so the test
    // does not depend on where it runs.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float expected = scaling::automaticScale (display != nullptr ? std::optional<int> (display->userArea.getHeight())
                                                                       : std::nullopt);
    EXPECT_FLOAT_EQ (editor->getUiScale(), expected);
    EXPECT_NEAR (storedScale(), expected, 1.0e-6);
}

TEST_F (EditorShell, SizeMenuKeepsAnEnlargedWindowsDesignSizeAndChangesOnlyTheMagnification)
{
    auto editor = open (1.0);
    // At scale 1.0 a window pixel is one design unit, so dragging to 1500 by 1000 makes the
    // content exactly that large.
    editor->setSize (1500, 1000); // the user drags the corner
    EXPECT_EQ (editor->getContent().getWidth(), 1500);

    editor->chooseSize (4); // 115 %
    // The new window size comes from the current content, not from the default design size: 1500 *
    // 1.15 = 1725 and 1000 * 1.15 = 1150. Starting from 1280 by 860 would throw away the user's
    // enlargement.
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.15f);
    EXPECT_EQ (editor->getWidth(), 1725);
    EXPECT_EQ (editor->getHeight(), 1150);
    EXPECT_EQ (editor->getContent().getWidth(), 1500);
    EXPECT_EQ (editor->getContent().getHeight(), 1000);
    EXPECT_NE (findPill (*editor, "115%"), nullptr);
    EXPECT_NEAR (storedScale(), 1.15, 1.0e-6);

    // Results that name no size must leave the window alone: 0 is what a JUCE menu returns when it
    // is dismissed, and -1 and 7 lie outside the entries.
    for (const int nothing : { 0, -1, 7 })
    {
        editor->chooseSize (nothing);
        EXPECT_FLOAT_EQ (editor->getUiScale(), 1.15f) << nothing;
        EXPECT_EQ (editor->getWidth(), 1725) << nothing;
    }

    // Only the scale is stored: the next window has the design size again.
    editor.reset();
    // nullopt keeps the 1.15 that the closed editor stored, so the window measures 1280 * 1.15 =
    // 1472 by 860 * 1.15 = 989, without the dragged size.
    auto reopened = open (std::nullopt);
    EXPECT_EQ (reopened->getWidth(), 1472);
    EXPECT_EQ (reopened->getHeight(), 989);
    EXPECT_EQ (reopened->getContent().getWidth(), 1280);
}

//==============================================================================
TEST (ShellLayout, PlacesTheHeaderAndPanelsAtTheDesignSize)
{
    // The two flags ask for the match panel and the instances panel, in that order. With both
    // false the graph gets the full width and the side area stays empty.
    const auto layout = layoutShell ({ 0, 0, 1280, 860 }, false, false);
    using R = juce::Rectangle<int>;
    struct Case
    {
        const char* name;
        R actual, expected;
    };
    // The main rows share a margin of 22 on both sides (22 + 1236 = 1258 = 1280 - 22) and are
    // stacked with gaps of 8: the header ends at 72 and the graph area starts at 80, ends at 642,
    // and the band area starts at 650. Moving one row therefore shifts those below it.
    const Case cases[] = {
        { "header", layout.header, R (22, 18, 1236, 54) },
        { "graph area", layout.graphArea, R (22, 80, 1236, 562) },
        { "graph", layout.graph, R (28, 86, 1224, 550) },
        { "band area", layout.bandArea, R (22, 650, 1236, 84) },
        { "band strip", layout.bandStrip, R (26, 652, 1228, 80) },
        { "bottom", layout.bottom, R (22, 742, 1236, 92) },
        { "language switch", layout.languageSwitch, R (610, 840, 60, 17) },
        { "bypass", layout.bypassButton, R (1138, 26, 110, 38) },
        { "vu", layout.vuArc, R (1044, 28, 92, 34) },
        { "redo", layout.redoButton, R (946, 29, 86, 32) },
        { "undo", layout.undoButton, R (846, 29, 96, 32) },
        { "size", layout.sizeButton, R (778, 29, 60, 32) },
        { "copy", layout.copyButton, R (712, 29, 52, 32) },
        { "B", layout.bButton, R (674, 29, 34, 32) },
        { "A", layout.aButton, R (636, 29, 34, 32) },
        { "preset", layout.presetButton, R (426, 29, 196, 32) },
        { "title", layout.title, R (32, 26, 394, 38) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name << ": " << c.actual.toString();
    EXPECT_TRUE (layout.sideArea.isEmpty());
}

TEST (ShellLayout, SidePanelsTakeAColumnAndNothingGoesNegative)
{
    struct Case
    {
        juce::Rectangle<int> content;
        bool match, instances;
    };
    const Case cases[] = {
        { { 0, 0, 1040, 720 }, true, true },
        { { 0, 0, 1040, 720 }, true, false },
        { { 0, 0, 1040, 720 }, false, true },
        { { 0, 0, 2400, 1500 }, true, true },
        { { 0, 0, 100, 60 }, true, true },
        { { 0, 0, 0, 0 }, true, true },
    };
    for (const auto& c : cases)
    {
        const auto layout = layoutShell (c.content, c.match, c.instances);
        const auto where = c.content.toString() + (c.match ? " match" : "") + (c.instances ? " instances" : "");
        for (const auto& r : { layout.header, layout.graphArea, layout.graph, layout.bandArea, layout.bottom, layout.sideArea,
                               layout.matchPanel, layout.instancesPanel, layout.title, layout.presetButton, layout.bypassButton })
        {
            EXPECT_GE (r.getWidth(), 0) << where;
            EXPECT_GE (r.getHeight(), 0) << where;
        }
        EXPECT_LE (layout.matchPanel.getHeight(), 330) << where;
        EXPECT_LE (layout.instancesPanel.getHeight(), 300) << where;
        EXPECT_EQ (layout.matchPanel.isEmpty(), ! c.match || c.content.getHeight() < 200) << where;
        if (c.match && c.instances && layout.instancesPanel.getHeight() > 0)
        {
            EXPECT_GE (layout.instancesPanel.getY(), layout.matchPanel.getBottom() + 8) << "match above instances: " << where;
        }
    }

    // At the minimum size with both panels: the graph keeps 728 units, the column 260.
    const auto small = layoutShell ({ 0, 0, 1040, 720 }, true, true);
    EXPECT_EQ (small.graphArea, juce::Rectangle<int> (22, 80, 728, 422));
    EXPECT_EQ (small.sideArea, juce::Rectangle<int> (758, 80, 260, 422));
    // The match panel gives up its steps so that the instances panel shows two rows.
    EXPECT_EQ (small.matchPanel, juce::Rectangle<int> (762, 84, 252, 250));
    EXPECT_EQ (small.instancesPanel, juce::Rectangle<int> (762, 342, 252, 156));
}

// Both side panels open in a window of any height: every control of both shows whole, NONE and
// two rows of the instances list among them; the match panel's steps show where there is room.
TEST_F (EditorShell, BothSidePanelsShowEveryControlWholeAtEveryHeight)
{
    QuorvalVorlenProcessor bass, vocal;
    struct Case
    {
        int height;
        bool steps;
    };
    for (const auto c : { Case { scaling::minimumHeight, false }, Case { 800, true },
                          Case { 860, true }, Case { scaling::maximumHeight, true } })
        for (const auto language : { Language::english, Language::spanish })
        {
            SCOPED_TRACE (juce::String (c.height) + (language == Language::spanish ? " es" : " en"));
            auto editor = open();
            editor->setUiScale (1.0f, scaling::minimumWidth, c.height);
            editor->getTooltips().showLanguage (language);
            editor->showSidePanel (QuorvalVorlenEditor::SidePanel::match, true);
            editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, true);
            editor->timerCallback();

            auto* match = test::findNamed (*editor, "match panel");
            auto* instances = test::findNamed (*editor, "instances panel");
            ASSERT_NE (match, nullptr);
            ASSERT_NE (instances, nullptr);
            const auto byId = [] (juce::Component& panel, const char* id) {
                return test::findChild<juce::Component> (panel, [id] (juce::Component& x) { return x.getComponentID() == id; });
            };
            const std::pair<const char*, int> controls[] = {
                { "referenceBox", MatchPanel::referenceHeight }, { "learnButton", MatchPanel::buttonsHeight },
                { "clearButton", MatchPanel::buttonsHeight },   { "statusLabel", MatchPanel::statusHeight },
                { "applyButton", MatchPanel::applyHeight },
            };
            for (const auto& [id, height] : controls)
            {
                auto* control = byId (*match, id);
                ASSERT_NE (control, nullptr) << id;
                EXPECT_EQ (control->getHeight(), height) << id;
                EXPECT_TRUE (match->getLocalBounds().contains (control->getBoundsInParent())) << id;
            }
            auto* steps = byId (*match, "stepsLabel");
            ASSERT_NE (steps, nullptr);
            EXPECT_EQ (steps->isVisible(), c.steps);

            auto* list = dynamic_cast<juce::Viewport*> (byId (*instances, "rowList"));
            auto* none = byId (*instances, "noneButton");
            auto* collisions = byId (*instances, "collisionsButton");
            ASSERT_NE (list, nullptr);
            ASSERT_NE (none, nullptr);
            ASSERT_NE (collisions, nullptr);
            EXPECT_EQ (none->getHeight(), InstancesPanel::noneHeight);
            EXPECT_EQ (collisions->getHeight(), InstancesPanel::collisionsHeight);
            EXPECT_TRUE (instances->getLocalBounds().contains (collisions->getBoundsInParent()));
            auto* rows = list->getViewedComponent();
            ASSERT_NE (rows, nullptr);
            ASSERT_EQ (rows->getNumChildComponents(), 2);
            for (auto* row : rows->getChildren())
                EXPECT_TRUE (list->getViewArea().contains (row->getBoundsInParent())) << "a row shows whole";
            EXPECT_LE (list->getBottom(), collisions->getY());
        }
}

TEST_F (EditorShell, PlacesAreNamedAndSidePanelsNarrowTheGraph)
{
    auto editor = open();
    auto* graph = test::findNamed (*editor, "graph");
    auto* match = test::findNamed (*editor, "match panel");
    auto* instances = test::findNamed (*editor, "instances panel");
    ASSERT_NE (graph, nullptr);
    ASSERT_NE (match, nullptr);
    ASSERT_NE (instances, nullptr);
    ASSERT_NE (test::findNamed (*editor, "band strip"), nullptr);
    ASSERT_NE (test::findNamed (*editor, "global controls strip"), nullptr);
    EXPECT_FALSE (match->isVisible());
    EXPECT_FALSE (instances->isVisible());
    EXPECT_EQ (graph->getWidth(), 1224);

    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, true);
    EXPECT_TRUE (instances->isVisible());
    // An open side panel costs the graph 268 units, the column of 260 and the gap of 8.
    EXPECT_EQ (graph->getWidth(), 1224 - 268);
    // The registry is shared by the processors in the process, so the count also catches a watch
    // left behind by another editor. Opening the panel must add one watcher and closing it must
    // take that one away again.
    EXPECT_EQ (InstanceRegistry::instance().watcherCount(), 1) << "the instances panel watches the others";

    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, false);
    EXPECT_EQ (graph->getWidth(), 1224);
    EXPECT_EQ (InstanceRegistry::instance().watcherCount(), 0);

    // Opened from elsewhere than its pill (a tool), a panel lights the pill, and the match panel
    // reads its texts and references as when the pill opens it.
    auto* matchPill = findPill (*editor, "MATCH");
    auto* instancesPill = findPill (*editor, "INSTANCES");
    ASSERT_NE (matchPill, nullptr);
    ASSERT_NE (instancesPill, nullptr);
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::match, true);
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, true);
    EXPECT_TRUE (matchPill->getToggleState());
    EXPECT_TRUE (instancesPill->getToggleState());
    auto* caption = test::findChild<juce::Label> (*match, [] (const juce::Label& l) { return l.getComponentID() == "bandsLabel"; });
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->getText(), "BANDS");
    auto* reference = test::findChild<juce::ComboBox> (*match, [] (const juce::ComboBox&) { return true; });
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (reference->getText(), "Sidechain");
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::match, false);
    EXPECT_FALSE (matchPill->getToggleState());
    EXPECT_FALSE (match->isVisible());
}

// Tab reaches every control (and only controls), but no click takes the focus from the graph.
TEST_F (EditorShell, ControlsTakeTheFocusByTabButNeverByAClick)
{
    auto editor = open();
    EXPECT_FALSE (editor->getWantsKeyboardFocus());
    const auto isControl = [] (juce::Component& c) {
        return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr
            || dynamic_cast<juce::ComboBox*> (&c) != nullptr;
    };
    std::function<void (juce::Component&)> check = [&] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (child->getName() == "graph")
            {
                EXPECT_TRUE (child->getWantsKeyboardFocus());
            }
            else
            {
                // A disabled control wants no focus until it is enabled again.
                if (! isControl (*child) || child->isEnabled())
                {
                    EXPECT_EQ (child->getWantsKeyboardFocus(), isControl (*child)) << child->getName();
                }
                EXPECT_FALSE (child->getMouseClickGrabsKeyboardFocus()) << child->getName();
            }
            if (! isControl (*child))
                check (*child);
        }
    };
    check (*editor);
}

// Rows of the Instances panel come and go while the editor is open; they follow the same rule.
TEST_F (EditorShell, InstancesRowsLeaveTheKeysWithTheGraph)
{
    auto editor = open();
    QuorvalVorlenProcessor other;
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, true);
    auto* panel = test::findChild<juce::Component> (*editor, [] (juce::Component& c) { return c.getName() == "instances panel"; });
    ASSERT_NE (panel, nullptr);

    auto* row = test::findChild<juce::Button> (*panel, [] (juce::Button& b) { return b.getComponentID().isEmpty(); });
    ASSERT_NE (row, nullptr) << "a row for the other instance";
    EXPECT_TRUE (row->getWantsKeyboardFocus());
    EXPECT_FALSE (row->getMouseClickGrabsKeyboardFocus());
}

// A preset that cannot be loaded or saved is said so over the graph, in the editor's language,
// and nothing changes: not the parameters, not the preset name, not the selection.
TEST_F (EditorShell, PresetThatFailsIsSaidAndChangesNothing)
{
    auto editor = open();
    auto* graph = test::findChild<EqDisplay> (*editor, [] (EqDisplay&) { return true; });
    auto* notice = test::findChild<juce::Label> (*editor, [] (juce::Label& l) { return l.getComponentID() == "notice"; });
    ASSERT_NE (graph, nullptr);
    ASSERT_NE (notice, nullptr);

    const auto broken = processor.getUserPresetFolder().getChildFile ("Broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("<PARAMETERS><PARAM id=\"b1_gain\" value=\"3\"/>"));
    const auto unwritable = juce::File ("/proc/vorlen-no-such-folder/Mine.xml");

    struct Case
    {
        Language language;
        const char* loadText;
        const char* saveText;
    };
    for (const Case c : { Case { Language::english, "Could not load the preset \"Broken.xml\"", "Could not save the preset to" },
                          Case { Language::spanish, "No se pudo cargar el preset \"Broken.xml\"", "No se pudo guardar el preset en" } })
    {
        editor->getTooltips().showLanguage (c.language);
        editor->timerCallback();
        processor.setBand (2, [] { BandSettings b; b.used = true; b.gain = 4.0f; return b; }());
        test::ProcessorSeam::setPresetName (processor, "Kept");
        graph->selectOnly (2);
        const auto before = processor.getParameterTree().copyState().createXml()->toString();

        editor->choosePreset (presetmenu::firstUserItem, { broken });
        EXPECT_TRUE (notice->isVisible());
        EXPECT_TRUE (notice->getText().startsWith (c.loadText)) << notice->getText();
        EXPECT_EQ (graph->getSelection(), std::vector<int> { 2 });

        editor->savePresetAs (unwritable);
        EXPECT_TRUE (notice->getText().startsWith (c.saveText)) << notice->getText();
        EXPECT_EQ (processor.getPresetName(), "Kept");
        EXPECT_EQ (processor.getParameterTree().copyState().createXml()->toString(), before);
    }

    // It goes by itself after a few seconds.
    for (int tick = 0; tick < 200; ++tick)
        editor->timerCallback();
    EXPECT_FALSE (notice->isVisible());
}

//==============================================================================
TEST_F (EditorShell, HeaderPillsDriveTheProcessorAndFollowItWithinOneTick)
{
    auto editor = open();
    auto* a = findPill (*editor, "A");
    auto* b = findPill (*editor, "B");
    auto* copy = findPill (*editor, "A>B");
    ASSERT_TRUE (a != nullptr && b != nullptr && copy != nullptr);
    EXPECT_TRUE (a->getToggleState());

    parameter ("output").setValueNotifyingHost (parameter ("output").convertTo0to1 (-6.0f));
    click (*copy);
    EXPECT_TRUE (test::ProcessorSeam::abSlot (processor, 1).isValid()) << "A>B stores the current setting into B";
    EXPECT_EQ (processor.getCurrentAB(), 0);

    parameter ("output").setValueNotifyingHost (parameter ("output").convertTo0to1 (3.0f));
    click (*b);
    EXPECT_EQ (processor.getCurrentAB(), 1);
    EXPECT_FLOAT_EQ (real ("output"), -6.0f) << "B holds the copied setting";
    editor->timerCallback();
    EXPECT_TRUE (b->getToggleState());
    EXPECT_FALSE (a->getToggleState());
    EXPECT_EQ (copy->getButtonText(), "B>A");

    click (*b); // already current: nothing
    EXPECT_EQ (processor.getCurrentAB(), 1);
    click (*a);
    EXPECT_EQ (processor.getCurrentAB(), 0);
    EXPECT_FLOAT_EQ (real ("output"), 3.0f);

    test::ProcessorSeam::setPresetName (processor, "Bright mix");
    editor->timerCallback();
    EXPECT_NE (findPill (*editor, "Bright mix"), nullptr);
}

TEST_F (EditorShell, UndoAndRedoPillsFollowTheHistoryAndActOnIt)
{
    auto editor = open();
    auto* undo = findPill (*editor, "UNDO");
    auto* redo = findPill (*editor, "REDO");
    ASSERT_TRUE (undo != nullptr && redo != nullptr);
    editor->timerCallback();
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());

    // This preset switches band 1 on, so b1_used shows which side of the history step the
    // processor is on. It is an on/off parameter read as a float, hence the comparisons with 0.5.
    processor.loadFactoryPreset (1);
    editor->timerCallback();
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_GT (real ("b1_used"), 0.5f);

    // The click changes the parameters immediately, while the pills are enabled or disabled on the
    // following tick. With the one step undone, UNDO goes off and REDO comes on.
    click (*undo);
    EXPECT_LT (real ("b1_used"), 0.5f);
    editor->timerCallback();
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_TRUE (redo->isEnabled());

    click (*redo);
    EXPECT_GT (real ("b1_used"), 0.5f);
}

TEST_F (EditorShell, BypassLampIsTheBypassParameterBothWays)
{
    auto editor = open();
    auto* lamp = test::findChild<juce::ToggleButton> (*editor, [] (const juce::ToggleButton&) { return true; });
    ASSERT_NE (lamp, nullptr);

    click (*lamp);
    EXPECT_GT (parameter ("bypass").getValue(), 0.5f) << "the host sees the click";

    parameter ("bypass").setValueNotifyingHost (0.0f); // the host switches it back
    editor->timerCallback();
    EXPECT_FALSE (lamp->getToggleState());
}

TEST_F (EditorShell, ShortcutsUndoAndRedoOnlyWithCtrl)
{
    auto editor = open();
    // JUCE's command modifier is Ctrl on Windows and Linux and the Command key on macOS.
    const auto ctrl = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        int key;
        int modifiers;
        bool handled;
        int expectedUsed; // b1_used after the key, starting from the preset loaded (1)
    };
    // The rows form one sequence on one undo history: each starts from the state the row before
    // left, so they cannot be reordered or removed singly. The Z rows without Ctrl begin with the
    // band on, where a wrongly handled undo would turn the 1 into 0.
    const Case cases[] = {
        { 'Z', ctrl, true, 0 },          // undo
        { 'Z', ctrl | shift, true, 1 },  // redo
        { 'Z', ctrl, true, 0 },
        { 'Y', ctrl, true, 1 },          // redo
        { 'Z', ctrl, true, 0 },
        { 'Y', ctrl | shift, true, 1 },  // redo with Shift held
        { 'z', ctrl, true, 0 },          // lower-case key code
        { 'y', ctrl, true, 1 },
        { 'Z', 0, false, 1 },            // not consumed without Ctrl
        { 'Y', 0, false, 1 },
        { 'Z', shift, false, 1 },
        { 'X', ctrl, false, 1 },
    };

    processor.loadFactoryPreset (1);
    for (const auto& c : cases)
    {
        // The text character is 0, so the editor has to recognise the shortcut by key code and
        // modifiers, in upper and lower case.
        const juce::KeyPress key (c.key, juce::ModifierKeys (c.modifiers), 0);
        EXPECT_EQ (editor->keyPressed (key), c.handled) << key.getTextDescription();
        EXPECT_EQ (real ("b1_used") > 0.5f ? 1 : 0, c.expectedUsed) << key.getTextDescription();
    }
}

TEST_F (EditorShell, LanguageReachesTheCaptionsOnTheNextTick)
{
    auto editor = open();
    editor->getTooltips().showLanguage (Language::spanish);
    EXPECT_NE (findPill (*editor, "UNDO"), nullptr) << "not before the tick";
    editor->timerCallback();
    EXPECT_NE (findPill (*editor, "DESHACER"), nullptr);
    EXPECT_NE (findPill (*editor, "REHACER"), nullptr);

    editor->getTooltips().showLanguage (Language::english);
    editor->timerCallback();
    EXPECT_NE (findPill (*editor, "UNDO"), nullptr);
}

TEST_F (EditorShell, MeterFollowsTheOutputLevelInSteps)
{
    auto editor = open();
    auto* vu = test::findChild<QuorvaVuArc> (*editor, [] (const QuorvaVuArc&) { return true; });
    ASSERT_NE (vu, nullptr);

    struct Case
    {
        float left, right, shown;
    };
    // The last value shown carries over from row to row. After -12.0 a level of -11.9 is too small
    // a change and the arc stays, then -11.7 differs from the shown -12.0 by 0.3 and appears. The
    // louder side changes between rows, so both channels are checked.
    const Case cases[] = {
        { -100.0f, -100.0f, -100.0f }, // the first tick always shows
        { -12.0f, -18.0f, -12.0f },    // the louder channel
        { -11.9f, -30.0f, -12.0f },    // a step of 0.1 dB is not shown
        { -30.0f, -11.7f, -11.7f },
    };
    // A block of constant samples at these levels: the flat equaliser passes it on unchanged.
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    // Decibels to linear amplitude: -12 dB becomes about 0.251. At -100 dB and below it returns
    // exact zero, so the first row is true silence.
    const auto amplitude = [] (float db) { return db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f); };
    for (const auto& c : cases)
    {
        // The block is refilled for each row because processBlock works in place and leaves its
        // output in it.
        block.clear();
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            block.setSample (0, i, amplitude (c.left));
            block.setSample (1, i, amplitude (c.right));
        }
        processor.processBlock (block, midi);
        // The tick must follow the block: processing measures the level, and the tick carries it
        // to the arc.
        editor->timerCallback();
        EXPECT_FLOAT_EQ (vu->level, c.shown) << c.left << " / " << c.right;
    }
}

//==============================================================================
TEST_F (EditorShell, ClosingEndsTheSoloTheWatchingAndTheOpenFlag)
{
    auto editor = open();
    EXPECT_TRUE (test::ProcessorSeam::isEditorOpen (processor));
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::match, true);
    editor->timerCallback();
    EXPECT_EQ (InstanceRegistry::instance().watcherCount(), 1);
    processor.setSoloBand (3);

    editor.reset();
    EXPECT_FALSE (test::ProcessorSeam::isEditorOpen (processor));
    EXPECT_EQ (processor.getSoloBand(), -1);
    EXPECT_EQ (InstanceRegistry::instance().watcherCount(), 0);

    // The processor hands out a new editor as often as the host asks.
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> again (processor.createEditor());
        EXPECT_NE (dynamic_cast<QuorvalVorlenEditor*> (again.get()), nullptr);
        EXPECT_TRUE (test::ProcessorSeam::isEditorOpen (processor));
    }
    EXPECT_FALSE (test::ProcessorSeam::isEditorOpen (processor));
}

//==============================================================================
// The A pill is lit (accent tint inside it) while A is current, at any scale.
TEST_F (EditorShell, RendersTheHeaderAtItsScale)
{
    for (const double scale : { 1.0, 1.5 })
    {
        auto editor = open (scale);
        editor->timerCallback();
        const auto s = static_cast<float> (scale);
        // Turns design units into image pixels, so the same points serve both scales: x 642 is
        // pixel 642 at 1.0 and 963 at 1.5.
        const auto probe = [&] (const juce::Image& image, int x, int y) {
            return image.getPixelAt (juce::roundToInt (static_cast<float> (x) * s), juce::roundToInt (static_cast<float> (y) * s));
        };

        const auto withA = test::render (*editor);
        ASSERT_EQ (withA.getWidth(), juce::roundToInt (1280 * s));
        // Both points come from the tested layout: the A pill spans x 636 to 670 and the B pill
        // 674 to 708, both from y 29 to 61. Moving those pills means moving these points.
        const auto litA = probe (withA, 642, 35), plainB = probe (withA, 680, 35);
        // The two limits leave a gap between lit (red above 40) and plain (below 24), so a
        // half-tinted pill passes neither check.
        EXPECT_GT (litA.getRed(), 40) << scale << ": " << litA.toDisplayString (true);
        EXPECT_LT (plainB.getRed(), 24) << scale << ": " << plainB.toDisplayString (true);
        EXPECT_TRUE (test::pixelIs (withA, 1, 1, colourWindow, 3)) << "the window's corner outside the chassis";

        processor.toggleAB();
        editor->timerCallback();
        const auto withB = test::render (*editor);
        EXPECT_LT (probe (withB, 642, 35).getRed(), 24) << scale;
        EXPECT_GT (probe (withB, 680, 35).getRed(), 40) << scale;
        // The processor is shared by both passes, so A is made current again; the second scale
        // starts by expecting A lit.
        processor.toggleAB();
    }
}

// A preset name too long for its pill shows whole on hover, above the pill's hover text, in the
// editor's language.
TEST_F (EditorShell, PresetPillShowsTheWholeNameOnHover)
{
    auto editor = open (1.0);
    auto* pill = test::findChild<juce::Button> (*editor, [] (juce::Button& b) { return b.getComponentID() == "presetButton"; });
    ASSERT_NE (pill, nullptr);
    test::ProcessorSeam::setPresetName (processor, "Hi-hat and cymbals - tame harshness, the long way round");
    editor->timerCallback();
    EXPECT_TRUE (pill->getTooltip().startsWith ("Hi-hat and cymbals - tame harshness, the long way round\n"));
    EXPECT_TRUE (pill->getTooltip().endsWith (textFor (hovertexts::presetButton, Language::english)));
    editor->getTooltips().showLanguage (Language::spanish);
    editor->timerCallback();
    EXPECT_TRUE (pill->getTooltip().endsWith (textFor (hovertexts::presetButton, Language::spanish)));
}

// The resize grip in the window's corner is the product's (dim ribs), not the framework's grey one.
TEST_F (EditorShell, ResizeGripIsDrawnInTheDesignsColours)
{
    auto editor = open (1.0);
    juce::Component* grip = nullptr;
    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            grip = child;
    ASSERT_NE (grip, nullptr);
    const auto image = test::render (*editor);
    const auto area = grip->getBounds();
    int ribs = 0, grey = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            ribs += test::pixelIs (image, x, y, colourDim, 40) ? 1 : 0;
            grey += test::pixelIs (image, x, y, juce::Colours::lightgrey, 12) ? 1 : 0;
        }
    EXPECT_GT (ribs, 5);
    EXPECT_EQ (grey, 0);
}

} // namespace
} // namespace vorlen
