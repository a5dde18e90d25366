#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen
{

// The fixed colours every part of the interface paints with.
inline const juce::Colour colourWindow { 0xff06070d };  // window background, darkest fills
inline const juce::Colour colourControl { 0xff0d0f18 }; // control and menu backgrounds
inline const juce::Colour colourRaised { 0xff11131a };  // slider tracks
inline const juce::Colour colourDim { 0xff7a87a3 };     // outlines, captions, inactive text
inline const juce::Colour colourText { 0xffc9d2e0 };    // normal text
inline const juce::Colour colourWarning { 0xffff5a36 }; // record lamp, over-level, VU red zone

// One accent hue in three shades, ARGB, in the order light, deep, mid.
struct AccentColours
{
    juce::uint32 light;
    juce::uint32 deep;
    juce::uint32 mid;
};

// This product's accent family (pink).
inline constexpr AccentColours productAccents { 0xffffa8cc, 0xffd9467f, 0xffee77a5 };

// The accent shades every painting routine reads. They are process-wide so that widgets shown
// outside a look and feel match the editor; each QuorvaLookAndFeel overwrites all three when it
// is constructed, and they keep their values after it is gone. Message thread only.
inline juce::Colour accentLight { 0xffa6f0ff };
inline juce::Colour accentDeep { 0xff3d7bff };
inline juce::Colour accentMid { 0xff7fa8ff };

} // namespace vorlen
