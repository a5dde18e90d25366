// The blend of premultiplied ARGB pixels over RGB ones against the framework's own pixel blend,
// on every instruction set: every pixel must come out the same, bit for bit.
#include "support/InstructionSets.h"

#include "display/PixelBlend.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vorlen;

namespace
{
// Premultiplied pixels as a layer's image holds them: runs of clear pixels (whole vectors of them
// are skipped) and of translucent black (a line's shadow), opaque pixels, translucent ones, and
// some whose channels exceed their alpha, which the blend clamps at 255.
std::vector<juce::PixelARGB> layerPixels (int count, std::minstd_rand& random)
{
    std::uniform_int_distribution<int> byte (0, 255), kind (0, 9);
    std::vector<juce::PixelARGB> pixels ((size_t) count);
    for (int i = 0; i < count;)
    {
        const int k = kind (random);
        const bool clear = k < 2, shadow = k == 2;
        const int run = clear || shadow ? 1 + byte (random) % 80 : 1;
        for (int j = 0; j < run && i < count; ++j, ++i)
        {
            const auto alpha = (juce::uint8) (clear ? 0 : k == 3 ? 255 : byte (random));
            const auto channel = [&] {
                return (juce::uint8) (clear || shadow ? 0 : k == 4 ? byte (random) : byte (random) % (alpha + 1));
            };
            pixels[(size_t) i] = juce::PixelARGB (alpha, channel(), channel(), channel());
        }
    }
    return pixels;
}

// Rows of random opaque pixels, of lengths around whole vectors (sixteen pixels and the widest
// instruction set's 64) and long ones, from odd starting pixels, blended by `blend` over pixels
// `start` to `start + count`, against the framework's blend of `over (i)` over each pixel i, on
// every instruction set.
template <typename Over, typename Blend>
void expectTheFrameworksBlend (Over&& over, Blend&& blend)
{
    for (const auto target : test::kernelTargets())
    {
        test::ForcedTarget forced (target);
        std::minstd_rand random (11);
        std::uniform_int_distribution<int> byte (0, 255);
        for (const int count : { 0, 1, 7, 15, 16, 17, 31, 47, 63, 64, 65, 127, 129, 191, 193, 1000, 2448 })
            for (const int start : { 0, 1, 5 })
            {
                std::vector<juce::PixelRGB> expected ((size_t) (start + count));
                for (auto& p : expected)
                    p.setARGB (255, (juce::uint8) byte (random), (juce::uint8) byte (random), (juce::uint8) byte (random));
                auto blended = expected;

                for (int i = start; i < start + count; ++i)
                    expected[(size_t) i].blend (over (i));
                blend (reinterpret_cast<std::uint8_t*> (blended.data() + start), start, count);

                for (int i = 0; i < start + count; ++i)
                {
                    const auto a = expected[(size_t) i], b = blended[(size_t) i];
                    ASSERT_TRUE (a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue())
                        << hwy::TargetName (target) << ", " << count << " pixels from " << start << ", pixel " << i;
                }
            }
    }
}
} // namespace

TEST (PixelBlend, RowsBlendAsTheFrameworkBlendsThem)
{
    std::minstd_rand random (5);
    const auto layer = layerPixels (2448 + 5, random);
    expectTheFrameworksBlend ([&] (int i) { return layer[(size_t) i]; },
                              [&] (std::uint8_t* rgb, int start, int count) {
                                  pixelblend::blendOverRgb (rgb, reinterpret_cast<const std::uint8_t*> (layer.data() + start), count);
                              });
}

TEST (PixelBlend, OneColourBlendsAsTheFrameworkBlendsIt)
{
    // Opaque, the analyzer's translucent fills, clear, and channels beyond their alpha.
    for (const auto colour : { juce::PixelARGB (255, 200, 30, 90), juce::PixelARGB (0x47, 0x19, 0x1c, 0x24),
                               juce::PixelARGB (0x0f, 0x0e, 0x02, 0x05), juce::PixelARGB (0, 0, 0, 0),
                               juce::PixelARGB (40, 250, 120, 255) })
        expectTheFrameworksBlend ([&] (int) { return colour; },
                                  [&] (std::uint8_t* rgb, int, int count) {
                                      pixelblend::blendColourOverRgb (rgb, reinterpret_cast<const std::uint8_t*> (&colour), count);
                                  });
}
