#include "StateTestSupport.h"

#include "processor/EqCurveCache.h"
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace vorlen
{
namespace
{

// Processors prepared at 48 kHz with a steady tone at their input, ticked by hand. Ticks go to
// the process-wide registry; the fixture leaves nobody watching.
struct ProcessorTimer : testing::Test
{
    InstanceRegistry& registry = InstanceRegistry::instance();
    juce::MidiBuffer midi;

    // The registry outlives each test, so a watch left on would make ticks in later tests publish.
    // The check runs after the test body has returned and its local processors are gone.
    void TearDown() override { EXPECT_EQ (registry.watcherCount(), 0); }

    static std::unique_ptr<QuorvalVorlenProcessor> makeProcessor()
    {
        auto p = std::make_unique<QuorvalVorlenProcessor>();
        p->prepareToPlay (48000.0, 512);
        return p;
    }

    // The phase runs on across the blocks of one call, so block 1 starts at sample 512, but starts
    // again at zero with the next call. Four blocks make 2048 samples, the length
    // referenceSpectrum() pushes at a time. A frequency of 0 gives silence, since the sine of 0 is
    // 0; channels from index 2 on are silent at any frequency. The block is refilled on each pass
    // because processBlock works on it in place.
    void play (QuorvalVorlenProcessor& p, int blocks = 4, double frequency = 1000.0)
    {
        juce::AudioBuffer<float> block (p.getTotalNumInputChannels(), 512);
        for (int b = 0; b < blocks; ++b)
        {
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                for (int i = 0; i < 512; ++i)
                    block.setSample (ch, i, ch < 2 ? static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * frequency * (b * 512 + i) / 48000.0)) : 0.0f);
            p.processBlock (block, midi);
        }
    }

    // A failed lookup is reported but does not stop the test, so later expectations on the
    // returned entry may fail as well.
    InstanceEntry entryOf (const QuorvalVorlenProcessor& p)
    {
        InstanceEntry entry;
        EXPECT_TRUE (registry.getEntry (p.getRegistryId(), entry));
        return entry;
    }

    // The band has to be put in use before its gain can show. At 1000 Hz its gain appears at curve
    // point 230, the one the tests read, and acts on the default tone of play().
    static void setBandGain (QuorvalVorlenProcessor& p, float gainDb)
    {
        p.setBandParameter (0, params::used, 1.0f);
        p.setBandParameter (0, params::frequency, 1000.0f);
        p.setBandParameter (0, params::gain, gainDb);
    }
};

TEST_F (ProcessorTimer, NobodyWatchingOnlyTheLatencyIsKept)
{
    auto p = makeProcessor();
    setBandGain (*p, 6.0f);
    play (*p);
    p->timerCallback();

    EXPECT_EQ (p->getLatencySamples(), test::ProcessorSeam::computeLatency (*p));
    for (const auto* analyzer : { &p->getInputAnalyzer(), &p->getOutputAnalyzer(), &p->getSidechainAnalyzer() })
        EXPECT_EQ (analyzer->frameCounter(), 0);
    EXPECT_EQ (test::ProcessorSeam::eqCurveDb (*p), DisplayCurve {}) << "the curve is not computed";
    EXPECT_FALSE (entryOf (*p).hasSpectrum);
    EXPECT_FALSE (p->getParameterTree().state.getChildWithName (ui::treeType).isValid()) << "the tick ends before the UI child";
}

// One instance's watch makes every instance publish on its next tick, also those without an
// editor; when the watch ends publishing stops and the entries keep their last values.
TEST_F (ProcessorTimer, WatchingAnywhereMakesEveryInstancePublish)
{
    auto watcher = makeProcessor();
    auto quiet = makeProcessor();
    setBandGain (*quiet, 6.0f);
    play (*quiet, 16);

    registry.setWatching (watcher->getRegistryId(), true);
    quiet->timerCallback();
    const auto published = entryOf (*quiet);
    EXPECT_TRUE (published.hasSpectrum);
    EXPECT_EQ (published.spectrum, quiet->getOutputAnalyzer().spectrumDb());
    EXPECT_EQ (published.curve, test::ProcessorSeam::eqCurveDb (*quiet));
    EXPECT_NEAR (published.curve[230], 6.0f, 0.1f);
    EXPECT_GT (std::max (published.spectrum[229], published.spectrum[230]), -50.0f) << "the output's tone";
    EXPECT_EQ (quiet->getOutputAnalyzer().frameCounter(), 1);

    registry.setWatching (watcher->getRegistryId(), false);
    play (*quiet, 4, 5000.0);
    setBandGain (*quiet, -6.0f);
    quiet->timerCallback();
    const auto kept = entryOf (*quiet);
    EXPECT_EQ (kept.spectrum, published.spectrum);
    EXPECT_EQ (kept.curve, published.curve);
    EXPECT_EQ (kept.lastUpdateMs, published.lastUpdateMs);
    EXPECT_EQ (quiet->getOutputAnalyzer().frameCounter(), 1) << "nobody looks: no spectra either";
}

// An open editor without any watcher computes spectra and curve but publishes nothing.
TEST_F (ProcessorTimer, OpenEditorComputesWithoutPublishing)
{
    auto p = makeProcessor();
    setBandGain (*p, 3.0f);
    play (*p);
    p->setEditorOpen (true);
    p->timerCallback();

    for (const auto* analyzer : { &p->getInputAnalyzer(), &p->getOutputAnalyzer(), &p->getSidechainAnalyzer() })
        EXPECT_EQ (analyzer->frameCounter(), 1);
    EXPECT_NEAR (test::ProcessorSeam::eqCurveDb (*p)[230], 3.0f, 0.1f);
    EXPECT_FALSE (entryOf (*p).hasSpectrum);
}

TEST_F (ProcessorTimer, PublishesTheHostTrackName)
{
    auto p = makeProcessor();
    // Without a watch the ticks below would publish nothing, and the entry could not show which
    // name the tick chose.
    registry.setWatching (p->getRegistryId(), true);
    p->timerCallback();
    EXPECT_EQ (entryOf (*p).name, "Vorlen " + juce::String (p->getRegistryId())) << "no track name yet";

    juce::AudioProcessor::TrackProperties track;
    track.name = "Bass";
    p->updateTrackProperties (track);
    p->timerCallback();
    EXPECT_EQ (entryOf (*p).name, "Bass");
    // Needed for the fixture's check that nobody is left watching.
    registry.setWatching (p->getRegistryId(), false);
}

// The tick's analyzers run like a lone analyzer fed the same input with the given settings.
DisplayCurve referenceSpectrum (int resolution, int speed)
{
    // Has to mirror what the test does with the processor: tone with its phase starting at zero,
    // one compute, 2048 samples of silence, another compute. A change to the block count or the
    // tone of play() has to be made here as well, or the frames no longer match.
    SpectrumAnalyzer reference;
    reference.prepare (48000.0);
    std::vector<float> tone (2048);
    for (int i = 0; i < 2048; ++i)
        tone[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * 1000.0 * i / 48000.0));
    reference.push (tone.data(), tone.data(), 2048);
    reference.compute (resolution, speed, false);
    for (int i = 0; i < 2048; ++i)
        tone[static_cast<size_t> (i)] = 0.0f;
    reference.push (tone.data(), nullptr, 2048);
    reference.compute (resolution, speed, false);
    return reference.spectrumDb();
}

// Without a "UI" child the first active tick creates one and runs at resolution 2, speed 2;
// restored values outside their tables are clamped where they are read.
TEST_F (ProcessorTimer, AnalyzerSettingsComeFromTheUiChild)
{
    struct Case
    {
        const char* what;
        juce::String uiAttributes; // empty: no "UI" child at all
        int resolution, speed;
    };
    // The expected pairs show the limits: a stored anaRes of 9 is read as 3 and an anaSpeed of 12
    // as 4, while negative values become 0. Resolution therefore runs from 0 to 3 and speed from 0
    // to 4.
    const Case cases[] = {
        { "no UI child", {}, 2, 2 },
        { "stored", "anaRes=\"0\" anaSpeed=\"4\"", 0, 4 },
        { "hand-edited, too large", "anaRes=\"9\" anaSpeed=\"12\"", 3, 4 },
        { "hand-edited, negative", "anaRes=\"-3\" anaSpeed=\"-1\"", 0, 0 },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case, because the tick creates the UI child and it would still
        // be there for the next one.
        auto p = makeProcessor();
        if (c.uiAttributes.isNotEmpty())
        {
            auto xml = p->getParameterTree().copyState().createXml();
            // The parent element takes ownership of the child, hence the release().
            xml->addChildElement (juce::parseXML ("<UI " + c.uiAttributes + "/>").release());
            testing_state::restoreState (*p, testing_state::wrapText (xml->toString (juce::XmlElement::TextFormat().singleLine())));
        }
        // Checks the starting point: the first case must really begin without a UI child, or it
        // would not show that the tick creates one.
        ASSERT_EQ (p->getParameterTree().state.getChildWithName (ui::treeType).isValid(), c.uiAttributes.isNotEmpty()) << c.what;

        p->setEditorOpen (true);
        play (*p, 4);
        p->timerCallback();
        play (*p, 4, 0.0);
        p->timerCallback();

        EXPECT_TRUE (p->getParameterTree().state.getChildWithName (ui::treeType).isValid()) << c.what;
        // The frames are compared for exact equality, so the analyzer must have received the very
        // samples the reference generates. The input analyzer is used because the equalizer does
        // not touch what it sees.
        EXPECT_EQ (p->getInputAnalyzer().spectrumDb(), referenceSpectrum (c.resolution, c.speed)) << c.what;
    }
}

TEST_F (ProcessorTimer, FrozenAnalyzersKeepTheirFrames)
{
    auto p = makeProcessor();
    p->setEditorOpen (true);
    play (*p);
    p->timerCallback();
    const auto frame = p->getOutputAnalyzer().spectrumDb();

    p->setUiProperty (ui::anaFreeze.name, true);
    // The new tone differs from the frozen one, so a frame computed by the second tick would not
    // equal the saved one.
    play (*p, 4, 5000.0);
    p->timerCallback();
    EXPECT_EQ (p->getOutputAnalyzer().spectrumDb(), frame);
    EXPECT_EQ (p->getOutputAnalyzer().frameCounter(), 1);
}

TEST_F (ProcessorTimer, CurveFollowsGainAndGainScale)
{
    auto p = makeProcessor();
    p->setEditorOpen (true);
    setBandGain (*p, 12.0f);
    p->timerCallback();
    EXPECT_NEAR (test::ProcessorSeam::eqCurveDb (*p)[230], 12.0f, 0.2f);

    auto* gainScale = &p->getGlobalParameter (params::gainScale);
    gainScale->setValueNotifyingHost (gainScale->convertTo0to1 (0.0f));
    p->timerCallback();
    for (float value : test::ProcessorSeam::eqCurveDb (*p))
        ASSERT_NEAR (value, 0.0f, 1.0e-4f) << "gain scale 0 % flattens every band";
}

// The cache recomputes on anything that moves the static curve and on nothing else.
TEST (EqCurveCache, RecomputesOnlyWhenTheCurveCanChange)
{
    EqCurveCache cache;
    EqCurveCache::Bands bands {};
    // Band 3 is the one the cases change. It is in use and has a gain, so the curve has something
    // that a change can move.
    bands[3].used = true;
    bands[3].gain = 6.0f;
    EXPECT_TRUE (cache.update (bands, 1.0, false, false)) << "the first update always computes";
    EXPECT_FALSE (cache.update (bands, 1.0, false, false));

    struct Case
    {
        const char* what;
        void (*change) (BandSettings&);
        bool recomputes;
    };
    // The dynamics and sidechain fields must not cause a recompute, the static filter fields must.
    // The gain case moves from 6 to 6.0001 dB, so even a step that small may not be rounded away.
    const Case cases[] = {
        { "threshold", [] (BandSettings& b) { b.threshold = -12.0f; }, false },
        { "dynamic", [] (BandSettings& b) { b.dynamic = true; }, false },
        { "range", [] (BandSettings& b) { b.dynamicRange = -3.0f; }, false },
        { "auto threshold", [] (BandSettings& b) { b.autoThreshold = true; }, false },
        { "sidechain", [] (BandSettings& b) { b.externalSidechain = true; }, false },
        { "spectral", [] (BandSettings& b) { b.spectral = true; }, false },
        { "gain", [] (BandSettings& b) { b.gain = 6.0001f; }, true },
        { "frequency", [] (BandSettings& b) { b.frequency = 1200.0f; }, true },
        { "q", [] (BandSettings& b) { b.q = 2.0f; }, true },
        { "shape", [] (BandSettings& b) { b.shape = shapeLowShelf; }, true },
        { "slope", [] (BandSettings& b) { b.slope = slope24; }, true },
        { "placement", [] (BandSettings& b) { b.placement = placeMid; }, true },
        { "enabled", [] (BandSettings& b) { b.enabled = false; }, true },
        { "used", [] (BandSettings& b) { b.used = false; }, true },
    };
    for (const auto& c : cases)
    {
        auto changed = bands;
        c.change (changed[3]);
        EXPECT_EQ (cache.update (changed, 1.0, false, false), c.recomputes) << c.what;
        // Puts the unchanged bands back into the cache. Without this the frequency case would
        // follow a cached gain of 6.0001 and recompute because the gain went back to 6, even if
        // frequency were ignored.
        cache.update (bands, 1.0, false, false);
    }

    // Each call changes one argument from the call before it, so each proves its own argument is
    // compared; the last call repeats the previous one and must find nothing new.
    EXPECT_TRUE (cache.update (bands, 0.5, false, false)) << "gain scale";
    EXPECT_TRUE (cache.update (bands, 0.5, true, false)) << "gain-Q";
    EXPECT_TRUE (cache.update (bands, 0.5, true, true)) << "ideal brickwall";
    EXPECT_FALSE (cache.update (bands, 0.5, true, true));
}

} // namespace
} // namespace vorlen
