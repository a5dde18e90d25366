/*
 * Checks the texts and the solo shading that accompany the graph, calling the formatting functions
 * directly with no editor or processor. Frequency and note strings are tested first, since the
 * band lines and solo labels tested later contain the same kinds of text. For solo, a band is
 * turned into a zone with a darkness per grid point and two edges, and that zone then goes into
 * the label together with a fallback frequency. Expected strings are compared exactly, so spacing
 * and rounding count too.
 */
#include "display/FrequencyText.h"
#include "display/GraphReadouts.h"

#include <gtest/gtest.h>

using namespace vorlen;

namespace
{
// Changing a default breaks expectations further down: the bell cases built without a Q expect "Q
// 1.00". Slope, enabled state and dynamics are not parameters here, so tests set them on the
// returned value.
BandSettings band (int shape, float hz, float gain = 0.0f, float q = 1.0f)
{
    return BandSettings::make (shape, hz, gain, q);
}
}

TEST (GraphReadouts, FrequencyTexts)
{
    const struct
    {
        double hz;
        const char* text;
    } cases[] = {
        { 42.0, "42.0 Hz" },    { 99.94, "99.9 Hz" },     { 250.4, "250 Hz" },     { 999.6, "1000 Hz" },
        { 1000.0, "1.00 kHz" }, { 1204.0, "1.20 kHz" },   { 9999.0, "10.00 kHz" }, { 10000.0, "10.0 kHz" },
        { 12500.0, "12.5 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (frequencyText (c.hz), c.text) << c.hz;
}

// The number after the note is the distance in cents from the nearest semitone, left out when it
// rounds to zero. 450 Hz against A4 at 440 Hz gives 1200 * log2 (450 / 440) = 38.9, hence "+39".
TEST (GraphReadouts, NoteTexts)
{
    const struct
    {
        double hz;
        const char* text;
    } cases[] = {
        { 440.0, "A4" },     { 261.63, "C4" },      { 450.0, "A4 +39" }, { 443.06, "A4 +12" },
        { 737.0, "F#5 -7" }, { 80.0, "D#2 +49" },   { 16.35, "C0" },     { 10.0, "D#-1 +49" },
        { 0.0, "D#-1 +49" }, // taken at the display's 10 Hz floor instead of the logarithm of zero
    };
    for (const auto& c : cases)
        EXPECT_EQ (noteText (c.hz), c.text) << c.hz;
}

TEST (GraphReadouts, BandReadoutLines)
{
    auto cut = band (shapeLowCut, 80.0f, 10.0f, 0.71f);
    cut.slope = slope24;

    auto dynamicBell = band (shapeBell, 1000.0f, -4.0f);
    dynamicBell.dynamic = true;
    dynamicBell.dynamicRange = -6.0f;

    // The copy stays dynamic with its range set, so its case proves that "(off)" takes the place
    // of the dynamic line.
    auto offDynamicBell = dynamicBell;
    offDynamicBell.enabled = false;

    auto tiltShelf = band (shapeTiltShelf, 1000.0f, 6.0f, 0.7f);
    tiltShelf.slope = slope6;

    const struct
    {
        const char* what;
        // Counted from zero, while the text counts from one: slot 23 reads "24".
        int slot;
        BandSettings band;
        double gainScale;
        // Printed as passed, unlike the range: at a gain scale of 0.5, -2.34 shows as -2.3 while
        // the range of -6 becomes -3.0. A positive offset gets no plus sign, though a positive
        // gain does.
        float offset;
        Language language;
        std::vector<juce::String> lines;
    } cases[] = {
        { "cut: no gain, slope named", 2, cut, 1.0, 0.0f, Language::english, { "3  Low Cut  24 dB/oct", "80.0 Hz   D#2 +49", "Q 0.71" } },
        { "bell: no slope", 0, band (shapeBell, 440.0f, 6.0f), 1.0, 0.0f, Language::english, { "1  Bell", "440 Hz   A4", "+6.0 dB   Q 1.00" } },
        { "gain scale -100 %", 0, band (shapeBell, 440.0f, 6.0f), -1.0, 0.0f, Language::english, { "1  Bell", "440 Hz   A4", "-6.0 dB   Q 1.00" } },
        { "gain scale 50 %", 0, band (shapeBell, 440.0f, 6.0f), 0.5, 0.0f, Language::english, { "1  Bell", "440 Hz   A4", "+3.0 dB   Q 1.00" } },
        { "no sign on a gain that rounds to zero", 0, band (shapeBell, 440.0f, -0.04f), 1.0, 0.0f, Language::english,
          { "1  Bell", "440 Hz   A4", "0.0 dB   Q 1.00" } },
        { "tilt shelf: full gain, slope", 23, tiltShelf, 1.0, 0.0f, Language::english,
          { "24  Tilt Shelf  6 dB/oct", "1.00 kHz   B5 +21", "+6.0 dB   Q 0.70" } },
        { "flat tilt: neither slope nor Q", 4, band (shapeFlatTilt, 1000.0f, -3.0f), 1.0, 0.0f, Language::english,
          { "5  Flat Tilt", "1.00 kHz   B5 +21", "-3.0 dB   " } },
        { "dynamic line, scaled range", 1, dynamicBell, 0.5, -2.34f, Language::english,
          { "2  Bell", "1.00 kHz   B5 +21", "-2.0 dB   Q 1.00", "Dyn -2.3 / -3.0 dB" } },
        { "disabled: off, no dynamic line", 1, offDynamicBell, 1.0, 0.0f, Language::english,
          { "2  Bell", "1.00 kHz   B5 +21", "-4.0 dB   Q 1.00", "(off)" } },
        { "Spanish", 1, dynamicBell, 1.0, 1.0f, Language::spanish,
          { "2  Campana", "1.00 kHz   B5 +21", "-4.0 dB   Q 1.00", "Din 1.0 / -6.0 dB" } },
        { "Spanish, disabled cut", 2, [&] { auto b = cut; b.enabled = false; return b; }(), 1.0, 0.0f, Language::spanish,
          { "3  Corte grave  24 dB/oct", "80.0 Hz   D#2 +49", "Q 0.71", "(apagada)" } },
    };
    for (const auto& c : cases)
    {
        // Compared as a whole list, so a missing or extra line fails as well as a wrong text.
        const auto lines = readouts::bandLines (c.slot, c.band, c.gainScale, c.offset, c.language);
        EXPECT_EQ (std::vector<juce::String> (lines.begin(), lines.end()), c.lines) << c.what;
    }
}

TEST (GraphReadouts, SoloZoneOfALowCutIsWhatTheCutRemoves)
{
    const auto zone = readouts::soloZone (band (shapeLowCut, 200.0f));
    ASSERT_TRUE (zone.shaded);

    // The pass band reaches the bottom of the grid, and ends at the cut's -3 dB point.
    EXPECT_DOUBLE_EQ (zone.lowEdgeHz, 10.0);
    // Edges fall on grid points about 2 % apart, so the result lies somewhat below 200 Hz; the
    // nearest point under it is about 198.8 Hz.
    EXPECT_GT (zone.highEdgeHz, 185.0);
    EXPECT_LT (zone.highEdgeHz, 200.0);

    const auto darknessAt = [&] (double hz) {
        // Inverts the logarithmic grid of 400 points from 10 Hz to 30 kHz, a ratio of 3000; 50 Hz
        // lands on index 80.
        const int index = (int) std::lround (std::log (hz / 10.0) / std::log (3000.0) * 399.0);
        return zone.darkness[(size_t) index];
    };
    EXPECT_LT (darknessAt (50.0), 0.01f);
    EXPECT_NEAR (darknessAt (200.0), 3.0f / 24.0f, 0.02f);
    EXPECT_FLOAT_EQ (darknessAt (1000.0), 1.0f);

    EXPECT_TRUE (readouts::soloLabel (0, zone, 200.0).startsWith ("SOLO 1   10.0 Hz - 1"));
}

TEST (GraphReadouts, SoloZonesByShape)
{
    const struct
    {
        const char* what;
        BandSettings band;
        bool shaded;
        // Null skips the label comparison, for shapes that shade nothing.
        const char* label;
    } cases[] = {
        { "tilt shelf passes everything", band (shapeTiltShelf, 1000.0f, 6.0f), false, nullptr },
        { "flat tilt passes everything", band (shapeFlatTilt, 1000.0f, 6.0f), false, nullptr },
        // With a Q of 1 the -3 dB points lie at 0.62 and 1.62 times the frequency; the grid points
        // just inside are 624 Hz and 1.60 kHz.
        { "bell: both edges", band (shapeBell, 1000.0f, 6.0f, 1.0f), true, "SOLO 2   624 Hz - 1.60 kHz" },
        { "high cut reaches the top of the grid", band (shapeHighCut, 5000.0f), true, "SOLO 2   5.03 kHz - 30.0 kHz" },
    };
    for (const auto& c : cases)
    {
        const auto zone = readouts::soloZone (c.band);
        EXPECT_EQ (zone.shaded, c.shaded) << c.what;
        if (c.label != nullptr)
        {
            EXPECT_EQ (readouts::soloLabel (1, zone, c.band.frequency), c.label) << c.what;
        }
    }
}

// The third argument fills both ends when the zone has no edges of its own.
TEST (GraphReadouts, SoloLabelStandsInTheBandFrequencyForMissingEdges)
{
    readouts::SoloZone nothingPasses;
    nothingPasses.shaded = true;
    EXPECT_EQ (readouts::soloLabel (4, nothingPasses, 440.0), "SOLO 5   440 Hz - 440 Hz");
}
