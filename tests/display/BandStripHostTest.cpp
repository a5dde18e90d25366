/*
 * Simulated mouse gestures on the band strip's knobs, boxes and buttons are checked against what a
 * listening host is told. A HostEar listens to the processor for the length of one case and
 * tallies the callbacks by parameter ID; the test then compares that tally with the parameter
 * itself. One undo closes the round, so the next case starts from the same band. The cases share
 * one fixture and run in table order.
 */
#include "BandStripTestSupport.h"

#include <map>

using namespace vorlen;
using namespace vorlen::test;

namespace
{
// What a host hears from the processor: every parameter change with its value, and the
// gestures around them, by parameter ID.
struct HostEar : juce::AudioProcessorListener
{
    struct Heard
    {
        int changes = 0;
        int gestureBegins = 0;
        int gestureEnds = 0;
        // Normalised values run from 0 to 1, so -1 cannot be mistaken for a value the host was
        // sent.
        float lastValue = -1.0f;
    };

    explicit HostEar (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEar() override { processor.removeListener (this); }

    juce::String idOf (int index) const
    {
        // The callbacks carry a position in the processor's flat parameter list. A parameter
        // without an ID is tallied under the empty string, so the size check in the test still
        // counts it.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        return parameter != nullptr ? parameter->paramID : juce::String();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        auto& h = heard[idOf (index)];
        ++h.changes;
        h.lastValue = value;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++heard[idOf (index)].gestureBegins;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++heard[idOf (index)].gestureEnds;
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, Heard> heard;
};

struct BandStripHost : BandStripFixture
{
};
}

// Every control of the strip reaches the host: its gesture changes the band's parameter as the
// host hears it (value and gesture), the normalised value the host reads back agrees, and the
// gesture is one undo step.
TEST_F (BandStripHost, EveryControlReachesTheHostAsOneUndoStep)
{
    auto band = makeBand (shapeLowShelf, 1000.0f, 3.0f);
    band.dynamic = true;
    placeBands ({ { 5, band } });
    show (5, { 5 });

    struct Case
    {
        const char* what;
        params::BandParam paramSlot;
        std::function<void()> gesture;
    };
    // The picks add 1 to the enum value because JUCE keeps item ID 0 for "nothing selected".
    const Case cases[] = {
        { "FREQ", params::frequency, [this] { drag (panel.freqKnob.slider, { 0.0f, -20.0f }); } },
        { "GAIN", params::gain, [this] { drag (panel.gainKnob.slider, { 15.0f, 0.0f }); } },
        { "Q", params::q, [this] { drag (panel.qKnob.slider, { 0.0f, 25.0f }); } },
        { "RANGE", params::dynamicRange, [this] { drag (panel.rangeKnob.slider, { 0.0f, -10.0f }); } },
        { "THRESH", params::threshold, [this] { drag (panel.threshKnob.slider, { 0.0f, 10.0f }); } },
        { "shape", params::shape, [this] { pick (panel.shapeBox, shapeHighShelf + 1); } },
        { "slope", params::slope, [this] { pick (panel.slopeBox, slope24 + 1); } },
        { "placement", params::placement, [this] { pick (panel.placementBox, placeMid + 1); } },
        { "DYN", params::dynamic, [this] { click (panel.dynButton); } },
        { "AUTO", params::autoThreshold, [this] { click (panel.autoButton); } },
        { "SC", params::externalSidechain, [this] { click (panel.scButton); } },
        { "SPEC", params::spectral, [this] { click (panel.specButton); } },
        { "on/off", params::enabled, [this] { click (panel.onOffIcon); } },
    };
    for (const auto& c : cases)
    {
        panel.refresh();
        auto* parameter = processor.getBandParameter (5, c.paramSlot);
        const float before = parameter->getValue();
        // Built after the old value is read and destroyed with the round, so the counts start from
        // zero for each case.
        HostEar ear (processor);

        c.gesture();

        // Copied, so callbacks during the undo below cannot alter it. For a silent control
        // operator[] adds an empty entry, and the change count is what fails.
        const auto heard = ear.heard[parameter->paramID];
        EXPECT_GT (heard.changes, 0) << c.what;
        EXPECT_EQ (heard.gestureBegins, 1) << c.what;
        EXPECT_EQ (heard.gestureEnds, 1) << c.what;
        EXPECT_NE (parameter->getValue(), before) << c.what;
        EXPECT_FLOAT_EQ (heard.lastValue, parameter->getValue()) << c.what;
        EXPECT_EQ (ear.heard.size(), 1u) << c.what << ": only its own parameter moved";

        // A drag moves in four steps; if they were recorded as separate undo steps, one undo would
        // stop short of the old value.
        undo();
        EXPECT_FLOAT_EQ (parameter->getValue(), before) << c.what;
    }
}
