#pragma once

#include "GraphModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace vorlen
{

class EqDisplay;

// A band in use as screen readers see it: an item over its dot, titled like
// "Band 3: Bell, 1.00 kHz, +6.0 dB, Q 1.00, Stereo", whose value follows every edit. Pressing it
// selects the band, toggling switches it on or off, and its menu is the band menu (solo, delete
// and the rest). It draws nothing and takes no mouse events: the graph under it does.
class GraphBandItem : public juce::Component
{
public:
    GraphBandItem (EqDisplay& display, GraphModel& model, int slot);

    int getSlot() const noexcept { return slot; }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    EqDisplay& display;
    GraphModel& model;
    int slot;
};

// The graph's bands for screen readers: one item per band in use, kept over its dot, told
// when its text changes, and an announcement when a band is created or deleted.
class GraphAccessibility
{
public:
    GraphAccessibility (EqDisplay& display, GraphModel& model);

    // After each layout, and with bandsRead after each refresh of the model's bands: then a
    // single band created or deleted since the last one is announced (a preset load, which
    // changes many, is not).
    void update (bool bandsRead);

    // What is said when a band is created or deleted; a screen reader hears it.
    std::function<void (const juce::String&)> announce = [] (const juce::String& text) {
        juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
    };

private:
    EqDisplay& display;
    GraphModel& model;
    std::array<std::unique_ptr<GraphBandItem>, kNumBands> items;
    std::array<juce::String, kNumBands> spoken;
    std::array<bool, kNumBands> wasUsed {};
    bool first = true;
};

} // namespace vorlen
