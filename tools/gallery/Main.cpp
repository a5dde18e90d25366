// vorlen-gallery OUT.png [en|es] [SCALE]
// Paints a sheet of the interface's parts (chassis, rails, screws, panels, header artwork,
// pills, language switch, bypass lamp, meters, knobs, faders, combo boxes, a tooltip, an
// overlay and the global controls strip of a processor in Linear Phase) into a PNG.
#include "editor/look/ChassisPainting.h"
#include "editor/texts/EditorTexts.h"
#include "editor/look/EmbeddedResources.h"
#include "editor/panels/GlobalControlsStrip.h"
#include "editor/widgets/LabelledKnob.h"
#include "editor/widgets/QuorvaLadderMeter.h"
#include "editor/widgets/QuorvaLangSwitch.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "editor/widgets/QuorvaVuArc.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <iostream>
#include <utility>

namespace vorlen
{
namespace
{
constexpr TextPair sectionNames { "Analyzer - Display - Character", "Analizador · Pantalla · Carácter" };

// Decodes the image on each call and keeps no copy. The paint method calls it twice, which is fine
// for a sheet that is painted once.
juce::Image loadImage (embedded::Data data)
{
    return juce::ImageFileFormat::loadFrom (data.bytes, data.size);
}

class Gallery : public juce::Component
{
public:
    Gallery (QuorvaLookAndFeel& lf, Language languageToShow)
        : lookAndFeel (lf), language (languageToShow)
    {
        setLookAndFeel (&lookAndFeel);
        for (auto* pill : { &presetPill, &aPill, &bPill, &copyPill, &undoPill, &redoPill, &matchPill, &sketchPill, &pianoPill })
            addAndMakeVisible (pill);
        // States are set without notification throughout, so that showing a part as pressed does
        // not run what a click would.
        aPill.setToggleState (true, juce::dontSendNotification);
        matchPill.setToggleState (true, juce::dontSendNotification);
        undoPill.setButtonText (textFor (captions::undoButton, language));
        redoPill.setButtonText (textFor (captions::redoButton, language));

        languageSwitch.shownLanguage = language;
        addAndMakeVisible (languageSwitch);
        addAndMakeVisible (recordLamp);
        // Only this lamp is switched on; recordLamp stays off, so the sheet shows both states.
        bypassLamp.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (bypassLamp);

        vu.level = -6.0f;
        addAndMakeVisible (vu);
        for (int i = 0; i < 2; ++i)
        {
            ladders[i].level = i == 0 ? -9.0f : -1.0f;
            addAndMakeVisible (ladders[i]);
        }

        // The captions, the values and the knobs array are matched by index, so a sixth knob needs
        // an entry in all three, a higher loop limit here and a place in resized.
        const TextPair* captionTexts[] = { &captions::scaleKnob, &captions::attackKnob, &captions::releaseKnob,
                                           &captions::outputKnob, &captions::panKnob };
        const double values[] = { 0.75, 0.2, 0.5, 0.62, 0.5 };
        for (int i = 0; i < 5; ++i)
        {
            auto& knob = knobs[i];
            knob.slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 18);
            knob.slider.setRange (0.0, 1.0);
            knob.slider.setValue (values[i]);
            knob.slider.setNumDecimalPlacesToDisplay (2);
            knob.caption.setText (textFor (*captionTexts[i], language), juce::dontSendNotification);
            knob.caption.setJustificationType (juce::Justification::centred);
            knob.caption.setColour (juce::Label::textColourId, colourDim);
            addAndMakeVisible (knob.slider);
            addAndMakeVisible (knob.caption);
        }

        for (int i = 0; i < 3; ++i)
        {
            faders[i].setSliderStyle (juce::Slider::LinearVertical);
            faders[i].setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // The range has to be set before the value, because a slider clips a value to the
            // range it has at that moment. The three faders then stand above, below and at the
            // middle.
            faders[i].setRange (-12.0, 12.0);
            faders[i].setValue (i == 0 ? 6.0 : i == 1 ? -3.5 : 0.0);
            addAndMakeVisible (faders[i]);
        }

        // Item ids start at 1, since a combo box uses 0 for nothing selected. Id 2 is therefore
        // the second choice, and id 3 in the character box the third.
        modeBox.addItemList (params::choiceNames (params::specOf (params::mode)), 1);
        modeBox.setSelectedId (2, juce::dontSendNotification);
        characterBox.addItemList (params::choiceNames (params::specOf (params::character)), 1);
        characterBox.setSelectedId (3, juce::dontSendNotification);
        addAndMakeVisible (modeBox);
        addAndMakeVisible (characterBox);

        for (auto* label : { &processingLabel, &characterLabel })
        {
            label->setColour (juce::Label::textColourId, colourDim);
            addAndMakeVisible (label);
        }
        processingLabel.setText (textFor (captions::processingLabel, language), juce::dontSendNotification);
        characterLabel.setText (textFor (captions::characterLabel, language), juce::dontSendNotification);

        showStripState();
        addAndMakeVisible (strip);

        // Setting the size calls resized, which places the children. Both resized and paint are
        // written for exactly these 1280 x 720 units; scaling happens only in main.
        setSize (1280, 720);
    }

    // The look and feel belongs to the caller, and JUCE requires that no component still refers to
    // it when it is destroyed.
    ~Gallery() override { setLookAndFeel (nullptr); }

    void resized() override
    {
        // Header row.
        presetPill.setBounds (330, 30, 200, 30);
        aPill.setBounds (540, 30, 34, 30);
        bPill.setBounds (578, 30, 34, 30);
        copyPill.setBounds (616, 30, 52, 30);
        undoPill.setBounds (682, 30, 96, 30);
        redoPill.setBounds (782, 30, 86, 30);
        vu.setBounds (300, 92, 96, 60);
        recordLamp.setBounds (410, 100, 110, 40);
        bypassLamp.setBounds (530, 100, 110, 40);
        languageSwitch.setBounds (1180, 670, 60, 20);

        // Knob panel.
        for (int i = 0; i < 5; ++i)
        {
            // Knobs are 90 apart and 80 wide: the last starts at 40 + 90 * 4 = 400 and ends at
            // 480, which leaves 30 before the first fader at 510. The caption ends at 196 + 18 =
            // 214, where the slider begins.
            knobs[i].caption.setBounds (40 + 90 * i, 196, 80, 18);
            knobs[i].slider.setBounds (40 + 90 * i, 214, 80, 100);
        }
        for (int i = 0; i < 3; ++i)
            faders[i].setBounds (510 + 40 * i, 196, 30, 140);
        ladders[0].setBounds (650, 196, 10, 140);
        ladders[1].setBounds (664, 196, 10, 140);

        processingLabel.setBounds (700, 196, 150, 18);
        modeBox.setBounds (700, 216, 160, 26);
        characterLabel.setBounds (700, 252, 150, 18);
        characterBox.setBounds (700, 272, 160, 26);

        matchPill.setBounds (40, 670, 80, 26);
        sketchPill.setBounds (126, 670, 80, 26);
        pianoPill.setBounds (212, 670, 80, 26);

        // The strip in a bottom area of the editor's design width.
        strip.setBounds (22, 550, 1236, 92);
    }

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat();
        g.fillAll (colourWindow);
        drawChassis (g, bounds, 14.0f);
        drawRackRails (g, bounds);
        drawScrews (g, bounds, 12.0f);
        drawPanelFrame (g, { 20.0f, 20.0f, 1240.0f, 140.0f }, 8.0f);
        drawPanelFrame (g, { 20.0f, 180.0f, 1240.0f, 170.0f }, 8.0f);
        drawPanelFrame (g, { 22.0f, 550.0f, 1236.0f, 92.0f }, 8.0f, accentOf (*this, Accent::deep));
        drawPanelFrame (g, { 20.0f, 660.0f, 1240.0f, 40.0f }, 8.0f, accentOf (*this, Accent::deep));

        // Title: logo, wordmark, product name.
        g.setOpacity (1.0f); // images are drawn at the current colour's opacity
        const auto logo = loadImage (embedded::logoImage());
        const auto wordmark = loadImage (embedded::wordmarkImage());
        g.drawImageWithin (logo, 30, 28, 52, 52, juce::RectanglePlacement::centred);
        g.drawImageWithin (wordmark, 90, 35, 190, 38, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
        g.setColour (accentOf (*this, Accent::light));
        g.setFont (lookAndFeel.getDisplayFont (24.0f));
        g.drawText ("VORLEN EQ", 90, 90, 150, 30, juce::Justification::centredLeft, true);
        g.setColour (colourDim);
        g.setFont (lookAndFeel.getDisplayFont (13.0f));
        g.drawText ("QuorvaTech Vorlen EQ 0.5.0", 300, 675, 300, 16, juce::Justification::centredLeft, true);

        // An overlay panel with a tooltip over it.
        drawOverlayFrame (g, { 40.0f, 370.0f, 420.0f, 160.0f }, accentOf (*this, Accent::light));
        g.setColour (colourText);
        g.setFont (lookAndFeel.getBodyFont (15.0f));
        g.drawText (textFor (sectionNames, language),
                    60, 390, 380, 20, juce::Justification::centredLeft, true);
    }

    // JUCE calls this after the children have been painted, so the tooltip also covers any part it
    // overlaps, as a real one would.
    void paintOverChildren (juce::Graphics& g) override
    {
        const auto tip = textFor (hovertexts::modeBox, language);
        const auto tipBounds = lookAndFeel.getTooltipBounds (tip, { 520, 420 }, getLocalBounds());
        // The tooltip is drawn from (0, 0), so the origin is moved to its place for the call and
        // the saved state puts it back afterwards.
        g.saveState();
        g.setOrigin (tipBounds.getPosition());
        lookAndFeel.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
        g.restoreState();
    }

private:
    // Linear Phase at the medium resolution, auto gain on, MATCH open, output and pan moved,
    // the ladder lit to -9 dB.
    void showStripState()
    {
        // The processor is prepared first, as a host would do, before its parameters change and
        // its state is shown.
        processor.prepareToPlay (48000.0, 512);
        const std::pair<params::Global, float> settings[] = { { params::mode, 2.0f }, { params::lpRes, 1.0f },
                                                               { params::autoGain, 1.0f }, { params::outputDb, 1.5f },
                                                               { params::pan, -25.0f } };
        for (const auto& [global, value] : settings)
        {
            auto& parameter = processor.getGlobalParameter (global);
            // The table holds plain values such as -25 for the pan, while the parameter takes a
            // position from 0 to 1, hence the conversion.
            parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
        }
        // The tool never runs a message loop, so no timer fires. The callback is made by hand,
        // after the settings and before the strip reads the processor's status.
        processor.timerCallback();
        strip.getMatchButton().setToggleState (true, juce::dontSendNotification);
        strip.setLanguage (language);
        strip.refreshStatus();
        strip.showOutputLevel (-9.0f);
    }

    QuorvaLookAndFeel& lookAndFeel;
    Language language;
    QuorvalVorlenProcessor processor;
    QuorvaTooltips tooltips { *this };
    GlobalEdits edits { processor };
    ViewSettings view { processor };
    Readings readings { processor };
    GlobalControlsStrip strip { edits, view, readings, tooltips };
    QuorvaPillButton presetPill { "Factory: Vocal Presence" }, aPill { "A" }, bPill { "B" }, copyPill { "A>B" },
        undoPill { "UNDO" }, redoPill { "REDO" }, matchPill { "MATCH" }, sketchPill { "SKETCH" }, pianoPill { "PIANO" };
    QuorvaLangSwitch languageSwitch;
    juce::ToggleButton recordLamp, bypassLamp;
    QuorvaVuArc vu;
    QuorvaLadderMeter ladders[2];
    LabelledKnob knobs[5];
    juce::Slider faders[3];
    juce::ComboBox modeBox, characterBox;
    juce::Label processingLabel, characterLabel;
};
}
} // namespace vorlen

int main (int argc, char** argv)
{
    // The exit code is 2 for a missing argument, 1 if the file can't be written and 0 on success.
    if (argc < 2)
    {
        std::cerr << "usage: vorlen-gallery OUT.png [en|es] [SCALE]\n";
        return 2;
    }
    // JUCE has to be running before any component or font is made and until the last one is gone,
    // so this comes ahead of the look and feel and the gallery.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto language = argc > 2 && juce::String (argv[2]) == "es" ? vorlen::Language::spanish : vorlen::Language::english;
    // Text that is not a number reads as 0 and is raised to 0.5, and 9 is lowered to 4. Any
    // language other than exactly "es" gives English.
    const float scale = argc > 3 ? juce::jlimit (0.5f, 4.0f, juce::String (argv[3]).getFloatValue()) : 1.0f;

    vorlen::QuorvaLookAndFeel lookAndFeel (vorlen::productAccents);
    vorlen::Gallery gallery (lookAndFeel, language);

    // A scale of 1.5 gives 1920 x 1080 pixels. The last argument clears the image, so places left
    // unpainted stay transparent.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (gallery.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (gallery.getHeight()) * scale), true);
    {
        // The inner block ends the drawing context before the image is encoded, because some kinds
        // of image are complete only then. The transform makes the parts draw themselves at the
        // larger size, which keeps text and lines sharp where enlarging a finished image would
        // not.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        gallery.paintEntireComponent (g, true);
    }

    // A relative path is taken from the working directory, and an absolute one is used as it is.
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // The stream would otherwise write after the end of an existing file, and the old picture
    // would still come first in it.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;
    // The image is encoded only if the stream opened; either failure ends in the same message.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
