// The processor timer's cost per tick, watched and unwatched, the share of a core that 64
// unwatched instances take, and the heap memory of one instance.
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace vorlen
{
namespace
{

constexpr double tickSeconds = 0.033;

// Processors start timers, which need the framework's message manager.
void initialiseJuce()
{
    static juce::ScopedJuceInitialiser_GUI juce;
}

std::vector<float> noise (int n)
{
    std::vector<float> v (static_cast<size_t> (n));
    juce::Random random (42);
    for (auto& x : v)
        x = random.nextFloat() - 0.5f;
    return v;
}

std::unique_ptr<QuorvalVorlenProcessor> makeProcessor (double rate)
{
    auto p = std::make_unique<QuorvalVorlenProcessor>();
    p->prepareToPlay (rate, 512);
    for (int slot = 0; slot < 8; ++slot)
    {
        p->setBandParameter (slot, params::used, 1.0f);
        p->setBandParameter (slot, params::frequency, 60.0f * static_cast<float> (slot + 1) * static_cast<float> (slot + 1));
        p->setBandParameter (slot, params::gain, slot % 2 == 0 ? 4.0f : -3.0f);
    }
    return p;
}

// Nobody watches and no editor is open: the latency and the gate.
void tickUnwatched (benchmark::State& state)
{
    initialiseJuce();
    auto p = makeProcessor (48000.0);
    for (auto _ : state)
        p->timerCallback();
}
BENCHMARK (tickUnwatched)->Unit (benchmark::kMicrosecond);

// 64 instances nobody looks at, each ticking every 33 ms: the share of one core they take.
void sixtyFourUnwatchedInstances (benchmark::State& state)
{
    initialiseJuce();
    std::vector<std::unique_ptr<QuorvalVorlenProcessor>> processors;
    for (int i = 0; i < 64; ++i)
        processors.push_back (makeProcessor (48000.0));
    for (auto _ : state)
        for (auto& p : processors)
            p->timerCallback();
    state.counters["core%"] = benchmark::Counter (static_cast<double> (state.iterations()) * tickSeconds / 100.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (sixtyFourUnwatchedInstances)->Unit (benchmark::kMicrosecond);

// Editor open and someone watching, with 33 ms of new audio in each analyzer per tick: three
// analyzer updates and the publish; with arg 2 = 1 also a band change, so the curve is recomputed.
// Arguments: resolution, sample rate, curve changing.
void tickWatched (benchmark::State& state)
{
    initialiseJuce();
    const int resolution = static_cast<int> (state.range (0));
    const auto rate = static_cast<double> (state.range (1));
    const bool curveChanges = state.range (2) != 0;
    auto p = makeProcessor (rate);
    p->setUiProperty (ui::anaRes.name, resolution);
    p->setEditorOpen (true);
    auto& registry = InstanceRegistry::instance();
    registry.setWatching (p->getRegistryId(), true);

    const int tickSamples = static_cast<int> (rate * tickSeconds);
    const auto input = noise (tickSamples);
    // The analyzers are fed by the audio (input, output and sidechain), outside the measurement.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p->setBusesLayout (layout);
    p->prepareToPlay (rate, 512);
    juce::AudioBuffer<float> block (4, tickSamples);
    juce::MidiBuffer midi;
    float gain = 4.0f;
    for (auto _ : state)
    {
        if (curveChanges)
        {
            state.PauseTiming();
            gain = gain == 4.0f ? 5.0f : 4.0f;
            p->setBandParameter (0, params::gain, gain);
            state.ResumeTiming();
        }
        state.PauseTiming();
        for (int ch = 0; ch < 4; ++ch)
            block.copyFrom (ch, 0, input.data(), tickSamples);
        p->processBlock (block, midi);
        state.ResumeTiming();
        p->timerCallback();
    }
    registry.setWatching (p->getRegistryId(), false);
}
BENCHMARK (tickWatched)->ArgsProduct ({ { 0, 1, 2, 3 }, { 48000, 96000 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);

// Heap in use, including the large blocks the allocator maps on their own.
size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes one prepared instance holds, measured around its construction and preparation.
void instanceMemory (benchmark::State& state)
{
    initialiseJuce();
    const auto rate = static_cast<double> (state.range (0));
    size_t bytes = 0;
    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto p = makeProcessor (rate);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize (p.get());
    }
    state.counters["MB"] = static_cast<double> (bytes) / (1024.0 * 1024.0);
}
BENCHMARK (instanceMemory)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMillisecond)->Iterations (5);

} // namespace
} // namespace vorlen
