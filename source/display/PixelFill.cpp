#include "PixelFill.h"
#include "PixelBlend.h"

#include <cmath>

namespace vorlen::pixelfill
{

namespace
{
    using juce::PixelARGB;
    using juce::PixelRGB;

    // A run of pixels blended with one premultiplied colour, each channel as the renderer's
    // blend rounds it.
    void blendRun (PixelRGB* pixels, PixelARGB colour, int width) noexcept
    {
        pixelblend::blendColourOverRgb (reinterpret_cast<juce::uint8*> (pixels), reinterpret_cast<const juce::uint8*> (&colour), width);
    }

    // The edge table's callbacks, for one colour per row: a solid colour, or a vertical gradient's
    // row colour from the renderer's own gradient iterator. Single pixels and partly covered
    // runs of a gradient go through the renderer's pixel blends.
    template <bool isGradient>
    struct RowFiller
    {
        const juce::Image::BitmapData& pixels;
        PixelARGB colour;
        juce::RenderingHelpers::GradientPixelIterators::Linear* gradient = nullptr;
        PixelRGB* line = nullptr;

        void setEdgeTableYPos (int y) noexcept
        {
            line = reinterpret_cast<PixelRGB*> (pixels.getLinePointer (y));
            if constexpr (isGradient)
            {
                gradient->setY (y);
                colour = gradient->getPixel (0);
            }
        }

        void handleEdgeTablePixel (int x, int alpha) const noexcept { line[x].blend (colour, (juce::uint32) alpha); }
        void handleEdgeTablePixelFull (int x) const noexcept { line[x].blend (colour); }

        void handleEdgeTableLine (int x, int width, int alpha) const noexcept
        {
            if (alpha >= 0xff)
                return blendRun (line + x, colour, width);

            if constexpr (isGradient)
            {
                for (int i = 0; i < width; ++i)
                    line[x + i].blend (colour, (juce::uint32) alpha);
            }
            else
            {
                auto partial = colour;
                partial.multiplyAlpha (alpha);
                blendRun (line + x, partial, width);
            }
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept { blendRun (line + x, colour, width); }
    };

    juce::Rectangle<int> fillBounds (const juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path,
                                     const juce::AffineTransform& transform)
    {
        jassert (image.getFormat() == juce::Image::RGB);
        return path.getBoundsTransformed (transform).getSmallestIntegerContainer().getIntersection (clip.getIntersection (image.getBounds()));
    }
}

void fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::AffineTransform& transform,
           juce::Colour colour)
{
    const auto bounds = fillBounds (image, clip, path, transform);
    if (bounds.isEmpty())
        return;

    // As the renderer: the edge table over the clip's bounds.
    const juce::EdgeTable table (clip.getIntersection (image.getBounds()), path, transform);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == 3);
    RowFiller<false> filler { pixels, colour.getPixelARGB() };
    table.iterate (filler);
}

void fill (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::AffineTransform& transform,
           const juce::ColourGradient& gradient)
{
    const auto bounds = fillBounds (image, clip, path, transform);
    if (bounds.isEmpty())
        return;

    // The renderer samples the gradient at pixel centres, and takes a transform that only moves
    // it into the gradient's points.
    auto shifted = gradient;
    auto t = transform.translated (-0.5f, -0.5f);
    if (t.isOnlyTranslation())
    {
        shifted.point1.applyTransform (t);
        shifted.point2.applyTransform (t);
        t = {};
    }
    juce::HeapBlock<PixelARGB> lookup;
    const int entries = shifted.createLookupTable (t, lookup);
    juce::RenderingHelpers::GradientPixelIterators::Linear rows (shifted, t, lookup, entries - 1);
    jassert (rows.vertical);

    const juce::EdgeTable table (clip.getIntersection (image.getBounds()), path, transform);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == 3);
    RowFiller<true> filler { pixels, {}, &rows };
    table.iterate (filler);
}

void stroke (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& path, const juce::PathStrokeType& type,
             const juce::AffineTransform& transform, juce::Colour colour)
{
    juce::Path outline;
    type.createStrokedPath (outline, path, {}, std::sqrt (std::abs (transform.getDeterminant())));
    fill (image, clip, outline, transform, colour);
}

} // namespace vorlen::pixelfill
