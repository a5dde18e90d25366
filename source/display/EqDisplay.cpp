#include "EqDisplay.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiReading.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    // Offsets smaller than this leave a dynamic band drawn at rest.
    constexpr float movingOffsetDb = 0.01f;

    float rawValue (QuorvalVorlenProcessor& processor, int global)
    {
        return processor.parameters.getRawParameterValue (params::globalIds[(size_t) global])->load();
    }
}

EqDisplay::EqDisplay (QuorvalVorlenProcessor& p) : processor (p)
{
    setWantsKeyboardFocus (true);
    selection.reserve (kNumBands);
    dragStart.reserve (kNumBands);
}

EqDisplay::~EqDisplay() = default;

graph::Mapping EqDisplay::getMapping() const
{
    const int rangeIndex = ui::readIndex (processor.copyUiState(), ui::range, (int) graph::displayRangesDb.size() - 1);
    return { plotArea, graph::displayRangesDb[(size_t) rangeIndex] };
}

void EqDisplay::resized()
{
    const auto layout = graph::layoutGraph ((float) getWidth(), (float) getHeight(),
                                            ui::readFlag (processor.copyUiState(), ui::piano));
    plotArea = layout.plot;
    pianoArea = layout.piano;
}

//==============================================================================
bool EqDisplay::refresh()
{
    processor.fillBandSettings (bands);
    readGlobals();
    updateCurves();
    updateSums();
    readComparedInstance();

    const auto signature = computeSignature();
    if (signature == lastSignature && ! forceRepaint)
        return false;

    lastSignature = signature;
    forceRepaint = false;

    const auto unused = [this] (int slot) { return ! bands[(size_t) slot].used; };
    std::erase_if (selection, unused);
    if (primaryBand >= 0 && unused (primaryBand))
    {
        primaryBand = selection.empty() ? -1 : selection.front();
        if (onSelectionChanged)
            onSelectionChanged();
    }
    repaint();
    return true;
}

void EqDisplay::readGlobals()
{
    gainScale = double (rawValue (processor, params::gainScale)) * 0.01;
    gainQ = rawValue (processor, params::gainQ) > 0.5f;
    linearPhase = rawValue (processor, params::mode) > 1.5f;

    for (int slot = 0; slot < kNumBands; ++slot)
        dynamicOffset[(size_t) slot] = isActiveDynamic (slot) ? processor.getEngine().getDynamicGainDb (slot) : 0.0f;
}

DisplayCurve EqDisplay::designCurve (const BandSettings& band, double extraGainDb) const
{
    // Designed as the engine designs it: the Q follows the gain the band has at this moment.
    const double gain = double (band.gain) * gainScale + extraGainDb;
    const double q = effectiveQ (band.q, gain, band.shape, gainQ);
    return bandCurveDb (designBand (band.shape, band.slope, band.frequency, gain, q, linearPhase));
}

void EqDisplay::updateCurves()
{
    for (size_t slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = bands[slot];
        if (! band.used)
            continue;

        const CurveKey key { true, band.frequency, band.gain, band.q, band.shape, band.slope, gainScale, gainQ, linearPhase };
        if (! (staticKey[slot] == key))
        {
            staticCurve[slot] = designCurve (band, 0.0);
            staticKey[slot] = key;
        }

        if (std::abs (dynamicOffset[slot]) > movingOffsetDb)
            currentCurve[slot] = designCurve (band, dynamicOffset[slot]);
        else
            currentCurve[slot] = staticCurve[slot];
    }
}

void EqDisplay::updateSums()
{
    sumMain.fill (0.0f);
    sumLeft.fill (0.0f);
    sumRight.fill (0.0f);
    sumSide.fill (0.0f);
    hasLeftRight = false;
    hasMidSide = false;

    const auto add = [] (DisplayCurve& sum, const DisplayCurve& curve) {
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += curve[i];
    };

    for (size_t slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = bands[slot];
        if (! band.used || ! band.enabled)
            continue;

        const auto& curve = currentCurve[slot];
        switch (band.placement)
        {
            case placeStereo: add (sumMain, curve); add (sumSide, curve); break;
            case placeMid: add (sumMain, curve); break;
            case placeSide: add (sumSide, curve); break;
            case placeLeft: add (sumLeft, curve); break;
            case placeRight: add (sumRight, curve); break;
            default: break;
        }
        hasLeftRight = hasLeftRight || band.placement == placeLeft || band.placement == placeRight;
        hasMidSide = hasMidSide || band.placement == placeMid || band.placement == placeSide;
    }
    add (sumLeft, sumMain);
    add (sumRight, sumMain);
}

// Everything that is drawn, folded into one number: the graph repaints only when it changes.
// Threshold, auto threshold and sidechain are not drawn and so not included.
juce::int64 EqDisplay::computeSignature()
{
    auto& out = signatureBlock;
    out.reset();

    for (const auto& b : bands)
    {
        out.writeByte ((char) b.used);
        out.writeByte ((char) b.enabled);
        out.writeFloat (b.frequency);
        out.writeFloat (b.gain);
        out.writeFloat (b.q);
        out.writeInt (b.shape);
        out.writeInt (b.slope);
        out.writeInt (b.placement);
        out.writeByte ((char) b.dynamic);
        out.writeFloat (b.dynamicRange);
        out.writeByte ((char) b.spectral);
    }
    for (const auto offset : dynamicOffset)
        out.writeFloat ((float) std::round (offset * 20.0f));
    // The bands' part alone decides when the cached curve layer is drawn again.
    curveSignature = LayerKey().addBytes (out.getData(), out.getDataSize()).get();

    out.writeInt64 ((juce::int64) analyzerSignature());
    out.writeDouble (gainScale);
    out.writeByte ((char) gainQ);
    // The mode changes how brickwall cuts are drawn, so a switch must repaint too.
    out.writeByte ((char) linearPhase);
    out.writeInt (processor.soloBand.load());
    out.writeInt (comparedVersion);
    // The marks also follow this instance's own output spectrum.
    out.writeInt (drawsCollisionMarks() ? processor.postAnalyzer.frameCounter() : 0);

    const auto uiState = processor.copyUiState();
    out.writeInt (uiState.getNumProperties());
    for (int i = 0; i < uiState.getNumProperties(); ++i)
        out.writeString (uiState.getProperty (uiState.getPropertyName (i)).toString());

    return juce::String::toHexString (out.getData(), (int) out.getDataSize(), 1).hashCode64();
}

//==============================================================================
bool EqDisplay::isSelected (int slot) const
{
    return std::find (selection.begin(), selection.end(), slot) != selection.end();
}

bool EqDisplay::isActiveDynamic (int slot) const
{
    const auto& b = bands[(size_t) slot];
    return b.used && b.enabled && b.dynamic && hasDynamicGain (b.shape);
}

juce::Point<float> EqDisplay::dotOf (int slot) const
{
    return getMapping().dotPosition (bands[(size_t) slot], gainScale);
}

float EqDisplay::rangeHandleY (int slot) const
{
    const auto& b = bands[(size_t) slot];
    return getMapping().gainToY (double (b.dynamicRange) * gainScale + graph::displayedGain (b, gainScale));
}

} // namespace vorlen
