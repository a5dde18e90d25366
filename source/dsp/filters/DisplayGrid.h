#pragma once

#include <array>

// The logarithmic frequency grid every curve and spectrum on screen is drawn on.

namespace vorlen
{

constexpr int kDisplayPoints = 400;
constexpr double kDisplayMinHz = 10.0;
constexpr double kDisplayMaxHz = 30000.0;
constexpr float kCurveFloorDb = -120.0f;

using DisplayCurve = std::array<float, kDisplayPoints>;

// Frequency of grid point index (0..399): 10 * 3000^(index / 399) Hz.
double displayFrequency (int index) noexcept;

std::array<double, kDisplayPoints> displayFrequencies() noexcept;

} // namespace vorlen
