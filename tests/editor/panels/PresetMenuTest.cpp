// The preset menu: what it lists and in which order, what its items do to the processor, and
// that each preset is one undo step.
#include "EditorTestSupport.h"

#include "editor/panels/PresetMenu.h"
#include "editor/texts/EqFileTexts.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/UiProperties.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorlen
{
namespace
{

// A plain copy of one menu row, taken so that tests can index and compare rows by position. It
// nests its own type, so a submenu's rows are read the same way as the top ones.
struct MenuEntry
{
    juce::String text;
    int id;
    bool enabled;
    bool ticked;
    std::vector<MenuEntry> subMenu;
};

// Walks the menu from top to bottom and calls itself for each submenu, so the result is a tree in
// display order. A separator becomes a row with the text "-" and id 0, and so still takes up an
// index: the rows after it count it.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    // The iterator starts before the first item, so next() has to run before getItem(). It does
    // not enter submenus by itself, which is why the recursion below is needed.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            entries.push_back ({ "-", 0, false, false, {} });
        else
            entries.push_back ({ item.text, item.itemID, item.isEnabled, item.isTicked,
                                 item.subMenu != nullptr ? entriesOf (*item.subMenu) : std::vector<MenuEntry> {} });
    }
    return entries;
}

// Takes the texts of one level only, leaving submenus out, so a whole level can be compared in a
// single expectation and printed when it fails.
juce::StringArray textsOf (const std::vector<MenuEntry>& entries)
{
    juce::StringArray texts;
    for (const auto& e : entries)
        texts.add (e.text);
    return texts;
}

// Member order matters here: the scratch home is built before the processor, and the folder is
// asked of the processor, so it must come last. Destruction runs the other way round, and the home
// outlives the processor.
struct PresetMenu : testing::Test
{
    test::ScratchHome home;
    QuorvalVorlenProcessor processor;
    juce::File folder = processor.getUserPresetFolder();

    // Creates the parent directory first, so a path such as "sub/inner.xml" works too. The content
    // is a bare root element, enough for tests that only list files and never load them.
    void touch (const juce::String& relativePath)
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<PARAMETERS/>");
    }

    // Reads the value in the parameter's own units, such as dB, not in the 0 to 1 range.
    float real (const juce::String& id) { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own units and converts it, since setValueNotifyingHost
    // expects 0 to 1. The change reaches the state tree, and with it the undo history, only when
    // the tree is next flushed, for instance by copyState().
    void setReal (const juce::String& id, float value)
    {
        auto& p = *processor.getParameterTree().getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
};

TEST_F (PresetMenu, UserPresetFolderLiesInTheScratchDocuments)
{
    EXPECT_TRUE (folder.isAChildOf (home.folder)) << folder.getFullPathName();
}

TEST_F (PresetMenu, ListsXmlFilesOfTheFolderByCodePointWithoutExtension)
{
    // "Notes.txt" must drop out for its extension and "sub/inner.xml" because subfolders are not
    // searched. "Lead vocal.final.xml" checks that only the last extension is cut from the text.
    for (const auto* name : { "b.xml", "A.xml", "a.xml", "Lead vocal.final.xml", "Notes.txt", "Zed.XML", "sub/inner.xml" })
        touch (name);

    const auto files = presetmenu::listUserPresets (folder);
    juce::StringArray texts;
    for (const auto& f : files)
        texts.add (presetmenu::itemText (f));
    // Upper case before lower case; "Zed.XML" matches "*.xml" as the file system's pattern does.
    EXPECT_EQ (texts, juce::StringArray ({ "A", "Lead vocal.final", "Zed", "a", "b" })) << texts.joinIntoString (", ");

    // A folder that does not exist gives an empty list, just as one without presets would.
    EXPECT_TRUE (presetmenu::listUserPresets (folder.getChildFile ("missing")).isEmpty());
}

TEST_F (PresetMenu, MenuHasFactoryAndUserSubmenusThenSaveAndOpen)
{
    touch ("Mine.xml");
    const auto factory = processor.getFactoryPresetNames();

    struct Case
    {
        Language language;
        juce::StringArray top;
    };
    // Separators sit at indices 2 and 5 in both languages, so the id checks below use 3, 4, 6 and
    // 7.
    const Case cases[] = {
        { Language::english, { "Factory", "My presets", "-", "Save preset...", "Open presets folder", "-", "Import EQ file...", "Export EQ file..." } },
        { Language::spanish, { juce::String::fromUTF8 ("De fábrica"), "Mis presets", "-", "Guardar preset...", "Abrir la carpeta de presets", "-",
               "Importar archivo de EQ...", "Exportar archivo de EQ..." } },
    };
    for (const auto& c : cases)
    {
        const auto entries = entriesOf (presetmenu::build (factory, presetmenu::listUserPresets (folder), c.language));
        // An assertion and not an expectation, because the lines after it index the rows by
        // position.
        ASSERT_EQ (textsOf (entries), c.top) << textsOf (entries).joinIntoString (", ");
        EXPECT_EQ (entries[3].id, presetmenu::saveItem);
        EXPECT_EQ (entries[4].id, presetmenu::openFolderItem);
        EXPECT_EQ (entries[6].id, presetmenu::importEqItem);
        EXPECT_EQ (entries[7].id, presetmenu::exportEqItem);

        const auto& factoryItems = entries[0].subMenu;
        ASSERT_EQ (static_cast<int> (factoryItems.size()), factory.size());
        for (size_t i = 0; i < factoryItems.size(); ++i)
        {
            EXPECT_EQ (factoryItems[i].text, factory[(int) i]);
            // Ids follow the list order from 100, so the fourth factory preset has 103. User
            // presets count from 1000 in the same way, and an id alone tells which list it belongs
            // to and where.
            EXPECT_EQ (factoryItems[i].id, 100 + (int) i);
            EXPECT_FALSE (factoryItems[i].ticked);
        }
        ASSERT_EQ (entries[1].subMenu.size(), 1u);
        EXPECT_EQ (entries[1].subMenu[0].text, "Mine");
        EXPECT_EQ (entries[1].subMenu[0].id, 1000);
        EXPECT_TRUE (entries[1].enabled);
    }

    // With the only user preset gone, the submenu stays in its place but cannot be opened; the
    // factory one is unaffected.
    folder.getChildFile ("Mine.xml").deleteFile();
    const auto empty = entriesOf (presetmenu::build (factory, presetmenu::listUserPresets (folder), Language::english));
    EXPECT_FALSE (empty[1].enabled) << "no user preset: greyed";
    EXPECT_TRUE (empty[0].enabled);
}

TEST (PresetMenuSave, AddsTheExtensionUnlessPresentInAnyCase)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Only a final ".xml" counts, in either case, and is kept as typed. In "Mix v1.2" the ".2" is
    // part of the name, and "Mix.xml.bak" has ".xml" only in the middle, so both get the extension
    // added.
    const std::pair<const char*, const char*> cases[] = {
        { "My EQ", "My EQ.xml" },
        { "My EQ.XML", "My EQ.XML" },
        { "My EQ.xml", "My EQ.xml" },
        { "Mix v1.2", "Mix v1.2.xml" },
        { "Mix.xml.bak", "Mix.xml.bak.xml" },
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ (presetmenu::saveTarget (folder.getChildFile (chosen)).getFileName(), written) << chosen;

    EXPECT_EQ (presetmenu::saveDialogTitle (Language::english), "Save preset");
    EXPECT_EQ (presetmenu::saveDialogTitle (Language::spanish), "Guardar preset");

    // The EQ export follows the same rule with ".txt".
    EXPECT_EQ (presetmenu::exportEqTarget (folder.getChildFile ("HD 600")).getFileName(), "HD 600.txt");
    EXPECT_EQ (presetmenu::exportEqTarget (folder.getChildFile ("HD 600.TXT")).getFileName(), "HD 600.TXT");
}

// Import and export as the menu runs them once their dialogs return: the import is one undo
// step with no band left selected, and each tells the user what happened in their language.
// A value out of range is told with the limits the reader keeps, written from those limits.
TEST (EqFileTexts, OutOfRangeValuesNameTheReadersLimits)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Fc 50000 Hz", "(10 - 30000 Hz)" },   { "Gain 40 dB", "(-30 - +30 dB)" }, { "Preamp -50 dB", "(-36 - +36 dB)" },
        { "Q 0.001", "(Q 0.025 - 40)" },        { "BW Oct 9", "(Q 0.025 - 40)" },
    };
    for (const auto& [detail, limits] : cases)
        for (auto language : { Language::english, Language::spanish })
            EXPECT_TRUE (eqfiletexts::problemText ({ 2, EqFileIssue::outOfRange, detail }, language).endsWith (juce::String (limits)))
                << eqfiletexts::problemText ({ 2, EqFileIssue::outOfRange, detail }, language);

    const std::tuple<double, bool, const char*> numbers[] = { { 30000.0, false, "30000" }, { 0.025, false, "0.025" },
                                                              { 1.5, true, "+1.5" },     { -36.0, true, "-36" },
                                                              { -0.0, false, "0" } };
    for (const auto& [value, sign, text] : numbers)
        EXPECT_EQ (plainNumber (value, sign), text);
}

// Import and export as the menu runs them once their dialogs return: the import is one undo
// step with no band left selected, and each tells the user what happened in their language.
TEST_F (PresetMenu, ImportsAndExportsEqFilesWithAMessage)
{
    auto editor = std::make_unique<QuorvalVorlenEditor> (processor);
    const auto eqFile = home.folder.getChildFile ("Room.txt");
    // Four lines with three outcomes: the preamp goes to the output gain, the device line is
    // reported as skipped by its line number, and the two filters become bands.
    eqFile.replaceWithText ("Preamp: -4.5 dB\nDevice: Speakers\nFilter 1: ON PK Fc 63 Hz Gain -7 dB Q 5\n"
                            "Filter 2: ON HSC Fc 9000 Hz Gain 2 dB Q 0.7\n");

    const auto imported = editor->importEqFile (eqFile);
    EXPECT_EQ (imported, "Filters imported as bands: 2.\nThe preamp of -4.5 dB is the output gain.\n"
                         "Skipped, not modelled here: line 2 (Device).");
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Import");
    auto* notice = test::findChild<juce::Label> (*editor, [] (juce::Label& l) { return l.getComponentID() == "notice"; });
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isVisible());
    EXPECT_EQ (notice->getText(), imported);
    EXPECT_GE (notice->getHeight(), 3 * static_cast<int> (notice->getFont().getHeight())) << "room for its three lines";
    // Bands are counted from 0 here, so the two imported ones fill 0 and 1 and the first free one
    // is 2. Parameter ids count from 1: "b2_" is the second band.
    EXPECT_EQ (processor.findFreeBand(), 2);
    EXPECT_NEAR (real ("output"), -4.5f, 1e-4f);

    // A tilt shelf has no filter in the text format, so this band has to go into the GraphicEQ
    // curve while the first stays a filter. The final "2" in the message below is therefore the
    // band's number, not a count.
    setReal ("b2_shape", static_cast<float> (shapeTiltShelf));
    editor->getTooltips().showLanguage (Language::spanish);
    editor->timerCallback();
    const auto exported = editor->exportEqFile (home.folder.getChildFile ("Out"));
    EXPECT_EQ (exported, juce::String::fromUTF8 ("Bandas exportadas como filtros: 1.\nBandas escritas como una curva GraphicEQ, porque "
                                                 "este formato no tiene filtro para ellas (inclinaciones, pendientes más empinadas, "
                                                 "dinámicas, espectrales o no estéreo): 2."));
    const auto text = home.folder.getChildFile ("Out.txt").loadFileAsString();
    EXPECT_TRUE (text.contains ("Filter 1: ON PK Fc 63 Hz Gain -7 dB Q 5")) << text;
    EXPECT_TRUE (text.contains ("GraphicEQ: 20 ")) << text;

    // Taken before the failing import, so that comparing the whole state afterwards shows no
    // parameter was touched.
    const auto stateBefore = processor.getParameterTree().copyState().toXmlString();
    const auto refused = editor->importEqFile (home.folder.getChildFile ("absent.txt"));
    EXPECT_EQ (refused, juce::String::fromUTF8 ("No se importó nada: no se puede leer el archivo."));
    EXPECT_EQ (processor.getParameterTree().copyState().toXmlString(), stateBefore);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "Import");
}

//==============================================================================
TEST_F (PresetMenu, UserPresetIsOneUndoStep)
{
    // A preset with a band, saved through the editor as a user would.
    setReal ("b1_used", 1.0f);
    setReal ("b1_gain", 6.0f);
    setReal ("output", -4.0f);
    auto editor = std::make_unique<QuorvalVorlenEditor> (processor);
    editor->savePresetAs (folder.getChildFile ("My EQ"));
    ASSERT_TRUE (folder.getChildFile ("My EQ.xml").existsAsFile());
    editor->timerCallback();
    EXPECT_EQ (processor.getPresetName(), "My EQ");

    // Different settings, then the preset from the menu.
    test::ProcessorSeam::resetAllBands (processor, true);
    processor.getParameterTree().copyState(); // what the parameter tree's timer would record
    processor.getUndoManager().clearUndoHistory();
    setReal ("b2_used", 1.0f);
    processor.getParameterTree().copyState();
    EXPECT_FLOAT_EQ (real ("output"), 0.0f);

    const auto files = presetmenu::listUserPresets (folder);
    ASSERT_EQ (files.size(), 1);
    editor->choosePreset (presetmenu::firstUserItem, files);
    EXPECT_FLOAT_EQ (real ("b1_used"), 1.0f);
    EXPECT_FLOAT_EQ (real ("b1_gain"), 6.0f);
    EXPECT_FLOAT_EQ (real ("b2_used"), 0.0f);
    EXPECT_FLOAT_EQ (real ("output"), -4.0f);
    EXPECT_EQ (processor.getPresetName(), "My EQ");

    // Ctrl+Z takes the whole preset back in one step, and no further.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FLOAT_EQ (real ("b1_used"), 0.0f);
    EXPECT_FLOAT_EQ (real ("b2_used"), 1.0f);
    EXPECT_FLOAT_EQ (real ("output"), 0.0f);
    EXPECT_EQ (processor.getUndoManager().getUndoDescription(), "") << "the step before the preset";
}

TEST_F (PresetMenu, FactoryItemsLoadTheirPresetAsOneUndoStep)
{
    auto editor = std::make_unique<QuorvalVorlenEditor> (processor);
    const auto names = processor.getFactoryPresetNames();
    // The file list can be empty, since a factory id is looked up among the factory names: offset
    // 3 is names[3].
    editor->choosePreset (presetmenu::firstFactoryItem + 3, {});
    EXPECT_EQ (processor.getPresetName(), names[3]);
    EXPECT_FLOAT_EQ (real ("b1_used"), 1.0f);

    editor->timerCallback();
    EXPECT_NE (test::findPill (*editor, names[3]), nullptr) << "the pill shows the preset on the next tick";

    processor.getUndoManager().undo();
    EXPECT_FLOAT_EQ (real ("b1_used"), 0.0f);
}

TEST_F (PresetMenu, DismissedOrStaleChoicesChangeNothing)
{
    auto editor = std::make_unique<QuorvalVorlenEditor> (processor);
    // A value other than the default, so that a stray load or reset would show in the comparison.
    setReal ("output", 2.0f);
    processor.getParameterTree().copyState();
    const auto before = processor.getParameterTree().copyState().toXmlString();

    // A popup menu reports 0 when it is closed without a choice.
    editor->choosePreset (0, {});
    editor->choosePreset (presetmenu::firstUserItem + 2, {});                          // beyond the list
    editor->choosePreset (presetmenu::firstUserItem, { folder.getChildFile ("gone.xml") }); // deleted meanwhile
    EXPECT_EQ (processor.getParameterTree().copyState().toXmlString(), before);
    EXPECT_EQ (processor.getPresetName(), "Init");
}

} // namespace
} // namespace vorlen
