#pragma once

#include "GraphGeometry.h"
#include "GraphLayerCache.h"
#include "dsp/EqSettings.h"
#include "dsp/filters/DisplayGrid.h"
#include "processor/InstanceRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace vorlen
{

class QuorvalVorlenProcessor;

// The interactive graph: every band's response and the summed curves on a logarithmic
// frequency axis, a dot per band, and the gestures that create, select, shape and delete bands.
// It holds no parameter values of its own: it copies the band records out of the processor on
// every refresh and writes every edit back as parameter changes, one undo step per gesture.
class EqDisplay : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    explicit EqDisplay (QuorvalVorlenProcessor& processor);
    ~EqDisplay() override;

    // Called on every editor tick: reads the bands and globals, recomputes the curves that
    // changed and repaints only when something drawn changed. Returns whether it repainted.
    bool refresh();

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setSpanish (bool spanish) { isSpanish = spanish; }
    // The other instance whose spectrum and curve are laid over this graph; 0 for none.
    void setCompareInstance (int instanceId) { compareInstanceId = instanceId; }
    int getCompareInstance() const noexcept { return compareInstanceId; }

    // EQ Sketch: while on, a press draws a stroke instead of selecting or creating bands, and
    // its release replaces all bands by ones fitted to it. Switching it on empties the selection.
    void setSketchMode (bool on);
    bool isSketchMode() const noexcept { return sketchMode; }

    std::vector<int> getSelection() const { return selection; }
    int getPrimaryBand() const noexcept { return primaryBand; }

    // The axes of the last layout.
    graph::Mapping getMapping() const;

    void selectOnly (int slot);
    void deleteSelectedBands();
    void showBandMenu (int slot);

    // The band menu as built for a slot, and the handling of its result ids.
    juce::PopupMenu buildBandMenu (int slot) const;
    void handleBandMenuResult (int slot, int result);

    // Creates a band in the lowest free slot: from a pointer position its shape comes from
    // the region (cuts at the edges, bells elsewhere at the gain under the pointer); from an
    // analyzer peak it is a flat bell at that frequency.
    void createBandAt (juce::Point<float> position, bool fromPeak = false, double frequencyHz = 0.0);

    // The analyzer options menu: the layers, resolution, speed, tilt and ranges, the piano
    // strip, the spectral latency reserve and "Delete all bands". Opened by a right click on
    // empty graph space and by the editor's ANALYZER button.
    void showBackgroundMenu();
    juce::PopupMenu buildBackgroundMenu() const;
    void handleBackgroundMenuResult (int result);

    // The grid index of the output spectrum's peak near a point, or -1; hovering shows a marker
    // there and a click creates a band at its frequency.
    int findSpectrumPeak (juce::Point<float> p) const;
    int getHoveredPeak() const noexcept { return hoveredPeak; }

    // The band button box of a band with its dot at the given position, kept inside the plot.
    juce::Rectangle<float> boxBounds (juce::Point<float> dot) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onSelectionChanged;
    std::function<void()> onSketchApplied; // a stroke was turned into bands

private:
    enum class DragMode
    {
        none,
        move,
        handle,
        marquee,
        sketch
    };

    struct CurveKey
    {
        bool valid = false;
        float frequency = 0.0f;
        float gain = 0.0f;
        float q = 0.0f;
        int shape = 0;
        int slope = 0;
        double gainScale = 1.0;
        bool gainQ = false;
        bool linearPhase = false;

        bool operator== (const CurveKey&) const = default;
    };

    struct DragStart
    {
        int slot;
        double frequency;
        double gain;
        double q;
        double dynamicRange;
    };

    // Refresh steps.
    void readGlobals();
    void updateCurves();
    void updateSums();
    juce::int64 computeSignature();
    DisplayCurve designCurve (const BandSettings& band, double extraGainDb) const;

    // Painting.
    juce::Font displayFont (float height) const;
    void paintGridLayer (juce::Graphics& g);
    void paintCurveLayer (juce::Graphics& g);
    void paintGrid (juce::Graphics& g);
    void paintBandCurves (juce::Graphics& g);
    void paintSumCurves (juce::Graphics& g);
    void paintDots (juce::Graphics& g);
    void paintDot (juce::Graphics& g, int slot);
    void paintButtonBox (juce::Graphics& g);
    void paintHint (juce::Graphics& g);
    // Overlays: the band read-out box, the solo zone and the piano strip.
    void paintReadout (juce::Graphics& g);
    void paintSoloShading (juce::Graphics& g);
    void paintPiano (juce::Graphics& g);
    juce::Path curvePath (const DisplayCurve& curve) const;

    // Analyzer layers.
    graph::AnalyzerScale analyzerScale() const;
    bool sidechainShown() const;
    juce::uint64 analyzerSignature() const;
    void paintAnalyzer (juce::Graphics& g);
    void paintPeakMarker (juce::Graphics& g);
    juce::Path spectrumPath (const DisplayCurve& levels, const graph::AnalyzerScale& scale, bool closed) const;
    void createFromPeak (juce::Point<float> position);

    // The compared instance: its spectrum and the collision marks.
    void readComparedInstance();
    bool drawsCollisionMarks() const;
    void paintComparison (juce::Graphics& g);
    void paintCollisionMarks (juce::Graphics& g, const graph::AnalyzerScale& scale);

    // Interaction.
    bool isSelected (int slot) const;
    bool isActiveDynamic (int slot) const;
    juce::Point<float> dotOf (int slot) const;
    float rangeHandleY (int slot) const;
    int dotUnder (juce::Point<float> p) const;
    int rangeHandleUnder (juce::Point<float> p) const;
    int boxButtonUnder (juce::Point<float> p) const;
    void pressBoxButton (int button);
    void pressDot (int slot, const juce::MouseEvent& e);
    void dragBands (const juce::MouseEvent& e);
    void dragMarquee (juce::Point<float> p);
    void setSelection (std::vector<int> slots);
    void writeBand (int slot, const BandSettings& band);
    void toggleEnabled (int slot);
    void setSolo (int slot);
    double gainScaleDivisor() const noexcept;

    // EQ Sketch.
    void startSketch (juce::Point<float> p);
    void extendSketch (juce::Point<float> p);
    void applySketch();
    void paintSketch (juce::Graphics& g);

    QuorvalVorlenProcessor& processor;

    bool isSpanish = false;
    bool sketchMode = false;
    int compareInstanceId = 0;
    juce::Rectangle<float> plotArea;
    juce::Rectangle<float> pianoArea;

    std::array<BandSettings, kNumBands> bands {};
    std::array<DisplayCurve, kNumBands> staticCurve {};
    std::array<DisplayCurve, kNumBands> currentCurve {};
    std::array<CurveKey, kNumBands> staticKey {};
    std::array<float, kNumBands> dynamicOffset {};
    DisplayCurve sumMain {}, sumLeft {}, sumRight {}, sumSide {};
    bool hasLeftRight = false;
    bool hasMidSide = false;
    double gainScale = 1.0;
    bool gainQ = false;
    bool linearPhase = false;
    InstanceEntry other;
    bool otherAvailable = false;
    // Counts changes of what is drawn of the compared instance: it publishes on every tick,
    // mostly the same data, and only new data should repaint.
    int comparedVersion = 0;

    std::vector<int> selection;
    int primaryBand = -1;
    juce::int64 lastSignature = 0;
    bool forceRepaint = true;
    juce::MemoryOutputStream signatureBlock;
    juce::uint64 curveSignature = 0;
    GraphLayerCache gridLayer { juce::Image::RGB };
    GraphLayerCache curveLayer { juce::Image::ARGB };

    int hoveredBand = -1;
    int hoveredPeak = -1;
    int boxBand = -1;
    int hoveredBoxButton = -1;
    bool mouseInside = false;
    juce::Point<float> lastMouse;
    DragMode dragMode = DragMode::none;
    int dragBand = -1;
    juce::Point<float> mouseDownPos;
    std::vector<DragStart> dragStart;
    juce::Rectangle<float> marquee;
    bool altSolo = false;
    bool boxSolo = false;
    int lastCreatedBand = -1;
    juce::uint32 createdAtMs = 0;
    std::vector<juce::Point<float>> sketchPoints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplay)
};

} // namespace vorlen
