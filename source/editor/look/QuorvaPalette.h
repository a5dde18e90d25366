#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

// The accent shades as colour IDs. Each QuorvaLookAndFeel sets them from its family; a component
// may set its own for everything inside it (the band strip paints in its band's colours).
enum class Accent : int
{
    light = 0x51c0001,
    deep,
    mid
};

// A shade of a family.
constexpr juce::uint32 shadeOf (const AccentColours& family, Accent shade) noexcept
{
    return shade == Accent::light ? family.light : shade == Accent::deep ? family.deep : family.mid;
}

// The shade a component paints with: its own or its parents' setting, else its look and
// feel's; a component outside any look and feel that sets it paints in this product's family.
inline juce::Colour accentOf (const juce::Component& component, Accent shade)
{
    const int id = static_cast<int> (shade);
    bool specified = component.getLookAndFeel().isColourSpecified (id);
    for (auto* c = &component; c != nullptr && ! specified; c = c->getParentComponent())
        specified = c->isColourSpecified (id);
    return specified ? component.findColour (id, true) : juce::Colour (shadeOf (productAccents, shade));
}

} // namespace vorlen
