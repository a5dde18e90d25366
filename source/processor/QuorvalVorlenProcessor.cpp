#include "QuorvalVorlenProcessor.h"

#include "BlockChunks.h"
#include "EqFiles.h"
#include "FactoryPresets.h"
#include "InstanceRegistry.h"
#include "StateBlob.h"
#include "StateTree.h"
#include "UiProperties.h"
#include "UiReading.h"
#include "UserPresets.h"

#include "dsp/engine/FrameLoops.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace vorlen
{

namespace
{
    // About 30 ticks a second.
    constexpr int timerIntervalMs = 33;
    // A finite value for silence, whose logarithm would be minus infinity.
    constexpr float meterFloorDb = -100.0f;

    // Exactly "PARAMETERS": the framework's tag test would also take "parameters" or "x:PARAMETERS",
    // and the tree would then carry that type from then on.
    bool hasStateRoot (const juce::XmlElement& xml)
    {
        return xml.getTagName() == "PARAMETERS";
    }

    bool isMonoOrStereo (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    }

    float peakDb (const float* samples, int numSamples) noexcept
    {
        // Full scale reads 0 dB and a peak of 0.5 about -6 dB.
        const float peak = peakMagnitude (samples, numSamples);
        if (peak <= 0.0f)
            return meterFloorDb;
        return std::max (meterFloorDb, 20.0f * std::log10 (peak));
    }
}

QuorvalVorlenProcessor::QuorvalVorlenProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "PARAMETERS", params::createParameterLayout()),
      registryId (InstanceRegistry::instance().registerInstance())
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        for (int p = 0; p < params::numParamsPerBand; ++p)
        {
            const auto id = params::bandParameterId (slot, static_cast<params::BandParam> (p));
            const auto index = (size_t) (slot * params::numParamsPerBand + p);
            bandParameters[index] = parameters.getParameter (id);
            bandRaw[index] = parameters.getRawParameterValue (id);
        }
    }

    for (size_t g = 0; g < globalRaw.size(); ++g)
    {
        globalParameters[g] = parameters.getParameter (params::globalRows[g].spec.id);
        globalRaw[g] = parameters.getRawParameterValue (params::globalRows[g].spec.id);
    }

    for (auto* analyzer : { &preAnalyzer, &postAnalyzer, &sidechainAnalyzer })
        analyzer->prepare (sampleRate);

    startTimer (timerIntervalMs);
}

QuorvalVorlenProcessor::~QuorvalVorlenProcessor()
{
    // The timer goes first, as its callback uses the engine and publishes under the id that is
    // given back next.
    stopTimer();
    InstanceRegistry::instance().unregisterInstance (registryId);
    engine.stopDesignThread();
}

//==============================================================================
bool QuorvalVorlenProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Input and output must match, so mono to stereo is refused. The sidechain may be off, mono or
    // stereo, whatever the main buses are.
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (mainOut) || layouts.getMainInputChannelSet() != mainOut)
        return false;

    if (layouts.inputBuses.size() >= 2)
    {
        const auto& sidechain = layouts.inputBuses.getReference (1);
        if (sidechain.size() > 0 && ! isMonoOrStereo (sidechain))
            return false;
    }
    return true;
}

void QuorvalVorlenProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    stereo = getMainBusNumOutputChannels() >= 2;
    engine.prepare (sampleRate, std::max (maximumBlockSize, 64), stereo);

    lastNonRealtime = isNonRealtime();
    engine.setNonRealtime (lastNonRealtime);

    for (auto* analyzer : { &preAnalyzer, &postAnalyzer, &sidechainAnalyzer })
        analyzer->prepare (sampleRate);

    lastLatency = computeLatency();
    if (lastLatency != getLatencySamples())
        setLatencySamples (lastLatency);
}

void QuorvalVorlenProcessor::releaseResources()
{
    engine.releaseResources();
}

void QuorvalVorlenProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int mainChannels = getMainBusNumInputChannels();
    if (numSamples <= 0 || mainChannels <= 0)
        return;

    float* left = buffer.getWritePointer (getChannelIndexInProcessBlockBuffer (true, 0, 0));
    float* right = mainChannels >= 2 ? buffer.getWritePointer (getChannelIndexInProcessBlockBuffer (true, 0, 1))
                                     : nullptr;
    preAnalyzer.push (left, right, numSamples);

    // A host may hand over fewer channels than the enabled buses hold: the LV2 client leaves the
    // sidechain out when the host connects none of its ports. That is no sidechain.
    const float* sidechainLeft = nullptr;
    const float* sidechainRight = nullptr;
    if (getBusCount (true) >= 2)
    {
        const auto present = [&] (int channel) {
            return channel < getChannelCountOfBus (true, 1)
                   && getChannelIndexInProcessBlockBuffer (true, 1, channel) < buffer.getNumChannels();
        };
        if (present (0))
            sidechainLeft = buffer.getReadPointer (getChannelIndexInProcessBlockBuffer (true, 1, 0));
        if (present (1))
            sidechainRight = buffer.getReadPointer (getChannelIndexInProcessBlockBuffer (true, 1, 1));
    }
    if (sidechainLeft != nullptr)
        sidechainAnalyzer.push (sidechainLeft, sidechainRight, numSamples);
    sidechainActive.store (sidechainLeft != nullptr);

    if (isNonRealtime() != lastNonRealtime)
    {
        lastNonRealtime = isNonRealtime();
        engine.setNonRealtime (lastNonRealtime);
    }

    readBandSettings();
    GlobalSettings globals;
    fillGlobalSettings (globals);

    const auto advance = [] (auto* p, int offset) { return p != nullptr ? p + offset : nullptr; };
    forEachChunk (numSamples, engine.getMaxBlock(), [&] (int offset, int count) {
        engine.process (left + offset, advance (right, offset), advance (sidechainLeft, offset),
                        advance (sidechainRight, offset), count, bandSettings.data(), globals);
    });

    postAnalyzer.push (left, right, numSamples);
    outputLevelDb[0].store (peakDb (left, numSamples));
    outputLevelDb[1].store (peakDb (right != nullptr ? right : left, numSamples));
}

void QuorvalVorlenProcessor::updateTrackProperties (const TrackProperties& properties)
{
    // An update without a name keeps the last one known.
    if (properties.name.isEmpty())
        return;
    const juce::ScopedLock lock (trackNameLock);
    trackName = properties.name;
}

juce::String QuorvalVorlenProcessor::getPresetName() const
{
    const juce::ScopedLock lock (presetNameLock);
    return currentPresetName;
}

void QuorvalVorlenProcessor::setPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (presetNameLock);
    currentPresetName = name;
}

namespace
{
    // A change of the preset's name as an entry of the undo history.
    class PresetNameChange : public juce::UndoableAction
    {
    public:
        using Write = std::function<void (const juce::String&)>;

        PresetNameChange (Write writeName, juce::String oldName, juce::String newName)
            : write (std::move (writeName)), before (std::move (oldName)), after (std::move (newName)) {}

        bool perform() override
        {
            write (after);
            return true;
        }

        bool undo() override
        {
            write (before);
            return true;
        }

    private:
        Write write;
        juce::String before, after;
    };
}

void QuorvalVorlenProcessor::setPresetNameAsUndoStep (const juce::String& name)
{
    undoManager.perform (new PresetNameChange ([this] (const juce::String& n) { setPresetName (n); }, getPresetName(), name));
}

juce::String QuorvalVorlenProcessor::getTrackName() const
{
    const juce::ScopedLock lock (trackNameLock);
    return trackName;
}

//==============================================================================
void QuorvalVorlenProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The preset name is read while stateLock is held, so the order is stateLock first, then
    // presetNameLock. The name accessors take no further lock, which keeps that order free of
    // cycles.
    const juce::ScopedLock lock (stateLock);
    auto state = parameters.copyState();
    // Written to the copy, so the live tree never gets this property here and no undo step arises.
    state.setProperty ("preset", getPresetName(), nullptr);
    if (auto xml = state.createXml())
        writeStateBlob (*xml, destData);
}

void QuorvalVorlenProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlob (data, sizeInBytes);
    if (xml == nullptr || ! hasStateRoot (*xml))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    statetree::prepareForLoading (tree, parameters);
    const auto presetName = statetree::readPresetName (tree);
    if (! statetree::fitsWhenSaved (tree, presetName, parameters))
        return;

    const juce::ScopedLock lock (stateLock);
    setPresetName (presetName);
    parameters.replaceState (tree);
    ++uiVersion;
    specReserve.store (ui::readFlag (liveUiState(), ui::specReserve));
    soloBand.store (-1);
}

void QuorvalVorlenProcessor::copyToOtherAB()
{
    const juce::ScopedLock lock (stateLock);
    // currentAB is 0 or 1, so the XOR with 1 picks the other slot.
    abSlots[(size_t) (currentAB ^ 1)] = parameters.copyState();
    soloBand.store (-1);
}

void QuorvalVorlenProcessor::toggleAB()
{
    const juce::ScopedLock lock (stateLock);
    // The side being left is stored before the flip, so its latest edits are there on the way
    // back.
    abSlots[(size_t) currentAB] = parameters.copyState();
    currentAB ^= 1;
    soloBand.store (-1);

    const auto& stored = abSlots[(size_t) currentAB];
    // The other side was never filled: the current sound stays, and both sides start out equal.
    if (! stored.isValid())
        return;

    // A ValueTree is a shared handle. Loading the slot itself would let later edits write into the
    // stored side.
    auto tree = stored.createCopy();
    // Editor settings belong to both sides, so the live ones replace those saved with the slot.
    statetree::replaceUiChild (tree, liveUiState());
    parameters.replaceState (tree);
}

// Returns a handle to the live child, creating it when missing, so even a read can change the
// tree. The callers here hold stateLock, and code outside the lock should use copyUiState.
juce::ValueTree QuorvalVorlenProcessor::liveUiState()
{
    return parameters.state.getOrCreateChildWithName (ui::treeType, nullptr);
}

juce::ValueTree QuorvalVorlenProcessor::copyUiState()
{
    const juce::ScopedLock lock (stateLock);
    return liveUiState().createCopy();
}

void QuorvalVorlenProcessor::setUiProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    liveUiState().setProperty (name, value, nullptr);
    ++uiVersion;
}

void QuorvalVorlenProcessor::setSpecReserve (bool shouldReserve)
{
    // The atomic serves the audio thread and the latency check, the property is what gets saved.
    // setStateInformation copies in the other direction.
    specReserve.store (shouldReserve);
    setUiProperty (ui::specReserve.name, shouldReserve);
}

//==============================================================================
juce::StringArray QuorvalVorlenProcessor::getFactoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets())
        names.add (preset.name);
    return names;
}

void QuorvalVorlenProcessor::loadFactoryPreset (int index)
{
    const auto& presets = factoryPresets();
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;
    const auto& preset = presets[(size_t) index];

    beginUndoStep ("Preset");

    resetAllBands (true);

    auto& mode = getGlobalParameter (params::mode);
    mode.beginChangeGesture();
    mode.setValueNotifyingHost (mode.convertTo0to1 (static_cast<float> (preset.mode)));
    mode.endChangeGesture();

    for (size_t k = 0; k < preset.bands.size(); ++k)
        setBand (static_cast<int> (k), preset.bands[k]);

    recordPendingParameterChanges();
    setPresetNameAsUndoStep (preset.name);
}

juce::File QuorvalVorlenProcessor::getUserPresetFolder() const
{
    const auto folder = userpresets::folderLocation();
    folder.createDirectory();
    return folder;
}

juce::ValueTree QuorvalVorlenProcessor::readPresetForLoading (const juce::File& file)
{
    const auto xml = userpresets::readPresetXml (file);
    if (xml == nullptr || ! hasStateRoot (*xml))
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    statetree::prepareForLoading (tree, parameters);
    statetree::replaceUiChild (tree, copyUiState());
    if (! statetree::fitsWhenSaved (tree, userpresets::presetNameOf (file), parameters))
        return {};
    return tree;
}

bool QuorvalVorlenProcessor::loadPresetFile (const juce::File& file)
{
    auto tree = readPresetForLoading (file);
    if (! tree.isValid())
        return false;

    const juce::ScopedLock lock (stateLock);
    parameters.replaceState (tree);
    setPresetName (userpresets::presetNameOf (file));
    soloBand.store (-1);
    return true;
}

bool QuorvalVorlenProcessor::loadPresetFileAsUndoStep (const juce::File& file)
{
    const auto tree = readPresetForLoading (file);
    if (! tree.isValid())
        return false;

    recordPendingParameterChanges();
    undoManager.beginNewTransaction ("Preset");

    // The checked tree names every parameter, so this sets each as a replaced tree would.
    for (const auto& child : tree)
    {
        auto* parameter = parameters.getParameter (child.getProperty ("id").toString());
        if (parameter == nullptr)
            continue;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (child.getProperty ("value"))));
        parameter->endChangeGesture();
    }

    recordPendingParameterChanges();
    setPresetNameAsUndoStep (userpresets::presetNameOf (file));
    soloBand.store (-1);
    return true;
}

bool QuorvalVorlenProcessor::savePresetFile (const juce::File& file)
{
    // copyState returns a separate tree, so the UI children can be removed from it without
    // disturbing the live editor settings.
    auto state = parameters.copyState();
    statetree::removeUiChildren (state);

    const auto xml = state.createXml();
    if (xml == nullptr || ! userpresets::writePresetXml (*xml, file))
        return false;

    // The shown preset name follows the file only once writing has succeeded.
    setPresetName (userpresets::presetNameOf (file));
    return true;
}

EqFileImport QuorvalVorlenProcessor::importEqFile (const juce::File& file)
{
    auto result = eqfiles::readEqFile (file);
    if (! result.ok())
        return result;

    replaceBands ({ result.bands.begin(), result.bands.end() }, "Import");
    auto& output = getGlobalParameter (params::outputDb);
    output.beginChangeGesture();
    output.setValueNotifyingHost (output.convertTo0to1 (static_cast<float> (result.outputDb)));
    output.endChangeGesture();
    recordPendingParameterChanges();

    setPresetNameAsUndoStep (userpresets::presetNameOf (file));
    return result;
}

EqFileExport QuorvalVorlenProcessor::exportEqFile() const
{
    BandArray bands;
    fillBandSettings (bands);
    GlobalSettings globals;
    fillGlobalSettings (globals);
    return vorlen::exportEqFile (bands, globals);
}

void QuorvalVorlenProcessor::recordPendingParameterChanges()
{
    // The copy is thrown away. What counts is that copyState first writes changed parameter values
    // into the tree through the undo manager, which otherwise happens later on JUCE's own timer
    // and could fall into the next transaction.
    parameters.copyState();
}

void QuorvalVorlenProcessor::beginUndoStep (const juce::String& name)
{
    recordPendingParameterChanges();
    undoManager.beginNewTransaction (name);
}

//==============================================================================
int QuorvalVorlenProcessor::readChoice (params::Global g) const noexcept
{
    return params::choiceIndex (globalRaw[(size_t) g]->load(), params::specOf (g).lastChoice());
}

void QuorvalVorlenProcessor::fillBandSettings (BandArray& bands) const noexcept
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto* raw = bandRaw.data() + slot * params::numParamsPerBand;
        for (int p = 0; p < params::numParamsPerBand; ++p)
            params::setBandField (bands[(size_t) slot], static_cast<params::BandParam> (p), raw[p]->load());
    }
}

void QuorvalVorlenProcessor::readBandSettings() noexcept
{
    for (size_t i = 0; i < bandRaw.size(); ++i)
    {
        const auto bits = std::bit_cast<std::uint32_t> (bandRaw[i]->load());
        if (bandSettingsRead && bits == bandValuesRead[i])
            continue;
        bandValuesRead[i] = bits;
        params::setBandField (bandSettings[i / params::numParamsPerBand],
                              static_cast<params::BandParam> (i % params::numParamsPerBand), std::bit_cast<float> (bits));
    }
    bandSettingsRead = true;
}

void QuorvalVorlenProcessor::fillGlobalSettings (GlobalSettings& g) const noexcept
{
    for (int id = 0; id < params::numGlobals; ++id)
        params::setGlobalField (g, static_cast<params::Global> (id), globalRaw[(size_t) id]->load());
    g.soloBand = soloBand.load();
    g.specReserve = specReserve.load();
}

BandSettings QuorvalVorlenProcessor::getBand (int slot) const noexcept
{
    BandArray bands;
    fillBandSettings (bands);
    // A slot out of range is clamped, so -1 returns the first band and 24 the last.
    // getBandParameter returns null instead.
    return bands[(size_t) juce::jlimit (0, kNumBands - 1, slot)];
}

juce::RangedAudioParameter* QuorvalVorlenProcessor::getBandParameter (int slot, params::BandParam p) const noexcept
{
    if (slot < 0 || slot >= kNumBands)
        return nullptr;
    return bandParameters[(size_t) (slot * params::numParamsPerBand + p)];
}

juce::RangedAudioParameter& QuorvalVorlenProcessor::getGlobalParameter (params::Global g) const noexcept
{
    return *globalParameters[(size_t) g];
}

void QuorvalVorlenProcessor::setBandParameter (int slot, params::BandParam p, float value)
{
    auto* parameter = getBandParameter (slot, p);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // Takes real units, not 0 to 1. A gain of 3.004 dB snaps to 3.00, which is 33 / 60 = 0.55 of
    // the range from -30 to 30.
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));
    // Without this test, resetting all bands would send the host a gesture for each parameter that
    // already has its value.
    if (std::abs (normalised - parameter->getValue()) < 1.0e-7f)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void QuorvalVorlenProcessor::setBand (int slot, const BandSettings& b)
{
    for (int p = params::frequency; p < params::numParamsPerBand; ++p)
        setBandParameter (slot, static_cast<params::BandParam> (p), params::bandFieldValue (b, static_cast<params::BandParam> (p)));
    setBandParameter (slot, params::enabled, params::bandFieldValue (b, params::enabled));
    setBandParameter (slot, params::used, params::bandFieldValue (b, params::used));
}

int QuorvalVorlenProcessor::findFreeBand() const noexcept
{
    for (int slot = 0; slot < kNumBands; ++slot)
        if (! (bandRaw[(size_t) (slot * params::numParamsPerBand + params::used)]->load() > 0.5f))
            return slot;
    return -1;
}

void QuorvalVorlenProcessor::resetAllBands (bool alsoGlobals)
{
    soloBand.store (-1);
    const auto defaults = params::defaultBand();
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto* frequency = getBandParameter (slot, params::frequency);
        const auto& freqRange = frequency->getNormalisableRange();
        const float defaultNorm = juce::jlimit (0.0f, 1.0f, frequency->getDefaultValue());

        auto band = getBand (slot);
        for (int p = 0; p < params::numParamsPerBand; ++p)
            if (params::bandRows[(size_t) p].reset)
                params::setBandField (band, static_cast<params::BandParam> (p),
                                      params::bandFieldValue (defaults, static_cast<params::BandParam> (p)));
        if (params::bandRows[params::frequency].reset)
            band.frequency = freqRange.snapToLegalValue (freqRange.convertFrom0to1 (defaultNorm));
        setBand (slot, band);
    }

    if (! alsoGlobals)
        return;

    for (int g = 0; g < params::numGlobals; ++g)
    {
        if (! params::globalRows[(size_t) g].reset)
            continue;
        auto& parameter = getGlobalParameter (static_cast<params::Global> (g));
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (parameter.getDefaultValue());
        parameter.endChangeGesture();
    }
}

void QuorvalVorlenProcessor::deleteAllBands()
{
    beginUndoStep ("Delete all");
    resetAllBands (false);
    recordPendingParameterChanges();
}

// Bands beyond the last slot are ignored, and slots beyond the given bands stay at their defaults.
// An empty span therefore clears the equalizer.
void QuorvalVorlenProcessor::replaceBands (std::span<const BandSettings> bands, const juce::String& undoName)
{
    beginUndoStep (undoName);

    resetAllBands (false);
    const auto count = std::min (bands.size(), static_cast<std::size_t> (kNumBands));
    for (std::size_t k = 0; k < count; ++k)
        setBand (static_cast<int> (k), bands[k]);

    recordPendingParameterChanges();
}

//==============================================================================
LatencyReading QuorvalVorlenProcessor::getLatencyReading() const noexcept
{
    return { lastLatency, sampleRate, needsSpectralProcessing() };
}

//==============================================================================
bool QuorvalVorlenProcessor::needsSpectralProcessing() const noexcept
{
    BandArray bands;
    fillBandSettings (bands);

    // With the reserve on, the answer is true even without a spectral band, so switching one on
    // does not change the reported latency.
    bool spectral = specReserve.load();
    for (const auto& b : bands)
        spectral = spectral || needsSpectral (b);
    return spectral;
}

int QuorvalVorlenProcessor::computeLatency() const noexcept
{
    return engine.latencyFor (readChoice (params::mode), readChoice (params::lpRes), needsSpectralProcessing());
}

void QuorvalVorlenProcessor::updateLatency (int latency)
{
    // Comparing with the last value first keeps the timer from telling the host about an unchanged
    // latency on each tick.
    if (latency == lastLatency)
        return;
    lastLatency = latency;
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void QuorvalVorlenProcessor::timerCallback()
{
    // Done before the early return, because the host needs the right latency even when no editor
    // is open.
    updateLatency (computeLatency());

    // Nobody looks: the spectra and the curve would only be computed for nothing.
    auto& registry = InstanceRegistry::instance();
    const int watchers = registry.watcherCount();
    if (! editorOpen.load() && watchers == 0)
        return;

    // One copy taken under the lock, so the three settings below belong together and the analyzers
    // run without holding it.
    const auto uiState = copyUiState();
    const int resolution = ui::readIndex (uiState, ui::anaRes, SpectrumAnalyzer::numResolutions - 1);
    const int speed = ui::readIndex (uiState, ui::anaSpeed, SpectrumAnalyzer::numSpeeds - 1);
    const bool freeze = ui::readFlag (uiState, ui::anaFreeze);
    for (auto* analyzer : { &preAnalyzer, &postAnalyzer, &sidechainAnalyzer })
        analyzer->compute (resolution, speed, freeze);

    BandArray bands;
    fillBandSettings (bands);
    GlobalSettings globals;
    fillGlobalSettings (globals);
    // The last argument is true only for mode index 2, Linear Phase.
    curveCache.update (bands, globals.gainScale, globals.gainQ, globalRaw[params::mode]->load() > 1.5f);

    // An open editor alone gets its spectra and curve without publishing. The count was read at
    // the top, so a watcher that arrives meanwhile is served on the next tick.
    if (watchers != 0)
        registry.publish (registryId, getTrackName(), postAnalyzer.spectrumDb(), curveCache.curveDb());
}

} // namespace vorlen

// The entry point JUCE's plug-in wrappers call for each new instance; the caller owns the returned
// object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vorlen::QuorvalVorlenProcessor();
}
