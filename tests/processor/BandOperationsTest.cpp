#include "StateTestSupport.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/BandFit.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace vorlen
{
namespace
{

// Counts host notifications, which is what a host sees of a parameter write.
struct HostNotifications : juce::AudioProcessorListener
{
    int changes = 0;
    int gestures = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
};

// `host` is declared after `processor` and so is destroyed first. The destructor body unregisters
// it while both are still alive, so the processor never holds a pointer to a dead listener.
struct BandOperations : testing::Test
{
    QuorvalVorlenProcessor processor;
    HostNotifications host;

    BandOperations() { processor.addListener (&host); }
    ~BandOperations() override { processor.removeListener (&host); }

    // Converts the parameter's normalised 0..1 value to its own units. The lookup result is used
    // unchecked, so the id must exist in the tree.
    float real (const juce::String& id)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
};

TEST_F (BandOperations, FindFreeBandReturnsLowestFreeSlot)
{
    EXPECT_EQ (processor.findFreeBand(), 0);
    // Filling starts at slot 1, so slot 0 stays the only free one and the answer must still be 0.
    // Filling slot 0 as well gives -1, the "none free" result, and releasing slot 17 makes that
    // the answer.
    for (int slot = 1; slot < kNumBands; ++slot)
        processor.setBandParameter (slot, params::used, 1.0f);
    EXPECT_EQ (processor.findFreeBand(), 0);
    processor.setBandParameter (0, params::used, 1.0f);
    EXPECT_EQ (processor.findFreeBand(), -1);
    processor.setBandParameter (17, params::used, 0.0f);
    EXPECT_EQ (processor.findFreeBand(), 17);
}

TEST_F (BandOperations, SetBandParameterSnapsAndSkipsUnchangedValues)
{
    struct Case
    {
        params::BandParam paramSlot;
        float written, stored;
    };
    // Out-of-range values stop at the nearest limit (5 Hz is stored as 10, 50000 Hz as 30000),
    // while a value inside the range lands on the parameter's step, so -12.34 becomes -12.3.
    const Case cases[] = { { params::frequency, 5.0f, 10.0f }, { params::frequency, 50000.0f, 30000.0f },
                           { params::gain, 45.0f, 30.0f }, { params::q, 100.0f, 40.0f },
                           { params::threshold, -12.34f, -12.3f }, { params::shape, 3.0f, 3.0f } };
    for (const auto& c : cases)
    {
        processor.setBandParameter (4, c.paramSlot, c.written);
        // The tolerance grows with the value: about 0.3 at 30000 Hz but only about 0.0002 at
        // -12.3, so an unsnapped -12.34, which is 0.04 off, would still fail.
        EXPECT_NEAR (real (params::bandParameterId (4, c.paramSlot)), c.stored, std::abs (c.stored) * 1.0e-5f + 1.0e-4f);
    }

    processor.setBandParameter (4, params::gain, 3.0f);
    // Opens a named transaction with nothing in it. Had the repeated write below recorded
    // anything, the latest undo step would be called "probe".
    processor.getUndoManager().beginNewTransaction ("probe");
    const int changesBefore = host.changes;
    const int gesturesBefore = host.gestures;
    processor.setBandParameter (4, params::gain, 3.0f);
    EXPECT_EQ (host.changes, changesBefore);
    EXPECT_EQ (host.gestures, gesturesBefore);
    // `canUndo` alone proves nothing, because earlier writes may have left steps of their own.
    // Only a step with the probe's name counts as a failure.
    EXPECT_FALSE (processor.getUndoManager().canUndo() && processor.getUndoManager().getUndoDescription() == "probe");
}

TEST_F (BandOperations, GetBandClampsTheSlot)
{
    // The two end slots get different gains, so a read of slot -3 or 40 shows which end it was
    // clamped to.
    processor.setBandParameter (0, params::gain, -4.0f);
    processor.setBandParameter (23, params::gain, 7.0f);
    EXPECT_FLOAT_EQ (processor.getBand (-3).gain, -4.0f);
    EXPECT_FLOAT_EQ (processor.getBand (40).gain, 7.0f);
}

TEST_F (BandOperations, SetBandWritesEveryField)
{
    BandSettings b;
    b.used = true;
    b.enabled = false;
    b.frequency = 2500.0f;
    b.gain = -7.5f;
    b.q = 3.0f;
    b.shape = shapeHighShelf;
    b.slope = slope48;
    b.placement = placeSide;
    b.dynamic = true;
    b.dynamicRange = 4.0f;
    b.threshold = -20.0f;
    b.autoThreshold = true;
    b.externalSidechain = true;
    b.spectral = true;
    processor.setBand (9, b);

    const auto got = processor.getBand (9);
    EXPECT_TRUE (got.used);
    EXPECT_FALSE (got.enabled);
    EXPECT_NEAR (got.frequency, 2500.0f, 0.05f);
    EXPECT_FLOAT_EQ (got.gain, -7.5f);
    EXPECT_NEAR (got.q, 3.0f, 1.0e-4f);
    EXPECT_EQ (got.shape, shapeHighShelf);
    EXPECT_EQ (got.slope, slope48);
    EXPECT_EQ (got.placement, placeSide);
    EXPECT_TRUE (got.dynamic && got.autoThreshold && got.externalSidechain && got.spectral);
    EXPECT_FLOAT_EQ (got.dynamicRange, 4.0f);
    EXPECT_FLOAT_EQ (got.threshold, -20.0f);
}

TEST_F (BandOperations, ResetAllBandsRestoresDefaultsAndLeavesBypass)
{
    BandSettings b;
    b.used = true;
    b.gain = 9.0f;
    b.frequency = 123.0f;
    b.shape = shapeNotch;
    for (int slot = 0; slot < kNumBands; ++slot)
        processor.setBand (slot, b);

    for (const auto* id : { "lpRes", "output", "bypass", "phase" })
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
    }

    test::ProcessorSeam::resetAllBands (processor, false);
    EXPECT_EQ (processor.findFreeBand(), 0);
    EXPECT_NEAR (processor.getBand (5).frequency, 160.0f, 0.01f);
    EXPECT_FLOAT_EQ (processor.getBand (5).gain, 0.0f);
    EXPECT_EQ (processor.getBand (5).shape, shapeBell);
    EXPECT_NE (real ("lpRes"), 2.0f);

    test::ProcessorSeam::resetAllBands (processor, true);
    EXPECT_EQ (real ("lpRes"), 2.0f);
    EXPECT_EQ (real ("output"), 0.0f);
    EXPECT_EQ (real ("phase"), 0.0f);
    EXPECT_EQ (real ("bypass"), 1.0f);
}

// "Delete all" and a factory preset from a scrambled state: every parameter whose row resets is
// at its default afterwards (the preset's "mode" included, "Init" asking for the default), every
// other one, and every global "Delete all" leaves, as it was.
TEST_F (BandOperations, ResetsHonourEveryRowsResetFlag)
{
    struct Case
    {
        const char* name;
        std::function<void (QuorvalVorlenProcessor&)> reset;
        bool globalsReset;
    };
    const Case cases[] = {
        { "Delete all", [] (QuorvalVorlenProcessor& p) { p.deleteAllBands(); }, false },
        { "Init preset", [] (QuorvalVorlenProcessor& p) { p.loadFactoryPreset (0); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        testing_state::randomiseParameters (processor, 11);
        std::vector<float> before;
        for (auto* parameter : processor.getParameters())
            before.push_back (parameter->getValue());

        c.reset (processor);

        const auto& all = processor.getParameters();
        for (int index = 0; index < params::numParams; ++index)
        {
            const bool isBand = index < params::numBandParams;
            const bool resets = isBand ? params::bandRows[(size_t) (index % params::numParamsPerBand)].reset
                                       : c.globalsReset && params::globalRows[(size_t) (index - params::numBandParams)].reset;
            auto* parameter = all[index];
            const float expected = resets ? parameter->getDefaultValue() : before[(size_t) index];
            EXPECT_NEAR (parameter->getValue(), expected, 1.0e-6f) << parameter->getName (100);
        }
    }
}

// EQ Match and EQ Sketch install fitted bands this way: every band replaced, globals kept, and
// one undo step under the caller's name that brings all previous bands back.
TEST_F (BandOperations, ReplaceBandsInstallsFittedBandsAsOneNamedUndoStep)
{
    using namespace testing_state;
    randomiseParameters (processor, 7);
    // Called for its side effect: copying the state first flushes pending parameter values into
    // the tree. Without it the random values could be recorded inside the "Edit" step, and undoing
    // that step would not lead back to `before`.
    processor.getParameterTree().copyState();
    const auto before = rawValues (processor);

    // An edit the tree has not recorded yet stays its own step.
    processor.getUndoManager().beginNewTransaction ("Edit");
    processor.setBandParameter (3, params::gain, 12.0f);
    const auto edited = rawValues (processor);
    const float output = real ("output");

    // Builds the target from two known filters. Filters in series multiply their magnitudes, so
    // their dB responses are added at each grid frequency.
    FitTarget target = makeFitGrid();
    for (std::size_t i = 0; i < target.frequencies.size(); ++i)
        for (const auto& [shape, f, g, q] : { std::tuple { shapeLowShelf, 100.0, 4.0, 0.71 },
                                              std::tuple { shapeBell, 2500.0, -6.5, 2.0 } })
            target.targetsDb[i] += 20.0 * std::log10 (magnitude (designBand (shape, slope12, f, g, q, false), target.frequencies[i]));
    const FittedBands fit = fitBands (target, 8, 0.4);
    // Exactly two fitted bands are needed: slots 0 and 1 are compared with the fit, and every
    // later slot must have been cleared although the random state may have used it.
    ASSERT_EQ (fit.count, 2);

    processor.replaceBands (fit, "EQ Match");
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "EQ Match");
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const BandSettings got = processor.getBand (slot);
        if (slot >= fit.count)
        {
            EXPECT_FALSE (got.used) << slot;
            continue;
        }
        BandSettings expected = fit.bands[(size_t) slot];
        EXPECT_NEAR (got.frequency, expected.frequency, expected.frequency * 1.0e-5f);
        // Half a step is the largest rounding error: a fitted gain of -6.496 would be stored as
        // -6.50, which is 0.004 away.
        EXPECT_NEAR (got.gain, expected.gain, 0.005f) << "the gain parameter's step is 0.01 dB";
        EXPECT_NEAR (got.q, expected.q, expected.q * 1.0e-5f);
        // The three fields already checked with a tolerance are copied over, so the whole-record
        // comparison below holds all remaining fields to exact equality.
        expected.frequency = got.frequency;
        expected.gain = got.gain;
        expected.q = got.q;
        EXPECT_EQ (got, expected) << slot;
    }
    EXPECT_EQ (real ("output"), output);

    // The first undo removes only the replacement and must keep the 12 dB edit; the second removes
    // that edit. If the two had merged into one step, the first undo would already land on
    // `before`.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_TRUE (sameValues (rawValues (processor), edited));
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_TRUE (sameValues (rawValues (processor), before));

    // Records beyond the last slot are left out.
    std::vector<BandSettings> many (30, fit.bands[0]);
    processor.replaceBands (many, "Sketch");
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Sketch");
    // No slot is free, so the first records of the oversized list filled every band.
    EXPECT_EQ (processor.findFreeBand(), -1);
}

// A latched solo belongs to the band it soloed: once the bands are replaced wholesale, the band
// that lands in that slot must not come up soloed.
TEST (SoloLifetime, EveryWholesaleReplacementEndsTheSolo)
{
    const auto band = [] (float frequency) {
        BandSettings b;
        b.used = true;
        b.frequency = frequency;
        return b;
    };
    // The random part of the name keeps test runs that overlap from sharing a folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vorlen-solo-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());
    const auto presetFile = folder.getChildFile ("Cut.xml");
    {
        QuorvalVorlenProcessor writer;
        writer.setBand (0, band (400.0f));
        ASSERT_TRUE (writer.savePresetFile (presetFile));
    }
    juce::MemoryBlock savedState;
    {
        // This instance is never edited, so the restore case loads a default state over the soloed
        // band.
        QuorvalVorlenProcessor saver;
        saver.getStateInformation (savedState);
    }
    const std::array<BandSettings, 2> fitted { band (300.0f), band (3000.0f) };

    struct Case
    {
        const char* what;
        std::function<void (QuorvalVorlenProcessor&)> operation;
    };
    // The lambdas capture the preset file, the state and the fitted bands by reference, so these
    // must outlive the table. An `ASSERT_TRUE` inside a lambda returns from that lambda only, so
    // the solo check still runs after a failed load.
    const Case cases[] = {
        { "factory preset", [] (QuorvalVorlenProcessor& p) { p.loadFactoryPreset (3); } },
        { "user preset", [&] (QuorvalVorlenProcessor& p) { ASSERT_TRUE (p.loadPresetFile (presetFile)); } },
        { "user preset as undo step", [&] (QuorvalVorlenProcessor& p) { ASSERT_TRUE (p.loadPresetFileAsUndoStep (presetFile)); } },
        { "A/B switch", [] (QuorvalVorlenProcessor& p) { p.toggleAB(); } },
        { "A/B copy", [] (QuorvalVorlenProcessor& p) { p.copyToOtherAB(); } },
        { "Sketch", [&] (QuorvalVorlenProcessor& p) { p.replaceBands (fitted, "Sketch"); } },
        { "EQ Match", [&] (QuorvalVorlenProcessor& p) { p.replaceBands (fitted, "EQ Match"); } },
        { "Delete all bands", [] (QuorvalVorlenProcessor& p) { p.deleteAllBands(); } },
        { "state restore", [&] (QuorvalVorlenProcessor& p) { testing_state::restoreState (p, savedState); } },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case keeps bands, presets and solo left by one operation from
        // affecting the next.
        QuorvalVorlenProcessor p;
        p.setBand (0, band (1000.0f));
        p.setSoloBand (0);
        c.operation (p);
        // -1 means that no band is soloed. Copying to the other A/B side is held to this as well,
        // not just the operations that load new bands.
        EXPECT_EQ (p.getSoloBand(), -1) << c.what;
    }
    folder.deleteRecursively();
}

} // namespace
} // namespace vorlen
