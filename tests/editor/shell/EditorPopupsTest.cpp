// Menus and knob value bubbles on a real editor, without a display: menus open inside the
// editor in its look and feel at every scale, and every knob without a text box shows its
// value while held, returns to its default on a double-click and turns finely with Ctrl or Shift.
#include "EditorTestSupport.h"
#include "HeadlessScreen.h"
#include "RenderSupport.h"

#include "editor/look/QuorvaPalette.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "editor/widgets/QuorvaKnob.h"
#include "processor/UiProperties.h"
#include "support/MouseEvents.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace vorlen
{
namespace
{

struct EditorPopups : testing::Test
{
    EditorPopups() { snapshot::ensureScreen(); }

    ~EditorPopups() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    QuorvalVorlenEditor& open (double scale)
    {
        processor.setUiProperty (ui::uiScale, scale);
        editor = std::make_unique<QuorvalVorlenEditor> (processor);
        return *editor;
    }

    template <typename Control>
    Control& find (const juce::String& id)
    {
        auto* found = test::findChild<Control> (*editor, [&id] (const juce::Component& c) { return c.getComponentID() == id; });
        if (found == nullptr)
            throw std::runtime_error ("no " + id.toStdString());
        return *found;
    }

    static juce::MouseEvent pointer (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1)
    {
        return test::mouseEventOn (c, at, mods, c.getLocalBounds().getCentre().toFloat(), clicks);
    }

    // A press at the knob's centre, a drag upwards by the distance, a release; the modifiers
    // held throughout.
    static void drag (juce::Slider& knob, float up, juce::ModifierKeys held = {})
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto pressed = held.withFlags (juce::ModifierKeys::leftButtonModifier);
        knob.mouseEnter (pointer (knob, centre, held));
        knob.mouseDown (pointer (knob, centre, pressed));
        knob.mouseDrag (pointer (knob, centre.translated (0.0f, -up), pressed));
        knob.mouseUp (pointer (knob, centre.translated (0.0f, -up), held));
        knob.mouseExit (pointer (knob, centre, held));
    }

    static void doubleClick (juce::Slider& knob)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto left = juce::ModifierKeys::leftButtonModifier;
        knob.mouseEnter (pointer (knob, centre, {}));
        knob.mouseDown (pointer (knob, centre, left));
        knob.mouseUp (pointer (knob, centre, {}));
        knob.mouseDown (pointer (knob, centre, left, 2));
        knob.mouseDoubleClick (pointer (knob, centre, left, 2));
        knob.mouseUp (pointer (knob, centre, {}, 2));
        knob.mouseExit (pointer (knob, centre, {}));
    }

    void set (const char* parameterId, float value)
    {
        auto& parameter = *processor.getParameterTree().getParameter (parameterId);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    float real (const char* parameterId) { return processor.getParameterTree().getRawParameterValue (parameterId)->load(); }

    test::ScratchHome home;
    QuorvalVorlenProcessor processor;
    std::unique_ptr<QuorvalVorlenEditor> editor;
};

// The size and preset menus, the graph's options menu and the combo boxes' lists, opened by
// clicking them, at several scales and in both languages: the menu is a child of the editor's
// content and inside it, its background is the control colour and its highlighted row (after the
// down key) the deep accent.
TEST_F (EditorPopups, MenusOpenInsideTheEditorInItsColours)
{
    struct Case
    {
        const char* button;
        double scale;
        Language language;
    };
    const Case cases[] = {
        { "sizeButton", 1.0, Language::english },
        { "presetButton", 1.0, Language::spanish },
        { "sizeButton", 1.5, Language::spanish },
        { "presetButton", 0.75, Language::english },
        { "analyzerButton", 1.0, Language::english },
        { "analyzerButton", 1.25, Language::spanish },
        { "modeBox", 1.5, Language::spanish },
        { "rangeBox", 0.75, Language::english },
        { "shapeBox", 1.0, Language::english },
        { "placementBox", 2.0, Language::spanish },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " at " + juce::String (c.scale));
        auto& shell = open (c.scale);
        shell.getTooltips().showLanguage (c.language);
        // The band strip's boxes show with a band: the last of a full set, whose lists open
        // near the window's bottom edge.
        for (int slot = 0; slot < kNumBands; ++slot)
            processor.setBand (slot, BandSettings::make (shapeBell, 100.0f + 100.0f * float (slot)));
        test::findChild<EqDisplay> (shell, [] (auto&) { return true; })->selectOnly (kNumBands - 1);
        shell.timerCallback();
        test::mouseClick (find<juce::Component> (c.button));
        // A combo box opens its list from a message.
        for (int waited = 0; juce::Component::getCurrentlyModalComponent() == nullptr && waited < 1000; waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        auto* menu = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (menu, nullptr) << "no menu opened";
        EXPECT_EQ (menu->getParentComponent(), &shell.getContent());
        EXPECT_TRUE (shell.getContent().getLocalBounds().contains (menu->getBounds())) << menu->getBounds().toString();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        const auto image = test::render (shell);
        const auto area = shell.getLocalArea (menu, menu->getLocalBounds()).toFloat();
        const auto scale = static_cast<float> (c.scale);
        const int x = juce::roundToInt (area.getX() + 8.0f * scale);
        if (juce::String (c.button).endsWith ("Box"))
        {
            // A list opens on its current item, highlighted; down the left margin the rest is
            // plain background.
            int background = 0, highlighted = 0, rows = 0;
            for (int y = juce::roundToInt (area.getY() + 6.0f * scale); y < juce::roundToInt (area.getBottom() - 6.0f * scale); ++y, ++rows)
            {
                background += test::pixelIs (image, x, y, colourControl, 6) ? 1 : 0;
                highlighted += test::pixelIs (image, x, y, juce::Colour (productAccents.deep), 6) ? 1 : 0;
            }
            EXPECT_GT (background, rows / 2);
            EXPECT_GT (highlighted, 0);
        }
        else
        {
            // The first row starts below the menu's border; the last row's left margin is plain background.
            EXPECT_TRUE (test::pixelIs (image, x, juce::roundToInt (area.getY() + 12.0f * scale), juce::Colour (productAccents.deep), 6));
            EXPECT_TRUE (test::pixelIs (image, x, juce::roundToInt (area.getBottom() - 8.0f * scale), colourControl, 6));
        }

        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

// Tips scale with the editor and show beside the control they describe, never over it: below
// it, or above where the window has no room (the global strip's help button).
TEST_F (EditorPopups, TooltipsScaleWithTheEditorAndStayClearOfTheirControl)
{
    float heightAtOne = 0.0f;
    for (const double scale : { 1.0, 1.5, 2.0 })
    {
        SCOPED_TRACE (scale);
        auto& shell = open (scale);
        auto& tips = shell.getTooltips().getWindow();
        EXPECT_EQ (tips.getParentComponent(), &shell.getContent());
        for (const char* id : { "helpButton", "presetButton", "outputKnob" })
        {
            auto& control = find<juce::Component> (id);
            // Asked as the window asks when the pointer rests (it answers only a foreground app).
            tips.getTipFor (control);
            const auto text = dynamic_cast<juce::TooltipClient&> (control).getTooltip();
            ASSERT_TRUE (text.isNotEmpty()) << id;
            tips.displayTip (control.localPointToGlobal (control.getLocalBounds().getCentre()), text);
            const auto tip = tips.getBounds();
            EXPECT_FALSE (tip.intersects (shell.getContent().getLocalArea (&control, control.getLocalBounds())))
                << id << " " << tip.toString();
            EXPECT_TRUE (shell.getContent().getLocalBounds().contains (tip)) << id;
            if (juce::String (id) == "helpButton")
            {
                const float height = shell.getLocalArea (&tips, tips.getLocalBounds()).toFloat().getHeight();
                if (scale == 1.0)
                    heightAtOne = height;
                EXPECT_NEAR (height, heightAtOne * float (scale), 2.0f) << "the tip's text grows with the editor";
            }
            tips.hideTip();
        }
        editor.reset();
    }
}

struct KnobCase
{
    const char* id;
    const char* parameter; // nullptr: a knob of the Match panel, not a parameter
    float value;
    const char* text;
    float defaultValue;
};

const KnobCase knobCases[] = {
    { "scaleKnob", "gainScale", 50.0f, "50 %", 100.0f },
    { "attackKnob", "attack", 5.0f, "5.0 ms", 10.0f },
    { "releaseKnob", "release", 300.0f, "300 ms", 120.0f },
    { "outputKnob", "output", -1.5f, "-1.5 dB", 0.0f },
    { "panKnob", "pan", -25.0f, "L25", 0.0f },
    { "bandsSlider", nullptr, 5.0f, "5", 8.0f },
    { "amountSlider", nullptr, 40.0f, "40 %", 100.0f },
};

// The knob of the case, set to the case's value (through its parameter where it has one).
QuorvaKnob& turnTo (EditorPopups& test, const KnobCase& c)
{
    auto& knob = test.find<QuorvaKnob> (c.id);
    if (c.parameter != nullptr)
        test.set (c.parameter, c.value);
    else
        knob.setValue (c.value, juce::sendNotificationSync);
    return knob;
}

// Held, each knob shows a bubble inside its strip or panel with its value text; the bubble goes
// with the release.
TEST_F (EditorPopups, EveryKnobShowsItsValueWhileHeld)
{
    auto& shell = open (1.0);
    shell.showSidePanel (QuorvalVorlenEditor::SidePanel::match, true);
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.id);
        auto& knob = turnTo (*this, c);
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        knob.mouseEnter (pointer (knob, centre, {}));
        knob.mouseDown (pointer (knob, centre, juce::ModifierKeys::leftButtonModifier));
        auto* bubble = knob.getCurrentPopupDisplay();
        ASSERT_NE (bubble, nullptr);
        EXPECT_EQ (bubble->getParentComponent(), &shell.getContent());
        EXPECT_TRUE (bubble->isVisible());
        // Its body (inside the margin the framework's bubble keeps for its arrow) is clear of
        // the knob and of the captions around it.
        const auto& content = shell.getContent();
        const auto body = bubble->getBounds().reduced (12);
        EXPECT_FALSE (body.intersects (content.getLocalArea (&knob, knob.getLocalBounds()))) << body.toString();
        auto* owner = knob.getParentComponent();
        EXPECT_TRUE (content.getLocalArea (owner, owner->getLocalBounds()).contains (body)) << "inside the knob's strip or panel";
        for (auto* sibling : knob.getParentComponent()->getChildren())
        {
            if (auto* caption = dynamic_cast<juce::Label*> (sibling); caption != nullptr && caption->isVisible()
                                                                      && caption->getText().isNotEmpty())
            {
                EXPECT_FALSE (body.intersects (content.getLocalArea (caption, caption->getLocalBounds()))) << caption->getText();
            }
        }
        // It points at its knob: painted between its body and the knob, not on its far side.
        const auto image = bubble->createComponentSnapshot (bubble->getLocalBounds(), true, 1.0f);
        const bool onTheLeft = bubble->getBounds().getCentreX() < content.getLocalArea (&knob, knob.getLocalBounds()).getCentreX();
        const int nearX = onTheLeft ? image.getWidth() - 12 : 11, farX = image.getWidth() - 1 - nearX;
        EXPECT_GT (image.getPixelAt (nearX, image.getHeight() / 2).getAlpha(), 200) << "a point towards the knob";
        EXPECT_LT (image.getPixelAt (farX, image.getHeight() / 2).getAlpha(), 40) << "only the bubble's shadow";
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), juce::String (c.text));
        knob.mouseUp (pointer (knob, centre, {}));
        knob.mouseExit (pointer (knob, centre, {}));
        EXPECT_EQ (knob.getCurrentPopupDisplay(), nullptr);
    }
}

// A double-click returns each knob to its default; for a parameter that is one undo step.
TEST_F (EditorPopups, DoubleClickReturnsEachKnobToItsDefault)
{
    auto& shell = open (1.0);
    shell.showSidePanel (QuorvalVorlenEditor::SidePanel::match, true);
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.id);
        auto& knob = turnTo (*this, c);
        processor.recordPendingParameterChanges();
        processor.getUndoManager().clearUndoHistory();

        doubleClick (knob);
        EXPECT_NEAR (knob.getValue(), c.defaultValue, 1e-3);
        if (c.parameter == nullptr)
            continue;
        EXPECT_NEAR (real (c.parameter), c.defaultValue, 1e-3);
        ASSERT_TRUE (processor.getUndoManager().canUndo());
        processor.getUndoManager().undo();
        EXPECT_NEAR (real (c.parameter), c.value, 1e-3) << "one undo takes the reset back";
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "the reset was one step";
    }
}

// The same drag moves a knob a tenth as far with Ctrl or Shift held.
TEST_F (EditorPopups, CtrlOrShiftTurnsAKnobFinely)
{
    open (1.0);
    auto& knob = find<QuorvaKnob> ("outputKnob");
    const auto moved = [&] (juce::ModifierKeys held) {
        set ("output", 0.0f);
        drag (knob, 40.0f, held);
        return real ("output");
    };
    const float plain = moved ({});
    const float ctrl = moved (juce::ModifierKeys::ctrlModifier);
    const float shift = moved (juce::ModifierKeys::shiftModifier);
    EXPECT_GT (plain, 5.0f);
    EXPECT_NEAR (ctrl, plain / 10.0f, 0.05f);
    EXPECT_NEAR (shift, plain / 10.0f, 0.05f);
}

} // namespace
} // namespace vorlen
