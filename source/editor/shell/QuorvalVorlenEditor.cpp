#include "QuorvalVorlenEditor.h"
#include "ReadingOrder.h"

#include "editor/look/ChassisPainting.h"
#include "editor/texts/AccessibleTitles.h"
#include "EditorScaling.h"
#include "editor/texts/EditorTexts.h"
#include "editor/look/EmbeddedResources.h"
#include "editor/texts/EqFileTexts.h"
#include "editor/panels/PresetMenu.h"
#include "editor/widgets/Popups.h"

#include "processor/InstanceRegistry.h"
#include "processor/ParameterTable.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

namespace vorlen
{

namespace
{
    constexpr int tickIntervalMs = 33;
    // The side panels' lists are rebuilt about once a second.
    constexpr int ticksPerListRefresh = 30;
    constexpr float meterStepDb = 0.2f;

    juce::Image loadImage (embedded::Data data)
    {
        return juce::ImageCache::getFromMemory (data.bytes, static_cast<int> (data.size));
    }

    std::optional<int> mainDisplayHeight()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea.getHeight();
        return std::nullopt;
    }
}

QuorvalVorlenEditor::QuorvalVorlenEditor (QuorvalVorlenProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p)
{
    setLookAndFeel (&lookAndFeel);
    readings.setShown (true);

    logo = loadImage (embedded::logoImage());
    wordmark = loadImage (embedded::wordmarkImage());

    graph.setName ("graph");
    bandStrip.setName ("band strip");
    matchPanel.setName ("match panel");
    instancesPanel.setName ("instances panel");
    globalStrip.setName ("global controls strip");
    addAndMakeVisible (graph);
    addAndMakeVisible (bandStrip);
    addChildComponent (matchPanel);
    addChildComponent (instancesPanel);
    addAndMakeVisible (globalStrip);
    connectParts();

    notice.setComponentID ("notice");
    sizeButton.setComponentID ("sizeButton");
    presetButton.setComponentID ("presetButton");
    notice.setJustificationType (juce::Justification::centred);
    notice.setColour (juce::Label::backgroundColourId, colourControl.withAlpha (0.94f));
    notice.setColour (juce::Label::outlineColourId, colourWarning);
    notice.setColour (juce::Label::textColourId, colourText);
    notice.setInterceptsMouseClicks (false, false);
    addChildComponent (notice);

    addHeaderControls();
    addAndMakeVisible (tooltips.getLanguageSwitch());

    content.paintHook = [this] (juce::Graphics& g) { paintContent (g); };
    content.resizedHook = [this] { layoutContent (content.getLocalBounds()); };
    // A copy: moving a child takes it out of the editor's list.
    const auto children = getChildren();
    for (auto* child : children)
    {
        const bool visible = child->isVisible();
        content.addChildComponent (child);
        child->setVisible (visible);
    }
    addAndMakeVisible (content);
    content.addChildComponent (focusRing);
    content.addMouseListener (this, true);
    popups::markAsParent (content);
    lookAndFeel.onValueBoxEditEnded = [this] { returnFocusToGraph(); };

    const auto stored = viewSettings.get().windowScale;
    const float scale = scaling::initialScale (stored, mainDisplayHeight());

    setResizable (true, true);

    // Keys reach the graph when it has focus and the editor otherwise; no click takes the focus
    // from the graph, so its keys keep working (applied to every child by setUiScale).
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setUiScale (scale, scaling::designWidth, scaling::designHeight);
    applyLanguage();
    updateHeader();
    startTimer (tickIntervalMs);
}

QuorvalVorlenEditor::~QuorvalVorlenEditor()
{
    stopTimer();
    InstanceRegistry::instance().setWatching (readings.registryId(), false);
    readings.setShown (false);
    // Closing the window ends any band solo.
    bandEdits.setSolo (-1);
    // A menu of this window must not outlive the look and feel it draws with.
    if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && content.isParentOf (modal))
        juce::PopupMenu::dismissAllActiveMenus();
    setLookAndFeel (nullptr);
    bypassAttachment.reset();
}

void QuorvalVorlenEditor::connectParts()
{
    graph.onSelectionChanged = [this] { bandStrip.setBand (graph.getPrimaryBand()); };
    graph.onTypeFrequency = [this] {
        bandStrip.setBand (graph.getPrimaryBand());
        bandStrip.freqKnob.slider.showTextBox();
    };

    bandStrip.getSelection = [this] { return graph.getSelection(); };
    bandStrip.deleteBand = [this] { graph.deleteSelectedBands(); };
    bandStrip.stepBand = [this] (int direction) {
        const int slot = findSteppedBand (bandEdits.bands(), graph.getPrimaryBand(), direction);
        if (slot >= 0)
            graph.selectOnly (slot);
    };

    matchPanel.onClose = [this] { globalStrip.getMatchButton().setToggleState (false, juce::sendNotification); };
    matchPanel.onApplied = [this] { graph.selectOnly (-1); };

    globalStrip.onMatchToggled = [this] (bool shown) { showSidePanel (SidePanel::match, shown); };
    globalStrip.onSketchToggled = [this] (bool on) { graph.setSketchMode (on); };
    // Switching the pill off runs its click action, which ends the sketch mode.
    graph.onSketchApplied = [this] { globalStrip.getSketchButton().setToggleState (false, juce::sendNotification); };
    instancesPanel.onClose = [this] { globalStrip.getInstancesButton().setToggleState (false, juce::sendNotification); };
    instancesPanel.onSelectionChanged = [this] {
        graph.setCompareInstance (instancesPanel.getSelectedId());
        updateWatching();
    };
    globalStrip.onInstancesToggled = [this] (bool shown) { showSidePanel (SidePanel::instances, shown); };
    globalStrip.onPianoToggled = [this] { graph.resized(); };
    globalStrip.onAnalyzerClicked = [this] { graph.showBackgroundMenu (&globalStrip.getAnalyzerButton()); };
}

void QuorvalVorlenEditor::addHeaderControls()
{
    for (auto* pill : { &presetButton, &aButton, &bButton, &copyButton, &undoButton, &redoButton })
        addAndMakeVisible (pill);

    presetButton.onClick = [this] { showPresetMenu(); };
    aButton.onClick = [this] { abSlots.choose (0); };
    bButton.onClick = [this] { abSlots.choose (1); };
    copyButton.onClick = [this] { abSlots.copyToOther(); };
    undoButton.onClick = [this] { undo(); };
    redoButton.onClick = [this] { redo(); };
    tooltips.add (aButton, hovertexts::aButton);
    tooltips.add (bButton, hovertexts::bButton);
    tooltips.add (copyButton, hovertexts::copyButton);
    tooltips.add (undoButton, hovertexts::undoButton);
    tooltips.add (redoButton, hovertexts::redoButton);

    addAndMakeVisible (sizeButton);
    sizeButton.onClick = [this] { showSizeMenu(); };
    tooltips.add (sizeButton, hovertexts::sizeButton);

    addAndMakeVisible (bypassButton);
    addAndMakeVisible (vuArc);
    bypassAttachment = std::make_unique<juce::ButtonParameterAttachment> (globalEdits.parameter (params::bypass),
                                                                          bypassButton, &globalEdits.history());
    tooltips.add (bypassButton, hovertexts::bypassButton);
}

namespace
{
    // What Tab stops at: the controls a user operates. Their own parts (a knob's value box, a
    // combo box's text) go with them.
    bool isControl (const juce::Component& c)
    {
        return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
            || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
    }
}

// Every control can be reached by Tab, but no click takes the focus: after a click on a knob or
// a pill the keys still reach the graph.
void QuorvalVorlenEditor::applyFocusPolicy (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (child == &graph)
        {
            applyFocusPolicy (graph);
            continue;
        }
        const bool control = isControl (*child);
        child->setWantsKeyboardFocus (control);
        child->setMouseClickGrabsKeyboardFocus (false);
        if (! control)
            applyFocusPolicy (*child);
    }
}

// A value box's typing has ended: the keys go back to the graph, unless the focus has already
// left this window (the user clicked the host) or moved on to another control.
void QuorvalVorlenEditor::returnFocusToGraph()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && content.isParentOf (focused) && dynamic_cast<const juce::TextEditor*> (focused) != nullptr)
        graph.grabKeyboardFocus();
}

std::unique_ptr<juce::ComponentTraverser> QuorvalVorlenEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<ReadingOrder> (content);
}

void QuorvalVorlenEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (dynamic_cast<const juce::TextEditor*> (focused) != nullptr && content.isParentOf (focused)
        && e.originalComponent != focused && ! focused->isParentOf (e.originalComponent))
        graph.grabKeyboardFocus();
}

//==============================================================================
void QuorvalVorlenEditor::paint (juce::Graphics& g)
{
    g.fillAll (colourWindow);
}

void QuorvalVorlenEditor::resized()
{
    content.setTransform ({});
    content.setBounds (0, 0, juce::roundToInt (static_cast<float> (getWidth()) / uiScale),
                       juce::roundToInt (static_cast<float> (getHeight()) / uiScale));
    content.setTransform (juce::AffineTransform::scale (uiScale));
}

void QuorvalVorlenEditor::setUiScale (float scale, int designWidth, int designHeight)
{
    uiScale = scaling::clampScale (scale);
    // The tree only reports a change of value.
    viewSettings.setWindowScale (static_cast<double> (uiScale));
    sizeButton.setButtonText (scaling::pillText (uiScale));

    setResizeLimits (scaling::scaled (scaling::minimumWidth, uiScale), scaling::scaled (scaling::minimumHeight, uiScale),
                     scaling::scaled (scaling::maximumWidth, uiScale), scaling::scaled (scaling::maximumHeight, uiScale));
    setSize (scaling::scaled (designWidth, uiScale), scaling::scaled (designHeight, uiScale));
    // New limits make the framework build a new resize corner.
    applyFocusPolicy (*this);
    // A window already at that size gets no resized call, but the scale of its content changed.
    resized();
}

void QuorvalVorlenEditor::showSizeMenu()
{
    juce::PopupMenu menu;
    for (size_t i = 0; i < scaling::menuScales.size(); ++i)
    {
        const auto scale = scaling::menuScales[i];
        menu.addItem (static_cast<int> (i) + 1, scaling::menuItemText (scale), true, scaling::isCurrentScale (scale, uiScale));
    }

    popups::showMenu (menu, sizeButton, juce::PopupMenu::Options().withTargetComponent (&sizeButton),
                      [safe = juce::Component::SafePointer<QuorvalVorlenEditor> (this)] (int result) {
                          if (safe != nullptr)
                              safe->chooseSize (result);
                      });
}

void QuorvalVorlenEditor::chooseSize (int menuResult)
{
    if (menuResult < 1 || menuResult > static_cast<int> (scaling::menuScales.size()))
        return;
    // The window keeps its size in design units; only the magnification changes.
    setUiScale (scaling::menuScales[(size_t) (menuResult - 1)], content.getWidth(), content.getHeight());
}

void QuorvalVorlenEditor::showPresetMenu()
{
    // Built on every click, so files added to the folder meanwhile show at once. The callback
    // keeps its own copy of the list, so the item IDs stay valid whatever the folder does.
    auto userPresets = presets.listUserPresets();
    auto menu = presets.buildMenu (userPresets, language);
    popups::showMenu (menu, presetButton, juce::PopupMenu::Options().withTargetComponent (&presetButton),
                      [safe = juce::Component::SafePointer<QuorvalVorlenEditor> (this), userPresets] (int result) {
                          if (safe != nullptr)
                              safe->choosePreset (result, userPresets);
                      });
}

void QuorvalVorlenEditor::choosePreset (int menuResult, const juce::Array<juce::File>& userPresets)
{
    if (menuResult == presetmenu::saveItem)
    {
        FileDialogs::Request request;
        request.kind = recentfolders::Kind::presets;
        request.saving = true;
        request.title = presetmenu::saveDialogTitle (language);
        request.patterns = "*.xml";
        request.fallbackFolder = presets.folder();
        fileDialogs.open (request, language, [safe = juce::Component::SafePointer<QuorvalVorlenEditor> (this)] (const juce::File& file) {
            if (safe != nullptr)
                safe->savePresetAs (file);
        });
    }
    else if (menuResult == presetmenu::openFolderItem)
    {
        presets.openFolder();
    }
    else if (menuResult == presetmenu::importEqItem || menuResult == presetmenu::exportEqItem)
    {
        chooseEqFile (menuResult == presetmenu::exportEqItem);
    }
    else
    {
        follow (presets.load (menuResult, userPresets, language));
    }
}

void QuorvalVorlenEditor::savePresetAs (const juce::File& chosen)
{
    follow (presets.saveAs (chosen, language));
}

void QuorvalVorlenEditor::follow (const PresetLibrary::Outcome& outcome)
{
    if (outcome.bandsReplaced)
        graph.selectOnly (-1);
    if (outcome.notice.isNotEmpty())
        showNotice (outcome.notice);
}

void QuorvalVorlenEditor::showNotice (const juce::String& text)
{
    constexpr int shownMs = 6000;
    notice.setText (text, juce::dontSendNotification);
    layoutNotice();
    notice.setVisible (true);
    notice.toFront (false);
    noticeTicksLeft = shownMs / tickIntervalMs;
}

void QuorvalVorlenEditor::layoutNotice()
{
    // One line, or as many as the text's own lines take when wrapped at the notice's width.
    const auto graphArea = layout.graph;
    const int width = std::min (graphArea.getWidth() - 40, 760);
    const auto font = notice.getFont();
    const float textWidth = static_cast<float> (std::max (1, width - 12));
    int lines = 0;
    for (const auto& line : juce::StringArray::fromLines (notice.getText()))
        lines += std::max (1, static_cast<int> (std::ceil (font.getStringWidthFloat (line) / textWidth)));
    const int height = lines <= 1 ? 30 : 12 + static_cast<int> (std::ceil (font.getHeight() * static_cast<float> (lines)));
    notice.setBounds (graphArea.withSizeKeepingCentre (width, height).withY (graphArea.getY() + 12));
}

void QuorvalVorlenEditor::chooseEqFile (bool forExport)
{
    const auto start = presets.eqFileStart (forExport);
    FileDialogs::Request request;
    request.kind = recentfolders::Kind::eqFiles;
    request.saving = forExport;
    request.title = forExport ? eqfiletexts::exportTitle (language) : eqfiletexts::importTitle (language);
    request.patterns = "*.txt;*.cfg";
    request.fallbackFolder = forExport ? start.getParentDirectory() : start;
    if (forExport)
        request.suggestedName = start.getFileName();
    fileDialogs.open (request, language, [safe = juce::Component::SafePointer<QuorvalVorlenEditor> (this), forExport] (const juce::File& file) {
        if (safe == nullptr)
            return;
        if (forExport)
            safe->exportEqFile (file);
        else
            safe->importEqFile (file);
    });
}

juce::String QuorvalVorlenEditor::importEqFile (const juce::File& file)
{
    const auto outcome = presets.importEqFile (file, language);
    follow (outcome);
    return outcome.notice;
}

juce::String QuorvalVorlenEditor::exportEqFile (const juce::File& chosen)
{
    const auto outcome = presets.exportEqFile (chosen, language);
    follow (outcome);
    return outcome.notice;
}

void QuorvalVorlenEditor::showSidePanel (SidePanel which, bool shown)
{
    const bool match = which == SidePanel::match;
    // The pill follows when a panel is opened from elsewhere (a tool, a test).
    (match ? globalStrip.getMatchButton() : globalStrip.getInstancesButton()).setToggleState (shown, juce::dontSendNotification);
    if (match && shown)
        matchPanel.refresh (language);
    if (! match && shown)
        instancesPanel.refreshList (language);
    (match ? static_cast<juce::Component&> (matchPanel) : instancesPanel).setVisible (shown);
    layoutContent (content.getLocalBounds());
    updateWatching();
}

//==============================================================================
bool QuorvalVorlenEditor::keyPressed (const juce::KeyPress& key)
{
    // Esc in a control sends the keys back to the graph.
    if (key == juce::KeyPress::escapeKey && ! graph.hasKeyboardFocus (false))
    {
        graph.grabKeyboardFocus();
        return true;
    }

    const auto modifiers = key.getModifiers();
    if (! modifiers.isCommandDown())
        return false;

    const auto code = juce::CharacterFunctions::toUpperCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (code == 'Z' && ! modifiers.isShiftDown())
    {
        undo();
        return true;
    }
    if (code == 'Z' || code == 'Y')
    {
        redo();
        return true;
    }
    return false;
}

// An edit made moments ago may not be in the history yet: record it first, so that it is what
// the undo takes back.
void QuorvalVorlenEditor::undo()
{
    globalEdits.endStep();
    globalEdits.history().undo();
}

void QuorvalVorlenEditor::redo()
{
    globalEdits.endStep();
    globalEdits.history().redo();
}

//==============================================================================
void QuorvalVorlenEditor::timerCallback()
{
    if (tooltips.getLanguage() != language)
        applyLanguage();

    graph.refresh();
    followFocus();
    if (graph.getPrimaryBand() != bandStrip.getBand())
        bandStrip.setBand (graph.getPrimaryBand());
    bandStrip.refresh();
    updateMeters();
    // The record lamp breathes.
    bypassButton.repaint();
    globalStrip.refreshStatus();
    updateHeader();
    globalStrip.followViewSettings();
    if (matchPanel.isVisible())
        matchPanel.updateStatus();
    if (noticeTicksLeft > 0 && --noticeTicksLeft == 0)
        notice.setVisible (false);
    if (++tickCounter >= ticksPerListRefresh)
    {
        tickCounter = 0;
        // Also while hidden, so the panel opens on a current list.
        instancesPanel.refreshList (language);
        if (matchPanel.isVisible())
            matchPanel.refresh (language);
    }
    updateWatching();
}

// The ring shows round the control the keys go to: any control (they take the focus only by
// Tab), the graph only when Tab brought the focus there, never round a value box being typed in.
void QuorvalVorlenEditor::followFocus()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool ringed = focused != nullptr && dynamic_cast<juce::TextEditor*> (focused) == nullptr
                     && (focused != &graph || graph.wasReachedByKeyboard());
    // Also when the target stays: the layout may have moved it.
    focusRing.follow (ringed ? focused : nullptr);
}

void QuorvalVorlenEditor::updateMeters()
{
    const float level = readings.outputLevelDb();
    if (std::abs (level - lastMeterDb) <= meterStepDb)
        return;
    lastMeterDb = level;
    globalStrip.showOutputLevel (level);
    vuArc.level = level;
    vuArc.repaint();
}

void QuorvalVorlenEditor::updateHeader()
{
    undoButton.setEnabled (globalEdits.history().canUndo());
    redoButton.setEnabled (globalEdits.history().canRedo());
    // Buttons repaint only when their text or state changes.
    const auto presetName = presets.currentName();
    presetButton.setButtonText (presetName);
    // The whole name on hover too, for a name too long for the pill.
    const auto presetTip = presetName + "\n" + textFor (hovertexts::presetButton, language);
    if (presetButton.getTooltip() != presetTip)
        presetButton.setTooltip (presetTip);
    const int slot = abSlots.current();
    aButton.setToggleState (slot == 0, juce::dontSendNotification);
    bButton.setToggleState (slot == 1, juce::dontSendNotification);
    copyButton.setButtonText (slot == 1 ? "B>A" : "A>B");
}

void QuorvalVorlenEditor::updateWatching()
{
    InstanceRegistry::instance().setWatching (readings.registryId(), instancesPanel.isVisible()
                                                                       || graph.getCompareInstance() != 0
                                                                       || matchPanel.isVisible());
}

void QuorvalVorlenEditor::applyLanguage()
{
    language = tooltips.getLanguage();
    graph.setLanguage (language);
    bandStrip.setLanguage (language);
    globalStrip.setLanguage (language);
    if (matchPanel.isVisible())
        matchPanel.refresh (language);
    instancesPanel.refreshList (language);
    undoButton.setButtonText (textFor (captions::undoButton, language));
    redoButton.setButtonText (textFor (captions::redoButton, language));
    bypassButton.setTitle (textFor (titles::bypass, language));
    sizeButton.setTitle (textFor (titles::size, language));
    tooltips.getLanguageSwitch().setTitle (textFor (titles::language, language));
}

//==============================================================================
void QuorvalVorlenEditor::layoutContent (juce::Rectangle<int> area)
{
    layout = layoutShell (area, matchPanel.isVisible(), instancesPanel.isVisible());

    tooltips.getLanguageSwitch().setBounds (layout.languageSwitch);
    graph.setBounds (layout.graph);
    layoutNotice();
    bandStrip.setBounds (layout.bandStrip);
    matchPanel.setBounds (layout.matchPanel);
    instancesPanel.setBounds (layout.instancesPanel);
    globalStrip.setBounds (layout.bottom);

    presetButton.setBounds (layout.presetButton);
    aButton.setBounds (layout.aButton);
    bButton.setBounds (layout.bButton);
    copyButton.setBounds (layout.copyButton);
    sizeButton.setBounds (layout.sizeButton);
    undoButton.setBounds (layout.undoButton);
    redoButton.setBounds (layout.redoButton);
    vuArc.setBounds (layout.vuArc);
    bypassButton.setBounds (layout.bypassButton);
}

void QuorvalVorlenEditor::paintContent (juce::Graphics& g)
{
    const auto bounds = content.getLocalBounds().toFloat();
    drawChassis (g, bounds, 14.0f);
    drawRackRails (g, bounds);
    drawScrews (g, bounds, 12.0f);

    drawPanelFrame (g, layout.header.toFloat(), 8.0f);
    drawPanelFrame (g, layout.graphArea.toFloat(), 8.0f);
    drawPanelFrame (g, layout.bandArea.toFloat(), 8.0f);
    drawPanelFrame (g, layout.bottom.toFloat(), 8.0f, accentOf (content, Accent::deep));

    paintTitle (g, layout.title);
    paintFooter (g, content.getLocalBounds());
}

void QuorvalVorlenEditor::paintTitle (juce::Graphics& g, juce::Rectangle<int> area)
{
    int x = area.getX();
    const int y = area.getY(), h = area.getHeight();
    const auto widthLeft = [&] { return std::max (0, area.getRight() - x); };

    // Images are drawn at the current colour's opacity.
    g.setOpacity (1.0f);
    if (logo.isValid())
    {
        const int side = std::min (widthLeft(), h);
        g.drawImageWithin (logo, x, y, side, h, juce::RectanglePlacement::centred);
        x += side + std::min (widthLeft() - side, 8);
    }
    // A narrow window keeps the product's name whole and leaves out the maker's wordmark.
    const juce::String name ("VORLEN EQ");
    const auto nameFont = lookAndFeel.getDisplayFont (24.0f);
    const int nameNeeds = static_cast<int> (std::ceil (nameFont.getStringWidthFloat (name))) + 4;
    constexpr int nameWidth = 150, wordmarkWidth = 190, wordmarkGap = 16;
    if (wordmark.isValid() && widthLeft() >= wordmarkWidth + wordmarkGap + nameNeeds)
    {
        g.drawImageWithin (wordmark, x, y + 7, wordmarkWidth, std::max (0, h - 14),
                           juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid);
        x += wordmarkWidth + wordmarkGap;
    }

    g.setColour (accentOf (content, Accent::light));
    g.setFont (nameFont);
    g.drawText (name, x, y, std::min (widthLeft(), nameWidth), h, juce::Justification::centredLeft, true);
}

void QuorvalVorlenEditor::paintFooter (juce::Graphics& g, juce::Rectangle<int> area)
{
    const int height = std::min (area.getHeight(), 22);
    const auto footer = area.removeFromBottom (height).reduced (34, 0);
    g.setColour (colourDim);
    g.setFont (lookAndFeel.getDisplayFont (13.0f));
    g.drawText (getAudioProcessor()->getName() + " " + JucePlugin_VersionString + juce::String::fromUTF8 (" \xc2\xb7 GPLv3"),
                footer, juce::Justification::centredLeft, true);
    g.drawText ("quorvatech.example", footer, juce::Justification::centredRight, true);
}

} // namespace vorlen
