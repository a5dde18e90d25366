// Parametric EQ files: every filter type against the cookbook reference the format is defined
// by, the file-level rules (preamps, OFF, skipped commands, curves and the fitter) and the
// table of files that are refused.
#include "CookbookReference.h"
#include "FitTestSupport.h"

#include "../filters/ConvertForTest.h"
#include "../filters/DigitalResponse.h"

#include "dsp/filters/FilterDesign.h"
#include "dsp/filters/FilterResponse.h"
#include "dsp/match/EqFileImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorlen
{
namespace
{

using cookbook::Type;
using cookbook::Width;

EqFileImport imported (const std::string& text)
{
    auto result = importEqFile (text);
    EXPECT_TRUE (result.ok()) << text << ": " << (result.ok() ? "" : result.problem->detail);
    return result;
}

BandSettings onlyBand (const std::string& line)
{
    const auto result = imported ("Filter 1: " + line);
    EXPECT_EQ (result.bands.count, 1) << line;
    return result.bands.bands[0];
}

double ourAnalogDb (const BandSettings& b, double frequencyHz)
{
    const auto c = designBand (b.shape, b.slope, b.frequency, b.gain, b.q, false);
    return 20.0 * std::log10 (std::max (magnitude (c, frequencyHz), 1e-9));
}

// A line of a file and the cookbook filter the format's reference builds from it.
struct ReferenceCase
{
    const char* line;
    cookbook::Filter reference;
};

double slope (double q, double gainDb) { return cookbook::slopeOfQ (q, gainDb); }

const ReferenceCase referenceCases[] = {
    { "ON PK Fc 1000 Hz Gain -6.0 dB Q 2.00", { Type::peaking, 1000, -6, Width::q, 2 } },
    { "ON PK Fc 62 Hz Gain 8.5 dB Q 4.30", { Type::peaking, 62, 8.5, Width::q, 4.3 } },
    { "ON PEQ Fc 250 Hz Gain 4.0 dB BW Oct 1.0", { Type::peaking, 250, 4, Width::octaves, 1 } },
    { "ON Modal Fc 45 Hz Gain -9.0 dB Q 12.0", { Type::peaking, 45, -9, Width::q, 12 } },
    { "ON LSC Fc 105 Hz Gain 5.5 dB Q 0.70", { Type::lowShelf, 105, 5.5, Width::q, 0.7 } },
    { "ON HSC Fc 10000 Hz Gain 3.2 dB Q 0.70", { Type::highShelf, 10000, 3.2, Width::q, 0.7 } },
    { "ON HSC Fc 2000 Hz Gain -4.0 dB Q 1.20", { Type::highShelf, 2000, -4, Width::q, 1.2 } },
    // Without Q or slope: S = 0.9 at the centre, also for LS/HS.
    { "ON LS Fc 300 Hz Gain 5.0 dB", { Type::lowShelf, 300, 5, Width::slope, 0.9 } },
    { "ON HS Fc 3000 Hz Gain -6.0 dB", { Type::highShelf, 3000, -6, Width::slope, 0.9 } },
    // A slope in dB: S = dB / 12; LS/HS give the corner, LSC/HSC the centre.
    { "ON LSC 12dB Fc 120 Hz Gain -3.0 dB", { Type::lowShelf, 120, -3, Width::slope, 1.0 } },
    { "ON LS 12dB Fc 100 Hz Gain 6.0 dB", { Type::lowShelf, cookbook::centreOfCorner (100, 6, 1.0, true), 6, Width::slope, 1.0 } },
    { "ON HS 12 dB Fc 4000 Hz Gain -4.0 dB", { Type::highShelf, cookbook::centreOfCorner (4000, -4, 1.0, false), -4, Width::slope, 1.0 } },
    { "ON LS 6dB Fc 200 Hz Gain -8.0 dB", { Type::lowShelf, cookbook::centreOfCorner (200, -8, 0.5, true), -8, Width::slope, 0.5 } },
    { "ON HSC 6dB Fc 3000 Hz Gain 5.0 dB", { Type::highShelf, 3000, 5, Width::slope, 0.5 } },
    { "ON LS 9dB Fc 150 Hz Gain 4.0 dB", { Type::lowShelf, cookbook::centreOfCorner (150, 4, 0.75, true), 4, Width::slope, 0.75 } },
    // LS/HS with a Q: corner frequency, S from that Q.
    { "ON LS Fc 90 Hz Gain 7.0 dB Q 0.71", { Type::lowShelf, cookbook::centreOfCorner (90, 7, slope (0.71, 7), true), 7, Width::q, 0.71 } },
    { "ON HS Fc 5000 Hz Gain -5.0 dB Q 0.9", { Type::highShelf, cookbook::centreOfCorner (5000, -5, slope (0.9, -5), false), -5, Width::q, 0.9 } },
    // Cuts: Q 1/sqrt(2) unless given; the gain is ignored.
    { "ON HP Fc 30 Hz", { Type::highPass, 30, 0, Width::q, 0.7071067811865476 } },
    { "ON HPQ Fc 80 Hz Q 1.2", { Type::highPass, 80, 0, Width::q, 1.2 } },
    { "ON LP Fc 3500 Hz Gain 6 dB", { Type::lowPass, 3500, 0, Width::q, 0.7071067811865476 } },
    { "ON LPQ Fc 2500 Hz Q 0.5", { Type::lowPass, 2500, 0, Width::q, 0.5 } },
    { "ON BP Fc 1000 Hz Q 2", { Type::bandPass, 1000, 0, Width::q, 2 } },
    { "ON BP Fc 400 Hz BW Oct 2", { Type::bandPass, 400, 0, Width::octaves, 2 } },
    // Notch: Q 30 unless given.
    { "ON NO Fc 50 Hz", { Type::notch, 50, 0, Width::q, 30 } },
    { "ON NO Fc 120 Hz Q 8", { Type::notch, 120, 0, Width::q, 8 } },
};

// Our band's analog response is the cookbook's analog prototype from 20 Hz to 20 kHz.
TEST (EqFileFilters, EachTypeIsTheCookbookPrototype)
{
    const auto grid = makeFitGrid (20.0, 20000.0);
    for (const auto& c : referenceCases)
    {
        const auto band = onlyBand (c.line);
        double worst = 0.0;
        for (const double f : grid.frequencies)
            worst = std::max (worst, std::abs (std::max (ourAnalogDb (band, f), -100.0)
                                               - std::max (cookbook::analogDb (c.reference, f), -100.0)));
        EXPECT_LT (worst, 0.05) << c.line;
    }
}

// Our band realised at 48 kHz is the cookbook's digital biquad below 5 kHz, as far as that
// biquad is still its own prototype: the bilinear transform cramps it towards Nyquist (a low
// pass or band pass at a few kHz already falls faster below 5 kHz), ours keeps to the prototype.
// Where the cookbook's biquad leaves its prototype by more than 0.05 dB the comparison stops.
TEST (EqFileFilters, EachTypeIsTheCookbookBiquadBelowFiveKilohertz)
{
    constexpr double fs = 48000.0;
    const auto grid = makeFitGrid (20.0, 5000.0);
    for (const auto& c : referenceCases)
    {
        const auto band = onlyBand (c.line);
        const auto digital = test::convert (designBand (band.shape, band.slope, band.frequency, band.gain, band.q, false), fs);
        double worst = 0.0, comparedUpTo = 0.0;
        for (const double f : grid.frequencies)
        {
            const double reference = std::max (cookbook::digitalDb (c.reference, fs, f), -60.0);
            if (std::abs (reference - std::max (cookbook::analogDb (c.reference, f), -60.0)) > 0.05)
                break;
            comparedUpTo = f;
            worst = std::max (worst, std::abs (std::max (test::toDb (test::digitalMagnitude (digital, f, fs)), -60.0) - reference));
        }
        EXPECT_LT (worst, 0.1) << c.line;
        EXPECT_GT (comparedUpTo, 1500.0) << c.line;
    }
}

TEST (EqFileFilters, MapsTypesSlopesAndSwitches)
{
    struct Case
    {
        const char* line;
        int shape, slope;
        bool enabled;
    };
    const Case cases[] = {
        { "ON PK Fc 100 Hz Gain 1 dB Q 1", shapeBell, slope12, true },
        { "OFF PK Fc 100 Hz Gain 1 dB Q 1", shapeBell, slope12, false },
        { "ON LSC 6dB Fc 100 Hz Gain 3 dB", shapeLowShelf, slope6, true },
        { "ON HSC 12dB Fc 8000 Hz Gain 3 dB", shapeHighShelf, slope12, true },
        { "ON HP Fc 20 Hz", shapeLowCut, slope12, true },
        { "ON LP Fc 18000 Hz", shapeHighCut, slope12, true },
        { "ON NO Fc 60 Hz", shapeNotch, slope12, true },
        { "ON BP Fc 1000 Hz", shapeBandPass, slope12, true },
    };
    for (const auto& c : cases)
    {
        const auto band = onlyBand (c.line);
        EXPECT_EQ (band.shape, c.shape) << c.line;
        EXPECT_EQ (band.slope, c.slope) << c.line;
        EXPECT_EQ (band.enabled, c.enabled) << c.line;
        EXPECT_TRUE (band.used);
        EXPECT_EQ (band.placement, placeStereo);
        EXPECT_FALSE (band.dynamic);
    }
}

TEST (EqFileFilters, ReadsNumbersTheWayExportingProgramsWriteThem)
{
    // Decimal comma, grouped thousands, glued units, an explicit plus sign, any letter case.
    const auto band = onlyBand ("on pk Fc 1,5e3 Hz Gain +3,5dB Q 1,41");
    EXPECT_EQ (band.frequency, 1500.0f);
    EXPECT_EQ (band.gain, 3.5f);
    EXPECT_EQ (band.q, 1.41f);
    EXPECT_EQ (onlyBand ("ON PK Fc 1000,5 Hz Gain -3,5 dB Q 1,41").frequency, 1000.5f);
    EXPECT_EQ (onlyBand ("ON PK Fc 1000,5 Hz Gain -3,5 dB Q 1,41").gain, -3.5f);
    EXPECT_EQ (onlyBand ("ON PK Fc 10.000 Hz Gain 1 dB Q 1").frequency, 10000.0f);
    EXPECT_EQ (onlyBand ("ON PK Fc 12,500 Hz Gain 1 dB Q 1").frequency, 12500.0f);
    EXPECT_EQ (onlyBand ("ON PK Fc 12\xC2\xA0" "500 Hz Gain 1 dB Q 1").frequency, 12500.0f);
    EXPECT_EQ (onlyBand ("ON PK Fc 100Hz Gain +2dB Q 0.5").gain, 2.0f);
}

TEST (EqFileImport, PreampsAddUpAndOtherLinesAreSkippedAndListed)
{
    const auto result = imported ("# a comment\r\n"
                                  "Equaliser: Generic\r\n"
                                  "Device: Speakers\r\n"
                                  "Preamp: -4 dB\r\n"
                                  "Stage: pre-mix\r\n"
                                  "Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\r\n"
                                  "Filter 2: ON AP Fc 1000 Hz Q 1\r\n"
                                  "Filter 3: OFF None\r\n"
                                  "Include: other.txt\r\n"
                                  "Preamp: -2.5 dB\r\n"
                                  "Delay: 10 ms\r\n");
    EXPECT_DOUBLE_EQ (result.outputDb, -6.5);
    EXPECT_EQ (result.bands.count, 1);
    EXPECT_EQ (result.filterCount, 1);
    ASSERT_EQ (result.skipped.size(), 5u);
    const std::pair<int, const char*> expected[] = { { 3, "Device" }, { 5, "Stage" }, { 7, "AP" }, { 9, "Include" }, { 11, "Delay" } };
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (result.skipped[i].line, expected[i].first);
        EXPECT_EQ (result.skipped[i].what, expected[i].second);
    }
}

// The same two filters and preamp whatever the line ends, and a unit the number is read in.
TEST (EqFileImport, LineEndsAndUnitsAsFilesWriteThem)
{
    for (const char* end : { "\n", "\r\n", "\r" })
    {
        const std::string e (end);
        const auto result = imported ("Preamp: -6.2 dB" + e + "Filter 1: ON PK Fc 105 Hz Gain 5.5 dB Q 0.70" + e + e
                                      + "Filter 2: ON PK Fc 10 kHz Gain -2 dB Q 2" + e + "Filter 3: ON PK Fc 2.5kHz Gain 1 dB Q 1");
        ASSERT_EQ (result.bands.count, 3) << "line end " << static_cast<int> (e.back());
        EXPECT_DOUBLE_EQ (result.outputDb, -6.2);
        EXPECT_EQ (result.bands.bands[0].frequency, 105.0f);
        EXPECT_EQ (result.bands.bands[1].frequency, 10000.0f);
        EXPECT_EQ (result.bands.bands[2].frequency, 2500.0f);
    }
    const auto refusedLine = importEqFile ("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\rFilter 2: ON PK Fc 105 Hz Gain 5.5 dB Q 1.2.3\r");
    ASSERT_FALSE (refusedLine.ok());
    EXPECT_EQ (refusedLine.problem->line, 2);
}

// Channel sections: each channel's filters on its own bands, the same bell for L and for R
// sounding once on each side rather than twice on both.
TEST (EqFileImport, ChannelSectionsGoOnLeftAndRightBands)
{
    const auto result = imported ("Preamp: -6 dB\n"
                                  "Channel: L\n"
                                  "Filter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1\n"
                                  "Channel: 2\n"
                                  "Filter 2: ON PK Fc 1000 Hz Gain 6 dB Q 1\n"
                                  "Preamp: -1 dB\n"
                                  "Channel: C SUB\n"
                                  "Filter 3: ON PK Fc 80 Hz Gain 3 dB Q 1\n"
                                  "GraphicEQ: 20 1; 20000 1\n"
                                  "Channel: all\n"
                                  "Filter 4: ON HSC Fc 8000 Hz Gain 2 dB Q 0.7\n"
                                  "Channel: R L\n"
                                  "Filter 5: ON PK Fc 300 Hz Gain -2 dB Q 1\n"
                                  "Channel: L\n"
                                  "GraphicEQ: 20 1; 20000 1\n");
    ASSERT_EQ (result.bands.count, 4);
    const int placements[] = { placeLeft, placeRight, placeStereo, placeStereo };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (result.bands.bands[(std::size_t) k].placement, placements[k]) << "band " << k + 1;
    EXPECT_TRUE (result.perChannel);
    EXPECT_EQ (result.curvePoints, 0);
    EXPECT_DOUBLE_EQ (result.outputDb, -7.0);
    EXPECT_TRUE (result.preampsDiffer);
    ASSERT_EQ (result.skipped.size(), 3u);
    const std::pair<int, const char*> expected[] = { { 8, "Channel: C SUB" }, { 9, "GraphicEQ, Channel: C SUB" }, { 15, "GraphicEQ, Channel: L" } };
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (result.skipped[i].line, expected[i].first);
        EXPECT_EQ (result.skipped[i].what, expected[i].second);
    }

    const auto plain = imported ("Preamp: -3 dB\nFilter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1\n");
    EXPECT_FALSE (plain.perChannel);
    EXPECT_FALSE (plain.preampsDiffer);
}

// Overlong forms and UTF-16 surrogates are not UTF-8, in a comment too.
TEST (EqFileImport, RefusesMalformedUtf8)
{
    for (const char* bytes : { "# \xc0\xaf\n", "# \xe0\x80\xaf\n", "# \xed\xa0\x80\n", "# \xf4\x90\x80\x80\n", "# \xf0\x8f\xbf\xbf\n" })
    {
        const auto result = importEqFile (std::string (bytes) + "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n");
        ASSERT_FALSE (result.ok()) << bytes;
        EXPECT_EQ (result.problem->issue, EqFileIssue::notText);
    }
    EXPECT_TRUE (importEqFile ("# \xc3\xb1 \xe2\x82\xac \xf0\x9f\x98\x80\nFilter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\n").ok());
}

TEST (EqFileImport, ReadsUtf16WithByteOrderMark)
{
    const std::string text = "Preamp: -1 dB\r\nFilter 1: ON PK Fc 200 Hz Gain 2 dB Q 1\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : text)
        utf16 += std::string { c, '\0' };
    const auto result = imported (utf16);
    EXPECT_EQ (result.bands.count, 1);
    EXPECT_DOUBLE_EQ (result.outputDb, -1.0);
}

// More than 24 filters cannot each have a band: their summed curve is fitted into 24.
TEST (EqFileImport, ManyFiltersAreFittedIntoTwentyFourBands)
{
    std::string text = "Preamp: -3 dB\n";
    for (int i = 0; i < 30; ++i)
        text += "Filter " + std::to_string (i + 1) + ": ON PK Fc " + std::to_string (static_cast<int> (30.0 * std::pow (2.0, i * 0.32)))
              + " Hz Gain " + std::to_string ((i % 5) - 2) + " dB Q 2\n";
    const auto result = imported (text);
    EXPECT_EQ (result.filterCount, 30);
    EXPECT_LE (result.bands.count, kNumBands);
    EXPECT_EQ (result.fittedBands, result.bands.count);
    EXPECT_LT (result.fitRmsDb, 0.5);
}

// A GraphicEQ line of 127 points as correction databases publish them (whole hertz, tenths of
// a decibel): a headphone correction with a bass shelf, presence and treble features, a treble
// tilt and a fine ripple.
std::string graphicCorrection127()
{
    const fittest::Band features[] = {
        { shapeLowShelf, 105, 5.5, 0.7 }, { shapeBell, 200, -2.5, 0.8 }, { shapeBell, 1400, 1.5, 1.2 },
        { shapeBell, 2900, 4.0, 2.0 },   { shapeBell, 5800, -5.0, 4.0 }, { shapeBell, 8700, 3.0, 3.0 },
        { shapeBell, 12500, -2.5, 5.0 }, { shapeHighShelf, 10000, 2.0, 0.7 },
    };
    std::string line = "GraphicEQ:";
    for (int i = 0; i < 127; ++i)
    {
        const double f = std::round (20.0 * std::pow (1000.0, i / 126.0));
        // A fine ripple and a treble tilt, which are no band shapes.
        double db = 0.4 * std::sin (std::log2 (f) * 2.3) - 0.8 * std::max (0.0, std::log2 (f / 1000.0));
        for (const auto& b : features)
            db += fittest::bandDb (b, f);
        char point[48];
        std::snprintf (point, sizeof (point), "%s %.0f %.1f", i == 0 ? "" : ";", f, db);
        line += point;
    }
    return line;
}

TEST (EqFileImport, GraphicCurveOf127PointsFitsTwentyFourBandsWithinHalfADecibel)
{
    const auto line = graphicCorrection127();
    const auto result = imported ("Preamp: -6.1 dB\n" + line + "\n");
    EXPECT_EQ (result.curvePoints, 127);
    EXPECT_GT (result.bands.count, 0);
    EXPECT_LE (result.bands.count, kNumBands);
    EXPECT_EQ (result.fittedBands, result.bands.count);

    // Checked independently of the importer's own figure: the curve interpolated linearly
    // over log frequency, against the fitted bands' summed analog response.
    std::vector<std::pair<double, double>> points;
    std::size_t at = line.find (':') + 1;
    while (at < line.size())
    {
        const auto end = std::min (line.find (';', at), line.size());
        double f = 0, g = 0;
        std::sscanf (line.substr (at, end - at).c_str(), "%lf %lf", &f, &g);
        points.emplace_back (f, g);
        at = end + 1;
    }
    const auto grid = makeFitGrid (20.0, 20000.0);
    double squares = 0.0;
    for (const double f : grid.frequencies)
    {
        std::size_t j = 1;
        while (j + 1 < points.size() && points[j].first < f)
            ++j;
        const double t = std::clamp (std::log (f / points[j - 1].first) / std::log (points[j].first / points[j - 1].first), 0.0, 1.0);
        const double target = points[j - 1].second + t * (points[j].second - points[j - 1].second);
        const double e = target - fittest::curveDb (result.bands, f);
        squares += e * e;
    }
    const double rms = std::sqrt (squares / grid.frequencies.size());
    EXPECT_LT (rms, 0.5);
    EXPECT_NEAR (rms, result.fitRmsDb, 0.01);
    std::printf ("GraphicEQ 127 points: %d bands, %.3f dB RMS\n", result.bands.count, rms);
}

// A GraphicEQ line next to a few filters: the filters stay exact, the curve takes the rest.
TEST (EqFileImport, CurveBesideFiltersFillsTheSlotsTheFiltersLeave)
{
    const auto result = imported ("Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 1\nFilter 2: ON HP Fc 25 Hz\nGraphicEQ: 20 0; 2000 0; 4000 4; 8000 0; 20000 0\n");
    ASSERT_GE (result.bands.count, 3);
    EXPECT_EQ (result.bands.count - result.fittedBands, 2);
    EXPECT_EQ (result.bands.bands[0].shape, shapeBell);
    EXPECT_EQ (result.bands.bands[1].shape, shapeLowCut);
    EXPECT_LT (result.fitRmsDb, 0.5);
}

// Files that are refused: one problem each, with its line, and no bands.
TEST (EqFileImport, RefusesBadFilesWithTheLineAndWhatIsWrong)
{
    struct Case
    {
        std::string bytes;
        int line;
        EqFileIssue issue;
        std::string detail;
    };
    const Case cases[] = {
        { std::string ("RIFF\0\0\0\0WAVEfmt ", 16), 0, EqFileIssue::notText, "" },
        { std::string ("F\0i\0l\0t\0e\0r\0", 12), 0, EqFileIssue::notText, "" },
        { "Filter: ON PK Fc 100 Hz Gain 1 dB Q 1 \xFF\xFE\n", 0, EqFileIssue::notText, "" },
        { std::string (kEqFileMaxBytes + 1, '#'), 0, EqFileIssue::tooLarge, "" },
        { "<?xml version=\"1.0\"?>\n<PARAMETERS>\n<PARAM id=\"b1_used\" value=\"1\"/>\n</PARAMETERS>\n", 0, EqFileIssue::notEqFile, "" },
        { "", 0, EqFileIssue::notEqFile, "" },
        { "Preamp: -6 dB\nFilter 1: ON PK Fc 50000 Hz Gain 3 dB Q 1\n", 2, EqFileIssue::outOfRange, "Fc 50000 Hz" },
        { "Filter 1: ON PK Fc 5 Hz Gain 3 dB Q 1\n", 1, EqFileIssue::outOfRange, "Fc 5 Hz" },
        { "Filter 1: ON PK Fc 100 Hz Gain 45 dB Q 1\n", 1, EqFileIssue::outOfRange, "Gain 45 dB" },
        { "Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 0\n", 1, EqFileIssue::outOfRange, "Q 0" },
        { "Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 90\n", 1, EqFileIssue::outOfRange, "Q 90" },
        { "Filter 1: ON PEQ Fc 100 Hz Gain 3 dB BW Oct -1\n", 1, EqFileIssue::outOfRange, "BW Oct -1" },
        { "Filter 1: ON LS Fc 25000 Hz Gain 12 dB Q 0.7\n", 1, EqFileIssue::outOfRange, "Fc 25000 Hz" },
        { "Preamp: -40 dB\n", 1, EqFileIssue::outOfRange, "Preamp -40 dB" },
        { "\n\nFilter 3: ON PK Fc abc Hz Gain 3 dB Q 1\n", 3, EqFileIssue::badNumber, "abc" },
        { "Filter 1: ON PK Fc 100 Hz Gain 3 dB Q 1.2.3\n", 1, EqFileIssue::badNumber, "1.2.3" },
        { "Preamp: loud\n", 1, EqFileIssue::badNumber, "loud" },
        { "Filter 1: ON PK Fc 100 Hz Q 1\n", 1, EqFileIssue::missingValue, "Gain" },
        { "Filter 1: ON PK Fc 100 Hz Gain 3 dB\n", 1, EqFileIssue::missingValue, "Q or BW Oct" },
        { "Filter 1: ON PK Gain 3 dB Q 1\n", 1, EqFileIssue::missingValue, "Fc" },
        { "Filter 1: PK Fc 100 Hz Gain 3 dB Q 1\n", 1, EqFileIssue::missingValue, "ON or OFF" },
        { "Filter 1: ON XYZ Fc 100 Hz\n", 1, EqFileIssue::unknownType, "XYZ" },
        { "Filter 1: ON LSC 48dB Fc 100 Hz Gain 20 dB\n", 1, EqFileIssue::slopeTooSteep, "48dB" },
        { "GraphicEQ: 20 -3; 30 x\n", 1, EqFileIssue::badNumber, "x" },
        { "GraphicEQ: 20 -3; -30 1\n", 1, EqFileIssue::outOfRange, "-30 1" },
        { "GraphicEQ:\n", 1, EqFileIssue::missingValue, "GraphicEQ points" },
        { "Filter 1: ON PK Fc 10 MHz Gain 3 dB Q 1\n", 1, EqFileIssue::unknownUnit, "Fc 10 MHz" },
        { "Filter 1: ON PK Fc 100 Hz Gain 3 % Q 1\n", 1, EqFileIssue::unknownUnit, "Gain 3 %" },
        { "Filter 1: ON PK Fc 50 kHz Gain 3 dB Q 1\n", 1, EqFileIssue::outOfRange, "Fc 50 kHz" },
        { "GraphicEQ: 20 90; 20000 90\nGraphicEQ: 20 90; 20000 90\n", 0, EqFileIssue::curveTooLarge, "+180.0 dB" },
    };
    for (const auto& c : cases)
    {
        const auto result = importEqFile (c.bytes);
        const auto shown = c.bytes.substr (0, 60);
        ASSERT_FALSE (result.ok()) << shown;
        EXPECT_EQ (result.problem->line, c.line) << shown;
        EXPECT_EQ (result.problem->issue, c.issue) << shown;
        EXPECT_EQ (result.problem->detail, c.detail) << shown;
        EXPECT_EQ (result.bands.count, 0) << shown;
    }

    // More filters than bands, summed for the fitter far beyond a correction curve.
    std::string filters;
    for (int i = 0; i < kNumBands + 1; ++i)
        filters += "Filter: ON PK Fc 1000 Hz Gain -30 dB Q 0.1\n";
    const auto summed = importEqFile (filters);
    ASSERT_FALSE (summed.ok());
    EXPECT_EQ (summed.problem->issue, EqFileIssue::curveTooLarge);
}

} // namespace
} // namespace vorlen
