#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlen
{

// Fills a path into an opaque image's pixels as the framework's software renderer fills it (its
// own edge table, its rounding of every blend), only faster: the renderer blends a run of pixels
// one at a time, through a stride it reads at run time, while here a run is blended a vector of
// pixels at a time (pixelblend). For the large translucent fills of the
// analyzer, which cover most of the plot at every frame. The image must be a software RGB image;
// `transform` takes the path into its pixels and `clip` bounds the fill, in pixels.
namespace pixelfill
{
    void fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::AffineTransform& transform,
               juce::Colour colour);

    // A linear gradient, given in the path's coordinates, as the renderer draws it.
    void fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::AffineTransform& transform,
               const juce::ColourGradient& gradient);

    // A path's outline as the framework's Graphics::strokePath makes it under `transform` (its
    // flattening as fine as the transform's scale asks), filled with one colour as above.
    void stroke (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::PathStrokeType& type,
                 const juce::AffineTransform& transform, juce::Colour colour);
}

} // namespace vorlen
