#pragma once

// Headless rendering for the editor tests: components and painting routines draw into an
// image over a known background, and single pixels are compared with palette colours.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorlen::test
{

// The component painted, with its children, over an opaque background.
inline juce::Image render (juce::Component& component, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, true);
    return image;
}

// Whatever the function paints, over an opaque background.
template <typename PaintFunction>
juce::Image paintInto (int width, int height, PaintFunction&& paint, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    paint (g);
    return image;
}

// A colour as it shows over an opaque background.
inline juce::Colour over (juce::Colour background, juce::Colour colour)
{
    return background.overlaidWith (colour);
}

inline testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                         int tolerance = 3)
{
    const auto actual = image.getPixelAt (x, y);
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs (int (a) - int (b)) <= tolerance; };
    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                       << ", expected " << expected.toDisplayString (true);
}

} // namespace vorlen::test
