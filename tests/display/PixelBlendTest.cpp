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
} // namespace

TEST (PixelBlend, EveryInstructionSetBlendsAsTheFrameworkDoes)
{
    for (const auto target : test::kernelTargets())
    {
        test::ForcedTarget forced (target);
        std::minstd_rand random (11);
        std::uniform_int_distribution<int> byte (0, 255);
        // Short rows, rows around whole vectors and long ones, from odd starting pixels.
        for (const int count : { 0, 1, 7, 31, 63, 64, 65, 127, 129, 1000, 2448 })
            for (const int start : { 0, 1, 5 })
            {
                const auto over = layerPixels (start + count, random);
                std::vector<juce::PixelRGB> expected ((size_t) (start + count));
                for (auto& p : expected)
                    p.setARGB (255, (juce::uint8) byte (random), (juce::uint8) byte (random), (juce::uint8) byte (random));
                auto blended = expected;

                for (int i = start; i < start + count; ++i)
                    expected[(size_t) i].blend (over[(size_t) i]);
                pixelblend::blendOverRgb (reinterpret_cast<std::uint8_t*> (blended.data() + start),
                                          reinterpret_cast<const std::uint8_t*> (over.data() + start), count);

                for (int i = 0; i < start + count; ++i)
                {
                    const auto a = expected[(size_t) i], b = blended[(size_t) i];
                    ASSERT_TRUE (a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue())
                        << hwy::TargetName (target) << ", " << count << " pixels from " << start << ", pixel " << i;
                }
            }
    }
}
