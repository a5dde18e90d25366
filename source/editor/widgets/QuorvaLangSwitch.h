#pragma once

#include "editor/texts/EditorTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// The EN/ES switch of the footer; the selected half is tinted in the accent. Its owner
// (QuorvaTooltips) keeps shownLanguage in step with the language and handles the click.
class QuorvaLangSwitch : public juce::Button
{
public:
    QuorvaLangSwitch();

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    Language shownLanguage = Language::english;
};

} // namespace vorlen
