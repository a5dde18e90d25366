#pragma once

// Where this track and the compared one mask each other: both loud at the same frequency.

namespace vorlen::graph
{

// The strongest a collision mark gets.
constexpr float maxCollisionOpacity = 0.55f;

// The floor below which a level is too quiet to collide: the upper 55 % of the analyzer range
// counts.
double collisionFloorDb (double analyzerRangeDb) noexcept;

// Opacity of the mark for two levels at one frequency (both as displayed, tilt included):
// zero unless both are above the floor; full where both are 24 dB or more above it and equal,
// fading as they differ by up to 18 dB. Marks fainter than 0.02 of full strength are left out.
float collisionOpacity (double ownDb, double theirDb, double floorDb) noexcept;

} // namespace vorlen::graph
