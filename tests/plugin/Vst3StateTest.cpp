// Saves and restores projects through the built VST3 module the way a DAW does, in this process
// and in a second one.
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"
#include "ProjectStates.h"
#include "support/Environment.h"
#include "support/UntrustedProjects.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace
{

using namespace vorlen::test;

constexpr const char* stateInVariable = "VORLEN_TEST_STATE_IN";
constexpr const char* stateOutVariable = "VORLEN_TEST_STATE_OUT";

std::unique_ptr<juce::XmlElement> projectOfHostState (const juce::MemoryBlock& state)
{
    return projectOf (componentState (state));
}

struct Vst3State : testing::Test
{
    void SetUp() override
    {
        original = unusualProject();
        source = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (source, nullptr);
        setHostState (*source, withComponentState (hostState (*source), original));
        saved = hostState (*source);
    }

    juce::MemoryBlock original, saved;
    std::unique_ptr<juce::AudioPluginInstance> source;
};

TEST_F (Vst3State, HostedInstanceSavesWhatItWasGiven)
{
    expectSameProject (projectOfHostState (saved).get(), projectOf (original).get());
}

TEST_F (Vst3State, FreshInstanceRestoresTheProject)
{
    auto restored = vorlen::test::loadModule (48000.0, 512);
    ASSERT_NE (restored, nullptr);
    setHostState (*restored, saved);

    expectSameProject (projectOfHostState (hostState (*restored)).get(), projectOf (original).get());

    const auto& from = source->getParameters();
    const auto& to = restored->getParameters();
    ASSERT_EQ (to.size(), from.size());
    for (int i = 0; i < to.size(); ++i)
        EXPECT_NEAR (to[i]->getValue(), from[i]->getValue(), 2.0e-6f) << to[i]->getName (100);
}

TEST_F (Vst3State, UnreadableComponentStateChangesNothing)
{
    auto restored = vorlen::test::loadModule (48000.0, 512);
    ASSERT_NE (restored, nullptr);
    setHostState (*restored, saved);
    const auto before = projectOfHostState (hostState (*restored));

    const std::string_view bytes ("VC2!\xff\xff\xff\x7f<PARAMETERS preset=\"&#x");
    const juce::MemoryBlock garbage (bytes.data(), bytes.size());
    setHostState (*restored, withComponentState (saved, garbage));
    expectSameProject (projectOfHostState (hostState (*restored)).get(), before.get());
}

// A project from a later version or another tool may hold one value this version does not
// allow; the rest of the project must come back, and the odd value in range or at its default.
TEST_F (Vst3State, OneOddValueKeepsTheRestOfTheProject)
{
    struct Case
    {
        const char* stored;
        double loaded;
    };
    vorlen::QuorvalVorlenProcessor fresh;
    const auto* q = fresh.getParameterTree().getParameter ("b24_q");
    const double defaultQ = q->convertFrom0to1 (q->getDefaultValue());
    for (const Case c : { Case { "1000", 40.0 }, Case { "nan", defaultQ } })
    {
        auto project = projectOf (original);
        for (auto* e : project->getChildWithTagNameIterator ("PARAM"))
            if (e->getStringAttribute ("id") == "b24_q")
                e->setAttribute ("value", c.stored);
        juce::MemoryBlock component;
        juce::AudioProcessor::copyXmlToBinary (*project, component);

        auto restored = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (restored, nullptr);
        setHostState (*restored, withComponentState (saved, component));

        auto expected = projectOf (original);
        for (auto* e : expected->getChildWithTagNameIterator ("PARAM"))
            if (e->getStringAttribute ("id") == "b24_q")
                e->setAttribute ("value", c.loaded);
        expectSameProject (projectOfHostState (hostState (*restored)).get(), expected.get());
    }
}

// The projects that once hung the parser, loaded other values than they saved, or saved what
// no load accepts: refused with the project as it was, or saved again unchanged.
TEST_F (Vst3State, UntrustedProjectsAreRefusedOrSaveWhatLoadsAgain)
{
    const auto savedText = projectOfHostState (saved)->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    for (const auto& c : untrustedProjects (savedText))
    {
        auto restored = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (restored, nullptr);
        setHostState (*restored, saved);
        const auto before = projectOfHostState (hostState (*restored));

        const auto blob = inBlobLayout (c.xml);
        setHostState (*restored, withComponentState (saved, juce::MemoryBlock (blob.data(), blob.size())));
        const auto after = hostState (*restored);
        if (! c.loads)
        {
            SCOPED_TRACE (c.what);
            expectSameProject (projectOfHostState (after).get(), before.get());
            continue;
        }

        auto reopened = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (reopened, nullptr);
        setHostState (*reopened, after);
        EXPECT_EQ (componentState (hostState (*reopened)), componentState (after)) << c.what;
    }
}

// A component state in the framework's layout: what comes before, the count, "JUCEPrivateData".
juce::MemoryBlock endingInTrailer (const juce::MemoryBlock& before, std::int64_t count)
{
    juce::MemoryOutputStream out;
    out.write (before.getData(), before.getSize());
    out.writeInt64 (count);
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

// The framework's private data (the host bypass, switched on) follows 8 zero bytes after the
// plug-in's blob and is followed by its size. Counts that claim more than the state holds would
// make the framework read outside it (the sanitizer build sees any such read); the module
// refuses those states whole, so neither the project nor the host bypass changes.
TEST_F (Vst3State, ComponentStateWhoseTrailerClaimsTooMuchChangesNothing)
{
    juce::MemoryBlock blob;
    {
        vorlen::QuorvalVorlenProcessor other;
        vorlen::test::ProcessorSeam::setPresetName (other, "Other");
        other.setUiProperty (vorlen::ui::piano.name, true);
        other.getStateInformation (blob);
    }

    juce::MemoryOutputStream privateData;
    juce::ValueTree ("JUCEPrivateData").setProperty ("Bypass", true, nullptr).writeToStream (privateData);
    const auto bypassOn = privateData.getMemoryBlock();

    auto whole = blob;
    const std::int64_t zero = 0;
    whole.append (&zero, sizeof (zero));
    whole.append (bypassOn.getData(), bypassOn.getSize());
    const auto room = static_cast<std::int64_t> (whole.getSize() - sizeof (zero));

    const struct
    {
        const char* what;
        juce::MemoryBlock state;
    } cases[] = {
        { "one byte more than the state holds", endingInTrailer (whole, room + 1) },
        { "far more than the state holds", endingInTrailer (whole, std::int64_t { 1 } << 40) },
        { "negative", endingInTrailer (whole, -1) },
        { "its data starting past the end", endingInTrailer (whole, -1000) },
        { "no zero bytes before the data", endingInTrailer (bypassOn, static_cast<std::int64_t> (bypassOn.getSize())) },
        { "only the count and the marker", endingInTrailer ({}, 0) },
    };

    for (const auto& c : cases)
    {
        auto target = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (target, nullptr);
        setHostState (*target, saved);
        auto* bypass = target->getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        const auto before = projectOfHostState (hostState (*target));

        setHostState (*target, withComponentState (saved, c.state));
        expectSameProject (projectOfHostState (hostState (*target)).get(), before.get());
        EXPECT_EQ (bypass->getValue(), 0.0f) << c.what;
    }

    // The same layout with a count that fits loads: the project and the bypass change.
    auto target = vorlen::test::loadModule (48000.0, 512);
    ASSERT_NE (target, nullptr);
    setHostState (*target, withComponentState (saved, endingInTrailer (whole, static_cast<std::int64_t> (bypassOn.getSize()))));
    expectSameProject (projectOfHostState (hostState (*target)).get(), projectOf (blob).get());
    ASSERT_NE (target->getBypassParameter(), nullptr);
    EXPECT_EQ (target->getBypassParameter()->getValue(), 1.0f);
}

// A second process, started from this test binary, restores the saved project into its own
// instance of the module and saves it again.
TEST_F (Vst3State, AnotherProcessRestoresTheProject)
{
    const juce::TemporaryFile in (".state"), out (".state");
    ASSERT_TRUE (in.getFile().replaceWithData (saved.getData(), saved.getSize()));

    setEnvironment (stateInVariable, in.getFile().getFullPathName().toRawUTF8());
    setEnvironment (stateOutVariable, out.getFile().getFullPathName().toRawUTF8());
    juce::ChildProcess child;
    const bool started = child.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                           "--gtest_also_run_disabled_tests",
                                                           "--gtest_filter=Vst3StateChild.DISABLED_RestoreAndSaveAgain" });
    setEnvironment (stateInVariable, nullptr);
    setEnvironment (stateOutVariable, nullptr);
    ASSERT_TRUE (started);

    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (60000));
    ASSERT_EQ (child.getExitCode(), 0u) << output;

    juce::MemoryBlock resaved;
    ASSERT_TRUE (out.getFile().loadFileAsData (resaved));
    expectSameProject (projectOfHostState (resaved).get(), projectOf (original).get());
}

// Projects saved by the build before the parameter table (bands of every shape, slope and
// placement, dynamics with auto threshold, sidechain and spectral, every global moved, preset
// names and view settings, and every parameter at a random value) load here to the parameter
// values that build loaded them to, and save again to the same XML. The ".values" files hold
// that build's normalised values after loading, in host order.
TEST (Vst3SavedStates, OlderProjectsLoadAsBeforeAndSaveUnchanged)
{
    const juce::File folder (VORLEN_SAVED_STATES_DIR);
    for (const char* name : { "shapes", "dynamics", "globals", "random" })
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock saved;
        ASSERT_TRUE (folder.getChildFile (juce::String (name) + ".state").loadFileAsData (saved));
        juce::StringArray expected;
        expected.addLines (folder.getChildFile (juce::String (name) + ".values").loadFileAsString());
        expected.removeEmptyStrings();

        auto plugin = vorlen::test::loadModule (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        setHostState (*plugin, withComponentState (hostState (*plugin), saved));

        const auto& parameters = plugin->getParameters();
        ASSERT_EQ (parameters.size(), expected.size());
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (parameters[i]->getValue(), std::strtof (expected[i].toRawUTF8(), nullptr)) << parameters[i]->getName (100);

        const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
        const auto resaved = projectOf (componentState (hostState (*plugin)));
        ASSERT_NE (resaved, nullptr);
        EXPECT_EQ (resaved->toString (format), projectOf (saved)->toString (format));
    }
}

// Runs only inside the second process of the test above.
TEST (Vst3StateChild, DISABLED_RestoreAndSaveAgain)
{
    const char* inPath = std::getenv (stateInVariable);
    const char* outPath = std::getenv (stateOutVariable);
    ASSERT_TRUE (inPath != nullptr && outPath != nullptr);

    juce::MemoryBlock state;
    ASSERT_TRUE (juce::File (inPath).loadFileAsData (state));
    auto plugin = vorlen::test::loadModule (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    setHostState (*plugin, state);

    const auto resaved = hostState (*plugin);
    ASSERT_TRUE (juce::File (outPath).replaceWithData (resaved.getData(), resaved.getSize()));
}

} // namespace
