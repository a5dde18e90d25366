#pragma once

#include "RecentFolders.h"

#include "editor/texts/EditorTexts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vorlen
{

// The editor's file dialogs (preset files, EQ files): the desktop's own dialog where there is
// one, otherwise a browser inside the editor, drawn in its look and feel, at its scale and in its
// language. Each kind of file starts in the folder last used for it, remembered per user.
class FileDialogs
{
public:
    struct Request
    {
        recentfolders::Kind kind = recentfolders::Kind::presets;
        bool saving = false;
        juce::String title;
        juce::String patterns;      // "*.xml", "*.txt;*.cfg"
        juce::String suggestedName; // for saving: the name offered
        juce::File fallbackFolder;  // where to start when no folder was used yet
    };

    // systemDialog: whether the desktop has a dialog of its own (on Linux zenity or kdialog).
    FileDialogs (juce::Component& content, bool systemDialog);
    ~FileDialogs();

    // Opens the dialog; onChosen gets the file chosen (a cancel calls nothing). A save that
    // would replace a file asks first.
    void open (const Request& request, Language language, std::function<void (const juce::File&)> onChosen);

    // The browser inside the editor while it is open, or nullptr.
    juce::Component* getOpenBrowser() const noexcept;

private:
    class Browser;

    juce::Component& content;
    bool system;
    std::shared_ptr<juce::FileChooser> chooser;
    std::unique_ptr<Browser> browser;
};

} // namespace vorlen
