#pragma once

#include "Environment.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlen::test
{

// Points HOME at a scratch folder for the test's lifetime, so the per-user language file and the
// documents folder the user presets live in are the test's own. Windows finds those folders
// through the shell, which no variable of a process moves: the Windows test stage leaves out the
// tests that need them moved (README).
class ScratchHome
{
public:
    ScratchHome()
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
            oldValue = old;
        setEnvironment ("HOME", folder.getFullPathName().toRawUTF8());
    }

    ~ScratchHome()
    {
        setEnvironment ("HOME", oldValue ? oldValue->c_str() : nullptr);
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
