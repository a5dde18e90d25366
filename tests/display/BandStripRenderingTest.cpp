#include "BandStripTestSupport.h"

#include "display/GraphGeometry.h"

#include "editor/RenderSupport.h"

using namespace vorlen;
using namespace vorlen::test;

namespace
{
struct BandStripRendering : BandStripFixture
{
    juce::Colour colourOfSlot (int slot) const { return graph::bandColour (slot); }
};
}

// The bar at the left edge is dim with no band and in the band's colour with one; the strip's
// controls take their accents from the band, everything outside it keeps the window's.
TEST_F (BandStripRendering, PaintsInTheBandColourAndKeepsTheAccentsInside)
{
    const auto light = accentOf (parent, Accent::light), deep = accentOf (parent, Accent::deep),
               mid = accentOf (parent, Accent::mid);

    auto empty = render (parent, colourWindow);
    EXPECT_TRUE (pixelIs (empty, 3, 40, over (colourWindow, colourDim.withAlpha (0.4f)), 4));

    auto b = makeBand (shapeBell, 1000.0f, 6.0f);
    b.dynamic = true;
    placeBands ({ { 6, b } });
    show (6, { 6 });
    processor.setSoloBand (6);
    panel.refresh();
    const auto image = render (parent, colourWindow);
    EXPECT_TRUE (pixelIs (image, 3, 40, over (colourWindow, colourOfSlot (6).withAlpha (0.9f)), 4));

    // The held solo icon's fill is the band colour at a low alpha.
    const auto solo = panel.soloIcon.getBounds();
    EXPECT_TRUE (pixelIs (image, solo.getX() + 4, solo.getBottom() - 4,
                          over (colourWindow, colourOfSlot (6).withAlpha (static_cast<juce::uint8> (0x2e))), 6));

    EXPECT_EQ (accentOf (panel.freqKnob.slider, Accent::light), colourOfSlot (6));
    EXPECT_EQ (accentOf (parent, Accent::light), light);
    EXPECT_EQ (accentOf (parent, Accent::deep), deep);
    EXPECT_EQ (accentOf (parent, Accent::mid), mid);
    show (-1, {});
    EXPECT_EQ (accentOf (panel.freqKnob.slider, Accent::light), light) << "no band: the window's accents";
    processor.setSoloBand (-1);
}

// A value box being typed in is drawn in the design's colours: the control background, an
// outline in the accent, the selected text on the deep accent (not the framework's grey and teal).
TEST_F (BandStripRendering, AValueBoxBeingTypedInIsInTheDesignsColours)
{
    placeBands ({ { 0, makeBand (shapeBell, 1000.0f, 6.0f) } });
    show (0, { 0 });
    panel.freqKnob.slider.showTextBox();
    juce::TextEditor* typing = nullptr;
    for (auto* child : panel.freqKnob.slider.getChildren())
        for (auto* inner : child->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (inner))
                typing = editor;
    ASSERT_NE (typing, nullptr);

    const auto image = render (parent, colourWindow);
    const auto box = parent.getLocalArea (typing, typing->getLocalBounds());
    EXPECT_TRUE (pixelIs (image, box.getX(), box.getCentreY(), juce::Colour (productAccents.mid), 8)) << "outline";
    EXPECT_TRUE (pixelIs (image, box.getRight() - 3, box.getY() + 2, colourControl, 8)) << "background";
    // The selection shows only while the window has the focus, which it has not here.
    EXPECT_EQ (typing->findColour (juce::TextEditor::highlightColourId), juce::Colour (productAccents.deep));
    EXPECT_EQ (typing->findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (productAccents.mid));
    panel.freqKnob.slider.hideTextBox (true);
}
