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

int read (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return 0;
    return file.loadFileAsString().contains ("tooltips=es") ? 1 : 0;
}

bool write (const juce::File& file, int language)
{
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;
    return file.replaceWithText (language == 1 ? "tooltips=es\n" : "tooltips=en\n", false, false, "\r\n");
}

} // namespace vorlen::languagefile
