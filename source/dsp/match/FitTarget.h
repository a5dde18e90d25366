#pragma once

#include <array>
#include <cstddef>

// The curve a band fit aims at: a target in dB and a weight per point of a fixed logarithmic
// grid. EQ Match and EQ Sketch both describe what they want this way.

namespace vorlen
{

constexpr int kFitPoints = 200;

struct FitTarget
{
    std::array<double, kFitPoints> frequencies {};
    std::array<double, kFitPoints> targetsDb {};
    std::array<double, kFitPoints> weights {};
};

// kFitPoints frequencies log-spaced from fromHz to toHz, targets 0 dB, weights 1.
FitTarget makeFitGrid (double fromHz = 20.0, double toHz = 20000.0) noexcept;

// Point i of out becomes the mean of every value whose frequency lies within +-width/2 octaves
// of frequencies[i]; a point with no such value keeps its own. out must not alias values.
void smoothOctave (const double* frequencies, const double* values, int count, double widthOctaves,
                   double* out) noexcept;

template <std::size_t N>
std::array<double, N> smoothOctave (const std::array<double, N>& frequencies, const std::array<double, N>& values,
                                    double widthOctaves) noexcept
{
    std::array<double, N> out {};
    smoothOctave (frequencies.data(), values.data(), static_cast<int> (N), widthOctaves, out.data());
    return out;
}

} // namespace vorlen
