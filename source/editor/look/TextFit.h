#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen::textfit
{

// A text too long for its box shrinks, but never below this share of its design height: below
// it the editor's smallest sizes would draw texts too small to read. What still does not fit
// needs the room from its layout (or, as a last resort, an ellipsis).
constexpr float leastHeightShare = 0.8f;

// The smallest height a text designed at that font may be drawn at.
inline float leastHeight (const juce::Font& designFont) noexcept
{
    return designFont.getHeight() * leastHeightShare;
}

// The font a one-line text is drawn in within that width: the design font while the text fits,
// else smaller, down to the least height. squeeze is the horizontal squeeze the drawing applies
// on top (1 for none): the text need only fit once squeezed.
juce::Font shrunkToFit (const juce::Font& designFont, const juce::String& text, float width, float squeeze = 1.0f);

} // namespace vorlen::textfit
