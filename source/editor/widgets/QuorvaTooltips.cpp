#include "QuorvaTooltips.h"

#include "editor/texts/EditorTexts.h"
#include "editor/texts/LanguageFile.h"

namespace vorlen
{

QuorvaTooltips::QuorvaTooltips (juce::Component& parent)
    : tooltipWindow (&parent, 450),
      language (languagefile::read (languagefile::location()))
{
    // The tips have rounded corners, so what lies under them must show.
    tooltipWindow.setOpaque (false);

    languageSwitch.shownLanguage = language;
    languageSwitch.onClick = [this] { switchLanguage(); };
    add (languageSwitch, textFor (hovertexts::languageSwitch, 0), textFor (hovertexts::languageSwitch, 1));
}

void QuorvaTooltips::add (juce::SettableTooltipClient& control, const juce::String& english, const juce::String& spanish)
{
    entries.push_back ({ [&control] (const juce::String& text) { control.setTooltip (text); },
                         english,
                         spanish.isEmpty() ? english : spanish });
    applyTo (entries.back());
}

void QuorvaTooltips::switchLanguage()
{
    const int newLanguage = language == 0 ? 1 : 0;

    // A file that cannot be written leaves only this editor switched.
    languagefile::write (languagefile::location(), newLanguage);
    showLanguage (newLanguage);
}

void QuorvaTooltips::showLanguage (int newLanguage)
{
    language = newLanguage == 1 ? 1 : 0;

    if (languageSwitch.shownLanguage != language)
    {
        languageSwitch.shownLanguage = language;
        languageSwitch.repaint();
    }

    for (const auto& entry : entries)
        applyTo (entry);
}

void QuorvaTooltips::applyTo (const HintEntry& entry) const
{
    entry.setter (language == 1 ? entry.spanish : entry.english);
}

} // namespace vorlen
