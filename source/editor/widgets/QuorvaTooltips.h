#pragma once

#include "QuorvaLangSwitch.h"

#include <vector>

namespace vorlen
{

// The editor's tooltip window and the single owner of its language: it reads the per-user
// language file, owns the EN/ES switch, and keeps every control's hover text in English and
// Spanish so a click on the switch re-texts them all at once.
class QuorvaTooltips
{
public:
    // Adds the tooltip window (450 ms delay) to the parent and reads the language file.
    explicit QuorvaTooltips (juce::Component& parent);

    // Registers a control's hover text and sets it in the current language. The control must
    // outlive this object or never be hovered after its destruction; the text is one of the
    // editor's constants.
    void add (juce::SettableTooltipClient& control, const TextPair& text);

    Language getLanguage() const noexcept { return language; }

    // Shows this editor in a language without writing the settings file, as a tool that
    // renders the interface in both languages needs.
    void showLanguage (Language newLanguage);

    // The EN/ES switch, for the owner to place; clicking it switches the language.
    QuorvaLangSwitch& getLanguageSwitch() noexcept { return languageSwitch; }

    // The window tips show in: a child of the component given at construction, which the editor
    // moves into its scaled content, so that tips scale with the interface.
    juce::TooltipWindow& getWindow() noexcept { return tooltipWindow; }

private:
    // Tells the look and feel which control a tip is about to describe, so that it places the
    // tip clear of it.
    struct TipWindow : juce::TooltipWindow
    {
        using juce::TooltipWindow::TooltipWindow;
        juce::String getTipFor (juce::Component& c) override;
    };

    struct HintEntry
    {
        juce::SettableTooltipClient* control;
        TextPair text;
    };

    void switchLanguage();
    void applyTo (const HintEntry&) const;

    TipWindow tooltipWindow;
    Language language = Language::english;
    QuorvaLangSwitch languageSwitch;
    std::vector<HintEntry> entries;
};

} // namespace vorlen
