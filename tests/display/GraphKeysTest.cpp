#include "GraphTestSupport.h"

#include "display/GraphKeys.h"
#include "display/GraphReadouts.h"
#include "support/ProcessorSeam.h"

#include <cmath>

using namespace vorlen;

namespace
{
using K = juce::KeyPress;
const juce::ModifierKeys none {}, ctrl { juce::ModifierKeys::ctrlModifier }, shift { juce::ModifierKeys::shiftModifier },
    alt { juce::ModifierKeys::altModifier };

struct GraphKeyboard : test::GraphFixture
{
    // Bands 1 and 2 in use, band 1 selected.
    void twoBands()
    {
        placeBand (0, BandSettings::make (shapeBell, 1000.0f, 2.0f, 1.0f));
        placeBand (1, BandSettings::make (shapeLowCut, 100.0f, 0.0f, 0.71f).withSlope (slope24));
        display.selectOnly (0);
    }

    void selectBoth()
    {
        display.selectOnly (0);
        press (K ('A', ctrl, 0));
    }
};
} // namespace

// Each key's effect on the selected band, read back from the parameters.
TEST_F (GraphKeyboard, EachKeyActsOnTheSelectedBand)
{
    const struct
    {
        const char* what;
        int slot; // the band selected
        K key;
        std::function<bool (const BandSettings&)> holds;
    } cases[] = {
        { "Right: 1/12 octave up", 0, K (K::rightKey, none, 0), [] (auto& b) { return std::abs (b.frequency - 1000.0f * std::exp2 (1.0f / 12.0f)) < 0.5f; } },
        { "Ctrl+Left: 1/120 octave down", 0, K (K::leftKey, ctrl, 0), [] (auto& b) { return std::abs (b.frequency - 1000.0f * std::exp2 (-1.0f / 120.0f)) < 0.5f; } },
        { "Shift+Right: an octave up", 0, K (K::rightKey, shift, 0), [] (auto& b) { return std::abs (b.frequency - 2000.0f) < 0.5f; } },
        { "Up: +0.5 dB", 0, K (K::upKey, none, 0), [] (auto& b) { return std::abs (b.gain - 2.5f) < 1e-4f; } },
        { "Ctrl+Down: -0.05 dB", 0, K (K::downKey, ctrl, 0), [] (auto& b) { return std::abs (b.gain - 1.95f) < 1e-4f; } },
        { "Shift+Up: +3 dB", 0, K (K::upKey, shift, 0), [] (auto& b) { return std::abs (b.gain - 5.0f) < 1e-4f; } },
        { "Up on a cut: Q up", 1, K (K::upKey, none, 0), [] (auto& b) { return b.gain == 0.0f && std::abs (b.q - 0.71f * std::exp2 (1.0f / 6.0f)) < 1e-3f; } },
        { "Page Up: Q up", 0, K (K::pageUpKey, none, 0), [] (auto& b) { return std::abs (b.q - std::exp2 (1.0f / 6.0f)) < 1e-3f; } },
        { "Alt+Down: dynamic range down", 0, K (K::downKey, alt, 0), [] (auto& b) { return std::abs (b.dynamicRange + 6.5f) < 1e-4f; } },
        { "3: Low Cut", 0, K ('3', none, '3'), [] (auto& b) { return b.shape == shapeLowCut; } },
        { ".: steeper", 1, K ('.', none, '.'), [] (auto& b) { return b.slope == slope30; } },
        { ",: gentler", 1, K (',', none, ','), [] (auto& b) { return b.slope == slope18; } },
        { "E: off", 0, K ('E', none, 'e'), [] (auto& b) { return ! b.enabled; } },
        { "P: next placement", 0, K ('P', none, 'p'), [] (auto& b) { return b.placement == placeLeft; } },
        { "D: dynamic", 0, K ('D', none, 'd'), [] (auto& b) { return b.dynamic; } },
        { "0: gain to 0 dB", 0, K ('0', none, '0'), [] (auto& b) { return b.gain == 0.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::ProcessorSeam::resetAllBands (processor, false);
        twoBands();
        display.selectOnly (c.slot);
        EXPECT_TRUE (press (c.key));
        EXPECT_TRUE (c.holds (processor.getBand (c.slot)));
        const auto other = processor.getBand (1 - c.slot);
        EXPECT_EQ (other.frequency, c.slot == 0 ? 100.0f : 1000.0f) << "the band not selected stays";
    }
}

TEST_F (GraphKeyboard, ActOnEverySelectedBandAndPassOnWithoutOne)
{
    twoBands();
    selectBoth();
    ASSERT_EQ (display.getSelection().size(), 2u);
    EXPECT_TRUE (press (K (K::rightKey, shift, 0)));
    EXPECT_NEAR (processor.getBand (0).frequency, 2000.0f, 0.5f);
    EXPECT_NEAR (processor.getBand (1).frequency, 200.0f, 0.5f);
    EXPECT_TRUE (press (K ('E', none, 'e')));
    EXPECT_FALSE (processor.getBand (0).enabled);
    EXPECT_FALSE (processor.getBand (1).enabled);

    press (K (K::escapeKey, none, 0));
    ASSERT_TRUE (display.getSelection().empty());
    for (const auto& key : { K (K::upKey, none, 0), K (K::rightKey, none, 0), K ('E', none, 'e'), K ('S', none, 's'),
                             K (K::escapeKey, none, 0), K (K::deleteKey, none, 0), K (K::returnKey, none, 0) })
        EXPECT_FALSE (press (key)) << key.getTextDescription() << ": nothing to act on, so the host gets it";
    // Space is the hosts' transport, and keys with Ctrl but Ctrl+A are theirs too.
    display.selectOnly (0);
    for (const auto& key : { K (K::spaceKey, none, ' '), K ('S', ctrl, 0), K ('Z', ctrl, 0) })
        EXPECT_FALSE (press (key)) << key.getTextDescription();
}

TEST_F (GraphKeyboard, SoloNewBandAndNeighboursByFrequency)
{
    twoBands();
    EXPECT_TRUE (press (K ('S', none, 's')));
    EXPECT_EQ (processor.getSoloBand(), 0);
    EXPECT_TRUE (press (K ('S', none, 's')));
    EXPECT_EQ (processor.getSoloBand(), -1);

    // Band 2 (100 Hz) is below band 1 (1 kHz): Home goes down in frequency.
    EXPECT_TRUE (press (K (K::homeKey, none, 0)));
    EXPECT_EQ (display.getPrimaryBand(), 1);
    EXPECT_TRUE (press (K (K::endKey, none, 0)));
    EXPECT_EQ (display.getPrimaryBand(), 0);

    // A new bell halfway (in octaves) to the band above, or an octave above the highest.
    display.selectOnly (1);
    EXPECT_TRUE (press (K ('N', none, 'n')));
    ASSERT_TRUE (processor.getBand (2).used);
    EXPECT_NEAR (processor.getBand (2).frequency, std::sqrt (100.0f * 1000.0f), 0.5f);
    EXPECT_EQ (processor.getBand (2).shape, shapeBell);
    EXPECT_EQ (display.getPrimaryBand(), 2);
    display.selectOnly (0);
    EXPECT_TRUE (press (K ('N', none, 'n')));
    EXPECT_NEAR (processor.getBand (3).frequency, 2000.0f, 0.5f);
    display.selectOnly (-1);
    EXPECT_TRUE (press (K ('N', none, 'n')));
    EXPECT_NEAR (processor.getBand (4).frequency, 1000.0f, 0.5f);
}

TEST_F (GraphKeyboard, APromptRunOfPressesIsOneUndoStep)
{
    twoBands();
    for (int i = 0; i < 4; ++i)
        press (K (K::upKey, none, 0));
    press (K (K::rightKey, none, 0));
    ASSERT_NEAR (processor.getBand (0).gain, 4.0f, 1e-4f);
    undo();
    EXPECT_NEAR (processor.getBand (0).gain, 2.0f, 1e-4f);
    EXPECT_EQ (processor.getBand (0).frequency, 1000.0f);

    // Another selection is another step.
    press (K (K::upKey, none, 0));
    display.selectOnly (1);
    press (K (K::upKey, none, 0));
    undo();
    EXPECT_NEAR (processor.getBand (0).gain, 2.5f, 1e-4f);
    EXPECT_NEAR (processor.getBand (1).q, 0.71f, 1e-4f);
}

TEST_F (GraphKeyboard, EveryBindingIsInTheHelpInBothLanguages)
{
    for (const auto language : { Language::english, Language::spanish })
    {
        const auto help = graphkeys::helpText (language);
        for (const auto& binding : graphkeys::bindings())
            EXPECT_TRUE (help.contains (textFor (binding.keyNames, language) + " = " + textFor (binding.description, language)))
                << textFor (binding.keyNames, language);
        const auto whole = juce::String::fromUTF8 (language == Language::english ? graphkeys::helpButtonText().english
                                                                                 : graphkeys::helpButtonText().spanish);
        EXPECT_TRUE (whole.startsWith (textFor (hovertexts::helpButton, language)));
        EXPECT_TRUE (whole.endsWith (help));
    }
}

// Ten notches of one turn are one undo step, as a drag is; a pause starts another.
TEST_F (GraphKeyboard, WheelNotchesInABurstAreOneUndoStep)
{
    twoBands();
    const auto start = juce::Time::getCurrentTime();
    for (int i = 0; i < 10; ++i)
        wheel (dotOf (0), 0.1f, {}, start + juce::RelativeTime::milliseconds (50 * i));
    const float afterFirstBurst = processor.getBand (0).q;
    ASSERT_GT (afterFirstBurst, 1.5f);
    for (int i = 0; i < 3; ++i)
        wheel (dotOf (0), 0.1f, {}, start + juce::RelativeTime::milliseconds (2000 + 50 * i));
    ASSERT_GT (processor.getBand (0).q, afterFirstBurst);

    undo();
    EXPECT_NEAR (processor.getBand (0).q, afterFirstBurst, 1e-4f);
    undo();
    EXPECT_NEAR (processor.getBand (0).q, 1.0f, 1e-4f);
}

//==============================================================================
// What a screen reader finds in the graph: an item per band in use, its title and value in the
// language, following the keys, with actions that act; creations and deletions announced.
TEST_F (GraphKeyboard, ScreenReadersFindTheBandsAndTheirValues)
{
    twoBands();
    juce::StringArray announced;
    display.setAnnouncer ([&] (const juce::String& text) { announced.add (text); });

    const auto items = [this] {
        std::vector<GraphBandItem*> found;
        for (auto* child : display.getChildren())
            if (auto* item = dynamic_cast<GraphBandItem*> (child); item != nullptr && item->isVisible())
                found.push_back (item);
        return found;
    };
    // Without a window the framework gives out no handlers: made here as it makes them.
    ASSERT_EQ (items().size(), 2u);
    const auto owned = items()[0]->createAccessibilityHandler();
    auto* handler = owned.get();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::listItem);
    EXPECT_EQ (handler->getTitle(), "Band 1: Bell, 1.00 kHz, +2.0 dB, Q 1.00, Stereo");
    EXPECT_EQ (items()[1]->createAccessibilityHandler()->getTitle(), "Band 2: Low Cut, 24 dB/oct, 100 Hz, Q 0.71, Stereo");
    EXPECT_TRUE (items()[0]->getBounds().contains (dotOf (0).roundToInt()));

    press (K (K::upKey, none, 0));
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "Bell, 1.00 kHz, +2.5 dB, Q 1.00, Stereo");

    display.setLanguage (Language::spanish);
    EXPECT_EQ (handler->getTitle(), "Banda 1: Campana, 1.00 kHz, +2.5 dB, Q 1.00, Estéreo");
    display.setLanguage (Language::english);

    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
    display.refresh();
    EXPECT_FALSE (processor.getBand (0).enabled);
    EXPECT_TRUE (handler->getTitle().endsWith (", off"));
    display.selectOnly (-1);
    ASSERT_TRUE (items()[1]->createAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_EQ (display.getPrimaryBand(), 1);

    ASSERT_TRUE (announced.isEmpty()) << announced.joinIntoString ("|");
    press (K (K::deleteKey, none, 0));
    display.selectOnly (-1);
    press (K ('N', none, 'n'));
    EXPECT_EQ (announced.joinIntoString ("|"), "Band 2 deleted|Band 2 created: Bell, 1.00 kHz, 0.0 dB, Q 1.00, Stereo");
    EXPECT_EQ (items().size(), 2u);
}
