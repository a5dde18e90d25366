#include "StateTestSupport.h"

#include "editor/texts/LanguageFile.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdlib>
#include <initializer_list>

// On Windows the user presets live in the shell's personal (documents) folder and the language
// file in the roaming application-data folder, where the maker's other plug-ins look too. Under
// Wine (WINEPREFIX set) the files must also be where the prefix keeps those folders.

namespace vorlen
{
namespace
{

juce::File shellFolder (int csidl)
{
    WCHAR path[MAX_PATH] = {};
    if (! SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE))
        return {};
    return juce::File (juce::String (path));
}

// <prefix>/drive_c/users/<user>/<below...> through Wine's drive Z:, which maps the Unix root.
juce::File inWinePrefix (std::initializer_list<const char*> below)
{
    const char* prefix = std::getenv ("WINEPREFIX");
    if (prefix == nullptr)
        return {};
    WCHAR user[256] = {};
    DWORD size = 256;
    if (! GetUserNameW (user, &size))
        return {};
    auto file = juce::File ("Z:" + juce::String (prefix).replaceCharacter ('/', '\\'))
                    .getChildFile ("drive_c").getChildFile ("users").getChildFile (juce::String (user));
    for (const char* part : below)
        file = file.getChildFile (part);
    return file;
}

TEST (WindowsFolders, UserPresetsAreSavedInTheDocumentsFolder)
{
    QuorvalVorlenProcessor processor;
    const auto folder = processor.getUserPresetFolder();
    ASSERT_NE (shellFolder (CSIDL_PERSONAL), juce::File());
    EXPECT_EQ (folder, shellFolder (CSIDL_PERSONAL).getChildFile ("quorvatech").getChildFile ("Vorlen Presets"));

    const auto name = "Windows folders " + juce::Uuid().toString();
    const auto file = folder.getChildFile (name + ".xml");
    processor.setBandParameter (3, params::gain, -4.5f);
    ASSERT_TRUE (processor.savePresetFile (file));
    if (const auto wine = inWinePrefix ({ "Documents", "quorvatech", "Vorlen Presets" }); wine != juce::File())
    {
        EXPECT_TRUE (wine.getChildFile (name + ".xml").existsAsFile()) << wine.getFullPathName();
    }

    QuorvalVorlenProcessor other;
    EXPECT_TRUE (other.loadPresetFile (file));
    EXPECT_TRUE (sameValues (rawValues (other), rawValues (processor)));
    EXPECT_TRUE (file.deleteFile());
}

TEST (WindowsFolders, LanguageFileIsInTheRoamingApplicationDataFolder)
{
    const auto file = languagefile::location();
    ASSERT_NE (shellFolder (CSIDL_APPDATA), juce::File());
    EXPECT_EQ (file, shellFolder (CSIDL_APPDATA).getChildFile ("quorvatech").getChildFile ("suite-settings.txt"));

    // The user's own setting is put back afterwards.
    const bool existed = file.existsAsFile();
    const auto before = file.loadFileAsString();
    for (const auto language : { Language::spanish, Language::english })
    {
        ASSERT_TRUE (languagefile::write (file, language));
        EXPECT_EQ (languagefile::read (file), language);
        if (const auto wine = inWinePrefix ({ "AppData", "Roaming", "quorvatech", "suite-settings.txt" }); wine != juce::File())
        {
            EXPECT_EQ (wine.loadFileAsString(), language == Language::spanish ? "tooltips=es\r\n" : "tooltips=en\r\n");
        }
    }
    EXPECT_TRUE (existed ? file.replaceWithText (before) : file.deleteFile());
}

} // namespace
} // namespace vorlen
