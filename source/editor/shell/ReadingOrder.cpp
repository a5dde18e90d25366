#include "ReadingOrder.h"

#include <algorithm>
#include <tuple>

namespace vorlen
{

namespace
{
    // Controls whose left edges lie this close (in design units) stand in one column; parts
    // whose middles lie this close stand in one row.
    constexpr int columnTolerance = 24;
    constexpr int rowTolerance = 16;

    void collect (juce::Component& parent, std::vector<juce::Component*>& found)
    {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible() || ! child->isEnabled())
                continue;
            if (child->getWantsKeyboardFocus())
                found.push_back (child);
            else
                collect (*child, found);
        }
    }

    struct Entry
    {
        juce::Component* component;
        juce::Rectangle<int> part;   // the part of the window it is in, in content units
        juce::Rectangle<int> bounds; // its own, in content units
        int row = 0;
        int column = 0;
    };

    // Numbers the rows of parts from the top; entries of one part share its row.
    void numberRows (std::vector<Entry>& entries)
    {
        std::stable_sort (entries.begin(), entries.end(),
                          [] (const Entry& a, const Entry& b) { return a.part.getCentreY() < b.part.getCentreY(); });
        int rowMiddle = entries.empty() ? 0 : entries.front().part.getCentreY();
        int row = 0;
        for (auto& e : entries)
        {
            if (e.part.getCentreY() - rowMiddle > rowTolerance)
            {
                ++row;
                rowMiddle = e.part.getCentreY();
            }
            e.row = row;
        }
    }
} // namespace

std::vector<juce::Component*> ReadingOrder::getAllComponents (juce::Component*)
{
    std::vector<juce::Component*> found;
    collect (content, found);

    std::vector<Entry> entries;
    entries.reserve (found.size());
    for (auto* c : found)
    {
        auto* part = c;
        while (part->getParentComponent() != &content)
            part = part->getParentComponent();
        entries.push_back ({ c, part->getBounds(), content.getLocalArea (c, c->getLocalBounds()) });
    }

    // Parts by rows, left to right in a row; inside a part, columns by their left edges.
    numberRows (entries);
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) {
        if (a.part != b.part)
            return std::make_tuple (a.row, a.part.getX(), a.part.getY()) < std::make_tuple (b.row, b.part.getX(), b.part.getY());
        return a.bounds.getX() < b.bounds.getX();
    });
    int columnLeft = 0;
    for (size_t i = 1; i < entries.size(); ++i)
    {
        auto& e = entries[i];
        const auto& before = entries[i - 1];
        if (i == 1)
            columnLeft = before.bounds.getX();
        const bool sameColumn = e.part == before.part && e.bounds.getX() - columnLeft <= columnTolerance;
        e.column = sameColumn ? before.column : before.column + 1;
        if (! sameColumn)
            columnLeft = e.bounds.getX();
    }
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) {
        return std::make_pair (a.column, a.bounds.getY()) < std::make_pair (b.column, b.bounds.getY());
    });

    std::vector<juce::Component*> order;
    order.reserve (entries.size());
    for (const auto& e : entries)
        order.push_back (e.component);
    return order;
}

juce::Component* ReadingOrder::getDefaultComponent (juce::Component* parent)
{
    const auto all = getAllComponents (parent);
    return all.empty() ? nullptr : all.front();
}

juce::Component* ReadingOrder::getNextComponent (juce::Component* current)
{
    const auto all = getAllComponents (&content);
    const auto it = std::find (all.begin(), all.end(), current);
    return it == all.end() || std::next (it) == all.end() ? nullptr : *std::next (it);
}

juce::Component* ReadingOrder::getPreviousComponent (juce::Component* current)
{
    const auto all = getAllComponents (&content);
    const auto it = std::find (all.begin(), all.end(), current);
    return it == all.end() || it == all.begin() ? nullptr : *std::prev (it);
}

} // namespace vorlen
