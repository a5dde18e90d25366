#pragma once

#include "BandEdits.h"
#include "GlobalEdits.h"
#include "GraphGeometry.h"
#include "Readings.h"
#include "ViewSettings.h"
#include "dsp/EqSettings.h"
#include "dsp/filters/DisplayGrid.h"
#include "editor/texts/EditorTexts.h"
#include "processor/InstanceRegistry.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace vorlen
{

// What a held mouse button is doing on the graph.
enum class GraphDrag
{
    none,
    move,    // dragging the selected bands' dots
    handle,  // dragging a dynamic band's range handle
    marquee, // selecting the dots inside a rectangle
    sketch   // drawing an EQ Sketch stroke
};

// The buttons of the box a hovered band shows, left to right, each a quarter of its width.
enum class BoxButton : int
{
    enabled = 0,
    solo,
    menu,
    remove
};
constexpr int numBoxButtons = 4;

// The pointer as the layers show it: what it hovers, what it drags, what it draws.
struct GraphPointer
{
    int hoveredBand = -1;
    int hoveredPeak = -1;      // grid index of the output spectrum's peak under it, or -1
    int boxBand = -1;          // the band whose button box shows, or -1
    std::optional<BoxButton> hoveredBoxButton;
    GraphDrag drag = GraphDrag::none;
    int dragBand = -1;
    juce::Rectangle<float> marquee;
    std::vector<juce::Point<float>> sketchPoints;
    bool sketchMode = false;
};

// The summed responses: stereo and mid bands in `main`, side bands in `side`, the left and right
// channels each with `main` added.
struct GraphSums
{
    DisplayCurve main {}, left {}, right {}, side {};
    bool hasLeftRight = false;
    bool hasMidSide = false;
};

// What every layer of the graph draws from. It holds no parameter values of its own: refresh()
// copies the band records and globals out of the parameters, recomputes the curves that changed
// and decides whether anything drawn changed. The gestures keep the selection and the pointer
// here; the live parts (spectra, solo) are read from the readings at paint time. The view
// settings are copied out once per change of them. The services it reads and edits through are
// the editor's, shared with its other parts.
class GraphModel
{
public:
    GraphModel (BandEdits& bandEdits, const GlobalEdits& globalEdits, ViewSettings& viewSettings, Readings& readings);

    // Returns whether anything drawn changed since the last refresh that said so. Bands no
    // longer in use leave the selection.
    bool refresh();

    // The plot and piano areas for a graph of this size, following the piano view setting.
    void layOut (float width, float height);
    juce::Rectangle<float> plotArea() const noexcept { return plot; }
    juce::Rectangle<float> pianoArea() const noexcept { return piano; }
    graph::Mapping mapping() const;
    graph::AnalyzerScale analyzerScale() const;

    // The view settings, and the copy of the "UI" child they were read from.
    const ViewSnapshot& view() const { return viewSettings.get(); }
    const juce::ValueTree& uiState() const { return view().tree; }
    ViewSettings& getViewSettings() noexcept { return viewSettings; }
    const ViewSettings& getViewSettings() const noexcept { return viewSettings; }
    // How the graph's gestures, keys and menus change bands.
    BandEdits& getBandEdits() noexcept { return bandEdits; }
    int soloBand() const noexcept;

    // Bands, as of the last refresh or edit.
    const BandSettings& band (int slot) const noexcept { return bands[(size_t) slot]; }
    bool anyBandUsed() const noexcept;
    // Takes the band's record as the parameters now hold it, so a second edit before the next
    // refresh starts from the first one.
    void reloadBand (int slot);
    // A band just created: its record as written, its curve designed afresh at the next refresh.
    void placeNewBand (int slot, const BandSettings& band);
    const DisplayCurve& currentCurve (int slot) const noexcept { return current[(size_t) slot]; }
    const DisplayCurve& staticCurve (int slot) const noexcept { return atRest[(size_t) slot]; }
    float dynamicOffset (int slot) const noexcept { return offsets[(size_t) slot]; }
    const GraphSums& sums() const noexcept { return summed; }
    // Changes with anything the bands draw (values, placement, dynamic movement).
    juce::uint64 curveSignature() const noexcept { return bandsSignature; }
    bool isActiveDynamic (int slot) const noexcept;
    bool isMoving (int slot) const noexcept;

    // Globals that shape the curves.
    double gainScale() const noexcept { return scaleOfGain; }
    bool gainQ() const noexcept { return qFollowsGain; }
    bool linearPhase() const noexcept { return linearPhaseMode; }
    // The gain scale a dragged gain is divided by: 1 near 0 %, where dividing would explode.
    double gainScaleDivisor() const noexcept;

    // Where a band's dot and its dynamic range handle are drawn.
    juce::Point<float> dotOf (int slot) const;
    float rangeHandleY (int slot) const;
    // The band button box of a band with its dot at the given position, kept inside the plot:
    // under the dot, or above it where there is no room under it or where a dynamic band's range
    // stem runs down from the dot, which the box would hide. A stem running down from a dot too
    // high for the box above keeps the box under the dot but beside the stem.
    juce::Rectangle<float> boxBounds (juce::Point<float> dot, bool stemRunsDown = false) const;
    // The box of a band in use, clear of its stem.
    juce::Rectangle<float> boxOf (int slot) const;

    // The other instance laid over this graph; 0 for none.
    void setCompareInstance (int instanceId) noexcept { compareInstanceId = instanceId; }
    int compareInstance() const noexcept { return compareInstanceId; }
    bool comparedAvailable() const noexcept { return otherAvailable; }
    const InstanceEntry& compared() const noexcept { return other; }
    bool drawsCollisionMarks() const;

    // The analyzers' latest frames, in dB on the display grid.
    const DisplayCurve& inputSpectrum() const noexcept;
    const DisplayCurve& outputSpectrum() const noexcept;
    const DisplayCurve& outputPeaks() const noexcept;
    void resetOutputPeaks() noexcept;
    const DisplayCurve& sidechainSpectrum() const noexcept;
    bool sidechainShown() const;
    // The grid index of the output spectrum's peak near a point, or -1.
    int findSpectrumPeak (juce::Point<float> p) const;

    // Selection; the first selected band is the primary one unless a click chose another.
    const std::vector<int>& selection() const noexcept { return selected; }
    int primaryBand() const noexcept { return primary; }
    bool isSelected (int slot) const noexcept;
    void setSelection (std::vector<int> slots);
    void selectOnly (int slot);
    // Adds the band to the selection or takes it out; it becomes the primary band.
    void toggleSelected (int slot);
    void makePrimary (int slot);
    std::function<void()> onSelectionChanged;

    GraphPointer pointer;
    Language language = Language::english;

private:
    // The band fields a curve's design depends on, with the globals it depends on.
    struct CurveKey
    {
        bool valid = false;
        std::tuple<float, float, float, int, int> band {};
        double gainScale = 1.0;
        bool gainQ = false;
        bool linearPhase = false;

        bool operator== (const CurveKey&) const = default;
    };

    void readGlobals();
    void updateCurves();
    void updateSums();
    void readComparedInstance();
    juce::uint64 computeSignature();
    juce::uint64 analyzerSignature() const;
    DisplayCurve designCurve (const BandSettings& band, double extraGainDb) const;
    void selectionChanged();

    BandEdits& bandEdits;
    const GlobalEdits& globalEdits;
    ViewSettings& viewSettings;
    Readings& readings;
    juce::Rectangle<float> plot;
    juce::Rectangle<float> piano;

    std::array<BandSettings, kNumBands> bands {};
    std::array<DisplayCurve, kNumBands> atRest {};
    std::array<DisplayCurve, kNumBands> current {};
    std::array<CurveKey, kNumBands> restKey {};
    std::array<float, kNumBands> offsets {};
    GraphSums summed;
    double scaleOfGain = 1.0;
    bool qFollowsGain = false;
    bool linearPhaseMode = false;

    int compareInstanceId = 0;
    InstanceEntry other;
    bool otherAvailable = false;
    // Counts changes of what is drawn of the compared instance: it publishes on every tick,
    // mostly the same data, and only new data should repaint.
    int comparedVersion = 0;

    std::vector<int> selected;
    int primary = -1;

    juce::uint64 lastSignature = 0;
    bool firstRefresh = true;
    juce::uint64 bandsSignature = 0;
};

} // namespace vorlen
