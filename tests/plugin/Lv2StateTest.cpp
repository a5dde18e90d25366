// Projects through the built LV2 plug-in the way an LV2 host saves and restores them, and across
// formats: the LV2 plug-in saves the same tree the VST3 module saves, so a state saved by one
// restores the same values in the other.
#include "processor/QuorvalVorlenProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedLv2.h"
#include "LoadedModule.h"
#include "ProjectStates.h"
#include "support/UntrustedProjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorlen::test::lv2_state
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct Lv2State : testing::Test
{
    void SetUp() override
    {
        original = unusualProject();
        source = loadLv2 (kRate, kBlock);
        ASSERT_NE (source, nullptr);
        setHostState (*source, withLv2Blob (hostState (*source), original));
        saved = hostState (*source);
    }

    juce::MemoryBlock original, saved;
    std::unique_ptr<juce::AudioPluginInstance> source;
};

TEST_F (Lv2State, HostedInstanceSavesWhatItWasGiven)
{
    expectSameProject (projectOf (lv2Blob (saved)).get(), projectOf (original).get());
}

// A fresh instance restores the project, and from its first block on the host's parameters
// show the project's values.
TEST_F (Lv2State, FreshInstanceRestoresTheProjectAndTheHostSeesItsValues)
{
    auto restored = loadLv2 (kRate, kBlock);
    ASSERT_NE (restored, nullptr);
    setHostState (*restored, saved);
    expectSameProject (projectOf (lv2Blob (hostState (*restored))).get(), projectOf (original).get());

    restored->prepareToPlay (kRate, kBlock);
    vorlen::QuorvalVorlenProcessor reference;
    const auto project = projectOf (original);
    // The parameters that the host does not show as the project has them yet.
    const auto notShown = [&] {
        juce::StringArray ids;
        for (auto* e : project->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = e->getStringAttribute ("id");
            const auto value = static_cast<float> (e->getDoubleAttribute ("value"));
            const auto* ours = reference.getParameterTree().getParameter (id);
            const auto* hosted = lv2Parameter (*restored, id);
            if (ours == nullptr || hosted == nullptr)
            {
                ids.add (id + " (missing)");
                continue;
            }
            const auto shown = hosted->getText (hosted->getValue(), 100);
            const bool same = ours->isBoolean() ? shown == (value > 0.5f ? "On" : "Off")
                                                : std::abs (shown.getFloatValue() - value) <= 1.0e-5f * std::max (1.0f, std::abs (value));
            if (! same)
                ids.add (id + " shows " + shown);
        }
        return ids;
    };
    // The host learns the values from the plug-in's blocks and its message loop; on a loaded
    // machine that can take more than one round.
    for (int round = 0; round < 20 && (round == 0 || ! notShown().isEmpty()); ++round)
        deliverChanges (*restored, kBlock);
    EXPECT_EQ (notShown().joinIntoString (", "), "");
    int compared = 0;
    for (auto* e : project->getChildWithTagNameIterator ("PARAM"))
        compared += lv2Parameter (*restored, e->getStringAttribute ("id")) != nullptr ? 1 : 0;
    EXPECT_EQ (compared, vorlen::params::numParams);
}

TEST_F (Lv2State, TheVst3RestoresTheLv2sStateAndTheLv2TheVst3s)
{
    auto vst3 = loadModule (kRate, kBlock);
    ASSERT_NE (vst3, nullptr);
    setHostState (*vst3, withComponentState (hostState (*vst3), lv2Blob (saved)));
    const auto vst3Saved = hostState (*vst3);
    const auto vst3Project = projectOf (componentState (vst3Saved));
    expectSameProject (vst3Project.get(), projectOf (original).get());

    auto lv2 = loadLv2 (kRate, kBlock);
    ASSERT_NE (lv2, nullptr);
    setHostState (*lv2, withLv2Blob (hostState (*lv2), blobOf (*vst3Project)));
    expectSameProject (projectOf (lv2Blob (hostState (*lv2))).get(), projectOf (original).get());
}

// The projects that once hung the parser, loaded other values than they saved, or saved what
// no load accepts: refused with the project as it was, or saved again unchanged.
TEST_F (Lv2State, UntrustedProjectsAreRefusedOrSaveWhatLoadsAgain)
{
    const auto savedText = projectOf (lv2Blob (saved))->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    auto restored = loadLv2 (kRate, kBlock);
    ASSERT_NE (restored, nullptr);
    for (const auto& c : untrustedProjects (savedText))
    {
        setHostState (*restored, saved);
        const auto before = projectOf (lv2Blob (hostState (*restored)));

        const auto blob = inBlobLayout (c.xml);
        setHostState (*restored, withLv2Blob (saved, juce::MemoryBlock (blob.data(), blob.size())));
        const auto after = hostState (*restored);
        if (! c.loads)
        {
            SCOPED_TRACE (c.what);
            expectSameProject (projectOf (lv2Blob (after)).get(), before.get());
            continue;
        }

        auto reopened = loadLv2 (kRate, kBlock);
        ASSERT_NE (reopened, nullptr);
        setHostState (*reopened, after);
        EXPECT_EQ (lv2Blob (hostState (*reopened)), lv2Blob (after)) << c.what;
    }
}

} // namespace vorlen::test::lv2_state
