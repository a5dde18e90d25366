#pragma once

#include "dsp/filters/DisplayGrid.h"

#include <array>

namespace vorlen
{

// Which FFT bins lie behind each display point: the bins between the point's band edges (the
// geometric means with its neighbours; the end points use their own frequency), lowBin clamped
// to 1..N/2 and highBin to 0..N/2, and the point's fractional bin position for points whose band
// holds no bin (highBin < lowBin), which are interpolated instead.
struct DisplayBinMap
{
    std::array<int, kDisplayPoints> lowBin {};
    std::array<int, kDisplayPoints> highBin {};
    std::array<float, kDisplayPoints> binPos {};
};

DisplayBinMap makeDisplayBinMap (int fftSize, double sampleRate) noexcept;

} // namespace vorlen
