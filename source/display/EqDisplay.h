#pragma once

#include "GraphAccessibility.h"
#include "GraphAnalyzerLayers.h"
#include "GraphComparisonLayer.h"
#include "GraphCurveLayer.h"
#include "GraphDotsLayer.h"
#include "GraphGestureLayers.h"
#include "GraphGestures.h"
#include "GraphGridLayer.h"
#include "GraphModel.h"
#include "GraphReadoutLayers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vorlen
{

// The interactive graph: every band's response and the summed curves on a logarithmic
// frequency axis, a dot per band, and the gestures that create, select, shape and delete bands.
// It owns the model every layer draws from, the layers as children (which take no events), and
// the gestures its mouse and key events go to. It holds no parameter values of its own: the
// model copies the band records out of the parameters on every refresh and every edit is written
// back as parameter changes through the band edits, one undo step per gesture.
class EqDisplay : public juce::Component,
                  public juce::SettableTooltipClient
{
public:
    // The editor's services, which the graph shares with its other parts.
    EqDisplay (BandEdits& bandEdits, const GlobalEdits& globalEdits, ViewSettings& viewSettings, Readings& readings);
    ~EqDisplay() override;

    // Called on every editor tick: reads the bands and globals, recomputes the curves that
    // changed and repaints only when something drawn changed. Returns whether it repainted.
    bool refresh();

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setLanguage (Language language);
    // The other instance whose spectrum and curve are laid over this graph; 0 for none.
    void setCompareInstance (int instanceId) { model.setCompareInstance (instanceId); }
    int getCompareInstance() const noexcept { return model.compareInstance(); }

    // EQ Sketch: while on, a press draws a stroke instead of selecting or creating bands, and
    // its release replaces all bands by ones fitted to it. Switching it on empties the selection.
    void setSketchMode (bool on) { gestures.setSketchMode (on); }
    bool isSketchMode() const noexcept { return model.pointer.sketchMode; }

    std::vector<int> getSelection() const { return model.selection(); }
    int getPrimaryBand() const noexcept { return model.primaryBand(); }

    // The axes of the last layout.
    graph::Mapping getMapping() const { return model.mapping(); }

    void selectOnly (int slot) { model.selectOnly (slot); }
    void deleteSelectedBands();
    void showBandMenu (int slot);
    // The same menu beside the band's dot, as its key and screen readers open it.
    void showBandMenuAtDot (int slot);

    // The band menu as built for a slot, and the handling of its result ids.
    juce::PopupMenu buildBandMenu (int slot) const;
    void handleBandMenuResult (int slot, int result);

    // Creates a band in the lowest free slot: from a pointer position its shape comes from
    // the region (cuts at the edges, bells elsewhere at the gain under the pointer); from an
    // analyzer peak it is a flat bell at that frequency.
    void createBandAt (juce::Point<float> position, bool fromPeak = false, double frequencyHz = 0.0)
    {
        gestures.createBandAt (position, fromPeak, frequencyHz);
    }

    // The analyzer options menu: the layers, resolution, speed, tilt and ranges, the piano
    // strip, the spectral latency reserve and "Delete all bands". Opened by a right click on
    // empty graph space (at the pointer) and by the editor's ANALYZER button (under the button).
    void showBackgroundMenu (juce::Component* openedBy = nullptr);
    juce::PopupMenu buildBackgroundMenu() const;
    void handleBackgroundMenuResult (int result);

    // The grid index of the output spectrum's peak near a point, or -1; hovering shows a marker
    // there and a click creates a band at its frequency.
    int findSpectrumPeak (juce::Point<float> p) const { return model.findSpectrumPeak (p); }
    int getHoveredPeak() const noexcept { return model.pointer.hoveredPeak; }

    // The band button box of a band with its dot at the given position, kept inside the plot,
    // and the box a band shows, clear of its dynamic range stem.
    juce::Rectangle<float> boxBounds (juce::Point<float> dot, bool stemRunsDown = false) const
    {
        return model.boxBounds (dot, stemRunsDown);
    }
    juce::Rectangle<float> boxOf (int slot) const { return model.boxOf (slot); }

    void mouseMove (const juce::MouseEvent& e) override { gestures.mouseMove (e); }
    void mouseExit (const juce::MouseEvent&) override { gestures.mouseExit(); }
    void mouseDown (const juce::MouseEvent& e) override { gestures.mouseDown (e); }
    void mouseDrag (const juce::MouseEvent& e) override { gestures.mouseDrag (e); }
    void mouseUp (const juce::MouseEvent&) override { gestures.mouseUp(); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { gestures.mouseDoubleClick (e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        gestures.mouseWheelMove (e, wheel);
    }
    bool keyPressed (const juce::KeyPress& key) override { return gestures.keyPressed (key); }

    // Whether the focus came by the keyboard (Tab), when the focus ring shows round the graph;
    // a click gives it the focus without a ring.
    bool wasReachedByKeyboard() const noexcept { return reachedByKeyboard; }
    void focusGained (FocusChangeType cause) override { reachedByKeyboard = cause == focusChangedByTabKey; }
    void focusLost (FocusChangeType) override { reachedByKeyboard = false; }

    // A group whose children are the bands in use.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // Where the graph's announcements go (a band created or deleted); a screen reader by default.
    void setAnnouncer (std::function<void (const juce::String&)> announcer) { access.announce = std::move (announcer); }

    std::function<void()> onSelectionChanged;
    std::function<void()> onTypeFrequency; // Enter: type the primary band's frequency
    std::function<void()> onSketchApplied; // a stroke was turned into bands

private:
    GraphModel model;
    GraphGestures gestures { *this, model };

    // Children in drawing order, bottom first.
    GraphGridLayer grid { model };
    GraphSpectrumLayer spectra { model, grid, curves };
    GraphComparisonLayer comparison { model };
    GraphCurveLayer curves { model };
    GraphSoloLayer solo { model };
    GraphDotsLayer dots { model };
    GraphPianoLayer piano { model };
    GraphMarqueeLayer marquee { model };
    GraphSketchLayer sketch { model };
    GraphReadoutLayer readout { model };
    GraphPeakMarkerLayer peakMarker { model };
    // Above the layers; they take no mouse events either.
    GraphAccessibility access { *this, model };

    std::array<juce::Component*, 11> layers() noexcept;
    bool reachedByKeyboard = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqDisplay)
};

} // namespace vorlen
