#include "GraphModel.h"
#include "GraphLayerCache.h"
#include "GraphPaths.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    // Offsets smaller than this leave a dynamic band drawn at rest.
    constexpr float movingOffsetDb = 0.01f;

    // A sidechain quieter than this is taken for an unplugged bus and not drawn.
    constexpr float sidechainPresentDb = -110.0f;

    // The peak marker: how far either side of the pointer's grid point a peak is looked for,
    // how close to the pointer its point must lie, and how far above the analyzer's floor.
    constexpr int peakSearchPoints = 8;
    // Measured as a straight distance in pixels, so height counts as much as frequency.
    constexpr float peakReach = 16.0f;
    // Compared with the negated range of the analyzer: at a range of 90 dB a peak has to reach 6 -
    // 90 = -84 dB.
    constexpr double peakAboveFloorDb = 6.0;

    constexpr float boxWidth = 104.0f;
    constexpr float boxHeight = 24.0f;
    // How far the box keeps from the centre of a range stem it is placed beside (the stem is 4 wide).
    constexpr float stemClearance = 6.0f;

    // The band fields a band's curve is designed from, and every band field the graph draws:
    // the curve cache and the repaint signature both read them from here.
    auto curveFields (const BandSettings& b) noexcept
    {
        return std::tuple { b.frequency, b.gain, b.q, b.shape, b.slope };
    }

    auto drawnFields (const BandSettings& b) noexcept
    {
        // Threshold, auto threshold and sidechain are not drawn.
        return std::tuple_cat (curveFields (b), std::tuple { b.used, b.enabled, b.placement, b.dynamic, b.dynamicRange, b.spectral });
    }
}

GraphModel::GraphModel (BandEdits& bandEditsToUse, const GlobalEdits& globalEditsToUse, ViewSettings& viewSettingsToUse,
                        Readings& readingsToUse)
    : bandEdits (bandEditsToUse), globalEdits (globalEditsToUse), viewSettings (viewSettingsToUse), readings (readingsToUse)
{
    selected.reserve (kNumBands);
}

//==============================================================================
void GraphModel::layOut (float width, float height)
{
    const auto layout = graph::layoutGraph (width, height, view().piano);
    plot = layout.plot;
    piano = layout.piano;
}

graph::Mapping GraphModel::mapping() const
{
    return { plot, view().rangeDb };
}

graph::AnalyzerScale GraphModel::analyzerScale() const
{
    const auto& v = view();
    return { plot, v.analyzerRangeDb, v.analyzerTiltDbPerOctave };
}

int GraphModel::soloBand() const noexcept
{
    return bandEdits.soloBand();
}

//==============================================================================
bool GraphModel::refresh()
{
    bands = bandEdits.bands();
    readGlobals();
    updateCurves();
    updateSums();
    readComparedInstance();

    const auto signature = computeSignature();
    if (signature == lastSignature && ! firstRefresh)
        return false;

    lastSignature = signature;
    firstRefresh = false;

    const auto unused = [this] (int slot) { return ! bands[(size_t) slot].used; };
    std::erase_if (selected, unused);
    if (primary >= 0 && unused (primary))
    {
        primary = selected.empty() ? -1 : selected.front();
        selectionChanged();
    }
    return true;
}

void GraphModel::readGlobals()
{
    const auto globals = globalEdits.globals();
    scaleOfGain = globals.gainScale;
    qFollowsGain = globals.gainQ;
    linearPhaseMode = globals.mode == modeLinearPhase;

    for (int slot = 0; slot < kNumBands; ++slot)
        offsets[(size_t) slot] = isActiveDynamic (slot) ? readings.dynamicGainDb (slot) : 0.0f;
}

DisplayCurve GraphModel::designCurve (const BandSettings& band, double extraGainDb) const
{
    // Designed as the engine designs it: the Q follows the gain the band has at this moment.
    const double gain = double (band.gain) * scaleOfGain + extraGainDb;
    const double q = effectiveQ (band.q, gain, band.shape, qFollowsGain);
    return bandCurveDb (designBand (band.shape, band.slope, band.frequency, gain, q, linearPhaseMode));
}

void GraphModel::updateCurves()
{
    for (size_t slot = 0; slot < kNumBands; ++slot)
    {
        const auto& b = bands[slot];
        if (! b.used)
            continue;

        const CurveKey key { true, curveFields (b), scaleOfGain, qFollowsGain, linearPhaseMode };
        if (! (restKey[slot] == key))
        {
            atRest[slot] = designCurve (b, 0.0);
            restKey[slot] = key;
        }

        if (std::abs (offsets[slot]) > movingOffsetDb)
            current[slot] = designCurve (b, offsets[slot]);
        else
            current[slot] = atRest[slot];
    }
}

void GraphModel::updateSums()
{
    auto& s = summed;
    s.main.fill (0.0f);
    s.left.fill (0.0f);
    s.right.fill (0.0f);
    s.side.fill (0.0f);
    s.hasLeftRight = false;
    s.hasMidSide = false;

    // The curves are in dB, so adding them point by point gives the response of filters in series.
    const auto add = [] (DisplayCurve& sum, const DisplayCurve& curve) {
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += curve[i];
    };

    for (size_t slot = 0; slot < kNumBands; ++slot)
    {
        const auto& b = bands[slot];
        if (! b.used || ! b.enabled)
            continue;

        const auto& curve = current[slot];
        switch (b.placement)
        {
            // A stereo band acts on mid and side alike, so it goes into both sums; the left and
            // right sums get it through `main` after the loop.
            case placeStereo: add (s.main, curve); add (s.side, curve); break;
            case placeMid: add (s.main, curve); break;
            case placeSide: add (s.side, curve); break;
            case placeLeft: add (s.left, curve); break;
            case placeRight: add (s.right, curve); break;
            default: break;
        }
        s.hasLeftRight = s.hasLeftRight || b.placement == placeLeft || b.placement == placeRight;
        s.hasMidSide = s.hasMidSide || b.placement == placeMid || b.placement == placeSide;
    }
    // Has to wait until `main` is complete. With a stereo band at +3 dB and a left band at +2 dB
    // at some point, `main` is 3, left becomes 5 and right 3.
    add (s.left, s.main);
    add (s.right, s.main);
}

void GraphModel::readComparedInstance()
{
    InstanceEntry entry;
    const bool available = compareInstanceId != 0 && InstanceRegistry::instance().getEntry (compareInstanceId, entry);
    // Compared before `other` is overwritten below. Appearing and vanishing count as changes too;
    // while the instance stays unavailable, nothing does.
    const bool changed = available != otherAvailable
                         || (available
                             && (entry.id != other.id || entry.hasSpectrum != other.hasSpectrum
                                 || entry.spectrum != other.spectrum || entry.curve != other.curve));
    otherAvailable = available;
    // When the instance goes away, `other` keeps its last entry, so otherAvailable has to be
    // checked before the entry is used.
    if (available)
        other = entry;
    if (changed)
        ++comparedVersion;
}

// Everything that is drawn, folded into one number: the graph repaints only when it changes.
juce::uint64 GraphModel::computeSignature()
{
    LayerKey key;
    for (const auto& b : bands)
        std::apply ([&key] (const auto&... field) { (key.add (field), ...); }, drawnFields (b));
    for (const auto offset : offsets)
        key.add ((float) std::round (offset * 20.0f));
    // The bands' part alone decides when the cached curve layer is drawn again.
    bandsSignature = key.get();

    key.add (analyzerSignature());
    key.add (scaleOfGain);
    key.add (qFollowsGain);
    // The mode changes how brickwall cuts are drawn, so a switch must repaint too.
    key.add (linearPhaseMode);
    key.add (soloBand());
    key.add (comparedVersion);
    // The marks also follow this instance's own output spectrum.
    key.add (drawsCollisionMarks() ? readings.output().frameCounter() : 0);

    const auto& state = view().tree;
    key.add (state.getNumProperties());
    for (int i = 0; i < state.getNumProperties(); ++i)
        key.add (state.getProperty (state.getPropertyName (i)).toString());
    return key.get();
}

// What the analyzer layers put on screen, in quarter pixels: a new frame repaints the graph only
// when some drawn point moved, so silence at the floor, or below the visible range, costs nothing.
juce::uint64 GraphModel::analyzerSignature() const
{
    const auto scale = analyzerScale();
    LayerKey key;
    const auto addLayer = [&] (const DisplayCurve& levels) {
        for (size_t i = 0; i < levels.size(); ++i)
            key.add ((int) std::lround (scale.spectrumY (levels[i], graph::gridHz()[i]) * 4.0f));
    };

    const auto& v = view();
    const bool pre = v.showInput;
    const bool post = v.showOutput;
    const bool held = v.peakHold || v.freeze;
    const bool sidechain = sidechainShown();
    key.add ((int) pre | (int) post << 1 | (int) held << 2 | (int) sidechain << 3);

    if (pre)
        addLayer (inputSpectrum());
    if (post)
        addLayer (outputSpectrum());
    if (post && held)
        addLayer (outputPeaks());
    if (sidechain)
        addLayer (sidechainSpectrum());
    return key.get();
}

//==============================================================================
bool GraphModel::anyBandUsed() const noexcept
{
    return std::any_of (bands.begin(), bands.end(), [] (const BandSettings& b) { return b.used; });
}

void GraphModel::reloadBand (int slot)
{
    bands[(size_t) slot] = bandEdits.band (slot);
}

void GraphModel::placeNewBand (int slot, const BandSettings& band)
{
    bands[(size_t) slot] = band;
    // An invalid key can't match in updateCurves(), so the curve is designed even if the slot's
    // former band had the same values.
    restKey[(size_t) slot].valid = false;
}

bool GraphModel::isActiveDynamic (int slot) const noexcept
{
    const auto& b = bands[(size_t) slot];
    return b.used && b.enabled && b.dynamic && hasDynamicGain (b.shape);
}

bool GraphModel::isMoving (int slot) const noexcept
{
    // The offset dates from the last refresh, while the record may have been reloaded since, so
    // the band's state is tested again.
    return isActiveDynamic (slot) && std::abs (offsets[(size_t) slot]) > movingOffsetDb;
}

double GraphModel::gainScaleDivisor() const noexcept
{
    // At a scale of 0.06 a drag of 6 dB already becomes 100 dB; at 0.05 and below it is taken as
    // it is. Negative scales beyond that are returned with their sign.
    return std::abs (scaleOfGain) <= 0.05 ? 1.0 : scaleOfGain;
}

juce::Point<float> GraphModel::dotOf (int slot) const
{
    return mapping().dotPosition (bands[(size_t) slot], scaleOfGain);
}

float GraphModel::rangeHandleY (int slot) const
{
    const auto& b = bands[(size_t) slot];
    return mapping().gainToY (double (b.dynamicRange) * scaleOfGain + graph::displayedGain (b, scaleOfGain));
}

juce::Rectangle<float> GraphModel::boxBounds (juce::Point<float> dot, bool stemRunsDown) const
{
    const auto keptInside = [this] (float left) { return std::max (plot.getX() + 2.0f, std::min (left, plot.getRight() - boxWidth - 2.0f)); };
    const float below = dot.y + 15.0f;
    const float above = dot.y - 39.0f;
    if (! stemRunsDown)
        return { keptInside (dot.x - boxWidth / 2.0f), below + boxHeight > plot.getBottom() - 2.0f ? above : below, boxWidth, boxHeight };
    if (above >= plot.getY() + 2.0f)
        return { keptInside (dot.x - boxWidth / 2.0f), above, boxWidth, boxHeight };

    // Right of the stem, or left of it where the plot ends.
    const float right = dot.x + stemClearance;
    const float left = right + boxWidth <= plot.getRight() - 2.0f ? right : dot.x - stemClearance - boxWidth;
    return { left, below, boxWidth, boxHeight };
}

juce::Rectangle<float> GraphModel::boxOf (int slot) const
{
    const auto dot = dotOf (slot);
    return boxBounds (dot, isActiveDynamic (slot) && rangeHandleY (slot) > dot.y + 1.0f);
}

//==============================================================================
const DisplayCurve& GraphModel::inputSpectrum() const noexcept
{
    return readings.input().spectrumDb();
}

const DisplayCurve& GraphModel::outputSpectrum() const noexcept
{
    return readings.output().spectrumDb();
}

const DisplayCurve& GraphModel::outputPeaks() const noexcept
{
    return readings.output().peakDb();
}

void GraphModel::resetOutputPeaks() noexcept
{
    readings.resetOutputPeakHold();
}

const DisplayCurve& GraphModel::sidechainSpectrum() const noexcept
{
    return readings.sidechain().spectrumDb();
}

bool GraphModel::drawsCollisionMarks() const
{
    return otherAvailable && other.hasSpectrum && view().collisions;
}

// An enabled sidechain bus that carries silence would otherwise draw a line along the floor.
bool GraphModel::sidechainShown() const
{
    return view().showSidechain && readings.sidechainActive()
        && readings.sidechain().peakLevelDb() > sidechainPresentDb;
}

int GraphModel::findSpectrumPeak (juce::Point<float> p) const
{
    if (! view().showOutput || plot.isEmpty())
        return -1;

    const auto map = mapping();
    const double t = std::log (map.xToFrequency (p.x) / kDisplayMinHz) / std::log (kDisplayMaxHz / kDisplayMinHz);
    const int centre = std::min (kDisplayPoints - 1, (int) std::lround (t * (kDisplayPoints - 1)));
    const auto& levels = outputSpectrum();

    int best = -1;
    float bestLevel = -200.0f;
    for (int i = std::max (centre - peakSearchPoints, 1); i <= std::min (centre + peakSearchPoints, kDisplayPoints - 2); ++i)
    {
        const float level = levels[(size_t) i];
        if (level >= levels[(size_t) i - 1] && level >= levels[(size_t) i + 1] && level > bestLevel)
        {
            best = i;
            bestLevel = level;
        }
    }

    const auto scale = analyzerScale();
    if (best < 0 || double (bestLevel) < peakAboveFloorDb - scale.rangeDb)
        return -1;
    const juce::Point<float> marker { map.gridX (best), scale.spectrumY (bestLevel, graph::gridHz()[(size_t) best]) };
    return marker.getDistanceFrom (p) < peakReach ? best : -1;
}

//==============================================================================
bool GraphModel::isSelected (int slot) const noexcept
{
    return std::find (selected.begin(), selected.end(), slot) != selected.end();
}

void GraphModel::selectionChanged()
{
    // Calling an empty std::function would throw, and the model has to work before a listener is
    // set.
    if (onSelectionChanged)
        onSelectionChanged();
}

void GraphModel::setSelection (std::vector<int> slots)
{
    // The caller's order matters, as the first slot becomes primary. The listener is called even
    // if the selection is the same as before.
    selected = std::move (slots);
    primary = selected.empty() ? -1 : selected.front();
    selectionChanged();
}

void GraphModel::selectOnly (int slot)
{
    // A negative slot clears the selection.
    setSelection (slot < 0 ? std::vector<int>() : std::vector<int> { slot });
}

void GraphModel::toggleSelected (int slot)
{
    if (isSelected (slot))
        std::erase (selected, slot);
    else
        selected.push_back (slot);
    primary = selected.empty() ? -1 : slot;
    selectionChanged();
}

void GraphModel::makePrimary (int slot)
{
    primary = slot;
    selectionChanged();
}

} // namespace vorlen
