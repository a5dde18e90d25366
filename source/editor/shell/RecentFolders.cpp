#include "RecentFolders.h"

#include "editor/texts/LanguageFile.h"

namespace vorlen::recentfolders
{

namespace
{
    juce::String keyOf (Kind kind)
    {
        return kind == Kind::presets ? "presets=" : "eqfiles=";
    }

    juce::StringArray linesOf (const juce::File& file)
    {
        if (file == juce::File() || ! file.existsAsFile())
            return {};
        return juce::StringArray::fromLines (file.loadFileAsString());
    }
} // namespace

juce::File location()
{
    const auto languageFile = languagefile::location();
    return languageFile == juce::File() ? juce::File() : languageFile.getSiblingFile ("vorlen-folders.txt");
}

juce::File read (const juce::File& file, Kind kind, const juce::File& fallback)
{
    for (const auto& line : linesOf (file))
    {
        if (! line.startsWith (keyOf (kind)))
            continue;
        const auto path = line.fromFirstOccurrenceOf ("=", false, false).trim();
        // Only a whole path that names a folder here counts.
        if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
            return juce::File (path);
    }
    return fallback;
}

bool write (const juce::File& file, Kind kind, const juce::File& folder)
{
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;
    juce::StringArray lines;
    for (const auto& line : linesOf (file))
        if (line.isNotEmpty() && ! line.startsWith (keyOf (kind)))
            lines.add (line);
    lines.add (keyOf (kind) + folder.getFullPathName());
    return file.replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, "\r\n");
}

} // namespace vorlen::recentfolders
