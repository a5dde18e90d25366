#pragma once

#include "EmbeddedResources.h"
#include "QuorvaPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlen
{

// The look and feel the editor installs on its whole component tree: the palette on the
// framework's colours, the two embedded typefaces, and the chassis style of buttons, combo
// boxes, faders, knobs and tooltips. Everything else is LookAndFeel_V4's.
class QuorvaLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The TrueType files the typefaces are made from.
    struct FontFiles
    {
        embedded::Data body;
        embedded::Data display;
    };

    // Sets the process-wide accent colours and loads the embedded typefaces.
    explicit QuorvaLookAndFeel (AccentColours accents);

    // The same with other font files; a file that does not load leaves its typeface null.
    QuorvaLookAndFeel (AccentColours accents, FontFiles fonts);

    // A font of that height in the typeface, or in the framework's default one when it is null.
    static juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height);

    // The retro pixel font for values, buttons and titles.
    juce::Font getDisplayFont (float height) const;

    // The rounded technical font for captions.
    juce::Font getBodyFont (float height) const;

    // The record lamp of the bypass switch: its text, and its alpha at a time in milliseconds
    // (steady when bypassed, breathing between 0.1 and 1 otherwise).
    static juce::String lampText (bool bypassed);
    static float lampAlpha (bool bypassed, double milliseconds);

    // The control the next tooltip describes, in the tooltip window's parent's coordinates: the
    // tip is placed below it, or above where there is no room, never over it.
    void setTooltipTarget (juce::Rectangle<int> area) noexcept { tooltipTarget = area; }

    // The tooltip text as laid out for measuring and drawing.
    static juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour);

    // A knob's value box; onValueBoxEditEnded is called whenever its typing ends (Enter, Esc, or
    // the focus moving away), so that the editor can give the keys back to the graph.
    juce::Label* createSliderTextBox (juce::Slider&) override;
    std::function<void()> onValueBoxEditEnded;

    // The window's resize grip: three short ribs across the corner, dim at rest and in the
    // accent while the pointer is on it.
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    // A combo box's list opens inside the editor, as its menus do.
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    // Every label's font; a combo box's choice is drawn smaller when it would not fit.
    juce::Font getLabelDesignFont() const;
    juce::Font getLabelFont (juce::Label&) override;
    // A combo box's choice on one line, shrunk to fit (never wrapped); other labels as usual.
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float startAngle, float endAngle, juce::Slider&) override;
    // The file browser as the framework lays it out, but with the file name's caption as wide as
    // its text ("Archivo:" would be squeezed into the framework's 40 units), starting under the
    // folder box.
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;
    // A file's row with its date in numbers (2027-01-04 09:36): the framework writes the month's
    // English name whatever the editor's language.
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The value bubble of a knob without a text box: the tooltip's frame, the display font.
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    int getSliderPopupPlacement (juce::Slider&) override;

private:
    // This look and feel's own shade, for what is painted outside any component that could
    // override it (tooltips) or made before it is placed (value boxes).
    juce::Colour ownAccent (Accent shade) const { return findColour (static_cast<int> (shade)); }

    juce::Rectangle<int> tooltipTarget;
    juce::Typeface::Ptr bodyFont;
    juce::Typeface::Ptr displayFont;
};

} // namespace vorlen
