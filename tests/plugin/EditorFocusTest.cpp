// The editor on a real (virtual) X display driven through its window's key and mouse handling,
// as a user at the keyboard drives it: where Tab goes, where the focus is after a click or a
// typed value, and what a screen reader is told. Run under xvfb-run with the editor tests.
#include "display/EqDisplay.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/UiProperties.h"
#include "support/ScratchHome.h"
#include "XlibAsHosts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>


namespace editor_focus
{
namespace
{

using vorlen::test::ScratchHome;
using K = juce::KeyPress;

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

// Every control a user can reach: visible and enabled down from the content.
void reachable (juce::Component& parent, std::vector<juce::Component*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible() || ! child->isEnabled())
            continue;
        if (dynamic_cast<vorlen::EqDisplay*> (child) != nullptr || isControl (*child))
            found.push_back (child);
        else
            reachable (*child, found);
    }
}

struct EditorWindow
{
    EditorWindow (float scale, vorlen::Language language, juce::Point<int> size = { 1280, 860 })
    {
        vorlen::test::prepareXlibAsAHostDoes();
        processor.setUiProperty (vorlen::ui::uiScale, double (scale));
        processor.loadFactoryPreset (6);
        editor = std::make_unique<vorlen::QuorvalVorlenEditor> (processor);
        editor->setUiScale (scale, size.x, size.y);
        editor->getTooltips().showLanguage (language);
        editor->addToDesktop (0);
        editor->setVisible (true);
        graph = findGraph (editor->getContent());
        runMessageLoop (200);
        graph->selectOnly (1);
        editor->timerCallback();
        focusGraph();
    }

    static vorlen::EqDisplay* findGraph (juce::Component& content)
    {
        for (auto* child : content.getChildren())
            if (auto* display = dynamic_cast<vorlen::EqDisplay*> (child))
                return display;
        return nullptr;
    }

    // Focus changes reach the window through the X server: wait for them, within a bound.
    bool waitFor (const std::function<bool()>& condition)
    {
        for (int waited = 0; ! condition() && waited < 3000; waited += 20)
            runMessageLoop (20);
        return condition();
    }

    void focusGraph()
    {
        graph->grabKeyboardFocus();
        ASSERT_TRUE (waitFor ([this] { return graph->hasKeyboardFocus (false); })) << "the window takes the focus";
    }

    bool press (const K& key)
    {
        const bool used = editor->getPeer()->handleKeyPress (key);
        editor->timerCallback();
        return used;
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            press (K (c, {}, c));
    }

    // A real click through the window, where the component is drawn.
    void click (juce::Component& target)
    {
        auto* peer = editor->getPeer();
        const auto where = peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, {},
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        editor->timerCallback();
    }

    juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    ScratchHome home;
    vorlen::QuorvalVorlenProcessor processor;
    std::unique_ptr<vorlen::QuorvalVorlenEditor> editor;
    vorlen::EqDisplay* graph = nullptr;
};

struct Look
{
    float scale;
    vorlen::Language language;
    juce::Point<int> size; // the window's, in design units
};

class EditorFocus : public testing::TestWithParam<Look>
{
};

// Tab visits every visible, enabled control once, in reading order, and comes round to where it
// started; Shift+Tab goes the same way back.
TEST_P (EditorFocus, TabVisitsEveryControlOnceInReadingOrder)
{
    EditorWindow window (GetParam().scale, GetParam().language, GetParam().size);
    std::vector<juce::Component*> expected;
    reachable (window.editor->getContent(), expected);

    std::vector<juce::Component*> visited { window.focused() };
    for (size_t step = 0; step <= expected.size() + 2; ++step)
    {
        window.press (K (K::tabKey, {}, 0));
        if (window.focused() == visited.front())
            break;
        visited.push_back (window.focused());
    }
    ASSERT_EQ (window.focused(), window.graph) << "round again to the graph";
    for (auto* c : expected)
        EXPECT_EQ (std::count (visited.begin(), visited.end(), c), 1) << c->getName() << " " << c->getComponentID();
    EXPECT_EQ (visited.size(), expected.size());

    // Reading order: the header's pills, the graph, the band strip, the global strip; inside a
    // strip, columns left to right.
    const auto& content = window.editor->getContent();
    const auto partOf = [&] (juce::Component* c) {
        while (c->getParentComponent() != &content)
            c = c->getParentComponent();
        return c;
    };
    const auto place = [&] (juce::Component* c) { return content.getLocalArea (c, c->getLocalBounds()); };
    std::map<juce::String, size_t> firstOfPart;
    for (size_t i = 0; i < visited.size(); ++i)
        firstOfPart.emplace (partOf (visited[i])->getName(), i);
    EXPECT_LT (firstOfPart.at ("graph"), firstOfPart.at ("band strip"));
    EXPECT_LT (firstOfPart.at ("band strip"), firstOfPart.at ("global controls strip"));
    for (size_t i = 1; i < visited.size(); ++i)
        if (partOf (visited[i]) == partOf (visited[i - 1]) && partOf (visited[i])->getName() == "band strip")
        {
            EXPECT_GE (place (visited[i]).getX(), place (visited[i - 1]).getX()) << visited[i]->getName();
        }
    const auto indexOf = [&] (const char* id) {
        const auto it = std::find_if (visited.begin(), visited.end(), [id] (auto* c) { return c->getComponentID() == id; });
        return static_cast<size_t> (it - visited.begin());
    };
    EXPECT_LT (indexOf ("modeBox"), indexOf ("characterBox"));
    EXPECT_LT (indexOf ("characterBox"), indexOf ("resolutionBox"));
    EXPECT_LT (indexOf ("analyzerButton"), indexOf ("matchButton"));
    EXPECT_LT (indexOf ("scaleKnob"), indexOf ("panKnob"));
    // The header is one row, left to right, however its pills' tops differ.
    EXPECT_LT (indexOf ("presetButton"), indexOf ("sizeButton"));
    EXPECT_NE (dynamic_cast<juce::ToggleButton*> (visited.back()), nullptr) << "the bypass lamp, rightmost in the header, ends the round";

    std::vector<juce::Component*> back { window.focused() };
    for (size_t step = 1; step < visited.size(); ++step)
    {
        window.press (K (K::tabKey, juce::ModifierKeys::shiftModifier, 0));
        back.push_back (window.focused());
    }
    std::reverse (back.begin() + 1, back.end());
    EXPECT_EQ (back, visited);
}

INSTANTIATE_TEST_SUITE_P (ScalesAndLanguages, EditorFocus,
                          testing::Values (Look { 1.0f, vorlen::Language::english, { 1280, 860 } },
                                          Look { 1.5f, vorlen::Language::spanish, { 1040, 720 } }));

// A typed frequency, ended by Enter or by Esc, gives the keys back to the graph, where Ctrl+Z
// undoes the edit; a click on a knob or a pill leaves the focus where it was; Esc in a control
// sends it back to the graph; the ring follows a control reached by Tab.
TEST (EditorFocusOnScreen, TheKeysComeBackToTheGraph)
{
    EditorWindow window (1.0f, vorlen::Language::english);
    const float before = window.processor.getBand (1).frequency;

    ASSERT_TRUE (window.press (K (K::returnKey, {}, 0))) << "Enter types the frequency";
    ASSERT_NE (dynamic_cast<juce::TextEditor*> (window.focused()), nullptr);
    window.type ("500");
    // The text box tells its owner of Enter and Esc through a message.
    const auto backAtTheGraph = [&] { return window.focused() == window.graph; };
    window.press (K (K::returnKey, {}, 0));
    window.waitFor (backAtTheGraph);
    EXPECT_NEAR (window.processor.getBand (1).frequency, 500.0f, 0.5f);
    EXPECT_EQ (window.focused(), window.graph);
    window.press (K ('Z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_NEAR (window.processor.getBand (1).frequency, before, 0.01f);

    window.press (K (K::returnKey, {}, 0));
    window.type ("2000");
    window.press (K (K::escapeKey, {}, 0));
    window.waitFor (backAtTheGraph);
    EXPECT_NEAR (window.processor.getBand (1).frequency, before, 0.01f) << "Esc keeps the value";
    EXPECT_EQ (window.focused(), window.graph);

    juce::Component* knob = nullptr;
    juce::Component* pill = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& parent) {
        for (auto* c : parent.getChildren())
        {
            if (c->getComponentID() == "outputKnob")
                knob = c;
            if (c->getComponentID() == "pianoButton")
                pill = c;
            find (*c);
        }
    };
    find (window.editor->getContent());
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (pill, nullptr);
    window.click (*knob);
    EXPECT_EQ (window.focused(), window.graph);
    window.click (*pill);
    EXPECT_EQ (window.focused(), window.graph);
    window.click (*pill);

    // A click elsewhere ends the typing too, keeping what was typed.
    window.press (K (K::returnKey, {}, 0));
    window.type ("800");
    window.click (*pill);
    window.waitFor (backAtTheGraph);
    EXPECT_EQ (window.focused(), window.graph);
    EXPECT_NEAR (window.processor.getBand (1).frequency, 800.0f, 0.5f);
    window.click (*pill);

    window.press (K (K::tabKey, {}, 0));
    auto* reached = window.focused();
    ASSERT_NE (reached, window.graph);
    window.editor->timerCallback();
    auto& content = window.editor->getContent();
    const auto ring = std::find_if (content.getChildren().begin(), content.getChildren().end(), [] (auto* c) {
        return dynamic_cast<vorlen::FocusRing*> (c) != nullptr;
    });
    ASSERT_NE (ring, content.getChildren().end());
    EXPECT_TRUE ((*ring)->isVisible());
    EXPECT_TRUE ((*ring)->getBounds().contains (content.getLocalArea (reached, reached->getLocalBounds())));
    const auto image = content.createComponentSnapshot ((*ring)->getBounds(), false);
    EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 1).getRed(), juce::Colour (vorlen::productAccents.light).getRed()) << "the accent ring";

    // The graph's keys do nothing while another control has the focus; the host gets them.
    const auto usedBands = [&window] {
        int used = 0;
        for (int slot = 0; slot < vorlen::kNumBands; ++slot)
            used += window.processor.getBand (slot).used ? 1 : 0;
        return used;
    };
    const int bandsBefore = usedBands();
    EXPECT_FALSE (window.press (K ('N', {}, 'n')));
    EXPECT_EQ (usedBands(), bandsBefore) << "no band was made";

    window.press (K (K::escapeKey, {}, 0));
    EXPECT_EQ (window.focused(), window.graph);
    window.editor->timerCallback();
    EXPECT_FALSE ((*ring)->isVisible()) << "no ring after a return by Esc: the focus came back without Tab";
}

// What a screen reader is told of every control shown: a title in the language, and for knobs
// the value text the strip's read-out shows; the graph's children are the bands in use.
TEST_P (EditorFocus, EveryControlHasATitleAndTheShownValue)
{
    EditorWindow window (GetParam().scale, GetParam().language, GetParam().size);
    window.editor->showSidePanel (vorlen::QuorvalVorlenEditor::SidePanel::match, true);
    std::vector<juce::Component*> controls;
    reachable (window.editor->getContent(), controls);
    for (auto* c : controls)
    {
        auto* handler = c->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << c->getComponentID();
        EXPECT_TRUE (handler->getTitle().isNotEmpty()) << c->getName() << " " << c->getComponentID();
        if (auto* knob = dynamic_cast<juce::Slider*> (c))
        {
            ASSERT_NE (handler->getValueInterface(), nullptr);
            const auto shown = knob->getTextFromValue (knob->getValue());
            EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), shown) << handler->getTitle();
            for (auto* box : knob->getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (box))
                {
                    EXPECT_EQ (label->getText(), shown) << handler->getTitle() << ": the value box shows the same";
                }
            }
        }
        if (auto* box = dynamic_cast<juce::ComboBox*> (c))
        {
            EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), box->getText()) << handler->getTitle();
        }
    }

    auto* graphHandler = window.graph->getAccessibilityHandler();
    ASSERT_NE (graphHandler, nullptr);
    EXPECT_EQ (graphHandler->getRole(), juce::AccessibilityRole::group);
    int used = 0;
    for (int slot = 0; slot < vorlen::kNumBands; ++slot)
        used += window.processor.getBand (slot).used ? 1 : 0;
    const auto children = graphHandler->getChildren();
    EXPECT_EQ ((int) children.size(), used);
    for (auto* child : children)
        EXPECT_TRUE (child->getTitle().startsWith (GetParam().language == vorlen::Language::english ? "Band " : "Banda "))
            << child->getTitle();
}

} // namespace
} // namespace editor_focus
