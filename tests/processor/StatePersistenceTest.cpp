#include "StateTestSupport.h"
#include "support/ProcessorSeam.h"

#include <atomic>
#include <thread>

namespace vorlen
{
namespace
{

using namespace testing_state;

struct StatePersistence : testing::Test
{
    QuorvalVorlenProcessor processor;
};

TEST_F (StatePersistence, RoundTripKeepsParametersPresetNameViewSettingsAndUnknownData)
{
    randomiseParameters (processor, 7);
    test::ProcessorSeam::setPresetName (processor, juce::String::fromUTF8 ("Vocal & \"air\" <\xc3\xb1>\n2"));
    setEveryUiProperty (processor);
    processor.setUiProperty ("futureView", "kept");
    processor.getParameterTree().state.setProperty ("futureRoot", 42, nullptr);
    processor.getParameterTree().state.appendChild (juce::ValueTree ("FUTURE").setProperty ("x", "1", nullptr), nullptr);
    const auto saved = saveState (processor);

    QuorvalVorlenProcessor restored;
    restoreState (restored, saved);

    EXPECT_TRUE (sameValues (rawValues (restored), rawValues (processor)));
    EXPECT_EQ (restored.getPresetName(), processor.getPresetName());
    EXPECT_TRUE (restored.isSpectralReserved());
    EXPECT_TRUE (restored.copyUiState().isEquivalentTo (processor.copyUiState()));
    EXPECT_EQ (restored.getParameterTree().state.getProperty ("futureRoot").toString(), "42");
    EXPECT_EQ (restored.getParameterTree().state.getChildWithName ("FUTURE").getProperty ("x").toString(), "1");
}

// Preset loads rename on the message thread while a host saves the state on another.
TEST_F (StatePersistence, SavingWhilePresetsAreRenamedStoresOneWholeName)
{
    constexpr int saves = 200;
    const juce::String names[] = { "Short", juce::String::repeatedString ("A much longer preset name ", 8) };
    std::atomic<int> saved { 0 };
    std::vector<juce::String> savedNames;

    std::thread host ([&] {
        while (saved.load() < saves)
        {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
            savedNames.push_back (xml != nullptr ? xml->getStringAttribute ("preset") : juce::String());
            ++saved;
        }
    });
    for (int i = 0; saved.load() < saves; ++i)
        test::ProcessorSeam::setPresetName (processor, names[i % 2]);
    host.join();

    for (const auto& name : savedNames)
        EXPECT_TRUE (name == names[0] || name == names[1] || name == "Init") << name;
}

TEST_F (StatePersistence, BlobIsWrappedSingleLineXmlWithRealUnitValues)
{
    processor.setBandParameter (0, params::gain, -4.5f);
    test::ProcessorSeam::setPresetName (processor, "Mine");
    const auto blob = saveState (processor);
    const auto* bytes = static_cast<const char*> (blob.getData());

    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], '\0');

    const auto text = blobText (blob);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
    EXPECT_EQ (xml->getStringAttribute ("preset"), "Mine");
    EXPECT_EQ (xml->getNumChildElements(), params::numParams) << "a fresh instance saves no UI child";

    const auto valueOf = [&xml] (const char* id) {
        for (auto* e : xml->getChildWithTagNameIterator ("PARAM"))
            if (e->getStringAttribute ("id") == id)
                return e->getDoubleAttribute ("value");
        return -1.0e9;
    };
    EXPECT_DOUBLE_EQ (valueOf ("b1_gain"), -4.5);
    EXPECT_NEAR (valueOf ("b6_freq"), 160.0, 1.0e-4);
    EXPECT_DOUBLE_EQ (valueOf ("gainScale"), 100.0);
    EXPECT_DOUBLE_EQ (valueOf ("lpRes"), 2.0);
    EXPECT_FALSE (processor.getParameterTree().state.hasProperty ("preset")) << "saving leaves the live tree alone";
}

TEST_F (StatePersistence, RestoreAppliesDefaultsAndClearsUndo)
{
    const auto text = processor.getParameterTree().copyState().createXml()->toString (juce::XmlElement::TextFormat().singleLine());

    struct Case
    {
        const char* what;
        juce::String text;
        const char* presetName;
        bool specReserve;
    };
    const auto withUi = text.replace ("</PARAMETERS>", "<UI specReserve=\"1\" anaRes=\"4\"/></PARAMETERS>");
    const Case cases[] = {
        { "no preset, no UI", text, "Init", false },
        { "named", text.replace ("<PARAMETERS>", "<PARAMETERS preset=\"Kick\">"), "Kick", false },
        { "UI reserving the spectral latency", withUi, "Init", true },
    };

    for (const auto& c : cases)
    {
        QuorvalVorlenProcessor p;
        test::ProcessorSeam::setPresetName (p, "Before");
        p.setSpecReserve (! c.specReserve);
        makeUndoStep (p, 5.0f);
        ASSERT_TRUE (p.getUndoManager().canUndo());

        restoreState (p, wrapText (c.text));
        EXPECT_EQ (p.getPresetName(), c.presetName) << c.what;
        EXPECT_EQ (p.isSpectralReserved(), c.specReserve) << c.what;
        EXPECT_FALSE (p.getUndoManager().canUndo()) << c.what;
        EXPECT_TRUE (p.getParameterTree().state.getChildWithName ("UI").isValid()) << c.what;
        EXPECT_FLOAT_EQ (p.getBand (2).gain, 0.0f) << c.what;
    }
}

TEST_F (StatePersistence, ParsedValuesGoThroughTheParameterRanges)
{
    const auto text = blobText (saveState (processor));
    // Parses the saved text afresh on each call, so each blob differs from the saved state in a
    // single value.
    const auto setValue = [&text] (const char* id, const char* value) {
        auto xml = juce::parseXML (text);
        for (auto* e : xml->getChildWithTagNameIterator ("PARAM"))
            if (e->getStringAttribute ("id") == id)
                e->setAttribute ("value", value);
        return wrapText (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    };

    struct Case
    {
        const char* id;
        const char* stored;
        float raw;
    };
    // Stored numbers end up on the parameter's own steps: a gain of 1.234 becomes 1.23 and a shape
    // of 3.4 becomes 3. Values a hair beyond the end, such as 30000.0001, come out as the end
    // itself. Spaces around a number and exponent notation are read, so 2e1 is 20.
    const Case cases[] = {
        { "b1_gain", "1.234", 1.23f },        { "b1_gain", " -2.5 ", -2.5f },
        { "b1_freq", "30000.0001", 30000.0f }, { "b1_shape", "3.4", 3.0f },
        { "b1_used", "1", 1.0f },             { "pan", "-100.00001", -100.0f },
        { "attack", "2e1", 20.0f },
    };
    for (const auto& c : cases)
    {
        QuorvalVorlenProcessor p;
        restoreState (p, setValue (c.id, c.stored));
        EXPECT_NEAR (p.getParameterTree().getRawParameterValue (c.id)->load(), c.raw, 1.0e-4f) << c.id << " = " << c.stored;
    }
}

TEST_F (StatePersistence, UnreadableBlobsChangeNothing)
{
    randomiseParameters (processor, 3);
    test::ProcessorSeam::setPresetName (processor, "Keep me");
    setEveryUiProperty (processor);
    makeUndoStep (processor, 4.0f);
    const Snapshot before (processor);

    const auto text = blobText (saveState (processor));
    const auto raw = [] (std::initializer_list<int> bytes) {
        juce::MemoryBlock block;
        for (auto b : bytes)
            block.append (&b, 1);
        return block;
    };
    const auto withLength = [&text] (int length) {
        auto blob = wrapText (text);
        const auto le = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (length));
        blob.copyFrom (&le, 4, 4);
        return blob;
    };
    const auto nested = [] (int depth) {
        return wrapText ("<PARAMETERS>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth) + "</PARAMETERS>");
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", raw ({ 'V', 'C', '2', '!', 1, 0, 0, 0 }) },
        { "other magic", raw ({ 'V', 'C', '2', '?', 9, 0, 0, 0, '<', 'a', '/', '>', 0 }) },
        { "zero length", withLength (0) },
        { "length with top bit set", withLength (-5) },
        { "length cuts the text", withLength (text.getNumBytesAsUTF8() / 2) },
        { "truncated blob", wrapText (text.dropLastCharacters (30)) },
        { "not XML", wrapText ("hello, host") },
        { "another root", wrapText (text.replace ("PARAMETERS", "UI")) },
        { "root in lower case", wrapText (text.replace ("PARAMETERS", "parameters")) },
        { "root with a namespace prefix", wrapText (text.replace ("PARAMETERS", "x:PARAMETERS")) },
        { "DOCTYPE with a self-referencing entity",
          wrapText ("<!DOCTYPE PARAMETERS [<!ENTITY a \"&a;\">]><PARAMETERS preset=\"&a;\"/>") },
        { "nesting 100000 deep", nested (100000) },
        { "nesting just past the limit", nested (32) },
        { "unterminated character reference", wrapText ("<PARAMETERS preset=\"&#x") },
        { "character reference out of Unicode", wrapText ("<PARAMETERS preset=\"&#x110000;\"/>") },
        { "unknown entity", wrapText ("<PARAMETERS preset=\"&nbsp;\"/>") },
        { "UTF-8 sequence cut by the end", wrapBytes ("<PARAMETERS preset=\"ab\xf0") },
        { "stray UTF-8 continuation byte", wrapBytes ("<PARAMETERS preset=\"\x80\"/>") },
        { "text over 4 MB", wrapText ("<PARAMETERS preset=\"" + juce::String::repeatedString ("y", 5 << 20) + "\"/>") },
    };

    for (const auto& c : cases)
    {
        processor.setStateInformation (c.blob.getData(), static_cast<int> (c.blob.getSize()));
        EXPECT_TRUE (Snapshot (processor) == before) << c.what;
    }
    processor.setStateInformation (nullptr, 100);
    EXPECT_TRUE (Snapshot (processor) == before) << "null data";
}

TEST_F (StatePersistence, NestingWithinTheLimitIsKept)
{
    const auto text = blobText (saveState (processor));
    // Lies within the limit, so the elements must be kept like other unknown data. Together with
    // the refused depth of 32 this pins the limit from both sides.
    const auto nested = juce::String::repeatedString ("<a>", 30) + juce::String::repeatedString ("</a>", 30);
    restoreState (processor, wrapText (text.replace ("</PARAMETERS>", nested + "</PARAMETERS>")));
    EXPECT_TRUE (processor.getParameterTree().state.getChildWithName ("a").isValid());
}

//==============================================================================
struct AbSlots : testing::Test
{
    QuorvalVorlenProcessor processor;

    float gain (int slot) { return processor.getBand (slot).gain; }
};

TEST_F (AbSlots, FirstSwitchKeepsSettingsThenSlotsAlternate)
{
    processor.setBandParameter (0, params::gain, 3.0f);
    processor.toggleAB();
    EXPECT_EQ (processor.getCurrentAB(), 1);
    EXPECT_FLOAT_EQ (gain (0), 3.0f) << "B starts from the current settings";
    EXPECT_TRUE (test::ProcessorSeam::abSlot (processor, 0).isValid());
    EXPECT_FALSE (test::ProcessorSeam::abSlot (processor, 1).isValid());

    processor.setBandParameter (0, params::gain, -6.0f);
    processor.setBandParameter (5, params::used, 1.0f);
    processor.toggleAB();
    EXPECT_EQ (processor.getCurrentAB(), 0);
    EXPECT_FLOAT_EQ (gain (0), 3.0f);
    EXPECT_FALSE (processor.getBand (5).used);

    processor.toggleAB();
    EXPECT_EQ (processor.getCurrentAB(), 1);
    EXPECT_FLOAT_EQ (gain (0), -6.0f);
    EXPECT_TRUE (processor.getBand (5).used);
}

TEST_F (AbSlots, CopyToOtherOverwritesItAndLeavesLiveSettings)
{
    processor.setBandParameter (0, params::gain, 2.0f);
    processor.toggleAB(); // A holds +2, B is current
    processor.setBandParameter (0, params::gain, 8.0f);
    processor.toggleAB(); // back to A (+2), B holds +8
    ASSERT_FLOAT_EQ (gain (0), 2.0f);

    processor.setBandParameter (0, params::gain, -1.0f);
    processor.copyToOtherAB();
    EXPECT_EQ (processor.getCurrentAB(), 0);
    EXPECT_FLOAT_EQ (gain (0), -1.0f);

    // Without the copy B would still hold its +8 dB; the switch loads the -1 dB that was copied
    // over it.
    processor.toggleAB();
    EXPECT_FLOAT_EQ (gain (0), -1.0f) << "B was overwritten with the copy";
}

TEST_F (AbSlots, ViewSettingsAndPresetNameNeverSwitch)
{
    test::ProcessorSeam::setPresetName (processor, "Shown");
    processor.setUiProperty ("anaRes", 1);
    processor.setUiProperty ("range", 0);
    processor.toggleAB();
    processor.toggleAB(); // A again, with A's stored UI child carrying anaRes 1

    processor.setUiProperty ("anaRes", 4);
    processor.setUiProperty ("range", 3);
    processor.setSpecReserve (true);
    for (int i = 0; i < 3; ++i)
    {
        processor.toggleAB();
        EXPECT_EQ (static_cast<int> (processor.copyUiState().getProperty ("anaRes")), 4);
        EXPECT_EQ (static_cast<int> (processor.copyUiState().getProperty ("range")), 3);
        EXPECT_TRUE (static_cast<bool> (processor.copyUiState().getProperty ("specReserve")));
        EXPECT_EQ (processor.getParameterTree().state.getNumChildren(), params::numParams + 1) << "exactly one UI child";
        EXPECT_EQ (processor.getPresetName(), "Shown");
    }
}

TEST_F (AbSlots, SwitchingClearsUndoAndSlotsAreNotSaved)
{
    processor.toggleAB();
    processor.setBandParameter (0, params::gain, 4.0f);
    makeUndoStep (processor, 1.0f);
    processor.toggleAB();
    EXPECT_FALSE (processor.getUndoManager().canUndo());

    QuorvalVorlenProcessor restored;
    restoreState (restored, saveState (processor));
    EXPECT_EQ (restored.getCurrentAB(), 0);
    EXPECT_FALSE (test::ProcessorSeam::abSlot (restored, 0).isValid() || test::ProcessorSeam::abSlot (restored, 1).isValid());
}

TEST_F (AbSlots, SpecReserveSetterWritesTheFlagAndTheViewProperty)
{
    // The setting lives in two places, a flag and a view property. Both directions are tested
    // because a setter that updated just one of them would let the two drift apart.
    processor.setSpecReserve (true);
    EXPECT_TRUE (processor.isSpectralReserved());
    EXPECT_TRUE (static_cast<bool> (processor.copyUiState().getProperty ("specReserve")));
    processor.setSpecReserve (false);
    EXPECT_FALSE (processor.isSpectralReserved());
    EXPECT_FALSE (static_cast<bool> (processor.copyUiState().getProperty ("specReserve")));
    EXPECT_FALSE (processor.getUndoManager().canUndo()) << "view settings are written without undo";
}

} // namespace
} // namespace vorlen
