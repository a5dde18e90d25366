// The projects of support/UntrustedProjects.h through the processor's three doors for outside
// data: the host state, the preset load and the preset load as one undo step. A refused one
// leaves everything as it was; one that loads saves a project that loads and saves the same.
#include "StateTestSupport.h"

#include "support/UntrustedProjects.h"
#include "support/ProcessorSeam.h"

namespace vorlen
{
namespace
{

using namespace testing_state;

std::string textOfBlob (const juce::MemoryBlock& blob)
{
    return { static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9 };
}

struct UntrustedProjects : testing::Test
{
    QuorvalVorlenProcessor processor;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vorlen-untrusted-" + juce::Uuid().toString());

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        randomiseParameters (processor, 5);
        processor.setUiProperty ("anaRes", 1);
        test::ProcessorSeam::setPresetName (processor, "Before");
        makeUndoStep (processor, 2.0f);
    }

    void TearDown() override { folder.deleteRecursively(); }

    std::vector<test::UntrustedProject> cases() { return test::untrustedProjects (textOfBlob (saveState (processor))); }

    // The project saved, loaded into a fresh instance and saved again gives the same bytes.
    static void expectSavesWhatLoadsAgain (QuorvalVorlenProcessor& loaded, const char* what)
    {
        const auto saved = saveState (loaded);
        QuorvalVorlenProcessor reopened;
        restoreState (reopened, saved);
        EXPECT_EQ (reopened.getPresetName(), loaded.getPresetName()) << what;
        EXPECT_EQ (saveState (reopened), saved) << what;

        const auto file = juce::File::createTempFile (".xml");
        ASSERT_TRUE (loaded.savePresetFile (file)) << what;
        QuorvalVorlenProcessor fromPreset;
        EXPECT_TRUE (fromPreset.loadPresetFile (file)) << what;
        EXPECT_TRUE (sameValues (rawValues (fromPreset), rawValues (loaded))) << what;
        file.deleteFile();
    }
};

TEST_F (UntrustedProjects, HostStatesAreRefusedOrSaveWhatLoadsAgain)
{
    for (const auto& c : cases())
    {
        const Snapshot before (processor);
        const auto blob = test::inBlobLayout (c.xml);
        processor.setStateInformation (blob.data(), static_cast<int> (blob.size()));
        if (! c.loads)
        {
            EXPECT_TRUE (Snapshot (processor) == before) << c.what;
            continue;
        }
        EXPECT_FALSE (Snapshot (processor) == before) << c.what;
        EXPECT_TRUE (rawValuesAreLegal (processor)) << c.what;
        expectSavesWhatLoadsAgain (processor, c.what);
        restoreState (processor, before.blob);
        makeUndoStep (processor, 2.0f);
    }
}

TEST_F (UntrustedProjects, PresetFilesAreRefusedOrSaveWhatLoadsAgain)
{
    const auto file = folder.getChildFile ("Untrusted.xml");
    for (const auto& c : cases())
    {
        ASSERT_TRUE (file.replaceWithData (c.xml.data(), c.xml.size()));
        for (const bool asUndoStep : { false, true })
        {
            const Snapshot before (processor);
            const bool loaded = asUndoStep ? processor.loadPresetFileAsUndoStep (file) : processor.loadPresetFile (file);
            EXPECT_EQ (loaded, c.loads) << c.what << (asUndoStep ? ", as an undo step" : "");
            if (! loaded)
            {
                EXPECT_TRUE (Snapshot (processor) == before) << c.what;
                continue;
            }
            EXPECT_EQ (processor.getPresetName(), "Untrusted") << c.what;
            EXPECT_TRUE (rawValuesAreLegal (processor)) << c.what;
            expectSavesWhatLoadsAgain (processor, c.what);
            restoreState (processor, before.blob);
            makeUndoStep (processor, 2.0f);
        }
    }
}

} // namespace
} // namespace vorlen
