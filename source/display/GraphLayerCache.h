#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <type_traits>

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
class GraphLayerCache
{
public:
    // An opaque layer (RGB) is copied instead of blended, which costs a fraction.
    explicit GraphLayerCache (juce::Image::PixelFormat format) : pixelFormat (format) {}

    // Draws the layer, covering `area` of the component. `render` paints it in component
    // coordinates; the key stands for everything it draws.
    template <typename Render>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, juce::uint64 key, Render&& render)
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto state = LayerKey()
                               .add (key)
                               .add (area.getX())
                               .add (area.getY())
                               .add (area.getWidth())
                               .add (area.getHeight())
                               .add (scale)
                               .get();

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
                image = juce::Image (pixelFormat, std::max (1, size.getWidth()), std::max (1, size.getHeight()), true);
            else
                image.clear (image.getBounds());

            juce::Graphics ig (image);
            ig.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()).scaled (scale));
            render (ig);
            imageValid = true;
            imageState = state;
        }

        // Back to component units; a device offset that is not whole snaps to the nearest pixel
        // instead of blurring the layer by resampling it.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated ((float) area.getX(), (float) area.getY()));
    }

private:
    juce::Image::PixelFormat pixelFormat;
    juce::Image image;
    bool imageValid = false;
    juce::uint64 imageState = 0;
    juce::uint64 lastState = 0;
};

} // namespace vorlen
