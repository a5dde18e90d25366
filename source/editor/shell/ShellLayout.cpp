#include "ShellLayout.h"

#include "editor/panels/InstancesPanel.h"
#include "editor/panels/MatchPanel.h"

#include <algorithm>

namespace vorlen
{

namespace
{

using Rect = juce::Rectangle<int>;

// Between the two side panels.
constexpr int sidePanelGap = 8;

// The framework's remove functions already clamp at the rectangle's size; these add the
// clamping of amounts that may come out negative.
Rect takeTop (Rect& r, int amount) { return r.removeFromTop (std::max (0, amount)); }
Rect takeBottom (Rect& r, int amount) { return r.removeFromBottom (std::max (0, amount)); }
Rect takeRight (Rect& r, int amount) { return r.removeFromRight (std::max (0, amount)); }

Rect inset (Rect r, int dx, int dy)
{
    return { r.getX() + dx, r.getY() + dy, std::max (0, r.getWidth() - 2 * dx), std::max (0, r.getHeight() - 2 * dy) };
}

Rect makeRect (int x, int y, int w, int h)
{
    return { x, y, std::max (0, w), std::max (0, h) };
}

void layoutHeader (ShellLayout& layout)
{
    auto row = inset (layout.header, 10, 0);
    row = makeRect (row.getX(), row.getY() + 8, row.getWidth(), row.getHeight() - 16);

    layout.bypassButton = takeRight (row, 110);
    layout.vuArc = inset (takeRight (row, 96), 2, 2);
    takeRight (row, 10);

    // The pills sit 3 units lower and 6 shorter than the row.
    auto pills = makeRect (row.getX(), row.getY() + 3, row.getWidth(), row.getHeight() - 6);
    const auto pill = [&pills] (int width) { return takeRight (pills, width); };
    layout.redoButton = pill (86);
    pill (4);
    layout.undoButton = pill (96);
    pill (8);
    layout.sizeButton = pill (60);
    pill (14);
    layout.copyButton = pill (52);
    pill (4);
    layout.bButton = pill (34);
    pill (4);
    layout.aButton = pill (34);
    pill (14);
    // A third of what is left, but in a narrow window as much as the longest factory preset
    // name needs at the least height its text may shrink to, while the logo and the product's
    // name keep their room.
    constexpr int presetLeast = 180, titleLeast = 140;
    layout.presetButton = pill (std::max (std::min (pills.getWidth() / 3, 260), std::min (presetLeast, pills.getWidth() - titleLeast)));

    layout.title = makeRect (row.getX(), row.getY(), pills.getWidth(), row.getHeight());
}

} // namespace

ShellLayout layoutShell (Rect content, bool matchPanelShown, bool instancesPanelShown)
{
    ShellLayout layout;
    const int x = content.getX(), y = content.getY(), w = content.getWidth(), h = content.getHeight();

    const int footer = std::min (h, 22);
    layout.languageSwitch = { x + (w - 60) / 2, y + h - footer + (footer - 17) / 2, 60, 17 };

    auto area = makeRect (x + 22, y + 18, w - 44, h - 36);
    takeBottom (area, 8);

    layout.header = takeTop (area, 54);
    takeTop (area, 8);
    layout.bottom = takeBottom (area, 92);
    takeBottom (area, 8);
    layout.bandArea = takeBottom (area, 84);
    layout.bandStrip = inset (layout.bandArea, 4, 2);
    takeBottom (area, 8);
    layout.graphArea = area;

    if (matchPanelShown || instancesPanelShown)
    {
        const int columnWidth = std::min (layout.graphArea.getWidth(), 260);
        layout.sideArea = takeRight (layout.graphArea, columnWidth);
        takeRight (layout.graphArea, 8);

        auto column = inset (layout.sideArea, 4, 4);
        if (matchPanelShown)
        {
            // In a low window the match panel gives up the room of its steps before the
            // instances panel below it is too short to show two rows of its list.
            const int spare = instancesPanelShown ? column.getHeight() - sidePanelGap - InstancesPanel::heightFor (2) : column.getHeight();
            layout.matchPanel = takeTop (column, std::min ({ column.getHeight(), 330, std::max (MatchPanel::controlsHeight, spare) }));
            takeTop (column, sidePanelGap);
        }
        if (instancesPanelShown)
            layout.instancesPanel = takeTop (column, std::min (column.getHeight(), 300));
    }
    else
    {
        layout.sideArea = makeRect (layout.graphArea.getRight(), layout.graphArea.getY(), 0, 0);
    }

    layout.graph = inset (layout.graphArea, 6, 6);
    layoutHeader (layout);
    return layout;
}

} // namespace vorlen
