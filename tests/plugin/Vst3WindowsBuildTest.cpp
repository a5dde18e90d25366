// The Windows build of the module against this one, so a project sounds and loads the same on
// either system. The Windows build of this test binary, run under Wine when the Windows test
// stage names it (VORLEN_WINDOWS_HOST_TESTS), renders the same busy project in every mode, and
// restores a project saved here and saves it again for this build to restore.
#include "processor/QuorvalVorlenProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"
#include "ProjectStates.h"
#include "support/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{

using namespace vorlen::test;
namespace params = vorlen::params;

constexpr const char* renderOutVariable = "VORLEN_TEST_RENDER_OUT";
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kMode = 24 * 14;

// Bands of every kind at once: shapes and slopes, placements, dynamic bands on the input and on
// their own level, a spectral band.
juce::MemoryBlock busyProject()
{
    struct Band
    {
        int shape, slope;
        float frequency, gain, q;
        int placement;
        bool dynamic, spectral;
    };
    const Band bands[] = {
        { 2, 3, 40.0f, 0.0f, 0.7f, 0, false, false },      // low cut
        { 1, 1, 120.0f, 3.5f, 0.7f, 0, false, false },     // low shelf
        { 0, 0, 350.0f, -4.0f, 2.5f, 3, false, false },    // bell on mid
        { 0, 0, 900.0f, 5.0f, 1.2f, 4, true, false },      // dynamic bell on side
        { 5, 0, 2500.0f, 0.0f, 8.0f, 1, false, false },    // notch on the left
        { 0, 0, 6500.0f, -6.0f, 3.0f, 0, true, true },     // dynamic spectral cut
        { 3, 2, 10000.0f, 2.5f, 0.7f, 2, false, false },   // high shelf on the right
        { 7, 0, 1500.0f, 2.0f, 0.7f, 0, false, false },    // tilt
    };
    vorlen::QuorvalVorlenProcessor processor;
    for (int i = 0; i < static_cast<int> (std::size (bands)); ++i)
    {
        const Band& b = bands[i];
        processor.setBandParameter (i, params::used, 1.0f);
        processor.setBandParameter (i, params::shape, static_cast<float> (b.shape));
        processor.setBandParameter (i, params::slope, static_cast<float> (b.slope));
        processor.setBandParameter (i, params::frequency, b.frequency);
        processor.setBandParameter (i, params::gain, b.gain);
        processor.setBandParameter (i, params::q, b.q);
        processor.setBandParameter (i, params::placement, static_cast<float> (b.placement));
        processor.setBandParameter (i, params::dynamic, b.dynamic ? 1.0f : 0.0f);
        processor.setBandParameter (i, params::threshold, -30.0f);
        processor.setBandParameter (i, params::spectral, b.spectral ? 1.0f : 0.0f);
    }
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// Noise in loud and quiet stretches, made without the maths library (whose last bits differ
// between the systems).
std::vector<float> testSignal()
{
    std::vector<float> x (static_cast<std::size_t> (kRate));
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
        x[i] = noise * ((i / 6000) % 2 == 0 ? 0.5f : 0.02f);
    }
    return x;
}

// The busy project rendered offline (Linear Phase designs its kernel before the first block) in
// Zero Latency, Natural Phase and Linear Phase, one after the other.
std::vector<float> renderEveryMode()
{
    const auto input = testSignal();
    std::vector<float> rendered;
    for (const float mode : { 0.0f, 0.5f, 1.0f })
    {
        auto plugin = loadModule (kRate, kBlock);
        if (plugin == nullptr)
            return {};
        setHostState (*plugin, withComponentState (hostState (*plugin), busyProject()));
        setParameter (*plugin, kMode, mode);
        plugin->setNonRealtime (true);
        plugin->prepareToPlay (kRate, kBlock);
        deliverChanges (*plugin, kBlock, 4);
        const auto output = playThrough (*plugin, input, kBlock);
        plugin->releaseResources();
        rendered.insert (rendered.end(), output.begin(), output.end());
    }
    return rendered;
}

// The Windows test binary under Wine, running one test; empty where the stage does not name it.
juce::StringArray windowsTestCommand (const char* test)
{
#ifdef _WIN32
    juce::ignoreUnused (test);
    return {};
#else
    const char* binary = std::getenv ("VORLEN_WINDOWS_HOST_TESTS");
    if (binary == nullptr)
        return {};
    return { "/usr/lib/wine/wine64", binary, "--gtest_also_run_disabled_tests", juce::String ("--gtest_filter=") + test };
#endif
}

// A file of this process as a Windows program under Wine names it (drive Z: maps the root).
juce::String windowsPathOf (const juce::File& file)
{
    return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
}

void runToTheEnd (const juce::StringArray& command)
{
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (command)) << command.joinIntoString (" ");
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (120000));
    ASSERT_EQ (child.getExitCode(), 0u) << output;
}

TEST (Vst3WindowsBuild, RendersTheSameAudioInEveryMode)
{
    const auto command = windowsTestCommand ("Vst3WindowsChild.DISABLED_RenderEveryMode");
    if (command.isEmpty())
        GTEST_SKIP() << "the Windows test stage runs this, with the Windows build";

    const juce::TemporaryFile out (".f32");
    setEnvironment (renderOutVariable, windowsPathOf (out.getFile()).toRawUTF8());
    runToTheEnd (command);
    setEnvironment (renderOutVariable, nullptr);
    if (testing::Test::HasFatalFailure())
        return;

    juce::MemoryBlock data;
    ASSERT_TRUE (out.getFile().loadFileAsData (data));
    const auto expected = renderEveryMode();
    ASSERT_EQ (data.getSize(), expected.size() * sizeof (float));
    std::vector<float> windows (expected.size());
    std::memcpy (windows.data(), data.getData(), data.getSize());

    const std::size_t perMode = expected.size() / 3;
    const char* modes[] = { "Zero Latency", "Natural Phase", "Linear Phase" };
    for (std::size_t m = 0; m < 3; ++m)
    {
        float largest = 0.0f, worst = 0.0f;
        std::size_t identical = 0;
        for (std::size_t i = m * perMode; i < (m + 1) * perMode; ++i)
        {
            worst = std::max (worst, std::abs (windows[i] - expected[i]));
            largest = std::max (largest, std::abs (expected[i]));
            identical += windows[i] == expected[i] ? 1 : 0;
        }
        EXPECT_GT (largest, 0.01f) << modes[m] << ": the project makes sound";
        EXPECT_LE (worst, 1e-6f) << modes[m];
        std::cout << modes[m] << ": " << identical << " of " << perMode << " samples identical, largest difference " << worst << "\n";
    }
}

TEST (Vst3WindowsBuild, RestoresAProjectSavedHereAndSavesItForHere)
{
    const auto command = windowsTestCommand ("Vst3StateChild.DISABLED_RestoreAndSaveAgain");
    if (command.isEmpty())
        GTEST_SKIP() << "the Windows test stage runs this, with the Windows build";

    const auto original = unusualProject();
    auto source = loadModule (kRate, kBlock);
    ASSERT_NE (source, nullptr);
    setHostState (*source, withComponentState (hostState (*source), original));
    const auto saved = hostState (*source);

    const juce::TemporaryFile in (".state"), out (".state");
    ASSERT_TRUE (in.getFile().replaceWithData (saved.getData(), saved.getSize()));
    setEnvironment ("VORLEN_TEST_STATE_IN", windowsPathOf (in.getFile()).toRawUTF8());
    setEnvironment ("VORLEN_TEST_STATE_OUT", windowsPathOf (out.getFile()).toRawUTF8());
    runToTheEnd (command);
    setEnvironment ("VORLEN_TEST_STATE_IN", nullptr);
    setEnvironment ("VORLEN_TEST_STATE_OUT", nullptr);
    if (testing::Test::HasFatalFailure())
        return;

    juce::MemoryBlock fromWindows;
    ASSERT_TRUE (out.getFile().loadFileAsData (fromWindows));
    expectSameProject (projectOf (componentState (fromWindows)).get(), projectOf (original).get());

    auto restored = loadModule (kRate, kBlock);
    ASSERT_NE (restored, nullptr);
    setHostState (*restored, fromWindows);
    expectSameProject (projectOf (componentState (hostState (*restored))).get(), projectOf (original).get());
}

// Run by the test above in the other system's build.
TEST (Vst3WindowsChild, DISABLED_RenderEveryMode)
{
    const char* outPath = std::getenv (renderOutVariable);
    ASSERT_NE (outPath, nullptr);
    const auto rendered = renderEveryMode();
    ASSERT_FALSE (rendered.empty());
    ASSERT_TRUE (juce::File (outPath).replaceWithData (rendered.data(), rendered.size() * sizeof (float)));
}

} // namespace
