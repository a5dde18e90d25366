/*
 * Exercises the registry that keeps a name, spectrum, curve and watch state for each processor
 * instance in the process. Registering returns an id, and that id is the key for publishing,
 * watching, reading and removal. Most tests build a registry of their own and can expect fixed
 * ids. The last one goes through the shared registry, where earlier tests may have used up ids, so
 * it works from the ids and watcher count it reads there.
 */
#include "processor/InstanceRegistry.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlen
{
namespace
{

// One value at each point lets a test tell from a single number which publish an entry came from.
DisplayCurve filled (float value)
{
    DisplayCurve curve;
    curve.fill (value);
    return curve;
}

// Keeps the order of the entries, so comparing the result checks order as well as membership.
std::vector<int> idsOf (const std::vector<InstanceEntry>& entries)
{
    std::vector<int> ids;
    for (const auto& e : entries)
        ids.push_back (e.id);
    return ids;
}

// A registry of its own, so ids start at 1 whatever else ran in this process.
TEST (InstanceRegistry, IdsCountUpAndAreNeverReused)
{
    InstanceRegistry registry;
    EXPECT_EQ (registry.registerInstance(), 1);
    EXPECT_EQ (registry.registerInstance(), 2);
    EXPECT_EQ (registry.registerInstance(), 3);
    registry.unregisterInstance (2);
    // Id 2 is free again, yet the counter goes on to 4, so an id kept after its instance has gone
    // cannot lead to a newer one.
    EXPECT_EQ (registry.registerInstance(), 4);

    InstanceEntry entry;
    for (int id : { 1, 3, 4 })
    {
        ASSERT_TRUE (registry.getEntry (id, entry));
        EXPECT_EQ (entry.id, id);
        EXPECT_EQ (entry.name, "Vorlen " + juce::String (id));
        EXPECT_FALSE (entry.hasSpectrum);
        EXPECT_EQ (entry.lastUpdateMs, 0u);
        EXPECT_EQ (entry.spectrum, filled (0.0f));
    }
    EXPECT_FALSE (registry.getEntry (2, entry)) << "a destroyed instance has no entry";
}

TEST (InstanceRegistry, OthersAreCopiesInRegistrationOrder)
{
    InstanceRegistry registry;
    for (int i = 0; i < 4; ++i)
        registry.registerInstance();
    registry.unregisterInstance (3);

    EXPECT_EQ (idsOf (registry.getOthers (2)), (std::vector<int> { 1, 4 }));
    // No instance has id 99, so nobody is left out of the list.
    EXPECT_EQ (idsOf (registry.getOthers (99)), (std::vector<int> { 1, 2, 4 }));

    auto others = registry.getOthers (2);
    others[0].name = "changed";
    InstanceEntry entry;
    ASSERT_TRUE (registry.getEntry (1, entry));
    EXPECT_EQ (entry.name, "Vorlen 1");
}

TEST (InstanceRegistry, PublishStoresDataAndRenamesByTrackNameOnly)
{
    InstanceRegistry registry;
    const int id = registry.registerInstance();
    const int other = registry.registerInstance();
    const auto before = juce::Time::getMillisecondCounter();

    registry.publish (id, {}, filled (-30.0f), filled (2.0f));
    InstanceEntry entry;
    ASSERT_TRUE (registry.getEntry (id, entry));
    EXPECT_EQ (entry.name, "Vorlen 1") << "no track name: the generated one stays";
    EXPECT_TRUE (entry.hasSpectrum);
    EXPECT_EQ (entry.spectrum, filled (-30.0f));
    EXPECT_EQ (entry.curve, filled (2.0f));
    EXPECT_GE (entry.lastUpdateMs, before);

    registry.publish (id, "Drums", filled (-20.0f), filled (1.0f));
    // The empty name comes after "Drums" on purpose: the entry must keep that name and not fall
    // back to "Vorlen 1", while the new spectrum is still stored.
    registry.publish (id, {}, filled (-10.0f), filled (0.0f));
    ASSERT_TRUE (registry.getEntry (id, entry));
    EXPECT_EQ (entry.name, "Drums") << "an empty track name never replaces a name";
    EXPECT_EQ (entry.spectrum, filled (-10.0f));

    ASSERT_TRUE (registry.getEntry (other, entry));
    EXPECT_FALSE (entry.hasSpectrum) << "only the publishing instance's entry changes";
    EXPECT_EQ (entry.name, "Vorlen 2");

    registry.publish (77, "Nobody", filled (0.0f), filled (0.0f));
    registry.unregisterInstance (77);
    // Ids start at 1, so asking for the others of 0 returns the whole list: the two registered
    // instances.
    EXPECT_EQ (registry.getOthers (0).size(), 2u) << "unknown ids change nothing";
}

TEST (InstanceRegistry, WatchersAreASetRemovedWithTheirInstance)
{
    InstanceRegistry registry;
    const int a = registry.registerInstance();
    const int b = registry.registerInstance();
    registry.setWatching (a, true);
    // The second call adds nothing, and the single call with false further down is enough to end
    // the watch.
    registry.setWatching (a, true);
    registry.setWatching (b, true);
    EXPECT_EQ (registry.watcherCount(), 2);

    registry.setWatching (a, false);
    EXPECT_EQ (registry.watcherCount(), 1);
    registry.unregisterInstance (b);
    EXPECT_EQ (registry.watcherCount(), 0);
}

// Processors register themselves under consecutive ids and leave no entry or watch behind.
TEST (InstanceRegistry, ProcessorsRegisterAndUnregister)
{
    auto& registry = InstanceRegistry::instance();
    auto first = std::make_unique<QuorvalVorlenProcessor>();
    auto second = std::make_unique<QuorvalVorlenProcessor>();
    const int firstId = first->getRegistryId();
    const int secondId = second->getRegistryId();
    EXPECT_EQ (secondId, firstId + 1);

    InstanceEntry entry;
    ASSERT_TRUE (registry.getEntry (secondId, entry));
    EXPECT_EQ (entry.name, "Vorlen " + juce::String (secondId));

    const int watchersBefore = registry.watcherCount();
    registry.setWatching (secondId, true);
    // Runs the processor's destructor, which has to remove both the registry entry and the watch
    // set just above.
    second.reset();
    EXPECT_FALSE (registry.getEntry (secondId, entry));
    EXPECT_EQ (registry.watcherCount(), watchersBefore) << "a dying processor takes its watch along";

    QuorvalVorlenProcessor third;
    EXPECT_EQ (third.getRegistryId(), secondId + 1);
    // Holds as long as no other processor is alive in this process: the second one is gone, which
    // leaves the first and the third.
    EXPECT_EQ (idsOf (registry.getOthers (firstId)), std::vector<int> { third.getRegistryId() });
}

} // namespace
} // namespace vorlen
