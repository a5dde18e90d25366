#include "editor/texts/EditorTexts.h"
#include "editor/texts/LanguageFile.h"
#include "editor/texts/RangeTexts.h"
#include "processor/ParameterTable.h"
#include "editor/widgets/QuorvaTooltips.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vorlen;

namespace
{
// The user's application-data folder (~/.config on Linux) of a scratch home, so no test touches
// the real settings.
struct ScratchConfig : test::ScratchHome
{
    const juce::File settings = folder.getChildFile (".config/quorvatech").getChildFile ("suite-settings.txt");
};

struct TipTarget : juce::Component, juce::SettableTooltipClient
{
};

// Clicks the switch the way the framework does (asynchronously) and lets the click arrive.
void click (juce::Button& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

struct Tooltips : testing::Test
{
    ScratchConfig config;
    juce::Component editor;
};
}

TEST_F (Tooltips, SettingsFileLiesInTheUsersApplicationDataFolder)
{
    EXPECT_EQ (languagefile::location(), config.settings);
}

TEST_F (Tooltips, LanguageIsReadFromTheSettingsFile)
{
    const struct
    {
        const char* content;
        Language language;
    } cases[] = {
        { "tooltips=es\r\n", Language::spanish },
        { "tooltips=en\r\n", Language::english },
        { "theme=dark\r\nscale=2\r\ntooltips=es\r\n", Language::spanish }, // another program's lines first
        { "tooltips=es", Language::spanish },
        { "", Language::english },
        { "TOOLTIPS=ES", Language::english },
        { "tooltips=fr", Language::english },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (config.settings.getParentDirectory().createDirectory());
        ASSERT_TRUE (config.settings.replaceWithText (c.content));
        EXPECT_EQ (languagefile::read (config.settings), c.language) << c.content;

        QuorvaTooltips tooltips (editor);
        EXPECT_EQ (tooltips.getLanguage(), c.language) << c.content;
        EXPECT_EQ (tooltips.getLanguageSwitch().shownLanguage, c.language) << c.content;
    }
}

TEST_F (Tooltips, MissingFileOrAFolderInItsPlaceMeansEnglish)
{
    {
        QuorvaTooltips tooltips (editor);
        EXPECT_EQ (tooltips.getLanguage(), Language::english);
        EXPECT_EQ (tooltips.getLanguageSwitch().shownLanguage, Language::english);
    }
    ASSERT_TRUE (config.settings.createDirectory());
    EXPECT_EQ (languagefile::read (config.settings), Language::english);
    QuorvaTooltips tooltips (editor);
    EXPECT_EQ (tooltips.getLanguage(), Language::english);
    EXPECT_EQ (languagefile::read (juce::File()), Language::english);
}

TEST_F (Tooltips, ClickingTheSwitchWritesTheFileAndReTextsEveryControl)
{
    QuorvaTooltips tooltips (editor);
    TipTarget first, second;
    tooltips.add (first, hovertexts::undoButton);
    tooltips.add (second, hovertexts::redoButton);
    EXPECT_EQ (first.getTooltip(), "Undo (Ctrl+Z).");
    EXPECT_FALSE (config.settings.getParentDirectory().exists());

    auto& languageSwitch = tooltips.getLanguageSwitch();
    EXPECT_EQ (languageSwitch.getTooltip(), "Language of these hover tips: English / Spanish");

    click (languageSwitch);
    EXPECT_EQ (tooltips.getLanguage(), Language::spanish);
    EXPECT_EQ (languageSwitch.shownLanguage, Language::spanish);
    EXPECT_EQ (config.settings.loadFileAsString(), "tooltips=es\r\n");
    EXPECT_EQ (first.getTooltip(), "Deshacer (Ctrl+Z).");
    EXPECT_EQ (second.getTooltip(), "Rehacer (Ctrl+Shift+Z).");
    EXPECT_EQ (languageSwitch.getTooltip(), juce::String::fromUTF8 ("Idioma de estos textos de ayuda: inglés / español"));

    // A new editor starts from the file.
    EXPECT_EQ (QuorvaTooltips (editor).getLanguage(), Language::spanish);

    click (languageSwitch);
    EXPECT_EQ (tooltips.getLanguage(), Language::english);
    EXPECT_EQ (languageSwitch.shownLanguage, Language::english);
    EXPECT_EQ (config.settings.loadFileAsString(), "tooltips=en\r\n");
    EXPECT_EQ (first.getTooltip(), "Undo (Ctrl+Z).");
}

TEST_F (Tooltips, WritingReplacesTheWholeSharedFile)
{
    ASSERT_TRUE (config.settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (config.settings.replaceWithText ("theme=dark\r\ntooltips=en\r\n"));
    QuorvaTooltips tooltips (editor);
    click (tooltips.getLanguageSwitch());
    EXPECT_EQ (config.settings.loadFileAsString(), "tooltips=es\r\n");
}

TEST_F (Tooltips, AFileThatCannotBeWrittenStillSwitchesThisEditor)
{
    // A file where the "quorvatech" folder should be, so neither the folder nor the file can be made.
    ASSERT_TRUE (config.settings.getParentDirectory().getParentDirectory().createDirectory());
    ASSERT_TRUE (config.settings.getParentDirectory().replaceWithText ("in the way"));
    EXPECT_FALSE (languagefile::write (config.settings, Language::spanish));
    EXPECT_FALSE (languagefile::write (juce::File(), Language::spanish));

    QuorvaTooltips tooltips (editor);
    TipTarget target;
    tooltips.add (target, TextPair { "Setting B.", "Ajuste B." });
    click (tooltips.getLanguageSwitch());
    EXPECT_EQ (tooltips.getLanguage(), Language::spanish);
    EXPECT_EQ (target.getTooltip(), "Ajuste B.");
    EXPECT_EQ (QuorvaTooltips (editor).getLanguage(), Language::english); // the next editor reads the old state
}

TEST_F (Tooltips, EmptySpanishTextFallsBackToEnglish)
{
    ASSERT_TRUE (languagefile::write (config.settings, Language::spanish));
    QuorvaTooltips tooltips (editor);
    ASSERT_EQ (tooltips.getLanguage(), Language::spanish);
    TipTarget target;
    tooltips.add (target, TextPair { "Piano keyboard under the curve, to find notes.", "" });
    EXPECT_EQ (target.getTooltip(), "Piano keyboard under the curve, to find notes.");
    click (tooltips.getLanguageSwitch());
    EXPECT_EQ (target.getTooltip(), "Piano keyboard under the curve, to find notes.");
}

TEST_F (Tooltips, TheTooltipWindowBelongsToTheEditor)
{
    QuorvaTooltips tooltips (editor);
    int windows = 0;
    for (auto* child : editor.getChildren())
        if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
        {
            ++windows;
            EXPECT_FALSE (window->isOpaque()); // rounded tips show the editor at their corners
        }
    EXPECT_EQ (windows, 1);
}

TEST_F (Tooltips, EverySpanishTextRoundTripsAsTheExactUtf8String)
{
    QuorvaTooltips tooltips (editor);
    std::vector<std::unique_ptr<TipTarget>> targets;
    for (const auto& text : hovertexts::all)
    {
        targets.push_back (std::make_unique<TipTarget>());
        tooltips.add (*targets.back(), text);
    }
    click (tooltips.getLanguageSwitch());

    for (size_t i = 0; i < targets.size(); ++i)
    {
        const auto& text = hovertexts::all[i];
        EXPECT_STREQ (targets[i]->getTooltip().toRawUTF8(), text.spanish);
        EXPECT_STRNE (text.spanish, text.english);
    }
}

TEST (EditorTexts, AccentsAreDecodedAsUtf8)
{
    // Decoded as UTF-8, each two-byte sequence becomes one character; read as anything else
    // the accents would be mangled or lost.
    const struct
    {
        const TextPair& text;
        juce::juce_wchar letter;
    } cases[] = {
        { captions::characterLabel, 0xc1 }, // Á
        { hovertexts::sizeButton, 0xf1 },   // ñ
        { hovertexts::aButton, 0xe1 },      // á
        { hovertexts::characterBox, 0xe1 },
        { hovertexts::sketchButton, 0xe9 }, // é
        { hovertexts::languageSwitch, 0xf1 },
    };
    for (const auto& c : cases)
    {
        const auto spanish = textFor (c.text, Language::spanish);
        EXPECT_TRUE (spanish.containsChar (c.letter)) << c.text.spanish;
        EXPECT_STREQ (spanish.toRawUTF8(), c.text.spanish);
        EXPECT_LT (spanish.length(), static_cast<int> (std::strlen (c.text.spanish)));
    }

    for (const auto& text : captions::all)
    {
        EXPECT_STREQ (textFor (text, Language::english).toRawUTF8(), text.english);
        EXPECT_STREQ (textFor (text, Language::spanish).toRawUTF8(), text.spanish);
    }
}

// The hover texts that name a range are written from the limits the parameters are built with.
TEST (RangeTexts, NameTheParametersLimitsInBothLanguages)
{
    const struct
    {
        const TextPair& text;
        const char* english;
        const char* spanish;
    } cases[] = {
        { rangetexts::bandFrequency(), "Frequency of the band, 10 Hz to 30 kHz.", "Frecuencia de la banda, de 10 Hz a 30 kHz." },
        { rangetexts::bandGain(), "Gain, -30 to +30 dB.", "Ganancia, de -30 a +30 dB." },
        { rangetexts::outputGain(), "Output gain, -36 to +36 dB.", "Ganancia de salida, de -36 a +36 dB." },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (textFor (c.text, Language::english), juce::String (c.english));
        EXPECT_EQ (textFor (c.text, Language::spanish), juce::String::fromUTF8 (c.spanish));
    }
    const auto& output = params::specOf (params::outputDb);
    EXPECT_EQ (output.start, -static_cast<float> (kMaxOutputDb));
    EXPECT_EQ (output.end, static_cast<float> (kMaxOutputDb));
}
