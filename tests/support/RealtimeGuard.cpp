#include "RealtimeGuardHooks.h"

namespace vorlen::test
{

RealtimeGuard::RealtimeGuard()
{
    realtimeguard::startWatching (&state);
}

RealtimeGuard::~RealtimeGuard()
{
    realtimeguard::stopWatching();
}

bool RealtimeGuard::available() noexcept
{
    return ! VORLEN_SANITIZE;
}

RealtimeCounts RealtimeGuard::counts() const
{
    return state.counts;
}

} // namespace vorlen::test
