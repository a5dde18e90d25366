#pragma once

#include "RealtimeGuard.h"

// What each platform's interposition provides and uses: the state of the guard alive on the
// calling thread, kept in storage that never allocates.
namespace vorlen::test::realtimeguard
{

GuardState* watched() noexcept;
void startWatching (GuardState* state) noexcept;
void stopWatching() noexcept;

inline void noteAllocation() noexcept
{
    if (auto* state = watched())
        ++state->counts.allocations;
}

inline void noteLock() noexcept
{
    if (auto* state = watched())
    {
        ++state->counts.locks;
        if (state->held > 0)
            ++state->counts.nestedLocks;
        ++state->held;
    }
}

inline void noteUnlock() noexcept
{
    if (auto* state = watched(); state != nullptr && state->held > 0)
        --state->held;
}

} // namespace vorlen::test::realtimeguard
