#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen
{

// Where the editor's parts go inside its content, in design units. Pure integer arithmetic,
// so the editor's layout and its tests share it. Every width and height is clamped at zero:
// a too small area gives empty rectangles, never negative ones.
struct ShellLayout
{
    // Panel areas, also used for painting.
    juce::Rectangle<int> header, graphArea, bandArea, sideArea, bottom, title;

    // Children.
    juce::Rectangle<int> languageSwitch, graph, bandStrip, matchPanel, instancesPanel;
    juce::Rectangle<int> presetButton, aButton, bButton, copyButton, sizeButton, undoButton, redoButton;
    juce::Rectangle<int> vuArc, bypassButton;
};

// The layout of the content area; the side column appears when either side panel is shown.
ShellLayout layoutShell (juce::Rectangle<int> content, bool matchPanelShown, bool instancesPanelShown);

} // namespace vorlen
