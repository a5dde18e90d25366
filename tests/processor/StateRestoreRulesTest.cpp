// A project or preset written by another version, another tool or by hand may hold a value the
// parameter set does not allow. One odd value must never cost the rest: every other parameter
// loads exactly, the odd one lands in range or at its default, and what this version does not
// know is saved again. The same rules hold for host states and for user preset files.
#include "StateTestSupport.h"

#include "processor/UserPresets.h"

#include <functional>

namespace vorlen
{
namespace
{

using namespace testing_state;

float defaultOf (QuorvalVorlenProcessor& p, const juce::String& id)
{
    const auto* parameter = p.getParameterTree().getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

juce::XmlElement* paramNamed (juce::XmlElement& root, const juce::String& id)
{
    for (auto* e : root.getChildWithTagNameIterator ("PARAM"))
        if (e->getStringAttribute ("id") == id)
            return e;
    return nullptr;
}

struct OddCase
{
    const char* what;
    const char* id;                               // the parameter the edit concerns
    std::function<void (juce::XmlElement&)> edit; // applied to the saved tree
    std::optional<float> expected;                // the raw value it loads as; nothing: its default
};

std::function<void (juce::XmlElement&)> setValue (const char* id, const char* value)
{
    return [id, value] (juce::XmlElement& root) { paramNamed (root, id)->setAttribute ("value", value); };
}

std::vector<OddCase> oddCases()
{
    return {
        { "above range", "b24_q", setValue ("b24_q", "1000"), 40.0f },
        { "below range", "b3_freq", setValue ("b3_freq", "1"), 10.0f },
        { "choice past its list", "b3_shape", setValue ("b3_shape", "9"), 8.0f },
        { "switch above one", "b2_dyn", setValue ("b2_dyn", "7"), 1.0f },
        { "nan", "b24_q", setValue ("b24_q", "nan"), std::nullopt },
        { "inf", "output", setValue ("output", "inf"), std::nullopt },
        { "minus inf", "b5_gain", setValue ("b5_gain", "-inf"), std::nullopt },
        { "overflowing", "output", setValue ("output", "1e999"), std::nullopt },
        { "empty", "b3_gain", setValue ("b3_gain", ""), std::nullopt },
        { "text", "b3_gain", setValue ("b3_gain", "loud"), std::nullopt },
        { "number with a unit", "b3_gain", setValue ("b3_gain", "1.5dB"), std::nullopt },
        { "no value attribute", "b4_gain", [] (juce::XmlElement& root) { paramNamed (root, "b4_gain")->removeAttribute ("value"); },
          std::nullopt },
        { "missing parameter", "b7_freq", [] (juce::XmlElement& root) { root.removeChildElement (paramNamed (root, "b7_freq"), true); },
          std::nullopt },
        { "named twice: the first counts", "b1_gain",
          [] (juce::XmlElement& root) {
              paramNamed (root, "b1_gain")->setAttribute ("value", "-7.5");
              auto* later = root.createNewChildElement ("PARAM");
              later->setAttribute ("id", "b1_gain");
              later->setAttribute ("value", "12");
          },
          -7.5f },
        { "named by another element", "b9_gain",
          [] (juce::XmlElement& root) {
              paramNamed (root, "b9_gain")->setAttribute ("value", "4.5");
              auto* other = root.createNewChildElement ("VIEW");
              other->setAttribute ("id", "b9_gain");
              other->setAttribute ("value", "-20");
          },
          4.5f },
        { "unknown parameter", "b2_gain",
          [] (juce::XmlElement& root) {
              auto* future = root.createNewChildElement ("PARAM");
              future->setAttribute ("id", "b25_gain");
              future->setAttribute ("value", "3");
              paramNamed (root, "b2_gain")->setAttribute ("value", "2.25");
          },
          2.25f },
    };
}

struct StateRestoreRules : testing::Test
{
    QuorvalVorlenProcessor source;
    std::unique_ptr<juce::XmlElement> saved;

    void SetUp() override
    {
        randomiseParameters (source, 11);
        saved = juce::parseXML (blobText (saveState (source)));
        ASSERT_NE (saved, nullptr);
        // Content of a later version, which every load keeps.
        saved->setAttribute ("laterRoot", "kept");
        saved->createNewChildElement ("LATER")->setAttribute ("x", "1");
    }

    std::unique_ptr<juce::XmlElement> edited (const OddCase& c) const
    {
        auto xml = std::make_unique<juce::XmlElement> (*saved);
        c.edit (*xml);
        return xml;
    }

    // Every parameter but the odd one as the source had it, the odd one as expected, and a
    // save afterwards that names every parameter once, with a value, and keeps the later content.
    void expectLoaded (QuorvalVorlenProcessor& loaded, const OddCase& c)
    {
        for (auto* parameter : source.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
            const float raw = loaded.getParameterTree().getRawParameterValue (id)->load();
            if (id == c.id)
                EXPECT_FLOAT_EQ (raw, c.expected.value_or (defaultOf (loaded, id))) << c.what;
            else
                ASSERT_NEAR (raw, source.getParameterTree().getRawParameterValue (id)->load(), 2.0e-6f * std::max (1.0f, std::abs (raw)))
                    << c.what << ": " << id;
        }

        const auto resaved = juce::parseXML (blobText (saveState (loaded)));
        ASSERT_NE (resaved, nullptr);
        for (auto* parameter : source.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
            int named = 0;
            for (auto* e : resaved->getChildIterator())
                named += e->getStringAttribute ("id") == id ? 1 : 0;
            ASSERT_EQ (named, 1) << c.what << ": " << id;
            ASSERT_TRUE (paramNamed (*resaved, id)->hasAttribute ("value")) << c.what << ": " << id;
        }
        EXPECT_NE (resaved->getChildByName ("LATER"), nullptr) << c.what;
        if (std::string_view (c.what) == "unknown parameter")
        {
            EXPECT_NE (paramNamed (*resaved, "b25_gain"), nullptr);
        }
    }
};

TEST_F (StateRestoreRules, HostStateKeepsAllButTheOddValue)
{
    for (const auto& c : oddCases())
    {
        QuorvalVorlenProcessor loaded;
        restoreState (loaded, wrapText (edited (c)->toString (juce::XmlElement::TextFormat().singleLine())));
        expectLoaded (loaded, c);
        EXPECT_EQ (loaded.getParameterTree().state.getProperty ("laterRoot").toString(), "kept") << c.what;
    }
}

TEST_F (StateRestoreRules, PresetFileKeepsAllButTheOddValue)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vorlen-restore-rules-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Odd.xml");

    for (const auto& c : oddCases())
    {
        ASSERT_TRUE (file.replaceWithText (edited (c)->toString()));
        QuorvalVorlenProcessor loaded;
        ASSERT_TRUE (loaded.loadPresetFile (file)) << c.what;
        expectLoaded (loaded, c);

        QuorvalVorlenProcessor stepped;
        ASSERT_TRUE (stepped.loadPresetFileAsUndoStep (file)) << c.what;
        for (auto* parameter : source.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
            EXPECT_EQ (stepped.getParameterTree().getRawParameterValue (id)->load(), loaded.getParameterTree().getRawParameterValue (id)->load())
                << c.what << ": " << id;
        }
    }
    folder.deleteRecursively();
}

TEST_F (StateRestoreRules, OverlongPresetNameIsCutAndTheValuesLoad)
{
    saved->setAttribute ("preset", juce::String::repeatedString ("x", 5000));
    QuorvalVorlenProcessor loaded;
    restoreState (loaded, wrapText (saved->toString (juce::XmlElement::TextFormat().singleLine())));
    EXPECT_EQ (loaded.getPresetName(), juce::String::repeatedString ("x", 1024));
    EXPECT_TRUE (sameValues (rawValues (loaded), rawValues (source)));
}

} // namespace
} // namespace vorlen
