// The built VST3 with dense automation of all 24 bands (frequency, gain and Q, a point every 64
// samples) in 8192-sample blocks, sent through its own interfaces, so that the module runs each
// block in 128 parts; beside it the same module given one point per parameter at each block's
// start (one call per block, as the framework alone would run it), and the same automation in
// 64-sample blocks. The "realtime" counter is seconds of stereo audio processed per second.
#include <juce_audio_processors/juce_audio_processors.h>

#include "DirectProcess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kLargeBlock = 8192;
constexpr int kSpacing = 64;
constexpr int kBands = 24;
constexpr int kParamsPerBand = 14;

// Band parameter slots, in host order.
constexpr int kUsed = 0, kFreq = 2, kGain = 3, kQ = 4;

enum Delivery
{
    pointsInside = 0,
    lastPointAtStart = 1,
    smallBlocks = 2
};

std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
{
    static juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, juce::File (VORLEN_VST3_BUNDLE).getFullPathName());
    if (found.isEmpty())
        throw std::runtime_error ("no plug-in in " VORLEN_VST3_BUNDLE);

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], kRate, kLargeBlock, error);
    if (plugin == nullptr)
        throw std::runtime_error (error.toStdString());
    plugin->prepareToPlay (kRate, kLargeBlock);
    return plugin;
}

// Every band sweeps slowly around its own place, its gain and Q with it, a cycle in two seconds.
double valueAt (int band, int slot, long sample)
{
    const double phase = 2.0 * juce::MathConstants<double>::pi * double (sample) / (2.0 * kRate) + 0.7 * band;
    if (slot == kFreq)
        return 0.15 + 0.035 * band + 0.02 * std::sin (phase);
    if (slot == kGain)
        return 0.5 + 0.2 * std::cos (phase);
    return 0.5 + 0.1 * std::sin (1.3 * phase);
}

void denseAutomation (benchmark::State& state)
{
    const auto delivery = static_cast<Delivery> (state.range (0));
    auto plugin = loadPrepared();
    vorlen::test::DirectProcess host (*plugin);

    std::vector<float> noise (kLargeBlock);
    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.25f, 0.25f);
    for (auto& x : noise)
        x = uniform (random);
    std::vector<float> left (noise), right (noise);

    for (int band = 0; band < kBands; ++band)
        host.addPoint (band * kParamsPerBand + kUsed, 0, 1.0);
    host.process (left.data(), right.data(), kLargeBlock);

    const int blockSize = delivery == smallBlocks ? kSpacing : kLargeBlock;
    long sample = 0;
    for (auto _ : state)
    {
        left = noise;
        right = noise;
        for (int start = 0; start < kLargeBlock; start += blockSize)
        {
            for (int band = 0; band < kBands; ++band)
                for (const int slot : { kFreq, kGain, kQ })
                {
                    const int parameter = band * kParamsPerBand + slot;
                    if (delivery == pointsInside)
                        for (int offset = 0; offset < kLargeBlock; offset += kSpacing)
                            host.addPoint (parameter, offset, valueAt (band, slot, sample + offset));
                    else if (delivery == lastPointAtStart)
                        host.addPoint (parameter, 0, valueAt (band, slot, sample + kLargeBlock - kSpacing));
                    else
                        host.addPoint (parameter, 0, valueAt (band, slot, sample + start));
                }
            host.process (left.data() + start, right.data() + start, blockSize);
        }
        benchmark::DoNotOptimize (left.data());
        sample += kLargeBlock;
    }

    plugin->releaseResources();
    state.SetLabel (delivery == pointsInside       ? "points every 64 samples inside 8192-sample blocks"
                    : delivery == lastPointAtStart ? "one point per parameter at each 8192-sample block's start"
                                                   : "one point per parameter in 64-sample blocks");
    state.counters["realtime"] = benchmark::Counter (double (state.iterations()) * kLargeBlock / kRate,
                                                     benchmark::Counter::kIsRate);
}

BENCHMARK (denseAutomation)->Arg (pointsInside)->Arg (lastPointAtStart)->Arg (smallBlocks)->Unit (benchmark::kMillisecond);

} // namespace
