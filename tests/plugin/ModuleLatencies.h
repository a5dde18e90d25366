// The latencies the built module reports, as hosts read them (both formats, blocks of 512).
#pragma once

#include <array>

namespace vorlen::test
{

// "Natural Phase" at 48 kHz.
inline constexpr int naturalPhaseLatency48k = 64;

// "Linear Phase" at each resolution, Low to Maximum: half the kernel plus one block.
struct LinearPhaseLatencies
{
    double rate;
    std::array<int, 5> byResolution;
};

inline constexpr std::array<LinearPhaseLatencies, 4> linearPhaseLatencies { {
    { 44100.0, { 1536, 2560, 4608, 8704, 16896 } },
    { 48000.0, { 1536, 2560, 4608, 8704, 16896 } },
    { 96000.0, { 2560, 4608, 8704, 16896, 33280 } },
    { 192000.0, { 4608, 8704, 16896, 33280, 66048 } },
} };

inline constexpr const std::array<int, 5>& linearPhaseLatencies48k = linearPhaseLatencies[1].byResolution;

} // namespace vorlen::test
