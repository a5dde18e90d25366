#include "EqDisplay.h"

#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    constexpr float dotReach = 11.0f;
    constexpr float selectedDotBonus = 2.0f;
    constexpr float handleReach = 8.0f;
    constexpr float boxWidth = 104.0f;
    constexpr float boxHeight = 24.0f;
    constexpr juce::uint32 freshBandMs = 1500;

    constexpr double minFrequency = 10.0;
    constexpr double maxFrequency = 30000.0;
    constexpr double gainLimit = 30.0;
    constexpr double minQ = 0.025;
    constexpr double maxQ = 40.0;
    // Dragging a cut or a notch up by this many pixels doubles its Q.
    constexpr double pixelsPerQDoubling = 70.0;
    constexpr double fineFactor = 0.1;

    bool isTilt (int shape) { return shape == shapeTiltShelf || shape == shapeFlatTilt; }
}

//==============================================================================
double EqDisplay::gainScaleDivisor() const noexcept
{
    return std::abs (gainScale) <= 0.05 ? 1.0 : gainScale;
}

int EqDisplay::dotUnder (juce::Point<float> p) const
{
    int best = -1;
    float bestMeasure = dotReach;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        if (! bands[(size_t) slot].used)
            continue;
        const float measure = dotOf (slot).getDistanceFrom (p) - (isSelected (slot) ? selectedDotBonus : 0.0f);
        if (measure < bestMeasure)
        {
            best = slot;
            bestMeasure = measure;
        }
    }
    return best;
}

int EqDisplay::rangeHandleUnder (juce::Point<float> p) const
{
    for (const int slot : selection)
    {
        if (! isActiveDynamic (slot))
            continue;
        const juce::Point<float> handle { dotOf (slot).x, rangeHandleY (slot) };
        if (handle.getDistanceFrom (p) <= handleReach)
            return slot;
    }
    return -1;
}

juce::Rectangle<float> EqDisplay::boxBounds (juce::Point<float> dot) const
{
    const float left = std::max (plotArea.getX() + 2.0f, std::min (dot.x - boxWidth / 2.0f, plotArea.getRight() - 106.0f));
    float top = dot.y + 15.0f;
    if (top + boxHeight > plotArea.getBottom() - 2.0f)
        top = dot.y - 39.0f;
    return { left, top, boxWidth, boxHeight };
}

int EqDisplay::boxButtonUnder (juce::Point<float> p) const
{
    if (boxBand < 0)
        return -1;
    const auto box = boxBounds (dotOf (boxBand));
    if (! box.contains (p))
        return -1;
    return juce::jlimit (0, 3, (int) ((p.x - box.getX()) / (box.getWidth() / 4.0f)));
}

//==============================================================================
void EqDisplay::setSelection (std::vector<int> slots)
{
    selection = std::move (slots);
    primaryBand = selection.empty() ? -1 : selection.front();
    if (onSelectionChanged)
        onSelectionChanged();
}

void EqDisplay::selectOnly (int slot)
{
    setSelection (slot < 0 ? std::vector<int>() : std::vector<int> { slot });
}

// The cache takes what the parameters now hold, so a second edit before the next refresh
// starts from the first one.
void EqDisplay::writeBand (int slot, const BandSettings& band)
{
    processor.setBand (slot, band);
    bands[(size_t) slot] = processor.getBand (slot);
}

void EqDisplay::toggleEnabled (int slot)
{
    auto band = bands[(size_t) slot];
    band.enabled = ! band.enabled;
    writeBand (slot, band);
}

void EqDisplay::setSolo (int slot)
{
    processor.soloBand.store (slot);
}

//==============================================================================
void EqDisplay::mouseMove (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    mouseInside = true;
    const int previousBand = hoveredBand;
    const int previousBox = boxBand;
    const int previousBoxButton = hoveredBoxButton;
    const int previousPeak = hoveredPeak;
    hoveredBand = dotUnder (e.position);
    hoveredPeak = hoveredBand < 0 && rangeHandleUnder (e.position) < 0 && ! sketchMode ? findSpectrumPeak (e.position) : -1;

    if (boxBand >= 0 && boxBounds (dotOf (boxBand)).expanded (6.0f).contains (e.position))
    {
        hoveredBoxButton = boxButtonUnder (e.position);
    }
    else
    {
        boxBand = sketchMode ? -1 : hoveredBand;
        hoveredBoxButton = -1;
    }

    setMouseCursor (hoveredBand >= 0   ? juce::MouseCursor::DraggingHandCursor
                    : hoveredPeak >= 0 ? juce::MouseCursor::PointingHandCursor
                    : sketchMode       ? juce::MouseCursor::CrosshairCursor
                                       : juce::MouseCursor::NormalCursor);

    // A pointer that changes nothing drawn repaints nothing; a new hovered band changes its
    // curve, dot and read-out, a new peak the marker, a new button under the pointer only the box.
    if (hoveredBand != previousBand || boxBand != previousBox || hoveredPeak != previousPeak)
        repaint();
    else if (hoveredBoxButton != previousBoxButton)
        repaint (boxBounds (dotOf (boxBand)).getSmallestIntegerContainer().expanded (1));
}

void EqDisplay::mouseExit (const juce::MouseEvent&)
{
    mouseInside = false;
    hoveredBand = -1;
    hoveredPeak = -1;
    boxBand = -1;
    repaint();
}

void EqDisplay::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    processor.beginUndoStep ({});
    mouseDownPos = e.position;
    dragMode = DragMode::none;

    const bool right = e.mods.isRightButtonDown();
    if (sketchMode && ! right)
    {
        startSketch (e.position);
        repaint();
        return;
    }

    if (! right && boxBand >= 0)
    {
        if (const int button = boxButtonUnder (e.position); button >= 0)
        {
            pressBoxButton (button);
            repaint();
            return;
        }
    }

    const int slot = dotUnder (e.position);
    if (slot < 0)
    {
        if (const int handleBand = rangeHandleUnder (e.position); handleBand >= 0)
        {
            dragMode = DragMode::handle;
            dragBand = handleBand;
            const auto& b = bands[(size_t) handleBand];
            dragStart.assign (1, { handleBand, b.frequency, b.gain, b.q, b.dynamicRange });
        }
        else if (right)
        {
            showBackgroundMenu();
        }
        else if (hoveredPeak >= 0)
        {
            createFromPeak (e.position);
        }
        else
        {
            dragMode = DragMode::marquee;
            marquee = { e.position, e.position };
            if (! e.mods.isShiftDown())
                selectOnly (-1);
        }
    }
    else if (right)
    {
        if (! isSelected (slot))
            selectOnly (slot);
        showBandMenu (slot);
    }
    else
    {
        pressDot (slot, e);
    }
    repaint();
}

void EqDisplay::pressBoxButton (int button)
{
    const int slot = boxBand;
    switch (button)
    {
        case 0:
            toggleEnabled (slot);
            break;
        case 1:
            setSolo (slot);
            boxSolo = true;
            break;
        case 2:
            selectOnly (slot);
            showBandMenu (slot);
            break;
        case 3:
            selectOnly (slot);
            deleteSelectedBands();
            boxBand = -1;
            break;
        default:
            break;
    }
}

void EqDisplay::pressDot (int slot, const juce::MouseEvent& e)
{
    if (e.mods.isShiftDown())
    {
        if (isSelected (slot))
            std::erase (selection, slot);
        else
            selection.push_back (slot);
        primaryBand = selection.empty() ? -1 : slot;
        if (onSelectionChanged)
            onSelectionChanged();
    }
    else if (! isSelected (slot))
    {
        selectOnly (slot);
    }
    else
    {
        primaryBand = slot;
        if (onSelectionChanged)
            onSelectionChanged();
    }

    dragMode = DragMode::move;
    dragBand = slot;
    dragStart.clear();
    for (const int s : selection)
    {
        const auto& b = bands[(size_t) s];
        dragStart.push_back ({ s, b.frequency, b.gain, b.q, b.dynamicRange });
    }

    if (e.mods.isAltDown())
    {
        setSolo (slot);
        altSolo = true;
    }
}

void EqDisplay::mouseDrag (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    if (dragMode == DragMode::sketch)
        extendSketch (e.position);
    else if (dragMode == DragMode::marquee)
        dragMarquee (e.position);
    else if (dragMode == DragMode::move || dragMode == DragMode::handle)
        dragBands (e);
    repaint();
}

void EqDisplay::dragMarquee (juce::Point<float> p)
{
    marquee = juce::Rectangle<float> (mouseDownPos, p);

    std::vector<int> inside;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto dot = dotOf (slot);
        if (bands[(size_t) slot].used && dot.x >= marquee.getX() && dot.x < marquee.getRight()
            && dot.y >= marquee.getY() && dot.y < marquee.getBottom())
            inside.push_back (slot);
    }
    if (inside != selection)
        setSelection (std::move (inside));
}

void EqDisplay::dragBands (const juce::MouseEvent& e)
{
    const auto map = getMapping();
    const double k = e.mods.isCtrlDown() ? fineFactor : 1.0;
    const double octaves = double (e.position.x - mouseDownPos.x) / (double (plotArea.getWidth()) / std::log2 (3000.0)) * k;
    const double u = (map.yToGain (e.position.y) - map.yToGain (mouseDownPos.y)) * k;
    const double s = gainScaleDivisor();

    if (dragMode == DragMode::handle)
    {
        const auto& start = dragStart.front();
        auto band = bands[(size_t) start.slot];
        band.dynamicRange = (float) juce::jlimit (-gainLimit, gainLimit, start.dynamicRange + u / s);
        writeBand (start.slot, band);
        return;
    }

    for (const auto& start : dragStart)
    {
        auto band = bands[(size_t) start.slot];
        band.frequency = (float) juce::jlimit (minFrequency, maxFrequency, start.frequency * std::exp2 (octaves));
        if (hasDynamicGain (band.shape))
        {
            const double m = isTilt (band.shape) ? 2.0 : 1.0;
            band.gain = (float) juce::jlimit (-gainLimit, gainLimit, start.gain + m * u / s);
        }
        else
        {
            const double doublings = -double (e.position.y - mouseDownPos.y) / pixelsPerQDoubling * k;
            band.q = (float) juce::jlimit (minQ, maxQ, start.q * std::exp2 (doublings));
        }
        writeBand (start.slot, band);
    }
}

void EqDisplay::mouseUp (const juce::MouseEvent&)
{
    if (altSolo || boxSolo)
    {
        setSolo (-1);
        altSolo = false;
        boxSolo = false;
    }
    if (dragMode == DragMode::sketch)
        applySketch();
    dragMode = DragMode::none;
    processor.recordPendingParameterChanges();
    repaint();
}

void EqDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() != 2 || sketchMode || boxButtonUnder (e.position) >= 0)
        return;

    const int slot = dotUnder (e.position);
    if (slot < 0)
    {
        if (plotArea.contains (e.position))
            createBandAt (e.position);
        return;
    }

    // The double click that created a band must not also switch it off.
    if (slot == lastCreatedBand && juce::Time::getMillisecondCounter() - createdAtMs < freshBandMs)
        return;
    toggleEnabled (slot);
    repaint();
}

void EqDisplay::createBandAt (juce::Point<float> position, bool fromPeak, double frequencyHz)
{
    const int slot = processor.findFreeBand();
    if (slot < 0)
        return;

    processor.beginUndoStep ("New band");

    const auto map = getMapping();
    BandSettings band;
    band.used = true;
    band.frequency = (float) juce::jlimit (minFrequency, maxFrequency, fromPeak ? frequencyHz : map.xToFrequency (position.x));

    const float t = plotArea.getWidth() > 0.0f ? (position.x - plotArea.getX()) / plotArea.getWidth() : 0.5f;
    if (! fromPeak && (t < 0.04f || t > 0.96f))
    {
        band.shape = t < 0.04f ? shapeLowCut : shapeHighCut;
        band.gain = 0.0f;
        band.q = 0.71f;
        band.slope = slope24;
    }
    else
    {
        band.shape = shapeBell;
        band.q = 1.0f;
        band.slope = slope12;
        band.gain = fromPeak ? 0.0f : (float) juce::jlimit (-gainLimit, gainLimit, map.yToGain (position.y) / gainScaleDivisor());
    }

    // The used flag comes last, so the engine never sees a half-written band in use.
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    processor.setBandParameter (slot, params::freq, band.frequency);
    processor.setBandParameter (slot, params::gain, band.gain);
    processor.setBandParameter (slot, params::q, band.q);
    processor.setBandParameter (slot, params::shape, (float) band.shape);
    processor.setBandParameter (slot, params::slope, (float) band.slope);
    processor.setBandParameter (slot, params::place, (float) band.placement);
    processor.setBandParameter (slot, params::dyn, flag (band.dynamic));
    processor.setBandParameter (slot, params::range, band.dynamicRange);
    processor.setBandParameter (slot, params::thr, band.threshold);
    processor.setBandParameter (slot, params::autoThr, flag (band.autoThreshold));
    processor.setBandParameter (slot, params::sc, flag (band.externalSidechain));
    processor.setBandParameter (slot, params::spec, flag (band.spectral));
    processor.setBandParameter (slot, params::on, flag (band.enabled));
    processor.setBandParameter (slot, params::used, flag (band.used));
    processor.recordPendingParameterChanges();

    bands[(size_t) slot] = band;
    staticKey[(size_t) slot].valid = false;
    lastCreatedBand = slot;
    createdAtMs = juce::Time::getMillisecondCounter();
    selectOnly (slot);
    repaint();
}

// A click on the hovered spectrum peak creates a flat bell there that follows the pointer at once.
void EqDisplay::createFromPeak (juce::Point<float> position)
{
    const double hz = displayFrequency (hoveredPeak);
    hoveredPeak = -1;
    const int slot = processor.findFreeBand();
    if (slot < 0)
        return;
    createBandAt (position, true, hz);

    const auto& b = bands[(size_t) slot];
    dragMode = DragMode::move;
    dragBand = slot;
    dragStart.assign (1, { slot, b.frequency, b.gain, b.q, b.dynamicRange });
    mouseDownPos = dotOf (slot);
}

void EqDisplay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int slot = dotUnder (e.position);
    const auto targets = slot >= 0 && ! isSelected (slot) ? std::vector<int> { slot } : selection;
    if (targets.empty())
        return;

    processor.beginUndoStep ({});
    const double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    for (const int target : targets)
    {
        auto band = bands[(size_t) target];
        if (e.mods.isAltDown())
            band.dynamicRange = (float) juce::jlimit (-gainLimit, gainLimit, double (band.dynamicRange) + 6.0 * delta);
        else
            band.q = (float) juce::jlimit (minQ, maxQ, double (band.q) * std::exp2 (1.5 * delta));
        writeBand (target, band);
    }
    processor.recordPendingParameterChanges();
    repaint();
}

bool EqDisplay::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();

    if (mods.isCtrlDown() && (code == 'A' || code == 'a'))
    {
        std::vector<int> all;
        for (int slot = 0; slot < kNumBands; ++slot)
            if (bands[(size_t) slot].used)
                all.push_back (slot);
        setSelection (std::move (all));
        repaint();
        return true;
    }

    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        deleteSelectedBands();
        repaint();
        return true;
    }
    if (code == juce::KeyPress::escapeKey)
    {
        selectOnly (-1);
        repaint();
        return true;
    }
    return false;
}

void EqDisplay::deleteSelectedBands()
{
    if (selection.empty())
        return;

    processor.beginUndoStep ("Delete bands");
    for (const int slot : selection)
    {
        auto band = bands[(size_t) slot];
        band.used = false;
        band.dynamic = false;
        band.spectral = false;
        writeBand (slot, band);
        if (processor.soloBand.load() == slot)
            setSolo (-1);
    }
    processor.recordPendingParameterChanges();
    selectOnly (-1);
    repaint();
}

} // namespace vorlen
