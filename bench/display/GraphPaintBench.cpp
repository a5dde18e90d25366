// A repaint of the graph with 24 bands and the channel curves on, at the editor's design size and
// at 200 % scale, with one band selected (the usual case) or all of them (every band curve is then
// also stroked and every dot drawn large). The grid is drawn on every paint; the curves are kept
// as an image. Four cases by what changed since the last paint:
// - full: the grid and the curves (a band edit: "gainScale" toggles between 100 and 99.9 % and a
//   refresh, not timed, recomputes the curves; the analyzer range toggles between 90 and 60 dB,
//   which only relabels the right margin), so the curves are painted straight onto the screen;
// - bandEdit: the curves only (every tick of a drag);
// - imageMaking: the paint after a full one with nothing changed, which draws the curves into
//   their image and blits it (once after each change);
// - warm: nothing, the curves are blitted and the rest drawn;
// and a refresh that recomputes all 24 band curves. Two sets of bands: a mix as a mix engineer
// would set it (cuts and shelves at the ends, bells, notches and tilts between), and a stress set
// that cycles through every shape across the whole range, so cuts and band passes in the middle
// fill most of the plot. With the analyzer running: a frame where only the spectra changed, and
// one while audio plays, where the dynamic bands move too.
#include "display/EqDisplay.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "processor/InstanceRegistry.h"
#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <benchmark/benchmark.h>

namespace vorlen
{
namespace
{

// The graph's size in the editor at 100 %.
constexpr int graphWidth = 1224;
constexpr int graphHeight = 550;

// The framework's shutdown, run as the initialiser's static goes at exit, walks the list of
// objects deleted at shutdown, itself a static made by the first such object. Made after the
// initialiser, the list was destroyed before it and the walk crashed; one object made and
// deleted first makes the list outlive the initialiser.
void initialiseJuce()
{
    struct ListMaker : juce::DeletedAtShutdown
    {
    };
    static const bool listMade = [] {
        delete new ListMaker();
        return true;
    }();
    static juce::ScopedJuceInitialiser_GUI juce;
    juce::ignoreUnused (listMade);
}

BandSettings mixBand (int slot)
{
    BandSettings b;
    b.used = true;
    b.frequency = 30.0f * std::pow (1.3f, float (slot)); // 30 Hz .. 12 kHz
    b.gain = (slot % 2 == 0 ? 1.0f : -1.0f) * float (2 + slot % 5);
    b.q = 0.7f + 0.4f * float (slot % 6);
    b.shape = slot % 7 == 3 ? shapeNotch : slot % 9 == 5 ? shapeTiltShelf : shapeBell;
    b.placement = slot % 6 == 1 ? placeLeft : slot % 6 == 4 ? placeSide : placeStereo;
    b.dynamic = slot % 4 == 0;
    if (slot == 0 || slot == kNumBands - 1)
    {
        b.shape = slot == 0 ? shapeLowCut : shapeHighCut;
        b.frequency = slot == 0 ? 30.0f : 18000.0f;
        b.slope = slope24;
    }
    if (slot == 1 || slot == kNumBands - 2)
    {
        b.shape = slot == 1 ? shapeLowShelf : shapeHighShelf;
        b.frequency = slot == 1 ? 90.0f : 10000.0f;
    }
    return b;
}

BandSettings stressBand (int slot)
{
    BandSettings b;
    b.used = true;
    b.frequency = 25.0f * std::pow (1.3f, float (slot));
    b.gain = slot % 2 == 0 ? 6.0f : -5.0f;
    b.q = 0.7f + 0.2f * float (slot % 5);
    b.shape = slot % kNumShapes;
    b.slope = slot % kNumSlopes;
    b.placement = slot % kNumPlacements;
    b.dynamic = slot % 3 == 0;
    return b;
}

struct GraphUnderTest
{
    QuorvaLookAndFeel lookAndFeel { productAccents };
    QuorvalVorlenProcessor processor;
    BandEdits bandEdits { processor };
    GlobalEdits globalEdits { processor };
    ViewSettings view { processor };
    Readings readings { processor };
    EqDisplay display { bandEdits, globalEdits, view, readings };

    GraphUnderTest (bool stress, bool selectAll)
    {
        display.setLookAndFeel (&lookAndFeel);
        display.setSize (graphWidth, graphHeight);
        for (int slot = 0; slot < kNumBands; ++slot)
            processor.setBand (slot, stress ? stressBand (slot) : mixBand (slot));
        display.refresh();
        if (selectAll)
            display.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        else
            display.selectOnly (5);
    }

    ~GraphUnderTest() { display.setLookAndFeel (nullptr); }
};

// The whole graph painted at a scale into one image kept across paints, as repaints draw it.
struct Painter
{
    EqDisplay& display;
    float scale;
    juce::Image image { juce::Image::ARGB, juce::roundToInt (graphWidth * scale), juce::roundToInt (graphHeight * scale), true };

    void operator()()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        display.paintEntireComponent (g, true);
    }
};

enum class Changed
{
    gridAndCurves,
    curves,
    nothingSinceAChange,
    nothing
};

void repaint (benchmark::State& state, Changed changed)
{
    initialiseJuce();
    const float scale = float (state.range (0)) / 100.0f;
    GraphUnderTest graph { state.range (1) != 0, state.range (2) != 0 };
    Painter paint { graph.display, scale };
    paint();
    paint(); // makes the images
    auto* gainScale = &graph.processor.getGlobalParameter (params::gainScale);
    bool toggled = false;
    for (auto _ : state)
    {
        if (changed != Changed::nothing)
        {
            state.PauseTiming();
            toggled = ! toggled;
            gainScale->setValueNotifyingHost (gainScale->convertTo0to1 (toggled ? 99.9f : 100.0f));
            graph.display.refresh();
            if (changed != Changed::curves)
                graph.processor.setUiProperty (ui::anaRange.name, toggled ? 0 : 1);
            if (changed == Changed::nothingSinceAChange)
                paint();
            state.ResumeTiming();
        }
        paint();
    }
}

void fullRepaint (benchmark::State& state) { repaint (state, Changed::gridAndCurves); }
void bandEditRepaint (benchmark::State& state) { repaint (state, Changed::curves); }
void imageMakingRepaint (benchmark::State& state) { repaint (state, Changed::nothingSinceAChange); }
void warmRepaint (benchmark::State& state) { repaint (state, Changed::nothing); }
// Arguments: scale in percent, stress set, all bands selected.
BENCHMARK (fullRepaint)->ArgsProduct ({ { 100, 200 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (bandEditRepaint)->ArgsProduct ({ { 100, 200 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (imageMakingRepaint)->ArgsProduct ({ { 100, 200 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (warmRepaint)->ArgsProduct ({ { 100, 200 }, { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond);

// A warm repaint while another instance is compared: its spectrum line and the collision marks
// (at most 400 rectangles) over the cached layers, the mix set with one band selected. The other's
// spectrum lies within 18 dB of this instance's output over most of the axis, so most columns
// carry a mark.
void warmRepaintComparing (benchmark::State& state)
{
    initialiseJuce();
    const float scale = float (state.range (0)) / 100.0f;
    GraphUnderTest graph { false, false };
    auto& registry = InstanceRegistry::instance();
    const int otherId = registry.registerInstance();
    DisplayCurve spectrum {}, curve {};
    juce::Random random (3);
    for (auto& v : spectrum)
        v = -12.0f + 12.0f * random.nextFloat();
    registry.publish (otherId, {}, spectrum, curve);
    graph.display.setCompareInstance (otherId);
    graph.display.refresh();

    Painter paint { graph.display, scale };
    for (auto _ : state)
        paint();
    registry.unregisterInstance (otherId);
}
BENCHMARK (warmRepaintComparing)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

void refreshRecomputingAllCurves (benchmark::State& state)
{
    initialiseJuce();
    GraphUnderTest graph { false, false };
    auto* gainScale = &graph.processor.getGlobalParameter (params::gainScale);
    float percent = 100.0f;
    for (auto _ : state)
    {
        percent = percent == 100.0f ? 90.0f : 100.0f;
        gainScale->setValueNotifyingHost (gainScale->convertTo0to1 (percent));
        benchmark::DoNotOptimize (graph.display.refresh());
    }
}
BENCHMARK (refreshRecomputingAllCurves)->Unit (benchmark::kMillisecond);

void idleRefresh (benchmark::State& state)
{
    initialiseJuce();
    GraphUnderTest graph { false, false };
    for (auto _ : state)
        benchmark::DoNotOptimize (graph.display.refresh());
}
BENCHMARK (idleRefresh)->Unit (benchmark::kMicrosecond);

// Audio played through the processor tick by tick, as the editor's timer sees it: every
// analyzer layer on (input, output, held peaks, sidechain), the spectra made from noise at one
// resolution (the finer ones give spikier, more costly paths).
struct Playback
{
    static constexpr int tickSamples = 1584;

    QuorvalVorlenProcessor& processor;
    juce::Random random { 3 };
    juce::AudioBuffer<float> buffer { 4, tickSamples };
    juce::MidiBuffer midi;

    Playback (QuorvalVorlenProcessor& p, int resolution) : processor (p)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        processor.prepareToPlay (48000.0, tickSamples);
        processor.setUiProperty (ui::anaPeaks.name, true);
        processor.setUiProperty (ui::anaRes.name, resolution);
        processor.setEditorOpen (true);
        for (int i = 0; i < 30; ++i)
            tick (0.1f);
    }

    ~Playback() { processor.setEditorOpen (false); }

    // One timer tick's block of noise at a peak level.
    void tick (float level)
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < tickSamples; ++i)
                buffer.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock (buffer, midi);
        processor.timerCallback(); // computes the analyzers while an editor is open
    }
};

void analyzerRepaint (benchmark::State& state)
{
    initialiseJuce();
    const float scale = float (state.range (0)) / 100.0f;
    GraphUnderTest graph { false, false };
    Playback playback { graph.processor, (int) state.range (1) };
    graph.display.refresh();
    Painter paint { graph.display, scale };
    paint();
    paint(); // makes the images
    for (auto _ : state)
        paint();
}
// Arguments: scale in percent, analyzer resolution.
BENCHMARK (analyzerRepaint)->ArgsProduct ({ { 100, 200 }, { 0, 1, 2, 3 } })->Unit (benchmark::kMillisecond);

// A frame while audio plays: the spectra and the dynamic bands' gains change on every tick (their
// thresholds low enough for the noise, whose level wanders between ticks), so the moving bands'
// curves, their resting dashes and the sums are new on every frame. The tick and the refresh
// are not timed.
void playingRepaint (benchmark::State& state)
{
    initialiseJuce();
    const float scale = float (state.range (0)) / 100.0f;
    GraphUnderTest graph { false, false };
    for (int slot = 0; slot < kNumBands; ++slot)
        if (auto band = graph.processor.getBand (slot); band.dynamic)
            graph.processor.setBand (slot, band.withDynamics (band.gain > 0.0f ? -9.0f : 9.0f, -45.0f));
    Playback playback { graph.processor, 0 };
    graph.display.refresh();
    Painter paint { graph.display, scale };
    paint();
    int frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        playback.tick (0.01f + 0.2f * float (++frame % 7) / 6.0f);
        graph.display.refresh();
        state.ResumeTiming();
        paint();
    }
}
BENCHMARK (playingRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

} // namespace
} // namespace vorlen
