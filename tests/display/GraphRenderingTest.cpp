#include "GraphTestSupport.h"
#include "RenderSupport.h"

#include "display/GraphGeometry.h"
#include "processor/UiProperties.h"
#include "support/ProcessorSeam.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace vorlen;
using vorlen::test::graphBackground;
using vorlen::test::over;
using vorlen::test::pixelIs;
using vorlen::test::render;

namespace
{
const juce::Colour mainCurve { 0xfff2f5ff };

BandSettings bell (float hz, float gain)
{
    BandSettings b;
    b.frequency = hz;
    b.gain = gain;
    return b;
}

// Pixels of a colour family: near the hue, bright and saturated.
bool looksLike (juce::Colour pixel, juce::Colour target)
{
    return std::abs (pixel.getRed() - target.getRed()) < 40 && std::abs (pixel.getGreen() - target.getGreen()) < 40
        && std::abs (pixel.getBlue() - target.getBlue()) < 40;
}

// The thin dashed curves blend with the background at their anti-aliased edges, so they are
// recognised by their hue: the left channel's is clearly blue, the main curve nearly white.
bool isLeftSumBlue (juce::Colour c)
{
    return c.getBlue() > 90 && c.getBlue() > c.getRed() + 30 && c.getBlue() > c.getGreen() + 10;
}

bool isMainCurveWhite (juce::Colour c)
{
    return c.getBrightness() > 0.85f && c.getSaturation() < 0.15f;
}

template <typename Predicate>
bool areaHas (const juce::Image& image, juce::Rectangle<int> area, Predicate&& matches)
{
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (matches (image.getPixelAt (x, y)))
                return true;
    return false;
}

struct GraphRendering : test::GraphFixture
{
};
}

TEST_F (GraphRendering, OneKilohertzLineSitsWhereTheMappingPutsIt)
{
    const auto image = render (display);
    const int x = (int) mapping().frequencyToX (1000.0);
    const int y = (int) mapping().plot.getY() + 30;

    EXPECT_TRUE (pixelIs (image, x, y, over (graphBackground, juce::Colours::white.withAlpha (0.1f))));
    EXPECT_TRUE (pixelIs (image, x - 1, y, graphBackground));
    EXPECT_TRUE (pixelIs (image, x + 1, y, graphBackground));

    // A gain line and a minor frequency line are fainter.
    const int gainLineY = (int) mapping().gainToY (-6.0);
    EXPECT_TRUE (pixelIs (image, (int) mapping().frequencyToX (15.0), gainLineY, over (graphBackground, juce::Colours::white.withAlpha (0.05f))));
    EXPECT_TRUE (pixelIs (image, (int) mapping().frequencyToX (300.0), y, over (graphBackground, juce::Colours::white.withAlpha (0.045f))));
}

TEST_F (GraphRendering, DotCarriesItsBandColourAtItsPosition)
{
    placeBand (0, bell (1000.0f, 6.0f));
    auto shelf = bell (200.0f, -4.0f);
    shelf.shape = shapeLowShelf;
    placeBand (4, shelf);

    const auto image = render (display);
    for (const int slot : { 0, 4 })
    {
        const auto dot = dotOf (slot);
        // Left of the slot number, inside the 15-pixel dot.
        EXPECT_TRUE (pixelIs (image, (int) dot.x - 5, (int) dot.y, graph::bandColour (slot), 8)) << slot;
        // Outside the dot and its shadow ring there is no band colour any more.
        EXPECT_FALSE (looksLike (image.getPixelAt ((int) dot.x - 16, (int) dot.y - 16), graph::bandColour (slot))) << slot;
    }
}

TEST_F (GraphRendering, DisabledBandIsHollowDimAndLeftOutOfTheSum)
{
    auto band = bell (1000.0f, 9.0f);
    band.enabled = false;
    placeBand (1, band);

    const auto image = render (display);
    const auto dot = dotOf (1);
    const auto inside = image.getPixelAt ((int) dot.x - 4, (int) dot.y);
    EXPECT_LT (inside.getBrightness(), 0.2f) << inside.toDisplayString (true);
    EXPECT_FALSE (looksLike (inside, graph::bandColour (1)));

    // The main curve stays on the 0 dB line under the band.
    const int x = (int) mapping().frequencyToX (1000.0);
    EXPECT_TRUE (pixelIs (image, x, (int) std::round (mapping().gainToY (0.0)), mainCurve, 12));
}

TEST_F (GraphRendering, LeftBandDrawsTheDashedChannelCurvesAndLeavesTheMainCurve)
{
    auto band = bell (1000.0f, 9.0f);
    const int x = (int) mapping().frequencyToX (1000.0);
    const int peakY = (int) std::round (mapping().gainToY (9.0));
    const int zeroY = (int) std::round (mapping().gainToY (0.0));

    // Right of the dot, down the curve's flank.
    const juce::Rectangle<int> flank (x + 12, peakY - 2, 40, 30);

    placeBand (1, band);
    auto image = render (display);
    EXPECT_FALSE (areaHas (image, flank, isLeftSumBlue));
    EXPECT_TRUE (areaHas (image, flank, isMainCurveWhite));

    band.placement = placeLeft;
    placeBand (1, band);
    image = render (display);
    EXPECT_TRUE (areaHas (image, flank, isLeftSumBlue));
    EXPECT_FALSE (areaHas (image, flank, isMainCurveWhite));
    EXPECT_TRUE (pixelIs (image, x, zeroY, mainCurve, 12));
}

TEST_F (GraphRendering, CurvesOfBandsBeyondTheRangeAreCutAtThePlot)
{
    placeBand (0, bell (1000.0f, 30.0f));
    const auto image = render (display);
    const int x = (int) mapping().frequencyToX (1000.0);
    // Above the plot (in the top margin) nothing of the curve shows.
    EXPECT_TRUE (pixelIs (image, x, 2, graphBackground));
}

TEST_F (GraphRendering, RepaintsOnlyWhenSomethingDrawnChanged)
{
    placeBand (0, bell (1000.0f, 3.0f));
    EXPECT_FALSE (display.refresh()) << "a tick without changes, analyzers frozen";

    processor.setBandParameter (0, params::gain, 4.0f);
    EXPECT_TRUE (display.refresh()) << "gain change";
    EXPECT_FALSE (display.refresh());

    processor.setBandParameter (0, params::threshold, -12.0f);
    EXPECT_FALSE (display.refresh()) << "the threshold is not drawn";

    setGlobal ("gainQ", 1.0f);
    EXPECT_TRUE (display.refresh()) << "gain-Q";

    processor.setSoloBand (0);
    EXPECT_TRUE (display.refresh()) << "solo";

    processor.setUiProperty (ui::range.name, 3);
    EXPECT_TRUE (display.refresh()) << "display range";
    EXPECT_FALSE (display.refresh());
}

// The graph keeps a copy of the view settings: every way they change reaches it, a write from
// the editor and a state the host restores alike, before any refresh.
TEST_F (GraphRendering, ViewSettingsFollowWritesAndRestoredStates)
{
    processor.setUiProperty (ui::range.name, 3);
    EXPECT_EQ (mapping().rangeDb, 30.0);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    processor.setUiProperty (ui::range.name, 0);
    EXPECT_EQ (mapping().rangeDb, 3.0);
    test::ProcessorSeam::removeUiProperty (processor, ui::range.name);
    EXPECT_EQ (mapping().rangeDb, 12.0) << "the default";

    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (mapping().rangeDb, 30.0);
}

TEST_F (GraphRendering, ModeSwitchRedrawsABrickwallCut)
{
    BandSettings cut;
    cut.shape = shapeHighCut;
    cut.slope = slopeBrickwall;
    cut.frequency = 5000.0f;
    placeBand (0, cut);

    setGlobal ("mode", 2.0f);
    EXPECT_TRUE (display.refresh());
    setGlobal ("mode", 1.0f);
    EXPECT_TRUE (display.refresh());
}

TEST_F (GraphRendering, HintShowsOnlyWithoutBands)
{
    const auto centre = mapping().plot.getCentre().toInt();
    const auto hasHintText = [&] (const juce::Image& image) {
        for (int x = centre.x - 120; x < centre.x + 120; ++x)
            for (int y = centre.y + 4; y < centre.y + 28; ++y) // below the main curve on the 0 dB line
                if (image.getPixelAt (x, y).getBrightness() > 0.35f && image.getPixelAt (x, y).getBlue() > 110)
                    return true;
        return false;
    };
    EXPECT_TRUE (hasHintText (render (display)));

    placeBand (0, bell (40.0f, 0.0f));
    EXPECT_FALSE (hasHintText (render (display)));
}

// The curves are a cached image: each change they show must still reach the screen, painted
// straight after the change and from the image made on the next paint, and a new size or scale
// must not reuse an image made for the old one. The image is blitted only where it holds
// anything, so the second paint must show all that the first drew.
TEST_F (GraphRendering, CachedLayersFollowBandsHoverRangeSizeAndScale)
{
    // The first paint after a change draws the layers directly, the second from their images.
    const auto renderTwice = [&] (float scale = 1.0f) {
        std::array<juce::Image, 2> images;
        for (auto& image : images)
        {
            image = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) display.getWidth() * scale),
                                 juce::roundToInt ((float) display.getHeight() * scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            display.paintEntireComponent (g, true);
        }
        return images;
    };

    const int x = (int) mapping().frequencyToX (1000.0);
    // Just right of the dot, where the curve is still near the band's gain.
    const auto mainCurveAt = [&] (const juce::Image& image, double db) {
        const int y = (int) std::round (mapping().gainToY (db));
        return areaHas (image, { x + 12, y - 8, 3, 17 }, isMainCurveWhite);
    };

    placeBand (0, bell (1000.0f, 6.0f));
    for (const auto& image : renderTwice())
        EXPECT_TRUE (mainCurveAt (image, 6.0));

    placeBand (0, bell (1000.0f, -6.0f));
    for (const auto& image : renderTwice())
    {
        EXPECT_TRUE (mainCurveAt (image, -6.0)) << "band change";
        EXPECT_FALSE (mainCurveAt (image, 6.0));
    }

    // Bands over the whole plot, the main curve and their fills reaching into most of it.
    for (int slot = 1; slot < 8; ++slot)
        placeBand (slot, bell (40.0f * std::pow (2.2f, (float) slot), slot % 2 == 0 ? 9.0f : -9.0f));
    for (const float scale : { 1.0f, 1.5f })
    {
        const auto [direct, cached] = renderTwice (scale);
        int largestDifference = 0;
        for (int row = 0; row < direct.getHeight(); ++row)
            for (int column = 0; column < direct.getWidth(); ++column)
            {
                const auto a = direct.getPixelAt (column, row), b = cached.getPixelAt (column, row);
                largestDifference = std::max ({ largestDifference, std::abs (a.getRed() - b.getRed()),
                                                std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
            }
        // Blending through the image rounds translucent pixels by a level or two; a part of the
        // image left out would miss a curve's whole brightness.
        EXPECT_LE (largestDifference, 3) << "scale " << scale;
    }
    for (int slot = 1; slot < 8; ++slot)
        processor.setBand (slot, {});
    display.refresh();

    // Inside the band's fill, between its curve and the 0 dB line: the fill brightens under the pointer.
    const juce::Point<int> insideFill { x + 3, (int) mapping().gainToY (-3.0) };
    display.selectOnly (-1);
    move (mapping().plot.getTopLeft() + juce::Point<float> (5.0f, 5.0f));
    const auto plain = renderTwice();
    move (dotOf (0));
    const auto hovered = renderTwice();
    for (size_t i = 0; i < 2; ++i)
        EXPECT_GT (hovered[i].getPixelAt (insideFill.x, insideFill.y).getBrightness(),
                   plain[i].getPixelAt (insideFill.x, insideFill.y).getBrightness() + 0.01f)
            << "hover, paint " << i;

    processor.setUiProperty (ui::range.name, 3);
    for (const auto& image : renderTwice())
        EXPECT_TRUE (mainCurveAt (image, -6.0)) << "display range, before any refresh";

    const auto size = display.getBounds();
    display.setSize (size.getWidth() - 300, size.getHeight());
    const int narrowX = (int) mapping().frequencyToX (1000.0);
    ASSERT_LT (narrowX, x - 100);
    for (const auto& image : renderTwice())
    {
        const int y = (int) std::round (mapping().gainToY (-6.0));
        EXPECT_TRUE (areaHas (image, { narrowX + 12, y - 8, 3, 17 }, isMainCurveWhite)) << "resize";
        EXPECT_FALSE (mainCurveAt (image, -6.0));
    }
    display.setBounds (size);

    const int lineY = 2 * (int) (mapping().plot.getY() + 30);
    const auto line = over (graphBackground, juce::Colours::white.withAlpha (0.1f));
    for (const auto& doubled : renderTwice (2.0f))
    {
        EXPECT_TRUE (pixelIs (doubled, 2 * x, lineY, line)) << "the 1 kHz line at 200 %";
        EXPECT_TRUE (pixelIs (doubled, 2 * x + 1, lineY, line));
        EXPECT_TRUE (pixelIs (doubled, 2 * x - 1, lineY, graphBackground)) << "sharp: nothing beside the line";
    }
}

// With no band, the hint sits just below the 0 dB line, in both languages, instead of being
// struck through by it.
TEST_F (GraphRendering, EmptyGraphHintSitsJustBelowTheZeroLine)
{
    for (const auto language : { Language::english, Language::spanish })
    {
        display.setLanguage (language);
        display.refresh();
        const auto image = render (display);
        const int zeroY = juce::roundToInt (mapping().gainToY (0.0));
        const int centreX = juce::roundToInt (mapping().plot.getCentreX());

        // The hint's letters are much brighter than the faint grid lines around them.
        const auto letterPixels = [&] (int top, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = centreX - 150; x < centreX + 150; ++x)
                    count += image.getPixelAt (x, y).getRed() > 0x38 ? 1 : 0;
            return count;
        };
        EXPECT_EQ (letterPixels (zeroY - 20, zeroY - 2), 0) << "nothing of the hint above the line";
        EXPECT_GT (letterPixels (zeroY + 3, zeroY + 30), 150) << "the hint below it";
    }
}
