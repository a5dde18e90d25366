// Audio through the processor with parameters written as a host writes them: the measured
// response of static bands follows their analog prototypes, per shape and placement.
#include "dsp/engine/EngineTestSupport.h"
#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorlen
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int responseLength = 16384;
constexpr int hostBlock = 480;

// Values are in real units, not the host's 0 to 1 range. Placement comes last with a default, so
// the stereo cases can leave it out.
struct HostedBand
{
    int shape, slope;
    float frequency, gain, q;
    int placement = placeStereo;
};

class ProcessorEqualisation : public testing::Test
{
protected:
    QuorvalVorlenProcessor processor;

    // setValueNotifyingHost expects a normalised value, so the real one is converted through the
    // parameter's own range. The assertion on the pointer prevents a null dereference when an id
    // is misspelt, but it leaves only this helper, not the test.
    void setAsHost (const juce::String& id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Layout and band parameters are written before prepareToPlay, so the band is already set when
    // the processor is prepared. Each call writes the same seven parameters of band 1, which lets
    // one processor serve several cases in a row.
    void configure (const HostedBand& b, bool stereo)
    {
        juce::AudioProcessor::BusesLayout layout;
        const auto set = stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        layout.inputBuses.add (set);
        layout.inputBuses.add (juce::AudioChannelSet::disabled());
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor.setBusesLayout (layout));

        setAsHost ("b1_used", 1.0f);
        setAsHost ("b1_freq", b.frequency);
        setAsHost ("b1_gain", b.gain);
        setAsHost ("b1_q", b.q);
        setAsHost ("b1_shape", static_cast<float> (b.shape));
        setAsHost ("b1_slope", static_cast<float> (b.slope));
        setAsHost ("b1_place", static_cast<float> (b.placement));
        processor.prepareToPlay (sampleRate, hostBlock);
    }

    // Impulse responses of the channels for the given input impulses, in host-sized blocks.
    std::vector<std::vector<float>> impulseResponses (std::vector<float> impulseHeights)
    {
        const int channels = processor.getTotalNumInputChannels();
        std::vector<std::vector<float>> out ((size_t) channels, std::vector<float> (responseLength, 0.0f));
        juce::AudioBuffer<float> buffer (channels, hostBlock);
        juce::MidiBuffer midi;
        for (int start = 0; start < responseLength; start += hostBlock)
        {
            // 16384 is not a multiple of 480: 34 full blocks cover 16320 samples and the last
            // block has 64.
            const int n = std::min (hostBlock, responseLength - start);
            // The last argument keeps the allocated memory when the block shrinks. Old content is
            // not preserved in a defined way, and the buffer still held the previous output, so it
            // is cleared before use.
            buffer.setSize (channels, n, false, false, true);
            buffer.clear();
            // The impulse goes into the first sample of the first block only; later blocks are
            // silent and collect the tail. impulseHeights needs one entry per channel.
            if (start == 0)
                for (int ch = 0; ch < channels; ++ch)
                    buffer.setSample (ch, 0, impulseHeights[(size_t) ch]);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                std::copy_n (buffer.getReadPointer (ch), n, out[(size_t) ch].begin() + start);
        }
        return out;
    }
};

double measuredDb (const std::vector<float>& ir, double frequency)
{
    return test::spectrumDb (ir, frequency, sampleRate);
}

double prototypeDb (const HostedBand& b, double frequency)
{
    const auto cascade = designBand (b.shape, b.slope, b.frequency, b.gain, effectiveQ (b.q, b.gain, b.shape, false), false);
    // The floor of 1e-12, or -240 dB, keeps log10 away from zero where a response vanishes, as at
    // the centre of a notch.
    return 20.0 * std::log10 (std::max (magnitude (cascade, frequency), 1.0e-12));
}

// Both curves are cut off at 60 dB below the input level, so deep stop bands are not compared in
// detail: a prototype at -90 dB and a measurement at -75 dB both become -60 and agree.
void expectFollowsPrototype (const std::vector<float>& ir, const HostedBand& b, double inputDb = 0.0)
{
    // Multiplying by 1.2 spaces the 32 test frequencies evenly on a logarithmic scale, from 30 Hz
    // to about 8.5 kHz, well below the 24 kHz Nyquist limit.
    for (double f = 30.0; f < 10000.0; f *= 1.2)
    {
        const double expected = std::max (prototypeDb (b, f), -60.0) + inputDb;
        const double got = std::max (measuredDb (ir, f), -60.0 + inputDb);
        EXPECT_NEAR (got, expected, 0.3) << "at " << f << " Hz";
    }
}

TEST_F (ProcessorEqualisation, StaticBandsFollowTheirPrototypeInStereo)
{
    const HostedBand cases[] = {
        { shapeBell, slope12, 1000.0f, 9.0f, 1.4f },
        { shapeLowShelf, slope24, 200.0f, -6.0f, 0.7f },
        { shapeLowCut, slope48, 120.0f, 0.0f, 0.7f },
        { shapeHighShelf, slope12, 4000.0f, 4.5f, 1.0f },
        { shapeHighCut, slope24, 3000.0f, 0.0f, 0.7f },
        { shapeNotch, slope12, 700.0f, 0.0f, 4.0f },
        { shapeBandPass, slope12, 900.0f, 0.0f, 2.0f },
        { shapeTiltShelf, slope12, 1000.0f, 6.0f, 0.7f },
        { shapeFlatTilt, slope12, 1000.0f, -5.0f, 0.7f },
    };
    for (const auto& b : cases)
    {
        SCOPED_TRACE ("shape " + std::to_string (b.shape));
        configure (b, true);
        const auto ir = impulseResponses ({ 1.0f, 1.0f });
        expectFollowsPrototype (ir[0], b);
        expectFollowsPrototype (ir[1], b);
        test::ProcessorSeam::resetAllBands (processor, true);
    }
}

// A band parameter a host changes between blocks is heard from the next blocks on as if it had
// been set from the start, whichever field it is, and the others keep their values.
TEST_F (ProcessorEqualisation, BandChangesBetweenBlocksSoundAsSetFromTheStart)
{
    const HostedBand base { shapeBell, slope12, 1000.0f, 6.0f, 1.0f };
    struct Change
    {
        const char* id;
        float from, to;
        HostedBand heard;
    };
    const Change changes[] = {
        { "b1_gain", 6.0f, -9.0f, { shapeBell, slope12, 1000.0f, -9.0f, 1.0f } },
        { "b1_freq", 1000.0f, 3000.0f, { shapeBell, slope12, 3000.0f, 6.0f, 1.0f } },
        { "b1_q", 1.0f, 4.0f, { shapeBell, slope12, 1000.0f, 6.0f, 4.0f } },
        { "b1_shape", static_cast<float> (shapeBell), static_cast<float> (shapeHighShelf), { shapeHighShelf, slope12, 1000.0f, 6.0f, 1.0f } },
        { "b1_used", 1.0f, 0.0f, { shapeBell, slope12, 1000.0f, 0.0f, 1.0f } },
    };
    configure (base, true);
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.id);
        expectFollowsPrototype (impulseResponses ({ 1.0f, 1.0f })[0], base);

        setAsHost (change.id, change.to);
        impulseResponses ({ 0.0f, 0.0f });   // the glides and fades settle
        const auto heard = impulseResponses ({ 1.0f, 1.0f });
        expectFollowsPrototype (heard[0], change.heard);
        expectFollowsPrototype (heard[1], change.heard);

        setAsHost (change.id, change.from);
        impulseResponses ({ 0.0f, 0.0f });
    }
}

TEST_F (ProcessorEqualisation, PlacementChoosesTheChannels)
{
    const HostedBand bell { shapeBell, slope12, 1500.0f, 10.0f, 1.0f };
    // The 0.001 dB tolerance is 300 times tighter than the one for filtered channels, so even
    // slight leakage of the 10 dB bell counts as a failure.
    const auto flat = [] (const std::vector<float>& ir) {
        for (double f = 100.0; f < 10000.0; f *= 1.5)
            EXPECT_NEAR (measuredDb (ir, f), 0.0, 1.0e-3) << f;
    };

    // The flags say which outputs should carry the bell. Equal impulses have no side part, so a
    // side band leaves both channels flat; with 1 and -1 the whole signal is side and both are
    // filtered. In mono a mid band filters the channel, a side band does not, and rightFiltered is
    // not looked at.
    struct Case
    {
        int placement;
        bool stereo;
        std::vector<float> impulses;
        bool leftFiltered, rightFiltered;
    };
    // Mid and side are fed with equal (mid only) or opposite (side only) channels.
    const Case cases[] = {
        { placeLeft, true, { 1.0f, 1.0f }, true, false },
        { placeRight, true, { 1.0f, 1.0f }, false, true },
        { placeMid, true, { 1.0f, 1.0f }, true, true },
        { placeSide, true, { 1.0f, 1.0f }, false, false },
        { placeSide, true, { 1.0f, -1.0f }, true, true },
        { placeSide, false, { 1.0f }, false, false },
        { placeMid, false, { 1.0f }, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("placement " + std::to_string (c.placement) + (c.stereo ? " stereo" : " mono"));
        auto band = bell;
        band.placement = c.placement;
        configure (band, c.stereo);
        const auto ir = impulseResponses (c.impulses);

        auto left = ir[0];
        if (c.leftFiltered)
            expectFollowsPrototype (left, band);
        else
            flat (left);

        // A mono run returns one response, so ir[1] exists only in stereo.
        if (c.stereo)
        {
            auto right = ir[1];
            // Multiplying by the impulse height turns the response to a -1 impulse upright again.
            // This works because the heights are 1 or -1, each its own inverse.
            for (auto& v : right)
                v *= c.impulses[1];
            if (c.rightFiltered)
                expectFollowsPrototype (right, band);
            else
                flat (right);
        }
    }
}

TEST_F (ProcessorEqualisation, SpectralBandRaisesReportedLatencyAtTheNextTick)
{
    configure ({ shapeBell, slope12, 1000.0f, 6.0f, 1.0f }, true);
    ASSERT_EQ (processor.getLatencySamples(), 0);

    setAsHost ("b1_dyn", 1.0f);
    setAsHost ("b1_spec", 1.0f);
    processor.timerCallback();
    const int spectralLatency = processor.getLatencySamples();
    EXPECT_EQ (spectralLatency, 2048);

    processor.setSpecReserve (true);
    setAsHost ("b1_used", 0.0f);
    processor.timerCallback();
    EXPECT_EQ (processor.getLatencySamples(), spectralLatency);

    processor.setSpecReserve (false);
    processor.timerCallback();
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

} // namespace
} // namespace vorlen
