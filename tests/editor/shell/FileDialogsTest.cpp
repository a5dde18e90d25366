// The editor's file dialogs where the desktop has none of its own: a browser inside the editor's
// content, in its language, that saves, asks before replacing, cancels, and starts each kind of
// file in the folder last used for it; and the per-user file that remembers those folders.
#include "EditorTestSupport.h"

#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/shell/FileDialogs.h"
#include "editor/texts/LanguageFile.h"

#include <optional>

namespace vorlen
{
namespace
{

TEST (RecentFolders, RemembersEachKindAndFallsBackWhereTheFolderIsGone)
{
    test::ScratchHome home;
    const auto file = recentfolders::location();
    EXPECT_EQ (file.getParentDirectory(), languagefile::location().getParentDirectory()) << "beside the language file";

    const auto fallback = home.folder.getChildFile ("fallback");
    const auto presets = home.folder.getChildFile ("my presets"), eq = home.folder.getChildFile ("eq");
    presets.createDirectory();
    eq.createDirectory();
    EXPECT_EQ (recentfolders::read (file, recentfolders::Kind::presets, fallback), fallback) << "nothing remembered yet";

    ASSERT_TRUE (recentfolders::write (file, recentfolders::Kind::presets, presets));
    ASSERT_TRUE (recentfolders::write (file, recentfolders::Kind::eqFiles, eq));
    ASSERT_TRUE (recentfolders::write (file, recentfolders::Kind::presets, presets));
    EXPECT_EQ (recentfolders::read (file, recentfolders::Kind::presets, fallback), presets);
    EXPECT_EQ (recentfolders::read (file, recentfolders::Kind::eqFiles, fallback), eq);
    EXPECT_EQ (juce::StringArray::fromLines (file.loadFileAsString().trim()).size(), 2) << "one line per kind";

    eq.deleteRecursively();
    EXPECT_EQ (recentfolders::read (file, recentfolders::Kind::eqFiles, fallback), fallback) << "a folder since removed";
    file.replaceWithText ("presets=relative/folder\neqfiles=\n");
    EXPECT_EQ (recentfolders::read (file, recentfolders::Kind::presets, fallback), fallback) << "only whole paths count";
}

struct InEditorDialog : testing::Test
{
    InEditorDialog()
    {
        content.setLookAndFeel (&lookAndFeel);
        content.setSize (1280, 860);
        folder.createDirectory();
    }

    ~InEditorDialog() override { content.setLookAndFeel (nullptr); }

    // The browser's own parts, found by what they are.
    juce::FileBrowserComponent& files() { return *test::findChild<juce::FileBrowserComponent> (*dialogs.getOpenBrowser(), [] (auto&) { return true; }); }
    // A click on the browser's button with that text; a button is clicked through a message.
    void click (const juce::String& text)
    {
        auto* button = test::findChild<juce::Button> (*dialogs.getOpenBrowser(), [&] (juce::Button& b) { return b.getButtonText() == text; });
        ASSERT_NE (button, nullptr) << text;
        button->triggerClick();
        settle();
    }

    void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    FileDialogs::Request saveRequest() const
    {
        FileDialogs::Request r;
        r.kind = recentfolders::Kind::presets;
        r.saving = true;
        r.title = "Save preset";
        r.patterns = "*.xml";
        r.fallbackFolder = folder;
        return r;
    }

    test::ScratchHome home;
    QuorvaLookAndFeel lookAndFeel { productAccents };
    juce::Component content;
    FileDialogs dialogs { content, false };
    juce::File folder = home.folder.getChildFile ("Presets");
    std::optional<juce::File> chosen;
};

TEST_F (InEditorDialog, SavesInTheEditorsLanguageAndAsksBeforeReplacing)
{
    dialogs.open (saveRequest(), Language::spanish, [this] (const juce::File& f) { chosen = f; });
    ASSERT_NE (dialogs.getOpenBrowser(), nullptr);
    EXPECT_EQ (dialogs.getOpenBrowser()->getParentComponent(), &content) << "inside the editor, at its scale";
    EXPECT_EQ (&dialogs.getOpenBrowser()->getLookAndFeel(), &lookAndFeel);
    EXPECT_EQ (files().getRoot(), folder);
    auto* nameBox = test::findChild<juce::TextEditor> (files(), [] (auto&) { return true; });
    ASSERT_NE (nameBox, nullptr);
    EXPECT_EQ (nameBox->findColour (juce::TextEditor::backgroundColourId), colourControl) << "the editor's colours, not the framework's slate";

    files().setFileName ("Voz.xml");
    click ("Guardar");
    ASSERT_TRUE (chosen.has_value());
    EXPECT_EQ (*chosen, folder.getChildFile ("Voz.xml"));
    EXPECT_EQ (dialogs.getOpenBrowser(), nullptr) << "closed";

    // The same name again, now that the file exists: the first press asks, the second replaces.
    folder.getChildFile ("Voz.xml").replaceWithText ("<x/>");
    chosen.reset();
    dialogs.open (saveRequest(), Language::spanish, [this] (const juce::File& f) { chosen = f; });
    files().setFileName ("Voz.xml");
    click ("Guardar");
    EXPECT_FALSE (chosen.has_value());
    click ("Reemplazar");
    ASSERT_TRUE (chosen.has_value());
}

TEST_F (InEditorDialog, CancelAndEscChooseNothing)
{
    for (const bool byEsc : { false, true })
    {
        dialogs.open (saveRequest(), Language::english, [this] (const juce::File& f) { chosen = f; });
        files().setFileName ("Kept.xml");
        if (byEsc)
            dialogs.getOpenBrowser()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            click ("Cancel");
        settle();
        EXPECT_FALSE (chosen.has_value());
        EXPECT_EQ (dialogs.getOpenBrowser(), nullptr);
    }
}

// The file name's caption shows whole in both languages ("Archivo:" was squeezed into the
// framework's 40 units), left of its box and starting under the folder box.
TEST_F (InEditorDialog, TheFileNameCaptionShowsWholeInBothLanguages)
{
    for (const auto language : { Language::english, Language::spanish })
    {
        dialogs.open (saveRequest(), language, [this] (const juce::File& f) { chosen = f; });
        auto* nameBox = test::findChild<juce::TextEditor> (files(), [] (auto&) { return true; });
        auto* folderBox = test::findChild<juce::ComboBox> (files(), [] (auto&) { return true; });
        auto* caption = test::findChild<juce::Label> (files(), [nameBox] (juce::Label& l) { return l.getAttachedComponent() == nameBox; });
        ASSERT_NE (nameBox, nullptr);
        ASSERT_NE (folderBox, nullptr);
        ASSERT_NE (caption, nullptr);
        EXPECT_EQ (caption->getText(), language == Language::spanish ? "Archivo:" : "File:");
        auto& look = caption->getLookAndFeel();
        const auto area = look.getLabelBorderSize (*caption).subtractedFrom (caption->getLocalBounds());
        EXPECT_LE (look.getLabelFont (*caption).getStringWidthFloat (caption->getText()), (float) area.getWidth()) << "not squeezed";
        EXPECT_EQ (caption->getX(), folderBox->getX());
        EXPECT_EQ (caption->getRight(), nameBox->getX());
        EXPECT_EQ (nameBox->getRight(), folderBox->getParentComponent()->getWidth() - 20) << "the box keeps its right edge";
        click (language == Language::spanish ? "Cancelar" : "Cancel");
    }
}

// Each kind starts where a file of that kind was last chosen; an open needs an existing file.
TEST_F (InEditorDialog, EachKindReopensTheFolderLastUsed)
{
    const auto elsewhere = home.folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    elsewhere.getChildFile ("HD 600.txt").replaceWithText ("Preamp: -6 dB\n");

    auto eqRequest = saveRequest();
    eqRequest.kind = recentfolders::Kind::eqFiles;
    eqRequest.saving = false;
    eqRequest.patterns = "*.txt";
    dialogs.open (eqRequest, Language::english, [this] (const juce::File& f) { chosen = f; });
    files().setRoot (elsewhere);
    files().setFileName ("missing.txt");
    click ("Open");
    EXPECT_FALSE (chosen.has_value()) << "no such file to open";
    files().setFileName ("HD 600.txt");
    click ("Open");
    ASSERT_TRUE (chosen.has_value());

    dialogs.open (eqRequest, Language::english, [] (const juce::File&) {});
    EXPECT_EQ (files().getRoot(), elsewhere) << "EQ files reopen their folder";
    click ("Cancel");
    dialogs.open (saveRequest(), Language::english, [] (const juce::File&) {});
    EXPECT_EQ (files().getRoot(), folder) << "presets keep theirs";
    click ("Cancel");
}

} // namespace
} // namespace vorlen
