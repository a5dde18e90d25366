#include "RenderSupport.h"

#include "editor/widgets/LabelledKnob.h"
#include "editor/widgets/QuorvaLadderMeter.h"
#include "editor/widgets/QuorvaLangSwitch.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/look/TextFit.h"
#include "editor/widgets/QuorvaKnob.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/QuorvaReadout.h"
#include "editor/widgets/QuorvaVuArc.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <cmath>

using namespace vorlen;
using vorlen::test::over;
using vorlen::test::pixelIs;
using vorlen::test::render;

namespace
{
const juce::Colour pinkLight { 0xffffa8cc };
const juce::Colour yellow { 0xffffff00 };
const juce::Colour unlit = over (juce::Colours::black, colourDim.withAlpha (0.15f));

struct Widgets : testing::Test
{
    QuorvaLookAndFeel lookAndFeel { productAccents };
};

// The colour segment i of the ladder shows when lit.
juce::Colour segmentColour (int i)
{
    return i <= 10 ? pinkLight : i <= 13 ? yellow : colourWarning;
}
}

TEST_F (Widgets, LadderLightsOneSegmentPerThreeDecibelsFromMinus48)
{
    const struct
    {
        float level;
        int lit;
    } cases[] = {
        { -100.0f, 0 }, { -48.0f, 0 }, { -47.0f, 0 }, { -45.0f, 1 }, { -24.0f, 8 },
        { -2.0f, 15 }, { 0.0f, 16 }, { 6.0f, 16 },
    };

    QuorvaLadderMeter ladder;
    ladder.setSize (10, 175); // segments 10 high: segment i spans rows 165 - 11 i .. 174 - 11 i
    for (const auto& c : cases)
    {
        EXPECT_EQ (QuorvaLadderMeter::litSegments (c.level), c.lit) << c.level;

        ladder.level = c.level;
        const auto image = render (ladder, juce::Colours::white);
        for (int i = 0; i < QuorvaLadderMeter::segments; ++i)
        {
            const int centreRow = 170 - 11 * i;
            EXPECT_TRUE (pixelIs (image, 5, centreRow, i < c.lit ? segmentColour (i) : unlit)) << c.level << " segment " << i;
            if (centreRow - 6 >= 0)
            {
                EXPECT_TRUE (pixelIs (image, 5, centreRow - 6, juce::Colours::black)) << "gap above segment " << i;
            }
        }
    }
}


// At every scale of the size menu, and at 2, the ladder in the strip shows its 16 segments
// apart: a unit's gap falls between pixels at 75 or 115 %, where it must still show.
TEST_F (Widgets, LadderSegmentsStayApartAtEveryScale)
{
    QuorvaLadderMeter ladder;
    ladder.setSize (12, 75); // as in the global strip
    ladder.level = 0.0f;
    for (const float scale : { 0.75f, 0.9f, 1.0f, 1.15f, 1.25f, 1.5f, 2.0f })
    {
        juce::Image image (juce::Image::RGB, (int) std::ceil (12.0f * scale), (int) std::ceil (75.0f * scale), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            ladder.paintEntireComponent (g, true);
        }
        // Down the middle, as many runs of lit rows as segments: a dark row between each two.
        int segmentsSeen = 0;
        bool inSegment = false;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const bool lit = image.getPixelAt (image.getWidth() / 2, y).getBrightness() > 0.3f;
            segmentsSeen += lit && ! inSegment ? 1 : 0;
            inSegment = lit;
        }
        EXPECT_EQ (segmentsSeen, QuorvaLadderMeter::segments) << "at " << scale;
    }
}
TEST_F (Widgets, LadderTopTwoSegmentsCarryTheWarningColour)
{
    QuorvaLadderMeter ladder;
    ladder.setSize (10, 175);
    ladder.level = 0.0f;
    const auto image = render (ladder);
    EXPECT_TRUE (pixelIs (image, 5, 170 - 11 * 14, colourWarning));
    EXPECT_TRUE (pixelIs (image, 5, 170 - 11 * 15, colourWarning));
    EXPECT_TRUE (pixelIs (image, 5, 170 - 11 * 13, yellow));
    EXPECT_TRUE (pixelIs (image, 5, 170 - 11 * 10, pinkLight));
}

TEST_F (Widgets, TwentyPixelLadderUsesOnePixelSegmentsClippedAtTheTop)
{
    QuorvaLadderMeter ladder;
    ladder.setSize (6, 20);
    ladder.level = 0.0f;
    const auto image = render (ladder, juce::Colours::white);
    // Segment i sits on row 19 - 2 i; segments 10 and up fall above the top edge.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE (pixelIs (image, 3, 19 - 2 * i, segmentColour (i))) << i;
        EXPECT_TRUE (pixelIs (image, 3, 18 - 2 * i, juce::Colours::black)) << i;
    }
}

TEST_F (Widgets, VuNeedleRestsAtTheEndsOfItsScale)
{
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    const struct
    {
        float level;
        float angle;
    } cases[] = {
        { -100.0f, -halfPi }, { -36.0f, -halfPi }, { -16.5f, 0.0f }, { 3.0f, halfPi }, { 20.0f, halfPi },
        { 39.0f * 0.7f - 36.0f, 0.7f * juce::MathConstants<float>::pi - halfPi },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (QuorvaVuArc::needleAngle (c.level), c.angle, 1e-5f) << c.level;
}

// At the header's size the needle at rest lies left of the pivot over the bare face: with the
// needle away at the right end, nothing (no "VU" caption) shows where it rests.
TEST_F (Widgets, VuNeedleAtRestLeavesTheCaptionClear)
{
    QuorvaVuArc vu;
    vu.setSize (92, 34);
    // hh = 22, hw = 38, r = 18.7, pivot (46, 24.7).
    vu.level = -100.0f;
    const auto resting = render (vu);
    EXPECT_GT (resting.getPixelAt (36, 25).getBrightness(), 0.5f) << "the needle at rest";
    vu.level = 3.0f;
    const auto away = render (vu);
    for (int y = 24; y <= 26; ++y)
        for (int x = 31; x <= 41; ++x)
            EXPECT_LT (away.getPixelAt (x, y).getBrightness(), 0.1f) << x << ", " << y;
}

TEST_F (Widgets, VuDrawsTheNeedleOverAnAccentScaleWithARedZone)
{
    // 96 x 60: hw = 40, hh = 48, r = 40, pivot (48, 46.8).
    QuorvaVuArc vu;
    vu.setSize (96, 60);
    const auto scaleAt = [] (float angle) { return juce::Point<float> (48.0f + 40.0f * std::sin (angle), 46.8f - 40.0f * std::cos (angle)).roundToInt(); };
    const auto needleAt = [] (float angle) { return juce::Point<float> (48.0f + 25.0f * std::sin (angle), 46.8f - 25.0f * std::cos (angle)).roundToInt(); };

    vu.level = -100.0f;
    auto image = render (vu);
    const auto left = scaleAt (-1.2f);
    const auto red = scaleAt (1.2f);
    EXPECT_TRUE (pixelIs (image, left.x, left.y, pinkLight, 6));
    EXPECT_TRUE (pixelIs (image, red.x, red.y, colourWarning, 6));
    auto tip = needleAt (-juce::MathConstants<float>::halfPi);
    EXPECT_GT (image.getPixelAt (tip.x, tip.y).getBrightness(), 0.5f);
    tip = needleAt (juce::MathConstants<float>::halfPi);
    EXPECT_LT (image.getPixelAt (tip.x, tip.y).getBrightness(), 0.05f);

    vu.level = 10.0f;
    image = render (vu);
    EXPECT_GT (image.getPixelAt (tip.x, tip.y).getBrightness(), 0.5f);
}

TEST_F (Widgets, PillLightsUpInTheAccentWhenOn)
{
    QuorvaPillButton pill ("MATCH");
    pill.setLookAndFeel (&lookAndFeel);
    pill.setSize (80, 26);

    // Probes left of the text: the fill at (4, 13), the outline on the top edge at (40, 1).
    pill.setToggleState (true, juce::dontSendNotification);
    auto image = render (pill);
    const auto onFill = over (juce::Colours::black, pinkLight.withAlpha (static_cast<juce::uint8> (0x29)));
    EXPECT_TRUE (pixelIs (image, 4, 13, onFill));
    // The 1.6-pixel outline centred on y = 1 covers 0.8 of pixel row 1.
    EXPECT_TRUE (pixelIs (image, 40, 1, onFill.interpolatedWith (pinkLight, 0.8f), 6));

    pill.setToggleState (false, juce::dontSendNotification);
    image = render (pill);
    EXPECT_TRUE (pixelIs (image, 4, 13, colourControl));

    const auto highlighted = test::paintInto (80, 26, [&] (juce::Graphics& g) { pill.paintButton (g, true, false); });
    EXPECT_TRUE (pixelIs (highlighted, 4, 13, colourControl.brighter (0.15f)));
    pill.setLookAndFeel (nullptr);
}

TEST_F (Widgets, PillAndSwitchDrawTheirTextOutsideTheQuorvaLookAndFeel)
{
    juce::LookAndFeel_V4 plain;
    QuorvaPillButton pill ("PRESET");
    QuorvaLangSwitch languageSwitch;
    for (juce::Component* widget : { static_cast<juce::Component*> (&pill), static_cast<juce::Component*> (&languageSwitch) })
    {
        widget->setLookAndFeel (&plain);
        widget->setSize (80, 24);
        const auto image = render (*widget);
        int textPixels = 0;
        for (int y = 6; y < 18; ++y)
            for (int x = 10; x < 70; ++x)
                textPixels += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT (textPixels, 10);
        widget->setLookAndFeel (nullptr);
    }
}

TEST_F (Widgets, LanguageSwitchTintsTheShownLanguage)
{
    QuorvaLangSwitch languageSwitch;
    EXPECT_EQ (languageSwitch.getName(), "language");
    EXPECT_EQ (languageSwitch.shownLanguage, Language::english);
    languageSwitch.setLookAndFeel (&lookAndFeel);
    languageSwitch.setSize (60, 20);

    const auto tinted = over (colourControl, pinkLight.withAlpha (static_cast<juce::uint8> (0x38)));
    // Probes near the left edge of each half, away from the letters.
    for (const auto shown : { Language::english, Language::spanish })
    {
        languageSwitch.shownLanguage = shown;
        const auto image = render (languageSwitch);
        const bool english = shown == Language::english;
        EXPECT_TRUE (pixelIs (image, 5, 10, english ? tinted : colourControl)) << "English shown: " << english;
        EXPECT_TRUE (pixelIs (image, 35, 10, english ? colourControl : tinted)) << "English shown: " << english;
    }
    languageSwitch.setLookAndFeel (nullptr);
}

TEST_F (Widgets, LabelledKnobDrawsThroughTheLookAndFeel)
{
    LabelledKnob knob;
    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_TRUE (knob.caption.getText().isEmpty());

    knob.slider.setLookAndFeel (&lookAndFeel);
    knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.slider.setRange (0.0, 1.0);
    knob.slider.setValue (1.0);
    knob.slider.setSize (60, 60);
    const auto image = render (knob.slider);
    // At full value the arc passes the top of the knob (r = 27, arc radius 0.78 r).
    const auto top = image.getPixelAt (30, 30 - juce::roundToInt (0.78f * 27.0f));
    EXPECT_GT (top.getRed() - top.getGreen(), 40);
    knob.slider.setLookAndFeel (nullptr);
}

TEST (LabelledKnobLifetime, AttachmentFollowsTheParameterAndGoesBeforeTheSlider)
{
    QuorvalVorlenProcessor processor;
    auto knob = std::make_unique<LabelledKnob>();
    knob->attachment = std::make_unique<juce::SliderParameterAttachment> (processor.getGlobalParameter (params::outputDb),
                                                                          knob->slider, &processor.getUndoManager());

    auto* output = processor.getParameterTree().getParameter ("output");
    output->setValueNotifyingHost (output->convertTo0to1 (12.0f));
    EXPECT_NEAR (knob->slider.getValue(), 12.0, 0.01);

    // The attachment listens to both the slider and the parameter; destroying the knob
    // must detach it before the slider goes (AddressSanitizer sees the wrong order).
    knob.reset();
    output->setValueNotifyingHost (output->convertTo0to1 (-6.0f));
    EXPECT_NEAR (processor.getParameterTree().getRawParameterValue ("output")->load(), -6.0f, 0.01f);
}

// A focused knob steps by its travel, as drags do over a skewed range, and tells each step as
// a gesture of its own.
TEST (KnobKeys, StepByTheTravelAndTellEachAsAGesture)
{
    using K = juce::KeyPress;
    const juce::ModifierKeys none {}, shift { juce::ModifierKeys::shiftModifier };
    QuorvaKnob knob;
    knob.setNormalisableRange ({ 10.0, 30000.0, 0.0, 0.25 });
    int started = 0, ended = 0;
    knob.onDragStart = [&] { ++started; };
    knob.onDragEnd = [&] { ++ended; };

    const struct
    {
        K key;
        double proportion; // of the travel after the press, starting at half
    } cases[] = {
        { K (K::upKey, none, 0), 0.51 },     { K (K::rightKey, shift, 0), 0.501 }, { K (K::downKey, none, 0), 0.49 },
        { K (K::pageUpKey, none, 0), 0.6 },  { K (K::pageDownKey, none, 0), 0.4 }, { K (K::homeKey, none, 0), 0.0 },
        { K (K::endKey, none, 0), 1.0 },
    };
    for (const auto& c : cases)
    {
        knob.setValue (knob.proportionOfLengthToValue (0.5), juce::dontSendNotification);
        started = ended = 0;
        EXPECT_TRUE (knob.keyPressed (c.key)) << c.key.getTextDescription();
        EXPECT_NEAR (knob.valueToProportionOfLength (knob.getValue()), c.proportion, 1e-9) << c.key.getTextDescription();
        EXPECT_EQ (started, 1);
        EXPECT_EQ (ended, 1);
    }
    started = 0;
    EXPECT_FALSE (knob.keyPressed (K (K::spaceKey, none, ' ')));
    EXPECT_FALSE (knob.keyPressed (K ('Z', juce::ModifierKeys::ctrlModifier, 0))) << "Ctrl+Z is the editor's undo";
    EXPECT_EQ (started, 0);
}

// A text keeps its font while it fits, shrinks to fit (a long preset name in the preset pill),
// and stops at the legibility floor, where an ellipsis takes over; a squeezed text (a combo
// box's choice) need only fit once squeezed.
TEST_F (Widgets, TextShrinksToFitDownToTheFloor)
{
    const auto font = lookAndFeel.getDisplayFont (15.0f);
    const juce::String shortText ("Init"), longText ("Hi-hat and cymbals - tame harshness");
    const float width = 183.0f; // the preset pill's text area at the design size
    EXPECT_EQ (textfit::shrunkToFit (font, shortText, width).getHeight(), 15.0f);

    const auto fitted = textfit::shrunkToFit (font, longText, width);
    EXPECT_LT (fitted.getHeight(), 15.0f);
    EXPECT_GE (fitted.getHeight(), 12.0f);
    EXPECT_LE (fitted.getStringWidthFloat (longText), width + 0.5f) << "the whole name shows";

    EXPECT_FLOAT_EQ (textfit::shrunkToFit (font, longText, 40.0f).getHeight(), 12.0f);

    const float squeezedWidth = font.getStringWidthFloat (longText) * 0.7f;
    EXPECT_EQ (textfit::shrunkToFit (font, longText, squeezedWidth, 0.7f).getHeight(), 15.0f);
    EXPECT_LT (textfit::shrunkToFit (font, longText, squeezedWidth - 10.0f, 0.7f).getHeight(), 15.0f);
}

// The latency read-out stays on one line while it fits squeezed; narrower, it breaks before the
// parenthesis, never inside it, and draws both lines inside its box.
TEST_F (Widgets, ReadoutBreaksBeforeItsParenthesisWhenOneLineDoesNotFit)
{
    const juce::String latency ("18944 muestras (394.7 ms + SPEC)");
    const struct
    {
        juce::String text;
        int width;
        juce::StringArray lines;
    } cases[] = {
        { latency, 300, { latency } },
        { latency, 90, { "18944 muestras", "(394.7 ms + SPEC)" } },
        { "no latency", 60, { "no latency" } }, // nowhere to break: the framework squeezes it
    };
    for (const auto& c : cases)
    {
        QuorvaReadout readout;
        readout.setLookAndFeel (&lookAndFeel);
        readout.setText (c.text, juce::dontSendNotification);
        readout.setSize (c.width, 34);
        EXPECT_EQ (readout.shownLines(), c.lines) << c.text << " at " << c.width;
        readout.setLookAndFeel (nullptr);
    }

    QuorvaReadout readout;
    readout.setLookAndFeel (&lookAndFeel);
    readout.setColour (juce::Label::textColourId, juce::Colours::white);
    readout.setText (latency, juce::dontSendNotification);
    readout.setSize (90, 34);
    const auto image = render (readout, juce::Colours::black);
    // Ink in rows of each half, a clear row between them.
    const auto inkInRow = [&image] (int y) {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                return true;
        return false;
    };
    const auto inkBetween = [&] (int from, int to) {
        for (int y = from; y < to; ++y)
            if (inkInRow (y))
                return true;
        return false;
    };
    EXPECT_TRUE (inkBetween (0, 17));
    EXPECT_TRUE (inkBetween (17, 34));
    bool clearRow = false;
    for (int y = 12; y < 22; ++y)
        clearRow = clearRow || ! inkInRow (y);
    EXPECT_TRUE (clearRow) << "two lines, not one";
    readout.setLookAndFeel (nullptr);
}
