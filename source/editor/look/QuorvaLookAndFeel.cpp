#include "QuorvaLookAndFeel.h"
#include "TextFit.h"
#include "PopupParent.h"

#include <cmath>

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H
#endif

namespace vorlen
{

namespace
{
    // Where the framework reads fonts through FreeType it dereferences a null face when
    // FreeType cannot open the data (or the font has no character map), so the data is tried
    // here first. Elsewhere the framework's own result decides.
    bool fontDataOpens (embedded::Data file)
    {
       #if JUCE_LINUX || JUCE_BSD
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        bool opens = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (file.bytes),
                                         static_cast<FT_Long> (file.size), 0, &face) == 0;
        if (opens)
        {
            opens = face->num_charmaps > 0;
            FT_Done_Face (face);
        }
        FT_Done_FreeType (library);
        return opens;
       #else
        juce::ignoreUnused (file);
        return true;
       #endif
    }

    // A typeface that cannot be made from the data stays null. The framework makes one from
    // any bytes it can open; one without a family name draws nothing, so it counts as not made.
    juce::Typeface::Ptr loadTypeface (embedded::Data file)
    {
        if (file.bytes == nullptr || file.size == 0 || ! fontDataOpens (file))
            return nullptr;

        auto typeface = juce::Typeface::createSystemTypefaceFor (file.bytes, file.size);
        if (typeface == nullptr || typeface->getName().isEmpty())
            return nullptr;
        return typeface;
    }

    juce::Rectangle<float> clampedRect (float x, float y, float w, float h)
    {
        return { x, y, std::max (0.0f, w), std::max (0.0f, h) };
    }
}

QuorvaLookAndFeel::QuorvaLookAndFeel (AccentColours accents)
    : QuorvaLookAndFeel (accents, { embedded::bodyFontFile(), embedded::displayFontFile() })
{
}

QuorvaLookAndFeel::QuorvaLookAndFeel (AccentColours accents, FontFiles fonts)
{
    for (const auto shade : { Accent::light, Accent::deep, Accent::mid })
        setColour (static_cast<int> (shade), juce::Colour (shadeOf (accents, shade)));

    bodyFont = loadTypeface (fonts.body);
    displayFont = loadTypeface (fonts.display);

    setColour (juce::ResizableWindow::backgroundColourId, colourWindow);
    setColour (juce::Label::textColourId, colourText);
    setColour (juce::ComboBox::backgroundColourId, colourControl);
    setColour (juce::ComboBox::textColourId, colourText);
    setColour (juce::ComboBox::outlineColourId, colourDim);
    setColour (juce::PopupMenu::backgroundColourId, colourControl);
    setColour (juce::PopupMenu::textColourId, colourText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (accents.deep));
    setColour (juce::TooltipWindow::textColourId, colourText);
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (accents.deep));
    setColour (juce::ScrollBar::trackColourId, colourControl);
    setColour (juce::Slider::textBoxTextColourId, colourText);
    setColour (juce::Slider::textBoxBackgroundColourId, colourControl);
    setColour (juce::Slider::textBoxOutlineColourId, colourDim);
    setColour (juce::TextButton::textColourOffId, colourText);
    setColour (juce::TextButton::textColourOnId, colourWindow);
    setColour (juce::CaretComponent::caretColourId, juce::Colour (accents.light));
    // The file browser shown inside the editor where the desktop has no dialog.
    setColour (juce::ListBox::backgroundColourId, colourControl);
    setColour (juce::ListBox::outlineColourId, colourDim);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (accents.deep));
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, colourText);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, colourText);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, colourControl);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, colourText);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, juce::Colour (accents.light));
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, colourControl);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, colourText);
    setColour (juce::TextEditor::backgroundColourId, colourControl);
    setColour (juce::TextEditor::textColourId, colourText);
    setColour (juce::TextEditor::outlineColourId, colourDim);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (accents.mid));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (accents.deep));
    setColour (juce::TextEditor::highlightedTextColourId, colourText);
}

juce::Font QuorvaLookAndFeel::makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface == nullptr)
        return juce::Font (height);
    return juce::Font (typeface).withHeight (height);
}

juce::Font QuorvaLookAndFeel::getDisplayFont (float height) const
{
    return makeFont (displayFont, height);
}

juce::Font QuorvaLookAndFeel::getBodyFont (float height) const
{
    return makeFont (bodyFont, height);
}

juce::String QuorvaLookAndFeel::lampText (bool bypassed)
{
    return bypassed ? "BYPASS" : "REC";
}

float QuorvaLookAndFeel::lampAlpha (bool bypassed, double milliseconds)
{
    if (bypassed)
        return 1.0f;
    return static_cast<float> (0.55 + 0.45 * std::sin (0.003 * milliseconds));
}

juce::TextLayout QuorvaLookAndFeel::layoutTooltip (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::topLeft);
    string.setWordWrap (juce::AttributedString::byWord);
    string.append (text, juce::Font (13.0f), colour);

    juce::TextLayout layout;
    layout.createLayout (string, 340.0f);
    return layout;
}

juce::Label* QuorvaLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    // Typed in, it keeps the control colours, with an outline and selection in the accent
    // (the framework's would be grey and teal); the box passes these to its text editor.
    box->setColour (juce::TextEditor::backgroundColourId, colourControl);
    box->setColour (juce::TextEditor::textColourId, colourText);
    box->setColour (juce::TextEditor::outlineColourId, ownAccent (Accent::mid));
    box->setColour (juce::TextEditor::focusedOutlineColourId, ownAccent (Accent::mid));
    box->setColour (juce::TextEditor::highlightColourId, ownAccent (Accent::deep));
    box->setColour (juce::TextEditor::highlightedTextColourId, colourText);
    box->onEditorHide = [this] {
        if (onValueBoxEditEnded)
            onValueBoxEditEnded();
    };
    return box;
}

void QuorvaLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const float side = static_cast<float> (std::min (w, h));
    const float right = static_cast<float> (w) - 0.2f * side, bottom = static_cast<float> (h) - 0.2f * side;
    g.setColour (isMouseOver || isMouseDragging ? ownAccent (Accent::light) : colourDim.withAlpha (0.8f));
    for (const float reach : { 0.25f, 0.45f, 0.65f })
    {
        juce::Path rib;
        rib.startNewSubPath (right - reach * side, bottom);
        rib.lineTo (right, bottom - reach * side);
        g.strokePath (rib, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void QuorvaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool isHighlighted, bool isDown)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (isDown ? accentOf (button, Accent::deep) : isHighlighted ? colourControl.brighter (0.2f) : colourControl);
    g.fillRect (bounds);
    g.setColour (colourDim);
    g.drawRect (bounds, 1);
}

juce::Font QuorvaLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getDisplayFont (18.0f);
}

void QuorvaLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto b = button.getLocalBounds().toFloat();
    const bool on = button.getToggleState();
    const float s = std::min (b.getWidth(), b.getHeight());
    const float alpha = lampAlpha (on, juce::Time::getMillisecondCounterHiRes());

    g.setColour ((on ? colourDim : colourWarning).withAlpha (alpha));
    g.fillEllipse (clampedRect (b.getX() + 5.0f, b.getY() + 5.0f, s - 10.0f, b.getHeight() - 10.0f));

    g.setColour (on ? colourDim : colourText);
    g.setFont (getDisplayFont (18.0f));
    g.drawText (lampText (on), clampedRect (b.getX() + s + 4.0f, b.getY(), b.getWidth() - s - 8.0f, b.getHeight()),
                juce::Justification::centredLeft, true);
}

void QuorvaLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    g.setColour (colourControl);
    g.fillRect (0, 0, width, height);
    g.setColour (box.hasKeyboardFocus (false) ? accentOf (box, Accent::mid) : colourDim);
    g.drawRect (0, 0, width, height, 1);

    const float a = static_cast<float> (std::min (width, 18));
    const float cx = static_cast<float> (width) - a + a / 2.0f;
    const float cy = static_cast<float> (height) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.0f, cy - 3.0f, cx + 4.0f, cy - 3.0f, cx, cy + 4.0f);
    g.setColour (accentOf (box, Accent::light));
    g.fillPath (arrow);
}

// The choice has the box's width but for the arrow's 18 units (the framework keeps 30 free).
void QuorvaLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 1, std::max (0, box.getWidth() - 20), std::max (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options QuorvaLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withParentComponent (&popups::parentFor (box));
}

juce::Font QuorvaLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getDisplayFont (20.0f);
}

juce::Font QuorvaLookAndFeel::getLabelDesignFont() const
{
    return getBodyFont (15.0f);
}

juce::Font QuorvaLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = getLabelDesignFont();
    // A combo box's choice shrinks to fit a narrow box (a long shape name), squeezed as well.
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr)
        return font;
    const float width = static_cast<float> (label.getBorderSize().subtractedFrom (label.getLocalBounds()).getWidth());
    return textfit::shrunkToFit (font, label.getText(), width, juce::Font::getDefaultMinimumHorizontalScaleFactor());
}

void QuorvaLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || label.isBeingEdited())
    {
        juce::LookAndFeel_V4::drawLabel (g, label);
        return;
    }
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (getLabelFont (label));
    g.drawFittedText (label.getText(), getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()),
                      label.getJustificationType(), 1, label.getMinimumHorizontalScale());
}

void QuorvaLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                    juce::DirectoryContentsDisplayComponent* list,
                                                    juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                    juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    juce::LookAndFeel_V4::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);
    for (auto* child : browser.getChildren())
    {
        // The caption follows its box to the box's left.
        auto* caption = dynamic_cast<juce::Label*> (child);
        if (caption == nullptr || caption->getAttachedComponent() != filenameBox)
            continue;
        const int width = juce::roundToInt (getLabelFont (*caption).getStringWidthFloat (caption->getText()) + 0.5f)
                        + getLabelBorderSize (*caption).getLeftAndRight();
        filenameBox->setBounds (filenameBox->getBounds().withLeft (std::min (currentPathBox->getX() + width, filenameBox->getRight())));
    }
}

void QuorvaLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file,
                                            const juce::String& filename, juce::Image* icon,
                                            const juce::String& fileSizeDescription,
                                            const juce::String& fileTimeDescription, bool isDirectory,
                                            bool isItemSelected, int itemIndex,
                                            juce::DirectoryContentsDisplayComponent& list)
{
    const auto time = fileTimeDescription.isEmpty() ? fileTimeDescription
                                                    : file.getLastModificationTime().formatted ("%Y-%m-%d %H:%M");
    juce::LookAndFeel_V4::drawFileBrowserRow (g, width, height, file, filename, icon, fileSizeDescription, time,
                                              isDirectory, isItemSelected, itemIndex, list);
}

void QuorvaLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int widthi, int heighti,
                                          float sliderPos, float, float, juce::Slider::SliderStyle,
                                          juce::Slider& slider)
{
    const auto x = static_cast<float> (xi);
    const auto y = static_cast<float> (yi);
    const auto width = static_cast<float> (widthi);
    const auto height = static_cast<float> (heighti);

    // Track.
    const float tx = x + (width - 6.0f) / 2.0f;
    g.setColour (colourRaised);
    g.fillRect (tx, y, 6.0f, height);
    g.setColour (colourDim.withAlpha (0.5f));
    g.drawRect (tx, y, 6.0f, height, 1.0f);

    // Fill from the bottom end of the track up to the cap. (For a single-value slider the
    // framework passes the position of the value 0 as both end positions, which would leave
    // the fill empty, so the track's own ends are used.)
    const float hi = y + height;
    const float lo = y;
    const float p = juce::jlimit (lo, hi, sliderPos);
    g.setGradientFill (juce::ColourGradient (accentOf (slider, Accent::deep), tx, hi, accentOf (slider, Accent::light), tx, lo, false));
    g.fillRect (tx, p, 6.0f, hi - p);

    // Zero mark on sliders that span both signs.
    if (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
    {
        const float y0 = hi + (lo - hi) * static_cast<float> (slider.valueToProportionOfLength (0.0));
        g.setColour (colourDim.withAlpha (0.8f));
        g.drawLine (x, y0, x + width, y0, 1.0f);
    }

    // Cap.
    const juce::Rectangle<float> cap (x, sliderPos - 5.5f, width, 11.0f);
    juce::Path capPath;
    capPath.addRoundedRectangle (cap, 2.0f);
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 5, { 0, 2 }).drawForPath (g, capPath);

    const auto bottom = slider.isMouseOverOrDragging() ? accentOf (slider, Accent::mid) : juce::Colour (0xff5a6280);
    juce::ColourGradient capFill (juce::Colours::white, 0.0f, cap.getY(), bottom, 0.0f, cap.getBottom(), false);
    capFill.addColour (0.18, juce::Colour (0xffd7dce6));
    capFill.addColour (0.46, juce::Colour (0xff98a3ba));
    capFill.addColour (0.58, juce::Colour (0xffb7c0d4));
    g.setGradientFill (capFill);
    g.fillPath (capPath);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (capPath, juce::PathStrokeType (1.0f));
    g.setColour (colourWindow.withAlpha (0.6f));
    g.drawLine (x + 2.0f, sliderPos, x + width - 2.0f, sliderPos, 1.5f);
}

void QuorvaLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    const float w = static_cast<float> (width - 6);
    const float h = static_cast<float> (height - 6);
    const float r = std::max (0.0f, std::min (w, h) / 2.0f);
    const float cx = static_cast<float> (x) + 3.0f + w / 2.0f;
    const float cy = static_cast<float> (y) + 3.0f + h / 2.0f;
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto pointAt = [cx, cy] (float theta, float radius)
    {
        return juce::Point<float> (cx + radius * std::sin (theta), cy - radius * std::cos (theta));
    };

    // Ticks.
    g.setColour (colourDim.withAlpha (0.5f));
    for (int i = 0; i <= 20; ++i)
    {
        const float theta = startAngle + (static_cast<float> (i) / 20.0f) * (endAngle - startAngle);
        g.drawLine ({ pointAt (theta, 0.86f * r), pointAt (theta, 0.98f * r) }, 1.0f);
    }

    // Value arc; at the start position there is none, not even a dot of its rounded end.
    if (sliderPos > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, 0.78f * r, 0.78f * r, 0.0f, startAngle, angle, true);
        g.setGradientFill (juce::ColourGradient (accentOf (slider, Accent::deep), cx - r, cy, accentOf (slider, Accent::light), cx + r, cy, false));
        g.strokePath (arc, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Body.
    const float d = 1.32f * r;
    const juce::Rectangle<float> box (cx - d / 2.0f, cy - d / 2.0f, d, d);
    juce::Path body;
    body.addEllipse (box);
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 8, { 0, 3 }).drawForPath (g, body);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff454b60), box.getTopLeft(),
                                             juce::Colour (0xff1a1c26), box.getBottomRight(), false));
    g.fillPath (body);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f),
                                             box.getX() + 0.32f * d, box.getY() + 0.26f * d,
                                             juce::Colours::transparentWhite,
                                             box.getX() + 0.32f * d, box.getY() + 0.75f * d, true));
    g.fillPath (body);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (body, juce::PathStrokeType (1.0f));

    // Pointer: a soft glow under a bright line.
    const juce::Line<float> pointer ({ cx, cy }, pointAt (angle, 0.6f * r));
    g.setColour (accentOf (slider, Accent::light).withAlpha (0.4f));
    g.drawLine (pointer, 4.0f);
    g.setGradientFill (juce::ColourGradient (accentOf (slider, Accent::light), pointer.getStart(), accentOf (slider, Accent::mid), pointer.getEnd(), false));
    g.drawLine (pointer, 2.0f);
}

juce::Rectangle<int> QuorvaLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                          juce::Rectangle<int> area)
{
    const auto layout = layoutTooltip (text, colourText);
    const int w = static_cast<int> (std::ceil (layout.getWidth())) + 20;
    const int h = static_cast<int> (std::ceil (layout.getHeight())) + 14;

    int top = mouse.y > area.getCentreY() ? mouse.y - h - 6 : mouse.y + 8;
    int left = mouse.x > area.getCentreX() ? mouse.x - w - 12 : mouse.x + 24;
    // A control's tip goes beside it; a tall area (a whole panel) keeps the tip by the pointer.
    if (tooltipTarget.contains (mouse) && tooltipTarget.getHeight() <= area.getHeight() / 4)
    {
        constexpr int gap = 6;
        const bool roomBelow = tooltipTarget.getBottom() + gap + h <= area.getBottom();
        top = roomBelow ? tooltipTarget.getBottom() + gap : tooltipTarget.getY() - gap - h;
        left = mouse.x - w / 2;
    }
    left = std::max (area.getX(), std::min (left, area.getRight() - w));
    top = std::max (area.getY(), std::min (top, area.getBottom() - h));
    return { left, top, std::min (w, area.getWidth()), std::min (h, area.getHeight()) };
}

void QuorvaLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    g.setColour (colourWindow.withAlpha (0.98f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (ownAccent (Accent::light).withAlpha (0.75f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 5.0f, 1.0f);
    layoutTooltip (text, colourText).draw (g, clampedRect (9.0f, 6.0f, w - 18.0f, h - 12.0f));
}

// With a point towards its knob: beside it, the bubble may lie over a neighbouring knob, and
// without one it would read as that knob's value.
void QuorvaLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                    const juce::Rectangle<float>& body)
{
    juce::Path shape;
    shape.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f,
                     std::min (12.0f, body.getHeight() * 0.5f));
    g.setColour (colourWindow.withAlpha (0.98f));
    g.fillPath (shape);
    g.setColour (accentOf (bubble, Accent::light).withAlpha (0.75f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

juce::Font QuorvaLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return getDisplayFont (18.0f);
}

// Beside the knob, so that the bubble covers neither the knob nor its caption above it; on the
// side with more room in the knob's own strip or panel (the framework would weigh the whole
// window, and put the Match panel's left knob's bubble across the panel's edge).
int QuorvaLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    if (const auto* owner = slider.getParentComponent())
    {
        const int roomLeft = slider.getX(), roomRight = owner->getWidth() - slider.getRight();
        if (roomLeft != roomRight)
            return roomLeft > roomRight ? juce::BubbleComponent::left : juce::BubbleComponent::right;
    }
    return juce::BubbleComponent::left | juce::BubbleComponent::right;
}

} // namespace vorlen
