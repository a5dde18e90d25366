#pragma once

#include "editor/panels/GlobalControlsStrip.h"
#include "editor/panels/InstancesPanel.h"
#include "editor/panels/MatchPanel.h"
#include "editor/panels/PresetLibrary.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/widgets/FocusRing.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "editor/widgets/QuorvaVuArc.h"
#include "ABSlots.h"
#include "FileDialogs.h"
#include "ShellLayout.h"

#include "display/BandEdits.h"
#include "display/BandStrip.h"
#include "display/EqDisplay.h"
#include "display/GlobalEdits.h"
#include "display/Readings.h"
#include "display/ViewSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace vorlen
{

class QuorvalVorlenProcessor;

// The plug-in's window. Everything is laid out once at the design size (1280 x 860 units) inside
// one content component and drawn magnified by the window's scale, which travels with the
// project as the "UI" property "uiScale". The editor never touches audio: it makes the services
// its parts read and edit through (readings, view settings, band and global edits, A/B, presets)
// once, hands them down, and on its 33 ms tick refreshes the parts from them.
class QuorvalVorlenEditor : public juce::AudioProcessorEditor,
                            private juce::Timer
{
public:
    explicit QuorvalVorlenEditor (QuorvalVorlenProcessor&);
    ~QuorvalVorlenEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    // Tab goes through the controls in reading order, and round again.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    // Hears every press inside the window: one outside a value box being typed in ends it.
    void mouseDown (const juce::MouseEvent&) override;

    // The 33 ms tick. Public so that a tick can also be run at a chosen moment.
    void timerCallback() override;

    // Applies a scale (clamped to 0.5..2), stores it in "uiScale" and sizes the window to the
    // given design size at that scale.
    void setUiScale (float scale, int designWidth, int designHeight);
    float getUiScale() const noexcept { return uiScale; }

    void showSizeMenu();
    // The size menu's choice (item 1 to 6) as its callback applies it; anything else does nothing.
    void chooseSize (int menuResult);

    void showPresetMenu();
    // The preset menu's choice as its callback applies it, with the user preset files the menu
    // listed; 0 does nothing.
    void choosePreset (int menuResult, const juce::Array<juce::File>& userPresets);
    // Saves the settings to the file a save dialog returned (".xml" added when missing).
    void savePresetAs (const juce::File& chosen);
    // Imports a parametric EQ file as "Import EQ file..." does once its dialog returns: one undo
    // step, no band left selected, and a notice of what was imported or why nothing was.
    // Returns the notice's text.
    juce::String importEqFile (const juce::File& file);
    // Writes the bands to a parametric EQ file (".txt" added when missing), with a notice of
    // what was written. Returns the notice's text.
    juce::String exportEqFile (const juce::File& chosen);

    // Re-texts the editor for the language the hover texts are in.
    void applyLanguage();

    // A message over the top of the graph for a few seconds (one line, or as many as it needs):
    // what an operation the user asked for could not do, or what a file import or export did.
    void showNotice (const juce::String& text);

    enum class SidePanel
    {
        match,
        instances
    };
    // Shows or hides a side panel, as its pill does, and sets the pill to match; the graph
    // narrows to make room. A match panel being shown re-reads its texts and references.
    void showSidePanel (SidePanel, bool shown);

    // The component that holds every child at design size.
    juce::Component& getContent() noexcept { return content; }
    QuorvaTooltips& getTooltips() noexcept { return tooltips; }

private:
    // Lays out and paints in design units; the editor scales it as a whole.
    struct ScaledContent : public juce::Component
    {
        std::function<void (juce::Graphics&)> paintHook;
        std::function<void()> resizedHook;

        void paint (juce::Graphics& g) override
        {
            if (paintHook)
                paintHook (g);
        }

        void resized() override
        {
            if (resizedHook)
                resizedHook();
        }
    };

    void addHeaderControls();
    void connectParts();
    void applyFocusPolicy (juce::Component& parent);
    void returnFocusToGraph();
    void layoutContent (juce::Rectangle<int> area);
    void paintContent (juce::Graphics&);
    void paintTitle (juce::Graphics&, juce::Rectangle<int> area);
    void paintFooter (juce::Graphics&, juce::Rectangle<int> area);
    void updateMeters();
    void followFocus();
    void updateHeader();
    void updateWatching();
    void undo();
    void redo();
    void chooseEqFile (bool forExport);
    // Ends the selection when the bands were replaced, and shows the notice, if any.
    void follow (const PresetLibrary::Outcome& outcome);
    void layoutNotice();

    // Only for making the services, once; the parts read and edit through them alone.
    QuorvalVorlenProcessor& processor;
    Readings readings { processor };
    ViewSettings viewSettings { processor };
    BandEdits bandEdits { processor };
    GlobalEdits globalEdits { processor };
    ABSlots abSlots { processor };
    PresetLibrary presets { processor };
    QuorvaLookAndFeel lookAndFeel { productAccents };
    QuorvaTooltips tooltips { *this };
    juce::Image logo, wordmark;
    ShellLayout layout;

    // The parts: the graph, the band strip, the two side panels and the global controls strip.
    EqDisplay graph { bandEdits, globalEdits, viewSettings, readings };
    BandStrip bandStrip { bandEdits, tooltips };
    MatchPanel matchPanel { bandEdits, readings, tooltips };
    InstancesPanel instancesPanel { readings, viewSettings, tooltips };
    GlobalControlsStrip globalStrip { globalEdits, viewSettings, readings, tooltips };

    ScaledContent content;
    FileDialogs fileDialogs { content, juce::FileChooser::isPlatformDialogAvailable() };
    float uiScale = 1.0f;
    float lastMeterDb = -200.0f;

    QuorvaPillButton sizeButton { "100%" }, presetButton { "Init" }, aButton { "A" }, bButton { "B" },
        copyButton { "A>B" }, undoButton { "UNDO" }, redoButton { "REDO" };
    juce::ToggleButton bypassButton;
    QuorvaVuArc vuArc;
    juce::Label notice;
    FocusRing focusRing;
    int noticeTicksLeft = 0;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;

    Language language = Language::english;
    int tickCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorvalVorlenEditor)
};

} // namespace vorlen
