#include "FileDialogs.h"

#include "editor/look/ChassisPainting.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/texts/FileDialogTexts.h"
#include "editor/widgets/QuorvaPillButton.h"

namespace vorlen
{

namespace
{
    // Where a chosen file's folder is remembered for its kind.
    void remember (recentfolders::Kind kind, const juce::File& chosen)
    {
        recentfolders::write (recentfolders::location(), kind, chosen.getParentDirectory());
    }

    juce::File startOf (const FileDialogs::Request& r)
    {
        const auto folder = recentfolders::read (recentfolders::location(), r.kind, r.fallbackFolder);
        return r.saving && r.suggestedName.isNotEmpty() ? folder.getChildFile (r.suggestedName) : folder;
    }
} // namespace

//==============================================================================
// The browser inside the editor: the framework's file list with the editor's buttons, over the
// editor's content, which it blocks while it is open. Esc or Cancel closes it.
class FileDialogs::Browser : public juce::Component,
                             private juce::FileBrowserListener
{
public:
    Browser (const Request& r, Language l, std::function<void (const juce::File&)> chosen, std::function<void()> closed)
        : request (r), language (l), filter (r.patterns, {}, {}),
          files ((r.saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                     | juce::FileBrowserComponent::canSelectFiles,
                 startOf (r), &filter, nullptr),
          onChosen (std::move (chosen)), onClosed (std::move (closed))
    {
        title.setText (r.title, juce::dontSendNotification);
        title.setJustificationType (juce::Justification::centredLeft);
        status.setColour (juce::Label::textColourId, colourWarning);
        files.setFilenameBoxLabel (textFor (filedialogtexts::fileLabel, language));
        files.addListener (this);
        okButton.setButtonText (textFor (r.saving ? filedialogtexts::save : filedialogtexts::open, language));
        cancelButton.setButtonText (textFor (filedialogtexts::cancel, language));
        okButton.onClick = [this] { confirm(); };
        cancelButton.onClick = [this] { onClosed(); };
        for (auto* child : std::initializer_list<juce::Component*> { &title, &files, &status, &okButton, &cancelButton })
            addAndMakeVisible (child);
        setWantsKeyboardFocus (true);
    }

    ~Browser() override { files.removeListener (this); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (colourWindow.withAlpha (0.6f));
        drawOverlayFrame (g, frame().toFloat(), accentOf (*this, Accent::light));
    }

    void resized() override
    {
        auto area = frame().reduced (16);
        title.setBounds (area.removeFromTop (24));
        auto buttons = area.removeFromBottom (30);
        cancelButton.setBounds (buttons.removeFromRight (110));
        buttons.removeFromRight (8);
        okButton.setBounds (buttons.removeFromRight (110));
        status.setBounds (buttons);
        area.removeFromBottom (8);
        files.setBounds (area);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::escapeKey)
            return false;
        onClosed();
        return true;
    }

    // What Save or Open does: a file to open must exist; one a save would replace asks first.
    void confirm()
    {
        const auto file = files.getSelectedFile (0);
        if (file == juce::File() || file.isDirectory() || (! request.saving && ! file.existsAsFile()))
            return;
        if (request.saving && file.existsAsFile() && file != askedToReplace)
        {
            askedToReplace = file;
            status.setText (textFor (filedialogtexts::replaceQuestion, language) + file.getFileName()
                                + textFor (filedialogtexts::replaceQuestionEnd, language),
                            juce::dontSendNotification);
            okButton.setButtonText (textFor (filedialogtexts::replace, language));
            return;
        }
        const auto chosen = onChosen;
        onClosed();
        chosen (file);
    }

    juce::FileBrowserComponent& getFiles() noexcept { return files; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

private:
    juce::Rectangle<int> frame() const
    {
        return getLocalBounds().withSizeKeepingCentre (std::min (getWidth() - 40, 760), std::min (getHeight() - 40, 520));
    }

    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override { confirm(); }
    void browserRootChanged (const juce::File&) override {}

    Request request;
    Language language;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent files;
    juce::Label title, status;
    QuorvaPillButton okButton { {} }, cancelButton { {} };
    juce::File askedToReplace;
    std::function<void (const juce::File&)> onChosen;
    std::function<void()> onClosed;
};

//==============================================================================
FileDialogs::FileDialogs (juce::Component& c, bool systemDialog) : content (c), system (systemDialog) {}

FileDialogs::~FileDialogs() = default;

juce::Component* FileDialogs::getOpenBrowser() const noexcept
{
    return browser.get();
}

void FileDialogs::open (const Request& request, Language language, std::function<void (const juce::File&)> onChosen)
{
    const auto kind = request.kind;
    auto remembering = [kind, onChosen = std::move (onChosen)] (const juce::File& file) {
        remember (kind, file);
        onChosen (file);
    };

    if (system)
    {
        chooser = std::make_shared<juce::FileChooser> (request.title, startOf (request), request.patterns);
        const int flags = (request.saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                                          : juce::FileBrowserComponent::openMode)
                        | juce::FileBrowserComponent::canSelectFiles;
        chooser->launchAsync (flags, [keep = chooser, remembering] (const juce::FileChooser& fc) {
            if (fc.getResult() != juce::File())
                remembering (fc.getResult());
        });
        return;
    }

    // Closed from a message, so that the button whose click closes it is not deleted under it.
    const auto close = [this] {
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (browser.get()), this] {
            if (safe != nullptr)
                browser.reset();
        });
        if (browser != nullptr)
            browser->setVisible (false);
    };
    browser = std::make_unique<Browser> (request, language, remembering, close);
    content.addAndMakeVisible (*browser);
    // Made before it had a parent: its parts take their colours from the editor's look now.
    browser->sendLookAndFeelChange();
    browser->setBounds (content.getLocalBounds());
    browser->toFront (true);
}

} // namespace vorlen
