// Opaque pixels onto an ARGB image, for which the framework is built with its own loops: an opaque
// RGB image drawn onto it, as the graph's opaque frame is drawn onto the editor's buffer, and rows
// of an opaque colour, as the graph's background is filled. Every pixel must come out as the
// framework's per-pixel rule gives it (the source's colour, alpha 255, inside the clip and the
// image or shape; untouched outside), bit for bit.
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
juce::Image randomImage (juce::Image::PixelFormat format, int width, int height, std::minstd_rand& random)
{
    std::uniform_int_distribution<int> byte (0, 255);
    juce::Image image (format, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * pixels.pixelStride; ++x)
            pixels.getLinePointer (y)[x] = (juce::uint8) byte (random);
    // Premultiplied pixels cannot have channels beyond their alpha.
    if (format == juce::Image::ARGB)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                p->setARGB (p->getAlpha(), (juce::uint8) juce::jmin (p->getRed(), p->getAlpha()),
                            (juce::uint8) juce::jmin (p->getGreen(), p->getAlpha()),
                            (juce::uint8) juce::jmin (p->getBlue(), p->getAlpha()));
            }
    return image;
}

std::vector<juce::PixelARGB> pixelsOf (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::PixelARGB> pixels;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            pixels.push_back (*reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y)));
    return pixels;
}

struct Draw
{
    int sourceWidth, x, y;
    juce::RectangleList<int> clip;
};
} // namespace

TEST (OpaqueImageDraw, EveryPixelAsTheFrameworksPerPixelRule)
{
    constexpr int destWidth = 150, destHeight = 9, sourceHeight = 5;
    std::vector<Draw> draws;
    // Rows of lengths around vector widths (16 bytes hold 4 to 5 pixels, 64 bytes 16 to 21), at
    // odd offsets, under the whole image and under a clip rectangle.
    for (const int width : { 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 21, 22, 31, 32, 33, 63, 64, 65, 100, 149 })
        for (const int x : { 0, 3 })
        {
            draws.push_back ({ width, x, 2, juce::Rectangle<int> (destWidth, destHeight) });
            draws.push_back ({ width, x, 1, juce::Rectangle<int> (2, 2, 61, 4) });
        }
    // Images beyond the destination's edges, and clips of several rectangles, some of one pixel.
    draws.push_back ({ 149, -40, -2, juce::Rectangle<int> (destWidth, destHeight) });
    draws.push_back ({ 149, 70, 6, juce::Rectangle<int> (destWidth, destHeight) });
    juce::RectangleList<int> pieces;
    for (const auto r : { juce::Rectangle<int> (0, 0, 1, 9), juce::Rectangle<int> (5, 1, 17, 2),
                          juce::Rectangle<int> (30, 3, 33, 3), juce::Rectangle<int> (90, 0, 60, 9) })
        pieces.add (r);
    draws.push_back ({ 149, 1, 1, pieces });
    draws.push_back ({ 100, 20, 2, pieces });

    std::minstd_rand random (7);
    for (const auto& draw : draws)
    {
        const auto source = randomImage (juce::Image::RGB, draw.sourceWidth, sourceHeight, random);
        auto dest = randomImage (juce::Image::ARGB, destWidth, destHeight, random);
        ASSERT_EQ (juce::Image::BitmapData (source, juce::Image::BitmapData::readOnly).pixelStride, 3);

        auto expected = pixelsOf (dest);
        const juce::Image::BitmapData sourcePixels (source, juce::Image::BitmapData::readOnly);
        const auto drawn = draw.clip.getBounds().getIntersection ({ draw.x, draw.y, draw.sourceWidth, sourceHeight });
        for (int y = drawn.getY(); y < drawn.getBottom(); ++y)
            for (int x = drawn.getX(); x < drawn.getRight(); ++x)
                if (draw.clip.containsPoint ({ x, y }) && dest.getBounds().contains (x, y))
                    expected[(size_t) (y * destWidth + x)].blend (
                        *reinterpret_cast<const juce::PixelRGB*> (sourcePixels.getPixelPointer (x - draw.x, y - draw.y)));

        {
            juce::Graphics g (dest);
            g.reduceClipRegion (draw.clip);
            g.drawImageAt (source, draw.x, draw.y);
        }

        const auto actual = pixelsOf (dest);
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ (actual[i].getNativeARGB(), expected[i].getNativeARGB())
                << draw.sourceWidth << " pixels wide at " << draw.x << ", " << draw.y << " under "
                << draw.clip.getBounds().toString() << ": pixel " << (int) i % destWidth << ", " << (int) i / destWidth;
    }
}

TEST (OpaqueColourFill, EveryPixelTheColourInsideTheShapeAndTheClip)
{
    constexpr int destWidth = 150, destHeight = 9;
    juce::RectangleList<int> pieces;
    for (const auto r : { juce::Rectangle<int> (0, 0, 1, 9), juce::Rectangle<int> (5, 1, 17, 2),
                          juce::Rectangle<int> (30, 3, 33, 3), juce::Rectangle<int> (90, 0, 60, 9) })
        pieces.add (r);
    const juce::RectangleList<int> clips[] = { juce::Rectangle<int> (destWidth, destHeight), juce::Rectangle<int> (2, 2, 61, 4), pieces };

    std::minstd_rand random (11);
    std::uniform_int_distribution<juce::uint32> rgb (0, 0xffffff);
    // Rows of lengths around the fast loop's threshold and vector widths, at odd offsets and
    // beyond the edges, filled as rectangles and as paths (the edge-table route). A path's edge
    // table covers its last column short where a clip or the image's right edge bounds it, as the
    // framework always has: paths only where neither does.
    for (const int width : { 1, 2, 15, 16, 17, 21, 31, 32, 33, 64, 65, 100, 147, 149, 150, 190 })
        for (const int x : { 0, 3, -20 })
            for (const auto& clip : clips)
                for (const bool asPath : { false, true })
                {
                    const juce::Rectangle<int> shape (x, 1, width, 6);
                    if (asPath && (&clip != &clips[0] || shape.getRight() >= destWidth))
                        continue;
                    const auto colour = juce::Colour (0xff000000u | rgb (random));
                    auto dest = randomImage (juce::Image::ARGB, destWidth, destHeight, random);
                    auto expected = pixelsOf (dest);
                    for (int y = 0; y < destHeight; ++y)
                        for (int px = 0; px < destWidth; ++px)
                            if (shape.contains (px, y) && clip.containsPoint ({ px, y }))
                                expected[(size_t) (y * destWidth + px)].set (colour.getPixelARGB());

                    {
                        juce::Graphics g (dest);
                        g.reduceClipRegion (clip);
                        g.setColour (colour);
                        if (asPath)
                        {
                            juce::Path path;
                            path.addRectangle (shape);
                            g.fillPath (path);
                        }
                        else
                        {
                            g.fillRect (shape);
                        }
                    }

                    const auto actual = pixelsOf (dest);
                    for (size_t i = 0; i < actual.size(); ++i)
                        ASSERT_EQ (actual[i].getNativeARGB(), expected[i].getNativeARGB())
                            << width << " pixels wide at " << x << (asPath ? " as a path" : " as a rectangle") << " under "
                            << clip.getBounds().toString() << ": pixel " << (int) i % destWidth << ", " << (int) i / destWidth;
                }
}
