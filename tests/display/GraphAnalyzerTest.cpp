// The analyzer layers on the graph, its options menu and the peak marker, on a real processor
// playing audio through processBlock with both timers ticking.
#include "GraphTestSupport.h"
#include "RenderSupport.h"

#include "display/FrequencyText.h"
#include "display/GraphGeometry.h"
#include "editor/look/QuorvaPalette.h"
#include "processor/UiProperties.h"
#include "processor/UiReading.h"

#include <cmath>
#include <random>

using namespace vorlen;
using vorlen::test::render;

namespace
{
constexpr double hostRate = 48000.0;
constexpr int tickSamples = 1584; // 33 ms at 48 kHz

// A signal for one channel, from its sample index.
using Signal = std::function<float (int)>;

Signal silence() { return [] (int) { return 0.0f; }; }

// The phase comes from the sample index alone, so a tone runs on without a click as long as the
// caller keeps counting. -6 dB gives an amplitude of about 0.5.
Signal tone (double hz, double gainDb)
{
    const double amplitude = juce::Decibels::decibelsToGain (gainDb);
    return [=] (int n) { return (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * n / hostRate)); };
}

Signal noise (double gainDb)
{
    // The fixed seed makes runs repeatable. The generator sits behind a shared pointer because the
    // lambda is const and std::function copies it: copies of one signal draw from the same
    // sequence, while a new call to noise() starts it again.
    auto generator = std::make_shared<std::minstd_rand> (7);
    const float amplitude = (float) juce::Decibels::decibelsToGain (gainDb);
    return [=] (int) { return amplitude * std::uniform_real_distribution<float> (-1.0f, 1.0f) (*generator); };
}

// The output spectrum's stroke and gradient are pink; the input's fill is a blue grey.
bool isPink (juce::Colour c)
{
    // Red must lead both other channels: (200, 100, 150) passes, while a blue grey such as (80,
    // 90, 110) fails because its red is below its blue.
    return c.getRed() > 60 && c.getRed() > c.getBlue() + 15 && c.getRed() > c.getGreen() + 30;
}

bool isAmber (juce::Colour c)
{
    return c.getRed() > 120 && c.getGreen() > 70 && c.getBlue() < c.getGreen() - 30;
}

// The topmost row of the plot whose pixel matches, in the columns within 3 pixels of x, or -1.
// Spectra are lines between grid points about 3 pixels apart, so a peak is steep on both sides.
template <typename Predicate>
int topmost (const juce::Image& image, juce::Rectangle<float> plot, float x, Predicate&& matches)
{
    // Rows are scanned from the top and rows count downwards, so the first match is the loudest
    // level drawn there. For x = 100.7 the columns are 97 to 103.
    for (int y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
        for (int column = (int) x - 3; column <= (int) x + 3; ++column)
            if (matches (image.getPixelAt (column, y)))
                return y;
    // As a row number, -1 would lie above the whole plot, so callers must rule it out before they
    // compare rows.
    return -1;
}

struct GraphAnalyzer : test::GraphFixture
{
    // Samples played so far, kept across calls of play() so that a signal continues where the last
    // call left it.
    int position = 0;
    bool repainted = false;

    GraphAnalyzer() { prepare (false); }

    // The constructor calls this without a sidechain, and a test that needs one calls it again.
    // The second input bus stays in the layout either way, merely disabled, and the layout is set
    // before prepareToPlay.
    void prepare (bool withSidechain)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (withSidechain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (hostRate, tickSamples);
    }

    juce::ValueTree ui() { return processor.copyUiState(); }

    // Each tick plays 33 ms through the processor, then runs its timer and the graph's refresh;
    // `repainted` tells whether any of the refreshes repainted.
    void play (int ticks, const Signal& main, const Signal& sidechain = silence())
    {
        repainted = false;
        // Two channels without a sidechain, four with a stereo one; the channels from index 2 up
        // carry the sidechain signal. processBlock writes its output into the same buffer, so the
        // loop refills it for each tick.
        juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), tickSamples);
        juce::MidiBuffer midi;
        for (int t = 0; t < ticks; ++t)
        {
            for (int i = 0; i < tickSamples; ++i)
            {
                const float x = main (position + i);
                const float s = sidechain (position + i);
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample (ch, i, ch < 2 ? x : s);
            }
            position += tickSamples;
            processor.processBlock (buffer, midi);
            processor.timerCallback();
            // refresh() stands on the left of the ||, so it runs on each tick; the other way round
            // it would be skipped once one repaint had been seen.
            repainted = display.refresh() || repainted;
        }
    }

    // The range and tilt are the defaults that the fresh menu ticks, 90 dB and 4.5 dB/oct. A test
    // that changes either setting cannot use this to predict rows.
    graph::AnalyzerScale scale() { return { mapping().plot, 90.0, 4.5 }; }

    // The checked items of a menu, by their texts, and the texts of a submenu's items.
    static std::string joined (const juce::StringArray& texts) { return texts.joinIntoString (" | ").toStdString(); }

    static juce::StringArray ticked (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        // The true makes the iterator descend into submenus, so their ticked items appear in menu
        // order among the top-level ones.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().isTicked)
                texts.add (it.getItem().text);
        return texts;
    }

    static juce::StringArray submenuItems (const juce::PopupMenu& menu, const juce::String& name)
    {
        juce::StringArray texts;
        // A name that matches no submenu yields an empty list, which then fails the comparison
        // with the expected items.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == name && it.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    texts.add (sub.getItem().text);
        return texts;
    }
};
} // namespace

TEST_F (GraphAnalyzer, FreshInstanceTicksItsDefaultLayersAndScales)
{
    display.setLanguage (Language::english);
    // The whole list is compared in order, so a further ticked item, such as peak hold or freeze,
    // would fail the test too.
    EXPECT_EQ (joined (ticked (display.buildBackgroundMenu())),
               "+/- 12 dB | Show input (pre) | Show output (post) | Show sidechain | High | Medium | 4.5 dB/oct | 90 dB");
}

TEST_F (GraphAnalyzer, FreshInstanceDrawsInputGreyAndOutputPinkButNoSilentSidechain)
{
    prepare (true);
    // A deep cut at 1 kHz: the grey input shows above the pink output there.
    BandSettings notch;
    notch.frequency = 1000.0f;
    notch.gain = -30.0f;
    notch.q = 0.5f;
    placeBand (0, notch);
    // 40 ticks of 33 ms are about 1.3 seconds of noise, which gives the spectra time to rise
    // before they are drawn.
    play (40, noise (-10.0), silence());

    const auto image = render (display);
    const auto plot = mapping().plot;
    const float x = mapping().frequencyToX (1000.0);
    const int greyTop = topmost (image, plot, x, [] (juce::Colour c) {
        return c.getBlue() > c.getRed() + 8 && c.getBlue() > 30 && c.getSaturation() < 0.5f;
    });
    const int pinkTop = topmost (image, plot, x, isPink);
    ASSERT_GE (greyTop, 0) << "the input is drawn";
    ASSERT_GE (pinkTop, 0) << "the output is drawn";
    // Rows grow downwards, so the louder input has the smaller row; it must lie more than 20
    // pixels above the output.
    EXPECT_LT (greyTop + 20, pinkTop) << "the input is louder than the output at the cut";

    bool amber = false;
    // Steps of 3 are enough because topmost() looks 3 pixels to either side, so no column of the
    // plot is missed.
    for (int x2 = (int) plot.getX(); x2 < (int) plot.getRight(); x2 += 3)
        amber = amber || topmost (image, plot, (float) x2, isAmber) >= 0;
    EXPECT_FALSE (amber) << "a silent sidechain draws no line";

    play (10, noise (-10.0), tone (200.0, -6.0));
    const auto withSidechain = render (display);
    EXPECT_GE (topmost (withSidechain, plot, mapping().frequencyToX (200.0), isAmber), 0);
}

TEST_F (GraphAnalyzer, LoudToneShowsAtItsFrequencyOnly)
{
    // With the input layer off, its fill cannot colour the pixels that the search for the output's
    // pink looks at.
    processor.setUiProperty (ui::anaPre.name, false);
    play (30, tone (1000.0, -6.0));

    const auto image = render (display);
    const auto plot = mapping().plot;
    const int atTone = topmost (image, plot, mapping().frequencyToX (1000.0), isPink);
    ASSERT_GE (atTone, 0);
    EXPECT_NEAR (atTone, scale().levelToY (-6.0, 1000.0), 4.0f);

    for (const double hz : { 50.0, 100.0, 300.0, 4000.0, 10000.0 })
    {
        const int top = topmost (image, plot, mapping().frequencyToX (hz), isPink);
        // Either no pink at all, or only within the last 4 pixels above the plot's lower edge,
        // where a level at the floor would lie.
        EXPECT_TRUE (top < 0 || top > plot.getBottom() - 4.0f) << hz << " Hz shows a level at row " << top;
    }
}

TEST_F (GraphAnalyzer, PeakHoldRestartsFromTheFloor)
{
    play (20, tone (1000.0, -6.0));
    // Takes the maximum of the whole line, not just the points around 1 kHz; the tone is the only
    // sound played, so it sets that maximum.
    const auto peakNear1k = [this] {
        const auto& peaks = processor.getOutputAnalyzer().peakDb();
        return *std::max_element (peaks.begin(), peaks.end());
    };
    EXPECT_GT (peakNear1k(), -12.0f) << "peaks are held while the line is hidden";

    display.handleBackgroundMenuResult (4);
    EXPECT_TRUE (ui::readFlag (ui(), ui::anaPeaks));
    // No audio has played since the menu call, so the reset must come from switching the line on.
    // Each point has to sit exactly at -120.
    for (const float level : processor.getOutputAnalyzer().peakDb())
        ASSERT_EQ (level, -120.0f);
    EXPECT_TRUE (display.refresh());

    play (5, tone (1000.0, -6.0));
    EXPECT_GT (peakNear1k(), -12.0f);

    // The setting is on at this point: the first call turns it off, the second on again, and that
    // second switch must clear the peaks gathered meanwhile.
    display.handleBackgroundMenuResult (4);
    display.handleBackgroundMenuResult (4);
    EXPECT_TRUE (ui::readFlag (ui(), ui::anaPeaks));
    EXPECT_EQ (peakNear1k(), -120.0f) << "off and on again restarts the line";
}

TEST_F (GraphAnalyzer, FreezeHoldsTheLinesAndStopsRepainting)
{
    processor.setUiProperty (ui::anaPre.name, false);
    play (30, tone (1000.0, -6.0));
    play (12, tone (100.0, -6.0)); // 1 kHz has fallen, its peak is still held
    const auto plot = mapping().plot;
    const float x = mapping().frequencyToX (1000.0);
    const auto heldRow = [&] (const juce::Image& image) { return topmost (image, plot, x, isPink); };

    // Measured before freezing, as the row of the live spectrum that the held line must clearly
    // exceed. It may be -1 if the tone has already sunk out of view.
    const int withoutHeldLine = heldRow (render (display));
    display.handleBackgroundMenuResult (5);
    EXPECT_TRUE (ui::readFlag (ui(), ui::anaFreeze));
    EXPECT_FALSE (ui::readFlag (ui(), ui::anaPeaks));
    display.refresh();

    // A copy, not a reference, or the comparison after the next sound would compare the analyzer
    // with itself.
    const auto spectrum = processor.getOutputAnalyzer().spectrumDb();
    const auto frozenImage = render (display);
    const int held = heldRow (frozenImage);
    ASSERT_GE (held, 0);
    // A missing live line counts as the plot's bottom edge. With the raw -1 the comparison could
    // not succeed, since held is at least 0.
    EXPECT_LT (held + 20, withoutHeldLine < 0 ? (int) plot.getBottom() : withoutHeldLine) << "the held line shows";
    // The row of -16 dB allows the held peak to have fallen by up to 10 dB from the tone's -6 dB.
    EXPECT_LT (held, scale().levelToY (-16.0, 1000.0)) << "near the tone's level";

    play (20, noise (-10.0));
    EXPECT_FALSE (repainted) << "frozen lines do not move";
    EXPECT_EQ (processor.getOutputAnalyzer().spectrumDb(), spectrum);

    display.handleBackgroundMenuResult (5);
    play (3, noise (-10.0));
    EXPECT_TRUE (repainted) << "unfrozen, the spectra move again";
}

// While spectra show, the plot under them is painted opaque from an image of the grid, with the
// fills and the curves' image blended into its pixels: after each change the grid, the spectra
// or the curves show, the graph must look as a new graph on the same processor draws it.
TEST_F (GraphAnalyzer, OpaquePlotLooksAsAFreshGraphAfterEachChange)
{
    BandEdits bandEdits { processor };
    GlobalEdits globalEdits { processor };
    ViewSettings view { processor };
    Readings readings { processor };

    const auto paint = [] (EqDisplay& graph, float scale) {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) graph.getWidth() * scale),
                           juce::roundToInt ((float) graph.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        graph.paintEntireComponent (g, true);
        return image;
    };
    const auto largestDifference = [] (const juce::Image& a, const juce::Image& b) {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            }
        return largest;
    };
    // The graph's own paints after the change against a graph made now: the first may still draw
    // the curves directly, a level or two from their image, the second makes their image, the
    // third blends it into the opaque rows; a grid line or a curve left where it was is about ten
    // levels off.
    const auto expectFresh = [&] (const char* what, float scale = 1.0f) {
        EqDisplay fresh { bandEdits, globalEdits, view, readings };
        fresh.setLookAndFeel (&display.getLookAndFeel());
        fresh.setSize (display.getWidth(), display.getHeight());
        fresh.refresh();
        paint (fresh, scale);
        const auto expected = paint (fresh, scale);
        fresh.setLookAndFeel (nullptr);
        for (int round = 0; round < 3; ++round)
            EXPECT_LE (largestDifference (paint (display, scale), expected), 2) << what << ", paint " << round;
    };

    BandSettings bell;
    bell.frequency = 1000.0f;
    bell.gain = 6.0f;
    placeBand (0, bell);
    play (30, noise (-12.0));
    expectFresh ("spectra");

    play (5, noise (-30.0));
    expectFresh ("quieter spectra");

    bell.frequency = 3000.0f;
    bell.gain = -9.0f;
    placeBand (0, bell);
    expectFresh ("band moved");

    BandSettings cut;
    cut.shape = shapeHighCut;
    cut.frequency = 6000.0f;
    placeBand (1, cut);
    expectFresh ("another band");

    processor.setUiProperty (ui::range.name, 3);
    display.refresh();
    expectFresh ("display range, gain lines moved");

    processor.setUiProperty (ui::anaRange.name, 0);
    display.refresh();
    expectFresh ("analyzer range");

    display.setSize (display.getWidth() - 300, display.getHeight() - 40);
    expectFresh ("smaller");
    expectFresh ("at 200 %", 2.0f);
    play (5, noise (-12.0));
    expectFresh ("louder spectra at 200 %", 2.0f);
    expectFresh ("back at 100 %");

    processor.setUiProperty (ui::anaPre.name, false);
    display.refresh();
    expectFresh ("input hidden");

    play (20, silence());
    expectFresh ("silence, no spectrum above the floor");
}

TEST_F (GraphAnalyzer, SilenceDoesNotRepaintButSoundDoes)
{
    // Lets the graph settle for about two seconds. play() clears `repainted` when it starts, so
    // only the second call is judged.
    play (60, silence());
    play (30, silence());
    EXPECT_FALSE (repainted) << "silent input sits at the floor";

    display.handleBackgroundMenuResult (4); // peak hold on, its line restarted at the floor
    display.refresh();
    play (30, silence());
    EXPECT_FALSE (repainted) << "a held line at the floor does not move either";

    play (1, noise (-10.0));
    EXPECT_TRUE (repainted);

    // Once the sound stops the held line keeps falling slowly, and is drawn while it does...
    play (60, silence());
    EXPECT_TRUE (repainted);

    // ...while the spectra have sunk below the visible range: without the held line the graph
    // goes quiet.
    display.handleBackgroundMenuResult (4);
    // Takes up the repaint caused by the menu change itself, so that it is not counted in the
    // silent stretch that follows.
    display.refresh();
    play (30, silence());
    EXPECT_FALSE (repainted);
}

TEST_F (GraphAnalyzer, OptionsMenuSetsTheViewSettings)
{
    struct Case
    {
        int result;
        const ui::Property& property;
        double expected;
    };
    // Results 1 to 3 and 6 toggle a flag, and the first three start ticked, hence 0. From 100 up,
    // the stored value is the offset within its block of a hundred: 304 sets speed 4 and 502 sets
    // range 2.
    for (const auto& c : { Case { 1, ui::anaPre, 0 }, Case { 2, ui::anaPost, 0 }, Case { 3, ui::anaSc, 0 },
                           Case { 6, ui::piano, 1 }, Case { 100, ui::range, 0 }, Case { 103, ui::range, 3 },
                           Case { 200, ui::anaRes, 0 }, Case { 203, ui::anaRes, 3 }, Case { 304, ui::anaSpeed, 4 },
                           Case { 400, ui::anaTilt, 0 }, Case { 404, ui::anaTilt, 4 }, Case { 500, ui::anaRange, 0 },
                           Case { 502, ui::anaRange, 2 } })
    {
        display.handleBackgroundMenuResult (c.result);
        EXPECT_EQ ((double) ui().getProperty (c.property.name), c.expected) << c.result;
    }
    EXPECT_FALSE (processor.getUndoManager().canUndo()) << "view settings are not undo steps";

    display.handleBackgroundMenuResult (8);
    EXPECT_TRUE (processor.isSpectralReserved());
    display.handleBackgroundMenuResult (8);
    EXPECT_FALSE (processor.isSpectralReserved());

    // The piano option takes its strip from the plot at once.
    EXPECT_FALSE (display.getMapping().plot.isEmpty());
    // The piano was switched on by result 6 above, and no refresh has run since, so the mapping
    // must follow the setting by itself. The plot ends 34 pixels above the lower edge.
    EXPECT_EQ (display.getMapping().plot.getBottom(), (float) display.getHeight() - 18.0f - 16.0f);
}

TEST_F (GraphAnalyzer, SpanishMenuTranslatesAllButTheUnitItems)
{
    display.setLanguage (Language::spanish);
    const auto menu = display.buildBackgroundMenu();
    struct Case
    {
        const char* submenu;
        std::vector<const char*> items;
    };
    for (const auto& c : { Case { "Resolución", { "Low", "Medium", "High", "Maximum" } },
                           Case { "Velocidad", { "Muy lento", "Lento", "Medio", "Rápido", "Muy rápido" } },
                           Case { "Inclinación", { "0 dB/oct", "1.5 dB/oct", "3 dB/oct", "4.5 dB/oct", "6 dB/oct" } },
                           Case { "Rango", { "60 dB", "90 dB", "120 dB" } },
                           Case { "Rango de la curva", { "+/- 3 dB", "+/- 6 dB", "+/- 12 dB", "+/- 30 dB" } } })
    {
        // The accented literals are UTF-8 and must be decoded as such; a submenu name decoded
        // wrongly would match nothing in the menu.
        juce::StringArray expected;
        for (const auto& item : c.items)
            expected.add (juce::String::fromUTF8 (item));
        EXPECT_EQ (joined (submenuItems (menu, juce::String::fromUTF8 (c.submenu))), joined (expected)) << c.submenu;
    }
    EXPECT_TRUE (ticked (menu).contains ("Mostrar la entrada (pre)"));
    EXPECT_TRUE (ticked (menu).contains ("Mostrar el sidechain"));
}

TEST_F (GraphAnalyzer, DeleteAllBandsIsOneUndoStepAndKeepsTheGlobals)
{
    for (int slot : { 0, 4, 9 })
    {
        BandSettings b;
        // Slots 0, 4 and 9 get 200, 1000 and 2000 Hz, so the frequency read back after the undo
        // tells that slot 9 regained its own band.
        b.frequency = 200.0f * float (slot + 1);
        b.gain = 3.0f;
        placeBand (slot, b);
    }
    setGlobal ("output", -4.0f);
    // Closes the setup step. Without it the deletion could join the same undo step, and the undo
    // below would take back the bands and the output level as well.
    processor.beginUndoStep ({});
    display.selectOnly (4);

    display.handleBackgroundMenuResult (7);
    display.refresh();
    EXPECT_EQ (processor.findFreeBand(), 0);
    for (int slot = 0; slot < kNumBands; ++slot)
        EXPECT_FALSE (processor.getBand (slot).used) << slot;
    EXPECT_TRUE (display.getSelection().empty());
    EXPECT_EQ (display.getPrimaryBand(), -1);
    EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue ("output")->load(), -4.0f);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Delete all");

    // A single undo must bring back all three bands while the output level, set in the earlier
    // step, stays at -4.
    undo();
    for (int slot : { 0, 4, 9 })
        EXPECT_TRUE (processor.getBand (slot).used) << slot;
    EXPECT_FLOAT_EQ (processor.getBand (9).frequency, 2000.0f);
    EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue ("output")->load(), -4.0f);
}

TEST_F (GraphAnalyzer, PeakMarkerFollowsTheHoveredPeakAndCreatesABellThere)
{
    processor.setUiProperty (ui::anaPre.name, false);
    play (30, tone (1000.0, -6.0));
    const auto peakPoint = juce::Point<float> { mapping().frequencyToX (1000.0), scale().levelToY (-6.0, 1000.0) };

    // The pointer is about 6 pixels off the peak, so the marker has to catch near misses and not
    // just an exact hit.
    move (peakPoint + juce::Point<float> (4.0f, 5.0f));
    ASSERT_GE (display.getHoveredPeak(), 0);
    // The hovered peak is an index into the display's frequency grid, so its frequency lies near
    // the tone's without matching it exactly.
    EXPECT_NEAR (displayFrequency (display.getHoveredPeak()), 1000.0, 20.0);

    // The marker's ring and its text are drawn in the light accent.
    const auto image = render (display);
    const auto light = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() > 150; };
    EXPECT_GE (topmost (image, mapping().plot, peakPoint.x, light), 0);

    struct Case
    {
        const char* where;
        juce::Point<float> offset;
    };
    // The first offset keeps the frequency but leaves the line's height, the second moves 100
    // pixels along the frequency axis; both must drop the marker.
    for (const auto& c : { Case { "far below", { 0.0f, 60.0f } }, Case { "an octave off", { 100.0f, 0.0f } } })
    {
        move (peakPoint + c.offset);
        EXPECT_EQ (display.getHoveredPeak(), -1) << c.where;
    }

    processor.setUiProperty (ui::anaPost.name, false);
    move (peakPoint);
    EXPECT_EQ (display.getHoveredPeak(), -1) << "no marker without the output spectrum";
    processor.setUiProperty (ui::anaPost.name, true);

    move (peakPoint);
    ASSERT_GE (display.getHoveredPeak(), 0);
    // Read before the click, because the marker disappears once the pointer is over the new band's
    // dot.
    const double peakHz = displayFrequency (display.getHoveredPeak());
    display.mouseDown (event (peakPoint, test::leftButton));
    display.mouseUp (event (peakPoint, {}));
    display.refresh();

    const auto band = processor.getBand (0);
    EXPECT_TRUE (band.used);
    EXPECT_EQ (band.shape, shapeBell);
    EXPECT_FLOAT_EQ (band.gain, 0.0f);
    // Much tighter than the 20 Hz allowed above: the band takes the frequency of the marked grid
    // point, not just one near the tone.
    EXPECT_NEAR (band.frequency, peakHz, 0.01);
    EXPECT_EQ (display.getPrimaryBand(), 0);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "New band");

    // Over the new band's dot there is no marker.
    move (dotOf (0));
    EXPECT_EQ (display.getHoveredPeak(), -1);
}

TEST_F (GraphAnalyzer, PeakClickedDragsTheNewBandAlong)
{
    processor.setUiProperty (ui::anaPre.name, false);
    play (30, tone (1000.0, -6.0));
    const auto peakPoint = juce::Point<float> { mapping().frequencyToX (1000.0), scale().levelToY (-6.0, 1000.0) };
    move (peakPoint);
    ASSERT_GE (display.getHoveredPeak(), 0);

    // Differs from the press point in both directions, so the drag must carry frequency and gain:
    // from 1000 Hz to 2000 Hz, and to a gain of +6 dB.
    const auto target = juce::Point<float> { mapping().frequencyToX (2000.0), mapping().gainToY (6.0) };
    display.mouseDown (event (peakPoint, test::leftButton));
    display.mouseDrag (event (target, test::leftButton, 1, peakPoint));
    display.mouseUp (event (target, {}, 1, peakPoint));

    EXPECT_NEAR (processor.getBand (0).frequency, 2000.0, 30.0);
    EXPECT_NEAR (processor.getBand (0).gain, 6.0, 0.2);
}

TEST (NoteText, NamesTheNearestNoteAndItsCents)
{
    struct Case
    {
        double hz;
        const char* text;
    };
    // Cents are 1200 * log2(hz / note): 450 Hz against A4 at 440 gives 38.9, shown as +39, and 430
    // Hz gives -39.8, shown as -40. At 261.63 Hz the offset rounds to zero and is left out.
    for (const auto& c : { Case { 440.0, "A4" }, Case { 261.63, "C4" }, Case { 450.0, "A4 +39" },
                           Case { 430.0, "A4 -40" }, Case { 27.5, "A0" }, Case { 16.35, "C0" } })
        EXPECT_EQ (noteText (c.hz), c.text) << c.hz;
}
