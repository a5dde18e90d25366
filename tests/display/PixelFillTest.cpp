// The analyzer's fills and lines drawn straight into an opaque image's pixels: every pixel must
// come out as the framework's Graphics draws the same path, colour and transform under the same
// clip, bit for bit, at the scales the editor draws at.
#include "display/PixelFill.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
constexpr int width = 240, height = 120;

juce::Image randomImage (std::minstd_rand& random)
{
    std::uniform_int_distribution<int> byte (0, 255);
    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * pixels.pixelStride; ++x)
            pixels.getLinePointer (y)[x] = (juce::uint8) byte (random);
    return image;
}

std::vector<juce::uint8> bytesOf (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::vector<juce::uint8> bytes;
    for (int y = 0; y < image.getHeight(); ++y)
        bytes.insert (bytes.end(), data.getLinePointer (y), data.getLinePointer (y) + width * data.pixelStride);
    return bytes;
}

// A jagged line across the plot, as a noisy spectrum is: steep rises and falls between
// neighbours, flat stretches, and peaks that reach the clip's edges.
juce::Path spectrumLike (std::minstd_rand& random, float plotWidth, float plotHeight)
{
    std::uniform_real_distribution<float> level (-0.1f * plotHeight, 1.1f * plotHeight);
    juce::Path path;
    path.startNewSubPath (0.0f, level (random));
    for (float x = 1.3f; x < plotWidth; x += 1.3f)
        path.lineTo (x, level (random));
    return path;
}

juce::Path closedBelow (juce::Path line, float plotWidth, float plotHeight)
{
    line.lineTo (plotWidth, plotHeight);
    line.lineTo (0.0f, plotHeight);
    line.closeSubPath();
    return line;
}

struct Case
{
    const char* name;
    juce::AffineTransform toImage;
};
} // namespace

TEST (PixelFill, FillsAndLinesAsTheFrameworksGraphics)
{
    // Plot units to pixels: whole pixels at 100 and 200 %, half pixels at 150 %, at an offset.
    const Case cases[] = {
        { "100 %", juce::AffineTransform::translation (-4.0f, -8.0f) },
        { "150 %", juce::AffineTransform::translation (-4.0f, -8.0f).scaled (1.5f) },
        { "200 %", juce::AffineTransform::translation (-4.0f, -8.0f).scaled (2.0f) },
        { "half-pixel offset", juce::AffineTransform::translation (-3.5f, -7.5f) },
    };
    const auto colour = juce::Colour (0xbf3a8fd0);
    const auto gradient = juce::ColourGradient::vertical (juce::Colour (0x593a8fd0), 8.0f, juce::Colour (0x0f3a8fd0), 60.0f);
    const juce::PathStrokeType thick (1.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType thin (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    std::minstd_rand random (46);
    for (const auto& c : cases)
        for (const auto clip : { juce::Rectangle<int> (0, 0, width, height), juce::Rectangle<int> (7, 30, 200, 81) })
        {
            const float scale = std::sqrt (c.toImage.getDeterminant());
            const float plotWidth = (float) width / scale, plotHeight = (float) height / scale;
            const auto line = spectrumLike (random, plotWidth + 8.0f, plotHeight + 8.0f);
            const auto area = closedBelow (line, plotWidth + 8.0f, plotHeight + 8.0f);

            struct Draw
            {
                const char* name;
                std::function<void (juce::Image&)> ours;
                std::function<void (juce::Graphics&)> framework;
            };
            const Draw draws[] = {
                { "solid fill", [&] (juce::Image& i) { vorlen::pixelfill::fill (i, clip, area, c.toImage, colour); },
                  [&] (juce::Graphics& g) { g.setColour (colour); g.fillPath (area); } },
                { "gradient fill", [&] (juce::Image& i) { vorlen::pixelfill::fill (i, clip, area, c.toImage, gradient); },
                  [&] (juce::Graphics& g) { g.setGradientFill (gradient); g.fillPath (area); } },
                { "line", [&] (juce::Image& i) { vorlen::pixelfill::stroke (i, clip, line, thick, c.toImage, colour); },
                  [&] (juce::Graphics& g) { g.setColour (colour); g.strokePath (line, thick); } },
                { "thin line", [&] (juce::Image& i) { vorlen::pixelfill::stroke (i, clip, line, thin, c.toImage, colour); },
                  [&] (juce::Graphics& g) { g.setColour (colour); g.strokePath (line, thin); } },
            };
            for (const auto& draw : draws)
            {
                auto ours = randomImage (random);
                auto expected = ours.createCopy();
                draw.ours (ours);
                {
                    juce::Graphics g (expected);
                    g.reduceClipRegion (clip);
                    g.addTransform (c.toImage);
                    draw.framework (g);
                }
                EXPECT_TRUE (bytesOf (ours) == bytesOf (expected)) << c.name << ", " << draw.name << ", clip " << clip.toString();
            }
        }
}
