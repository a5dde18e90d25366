#include "LanguageFile.h"

namespace vorlen::languagefile
{

juce::File location()
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (appData == juce::File())
        return {};
    return appData.getChildFile ("quorvatech").getChildFile ("suite-settings.txt");
}

Language read (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return Language::english;
    return file.loadFileAsString().contains ("tooltips=es") ? Language::spanish : Language::english;
}

bool write (const juce::File& file, Language language)
{
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;
    return file.replaceWithText (language == Language::spanish ? "tooltips=es\n" : "tooltips=en\n", false, false, "\r\n");
}

} // namespace vorlen::languagefile
