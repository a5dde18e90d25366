#pragma once

#include "PixelBlend.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

// The curves' blend takes the framework's pixels in their byte order on Linux and Windows.
#if JUCE_MAC || JUCE_ANDROID
    #error "PixelRGB and PixelARGB lie in another byte order here"
#endif

namespace vorlen
{

// Folds values into a 64-bit key (FNV-1a over their bytes); a layer is redrawn when its key changes.
class LayerKey
{
public:
    template <typename T>
    LayerKey& add (const T& value) noexcept
    {
        static_assert (std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>,
                       "only values without padding bytes make stable keys");
        return addBytes (&value, sizeof (T));
    }

    LayerKey& add (float value) noexcept { return addBytes (&value, sizeof (value)); }
    LayerKey& add (double value) noexcept { return addBytes (&value, sizeof (value)); }
    LayerKey& add (juce::Rectangle<float> r) noexcept { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }
    LayerKey& add (const juce::String& text) noexcept
    {
        add (text.getNumBytesAsUTF8());
        return addBytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    LayerKey& addBytes (const void* data, size_t size) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        return *this;
    }

    juce::uint64 get() const noexcept { return hash; }

private:
    juce::uint64 hash = 0xcbf29ce484222325ull;
};

// One layer of the graph kept as an image at device resolution, so that a repaint that changes
// nothing in it costs one blit instead of rasterising its paths again. A layer that has just
// changed is painted straight onto the screen: while it changes on every paint (a band being
// dragged) an image would only add its clearing and blitting. The image is made on the first
// paint that finds the layer unchanged, and serves every paint after it until the next change.
// Only the parts of the image that hold anything are blitted: blending a transparent pixel
// leaves it as it was but costs as much as any other, and most of a layer is empty.
class GraphLayerCache
{
public:
    // Draws the layer, covering `area` of the component. `render` paints it in component
    // coordinates; the key stands for everything it draws.
    template <typename Render>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::uint64 key, Render&& render)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto state = stateOf (key, area, scale);

        if (! imageValid || state != imageState)
        {
            if (state != lastState)
            {
                lastState = state;
                juce::Graphics::ScopedSaveState saved (g);
                render (g);
                return;
            }

            const auto size = (area.toFloat() * scale).getSmallestIntegerContainer();
            if (image.getWidth() != size.getWidth() || image.getHeight() != size.getHeight())
                image = juce::Image (juce::Image::ARGB, std::max (1, size.getWidth()), std::max (1, size.getHeight()), true);
            else
                clearImage();

            {
                juce::Graphics ig (image);
                ig.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
                render (ig);
            }
            findOccupiedRuns();
            imageValid = true;
            imageState = state;
        }

        // Back to component units; a device offset that is not whole snaps to the nearest pixel
        // instead of blurring the layer by resampling it. Each run is offset by whole device
        // pixels from the image's corner, so it snaps as the whole image would.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        const auto toComponent = juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY());
        for (const auto& run : occupied)
            g.drawImageTransformed (image.getClippedImage (run),
                                    juce::AffineTransform::translation ((float) run.getX(), (float) run.getY()).followedBy (toComponent));
    }

    // Whether the image holds the layer as `draw` would show it for this key, area and scale.
    bool holds (juce::uint64 key, juce::Rectangle<int> area, float scale) const noexcept
    {
        return imageValid && imageState == stateOf (key, area, scale);
    }

    // Blends the image, pixel for pixel as `draw` blits it onto an opaque screen, into an opaque
    // software RGB image whose first pixel lies at `origin` in this image's pixels, from its row
    // `firstRow` down; only the parts that hold anything, a vector of pixels at a time.
    void blendInto (juce::Image& opaque, juce::Point<int> origin, int firstRow) const
    {
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (opaque, juce::Image::BitmapData::readWrite);
        jassert (from.pixelFormat == juce::Image::ARGB && from.pixelStride == 4);
        jassert (to.pixelFormat == juce::Image::RGB && to.pixelStride == 3);
        const auto target = juce::Rectangle<int> (to.width, to.height).withTop (firstRow) + origin;
        for (const auto& run : occupied)
        {
            const auto part = run.getIntersection (target);
            for (int y = part.getY(); y < part.getBottom(); ++y)
            {
                const auto* source = from.getPixelPointer (part.getX(), y);
                auto* dest = to.getPixelPointer (part.getX() - origin.x, y - origin.y);
                pixelblend::blendOverRgb (dest, source, part.getWidth());
            }
        }
    }

private:
    static juce::uint64 stateOf (juce::uint64 key, juce::Rectangle<int> area, float scale) noexcept
    {
        return LayerKey().add (key).add (area.getX()).add (area.getY()).add (area.getWidth()).add (area.getHeight()).add (scale).get();
    }

    static constexpr int bandRows = 16;
    static constexpr int cellColumns = 32;
    // Enough for a graph 8192 device pixels wide; in a wider one the last cell runs to the end.
    static constexpr int maxCells = 256;

    static juce::Range<int> cellSpan (int cell, int width) noexcept
    {
        const int left = cell * cellColumns;
        return { left, cell == maxCells - 1 ? width : std::min (left + cellColumns, width) };
    }

    // Bands of rows, each cut into runs of cells that hold a pixel that is not fully
    // transparent; runs closer than a cell are joined, each blit costing some setting up.
    void findOccupiedRuns()
    {
        occupied.clear();
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const int cells = std::min (maxCells, (pixels.width + cellColumns - 1) / cellColumns);
        for (int top = 0; top < pixels.height; top += bandRows)
        {
            const int rows = std::min (bandRows, pixels.height - top);
            std::array<bool, maxCells> filled {};
            for (int y = top; y < top + rows; ++y)
                markFilledCells (pixels, y, cells, filled);

            int runStart = -1, runEnd = -1;
            for (int cell = 0; cell < cells; ++cell)
            {
                const auto span = cellSpan (cell, pixels.width);
                if (filled[(size_t) cell])
                {
                    if (runStart < 0)
                        runStart = span.getStart();
                    runEnd = span.getEnd();
                }
                else if (runStart >= 0 && span.getStart() - runEnd >= cellColumns)
                {
                    occupied.push_back ({ runStart, top, runEnd - runStart, rows });
                    runStart = -1;
                }
            }
            if (runStart >= 0)
                occupied.push_back ({ runStart, top, runEnd - runStart, rows });
        }
    }

    // Zeroed line by line: the framework's clear fills the image pixel by pixel.
    void clearImage()
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
            std::memset (pixels.getLinePointer (y), 0, (size_t) pixels.width * (size_t) pixels.pixelStride);
    }

    // A premultiplied pixel that is fully transparent is all zero, so a cell's row is empty when
    // its words OR together to zero, a loop the compiler vectorises.
    static void markFilledCells (const juce::Image::BitmapData& pixels, int y, int cells, std::array<bool, maxCells>& filled) noexcept
    {
        const auto* line = reinterpret_cast<const juce::uint32*> (pixels.getLinePointer (y));
        for (int cell = 0; cell < cells; ++cell)
        {
            const auto span = cellSpan (cell, pixels.width);
            juce::uint32 any = 0;
            for (int x = span.getStart(); x < span.getEnd(); ++x)
                any |= line[x];
            filled[(size_t) cell] = filled[(size_t) cell] || any != 0;
        }
    }

    juce::Image image;
    std::vector<juce::Rectangle<int>> occupied; // in the image's pixels
    bool imageValid = false;
    juce::uint64 imageState = 0;
    juce::uint64 lastState = 0;
};

} // namespace vorlen
