#include "ParameterSettings.h"

#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlen::render
{
namespace
{

class ParameterSettings : public testing::Test
{
protected:
    ResolvedSetting resolve (const char* id, const char* value)
    {
        return resolveSetting (processor->getParameterTree(), { id, value });
    }

    // On the heap: the processor is several megabytes of fixed-size buffers, and a fixture that
    // holds it inline puts its second base too far from the object's start for the undefined
    // behaviour sanitizer's type checks, which then report a false mismatch.
    std::unique_ptr<QuorvalVorlenProcessor> processor = std::make_unique<QuorvalVorlenProcessor>();
};

struct GoodSetting
{
    const char* id;
    const char* value;
    float expected;     // real units
};

class ReadableSettings : public ParameterSettings, public testing::WithParamInterface<GoodSetting>
{
};

TEST_P (ReadableSettings, ReachTheParameterInRealUnits)
{
    const auto& c = GetParam();
    const auto resolved = resolve (c.id, c.value);
    ASSERT_TRUE (resolved.ok()) << resolved.error;
    EXPECT_FLOAT_EQ (resolved.value, c.expected);

    applySetting (resolved);
    EXPECT_NEAR (processor->getParameterTree().getRawParameterValue (c.id)->load(), c.expected,
                 std::abs (c.expected) * 1.0e-5f + 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ReadableSettings,
    testing::Values (GoodSetting { "b1_freq", "1000", 1000.0f },
                     GoodSetting { "b3_freq", "2.5k", 2500.0f },
                     GoodSetting { "b3_freq", "2.5 kHz", 2500.0f },
                     GoodSetting { "b24_freq", "30000 Hz", 30000.0f },
                     GoodSetting { "b2_gain", "+6dB", 6.0f },
                     GoodSetting { "b2_gain", "-30", -30.0f },
                     GoodSetting { "b2_q", "0.7", 0.7f },
                     GoodSetting { "b1_used", "on", 1.0f },
                     GoodSetting { "b1_on", "0", 0.0f },
                     GoodSetting { "b1_shape", "low cut", 2.0f },
                     GoodSetting { "b1_shape", "8", 8.0f },
                     GoodSetting { "b1_slope", "24 dB/oct", 3.0f },
                     GoodSetting { "b1_place", "Side", 4.0f },
                     GoodSetting { "mode", "Linear Phase", 2.0f },
                     GoodSetting { "output", "-3.5", -3.5f },
                     GoodSetting { "gainScale", "50%", 50.0f },
                     GoodSetting { "attack", "1e1", 10.0f }));

struct BadSetting
{
    const char* id;
    const char* value;
    const char* message;
};

class UnreadableSettings : public ParameterSettings, public testing::WithParamInterface<BadSetting>
{
};

TEST_P (UnreadableSettings, AreRefusedWithAClearMessage)
{
    const auto& c = GetParam();
    const auto resolved = resolve (c.id, c.value);
    EXPECT_FALSE (resolved.ok());
    EXPECT_TRUE (resolved.error.contains (c.message)) << resolved.error;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, UnreadableSettings,
    testing::Values (BadSetting { "b25_freq", "1000", "unknown parameter ID 'b25_freq'" },
                     BadSetting { "B1_FREQ", "1000", "unknown parameter ID" },
                     BadSetting { "b1_freq", "abc", "not a number (in Hz)" },
                     BadSetting { "b1_freq", "", "not a number" },
                     BadSetting { "b1_freq", "1000 dB", "not a number" },
                     BadSetting { "b1_freq", "nan", "not a number" },
                     BadSetting { "b1_freq", "5", "outside the range 10 to 30000 Hz" },
                     BadSetting { "b1_gain", "31", "outside the range -30 to 30 dB" },
                     BadSetting { "b1_used", "maybe", "a switch takes 1 or 0" },
                     BadSetting { "b1_shape", "Triangle", "not one of \"Bell\"" },
                     BadSetting { "b1_shape", "9", "not one of" },
                     BadSetting { "mode", "-1", "not one of" }));

TEST_F (ParameterSettings, DescribesValuesInTheirUnitsAndChoiceNames)
{
    const auto* freq = processor->getParameterTree().getParameter ("b1_freq");
    const auto* shape = processor->getParameterTree().getParameter ("b1_shape");
    const auto* used = processor->getParameterTree().getParameter ("b1_used");
    EXPECT_EQ (describeValue (*freq, 1000.0f), "1000 Hz");
    EXPECT_EQ (describeValue (*freq, 52.78f), "52.78 Hz");
    EXPECT_EQ (describeValue (*shape, 2.0f), "Low Cut");
    EXPECT_EQ (describeValue (*used, 1.0f), "On");

    const auto lines = describeParameters (processor->getParameterTree(), { "b1_freq", "mode" });
    ASSERT_EQ (lines.size(), 2);
    EXPECT_TRUE (lines[0].contains ("10 to 30000 Hz")) << lines[0];
    EXPECT_TRUE (lines[1].contains ("\"Zero Latency\", \"Natural Phase\", \"Linear Phase\"")) << lines[1];
}

} // namespace
} // namespace vorlen::render
