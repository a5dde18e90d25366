/*
 * Turns two levels at one frequency into the opacity of a collision mark, using plain arithmetic
 * with no stored state.
 */
#include "CollisionMarks.h"

#include <algorithm>
#include <cmath>

namespace vorlen::graph
{

namespace
{
    constexpr double fullLoudnessDb = 24.0;
    constexpr double apartDb = 18.0;
    constexpr double faintest = 0.02;
}

double collisionFloorDb (double analyzerRangeDb) noexcept
{
    return -0.55 * analyzerRangeDb;
}

float collisionOpacity (double ownDb, double theirDb, double floorDb) noexcept
{
    if (ownDb < floorDb || theirDb < floorDb)
        return 0.0f;
    // The quieter level counts: with the floor at -33, levels of -21 and -30 give 3 / 24 = 0.125,
    // times closeness 0.5, so 0.0625.
    const double loudness = std::clamp ((std::min (ownDb, theirDb) - floorDb) / fullLoudnessDb, 0.0, 1.0);
    const double closeness = std::clamp (1.0 - std::abs (ownDb - theirDb) / apartDb, 0.0, 1.0);
    const double strength = loudness * closeness;
    return strength > faintest ? static_cast<float> (strength) * maxCollisionOpacity : 0.0f;
}

} // namespace vorlen::graph
