#include "PresetMenu.h"

#include "editor/texts/EditorTexts.h"

namespace vorlen::presetmenu
{

namespace
{
    constexpr TextPair factoryTitle { "Factory", "De fábrica" };
    constexpr TextPair userTitle { "My presets", "Mis presets" };
    constexpr TextPair saveText { "Save preset...", "Guardar preset..." };
    constexpr TextPair openFolderText { "Open presets folder", "Abrir la carpeta de presets" };
    constexpr TextPair saveTitle { "Save preset", "Guardar preset" };
    constexpr TextPair loadFailed { "Could not load the preset \"%s\": it is not a preset file of this equaliser, or it is damaged.",
                                    "No se pudo cargar el preset \"%s\": no es un archivo de preset de este ecualizador o está dañado." };
    constexpr TextPair saveFailed { "Could not save the preset to \"%s\": the file cannot be written.",
                                    "No se pudo guardar el preset en \"%s\": no se puede escribir el archivo." };
    constexpr TextPair importEqText { "Import EQ file...", "Importar archivo de EQ..." };
    constexpr TextPair exportEqText { "Export EQ file...", "Exportar archivo de EQ..." };
}

juce::Array<juce::File> listUserPresets (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (folder == juce::File() || ! folder.isDirectory())
        return files;

    // The extension test ignores case on every system, so "My EQ.XML", which saving keeps,
    // is listed too.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.hasFileExtension ("xml"))
            files.add (file);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compare (b.getFileName()) < 0;
    });
    return files;
}

juce::String itemText (const juce::File& presetFile)
{
    return presetFile.getFileNameWithoutExtension();
}

juce::PopupMenu build (const juce::StringArray& factoryNames, const juce::Array<juce::File>& userPresets, Language language)
{
    juce::PopupMenu factory;
    for (int i = 0; i < factoryNames.size(); ++i)
        factory.addItem (firstFactoryItem + i, factoryNames[i]);

    juce::PopupMenu user;
    for (int i = 0; i < userPresets.size(); ++i)
        user.addItem (firstUserItem + i, itemText (userPresets.getReference (i)));

    juce::PopupMenu menu;
    menu.addSubMenu (textFor (factoryTitle, language), factory);
    menu.addSubMenu (textFor (userTitle, language), user, ! userPresets.isEmpty());
    menu.addSeparator();
    menu.addItem (saveItem, textFor (saveText, language));
    menu.addItem (openFolderItem, textFor (openFolderText, language));
    menu.addSeparator();
    menu.addItem (importEqItem, textFor (importEqText, language));
    menu.addItem (exportEqItem, textFor (exportEqText, language));
    return menu;
}

juce::File saveTarget (const juce::File& chosen)
{
    // Appended rather than replaced: a name like "Mix v1.2" keeps its last part.
    return chosen.hasFileExtension ("xml") ? chosen : chosen.getSiblingFile (chosen.getFileName() + ".xml");
}

juce::File exportEqTarget (const juce::File& chosen)
{
    return chosen.hasFileExtension ("txt") ? chosen : chosen.getSiblingFile (chosen.getFileName() + ".txt");
}

juce::String saveDialogTitle (Language language)
{
    return textFor (saveTitle, language);
}

juce::String loadFailedText (const juce::File& presetFile, Language language)
{
    return textFor (loadFailed, language).replace ("%s", presetFile.getFileName());
}

juce::String saveFailedText (const juce::File& target, Language language)
{
    return textFor (saveFailed, language).replace ("%s", target.getFullPathName());
}

} // namespace vorlen::presetmenu
