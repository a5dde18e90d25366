#pragma once

// The real editor's graph on a real processor, driven through the framework's mouse events; effects are
// read back from the parameters and the undo history.

#include "display/EqDisplay.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace vorlen::test
{

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

// The graph's background, which its translucent lines are seen over.
inline const juce::Colour graphBackground { 0xff07080e };

// The editor's own graph, found among its children.
inline EqDisplay* findGraph (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* graph = dynamic_cast<EqDisplay*> (child))
            return graph;
        if (auto* graph = findGraph (*child))
            return graph;
    }
    return nullptr;
}

struct GraphFixture : testing::Test
{
    QuorvalVorlenProcessor processor;
    std::unique_ptr<QuorvalVorlenEditor> editor = std::make_unique<QuorvalVorlenEditor> (processor);
    EqDisplay& display = *findGraph (*editor);

    GraphFixture() { editor->timerCallback(); }

    graph::Mapping mapping() const { return display.getMapping(); }

    // A point of the plot at fractions of its width and height.
    juce::Point<float> at (float xFraction, float yFraction) const
    {
        const auto plot = mapping().plot;
        return { plot.getX() + xFraction * plot.getWidth(), plot.getY() + yFraction * plot.getHeight() };
    }

    juce::Point<float> dotOf (int slot)
    {
        return mapping().dotPosition (processor.getBand (slot), gainScale());
    }

    double gainScale() { return double (processor.getParameterTree().getRawParameterValue ("gainScale")->load()) * 0.01; }

    void setGlobal (const char* id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // A band written directly, as another view or the host would, then seen by a refresh.
    void placeBand (int slot, BandSettings band)
    {
        band.used = true;
        processor.setBand (slot, band);
        processor.recordPendingParameterChanges();
        display.refresh();
    }

    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods, int clicks = 1,
                            std::optional<juce::Point<float>> downAt = {}, std::optional<juce::Time> when = {})
    {
        return mouseEventOn (display, p, mods, downAt, clicks, false, when);
    }

    void move (juce::Point<float> p) { display.mouseMove (event (p, {})); }

    void click (juce::Point<float> p, juce::ModifierKeys mods = leftButton)
    {
        move (p);
        display.mouseDown (event (p, mods));
        display.mouseUp (event (p, mods.withoutMouseButtons()));
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        move (p);
        display.mouseDown (event (p, leftButton, 2));
        display.mouseDoubleClick (event (p, leftButton, 2));
        display.mouseUp (event (p, {}, 2));
        display.refresh();
    }

    // Press, drag in steps, release: one gesture.
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton)
    {
        move (from);
        display.mouseDown (event (from, mods));
        for (int step = 1; step <= 4; ++step)
            display.mouseDrag (event (from + (to - from) * (float (step) / 4.0f), mods, 1, from));
        display.mouseUp (event (to, mods.withoutMouseButtons(), 1, from));
        display.refresh();
    }

    void wheel (juce::Point<float> p, float deltaY, juce::ModifierKeys mods = {}, std::optional<juce::Time> when = {})
    {
        move (p);
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        display.mouseWheelMove (event (p, mods, 1, {}, when), details);
        display.refresh();
    }

    bool press (const juce::KeyPress& key)
    {
        const bool handled = display.keyPressed (key);
        display.refresh();
        return handled;
    }

    void undo()
    {
        processor.getUndoManager().undo();
        display.refresh();
    }
};

} // namespace vorlen::test
