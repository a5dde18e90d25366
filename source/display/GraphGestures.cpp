#include "GraphGestures.h"
#include "EqDisplay.h"
#include "GraphEdits.h"

#include "dsp/match/SketchFit.h"

#include <algorithm>
#include <cmath>

namespace vorlen
{

namespace
{
    constexpr float dotReach = 11.0f;
    constexpr float selectedDotBonus = 2.0f;
    constexpr float handleReach = 8.0f;
    constexpr juce::uint32 freshBandMs = 1500;

    // Dragging a cut or a notch up by this many pixels doubles its Q.
    constexpr double pixelsPerQDoubling = 70.0;
    constexpr double fineFactor = 0.1;

    // A sketch point needs this much horizontal travel from the last; vertical movement adds nothing.
    constexpr float sketchStepPixels = 2.0f;
}

GraphGestures::GraphGestures (EqDisplay& d, GraphModel& m) : display (d), model (m), pointer (m.pointer), keys (d, m)
{
    dragStart.reserve (kNumBands);
}

//==============================================================================
int GraphGestures::dotUnder (juce::Point<float> p) const
{
    int best = -1;
    float bestMeasure = dotReach;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        if (! model.band (slot).used)
            continue;
        const float measure = model.dotOf (slot).getDistanceFrom (p) - (model.isSelected (slot) ? selectedDotBonus : 0.0f);
        if (measure < bestMeasure)
        {
            best = slot;
            bestMeasure = measure;
        }
    }
    return best;
}

int GraphGestures::rangeHandleUnder (juce::Point<float> p) const
{
    for (const int slot : model.selection())
    {
        if (! model.isActiveDynamic (slot))
            continue;
        const juce::Point<float> handle { model.dotOf (slot).x, model.rangeHandleY (slot) };
        if (handle.getDistanceFrom (p) <= handleReach)
            return slot;
    }
    return -1;
}

std::optional<BoxButton> GraphGestures::boxButtonUnder (juce::Point<float> p) const
{
    if (pointer.boxBand < 0)
        return std::nullopt;
    const auto box = model.boxOf (pointer.boxBand);
    if (! box.contains (p))
        return std::nullopt;
    const int index = (int) ((p.x - box.getX()) / (box.getWidth() / (float) numBoxButtons));
    return static_cast<BoxButton> (juce::jlimit (0, numBoxButtons - 1, index));
}

//==============================================================================
void GraphGestures::mouseMove (const juce::MouseEvent& e)
{
    const int previousBand = pointer.hoveredBand;
    const int previousBox = pointer.boxBand;
    const auto previousBoxButton = pointer.hoveredBoxButton;
    const int previousPeak = pointer.hoveredPeak;
    pointer.hoveredBand = dotUnder (e.position);
    pointer.hoveredPeak = pointer.hoveredBand < 0 && rangeHandleUnder (e.position) < 0 && ! pointer.sketchMode
                              ? model.findSpectrumPeak (e.position)
                              : -1;

    if (pointer.boxBand >= 0 && model.boxOf (pointer.boxBand).expanded (6.0f).contains (e.position))
    {
        pointer.hoveredBoxButton = boxButtonUnder (e.position);
    }
    else
    {
        pointer.boxBand = pointer.sketchMode ? -1 : pointer.hoveredBand;
        pointer.hoveredBoxButton.reset();
    }

    display.setMouseCursor (pointer.hoveredBand >= 0   ? juce::MouseCursor::DraggingHandCursor
                            : pointer.hoveredPeak >= 0 ? juce::MouseCursor::PointingHandCursor
                            : pointer.sketchMode       ? juce::MouseCursor::CrosshairCursor
                                                       : juce::MouseCursor::NormalCursor);

    // A pointer that changes nothing drawn repaints nothing; a new hovered band changes its
    // curve, dot and read-out, a new peak the marker, a new button under the pointer only the box.
    if (pointer.hoveredBand != previousBand || pointer.boxBand != previousBox || pointer.hoveredPeak != previousPeak)
        display.repaint();
    else if (pointer.hoveredBoxButton != previousBoxButton)
        display.repaint (model.boxOf (pointer.boxBand).getSmallestIntegerContainer().expanded (1));
}

void GraphGestures::mouseExit()
{
    pointer.hoveredBand = -1;
    pointer.hoveredPeak = -1;
    pointer.boxBand = -1;
    display.repaint();
}

void GraphGestures::mouseDown (const juce::MouseEvent& e)
{
    display.grabKeyboardFocus();
    model.getBandEdits().beginStep();
    keys.endBurst();
    wheelBurst.end();
    mouseDownPos = e.position;
    pointer.drag = GraphDrag::none;

    const bool right = e.mods.isRightButtonDown();
    if (pointer.sketchMode && ! right)
    {
        startSketch (e.position);
        display.repaint();
        return;
    }

    if (! right && pointer.boxBand >= 0)
    {
        if (const auto button = boxButtonUnder (e.position))
        {
            pressBoxButton (*button);
            display.repaint();
            return;
        }
    }

    const int slot = dotUnder (e.position);
    if (slot < 0)
    {
        if (const int handleBand = rangeHandleUnder (e.position); handleBand >= 0)
        {
            startDrag (GraphDrag::handle, handleBand, { handleBand });
        }
        else if (right)
        {
            display.showBackgroundMenu();
        }
        else if (pointer.hoveredPeak >= 0)
        {
            createFromPeak (e.position);
        }
        else
        {
            pointer.drag = GraphDrag::marquee;
            pointer.marquee = { e.position, e.position };
            if (! e.mods.isShiftDown())
                model.selectOnly (-1);
        }
    }
    else if (right)
    {
        if (! model.isSelected (slot))
            model.selectOnly (slot);
        display.showBandMenu (slot);
    }
    else
    {
        pressDot (slot, e);
    }
    display.repaint();
}

void GraphGestures::pressBoxButton (BoxButton button)
{
    const int slot = pointer.boxBand;
    switch (button)
    {
        case BoxButton::enabled:
            graph::toggleEnabled (model, slot);
            break;
        case BoxButton::solo:
            graph::setSolo (model, slot);
            boxSolo = true;
            break;
        case BoxButton::menu:
            model.selectOnly (slot);
            display.showBandMenu (slot);
            break;
        case BoxButton::remove:
            model.selectOnly (slot);
            graph::deleteSelectedBands (model);
            pointer.boxBand = -1;
            break;
    }
}

void GraphGestures::pressDot (int slot, const juce::MouseEvent& e)
{
    if (e.mods.isShiftDown())
        model.toggleSelected (slot);
    else if (! model.isSelected (slot))
        model.selectOnly (slot);
    else
        model.makePrimary (slot);

    startDrag (GraphDrag::move, slot, model.selection());

    if (e.mods.isAltDown())
    {
        graph::setSolo (model, slot);
        altSolo = true;
    }
}

// The drag starts from the bands' values at the press.
void GraphGestures::startDrag (GraphDrag drag, int slot, const std::vector<int>& slots)
{
    pointer.drag = drag;
    pointer.dragBand = slot;
    dragStart.clear();
    for (const int s : slots)
    {
        const auto& b = model.band (s);
        dragStart.push_back ({ s, b.frequency, b.gain, b.q, b.dynamicRange });
    }
}

void GraphGestures::mouseDrag (const juce::MouseEvent& e)
{
    if (pointer.drag == GraphDrag::sketch)
        extendSketch (e.position);
    else if (pointer.drag == GraphDrag::marquee)
        dragMarquee (e.position);
    else if (pointer.drag == GraphDrag::move || pointer.drag == GraphDrag::handle)
        dragBands (e);
    display.repaint();
}

void GraphGestures::dragMarquee (juce::Point<float> p)
{
    const juce::Rectangle<float> marquee (mouseDownPos, p);
    pointer.marquee = marquee;

    std::vector<int> inside;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto dot = model.dotOf (slot);
        if (model.band (slot).used && dot.x >= marquee.getX() && dot.x < marquee.getRight() && dot.y >= marquee.getY()
            && dot.y < marquee.getBottom())
            inside.push_back (slot);
    }
    if (inside != model.selection())
        model.setSelection (std::move (inside));
}

void GraphGestures::dragBands (const juce::MouseEvent& e)
{
    using graph::limited;
    const auto map = model.mapping();
    const double k = e.mods.isCtrlDown() ? fineFactor : 1.0;
    const double octaves = double (e.position.x - mouseDownPos.x) / (double (model.plotArea().getWidth()) / std::log2 (kDisplayMaxHz / kDisplayMinHz)) * k;
    const double u = (map.yToGain (e.position.y) - map.yToGain (mouseDownPos.y)) * k;
    const double s = model.gainScaleDivisor();

    if (pointer.drag == GraphDrag::handle)
    {
        const auto& start = dragStart.front();
        auto band = model.band (start.slot);
        band.dynamicRange = (float) limited (params::dynamicRange, start.dynamicRange + u / s);
        graph::writeBand (model, start.slot, band);
        return;
    }

    for (const auto& start : dragStart)
    {
        auto band = model.band (start.slot);
        band.frequency = (float) limited (params::frequency, start.frequency * std::exp2 (octaves));
        if (const auto traits = shapeTraits (band.shape); traits.hasGain)
        {
            // The dot follows the pointer: the gain moves the curve at the dot by its centre share.
            const double m = 1.0 / traits.gainAtCentre;
            band.gain = (float) limited (params::gain, start.gain + m * u / s);
        }
        else
        {
            const double doublings = -double (e.position.y - mouseDownPos.y) / pixelsPerQDoubling * k;
            band.q = (float) limited (params::q, start.q * std::exp2 (doublings));
        }
        graph::writeBand (model, start.slot, band);
    }
}

void GraphGestures::mouseUp()
{
    if (altSolo || boxSolo)
    {
        graph::setSolo (model, -1);
        altSolo = false;
        boxSolo = false;
    }
    if (pointer.drag == GraphDrag::sketch)
        applySketch();
    pointer.drag = GraphDrag::none;
    model.getBandEdits().endStep();
    display.repaint();
}

void GraphGestures::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() != 2 || pointer.sketchMode || boxButtonUnder (e.position).has_value())
        return;

    const int slot = dotUnder (e.position);
    if (slot < 0)
    {
        if (model.plotArea().contains (e.position))
            createBandAt (e.position, false, 0.0);
        return;
    }

    // The double click that created a band must not also switch it off.
    if (slot == lastCreatedBand && juce::Time::getMillisecondCounter() - createdAtMs < freshBandMs)
        return;
    graph::toggleEnabled (model, slot);
    display.repaint();
}

void GraphGestures::createBandAt (juce::Point<float> position, bool fromPeak, double frequencyHz)
{
    const int slot = graph::createBand (model, position, fromPeak, frequencyHz);
    if (slot < 0)
        return;
    lastCreatedBand = slot;
    createdAtMs = juce::Time::getMillisecondCounter();
    display.repaint();
}

// A click on the hovered spectrum peak creates a flat bell there that follows the pointer at once.
void GraphGestures::createFromPeak (juce::Point<float> position)
{
    const double hz = displayFrequency (pointer.hoveredPeak);
    pointer.hoveredPeak = -1;
    const int slot = model.getBandEdits().findFreeSlot();
    if (slot < 0)
        return;
    createBandAt (position, true, hz);
    startDrag (GraphDrag::move, slot, { slot });
    mouseDownPos = model.dotOf (slot);
}

void GraphGestures::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    using graph::limited;
    const int slot = dotUnder (e.position);
    const auto targets = slot >= 0 && ! model.isSelected (slot) ? std::vector<int> { slot } : model.selection();
    if (targets.empty())
        return;

    auto& edits = model.getBandEdits();
    const auto now = static_cast<juce::uint32> (e.eventTime.toMilliseconds());
    if (! wheelBurst.continues (targets, now, edits.history()))
        edits.beginStep();
    keys.endBurst();

    const double delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    for (const int target : targets)
    {
        auto band = model.band (target);
        if (e.mods.isAltDown())
            band.dynamicRange = (float) limited (params::dynamicRange, double (band.dynamicRange) + 6.0 * delta);
        else
            band.q = (float) limited (params::q, double (band.q) * std::exp2 (1.5 * delta));
        graph::writeBand (model, target, band);
    }
    edits.endStep();
    wheelBurst.noteEdit (targets, now, edits.history());
    display.repaint();
}

bool GraphGestures::keyPressed (const juce::KeyPress& key)
{
    wheelBurst.end();
    return keys.keyPressed (key);
}

//==============================================================================
void GraphGestures::setSketchMode (bool on)
{
    pointer.sketchMode = on;
    if (on)
    {
        model.selectOnly (-1);
        // A press now draws, so the band buttons would not answer.
        pointer.boxBand = -1;
    }
    // The hint appears and goes at once, not with the next change of the bands.
    display.repaint();
}

void GraphGestures::startSketch (juce::Point<float> p)
{
    pointer.sketchPoints.clear();
    pointer.sketchPoints.push_back (p);
    pointer.drag = GraphDrag::sketch;
}

void GraphGestures::extendSketch (juce::Point<float> p)
{
    const auto plot = model.plotArea();
    auto& points = pointer.sketchPoints;
    const juce::Point<float> inside { std::clamp (p.x, plot.getX(), plot.getRight()), std::clamp (p.y, plot.getY(), plot.getBottom()) };
    if (points.empty() || std::abs (inside.x - points.back().x) >= sketchStepPixels)
        points.push_back (inside);
}

void GraphGestures::applySketch()
{
    auto& points = pointer.sketchPoints;
    // A click is not a drawing: nothing changes and the mode stays on.
    if (static_cast<int> (points.size()) < kSketchMinPoints)
    {
        points.clear();
        return;
    }

    const auto map = model.mapping();
    std::vector<SketchPoint> stroke;
    stroke.reserve (points.size());
    for (const auto& p : points)
        stroke.push_back ({ map.xToFrequency (p.x), map.yToGain (p.y) });

    // Fitted against the gain scale the graph draws with, so the shown curve is the drawn one.
    const FittedBands fitted = sketchBands (stroke, model.gainScale());
    model.getBandEdits().replaceAll ({ fitted.begin(), fitted.end() }, "Sketch");

    points.clear();
    model.selectOnly (-1);
    // The new bands are drawn on release, not a tick later after the old ones once more.
    display.refresh();
    if (display.onSketchApplied)
        display.onSketchApplied();
}

} // namespace vorlen
