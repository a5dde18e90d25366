#pragma once

namespace vorlen
{

// No signal a user can mean brings the summed magnitude of a filter's state this high (+240 dB
// over full scale), but a host block of NaN, infinities or absurd values does, and the filter
// would then ring with it for seconds or for ever. Past this limit a filter restarts from silence.
constexpr double kFilterStateLimit = 1e12;

} // namespace vorlen
