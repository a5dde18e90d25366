#include "editor/look/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

using namespace vorlen;

TEST (EmbeddedResources, HeaderImagesDecodeAtTheirSizesWithTransparency)
{
    const struct
    {
        embedded::Data data;
        int width, height;
    } cases[] = {
        { embedded::logoImage(), 900, 1017 },
        { embedded::wordmarkImage(), 895, 232 },
    };
    for (const auto& c : cases)
    {
        const auto image = juce::ImageFileFormat::loadFrom (c.data.bytes, c.data.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getPixelAt (0, image.getHeight() - 1).getAlpha(), 0);

        // Drawn in the pink family: somewhere the artwork is opaque and red-dominant.
        bool pink = false;
        for (int y = 0; y < image.getHeight() && ! pink; y += 7)
            for (int x = 0; x < image.getWidth() && ! pink; x += 7)
            {
                const auto p = image.getPixelAt (x, y);
                pink = p.getAlpha() == 255 && p.getRed() > 200 && p.getRed() - p.getGreen() > 60;
            }
        EXPECT_TRUE (pink);
    }
}

TEST (EmbeddedResources, FontFilesAreTrueType)
{
    for (const auto& font : { embedded::bodyFontFile(), embedded::displayFontFile() })
    {
        ASSERT_GT (font.size, 4u);
        const auto* bytes = static_cast<const unsigned char*> (font.bytes);
        EXPECT_EQ (bytes[0], 0x00); // sfnt version 1.0 of TrueType outlines
        EXPECT_EQ (bytes[1], 0x01);
        EXPECT_EQ (bytes[2], 0x00);
        EXPECT_EQ (bytes[3], 0x00);
    }
}
