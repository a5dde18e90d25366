// A host prepares the plug-in again before every export or bounce and starts playing at once.
// The first samples must already have the level, balance and polarity the output stage is set
// to, and bypass must already pass the input, instead of gliding there from unity.
#include "LoadedModule.h"

#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace vorlen::test
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kPeriod = 400; // a 120 Hz sine repeats every 400 samples at 48 kHz

int indexOf (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    const auto& parameters = plugin.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getName (100) == name)
            return i;
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}

TEST (Vst3ExportStart, FirstBlockAfterPrepareHasTheSteadyLevel)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, float>> normalised; // parameter name, normalised value
        int firstCompared;                                     // after a band's own start from silence
    };
    // A +12 dB bell at 5 kHz: auto gain answers it clearly, while its own start from silence
    // is over within a few samples and it barely touches the 120 Hz test tone.
    vorlen::QuorvalVorlenProcessor reference;
    const auto normalised = [&reference] (const char* id, float value) {
        return reference.getParameterTree().getParameter (id)->convertTo0to1 (value);
    };
    const std::pair<const char*, float> boost[] = { { "Band 1 Used", 1.0f },
                                                    { "Band 1 Frequency", normalised ("b1_freq", 5000.0f) },
                                                    { "Band 1 Gain", normalised ("b1_gain", 12.0f) } };
    const Case cases[] = {
        { "output -12 dB", { { "Output Gain", 1.0f / 3.0f } }, 0 },
        { "pan, polarity, output", { { "Output Pan", 0.75f }, { "Phase Invert", 1.0f }, { "Output Gain", 1.0f / 3.0f } }, 0 },
        { "auto gain on a boost",
          { boost[0], boost[1], boost[2], { "Auto Gain", 1.0f }, { "Output Gain", 1.0f / 3.0f }, { "Phase Invert", 1.0f } },
          64 },
        { "bypass on a boost", { boost[0], boost[1], boost[2], { "Bypass", 1.0f } }, 0 },
    };

    std::vector<float> sine (static_cast<std::size_t> (kRate), 0.0f);
    for (std::size_t k = 0; k < sine.size(); ++k)
        sine[k] = static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * static_cast<double> (k) / kPeriod));

    const double tolerance = std::pow (10.0, 0.01 / 20.0) - 1.0;
    for (const auto& c : cases)
    {
        auto plugin = loadModule (kRate, kBlock);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (kRate, kBlock);
        for (const auto& [name, value] : c.normalised)
            setParameter (*plugin, indexOf (*plugin, name), value);
        deliverChanges (*plugin, kBlock);

        // The export: prepared afresh, then played from the first sample.
        plugin->releaseResources();
        plugin->prepareToPlay (kRate, kBlock);
        const auto out = playThrough (*plugin, sine, kBlock);

        const bool bypassed = std::string_view (c.what).starts_with ("bypass");
        for (int k = c.firstCompared; k < kBlock; ++k)
        {
            // A whole number of periods later every glide has long settled.
            const double steady = out[static_cast<std::size_t> (k + 100 * kPeriod)];
            const double expected = bypassed ? static_cast<double> (sine[static_cast<std::size_t> (k)]) : steady;
            ASSERT_NEAR (out[static_cast<std::size_t> (k)], expected, std::abs (expected) * tolerance + 1.0e-5) << c.what << " at " << k;
        }
        plugin->releaseResources();
    }
}

} // namespace
} // namespace vorlen::test
