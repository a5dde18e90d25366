#include "RenderSupport.h"

#include "editor/look/ChassisPainting.h"
#include "editor/look/QuorvaLookAndFeel.h"

using namespace vorlen;
using vorlen::test::over;
using vorlen::test::paintInto;
using vorlen::test::pixelIs;

namespace
{
struct Chassis : testing::Test
{
    QuorvaLookAndFeel lookAndFeel { productAccents };
    const juce::Colour background = juce::Colours::black;
};
}

TEST_F (Chassis, BodyDarkensDownwardsWithAnEdgeOutline)
{
    const auto image = paintInto (400, 200, [] (juce::Graphics& g) { drawChassis (g, { 0.0f, 0.0f, 400.0f, 200.0f }, 14.0f); });
    EXPECT_TRUE (pixelIs (image, 20, 190, juce::Colour (0xff14161f)));           // below 0.6 of the height, off the sheen
    EXPECT_TRUE (pixelIs (image, 200, 0, over (juce::Colours::black, juce::Colour (0xff2a2e3d)), 40)); // outline
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colours::black));                  // outside the rounded corner
    EXPECT_GT (image.getPixelAt (390, 10).getBrightness(), image.getPixelAt (20, 190).getBrightness()); // lighter at the top
}

TEST_F (Chassis, RailsStraddleTheEdgesWithRungsEverySixPixels)
{
    const auto image = paintInto (200, 120, [] (juce::Graphics& g) { drawRackRails (g, { 20.0f, 0.0f, 160.0f, 120.0f }); });
    // Left rail: x 12..28, from y 10; rungs at 13..16, 19..22, ...; right rail around x 180.
    for (const int x : { 20, 180 })
    {
        EXPECT_TRUE (pixelIs (image, x, 14, juce::Colour (0xff1c1f2b))) << x;
        EXPECT_TRUE (pixelIs (image, x, 17, juce::Colour (0xff0a0b10))) << x;
        EXPECT_TRUE (pixelIs (image, x, 20, juce::Colour (0xff1c1f2b))) << x;
        EXPECT_TRUE (pixelIs (image, x, 5, juce::Colours::black)) << x; // above the rail
    }
    EXPECT_TRUE (pixelIs (image, 100, 50, juce::Colours::black)); // nothing between the rails
}

TEST_F (Chassis, ScrewsSitInTheFourCornersAtTheInset)
{
    const auto image = paintInto (300, 200, [] (juce::Graphics& g) { drawScrews (g, { 0.0f, 0.0f, 300.0f, 200.0f }, 12.0f); });
    for (const auto corner : { juce::Point<int> (12, 12), { 275, 12 }, { 12, 175 }, { 275, 175 } })
    {
        // The lit upper left of the head, and nothing just outside its box.
        EXPECT_GT (image.getPixelAt (corner.x + 6, corner.y + 2).getBrightness(), 0.2f) << corner.toString();
        EXPECT_TRUE (pixelIs (image, corner.x - 2, corner.y + 6, juce::Colours::black)) << corner.toString();
        EXPECT_TRUE (pixelIs (image, corner.x + 15, corner.y + 6, juce::Colours::black)) << corner.toString();
    }
    EXPECT_TRUE (pixelIs (image, 150, 100, juce::Colours::black));
}

TEST_F (Chassis, PanelFramesArePlainOrAccentTinted)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 200.0f, 100.0f);
    const auto plain = paintInto (200, 100, [&] (juce::Graphics& g) { drawPanelFrame (g, area, 8.0f); });
    const auto accent = paintInto (200, 100, [&] (juce::Graphics& g) { drawPanelFrame (g, area, 8.0f, juce::Colour (productAccents.deep)); });
    EXPECT_TRUE (pixelIs (plain, 100, 50, over (background, juce::Colours::white.withAlpha (0.015f))));
    EXPECT_TRUE (pixelIs (accent, 100, 50, over (background, juce::Colour (0xffd9467f).withAlpha (0.1f))));
    EXPECT_GT (accent.getPixelAt (100, 0).getRed(), plain.getPixelAt (100, 0).getRed()); // tinted outline
}

TEST_F (Chassis, OverlayFrameIsNearlyOpaqueWithAnAccentOutline)
{
    const auto image = paintInto (200, 100, [] (juce::Graphics& g) { drawOverlayFrame (g, { 0.0f, 0.0f, 200.0f, 100.0f }, juce::Colour (productAccents.light)); },
                                  juce::Colours::white);
    EXPECT_TRUE (pixelIs (image, 100, 50, over (juce::Colours::white, juce::Colour (0xf20b0d16))));
    const auto edge = image.getPixelAt (100, 0);
    EXPECT_GT (edge.getRed() - edge.getGreen(), 30);
}

TEST_F (Chassis, EmptyAndTinyAreasPaintWithoutFault)
{
    const auto image = paintInto (40, 40, [] (juce::Graphics& g)
                                  {
                                      for (const auto area : { juce::Rectangle<float>(), juce::Rectangle<float> (5.0f, 5.0f, 0.5f, 0.5f) })
                                      {
                                          drawChassis (g, area, 14.0f);
                                          drawRackRails (g, area);
                                          drawScrews (g, area, 12.0f);
                                          drawPanelFrame (g, area, 8.0f, juce::Colour (productAccents.deep));
                                          drawOverlayFrame (g, area, juce::Colour (productAccents.light));
                                      }
                                  });
    EXPECT_EQ (image.getWidth(), 40);
}
