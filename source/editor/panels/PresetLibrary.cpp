#include "PresetLibrary.h"
#include "PresetMenu.h"

#include "editor/texts/EqFileTexts.h"
#include "processor/EqFiles.h"
#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
{

PresetLibrary::PresetLibrary (QuorvalVorlenProcessor& p) : processor (p)
{
}

juce::String PresetLibrary::currentName() const
{
    return processor.getPresetName();
}

juce::Array<juce::File> PresetLibrary::listUserPresets() const
{
    return presetmenu::listUserPresets (processor.getUserPresetFolder());
}

juce::PopupMenu PresetLibrary::buildMenu (const juce::Array<juce::File>& userPresets, Language language) const
{
    return presetmenu::build (processor.getFactoryPresetNames(), userPresets, language);
}

PresetLibrary::Outcome PresetLibrary::load (int menuResult, const juce::Array<juce::File>& userPresets, Language language)
{
    if (menuResult >= presetmenu::firstUserItem)
    {
        const int index = menuResult - presetmenu::firstUserItem;
        if (index >= userPresets.size())
            return {};
        const auto& file = userPresets.getReference (index);
        if (processor.loadPresetFileAsUndoStep (file))
            return { true, {} };
        return { false, presetmenu::loadFailedText (file, language) };
    }
    if (menuResult >= presetmenu::firstFactoryItem)
    {
        processor.loadFactoryPreset (menuResult - presetmenu::firstFactoryItem);
        return { true, {} };
    }
    return {};
}

juce::File PresetLibrary::folder() const
{
    return processor.getUserPresetFolder();
}

void PresetLibrary::openFolder() const
{
    const auto presets = folder();
    if (presets.getFullPathName().isNotEmpty() && presets.isDirectory())
        presets.startAsProcess();
}

PresetLibrary::Outcome PresetLibrary::saveAs (const juce::File& chosen, Language language)
{
    const auto target = presetmenu::saveTarget (chosen);
    if (processor.savePresetFile (target))
        return {};
    return { false, presetmenu::saveFailedText (target, language) };
}

juce::File PresetLibrary::eqFileStart (bool forExport) const
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return forExport ? documents.getChildFile (juce::File::createLegalFileName (currentName() + ".txt"))
                     : documents;
}

PresetLibrary::Outcome PresetLibrary::importEqFile (const juce::File& file, Language language)
{
    const auto result = processor.importEqFile (file);
    return { result.ok(), eqfiletexts::importMessage (result, language) };
}

PresetLibrary::Outcome PresetLibrary::exportEqFile (const juce::File& chosen, Language language)
{
    const auto result = processor.exportEqFile();
    const bool written = eqfiles::writeEqFile (presetmenu::exportEqTarget (chosen), result.text);
    return { false, eqfiletexts::exportMessage (result, written, language) };
}

} // namespace vorlen
