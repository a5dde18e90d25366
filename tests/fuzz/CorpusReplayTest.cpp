// Every file of the fuzz targets' corpora (seeds, the findings of earlier runs and what runs
// found worth keeping) through the targets, so that a fault found once stays found. The
// sanitizer build of the test suite runs this too.
#include "FuzzTargets.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace vorlen::fuzz
{
namespace
{

struct Target
{
    const char* corpus;
    Finding (*run) (std::string_view);
};

void replay (const Target& target)
{
    const auto folder = juce::File (VORLEN_FUZZ_CORPUS_DIR).getChildFile (target.corpus);
    int files = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (entry.getFile().loadFileAsData (bytes)) << entry.getFile().getFullPathName();
        const auto finding = target.run ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
        EXPECT_FALSE (finding.has_value()) << entry.getFile().getFileName() << ": " << finding.value_or ("");
        ++files;
    }
    EXPECT_GT (files, 0) << folder.getFullPathName() << " holds no input";
}

TEST (FuzzCorpus, EqFiles) { replay ({ "eq_file", eqFile }); }
TEST (FuzzCorpus, HostStates) { replay ({ "host_state", hostState }); }
TEST (FuzzCorpus, PresetFiles) { replay ({ "preset_file", presetFile }); }

} // namespace
} // namespace vorlen::fuzz
