// Parametric EQ files on the processor: an import is one undo step named "Import" that replaces
// the bands and the output gain; a file that cannot be imported changes nothing at all; the
// export writes what the parameters hold.
#include "StateTestSupport.h"

#include "processor/EqFiles.h"

#include "support/ScratchHome.h"
#include "support/ProcessorSeam.h"

#include <string>

namespace vorlen
{
namespace
{

using namespace testing_state;

// The tests count on five filters here, of which filter 4 is OFF, and on the CRLF line ends.
constexpr const char* profile = "Preamp: -6.3 dB\r\n"
                                "Filter 1: ON LSC Fc 105 Hz Gain 6.1 dB Q 0.70\r\n"
                                "Filter 2: ON PK Fc 178 Hz Gain -2.9 dB Q 0.68\r\n"
                                "Filter 3: ON PK Fc 2650 Hz Gain 3.8 dB Q 2.10\r\n"
                                "Filter 4: OFF PK Fc 5900 Hz Gain -4.6 dB Q 3.85\r\n"
                                "Filter 5: ON HSC Fc 10000 Hz Gain 2.4 dB Q 0.70\r\n";

class EqFiles : public testing::Test
{
protected:
    // Writes the bytes as they are, with no line-end or text conversion, so the CRLFs and the zero
    // bytes in the test data reach the importer.
    juce::File write (const juce::String& name, const std::string& bytes)
    {
        auto file = home.folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    float real (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    // Declared before the processor, so it is constructed first and destroyed last.
    test::ScratchHome home;
    QuorvalVorlenProcessor processor;
};

TEST_F (EqFiles, ImportReplacesBandsAndOutputAsOneUndoStep)
{
    randomiseParameters (processor, 3);
    processor.getParameterTree().copyState();
    const auto before = rawValues (processor);

    const auto result = processor.importEqFile (write ("HD 600 ParametricEQ.txt", profile));
    ASSERT_TRUE (result.ok());
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Import");
    EXPECT_EQ (processor.getPresetName(), "HD 600 ParametricEQ");
    EXPECT_NEAR (real ("output"), -6.3f, 1e-4f);
    EXPECT_EQ (processor.findFreeBand(), 5);

    const auto shelf = processor.getBand (0);
    EXPECT_EQ (shelf.shape, shapeLowShelf);
    EXPECT_NEAR (shelf.frequency, 105.0f, 0.01f);
    EXPECT_NEAR (shelf.gain, 6.1f, 1e-4f);
    EXPECT_NEAR (shelf.q, 0.7f, 1e-4f);
    EXPECT_FALSE (processor.getBand (3).enabled);
    EXPECT_TRUE (processor.getBand (4).enabled);

    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_TRUE (sameValues (rawValues (processor), before));
    EXPECT_EQ (processor.getPresetName(), "Init") << "the name goes back with the bands";
}

TEST_F (EqFiles, FilesThatCannotBeImportedChangeNothing)
{
    const std::pair<juce::String, std::string> files[] = {
        { "sound.wav", std::string ("RIFF\x10\0\0\0WAVEfmt ", 16) },
        { "huge.txt", std::string (kEqFileMaxBytes + 10, '#') },
        { "preset.xml", "<?xml version=\"1.0\"?>\n<PARAMETERS><PARAM id=\"b1_used\" value=\"1\"/></PARAMETERS>\n" },
        { "wrong.txt", "Preamp: -3 dB\nFilter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\nFilter 2: ON PK Fc 50000 Hz Gain 3 dB Q 1\n" },
    };
    randomiseParameters (processor, 8);
    makeUndoStep (processor, 4.0f);
    test::ProcessorSeam::setPresetName (processor, "Mine");
    const Snapshot before (processor);
    const auto undoName = processor.getUndoManager().getUndoDescription();

    for (const auto& [name, bytes] : files)
    {
        EXPECT_FALSE (processor.importEqFile (write (name, bytes)).ok()) << name;
        EXPECT_TRUE (Snapshot (processor) == before) << name;
        EXPECT_EQ (processor.getUndoManager().getUndoDescription(), undoName) << name;
    }
    const auto missing = processor.importEqFile (home.folder.getChildFile ("absent.txt"));
    ASSERT_FALSE (missing.ok());
    EXPECT_EQ (missing.problem->issue, EqFileIssue::cannotRead);
    EXPECT_EQ (processor.importEqFile (home.folder).problem->issue, EqFileIssue::cannotRead);
    EXPECT_TRUE (Snapshot (processor) == before);
}

// Through the parameters and back: the written file reads as the same filters, to the
// parameters' own precision.
TEST_F (EqFiles, ExportWritesWhatTheParametersHold)
{
    ASSERT_TRUE (processor.importEqFile (write ("profile.txt", profile)).ok());
    const auto exported = processor.exportEqFile();
    EXPECT_EQ (exported.filterCount, 5);
    EXPECT_TRUE (exported.curveSlots.empty());

    const auto target = home.folder.getChildFile ("out.txt");
    ASSERT_TRUE (eqfiles::writeEqFile (target, exported.text));
    EXPECT_TRUE (target.loadFileAsString().contains ("\r\nFilter 4: OFF PK Fc "));

    const auto again = eqfiles::readEqFile (target);
    // This is the free function, which parses the text without touching the processor. Its result
    // is the reference for the values that went through parameters, export and disk.
    const auto first = importEqFile (profile);
    ASSERT_TRUE (again.ok());
    ASSERT_EQ (again.bands.count, first.bands.count);
    EXPECT_NEAR (again.outputDb, first.outputDb, 1e-4);
    for (int k = 0; k < first.bands.count; ++k)
    {
        const auto& a = again.bands.bands[(std::size_t) k];
        const auto& b = first.bands.bands[(std::size_t) k];
        EXPECT_EQ (a.shape, b.shape);
        EXPECT_EQ (a.enabled, b.enabled);
        // Frequency and Q are compared relative to their size: 10000 Hz may differ by 0.1 Hz, 105
        // Hz by about 0.001 Hz. Gain gets a fixed tolerance in dB.
        EXPECT_NEAR (a.frequency, b.frequency, b.frequency * 1e-5f);
        EXPECT_NEAR (a.gain, b.gain, 1e-4f);
        EXPECT_NEAR (a.q, b.q, b.q * 1e-5f);
    }
    // A folder cannot be overwritten with text, so the write has to report failure.
    EXPECT_FALSE (eqfiles::writeEqFile (home.folder, exported.text));
}

} // namespace
} // namespace vorlen
