#include "EditorScaling.h"

#include <cmath>

namespace vorlen::scaling
{

float clampScale (float scale) noexcept
{
    return juce::jlimit (minScale, maxScale, scale);
}

float automaticScale (std::optional<int> userAreaHeight) noexcept
{
    if (! userAreaHeight.has_value())
        return 1.0f;
    if (*userAreaHeight < 820)
        return 0.75f;
    if (*userAreaHeight < 980)
        return 0.9f;
    return 1.0f;
}

float initialScale (double storedScale, std::optional<int> userAreaHeight) noexcept
{
    // NaN fails the test and so counts as missing.
    if (storedScale > 0.0)
        return clampScale (static_cast<float> (storedScale));
    return automaticScale (userAreaHeight);
}

juce::String pillText (float scale)
{
    return juce::String (juce::roundToInt (scale * 100.0f)) + "%";
}

juce::String menuItemText (float scale)
{
    return juce::String (juce::roundToInt (scale * 100.0f)) + " %";
}

bool isCurrentScale (float itemScale, float scale) noexcept
{
    return std::abs (itemScale - scale) <= 0.01f;
}

int scaled (int designUnits, float scale) noexcept
{
    return juce::roundToInt (static_cast<float> (designUnits) * scale);
}

} // namespace vorlen::scaling
