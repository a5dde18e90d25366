#include "SnapshotCommand.h"

#include "DemoSignal.h"
#include "EqualiserSetup.h"
#include "HeadlessScreen.h"
#include "SnapshotArguments.h"

#include "display/EqDisplay.h"
#include "editor/panels/InstancesPanel.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <memory>

namespace vorlen::snapshot
{

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// The processor's and the editor's timers both run every 33 ms.
constexpr int samplesPerTick = static_cast<int> (sampleRate * 0.033);

std::ostream& operator<< (std::ostream& stream, const juce::String& text)
{
    return stream << text.toStdString();
}

// Carries over just the preset and the parameter settings; the other fields keep the defaults of
// RenderRequest.
render::RenderRequest equaliserSettings (const SnapshotRequest& request)
{
    render::RenderRequest settings;
    settings.presetName = request.presetName;
    settings.presetFilePath = request.presetFilePath;
    settings.settings = request.settings;
    return settings;
}

using Others = std::vector<std::unique_ptr<QuorvalVorlenProcessor>>;

// A track as a host names it, and what its equaliser does to the demo signal.
struct OtherTrack
{
    const char* name;
    // Go into the slots from 0 upwards in this order.
    std::vector<BandSettings> bands;
};

BandSettings band (int shape, float hz, float gain, float q = 1.0f, int slope = slope12)
{
    return BandSettings::make (shape, hz, gain, q).withSlope (slope);
}

// The order is what --compare counts by: 2 is "Lead vocal". There are as many entries as
// maxOtherInstances allows, so track names do not repeat.
const std::vector<OtherTrack>& otherTracks()
{
    static const std::vector<OtherTrack> tracks {
        { "Bass", { band (shapeHighCut, 500.0f, 0.0f, 0.71f, slope24), band (shapeLowShelf, 90.0f, 6.0f) } },
        { "Lead vocal", { band (shapeLowCut, 140.0f, 0.0f, 0.71f, slope24), band (shapeBell, 3000.0f, 5.0f, 0.8f) } },
        { "Hi-hats", { band (shapeLowCut, 5000.0f, 0.0f, 0.71f, slope36) } },
        { "Pad", { band (shapeBandPass, 700.0f, 0.0f, 0.5f) } },
        { "Kick", { band (shapeHighCut, 150.0f, 0.0f, 0.71f, slope24), band (shapeBell, 60.0f, 8.0f, 1.4f) } },
        { "Guitar", { band (shapeLowCut, 250.0f, 0.0f, 0.71f, slope12), band (shapeHighCut, 6000.0f, 0.0f, 0.71f) } },
        { "Keys", { band (shapeBell, 1200.0f, 6.0f, 0.7f) } },
        { "Room mics", { band (shapeTiltShelf, 1000.0f, -6.0f) } },
    };
    return tracks;
}

// Other instances of the equaliser in this process, each on a named track of its own.
Others makeOthers (int count)
{
    Others others;
    const auto& tracks = otherTracks();
    for (int i = 0; i < count; ++i)
    {
        // The remainder keeps the index valid if the limit ever exceeds the number of tracks; the
        // names would then repeat.
        const auto& track = tracks[(size_t) i % tracks.size()];
        auto other = std::make_unique<QuorvalVorlenProcessor>();
        int slot = 0;
        for (const auto& b : track.bands)
            other->setBand (slot++, b);
        juce::AudioProcessor::TrackProperties properties;
        properties.name = track.name;
        other->updateTrackProperties (properties);
        others.push_back (std::move (other));
    }
    return others;
}

// Stands in for one round of the timers, which need a running message loop to fire. The editor
// comes last, after the processors it shows have had their turn.
void tick (QuorvalVorlenProcessor& processor, QuorvalVorlenEditor& editor, Others& others)
{
    // The others publish first, as if their timers had run just before.
    for (auto& other : others)
        other->timerCallback();
    processor.timerCallback();
    editor.timerCallback();
}

void prepare (QuorvalVorlenProcessor& processor)
{
    // Offline, Linear Phase kernels are designed at once instead of on their thread.
    processor.setNonRealtime (true);
    // prepareToPlay does not record the rate and block size in the base class, so they are set
    // separately, as a host wrapper does.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

// Looks at the direct children of the content only and gives null if there is no such panel;
// callers then skip their step.
InstancesPanel* findInstancesPanel (QuorvalVorlenEditor& editor)
{
    for (auto* child : editor.getContent().getChildren())
        if (auto* panel = dynamic_cast<InstancesPanel*> (child))
            return panel;
    return nullptr;
}

// The demo signal, repeated as needed, through the equaliser in host-sized blocks, with both
// timers ticking as they would in real time.
void playDemoSignal (QuorvalVorlenProcessor& processor, QuorvalVorlenEditor& editor, Others& others, double seconds)
{
    const auto demo = render::makeDemoSignal (sampleRate);
    const int total = static_cast<int> (seconds * sampleRate);
    // With --audio 0 no instance is prepared or processed; the caller's own ticks still run.
    if (total <= 0)
        return;

    prepare (processor);
    for (auto& other : others)
        prepare (*other);

    // One buffer serves the instances in turn, which works because play refills it before each
    // processBlock call overwrites it.
    juce::AudioBuffer<float> block (std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                    blockSize);
    juce::MidiBuffer midi;
    const int demoLength = demo.audio.getNumSamples();
    int sinceTick = 0;
    const auto play = [&] (QuorvalVorlenProcessor& p, int position) {
        // Clearing removes the previous instance's output and leaves channels beyond the first two
        // silent.
        block.clear();
        for (int c = 0; c < std::min (2, demo.audio.getNumChannels()); ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, demo.audio.getSample (c, (position + i) % demoLength));
        p.processBlock (block, midi);
    };
    // Steps in whole blocks, so the last one may run past the requested length: 2 seconds are
    // 96000 samples, or 187.5 blocks, and 188 are played.
    for (int position = 0; position < total; position += blockSize)
    {
        for (auto& other : others)
            play (*other, position);
        play (processor, position);

        sinceTick += blockSize;
        // A tick is due about every 1584 samples. The first comes after four blocks (2048 samples)
        // and leaves about 464 over, so the next needs only three more. A plain if is enough
        // because a block is shorter than a tick.
        if (sinceTick >= samplesPerTick)
        {
            sinceTick -= samplesPerTick;
            tick (processor, editor, others);
        }
    }
}

EqDisplay* findGraph (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* graph = dynamic_cast<EqDisplay*> (child))
            return graph;
    return nullptr;
}

// Selects the band and rests the pointer on its dot, as a click on it leaves the graph.
void selectBand (QuorvalVorlenProcessor& processor, QuorvalVorlenEditor& editor, int slot)
{
    auto* graph = findGraph (editor.getContent());
    if (graph == nullptr)
        return;

    graph->selectOnly (slot);
    // The dot's height depends on the gain scale as well as on the band, so the current global
    // settings are fetched first.
    GlobalSettings globals;
    processor.fillGlobalSettings (globals);
    const auto dot = graph->getMapping().dotPosition (processor.getBand (slot), globals.gainScale);
    const auto now = juce::Time::getCurrentTime();
    // The graph is both the event's component and its origin, so the dot position is taken in the
    // graph's own coordinates.
    graph->mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), dot, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, graph,
                        graph, now, dot, now, 1, false });
}

// Searches the whole tree depth first and returns the first match, or null. The parent itself is
// not tested.
juce::Component* findById (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}

juce::MouseEvent pointerAt (juce::Component& c, juce::ModifierKeys mods)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
             at, now, 1, false };
}

// Clicks the menu's button and highlights the menu's first item, as the down key does.
bool openMenu (QuorvalVorlenEditor& editor, const juce::String& menu)
{
    ensureScreen();
    // "size" and "preset" lead to "sizeButton" and "presetButton"; the options menu hangs on
    // "analyzerButton" instead.
    auto* button = findById (editor, menu == "options" ? juce::String ("analyzerButton") : menu + "Button");
    if (button == nullptr)
        return false;
    button->mouseEnter (pointerAt (*button, {}));
    button->mouseDown (pointerAt (*button, juce::ModifierKeys::leftButtonModifier));
    button->mouseUp (pointerAt (*button, {}));
    // An open popup menu is modal, so a current modal component is the sign that the click worked.
    auto* window = juce::Component::getCurrentlyModalComponent();
    if (window == nullptr)
        return false;
    window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    return true;
}

// Presses the knob and leaves it held, so its value bubble shows.
bool holdKnob (QuorvalVorlenEditor& editor, const juce::String& knob)
{
    const auto id = knob == "bands" || knob == "amount" ? knob + "Slider" : knob + "Knob";
    auto* slider = findById (editor, id);
    // isVisible reports only a component's own flag, so the parents are checked too: a knob inside
    // a closed panel counts as not shown. The walk stops below the editor, and a null slider skips
    // it and is caught next.
    for (auto* c = slider; c != nullptr && c != &editor; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    if (slider == nullptr)
        return false;
    slider->mouseEnter (pointerAt (*slider, {}));
    // No mouseUp follows, as releasing the knob would end the drag that shows the bubble.
    slider->mouseDown (pointerAt (*slider, juce::ModifierKeys::leftButtonModifier));
    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream opens an existing file at its end, so without this the new image would be
    // appended to the old one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

} // namespace

int runSnapshotCommand (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseSnapshotArguments (arguments);
    if (! parsed.ok())
    {
        err << "vorlen-snapshot: " << parsed.error << "\n" << "Try 'vorlen-snapshot --help'.\n";
        return exitUsageError;
    }
    const auto& request = parsed.request;
    if (request.showHelp)
    {
        out << snapshotUsage();
        return exitOk;
    }

    // Made before this instance, as instances on earlier tracks would be; destroyed after its editor.
    auto others = makeOthers (request.otherInstances);
    QuorvalVorlenProcessor processor;
    const auto setup = render::setUpEqualiser (processor, equaliserSettings (request));
    if (! setup.ok())
    {
        err << "vorlen-snapshot: " << setup.error << "\n";
        return setup.error.startsWith ("preset file") ? exitFileError : exitUsageError;
    }

    for (const int band : { request.selectedBand, request.soloBand })
    {
        if (band > 0 && ! processor.getBand (band - 1).used)
        {
            err << "vorlen-snapshot: band " << juce::String (band) << " is not in use (b" << juce::String (band) << "_used=1)\n";
            return exitUsageError;
        }
    }

    // The editor opens at the scale stored with the project, as in a host.
    processor.setUiProperty (ui::uiScale, static_cast<double> (request.scale));
    for (const auto& [name, value] : request.viewSettings)
        processor.setUiProperty (name, value);
    auto editor = std::make_unique<QuorvalVorlenEditor> (processor);
    editor->setUiScale (request.scale, request.width, request.height);
    editor->getTooltips().showLanguage (request.language);
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::match, request.matchPanel);
    editor->showSidePanel (QuorvalVorlenEditor::SidePanel::instances, request.instancesPanel);
    if (request.compareWith > 0)
        if (auto* panel = findInstancesPanel (*editor))
            panel->choose (others[(size_t) request.compareWith - 1]->getRegistryId());

    playDemoSignal (processor, *editor, others, request.audioSeconds);
    tick (processor, *editor, others);
    if (request.selectedBand > 0)
        selectBand (processor, *editor, request.selectedBand - 1);
    processor.setSoloBand (request.soloBand - 1);
    tick (processor, *editor, others);
    // The panel lists the others' track names once they have published them.
    if (auto* panel = findInstancesPanel (*editor))
        panel->refreshList (request.language);

    if (request.menu.isNotEmpty() && ! openMenu (*editor, request.menu))
    {
        err << "vorlen-snapshot: the " << request.menu << " menu did not open\n";
        return exitUsageError;
    }
    if (request.bubble.isNotEmpty() && ! holdKnob (*editor, request.bubble))
    {
        err << "vorlen-snapshot: no " << request.bubble << " knob is shown (bands and amount need --panels match)\n";
        return exitUsageError;
    }

    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
    }
    editor.reset();
    // An open menu is dismissed once its editor has gone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (request.outputPath);
    if (! writePng (image, file))
    {
        err << "vorlen-snapshot: cannot write '" << file.getFullPathName() << "'\n";
        return exitFileError;
    }
    out << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ", "
        << setup.description << ")\n";
    return exitOk;
}

} // namespace vorlen::snapshot
