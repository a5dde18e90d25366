#pragma once

#include "dsp/filters/AnalogCascade.h"

#include <cmath>

namespace vorlen
{

// No signal a user can mean brings the summed magnitude of a filter's state this high (+240 dB
// over full scale), but a host block of NaN, infinities or absurd values does, and the filter
// would then ring with it for seconds or for ever. Past this limit a filter restarts from silence.
constexpr double kFilterStateLimit = 1e12;

// The transposed direct form II states of one band's biquads, per channel set (0: left or mid,
// 1: right or side) and section.
struct CascadeState
{
    double sets[2][kMaxSections][2] {};

    void clear() noexcept { *this = {}; }

    // Restarts from silence once the first sectionCount sections of both sets went non-finite or
    // past kFilterStateLimit.
    void guard (int sectionCount) noexcept
    {
        double sum = 0.0;
        for (const auto& set : sets)
            for (int i = 0; i < sectionCount; ++i)
                sum += std::abs (set[i][0]) + std::abs (set[i][1]);

        if (! (sum <= kFilterStateLimit))
            clear();
    }
};

} // namespace vorlen
