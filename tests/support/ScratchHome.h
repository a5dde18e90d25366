#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlen::test
{

// Points HOME at a scratch folder for the test's lifetime, so the per-user language file and the
// documents folder the user presets live in are the test's own.
class ScratchHome
{
public:
    ScratchHome()
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
            oldValue = old;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome()
    {
        if (oldValue)
            setenv ("HOME", oldValue->c_str(), 1);
        else
            unsetenv ("HOME");
        folder.deleteRecursively();
    }

    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("vorlen-home-" + juce::Uuid().toString());

private:
    std::optional<std::string> oldValue;
};

} // namespace vorlen::test
