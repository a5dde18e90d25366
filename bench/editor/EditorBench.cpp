// The editor's message-thread costs: one full repaint of the window at 100 % and 200 %, and one
// tick of its 33 ms timer while nothing changes.
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vorlen
{
namespace
{

// Editors and processors start timers, which need the framework's message manager.
void initialiseJuce()
{
    static juce::ScopedJuceInitialiser_GUI juce;
}

struct OpenEditor
{
    explicit OpenEditor (double scale)
    {
        initialiseJuce();
        processor.loadFactoryPreset (1);
        processor.setUiProperty (ui::uiScale, scale);
        editor = std::make_unique<QuorvalVorlenEditor> (processor);
        editor->timerCallback();
    }

    QuorvalVorlenProcessor processor;
    std::unique_ptr<QuorvalVorlenEditor> editor;
};

// Everything the window shows, painted into an image of its size (software renderer).
void fullRepaint (benchmark::State& state)
{
    const double scale = static_cast<double> (state.range (0)) / 100.0;
    OpenEditor open (scale);
    juce::Image image (juce::Image::ARGB, open.editor->getWidth(), open.editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        open.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
    state.SetLabel ((juce::String (open.editor->getWidth()) + " x " + juce::String (open.editor->getHeight())).toStdString());
}
BENCHMARK (fullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

// One tick with nothing changing: the reads and comparisons, no re-texting, no meter repaint.
void idleTick (benchmark::State& state)
{
    OpenEditor open (1.0);
    for (auto _ : state)
        open.editor->timerCallback();
}
BENCHMARK (idleTick)->Unit (benchmark::kMicrosecond);

// One tick of both timers while noise plays: the processor turns the three analyzers' newest
// samples into spectra, the editor's refresh sees the moved layers and marks the graph for
// repainting. The audio for each tick is pushed outside the measurement.
void analyzerTick (benchmark::State& state)
{
    OpenEditor open (1.0);
    auto& processor = open.processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    constexpr int tickSamples = 1584;
    processor.prepareToPlay (48000.0, tickSamples);
    processor.setUiProperty (ui::anaRes.name, static_cast<int> (state.range (0)));

    juce::Random random (3);
    juce::AudioBuffer<float> buffer (4, tickSamples);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < tickSamples; ++i)
                buffer.setSample (ch, i, 0.1f * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock (buffer, midi);
        state.ResumeTiming();

        processor.timerCallback();
        open.editor->timerCallback();
    }
}
// Argument: analyzer resolution.
BENCHMARK (analyzerTick)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);

} // namespace
} // namespace vorlen
