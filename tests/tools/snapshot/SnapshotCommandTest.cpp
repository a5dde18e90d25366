// vorlen-snapshot run in-process as CI runs it: the PNGs have the design size times the scale
// and show the language asked for; bad arguments are refused before anything is written.
#include "SnapshotArguments.h"
#include "SnapshotCommand.h"

#include "display/GraphGeometry.h"
#include "editor/look/QuorvaPalette.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "editor/shell/ShellLayout.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace vorlen::snapshot
{
namespace
{

using test::ScratchHome;

struct Run
{
    int code;
    std::string out, err;
};

// Calls the command as a function, with string streams in place of the console, so that a test can
// check the exit code and both outputs without starting a process.
Run run (const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int code = runSnapshotCommand (arguments, out, err);
    return { code, out.str(), err.str() };
}

// GoogleTest builds a new fixture for each test, so each one has a ScratchHome of its own. The png
// helper only forms a path in its folder and creates no file.
struct SnapshotCommand : testing::Test
{
    ScratchHome home;
    juce::File png (const char* name) const { return home.folder.getChildFile (name); }
};

// The EN and ES halves of the footer's language switch (60 x 17 at (610, 840)): the selected
// half is tinted in the accent.
bool spanishShown (const juce::Image& image, float scale)
{
    // Turns design coordinates into pixels of the scaled image: (644, 844) at 1.5 is read at (966,
    // 1266).
    const auto at = [&] (int x, int y) {
        return image.getPixelAt (juce::roundToInt (static_cast<float> (x) * scale), juce::roundToInt (static_cast<float> (y) * scale));
    };
    // The switch starts at x = 610 and each half is 30 wide, so these points lie 5 and 4 pixels
    // inside the left edges of EN and ES, 4 below the top.
    const auto en = at (615, 844), es = at (644, 844);
    // The margin of 30 means that a small difference in shade does not count as selected; two
    // equal halves read as English.
    return es.getRed() > en.getRed() + 30;
}

TEST_F (SnapshotCommand, WritesTheEditorAtTheScaleInTheLanguage)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* file;
        int width, height;
        float scale;
        bool spanish;
    };
    const Case cases[] = {
        { { "--preset", "Vocal - presence and air" }, "en-100.png", 1280, 860, 1.0f, false },
        { { "--scale", "150%", "--language", "es" }, "es-150.png", 1920, 1290, 1.5f, true },
        { { "--size", "1040x720", "--audio", "0" }, "smallest.png", 1040, 720, 1.0f, false },
        { { "--size", "2400x1500", "--scale", "0.5", "--audio", "0" }, "largest-half.png", 1200, 750, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        auto arguments = c.options;
        arguments.push_back (png (c.file).getFullPathName().toStdString());
        const auto result = run (arguments);
        ASSERT_EQ (result.code, exitOk) << result.err;
        EXPECT_NE (result.out.find (std::to_string (c.width) + " x " + std::to_string (c.height)), std::string::npos) << result.out;

        const auto image = juce::ImageFileFormat::loadFrom (png (c.file));
        ASSERT_TRUE (image.isValid()) << c.file;
        EXPECT_EQ (image.getWidth(), c.width) << c.file;
        EXPECT_EQ (image.getHeight(), c.height) << c.file;
        EXPECT_EQ (spanishShown (image, c.scale), c.spanish) << c.file;
    }
}

// Where a control sits in the editor at 100 %, found by its component id.
juce::Rectangle<int> placeOf (const juce::String& id)
{
    // An editor built here, at the same design size as the pictures, tells the test where the
    // control lies, so the place need not be written down and follows changes of the layout.
    QuorvalVorlenProcessor processor;
    QuorvalVorlenEditor editor (processor);
    editor.setUiScale (1.0f, 1280, 860);
    // A lambda can't name itself, so the recursion goes through a std::function captured by
    // reference. The search goes depth first and returns the first component with the id.
    std::function<juce::Component*(juce::Component&)> find = [&] (juce::Component& parent) -> juce::Component* {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;
            if (auto* found = find (*child))
                return found;
        }
        return nullptr;
    };
    auto* control = find (editor);
    // The control may sit several parents deep, so its bounds are converted to the editor's
    // coordinates, which are also the image's pixels at 100 %. An unknown id gives an empty
    // rectangle, which the caller has to check.
    return control == nullptr ? juce::Rectangle<int>() : editor.getLocalArea (control, control->getLocalBounds());
}

// The mean red of an area of the image.
double meanRed (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getRed();
    // An empty area has a sum of 0 and is divided by 1, giving 0 instead of a division by zero.
    return sum / std::max (1, area.getWidth() * area.getHeight());
}

// With the match panel asked for, the panel is open in the side column with its texts, as its
// lit MATCH pill opens it.
TEST_F (SnapshotCommand, ShowsTheMatchPanelOpen)
{
    // Without this check a renamed id would give two means of 0 below, and the failure would
    // wrongly blame the pill's colour.
    const auto matchPill = placeOf ("matchButton");
    ASSERT_FALSE (matchPill.isEmpty());

    struct Case
    {
        const char* panels;
        const char* file;
    };
    // The order of the loop matters: images[0] is the picture without the panel and images[1] the
    // one with it.
    juce::Image images[2];
    int index = 0;
    for (const Case c : { Case { "none", "no-panel.png" }, Case { "match", "match-panel.png" } })
    {
        // Both runs have the same audio length of 0, so the panel option is the only thing that
        // differs between the two pictures.
        const auto result = run ({ "--panels", c.panels, "--audio", "0", png (c.file).getFullPathName().toStdString() });
        ASSERT_EQ (result.code, exitOk) << result.err;
        images[index++] = juce::ImageFileFormat::loadFrom (png (c.file));
    }

    // Comparing with the other picture, rather than with a fixed colour, leaves room for changes
    // of the palette; the lit pill only has to be redder by more than 20 levels on average.
    EXPECT_GT (meanRed (images[1], matchPill), meanRed (images[0], matchPill) + 20.0) << "the MATCH pill is lit";
    // The panel's framed title row at the top of the side column, where the graph was before.
    const juce::Rectangle<int> column { 1010, 96, 230, 24 };
    EXPECT_GT (meanRed (images[1], column), meanRed (images[0], column) + 5.0);
}

// The graph with the piano strip: band 1 at 440 Hz selected lights the A4 key in its colour.
TEST_F (SnapshotCommand, ShowsTheSelectedBandOnThePianoStrip)
{
    const auto file = png ("piano.png");
    // The output file comes first here, while other tests put it last: the command accepts it in
    // either place, mixed with options and parameter settings.
    const auto result = run ({ file.getFullPathName().toStdString(), "--audio", "0", "--view", "piano=1,range=3",
                               "--select", "1", "b1_used=1", "b1_freq=440", "b1_gain=4" });
    ASSERT_EQ (result.code, exitOk) << result.err;
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());

    // The expected pixel is worked out with the editor's own layout and mapping functions, so this
    // test checks that the key is lit at the right frequency, not that those functions are right.
    const auto graphBounds = layoutShell ({ 0, 0, 1280, 860 }, false, false).graph;
    const auto layout = graph::layoutGraph ((float) graphBounds.getWidth(), (float) graphBounds.getHeight(), true);
    const graph::Mapping mapping { layout.plot, 30.0 };
    // The graph's layout counts from its own corner, so the graph's position in the editor is
    // added to both coordinates. The y lands 3 pixels above the bottom of the piano strip.
    const int keyX = graphBounds.getX() + (int) mapping.frequencyToX (440.0);
    const int keyY = graphBounds.getY() + (int) layout.piano.getBottom() - 3;
    const auto lit = image.getPixelAt (keyX, keyY);
    // Band colours count from 0, so the band set through b1_ has index 0. Each colour channel may
    // be off by up to 7 levels.
    const auto colour = graph::bandColour (0);
    EXPECT_TRUE (std::abs (lit.getRed() - colour.getRed()) < 8 && std::abs (lit.getGreen() - colour.getGreen()) < 8
                 && std::abs (lit.getBlue() - colour.getBlue()) < 8)
        << lit.toDisplayString (true);
}

TEST_F (SnapshotCommand, RefusesBadRequestsWithoutWriting)
{
    const auto out = png ("never.png").getFullPathName().toStdString();
    struct Case
    {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        { {}, exitUsageError, "no output file" },
        { { out, "--scale", "3" }, exitUsageError, "scale must be" },
        { { out, "--scale", "0.4" }, exitUsageError, "scale must be" },
        { { out, "--scale", "1.5x" }, exitUsageError, "scale must be" },
        { { out, "--language", "fr" }, exitUsageError, "language must be" },
        { { out, "--size", "1000x720" }, exitUsageError, "size must be" },
        { { out, "--size", "1280x1600" }, exitUsageError, "size must be" },
        { { out, "--size", "1280" }, exitUsageError, "size must be" },
        { { out, "--panels", "match,mixer" }, exitUsageError, "unknown panel 'mixer'" },
        { { out, "--audio", "-1" }, exitUsageError, "audio length" },
        { { out, "--audio", "61" }, exitUsageError, "audio length" },
        { { out, "--view", "anaPeaks=1,anaGlow=1" }, exitUsageError, "unknown view setting 'anaGlow'" },
        { { out, "--view", "anaTilt=1.5" }, exitUsageError, "whole number" },
        { { out, "--view", "anaRes=9" }, exitUsageError, "whole number" },
        { { out, "--select", "25" }, exitUsageError, "from 1 to 24" },
        { { out, "--select", "1.5" }, exitUsageError, "from 1 to 24" },
        { { out, "--select", "2", "b1_used=1" }, exitUsageError, "band 2 is not in use" },
        { { out, "--solo", "0" }, exitUsageError, "band to solo must be from 1 to 24" },
        { { out, "--solo", "3" }, exitUsageError, "band 3 is not in use" },
        { { out, "--view", "range=-1" }, exitUsageError, "whole number" },
        { { out, "--others", "9" }, exitUsageError, "other instances must be" },
        { { out, "--others", "two" }, exitUsageError, "other instances must be" },
        { { out, "--compare", "0" }, exitUsageError, "compared instance must be" },
        { { out, "--others", "1", "--compare", "2" }, exitUsageError, "needs at least that many --others" },
        { { out, "--menu", "colour" }, exitUsageError, "unknown menu 'colour'" },
        { { out, "--bubble", "gain" }, exitUsageError, "unknown knob 'gain'" },
        { { out, "--audio", "0", "--bubble", "amount" }, exitUsageError, "need --panels match" },
        { { out, "--scale" }, exitUsageError, "needs a value" },
        { { out, "--frobnicate" }, exitUsageError, "unknown option" },
        { { out, "-p", "Init (flat)", "-f", "x.xml" }, exitUsageError, "not both" },
        { { out, "-p", "No such preset" }, exitUsageError, "unknown factory preset" },
        { { out, "b1_gain=99" }, exitUsageError, "b1_gain" },
        { { out, "nosuch=1" }, exitUsageError, "nosuch" },
        { { out, "-f", "missing.xml" }, exitFileError, "no such file" },
        { { "/nonexistent-folder/x.png", "--audio", "0" }, exitFileError, "cannot write" },
    };
    for (const auto& c : cases)
    {
        const auto result = run (c.arguments);
        const auto where = juce::StringArray ([&] {
                               juce::StringArray a;
                               for (const auto& s : c.arguments)
                                   a.add (s);
                               return a;
                           }())
                               .joinIntoString (" ");
        EXPECT_EQ (result.code, c.code) << where << ": " << result.err;
        EXPECT_NE (result.err.find (c.message), std::string::npos) << where << ": " << result.err;
    }
    EXPECT_FALSE (png ("never.png").exists());
}

// Other instances on tracks of their own: the Instances panel lists them by track name, the
// chosen one lit, and its spectrum is laid over the graph.
TEST_F (SnapshotCommand, ShowsOtherInstancesInTheInstancesPanel)
{
    const auto file = png ("instances.png");
    // Comparing with the second of three instances leaves an unchosen row above it to measure
    // against.
    const auto result = run ({ "--panels", "instances", "--others", "3", "--compare", "2", "--audio", "1",
                               file.getFullPathName().toStdString() });
    ASSERT_EQ (result.code, exitOk) << result.err;
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());

    // The side column at 100 %: the panel from (1006, 88), rows of 24 from y = 144 + 28 k; the
    // second row ("Lead vocal") is chosen and tinted in the accent, the first is not.
    const auto first = image.getPixelAt (1020, 160), second = image.getPixelAt (1020, 188);
    EXPECT_GT (second.getBlue(), first.getBlue() + 20) << first.toDisplayString (true) << " " << second.toDisplayString (true);
}

// A menu shown open is drawn inside the editor in the product's colours, and a held knob shows
// its value bubble in the display's frame.
TEST_F (SnapshotCommand, ShowsAMenuOrAKnobsBubbleOpen)
{
    const auto menuFile = png ("menu.png");
    auto result = run ({ "--menu", "size", "--audio", "0", menuFile.getFullPathName().toStdString() });
    ASSERT_EQ (result.code, exitOk) << result.err;
    auto image = juce::ImageFileFormat::loadFrom (menuFile);
    ASSERT_TRUE (image.isValid());
    // The size menu opens under its button (779, 30, 58, 30): the first row highlighted.
    const auto highlighted = image.getPixelAt (790, 74);
    EXPECT_LT (std::abs (highlighted.getRed() - juce::Colour (productAccents.deep).getRed()) + std::abs (highlighted.getBlue() - juce::Colour (productAccents.deep).getBlue()), 16)
        << highlighted.toDisplayString (true);

    // The bubble shows beside the OUTPUT knob (1041, 764, 56, 62), on one side or the other,
    // and leaves its caption above it as it was.
    const auto shot = [this] (std::vector<std::string> arguments) {
        const auto file = png ("bubble.png");
        arguments.push_back (file.getFullPathName().toStdString());
        const auto ran = run (arguments);
        EXPECT_EQ (ran.code, exitOk) << ran.err;
        return juce::ImageFileFormat::loadFrom (file);
    };
    const auto plain = shot ({ "--audio", "0", "output=-1.5" });
    const auto held = shot ({ "--bubble", "output", "--audio", "0", "output=-1.5" });
    ASSERT_TRUE (plain.isValid() && held.isValid());
    const auto changedIn = [&] (juce::Rectangle<int> area) {
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += plain.getPixelAt (x, y) != held.getPixelAt (x, y) ? 1 : 0;
        return changed;
    };
    EXPECT_GT (changedIn ({ 961, 764, 80, 62 }) + changedIn ({ 1097, 764, 80, 62 }), 400) << "no bubble beside the knob";
    EXPECT_EQ (changedIn ({ 1041, 748, 56, 16 }), 0) << "the caption stays uncovered";
}

TEST (SnapshotArguments, ReadsEveryOption)
{
    const auto parsed = parseSnapshotArguments ({ "out.png", "--scale=1.25", "-l", "ES", "--preset", "Telephone",
                                                  "--audio", "0.5", "--panels", "match,instances", "--view", "piano=1, range=3",
                                                  "--select=7", "--solo", "2", "--others", "3", "--compare", "2",
                                                  "--menu", "Preset", "--bubble", "pan", "b1_used=1",
                                                  "mode=Linear Phase" });
    ASSERT_TRUE (parsed.ok()) << parsed.error;
    const auto& r = parsed.request;
    EXPECT_EQ (r.outputPath, "out.png");
    EXPECT_FLOAT_EQ (r.scale, 1.25f);
    EXPECT_EQ (r.language, Language::spanish);
    EXPECT_EQ (r.presetName, "Telephone");
    EXPECT_DOUBLE_EQ (r.audioSeconds, 0.5);
    EXPECT_TRUE (r.matchPanel);
    EXPECT_TRUE (r.instancesPanel);
    ASSERT_EQ (r.viewSettings.size(), 2u);
    EXPECT_EQ (r.viewSettings[0], std::make_pair (juce::String ("piano"), 1.0));
    EXPECT_EQ (r.viewSettings[1], std::make_pair (juce::String ("range"), 3.0));
    EXPECT_EQ (r.selectedBand, 7);
    EXPECT_EQ (r.soloBand, 2);
    EXPECT_EQ (r.otherInstances, 3);
    EXPECT_EQ (r.menu, "preset");
    EXPECT_EQ (r.bubble, "pan");
    EXPECT_EQ (r.compareWith, 2);
    ASSERT_EQ (r.settings.size(), 2u);
    EXPECT_EQ (r.settings[1].id, "mode");
    EXPECT_EQ (r.settings[1].value, "Linear Phase");

    EXPECT_TRUE (parseSnapshotArguments ({ "--help" }).request.showHelp);
    EXPECT_TRUE (snapshotUsage().contains ("--scale"));
    EXPECT_TRUE (snapshotUsage().contains ("--size"));
    const auto sized = parseSnapshotArguments ({ "out.png", "--size", "1500x900" });
    ASSERT_TRUE (sized.ok()) << sized.error;
    EXPECT_EQ (sized.request.width, 1500);
    EXPECT_EQ (sized.request.height, 900);
}

} // namespace
} // namespace vorlen::snapshot
