#include "RenderSupport.h"

#include "editor/look/QuorvaLookAndFeel.h"

#include <cmath>

using namespace vorlen;
using vorlen::test::over;
using vorlen::test::paintInto;
using vorlen::test::pixelIs;
using vorlen::test::render;

namespace
{
// Pink and not grey: the accent family has far more red than green.
bool isAccent (juce::Colour c)
{
    return c.getRed() > 120 && c.getRed() - c.getGreen() > 40;
}

struct LookAndFeel : testing::Test
{
    QuorvaLookAndFeel lookAndFeel { productAccents };
};
}

TEST_F (LookAndFeel, SetsItsAccentsAndTheFrameworkColours)
{
    EXPECT_EQ (lookAndFeel.findColour ((int) Accent::light), juce::Colour (0xffffa8cc));
    EXPECT_EQ (lookAndFeel.findColour ((int) Accent::deep), juce::Colour (0xffd9467f));
    EXPECT_EQ (lookAndFeel.findColour ((int) Accent::mid), juce::Colour (0xffee77a5));

    const std::pair<int, juce::Colour> expected[] = {
        { juce::ResizableWindow::backgroundColourId, colourWindow },
        { juce::Label::textColourId, colourText },
        { juce::ComboBox::backgroundColourId, colourControl },
        { juce::ComboBox::textColourId, colourText },
        { juce::ComboBox::outlineColourId, colourDim },
        { juce::PopupMenu::backgroundColourId, colourControl },
        { juce::PopupMenu::textColourId, colourText },
        { juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffd9467f) },
        { juce::Slider::textBoxTextColourId, colourText },
        { juce::Slider::textBoxBackgroundColourId, colourControl },
        { juce::Slider::textBoxOutlineColourId, colourDim },
        { juce::TextButton::textColourOffId, colourText },
        { juce::TextButton::textColourOnId, colourWindow },
    };
    for (const auto& [id, colour] : expected)
        EXPECT_EQ (lookAndFeel.findColour (id), colour) << std::hex << id;
}

// Two windows with different accent families paint each in its own, whichever was made last; a
// component sets shades for everything inside it; one outside any of them paints in the
// product's family.
TEST_F (LookAndFeel, EachWindowPaintsInItsOwnAccents)
{
    QuorvaLookAndFeel blue ({ 0xffa6f0ff, 0xff3d7bff, 0xff7fa8ff });
    juce::Component pinkWindow, blueWindow, strip, knob, loose;
    pinkWindow.setLookAndFeel (&lookAndFeel);
    blueWindow.setLookAndFeel (&blue);
    pinkWindow.addChildComponent (strip);
    strip.addChildComponent (knob);

    EXPECT_EQ (accentOf (pinkWindow, Accent::deep), juce::Colour (0xffd9467f));
    EXPECT_EQ (accentOf (blueWindow, Accent::deep), juce::Colour (0xff3d7bff));
    EXPECT_EQ (accentOf (knob, Accent::mid), juce::Colour (0xffee77a5));

    strip.setColour ((int) Accent::mid, juce::Colours::green);
    EXPECT_EQ (accentOf (knob, Accent::mid), juce::Colours::green);
    EXPECT_EQ (accentOf (knob, Accent::light), juce::Colour (0xffffa8cc)) << "the shades not set come from the window";
    EXPECT_EQ (accentOf (pinkWindow, Accent::mid), juce::Colour (0xffee77a5));

    EXPECT_EQ (accentOf (loose, Accent::light), juce::Colour (productAccents.light));
    pinkWindow.setLookAndFeel (nullptr);
    blueWindow.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeel, FontsComeFromTheEmbeddedTypefaces)
{
    juce::Label label ({}, "caption");
    label.setFont (juce::Font (30.0f));
    juce::TextButton button ("button");
    juce::ComboBox box;

    struct Case
    {
        juce::Font font;
        const char* family;
        float height;
    };
    const Case cases[] = {
        { lookAndFeel.getDisplayFont (24.0f), "VT323", 24.0f },
        { lookAndFeel.getBodyFont (11.0f), "Chakra Petch", 11.0f },
        { lookAndFeel.getLabelFont (label), "Chakra Petch", 15.0f }, // whatever the label's own font
        { lookAndFeel.getTextButtonFont (button, 40), "VT323", 18.0f },
        { lookAndFeel.getComboBoxFont (box), "VT323", 20.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefaceName(), c.family);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_GT (c.font.getStringWidthFloat ("VORLEN"), 0.0f);
    }
}

TEST (LookAndFeelFonts, FontFilesThatDoNotLoadFallBackToTheDefaultTypeface)
{
    const char garbage[] = "not a font file at all, just some bytes";
    const QuorvaLookAndFeel::FontFiles broken[] = {
        { { garbage, sizeof (garbage) }, { garbage, sizeof (garbage) } },
        { { nullptr, 0 }, { garbage, 0 } },
    };
    for (const auto& files : broken)
    {
        QuorvaLookAndFeel lookAndFeel (productAccents, files);
        for (const auto& font : { lookAndFeel.getDisplayFont (20.0f), lookAndFeel.getBodyFont (20.0f) })
        {
            EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
            EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
            EXPECT_GT (font.getStringWidthFloat ("REC"), 0.0f); // the fallback really draws
        }
    }
}

TEST (LookAndFeelFonts, MakeFontUsesTheTypefaceWhenThereIsOne)
{
    EXPECT_EQ (QuorvaLookAndFeel::makeFont (nullptr, 13.0f).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    const QuorvaLookAndFeel lookAndFeel (productAccents);
    const auto typeface = lookAndFeel.getDisplayFont (10.0f).getTypefacePtr();
    const auto font = QuorvaLookAndFeel::makeFont (typeface, 13.0f);
    EXPECT_EQ (font.getTypefaceName(), "VT323");
    EXPECT_FLOAT_EQ (font.getHeight(), 13.0f);
}

TEST (BypassLamp, ReadsBypassSteadyOrRecBreathing)
{
    EXPECT_EQ (QuorvaLookAndFeel::lampText (true), "BYPASS");
    EXPECT_EQ (QuorvaLookAndFeel::lampText (false), "REC");

    const double quarter = juce::MathConstants<double>::halfPi / 0.003; // sin = 1
    const struct
    {
        bool bypassed;
        double ms;
        float alpha;
    } cases[] = {
        { true, 0.0, 1.0f }, { true, quarter * 3.0, 1.0f },
        { false, 0.0, 0.55f }, { false, quarter, 1.0f }, { false, quarter * 3.0, 0.1f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (QuorvaLookAndFeel::lampAlpha (c.bypassed, c.ms), c.alpha, 1e-5) << c.bypassed << " " << c.ms;
}

TEST_F (LookAndFeel, BypassSwitchLampIsWarningWhenRecordingAndDimWhenBypassed)
{
    juce::ToggleButton bypass;
    bypass.setLookAndFeel (&lookAndFeel);
    bypass.setSize (110, 40);

    // Over transparency the lamp's pixel keeps its colour; only its alpha breathes.
    bypass.setToggleState (false, juce::dontSendNotification);
    auto lamp = render (bypass, juce::Colours::transparentBlack).getPixelAt (20, 20);
    EXPECT_NEAR (lamp.getRed(), colourWarning.getRed(), 12);
    EXPECT_NEAR (lamp.getGreen(), colourWarning.getGreen(), 12);
    EXPECT_NEAR (lamp.getBlue(), colourWarning.getBlue(), 12);
    EXPECT_GE (lamp.getFloatAlpha(), 0.09f);

    bypass.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (render (bypass), 20, 20, colourDim));
    bypass.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeel, TextButtonBackgroundFollowsItsState)
{
    juce::TextButton button;
    button.setSize (60, 24);
    const struct
    {
        bool highlighted, down;
        juce::Colour fill;
    } cases[] = {
        { false, false, colourControl },
        { true, false, colourControl.brighter (0.2f) },
        { true, true, juce::Colour (0xffd9467f) },
    };
    for (const auto& c : cases)
    {
        const auto image = paintInto (60, 24, [&] (juce::Graphics& g)
                                      { lookAndFeel.drawButtonBackground (g, button, juce::Colours::green, c.highlighted, c.down); });
        EXPECT_TRUE (pixelIs (image, 30, 12, c.fill));
        EXPECT_TRUE (pixelIs (image, 0, 12, colourDim));
        EXPECT_TRUE (pixelIs (image, 59, 12, colourDim));
    }
}

TEST_F (LookAndFeel, ComboBoxHasControlFillDimOutlineAndAccentArrow)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 24);
    const auto image = render (box);
    EXPECT_TRUE (pixelIs (image, 111, 11, juce::Colour (0xffffa8cc))); // inside the arrow
    EXPECT_TRUE (pixelIs (image, 5, 12, colourControl));
    EXPECT_TRUE (pixelIs (image, 0, 12, colourDim));
    EXPECT_TRUE (pixelIs (image, 119, 12, colourDim));
    box.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeel, FaderFillsFromTheBottomToTheCapAndMarksZero)
{
    const auto fader = [this] (double minimum, double value)
    {
        auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider->setLookAndFeel (&lookAndFeel);
        slider->setRange (minimum, 12.0);
        slider->setValue (value);
        slider->setSize (30, 160);
        return slider;
    };

    auto bipolar = fader (-12.0, 6.0);
    const auto image = render (*bipolar);
    const int cap = juce::roundToInt (bipolar->getPositionOfValue (6.0));
    const int zero = juce::roundToInt (bipolar->getPositionOfValue (0.0));
    const int bottom = juce::roundToInt (bipolar->getPositionOfValue (-12.0));

    // Below the cap the track carries the accent gradient; above it the bare track.
    for (const int y : { cap + 10, zero + 5, bottom - 3 })
        EXPECT_TRUE (isAccent (image.getPixelAt (15, y))) << y;
    EXPECT_TRUE (pixelIs (image, 15, cap - 12, colourRaised));
    // The cap spans the whole width; beside the track below it there is nothing.
    EXPECT_GT (image.getPixelAt (1, cap).getBrightness(), 0.3f);
    EXPECT_TRUE (pixelIs (image, 1, cap + 15, juce::Colours::black));
    // The zero mark crosses the whole width.
    EXPECT_GT (image.getPixelAt (1, zero).getBrightness() + image.getPixelAt (1, zero - 1).getBrightness(), 0.2f);

    auto unipolar = fader (0.0, 6.0);
    const auto plain = render (*unipolar);
    const int middle = juce::roundToInt (unipolar->getPositionOfValue (3.0));
    EXPECT_TRUE (isAccent (plain.getPixelAt (15, middle)));
    const int unipolarCap = juce::roundToInt (unipolar->getPositionOfValue (6.0));
    for (int y = 0; y < 160; ++y)
    {
        if (std::abs (y - unipolarCap) > 12)
        {
            EXPECT_TRUE (pixelIs (plain, 1, y, juce::Colours::black)) << y; // no zero mark
        }
    }

    bipolar->setLookAndFeel (nullptr);
    unipolar->setLookAndFeel (nullptr);
}

TEST_F (LookAndFeel, KnobAtZeroHasNoArcAndPointsAtTheStartAtOneTheArcSpansToTheEnd)
{
    juce::Slider slider;
    constexpr float start = -2.5f;
    constexpr float end = 2.5f;
    const auto draw = [&] (float position)
    {
        return paintInto (100, 100, [&] (juce::Graphics& g)
                          { lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, position, start, end, slider); });
    };
    // Centre (50, 50), r = 47: the value arc lies at radius 36.7, the pointer reaches 28.2.
    const auto at = [] (float angle, float radius)
    {
        return juce::Point<int> (juce::roundToInt (50.0f + radius * std::sin (angle)),
                                 juce::roundToInt (50.0f - radius * std::cos (angle)));
    };
    const auto arcNearStart = at (start + 0.1f, 36.7f);
    const auto arcNearEnd = at (end - 0.1f, 36.7f);
    const auto pointerAtStart = at (start, 20.0f);
    const auto pointerAtEnd = at (end, 20.0f);

    const auto zero = draw (0.0f);
    EXPECT_FALSE (isAccent (zero.getPixelAt (arcNearStart.x, arcNearStart.y)));
    EXPECT_FALSE (isAccent (zero.getPixelAt (arcNearEnd.x, arcNearEnd.y)));
    EXPECT_TRUE (isAccent (zero.getPixelAt (pointerAtStart.x, pointerAtStart.y)));
    EXPECT_FALSE (isAccent (zero.getPixelAt (pointerAtEnd.x, pointerAtEnd.y)));

    const auto one = draw (1.0f);
    EXPECT_TRUE (isAccent (one.getPixelAt (arcNearStart.x, arcNearStart.y)));
    EXPECT_TRUE (isAccent (one.getPixelAt (arcNearEnd.x, arcNearEnd.y)));
    EXPECT_TRUE (isAccent (one.getPixelAt (pointerAtEnd.x, pointerAtEnd.y)));
    EXPECT_FALSE (isAccent (one.getPixelAt (pointerAtStart.x, pointerAtStart.y)));
}

TEST_F (LookAndFeel, TooltipOpensAwayFromTheNearestCornerAndStaysInTheWindow)
{
    const juce::Rectangle<int> window (0, 0, 800, 600);
    const juce::String tip ("Bypass: the audio passes untouched.");
    const auto layout = QuorvaLookAndFeel::layoutTooltip (tip, colourText);
    const int w = static_cast<int> (std::ceil (layout.getWidth())) + 20;
    const int h = static_cast<int> (std::ceil (layout.getHeight())) + 14;

    const struct
    {
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    } cases[] = {
        { { 10, 10 }, { 34, 18 } },                      // below and right of the mouse
        { { 790, 590 }, { 790 - w - 12, 590 - h - 6 } }, // above and left
        { { 790, 10 }, { 790 - w - 12, 18 } },
        { { 10, 590 }, { 34, 590 - h - 6 } },
        { { 399, 299 }, { 423, 307 } },
        { { 799, 0 }, { 799 - w - 12, 8 } },
    };
    for (const auto& c : cases)
    {
        const auto bounds = lookAndFeel.getTooltipBounds (tip, c.mouse, window);
        EXPECT_EQ (bounds, juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, w, h)) << c.mouse.toString();
        EXPECT_TRUE (window.contains (bounds)) << c.mouse.toString();
    }

    // A tip larger than a small window is clamped to its origin and cut to its size.
    const juce::Rectangle<int> small (100, 50, 120, 20);
    const auto clamped = lookAndFeel.getTooltipBounds (tip, { 200, 65 }, small);
    EXPECT_EQ (clamped, small);
}

TEST_F (LookAndFeel, TooltipTextWrapsAt340Pixels)
{
    const juce::String longTip ("Mouse: double-click = new band (near the edges, a cut). Drag a dot = frequency and gain.");
    const auto layout = QuorvaLookAndFeel::layoutTooltip (longTip, colourText);
    EXPECT_LE (layout.getWidth(), 340.0f);
    EXPECT_GE (layout.getNumLines(), 2);
}

TEST_F (LookAndFeel, TooltipHasADarkRoundedBodyWithAnAccentBorder)
{
    const auto image = paintInto (200, 40, [&] (juce::Graphics& g) { lookAndFeel.drawTooltip (g, "tip", 200, 40); },
                                  juce::Colours::transparentBlack);
    EXPECT_TRUE (pixelIs (image, 150, 30, colourWindow.withAlpha (0.98f)));
    const auto border = colourWindow.withAlpha (0.98f).overlaidWith (juce::Colour (0xffffa8cc).withAlpha (0.75f));
    EXPECT_TRUE (pixelIs (image, 100, 0, border, 4));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 40); // rounded corner
}

// A file's row in the editor's own file browser shows its date in numbers, as the framework
// would draw that text, instead of the month's English name.
TEST_F (LookAndFeel, FileRowsShowTheirDateInNumbers)
{
    const auto folder = juce::File::createTempFile ("rows");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Voz.xml");
    ASSERT_TRUE (file.replaceWithText ("<x/>"));
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2027, 0, 4, 9, 36)));

    juce::TimeSliceThread thread ("file list");
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);
    list.setLookAndFeel (&lookAndFeel);
    const auto row = [&] (bool own, const juce::String& time) {
        juce::Image image (juce::Image::ARGB, 600, 24, true);
        juce::Graphics g (image);
        if (own)
            lookAndFeel.drawFileBrowserRow (g, 600, 24, file, "Voz.xml", nullptr, "4 bytes", time, false, false, 0, list);
        else
            lookAndFeel.juce::LookAndFeel_V4::drawFileBrowserRow (g, 600, 24, file, "Voz.xml", nullptr, "4 bytes", time,
                                                                  false, false, 0, list);
        return image;
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    const auto framework = juce::Time (2027, 0, 4, 9, 36).formatted ("%d %b '%y %H:%M");
    EXPECT_TRUE (same (row (true, framework), row (false, "2027-01-04 09:36")));
    EXPECT_FALSE (same (row (true, framework), row (false, framework)));
    list.setLookAndFeel (nullptr);
    folder.deleteRecursively();
}
