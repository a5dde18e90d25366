// The sidechain bus as a host drives it: the built module, loaded through JUCE's VST3 hosting,
// with a dynamic bell listening to the external sidechain.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoadedModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace vorlen::test::vst3_sidechain
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kParamsPerBand = 14;

// Band 1's parameters, in host order.
enum BandParam
{
    used = 0,
    freq = 2,
    dyn = 8,
    sc = 12
};

// Level in dB of the 1 kHz component of one second of one channel (a single DFT bin).
double toneDb (const std::vector<float>& x)
{
    std::complex<double> sum;
    for (std::size_t k = 0; k < x.size(); ++k)
        sum += static_cast<double> (x[k]) * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * 1000.0 * double (k) / kRate);
    return 20.0 * std::log10 (std::abs (sum) * 2.0 / double (x.size()));
}

// Plays two seconds of a quiet 1 kHz tone on the main bus and a loud one on the sidechain (when
// the bus is enabled) through a dynamic bell at 1 kHz (range -6 dB, threshold -30 dB) that
// listens to the external sidechain. Returns the level of the tone in the last second.
double duckedToneDb (bool sidechainEnabled)
{
    auto plugin = loadModule (kRate, kBlock);
    EXPECT_NE (plugin, nullptr);
    if (plugin == nullptr)
        return 0.0;

    auto layout = plugin->getBusesLayout();
    layout.inputBuses.getReference (1) = sidechainEnabled ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    EXPECT_TRUE (plugin->setBusesLayout (layout));
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 1), sidechainEnabled ? 2 : 0);

    const auto& parameters = plugin->getParameters();
    parameters[used]->setValue (1.0f);
    parameters[freq]->setValue (static_cast<float> (std::log (1000.0 / 10.0) / std::log (30000.0 / 10.0)));
    parameters[dyn]->setValue (1.0f);
    parameters[sc]->setValue (1.0f);
    EXPECT_EQ (parameters[freq]->getText (parameters[freq]->getValue(), 20).getFloatValue(), 1000.0f);

    plugin->prepareToPlay (kRate, kBlock);
    juce::AudioBuffer<float> buffer (juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()),
                                     kBlock);
    juce::MidiBuffer midi;
    std::vector<float> lastSecond;

    const int blocks = 2 * static_cast<int> (kRate) / kBlock;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            const auto tone = static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (b * kBlock + i) / kRate));
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, ch < 2 ? 0.01f * tone : 0.5f * tone);
        }
        plugin->processBlock (buffer, midi);
        if (b >= blocks - static_cast<int> (kRate) / kBlock)
            lastSecond.insert (lastSecond.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
    }
    plugin->releaseResources();
    return toneDb (lastSecond);
}

TEST (Vst3Sidechain, LoudSidechainDucksADynamicBellOnAQuietSignal)
{
    const double quiet = 20.0 * std::log10 (0.01);
    EXPECT_NEAR (duckedToneDb (true), quiet - 6.0, 0.1);
    EXPECT_NEAR (duckedToneDb (false), quiet, 0.05);
}

} // namespace vorlen::test::vst3_sidechain
