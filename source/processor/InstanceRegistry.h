#pragma once

#include "dsp/filters/DisplayGrid.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <set>
#include <vector>

namespace vorlen
{

// One running instance as other instances see it: its output spectrum and summed curve on the
// display grid, as of its last publish.
struct InstanceEntry
{
    int id = 0;
    juce::String name;
    DisplayCurve spectrum {};
    DisplayCurve curve {};
    bool hasSpectrum = false; // false: spectrum holds nothing yet and must be ignored
    juce::uint32 lastUpdateMs = 0;
};

// The table every instance in the host process publishes to, so that one instance can show
// another's spectrum and learn from it. Ids count up from 1 and are never reused. Instances
// publish only while some editor watches. Message thread only: every operation takes the one
// mutex for its whole (short) duration, and readers get copies.
class InstanceRegistry
{
public:
    // The process-wide registry, created on first use.
    static InstanceRegistry& instance();

    // Appends an entry named "Vorlen " + id and returns the id.
    int registerInstance();
    // Removes the entry and its watch request; an unknown id does nothing.
    void unregisterInstance (int id);

    void setWatching (int id, bool on);
    int watcherCount() const;

    // Stores the instance's data; a non-empty track name becomes the entry's name.
    void publish (int id, const juce::String& trackName, const DisplayCurve& spectrum, const DisplayCurve& curve);

    // Copies of every other entry, in registration order.
    std::vector<InstanceEntry> getOthers (int ownId) const;
    // Copies the entry into the caller's record; false when the id has none.
    bool getEntry (int id, InstanceEntry& entry) const;

private:
    mutable std::mutex mutex;
    std::vector<InstanceEntry> entries;
    std::set<int> watchers;
    int nextId = 1;
};

} // namespace vorlen
