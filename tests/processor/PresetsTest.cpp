#include "StateTestSupport.h"

#include "processor/FactoryPresets.h"
#include "processor/UserPresets.h"
#include "support/ScratchHome.h"
#include "support/ProcessorSeam.h"

#include <limits>

namespace vorlen
{
namespace
{

using namespace testing_state;

// Reads the value in real units, not normalised: a switch gives 0 or 1 and a choice its index.
float real (QuorvalVorlenProcessor& p, const juce::String& id)
{
    return p.getParameterTree().getRawParameterValue (id)->load();
}

//==============================================================================
TEST (FactoryPresets, NamesInMenuOrder)
{
    QuorvalVorlenProcessor processor;
    const auto names = processor.getFactoryPresetNames();
    ASSERT_EQ (names.size(), 21);
    // loadFactoryPreset takes an index into this same order, so moving an entry changes which
    // preset a given index loads.
    EXPECT_EQ (names[0], "Init (flat)");
    EXPECT_EQ (names[6], "Mix bus - gentle sheen");
    EXPECT_EQ (names[8], "Resonance tamer (spectral)");
    EXPECT_EQ (names[20], "Bass - controlled low end");
    EXPECT_EQ (&factoryPresets(), &factoryPresets()) << "one shared list";
}

// A few bands written out by hand, so a slip in the built-in table shows.
TEST (FactoryPresets, SlotsHoldTheListedBands)
{
    struct Case
    {
        int preset, slot;
        int shape;
        float hz, db, q;
        int slope, placement;
        bool dynamic;
        float range, threshold;
        bool spectral;
    };
    // Rows without dynamics still list a range of -6 and a threshold of -30. These are the
    // parameter defaults, and a load has to bring them back as well.
    const Case cases[] = {
        { 1, 0, shapeLowCut, 80.0f, 0.0f, 0.71f, slope24, placeStereo, false, -6.0f, -30.0f, false },
        { 2, 1, shapeBell, 6800.0f, 0.0f, 2.5f, slope12, placeStereo, true, -7.0f, -32.0f, true },
        { 7, 0, shapeLowCut, 160.0f, 0.0f, 0.71f, slope24, placeSide, false, -6.0f, -30.0f, false },
        { 7, 2, shapeBell, 2500.0f, -1.5f, 0.8f, slope12, placeMid, false, -6.0f, -30.0f, false },
        { 9, 1, shapeHighCut, 3200.0f, 0.0f, 0.71f, slope48, placeStereo, false, -6.0f, -30.0f, false },
        { 10, 0, shapeFlatTilt, 1000.0f, -6.0f, 1.0f, slope12, placeStereo, false, -6.0f, -30.0f, false },
        { 13, 2, shapeBell, 2400.0f, 0.0f, 2.0f, slope12, placeStereo, true, -4.0f, -30.0f, false },
        { 14, 5, shapeHighCut, 16000.0f, 0.0f, 0.71f, slope12, placeStereo, false, -6.0f, -30.0f, false },
        { 20, 1, shapeLowShelf, 80.0f, 2.0f, 0.71f, slope12, placeStereo, false, -6.0f, -30.0f, false },
    };

    // One processor serves all rows, so each load has to replace what the preset before it left
    // behind.
    QuorvalVorlenProcessor processor;
    for (const auto& c : cases)
    {
        processor.loadFactoryPreset (c.preset);
        const auto b = processor.getBand (c.slot);
        const auto where = juce::String (c.preset) + "/" + juce::String (c.slot);
        EXPECT_TRUE (b.used && b.enabled) << where;
        EXPECT_EQ (b.shape, c.shape) << where;
        // The tolerance grows with the frequency: 0.16 Hz at 16000 Hz, but 0.0008 Hz at 80 Hz.
        EXPECT_NEAR (b.frequency, c.hz, c.hz * 1.0e-5f) << where;
        EXPECT_NEAR (b.gain, c.db, 1.0e-5f) << where;
        EXPECT_NEAR (b.q, c.q, 1.0e-5f) << where;
        EXPECT_EQ (b.slope, c.slope) << where;
        EXPECT_EQ (b.placement, c.placement) << where;
        EXPECT_EQ (b.dynamic, c.dynamic) << where;
        EXPECT_NEAR (b.dynamicRange, c.range, 1.0e-5f) << where;
        EXPECT_NEAR (b.threshold, c.threshold, 1.0e-5f) << where;
        EXPECT_EQ (b.spectral, c.spectral) << where;
    }
}

// Every preset from a scrambled state: its bands in the first slots, every other slot back to
// its defaults and out of use, globals whose rows reset at their defaults except "mode",
// "bypass" untouched.
TEST (FactoryPresets, EveryPresetReplacesAllButBypass)
{
    const auto& presets = factoryPresets();
    for (int index = 0; index < static_cast<int> (presets.size()); ++index)
    {
        const auto& preset = presets[(size_t) index];
        QuorvalVorlenProcessor processor;
        randomiseParameters (processor, static_cast<unsigned> (index));
        const bool bypass = real (processor, "bypass") > 0.5f;

        processor.loadFactoryPreset (index);
        EXPECT_EQ (processor.getPresetName(), preset.name);
        EXPECT_EQ (real (processor, "mode"), static_cast<float> (preset.mode)) << preset.name;
        EXPECT_EQ (real (processor, "bypass") > 0.5f, bypass) << preset.name;

        for (int g = params::mode + 1; g < params::numGlobals; ++g)
        {
            const auto* parameter = &processor.getGlobalParameter (static_cast<params::Global> (g));
            if (params::globalRows[(size_t) g].reset)
            {
                EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << preset.name << " " << parameter->paramID;
            }
        }

        for (int slot = 0; slot < kNumBands; ++slot)
        {
            const auto b = processor.getBand (slot);
            const bool inPreset = slot < static_cast<int> (preset.bands.size());
            EXPECT_EQ (b.used, inPreset) << preset.name << " slot " << slot;
            EXPECT_TRUE (b.enabled);
            EXPECT_FALSE (b.autoThreshold || b.externalSidechain) << preset.name << " slot " << slot;
            if (inPreset)
            {
                const auto& f = preset.bands[(size_t) slot];
                EXPECT_NEAR (b.frequency, f.frequency, f.frequency * 1.0e-5f);
                EXPECT_EQ (b.shape, f.shape);
                EXPECT_EQ (b.dynamic, f.dynamic);
                EXPECT_EQ (b.spectral, f.spectral);
            }
            else
            {
                EXPECT_NEAR (b.frequency, params::defaultBandFrequency (slot), 2.0e-6f * b.frequency) << preset.name << " slot " << slot;
                EXPECT_FLOAT_EQ (b.gain, 0.0f);
                EXPECT_FALSE (b.dynamic || b.spectral);
            }
        }
    }
}

TEST (FactoryPresets, InitFlatAndMixBus)
{
    QuorvalVorlenProcessor processor;
    processor.getParameterTree().getParameter ("bypass")->setValueNotifyingHost (1.0f);
    processor.setBandParameter (3, params::used, 1.0f);
    // setValueNotifyingHost takes a normalised value, so 1 selects the last mode and not the one
    // with index 1. Together with the used band, this gives the flat preset something to reset.
    processor.getParameterTree().getParameter ("mode")->setValueNotifyingHost (1.0f);

    processor.loadFactoryPreset (0);
    EXPECT_EQ (processor.findFreeBand(), 0);
    for (int slot = 0; slot < kNumBands; ++slot)
        EXPECT_FALSE (processor.getBand (slot).used);
    EXPECT_EQ (real (processor, "mode"), 0.0f);
    EXPECT_EQ (real (processor, "bypass"), 1.0f);

    processor.loadFactoryPreset (6);
    EXPECT_EQ (real (processor, "mode"), 2.0f);
    // The preset fills slots 0 to 3. Slots 4 and 23, checked next, must be back at their own
    // default frequencies.
    EXPECT_EQ (processor.findFreeBand(), 4);
    EXPECT_NEAR (processor.getBand (4).frequency, 121.26f, 0.01f);
    EXPECT_NEAR (processor.getBand (23).frequency, 23525.34f, 0.01f);
}

TEST (FactoryPresets, EachLoadIsOneUndoStep)
{
    QuorvalVorlenProcessor processor;
    randomiseParameters (processor, 11);
    // Flushes the random values into the tree now, so they do not end up in the "Edit" step that
    // is opened next.
    processor.getParameterTree().copyState();
    const auto before = rawValues (processor);

    // An edit the tree has not recorded yet stays its own step, before the preset's.
    processor.getUndoManager().beginNewTransaction ("Edit");
    // Left pending on purpose, with no copyState after it. If the load opened its own transaction
    // before flushing this value, the edit would merge into the preset's step and the second undo
    // below would miss it.
    processor.setBandParameter (0, params::gain, 12.0f);
    const auto edited = rawValues (processor);

    processor.loadFactoryPreset (3);
    processor.loadFactoryPreset (14);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Preset");

    // Takes back preset 14 and returns to preset 3. Slot 5 is used by 14 but not by 3, so it tells
    // the two apart.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (processor.getBand (5).used, false) << "the Kick preset has four bands";
    EXPECT_NEAR (processor.getBand (1).frequency, 62.0f, 0.01f);

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_TRUE (sameValues (rawValues (processor), edited));

    // The third undo takes back the gain edit and reaches the values flushed at the start.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_TRUE (sameValues (rawValues (processor), before));
}

// Undo and redo of a load show the name that belongs to the bands they bring back.
TEST (FactoryPresets, UndoAndRedoBringTheNameBackWithTheBands)
{
    QuorvalVorlenProcessor processor;
    const auto names = processor.getFactoryPresetNames();
    processor.loadFactoryPreset (3);
    processor.loadFactoryPreset (14);
    ASSERT_EQ (processor.getPresetName(), names[14]);

    auto& history = processor.getUndoManager();
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (processor.getPresetName(), names[3]);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (processor.getPresetName(), "Init");
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (processor.getPresetName(), names[3]);

    // Sketch and EQ Match keep the name, and so do their undos.
    const std::array<BandSettings, 1> fitted { BandSettings::make (shapeBell, 500.0f, 3.0f) };
    processor.replaceBands (fitted, "Sketch");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (processor.getPresetName(), names[3]);
}

TEST (FactoryPresets, IndexesOutsideTheListDoNothing)
{
    QuorvalVorlenProcessor processor;
    randomiseParameters (processor, 5);
    makeUndoStep (processor, 2.0f);
    test::ProcessorSeam::setPresetName (processor, "Mine");
    const Snapshot before (processor);
    for (int index : { -1, 21, 1000, std::numeric_limits<int>::min() })
    {
        processor.loadFactoryPreset (index);
        EXPECT_TRUE (Snapshot (processor) == before) << index;
    }
}

//==============================================================================
struct UserPresets : testing::Test
{
    test::ScratchHome scratch;
    QuorvalVorlenProcessor processor;
    juce::File folder = processor.getUserPresetFolder();

    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }
};

TEST_F (UserPresets, FolderIsInTheDocumentsFolderAndCreatedOnDemand)
{
    EXPECT_EQ (folder, scratch.folder.getChildFile ("Documents/quorvatech/Vorlen Presets"));
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (UserPresets, SavedFileIsDefaultFormatXmlWithoutViewSettings)
{
    processor.setBandParameter (4, params::gain, -3.0f);
    // Gives the processor view settings to leave out. Without them, the missing UI element in the
    // file would prove nothing.
    setEveryUiProperty (processor);
    const auto file = folder.getChildFile ("My Vocal.xml");

    ASSERT_TRUE (processor.savePresetFile (file));
    EXPECT_EQ (processor.getPresetName(), "My Vocal");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.contains ("<UI"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));
    // One child per parameter and nothing else, which also rules out view settings under another
    // tag name.
    EXPECT_EQ (xml->getNumChildElements(), params::numParams);
    EXPECT_TRUE (processor.copyUiState().hasProperty ("anaRes")) << "saving leaves the live view settings";
}

TEST_F (UserPresets, LoadTakesParametersKeepsViewSettingsAndClearsUndo)
{
    randomiseParameters (processor, 21);
    const auto saved = rawValues (processor);
    ASSERT_TRUE (processor.savePresetFile (folder.getChildFile ("Mine.xml")));
    // The copy holds what was saved as "Mine", so the name "a.b" can come only from the file name.
    // It also shows that just the last extension is cut off.
    ASSERT_TRUE (folder.getChildFile ("Mine.xml").copyFileTo (folder.getChildFile ("a.b.xml")));

    // A second seed moves the parameters away from the saved values, so the load has to bring them
    // back.
    randomiseParameters (processor, 22);
    setEveryUiProperty (processor);
    const auto view = processor.copyUiState();
    // Makes sure there is something to undo, so that canUndo being false afterwards shows that the
    // load cleared it.
    makeUndoStep (processor, 6.0f);

    ASSERT_TRUE (processor.loadPresetFile (folder.getChildFile ("a.b.xml")));
    EXPECT_EQ (processor.getPresetName(), "a.b");
    EXPECT_TRUE (sameValues (rawValues (processor), saved));
    EXPECT_TRUE (processor.copyUiState().isEquivalentTo (view));
    EXPECT_TRUE (processor.isSpectralReserved());
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}

TEST_F (UserPresets, ViewSettingsInAFileAreIgnored)
{
    // The file sets anaRes to 0 and adds piano. The live value of 4 must survive and piano must
    // not appear, so the UI element is neither applied nor merged. The name "Old" inside the file
    // gives way to the file name.
    processor.setUiProperty ("anaRes", 4);
    const auto file = write ("With view.xml", "<?xml version=\"1.0\"?>\n<PARAMETERS preset=\"Old\">"
                                              "<PARAM id=\"b2_gain\" value=\"7.5\"/><UI anaRes=\"0\" piano=\"1\"/></PARAMETERS>");
    ASSERT_TRUE (processor.loadPresetFile (file));
    EXPECT_EQ (processor.getPresetName(), "With view");
    EXPECT_FLOAT_EQ (processor.getBand (1).gain, 7.5f);
    EXPECT_EQ (static_cast<int> (processor.copyUiState().getProperty ("anaRes")), 4);
    EXPECT_FALSE (processor.copyUiState().hasProperty ("piano"));
}

TEST_F (UserPresets, UnreadableFilesAreRefusedAndChangeNothing)
{
    randomiseParameters (processor, 8);
    test::ProcessorSeam::setPresetName (processor, "Keep");
    makeUndoStep (processor, 3.0f);
    const Snapshot before (processor);

    folder.getChildFile ("Sub.xml").createDirectory();
    juce::File huge = folder.getChildFile ("Huge.xml");
    {
        juce::FileOutputStream out (huge);
        out << "<PARAMETERS preset=\"" << juce::String::repeatedString ("z", 5 << 20) << "\"/>";
    }

    const juce::File cases[] = {
        folder.getChildFile ("Missing.xml"),
        folder.getChildFile ("Sub.xml"),
        juce::File(),
        write ("Empty.xml", ""),
        write ("Root UI.xml", "<UI anaRes=\"1\"/>"),
        write ("Other root.xml", "<PRESET><PARAM id=\"b1_gain\" value=\"3\"/></PRESET>"),
        write ("Lower-case root.xml", "<parameters><PARAM id=\"b1_gain\" value=\"3\"/></parameters>"),
        write ("Not xml.xml", "b1_gain = 3"),
        write ("Truncated.xml", "<PARAMETERS><PARAM id=\"b1_gain\" value=\"3\"/>"),
        write ("Entity.xml", "<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]><PARAMETERS preset=\"&e;\"/>"),
        huge,
    };
    for (const auto& file : cases)
    {
        EXPECT_FALSE (processor.loadPresetFile (file)) << file.getFileName();
        EXPECT_TRUE (Snapshot (processor) == before) << file.getFileName();
    }
}

TEST_F (UserPresets, FailedSaveKeepsTheNameAndTheFolder)
{
    test::ProcessorSeam::setPresetName (processor, "Keep");
    const auto subfolder = folder.getChildFile ("Empty folder.xml");
    ASSERT_TRUE (subfolder.createDirectory());

    EXPECT_FALSE (processor.savePresetFile (subfolder));
    EXPECT_TRUE (subfolder.isDirectory());
    EXPECT_FALSE (processor.savePresetFile (folder.getChildFile ("No such folder/x.xml")));
    EXPECT_FALSE (processor.savePresetFile (juce::File()));
    EXPECT_EQ (processor.getPresetName(), "Keep");
}

TEST_F (UserPresets, FileNamesFromPresetNamesStayInTheFolder)
{
    struct Case
    {
        const char* name;
        const char* fileName;
    };
    // Separators, colons and control characters are dropped, as are dots at either end and a
    // leading tilde; a dot inside the name stays. From "../../../.bashrc" the slashes and leading
    // dots go, which leaves "bashrc". Where nothing is left, as with "..", the name becomes
    // "Preset".
    const Case cases[] = {
        { "My EQ", "My EQ.xml" },
        { "a.b", "a.b.xml" },
        { "../../../.bashrc", "bashrc.xml" },
        { "..", "Preset.xml" },
        { "", "Preset.xml" },
        { "~root", "root.xml" },
        { "/etc/passwd", "etcpasswd.xml" },
        { "C:\\Windows\\x", "CWindowsx.xml" },
        { "tab\there.", "tabhere.xml" },
    };
    for (const auto& c : cases)
    {
        const auto file = userpresets::fileForName (folder, juce::String::fromUTF8 (c.name));
        // A separator left in the name would put the file in another folder, so comparing the
        // parent shows that it stays directly inside the preset folder.
        EXPECT_EQ (file.getParentDirectory(), folder) << c.name;
        EXPECT_EQ (file.getFileName(), c.fileName) << c.name;
    }
}

} // namespace
} // namespace vorlen
