#include "QuorvaTooltips.h"

#include "editor/look/QuorvaLookAndFeel.h"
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
    add (languageSwitch, hovertexts::languageSwitch);
}

void QuorvaTooltips::add (juce::SettableTooltipClient& control, const TextPair& text)
{
    entries.push_back ({ &control, text });
    applyTo (entries.back());
}

void QuorvaTooltips::switchLanguage()
{
    const auto newLanguage = language == Language::english ? Language::spanish : Language::english;

    // A file that cannot be written leaves only this editor switched.
    languagefile::write (languagefile::location(), newLanguage);
    showLanguage (newLanguage);
}

void QuorvaTooltips::showLanguage (Language newLanguage)
{
    language = newLanguage;

    if (languageSwitch.shownLanguage != language)
    {
        languageSwitch.shownLanguage = language;
        languageSwitch.repaint();
    }

    for (const auto& entry : entries)
        applyTo (entry);
}

juce::String QuorvaTooltips::TipWindow::getTipFor (juce::Component& c)
{
    if (auto* lf = dynamic_cast<QuorvaLookAndFeel*> (&getLookAndFeel()); lf != nullptr && getParentComponent() != nullptr)
        lf->setTooltipTarget (getParentComponent()->getLocalArea (&c, c.getLocalBounds()));
    return juce::TooltipWindow::getTipFor (c);
}

void QuorvaTooltips::applyTo (const HintEntry& entry) const
{
    entry.control->setTooltip (textFor (entry.text, language));
}

} // namespace vorlen
