#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace vorlen::scaling
{

// The editor is laid out once at this size in design units and drawn magnified by its scale.
constexpr int designWidth = 1280;
constexpr int designHeight = 860;
// The sizes the resize corner allows, in design units.
constexpr int minimumWidth = 1040;
constexpr int minimumHeight = 720;
constexpr int maximumWidth = 2400;
constexpr int maximumHeight = 1500;

constexpr float minScale = 0.5f;
constexpr float maxScale = 2.0f;

// The scales the size menu offers, in menu order (item IDs 1 to 6).
constexpr std::array<float, 6> menuScales { 0.75f, 0.9f, 1.0f, 1.15f, 1.25f, 1.5f };

// Any scale brought into the range the window supports.
float clampScale (float scale) noexcept;

// The scale a first opening picks from the height of the main display's user area, so the
// window fits on small screens; no display gives 1.
float automaticScale (std::optional<int> userAreaHeight) noexcept;

// The scale an editor opens at: the stored "uiScale" when positive (clamped), otherwise the
// automatic one.
float initialScale (double storedScale, std::optional<int> userAreaHeight) noexcept;

// "115%", as the size pill shows it.
juce::String pillText (float scale);

// "115 %", as the size menu lists it.
juce::String menuItemText (float scale);

// Whether the menu item of that scale carries the tick.
bool isCurrentScale (float itemScale, float scale) noexcept;

// A length in design units at the scale, in pixels.
int scaled (int designUnits, float scale) noexcept;

} // namespace vorlen::scaling
