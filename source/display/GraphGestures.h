#pragma once

#include "GraphKeys.h"
#include "GraphModel.h"
#include "UndoBurst.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vorlen
{

class EqDisplay;

// The graph's gestures: hovering, selecting (click, shift-click, marquee, Ctrl+A), dragging dots
// and range handles, the band button box, creating bands by double click or on a spectrum peak,
// the wheel, deleting, and drawing an EQ Sketch; keys go on to the graph's key table. The graph
// forwards its mouse and key events here; every edit is written to the processor, one undo step
// per gesture.
class GraphGestures
{
public:
    GraphGestures (EqDisplay& display, GraphModel& model);

    void mouseMove (const juce::MouseEvent& e);
    void mouseExit();
    void mouseDown (const juce::MouseEvent& e);
    void mouseDrag (const juce::MouseEvent& e);
    void mouseUp();
    void mouseDoubleClick (const juce::MouseEvent& e);
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    bool keyPressed (const juce::KeyPress& key);

    void createBandAt (juce::Point<float> position, bool fromPeak, double frequencyHz);
    void setSketchMode (bool on);

private:
    struct DragStart
    {
        int slot;
        double frequency;
        double gain;
        double q;
        double dynamicRange;
    };

    int dotUnder (juce::Point<float> p) const;
    int rangeHandleUnder (juce::Point<float> p) const;
    std::optional<BoxButton> boxButtonUnder (juce::Point<float> p) const;
    void pressBoxButton (BoxButton button);
    void pressDot (int slot, const juce::MouseEvent& e);
    void startDrag (GraphDrag drag, int slot, const std::vector<int>& slots);
    void dragBands (const juce::MouseEvent& e);
    void dragMarquee (juce::Point<float> p);
    void createFromPeak (juce::Point<float> position);

    // EQ Sketch: the stroke is captured while the mouse is held and on release turned into bands
    // that replace all others in one undo step "Sketch".
    void startSketch (juce::Point<float> p);
    void extendSketch (juce::Point<float> p);
    void applySketch();

    EqDisplay& display;
    GraphModel& model;
    GraphPointer& pointer;

    juce::Point<float> mouseDownPos;
    std::vector<DragStart> dragStart;
    bool altSolo = false;
    bool boxSolo = false;
    int lastCreatedBand = -1;
    juce::uint32 createdAtMs = 0;

    GraphKeys keys;
    // The notches of one turn of the wheel are one undo step, as a drag is.
    UndoBurst wheelBurst { 500 };
};

} // namespace vorlen
