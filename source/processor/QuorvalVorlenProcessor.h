#pragma once

#include "EqCurveCache.h"
#include "LatencyReading.h"
#include "ParameterLayout.h"
#include "dsp/EqSettings.h"
#include "dsp/analyzer/SpectrumAnalyzer.h"
#include "dsp/engine/EqEngine.h"
#include "dsp/match/EqFileExport.h"
#include "dsp/match/EqFileImport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace vorlen
{

namespace test
{
struct ProcessorSeam;
}

// The plug-in's audio processor: owns the parameters, the engine, the analyzers and the meters,
// feeds the engine one parameter snapshot per host block, and on its timer keeps the host's
// latency up to date and, while anyone looks, the spectra, the summed curve and this instance's
// entry in the instance registry.
class QuorvalVorlenProcessor : public juce::AudioProcessor,
                               private juce::Timer
{
public:
    QuorvalVorlenProcessor();
    ~QuorvalVorlenProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "QuorvaTech Vorlen EQ"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // One program. Hosts' conformance checks reject an unnamed program, so it has a name.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    void updateTrackProperties (const TrackProperties& properties) override;

    // The parameter tree as single-line XML in the framework's binary wrapper, with the preset
    // name and the "UI" child. A blob that is not wrapped XML, does not parse (or exceeds the
    // parser's limits) or has another root changes nothing; any other tree loads all it can (see
    // statetree::prepareForLoading). Restoring ends a band solo.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Parameter records and band operations.
    void fillBandSettings (BandArray& bands) const noexcept;
    void fillGlobalSettings (GlobalSettings& globals) const noexcept;
    BandSettings getBand (int slot) const noexcept;
    // The parameter objects, looked up once when the processor is built. Slots outside 0..23
    // have no parameters: nullptr.
    juce::RangedAudioParameter* getBandParameter (int slot, params::BandParam p) const noexcept;
    juce::RangedAudioParameter& getGlobalParameter (params::Global g) const noexcept;
    // Snapped to the parameter's range; a value it already has is not written again.
    void setBandParameter (int slot, params::BandParam p, float value);
    // Every field through setBandParameter, "used" last so that a band appears complete.
    void setBand (int slot, const BandSettings& band);
    int findFreeBand() const noexcept;
    // "Delete all bands" as one undo step: every band parameter whose row resets goes back to
    // its default; a band solo ends with the bands it soloed.
    void deleteAllBands();

    // Replaces all bands by the given records, written to slots 1, 2, ... in order, as one undo
    // step with the given name: how EQ Match ("EQ Match") and EQ Sketch ("Sketch") install their
    // fitted bands. The globals stay; records beyond the last slot are ignored.
    void replaceBands (std::span<const BandSettings> bands, const juce::String& undoName);

    // The latency as last reported, for the editor's read-out.
    LatencyReading getLatencyReading() const noexcept;

    //==============================================================================
    // Undo steps of user gestures. The parameter tree copies parameter changes into the undo
    // history only when it copies them into the tree, normally on its own timer: recording them
    // before a step begins keeps earlier edits out of it, recording them when a gesture ends
    // keeps the gesture's own edits in it.
    void beginUndoStep (const juce::String& name);
    void recordPendingParameterChanges();

    //==============================================================================
    // A/B comparison: two stored copies of the sound-shaping state. The "UI" child (the view
    // settings) is never switched. Both end a band solo.
    void copyToOtherAB();
    void toggleAB();

    // The view settings: the "UI" child of the parameter tree. The editor writes them on the
    // message thread while a host may save or restore the state on another, so they are read
    // as copies and written through these calls, all under the lock the state operations take.
    // The child is created (without undo) the first time anyone asks for it.
    juce::ValueTree copyUiState();
    void setUiProperty (const juce::Identifier& name, const juce::var& value);
    void setSpecReserve (bool shouldReserve);
    // Moves on whenever the view settings may have changed (a write through the calls above or a
    // restored state), so a reader copies them again only then.
    unsigned getUiVersion() const noexcept { return uiVersion.load(); }

    //==============================================================================
    // Presets. Factory presets load as one undo step named "Preset"; user preset files replace
    // the tree and clear the undo history. Loading never changes the "UI" child and ends a band
    // solo. A preset file loads by the same rules as a host state; false when it cannot be read.
    juce::StringArray getFactoryPresetNames() const;
    void loadFactoryPreset (int index);
    juce::File getUserPresetFolder() const;
    bool loadPresetFile (const juce::File& file);
    // The same load as one undo step named "Preset": the parameters are written one by one, so
    // undo takes the whole preset back. How the editor's preset menu loads user presets.
    bool loadPresetFileAsUndoStep (const juce::File& file);
    bool savePresetFile (const juce::File& file);

    // Parametric EQ text files (headphone and room corrections). Importing replaces all bands
    // and the output gain as one undo step named "Import" and names the preset after the file;
    // a file that cannot be imported changes nothing. The result says what was read, fitted
    // and skipped, or what is wrong.
    EqFileImport importEqFile (const juce::File& file);
    // The current bands and output gain as such a file's text.
    EqFileExport exportEqFile() const;

    // The name of the preset last loaded or saved, stored with the state. Preset loads write it
    // on the message thread; hosts may save the state from another thread.
    juce::String getPresetName() const;

    // What the engine publishes (auto-gain amount, dynamic gains, latency), to read.
    const EqEngine& getEngine() const noexcept { return engine; }

    //==============================================================================
    // The 33 ms tick: the latency on every tick; while this instance's editor is open or any
    // instance watches the registry, also the analyzers (with the "UI" child's "anaRes",
    // "anaSpeed" and "anaFreeze") and the summed curve; while anyone watches, publishing to the
    // registry. Public so that a tick can also be run at a chosen moment.
    void timerCallback() override;

    // This instance's id in the process-wide InstanceRegistry.
    int getRegistryId() const noexcept { return registryId; }

    //==============================================================================
    // What the editor reads and calls besides the operations above.
    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    const juce::AudioProcessorValueTreeState& getParameterTree() const noexcept { return parameters; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    // The band soloed by the editor (Alt while dragging), -1 for none.
    int getSoloBand() const noexcept { return soloBand.load(); }
    void setSoloBand (int slot) noexcept { soloBand.store (slot); }
    // Frames live on the message thread, computed on the timer while the editor is open.
    const SpectrumAnalyzer& getInputAnalyzer() const noexcept { return preAnalyzer; }
    const SpectrumAnalyzer& getOutputAnalyzer() const noexcept { return postAnalyzer; }
    const SpectrumAnalyzer& getSidechainAnalyzer() const noexcept { return sidechainAnalyzer; }
    void resetOutputPeakHold() noexcept { postAnalyzer.resetPeakHold(); }
    // The last block's output peak per channel, in dB (floor -100).
    float getOutputLevelDb (int channel) const noexcept { return outputLevelDb[(size_t) (channel & 1)].load(); }
    // Whether the last block came with a sidechain signal.
    bool isSidechainActive() const noexcept { return sidechainActive.load(); }
    void setEditorOpen (bool isOpen) noexcept { editorOpen.store (isOpen); }
    bool isSpectralReserved() const noexcept { return specReserve.load(); }
    // 0 while A is active, 1 while B is.
    int getCurrentAB() const noexcept { return currentAB; }

private:
    // What tests read and set inside, beyond what hosts and the editor use.
    friend struct test::ProcessorSeam;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

    std::atomic<int> soloBand { -1 };
    // Input before the engine, output after it, sidechain. Frames live on the message thread.
    SpectrumAnalyzer preAnalyzer;
    SpectrumAnalyzer postAnalyzer;
    SpectrumAnalyzer sidechainAnalyzer;
    std::array<std::atomic<float>, 2> outputLevelDb { -100.0f, -100.0f };
    std::atomic<bool> sidechainActive { false };
    std::atomic<bool> editorOpen { false };
    std::atomic<bool> specReserve { false };
    std::atomic<unsigned> uiVersion { 0 };
    std::array<juce::ValueTree, 2> abSlots; // the stored copies of A and B, invalid until stored
    int currentAB = 0;

    // Every band parameter whose row resets back to its default, and, when asked, every such
    // global (all but "Bypass"); a band solo ends with the bands it soloed.
    void resetAllBands (bool alsoGlobals);
    // Whether some band, or the reserve, asks for spectral processing.
    bool needsSpectralProcessing() const noexcept;
    // Latency in samples of the configuration the current parameters ask for.
    int computeLatency() const noexcept;
    void updateLatency (int latency);
    void setPresetName (const juce::String& name);
    // The same, as part of the undo step being recorded, so that undoing a preset load or an
    // import shows the name that belongs to the bands it brings back.
    void setPresetNameAsUndoStep (const juce::String& name);
    juce::String getTrackName() const;
    // Audio thread: brings bandSettings up to this block's parameter values. Each parameter
    // writes a field of its own from its own value, so only those whose value moved since the
    // last block are written again.
    void readBandSettings() noexcept;
    // The live tree's "UI" child, created (without undo) when missing. Only under stateLock.
    juce::ValueTree liveUiState();
    // The file's state checked and completed as a restored state would be, with the live view
    // settings; invalid if unusable or if it would save a project the loaders refuse.
    juce::ValueTree readPresetForLoading (const juce::File& file);
    bool readSwitch (params::Global g) const noexcept { return globalRaw[(size_t) g]->load() > 0.5f; }
    int readChoice (params::Global g) const noexcept;

    // Held around every copy, replacement and view-setting access of the tree that may meet a
    // host's state call on another thread; the framework's own lock is taken inside it.
    juce::CriticalSection stateLock;
    juce::CriticalSection presetNameLock;
    juce::String currentPresetName { "Init" };
    juce::CriticalSection trackNameLock;
    juce::String trackName;

    // In host order: slot * numParamsPerBand + BandParam, then the globals by Global.
    std::array<juce::RangedAudioParameter*, params::numBandParams> bandParameters {};
    std::array<juce::RangedAudioParameter*, params::numGlobals> globalParameters {};
    std::array<std::atomic<float>*, params::numBandParams> bandRaw {};
    std::array<std::atomic<float>*, params::numGlobals> globalRaw {};

    const int registryId;
    EqCurveCache curveCache;
    EqEngine engine;
    BandArray bandSettings {};
    std::array<std::uint32_t, params::numBandParams> bandValuesRead {};   // the bits of each value bandSettings holds
    bool bandSettingsRead = false;
    double sampleRate = 48000.0;
    bool stereo = true;
    bool lastNonRealtime = false;
    int lastLatency = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvalVorlenProcessor)
};

} // namespace vorlen
