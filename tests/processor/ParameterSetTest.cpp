#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlen
{
namespace
{

struct ProcessorFixture : testing::Test
{
    QuorvalVorlenProcessor processor;

    // Returns a reference, so the id has to name an existing parameter. EXPECT is used because
    // ASSERT works only in functions that return void.
    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // getValue gives the normalised 0..1 position; the parameter's own range turns it into Hz, dB
    // or a choice index.
    float realValue (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }
};

using ParameterSet = ProcessorFixture;

TEST_F (ParameterSet, HostSeesAllParametersInOrderWithIdsAndNames)
{
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), params::numParams);

    const char* words[] = { "Used", "Enabled", "Frequency", "Gain", "Q", "Shape", "Slope", "Placement",
                            "Dynamic", "Dynamic Range", "Threshold", "Auto Threshold", "External Sidechain",
                            "Spectral" };
    const char* suffixes[] = { "used", "on", "freq", "gain", "q", "shape", "slope", "place", "dyn", "range",
                               "thr", "auto", "sc", "spec" };
    for (int band = 1; band <= kNumBands; ++band)
        for (int p = 0; p < params::numParamsPerBand; ++p)
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (all[(band - 1) * params::numParamsPerBand + p]);
            ASSERT_NE (parameter, nullptr);
            EXPECT_EQ (parameter->getParameterID(), "b" + juce::String (band) + "_" + suffixes[p]);
            EXPECT_EQ (parameter->getName (100), "Band " + juce::String (band) + " " + words[p]);
            EXPECT_EQ (parameter->getVersionHint(), 1);
        }

    const char* globals[][2] = { { "mode", "Processing Mode" }, { "lpRes", "Linear Phase Resolution" },
                                 { "character", "Character" }, { "gainScale", "Gain Scale" },
                                 { "autoGain", "Auto Gain" }, { "gainQ", "Gain-Q Interaction" },
                                 { "attack", "Dynamics Attack" }, { "release", "Dynamics Release" },
                                 { "output", "Output Gain" }, { "pan", "Output Pan" },
                                 { "phase", "Phase Invert" }, { "bypass", "Bypass" } };
    for (int g = 0; g < params::numGlobals; ++g)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (all[params::numBandParams + g]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), globals[g][0]);
        EXPECT_EQ (parameter->getName (100), globals[g][1]);
    }
}

TEST_F (ParameterSet, RangesDefaultsAndLabels)
{
    struct Case
    {
        const char* id;
        float start, end, step, defaultValue;
        const char* label;
    };
    // A step of 0 means the value is continuous and does not snap. The default of b3_freq belongs
    // to band 3 alone, since each slot has its own default frequency.
    const Case cases[] = {
        { "b3_freq", 10.0f, 30000.0f, 0.0f, 69.644f, "Hz" },
        { "b3_gain", -30.0f, 30.0f, 0.01f, 0.0f, "dB" },
        { "b3_q", 0.025f, 40.0f, 0.0f, 1.0f, "" },
        { "b3_range", -30.0f, 30.0f, 0.01f, -6.0f, "dB" },
        { "b3_thr", -80.0f, 0.0f, 0.1f, -30.0f, "dB" },
        { "gainScale", -100.0f, 200.0f, 0.1f, 100.0f, "%" },
        { "attack", 0.1f, 200.0f, 0.0f, 10.0f, "ms" },
        { "release", 5.0f, 2000.0f, 0.0f, 120.0f, "ms" },
        { "output", -36.0f, 36.0f, 0.01f, 0.0f, "dB" },
        { "pan", -100.0f, 100.0f, 0.1f, 0.0f, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& p = param (c.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start);
        EXPECT_FLOAT_EQ (range.end, c.end);
        EXPECT_FLOAT_EQ (range.interval, c.step);
        // getDefaultValue is normalised too, so it has to be converted before it can be compared
        // in real units.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.defaultValue, 1.0e-3f);
        EXPECT_EQ (p.getLabel(), c.label);
    }
}

TEST_F (ParameterSet, LogarithmicRangesTravelEvenlyPerRatio)
{
    auto& freq = param ("b1_freq");
    // 1000 Hz is a factor of 100 above the 10 Hz start, out of a full factor of 3000: 4.605 /
    // 8.006, or about 0.575 of the way.
    EXPECT_NEAR (freq.convertTo0to1 (1000.0f), std::log (100.0) / std::log (3000.0), 1.0e-6);
    // The middle of the travel is the geometric mean of the ends, about 547.7 Hz.
    EXPECT_NEAR (freq.convertFrom0to1 (0.5f), std::sqrt (10.0 * 30000.0), 0.05);
    // Q runs from 0.025 to 40, and the square root of 0.025 * 40 is 1, so a Q of 1 sits exactly in
    // the middle.
    EXPECT_NEAR (param ("b1_q").convertTo0to1 (1.0f), 0.5f, 1.0e-6f);
    EXPECT_FLOAT_EQ (freq.getNormalisableRange().snapToLegalValue (5.0f), 10.0f);
    EXPECT_FLOAT_EQ (freq.getNormalisableRange().snapToLegalValue (50000.0f), 30000.0f);
}

TEST_F (ParameterSet, ChoicesAndSwitchDefaults)
{
    auto* shape = dynamic_cast<juce::AudioParameterChoice*> (&param ("b1_shape"));
    auto* slope = dynamic_cast<juce::AudioParameterChoice*> (&param ("b1_slope"));
    auto* lpRes = dynamic_cast<juce::AudioParameterChoice*> (&param ("lpRes"));
    ASSERT_TRUE (shape != nullptr && slope != nullptr && lpRes != nullptr);
    // A choice parameter's value is the index into this list, so the order matters as much as the
    // wording.
    EXPECT_EQ (shape->choices.joinIntoString ("|"),
               "Bell|Low Shelf|Low Cut|High Shelf|High Cut|Notch|Band Pass|Tilt Shelf|Flat Tilt");
    EXPECT_EQ (slope->choices.joinIntoString ("|"),
               "6 dB/oct|12 dB/oct|18 dB/oct|24 dB/oct|30 dB/oct|36 dB/oct|48 dB/oct|72 dB/oct|96 dB/oct|Brickwall");
    // Index 1 is 12 dB/oct.
    EXPECT_EQ (slope->getIndex(), 1);
    EXPECT_EQ (lpRes->getIndex(), 2);
    // A fresh slot is switched on but not in use, so marking it as used is enough to make it
    // active.
    EXPECT_EQ (realValue ("b1_on"), 1.0f);
    EXPECT_EQ (realValue ("b1_used"), 0.0f);
}

TEST_F (ParameterSet, DefaultBandFrequenciesSpreadOverTheSpectrum)
{
    // Neighbouring slots differ by a factor of about 1.3195, the fifth root of 4, so five slots
    // span two octaves: 40, 160, 640, 2560 and 10240 Hz.
    const float expected[] = { 40.0f, 52.78f, 69.64f, 91.90f, 121.26f, 160.0f, 211.12f, 278.58f, 367.58f,
                               485.03f, 640.0f, 844.49f, 1114.30f, 1470.33f, 1940.12f, 2560.0f, 3377.94f,
                               4457.22f, 5881.34f, 7760.47f, 10240.0f, 13511.76f, 17828.88f, 23525.34f };
    for (int slot = 0; slot < kNumBands; ++slot)
        EXPECT_NEAR (realValue (params::bandParameterId (slot, params::frequency)), expected[slot], expected[slot] * 1.0e-4f)
            << "band " << slot + 1;
}

TEST_F (ParameterSet, RawValuesBecomeRecordFields)
{
    struct Case
    {
        float raw;
        int shape;
    };
    // Choice indices round halves away from zero and clamp to the list.
    const Case cases[] = { { 8.6f, 8 }, { 3.5f, 4 }, { 3.49f, 3 }, { -2.0f, 0 }, { 12.0f, 8 } };
    for (const auto& c : cases)
    {
        // Storing into the raw atomic goes around the parameter's range and snapping, so rounding
        // and clamping have to happen in getBand. The id b2 is slot 1.
        processor.getParameterTree().getRawParameterValue ("b2_shape")->store (c.raw);
        EXPECT_EQ (processor.getBand (1).shape, c.shape) << c.raw;
    }

    // Switches turn on strictly above one half: 0.51 reads as true, 0.5 as false.
    processor.getParameterTree().getRawParameterValue ("b2_dyn")->store (0.51f);
    processor.getParameterTree().getRawParameterValue ("b2_used")->store (0.5f);
    EXPECT_TRUE (processor.getBand (1).dynamic);
    EXPECT_FALSE (processor.getBand (1).used);

    processor.getParameterTree().getRawParameterValue ("gainScale")->store (150.0f);
    processor.getParameterTree().getRawParameterValue ("pan")->store (-40.0f);
    processor.getParameterTree().getRawParameterValue ("mode")->store (7.0f);
    processor.setSoloBand (5);
    GlobalSettings g;
    processor.fillGlobalSettings (g);
    // Percent becomes a factor, so 150 gives 1.5 and a pan of -40 gives -0.4. The mode of 7 is
    // clamped to 2, the last index.
    EXPECT_DOUBLE_EQ (g.gainScale, 1.5);
    EXPECT_DOUBLE_EQ (g.pan, -0.4);
    EXPECT_EQ (g.mode, 2);
    EXPECT_EQ (g.soloBand, 5);
}

// The records' own defaults are what a fresh instance's parameters hold: an engine given a
// default-constructed record plays what the host's defaults ask for.
TEST (ParameterRows, RecordDefaultsAreTheRowsDefaults)
{
    const BandSettings band;
    for (int p = 0; p < params::numParamsPerBand; ++p)
    {
        const auto& row = params::bandRows[(size_t) p];
        EXPECT_EQ (params::fieldValue (band, row), row.spec.defaultValue) << row.spec.id;
    }
    EXPECT_EQ (params::defaultBand(), band);

    static constexpr GlobalSettings globals {};
    for (const auto& row : params::globalRows)
        EXPECT_FLOAT_EQ (params::fieldValue (globals, row), row.spec.defaultValue) << row.spec.id;
}

// Each row's field takes the parameter's value in the record's unit and gives it back.
TEST (ParameterRows, FieldsTakeAndGiveBackTheParameterValue)
{
    for (int p = 0; p < params::numParamsPerBand; ++p)
    {
        const auto& row = params::bandRows[(size_t) p];
        const float value = row.spec.kind == params::Kind::number ? row.spec.start + 0.3f * (row.spec.end - row.spec.start)
                                                                  : (float) std::max (1, row.spec.lastChoice());
        BandSettings band;
        params::writeField (band, row, value);
        EXPECT_FLOAT_EQ (params::fieldValue (band, row), value) << row.spec.id;
        for (int other = 0; other < params::numParamsPerBand; ++other)
        {
            if (other != p)
            {
                EXPECT_EQ (params::bandFieldValue (band, (params::BandParam) other), params::bandFieldValue ({}, (params::BandParam) other))
                    << row.spec.id << " wrote " << params::bandRows[(size_t) other].spec.id;
            }
        }
    }

    for (const auto& row : params::globalRows)
    {
        GlobalSettings globals;
        params::writeField (globals, row, 1.0f);
        EXPECT_FLOAT_EQ (params::fieldValue (globals, row), 1.0f) << row.spec.id;
    }
}

} // namespace
} // namespace vorlen
