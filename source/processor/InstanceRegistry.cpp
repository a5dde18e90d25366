/*
 * Lets the plug-in instances in one process swap their latest spectrum and curve through one
 * locked table. An instance registers to get an id, publishes under that id and unregisters when
 * it goes. Watch requests sit in a separate set, whose size tells publishers whether anyone is
 * looking.
 */
#include "InstanceRegistry.h"

#include <algorithm>

namespace vorlen
{

InstanceRegistry& InstanceRegistry::instance()
{
    static InstanceRegistry registry;
    return registry;
}

int InstanceRegistry::registerInstance()
{
    const std::lock_guard lock (mutex);
    const int id = nextId++;
    auto& entry = entries.emplace_back();
    entry.id = id;
    entry.name = "Vorlen " + juce::String (id);
    return id;
}

void InstanceRegistry::unregisterInstance (int id)
{
    const std::lock_guard lock (mutex);
    std::erase_if (entries, [id] (const InstanceEntry& e) { return e.id == id; });
    watchers.erase (id);
}

// Watchers form a set, so switching on twice still counts once, and switching off an id that is
// not watching changes nothing.
void InstanceRegistry::setWatching (int id, bool on)
{
    const std::lock_guard lock (mutex);
    if (on)
        watchers.insert (id);
    else
        watchers.erase (id);
}

int InstanceRegistry::watcherCount() const
{
    const std::lock_guard lock (mutex);
    return static_cast<int> (watchers.size());
}

void InstanceRegistry::publish (int id, const juce::String& trackName, const DisplayCurve& spectrum,
                                const DisplayCurve& curve)
{
    const auto now = juce::Time::getMillisecondCounter();
    const std::lock_guard lock (mutex);
    // An id without an entry matches nothing here, so its data is dropped and no entry is created.
    for (auto& entry : entries)
    {
        if (entry.id != id)
            continue;
        if (trackName.isNotEmpty())
            entry.name = trackName;
        entry.spectrum = spectrum;
        entry.hasSpectrum = true;
        entry.curve = curve;
        entry.lastUpdateMs = now;
    }
}

std::vector<InstanceEntry> InstanceRegistry::getOthers (int ownId) const
{
    const std::lock_guard lock (mutex);
    std::vector<InstanceEntry> others;
    others.reserve (entries.size());
    std::copy_if (entries.begin(), entries.end(), std::back_inserter (others),
                  [ownId] (const InstanceEntry& e) { return e.id != ownId; });
    return others;
}

bool InstanceRegistry::getEntry (int id, InstanceEntry& entry) const
{
    const std::lock_guard lock (mutex);
    const auto found = std::find_if (entries.begin(), entries.end(), [id] (const InstanceEntry& e) { return e.id == id; });
    // On failure the caller's record keeps what it held.
    if (found == entries.end())
        return false;
    entry = *found;
    return true;
}

} // namespace vorlen
