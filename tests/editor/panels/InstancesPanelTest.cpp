// The Instances panel on real processors registered in this process: its rows follow the
// registry (order, renaming without rebuilding, instances coming and going), choosing through
// the framework's mouse events, NONE, the row limit, COLLISIONS and its "UI" property, and both
// languages.
#include "EditorTestSupport.h"
#include "RenderSupport.h"

#include "editor/panels/InstancesPanel.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"
#include "support/ScratchHome.h"
#include "support/MouseEvents.h"
#include "support/ProcessorSeam.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vorlen;

namespace
{

juce::String defaultName (const QuorvalVorlenProcessor& p)
{
    return "Vorlen " + juce::String (p.getRegistryId());
}

juce::StringArray names (std::initializer_list<juce::String> texts)
{
    juce::StringArray array;
    for (const auto& text : texts)
        array.add (text);
    return array;
}

// This instance's panel (252 x 300, its size in the side column) with the editor's look and feel,
// and as many other instances as a test asks for.
struct InstancesPanelTest : testing::Test
{
    InstancesPanelTest()
    {
        host.setLookAndFeel (&lookAndFeel);
        host.setSize (252, 300);
        host.addAndMakeVisible (panel);
        panel.setBounds (host.getLocalBounds());
        panel.onSelectionChanged = [this] { ++selectionCalls; };
    }

    ~InstancesPanelTest() override { host.setLookAndFeel (nullptr); }

    QuorvalVorlenProcessor& addOther()
    {
        others.push_back (std::make_unique<QuorvalVorlenProcessor>());
        return *others.back();
    }

    void addOthers (int count)
    {
        for (int i = 0; i < count; ++i)
            addOther();
    }

    juce::Viewport& rowList() { return find<juce::Viewport> ("rowList"); }

    // The row pills, in order (the panel's own pills carry ids and sit outside the list).
    std::vector<QuorvaPillButton*> rows()
    {
        std::vector<QuorvaPillButton*> found;
        if (auto* holder = rowList().getViewedComponent())
            for (auto* child : holder->getChildren())
                if (auto* pill = dynamic_cast<QuorvaPillButton*> (child); pill != nullptr && pill->getComponentID().isEmpty())
                    found.push_back (pill);
        return found;
    }

    // Whether the row shows whole in the list's visible part.
    bool inView (juce::Component& row) { return rowList().getViewArea().contains (row.getBounds()); }

    void wheelDown()
    {
        auto& list = rowList();
        const auto at = list.getLocalBounds().getCentre().toFloat();
        const auto event = test::mouseEventOn (list, at);
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = -0.25f;
        list.mouseWheelMove (event, wheel);
    }

    juce::StringArray rowTexts()
    {
        juce::StringArray texts;
        for (auto* row : rows())
            texts.add (row->getButtonText());
        return texts;
    }

    template <typename Control>
    Control& find (const char* id)
    {
        auto* control = dynamic_cast<Control*> (panel.findChildWithID (id));
        if (control == nullptr)
            throw std::runtime_error (std::string ("no control ") + id);
        return *control;
    }

    juce::Button& button (const char* id) { return find<juce::Button> (id); }
    juce::String label (const char* id) { return find<juce::Label> (id).getText(); }


    // The language switch writes the per-user language file.
    test::ScratchHome home;
    InstanceRegistry& registry = InstanceRegistry::instance();
    QuorvalVorlenProcessor self;
    std::vector<std::unique_ptr<QuorvalVorlenProcessor>> others;
    QuorvaLookAndFeel lookAndFeel { productAccents };
    juce::Component host;
    QuorvaTooltips tooltips { host };
    Readings readings { self };
    ViewSettings view { self };
    InstancesPanel panel { readings, view, tooltips };
    int selectionCalls = 0;
};

TEST_F (InstancesPanelTest, RowsFollowTheRegistryInOrderAndRenameInPlace)
{
    addOthers (4);
    // Instances on tracks 2, 3 and 5 of a project: the fourth was removed.
    others.erase (others.begin() + 2);
    panel.refreshList (Language::english);
    EXPECT_EQ (rowTexts(), names ({ defaultName (*others[0]), defaultName (*others[1]), defaultName (*others[2]) }));
    EXPECT_EQ (label ("infoLabel"), "");

    // The host names the second one's track; its next publish (someone watches) renames it.
    const auto before = rows();
    registry.setWatching (self.getRegistryId(), true);
    juce::AudioProcessor::TrackProperties track;
    track.name = "Lead vocal";
    others[1]->updateTrackProperties (track);
    others[1]->timerCallback();
    panel.refreshList (Language::english);
    registry.setWatching (self.getRegistryId(), false);
    EXPECT_EQ (rows(), before) << "renaming does not rebuild the rows";
    EXPECT_EQ (rowTexts(), names ({ defaultName (*others[0]), "Lead vocal", defaultName (*others[2]) }));

    // Instances coming and going rebuild them, in registration order.
    others.erase (others.begin());
    auto& newest = addOther();
    panel.refreshList (Language::english);
    EXPECT_EQ (rowTexts(), names ({ "Lead vocal", defaultName (*others[1]), defaultName (newest) }));
}

TEST_F (InstancesPanelTest, ChoosingARowAndNone)
{
    addOthers (3);
    panel.refreshList (Language::english);
    EXPECT_EQ (panel.getSelectedId(), 0);
    EXPECT_TRUE (button ("noneButton").getToggleState()) << "nothing chosen";

    test::mouseClick (*rows()[1]);
    EXPECT_EQ (selectionCalls, 1);
    EXPECT_EQ (panel.getSelectedId(), others[1]->getRegistryId());
    EXPECT_TRUE (rows()[1]->getToggleState()) << "lit at once";
    EXPECT_FALSE (rows()[0]->getToggleState());
    EXPECT_FALSE (button ("noneButton").getToggleState());
    EXPECT_FALSE (rows()[1]->getClickingTogglesState()) << "a second click keeps the choice";
    test::mouseClick (*rows()[1]);
    EXPECT_EQ (panel.getSelectedId(), others[1]->getRegistryId());

    // Hidden and shown again, as the INSTANCES pill does: the choice stays lit.
    panel.setVisible (false);
    panel.setVisible (true);
    panel.refreshList (Language::english);
    EXPECT_TRUE (rows()[1]->getToggleState());
    EXPECT_FALSE (button ("noneButton").getToggleState());

    test::mouseClick (button ("noneButton"));
    EXPECT_EQ (selectionCalls, 3);
    EXPECT_EQ (panel.getSelectedId(), 0);
    EXPECT_TRUE (button ("noneButton").getToggleState());
    EXPECT_FALSE (rows()[1]->getToggleState());

    // The chosen instance closes: its row goes, the id stays (the graph finds no entry for it).
    test::mouseClick (*rows()[2]);
    const int chosen = others[2]->getRegistryId();
    others.pop_back();
    panel.refreshList (Language::english);
    EXPECT_EQ (rows().size(), 2u);
    EXPECT_EQ (panel.getSelectedId(), chosen);
    EXPECT_FALSE (button ("noneButton").getToggleState());
}

TEST_F (InstancesPanelTest, RowsStackAndScrollWhenTheyDoNotFit)
{
    struct Case
    {
        int instances;
        bool scrolls;
        int rowWidth;
    };
    // At height 300 seven rows fit; more make a scroll bar, and the rows make room for it.
    const Case cases[] = { { 0, false, 232 }, { 1, false, 232 }, { 7, false, 232 }, { 9, true, 222 } };
    for (const auto& c : cases)
    {
        others.clear();
        addOthers (c.instances);
        panel.refreshList (Language::english);
        ASSERT_EQ ((int) rows().size(), c.instances);
        EXPECT_GE (rowList().getY(), button ("noneButton").getBottom() + 4);
        EXPECT_LE (rowList().getBottom(), button ("collisionsButton").getY() - 6);
        EXPECT_EQ (rowList().getVerticalScrollBar().isVisible(), c.scrolls) << c.instances << " instances";

        juce::Rectangle<int> previous;
        for (auto* row : rows())
        {
            EXPECT_EQ (row->getHeight(), 24);
            EXPECT_EQ (row->getWidth(), c.rowWidth);
            if (! previous.isEmpty())
            {
                EXPECT_EQ (row->getY(), previous.getBottom() + 4) << "rows stack with a gap of 4";
            }
            previous = row->getBounds();
        }
    }

    // A panel squeezed to nothing lays out without negative sizes.
    panel.setBounds (0, 0, 12, 10);
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

// With 20 other instances every row can be scrolled into view with the wheel and chosen, and
// a chosen row is kept in view when the list is laid out again.
TEST_F (InstancesPanelTest, TwentyInstancesAreEachReachableAndChoosable)
{
    addOthers (20);
    panel.refreshList (Language::english);
    ASSERT_EQ (rows().size(), 20u);
    EXPECT_FALSE (inView (*rows().back())) << "the last rows start out of view";

    for (size_t i = 0; i < others.size(); ++i)
    {
        auto& row = *rows()[i];
        for (int turns = 0; turns < 100 && ! inView (row); ++turns)
            wheelDown();
        ASSERT_TRUE (inView (row)) << "row " << i << " cannot be scrolled to";
        test::mouseClick (row);
        EXPECT_EQ (panel.getSelectedId(), others[i]->getRegistryId()) << "row " << i;
        EXPECT_TRUE (row.getToggleState()) << "row " << i;
    }

    rowList().setViewPosition (0, 0);
    panel.setBounds (0, 0, 252, 320);
    EXPECT_TRUE (inView (*rows().back())) << "the chosen row comes back into view";
}

TEST_F (InstancesPanelTest, CollisionsFollowTheProjectsProperty)
{
    struct Case
    {
        const char* stored; // nullptr: no property
        bool on;
    };
    const Case cases[] = { { nullptr, true }, { "0", false }, { "1", true } };
    for (const auto& c : cases)
    {
        test::ProcessorSeam::removeUiProperty (self, ui::collisions.name);
        if (c.stored != nullptr)
            self.setUiProperty (ui::collisions.name, juce::String (c.stored).getIntValue() != 0);

        InstancesPanel fresh (readings, view, tooltips);
        auto& pill = *dynamic_cast<juce::Button*> (fresh.findChildWithID ("collisionsButton"));
        fresh.setBounds (0, 0, 252, 300);
        EXPECT_EQ (pill.getToggleState(), c.on) << (c.stored != nullptr ? c.stored : "missing");

        test::mouseClick (pill);
        EXPECT_EQ (pill.getToggleState(), ! c.on);
        EXPECT_EQ ((bool) self.copyUiState().getProperty (ui::collisions.name), ! c.on) << "written to the project";
    }
}

TEST_F (InstancesPanelTest, TextsInBothLanguages)
{
    struct Case
    {
        Language language;
        int others;
        const char* title;
        const char* none;
        const char* collisions;
        const char* info;
    };
    const Case cases[] = {
        { Language::english, 0, "INSTANCES", "NONE", "COLLISIONS", "No other Vorlen open. Put it on other tracks to compare them here." },
        { Language::spanish, 0, "INSTANCIAS", "NINGUNA", "CHOQUES",
          "No hay otro Vorlen abierto. Ponelo en otras pistas para compararlas ac\xc3\xa1." },
        { Language::spanish, 1, "INSTANCIAS", "NINGUNA", "CHOQUES", "" },
        { Language::english, 1, "INSTANCES", "NONE", "COLLISIONS", "" },
    };
    for (const auto& c : cases)
    {
        others.clear();
        addOthers (c.others);
        panel.refreshList (c.language);
        EXPECT_EQ (label ("titleLabel"), c.title);
        EXPECT_EQ (button ("noneButton").getButtonText(), c.none);
        EXPECT_EQ (button ("collisionsButton").getButtonText(), c.collisions);
        EXPECT_EQ (label ("infoLabel"), juce::String::fromUTF8 (c.info));
    }

    tooltips.showLanguage (Language::spanish);
    EXPECT_EQ (button ("collisionsButton").getTooltip(),
               juce::String::fromUTF8 ("Marca en rojo d\xc3\xb3nde esta pista y la elegida suenan fuerte en las mismas "
                                       "frecuencias (se tapan una a la otra)."));
}

TEST_F (InstancesPanelTest, DrawsItsFrameAndTheChosenRowLit)
{
    addOthers (2);
    panel.refreshList (Language::english);
    test::mouseClick (*rows()[0]);
    const auto image = test::render (host);
    const auto inHost = [this] (juce::Component& row) { return host.getLocalArea (&row, row.getLocalBounds()); };
    const auto litRow = inHost (*rows()[0]), plainRow = inHost (*rows()[1]);
    const auto lit = image.getPixelAt (litRow.getX() + 3, litRow.getCentreY());
    const auto plain = image.getPixelAt (plainRow.getX() + 3, plainRow.getCentreY());
    EXPECT_GT (lit.getBlue(), plain.getBlue() + 20) << "the chosen row glows in the accent";
}

} // namespace
