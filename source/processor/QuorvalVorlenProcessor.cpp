#include "QuorvalVorlenProcessor.h"

#include "BlockChunks.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    constexpr int timerIntervalMs = 33;
    constexpr float meterFloorDb = -100.0f;

    bool isMonoOrStereo (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    }

    float peakDb (const float* samples, int numSamples) noexcept
    {
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            peak = std::max (peak, std::abs (samples[i]));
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
      parameters (*this, &undoManager, "PARAMETERS", params::createParameterLayout())
{
    for (int slot = 0; slot < kNumBands; ++slot)
        for (int p = 0; p < kParamsPerBand; ++p)
            bandRaw[(size_t) (slot * kParamsPerBand + p)] = parameters.getRawParameterValue (params::bandParameterId (slot, p));

    for (size_t g = 0; g < globalRaw.size(); ++g)
        globalRaw[g] = parameters.getRawParameterValue (params::globalIds[g]);

    startTimer (timerIntervalMs);
}

QuorvalVorlenProcessor::~QuorvalVorlenProcessor()
{
    stopTimer();
    engine.stopDesignThread();
}

//==============================================================================
juce::AudioProcessorEditor* QuorvalVorlenProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool QuorvalVorlenProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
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
    engine.nonRealtime = lastNonRealtime;
    engine.nonRealtimeShared.store (lastNonRealtime);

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

    const float* sidechainLeft = nullptr;
    const float* sidechainRight = nullptr;
    if (getBusCount (true) >= 2)
    {
        const int sidechainChannels = getChannelCountOfBus (true, 1);
        if (sidechainChannels >= 1)
            sidechainLeft = buffer.getReadPointer (getChannelIndexInProcessBlockBuffer (true, 1, 0));
        if (sidechainChannels >= 2)
            sidechainRight = buffer.getReadPointer (getChannelIndexInProcessBlockBuffer (true, 1, 1));
    }
    sidechainActive.store (sidechainLeft != nullptr);

    if (isNonRealtime() != lastNonRealtime)
    {
        lastNonRealtime = isNonRealtime();
        engine.nonRealtime = lastNonRealtime;
        engine.nonRealtimeShared.store (lastNonRealtime);
    }

    fillBandSettings (bandSettings);
    GlobalSettings globals;
    fillGlobalSettings (globals);

    const auto advance = [] (auto* p, int offset) { return p != nullptr ? p + offset : nullptr; };
    forEachChunk (numSamples, engine.getMaxBlock(), [&] (int offset, int count) {
        engine.process (left + offset, advance (right, offset), advance (sidechainLeft, offset),
                        advance (sidechainRight, offset), count, bandSettings.data(), globals);
    });

    outputLevelDb[0].store (peakDb (left, numSamples));
    outputLevelDb[1].store (peakDb (right != nullptr ? right : left, numSamples));
}

void QuorvalVorlenProcessor::updateTrackProperties (const TrackProperties& properties)
{
    if (properties.name.isEmpty())
        return;
    const juce::ScopedLock lock (trackNameLock);
    trackName = properties.name;
}

juce::String QuorvalVorlenProcessor::getTrackName() const
{
    const juce::ScopedLock lock (trackNameLock);
    return trackName;
}

void QuorvalVorlenProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorvalVorlenProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes); xml != nullptr && xml->hasTagName ("PARAMETERS"))
        parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

//==============================================================================
int QuorvalVorlenProcessor::readChoice (const std::atomic<float>* raw, int maxIndex) noexcept
{
    return juce::jlimit (0, maxIndex, static_cast<int> (std::round (raw->load())));
}

void QuorvalVorlenProcessor::fillBandSettings (BandArray& bands) const noexcept
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto* raw = bandRaw.data() + slot * kParamsPerBand;
        auto& b = bands[(size_t) slot];
        b.used = readSwitch (raw[params::used]);
        b.enabled = readSwitch (raw[params::on]);
        b.frequency = raw[params::freq]->load();
        b.gain = raw[params::gain]->load();
        b.q = raw[params::q]->load();
        b.shape = readChoice (raw[params::shape], kNumShapes - 1);
        b.slope = readChoice (raw[params::slope], kNumSlopes - 1);
        b.placement = readChoice (raw[params::place], kNumPlacements - 1);
        b.dynamic = readSwitch (raw[params::dyn]);
        b.dynamicRange = raw[params::range]->load();
        b.threshold = raw[params::thr]->load();
        b.autoThreshold = readSwitch (raw[params::autoThr]);
        b.externalSidechain = readSwitch (raw[params::sc]);
        b.spectral = readSwitch (raw[params::spec]);
    }
}

void QuorvalVorlenProcessor::fillGlobalSettings (GlobalSettings& g) const noexcept
{
    const auto value = [this] (int id) { return static_cast<double> (globalRaw[(size_t) id]->load()); };
    const auto choice = [this] (int id, int maxIndex) { return readChoice (globalRaw[(size_t) id], maxIndex); };
    const auto flag = [this] (int id) { return readSwitch (globalRaw[(size_t) id]); };

    g.mode = choice (params::mode, 2);
    g.lpRes = choice (params::lpRes, 4);
    g.character = choice (params::character, 2);
    g.gainScale = value (params::gainScale) * 0.01;
    g.autoGain = flag (params::autoGain);
    g.gainQ = flag (params::gainQ);
    g.attackMs = value (params::attack);
    g.releaseMs = value (params::release);
    g.outputDb = value (params::output);
    g.pan = value (params::pan) * 0.01;
    g.phaseInvert = flag (params::phase);
    g.bypass = flag (params::bypass);
    g.soloBand = soloBand.load();
    g.specReserve = specReserve.load();
}

BandSettings QuorvalVorlenProcessor::getBand (int slot) const noexcept
{
    BandArray bands;
    fillBandSettings (bands);
    return bands[(size_t) juce::jlimit (0, kNumBands - 1, slot)];
}

juce::RangedAudioParameter* QuorvalVorlenProcessor::getBandParameter (int slot, int paramSlot) const
{
    return parameters.getParameter (params::bandParameterId (slot, paramSlot));
}

void QuorvalVorlenProcessor::setBandParameter (int slot, int paramSlot, float value)
{
    auto* parameter = getBandParameter (slot, paramSlot);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));
    if (std::abs (normalised - parameter->getValue()) < 1.0e-7f)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void QuorvalVorlenProcessor::setBand (int slot, const BandSettings& b)
{
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    setBandParameter (slot, params::freq, b.frequency);
    setBandParameter (slot, params::gain, b.gain);
    setBandParameter (slot, params::q, b.q);
    setBandParameter (slot, params::shape, static_cast<float> (b.shape));
    setBandParameter (slot, params::slope, static_cast<float> (b.slope));
    setBandParameter (slot, params::place, static_cast<float> (b.placement));
    setBandParameter (slot, params::dyn, flag (b.dynamic));
    setBandParameter (slot, params::range, b.dynamicRange);
    setBandParameter (slot, params::thr, b.threshold);
    setBandParameter (slot, params::autoThr, flag (b.autoThreshold));
    setBandParameter (slot, params::sc, flag (b.externalSidechain));
    setBandParameter (slot, params::spec, flag (b.spectral));
    setBandParameter (slot, params::on, flag (b.enabled));
    setBandParameter (slot, params::used, flag (b.used));
}

int QuorvalVorlenProcessor::findFreeBand() const noexcept
{
    for (int slot = 0; slot < kNumBands; ++slot)
        if (! readSwitch (bandRaw[(size_t) (slot * kParamsPerBand + params::used)]))
            return slot;
    return -1;
}

void QuorvalVorlenProcessor::resetAllBands (bool alsoGlobals)
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto& freqRange = getBandParameter (slot, params::freq)->getNormalisableRange();
        const float defaultNorm = juce::jlimit (0.0f, 1.0f, getBandParameter (slot, params::freq)->getDefaultValue());

        BandSettings defaults;
        defaults.frequency = freqRange.snapToLegalValue (freqRange.convertFrom0to1 (defaultNorm));
        setBand (slot, defaults);
    }

    if (! alsoGlobals)
        return;

    for (int g = params::mode; g <= params::phase; ++g)
    {
        auto* parameter = parameters.getParameter (params::globalIds[(size_t) g]);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        parameter->endChangeGesture();
    }
}

//==============================================================================
int QuorvalVorlenProcessor::computeLatency() const noexcept
{
    BandArray bands;
    fillBandSettings (bands);

    bool spectral = specReserve.load();
    for (const auto& b : bands)
        spectral = spectral || needsSpectral (b);

    return engine.latencyFor (readChoice (globalRaw[params::mode], 2), readChoice (globalRaw[params::lpRes], 4),
                              spectral);
}

void QuorvalVorlenProcessor::updateLatency (int latency)
{
    if (latency == lastLatency)
        return;
    lastLatency = latency;
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void QuorvalVorlenProcessor::timerCallback()
{
    updateLatency (computeLatency());
}

} // namespace vorlen

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vorlen::QuorvalVorlenProcessor();
}
