/*
 * Paints the equaliser graph from back to front: grid, analyser, comparison, curves and solo
 * shading, then the dots, the button box and the overlays. The grid and the curves go through
 * cached layers, each with a key built from the values its painters depend on, so a new input to
 * paintGrid, paintBandCurves or paintSumCurves belongs in that layer's key as well, or the old
 * image stays on screen. getMapping turns frequency and gain into pixels for grid, curves and dots
 * alike, which keeps them aligned. curvePath thins each response into a short path, which the
 * fills and strokes then share.
 */
#include "editor/widgets/BandIcons.h"
#include "EqDisplay.h"

#include "editor/look/QuorvaLookAndFeel.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiReading.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorlen
{

namespace
{
    const juce::Colour background { 0xff07080e };
    const juce::Colour sumMainColour { 0xfff2f5ff };
    const juce::Colour sumSideColour { 0xcc9fe8c0 };
    const juce::Colour sumLeftColour { 0xcc8fc8ff };
    const juce::Colour sumRightColour { 0xccffa08f };
    const juce::Colour boxFill { 0xf00b0d16 };

    constexpr std::array<double, 22> gridFrequencies { 20, 30, 40, 50, 60, 80, 100, 200, 300, 400, 500,
                                                       600, 800, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 20000 };

    struct FrequencyLabel
    {
        double hz;
        const char* text;
    };
    constexpr std::array<FrequencyLabel, 10> frequencyLabels { { { 20, "20" }, { 50, "50" }, { 100, "100" },
                                                                 { 200, "200" }, { 500, "500" }, { 1000, "1k" },
                                                                 { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" },
                                                                 { 20000, "20k" } } };

    // Exact comparison works here because the values passed in are the literals of
    // gridFrequencies, not results of a calculation.
    bool isDecade (double hz) { return hz == 100.0 || hz == 1000.0 || hz == 10000.0; }

    // The dash lengths alternate between drawn and skipped, so the list needs an even count: { 6,
    // 4 } draws 6 pixels and leaves 4. createDashedStroke returns the outline of the dashes,
    // already at full thickness, which is why the result is filled and not stroked.
    void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness, std::initializer_list<float> dashes)
    {
        juce::Path dashed;
        juce::PathStrokeType (thickness).createDashedStroke (dashed, path, std::data (dashes), (int) dashes.size());
        g.fillPath (dashed);
    }
}

// The look and feel can be a different class, for instance the JUCE default, so the cast is
// checked and a plain font of the same height stands in.
juce::Font EqDisplay::displayFont (float height) const
{
    if (const auto* quorva = dynamic_cast<const QuorvaLookAndFeel*> (&getLookAndFeel()))
        return quorva->getDisplayFont (height);
    return juce::Font (height);
}

// Layers in their drawing order. The grid and the curves are cached images (see the layer
// functions); the layers between them, and everything after the curves, are painted live.
void EqDisplay::paint (juce::Graphics& g)
{
    resized();

    paintGridLayer (g);

    {
        // The plot clip holds for these four layers and ends with the scope. Dots, labels and the
        // button box may reach past the plot's edge, so they are painted after it is lifted.
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (plotArea.getSmallestIntegerContainer());
        paintAnalyzer (g);
        paintComparison (g);
        paintCurveLayer (g);
        paintSoloShading (g);
    }

    paintDots (g);
    paintButtonBox (g);
    if (! pianoArea.isEmpty())
        paintPiano (g);

    if (dragMode == DragMode::marquee)
    {
        g.setColour (accentLight.withAlpha ((juce::uint8) 0x1f));
        g.fillRect (marquee);
        g.setColour (accentLight.withAlpha ((juce::uint8) 0x99));
        g.drawRect (marquee, 1.0f);
    }

    paintSketch (g);
    paintHint (g);
    paintReadout (g);
    paintPeakMarker (g);
}

// The background, grid and labels change only with the size, the layout and the ranges. The
// layer is opaque and the clip gives it the rounded corners.
void EqDisplay::paintGridLayer (juce::Graphics& g)
{
    const auto map = getMapping();
    const int analyzerRangeIndex = ui::readIndex (processor.copyUiState(), ui::anaRange, 2);
    // The look and feel's address is part of the key because displayFont takes the label font from
    // it: another look and feel has to redraw the labels even at the same size and ranges.
    const auto key = LayerKey()
                         .add (map.plot)
                         .add (map.rangeDb)
                         .add (analyzerRangeIndex)
                         .add (reinterpret_cast<std::uintptr_t> (&getLookAndFeel()))
                         .get();

    juce::Path outline;
    outline.addRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (outline);
    gridLayer.draw (g, getLocalBounds(), key, [this] (juce::Graphics& layer) {
        layer.fillAll (background);
        paintGrid (layer);
    });
}

// The band and sum curves, drawn again only when the bands' part of the signature, the
// globals that shape the curves, the comparison curve, the selection or the hovered band changed.
void EqDisplay::paintCurveLayer (juce::Graphics& g)
{
    // One bit per slot packs the state of all bands into three numbers for the key: slots 0 and 2
    // used gives 5. The shift needs kNumBands to be at most 32.
    juce::uint32 usedBands = 0, enabledBands = 0, selectedBands = 0;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto bit = juce::uint32 (1) << slot;
        usedBands |= bands[(size_t) slot].used ? bit : 0;
        enabledBands |= bands[(size_t) slot].enabled ? bit : 0;
        selectedBands |= isSelected (slot) ? bit : 0;
    }

    const auto map = getMapping();
    // Without a comparison the id goes in as 0 and no curve bytes are added, so whatever is left
    // in other cannot cause a redraw. With one, the whole curve is hashed in, since its points can
    // change while the id stays the same.
    const auto key = LayerKey()
                         .add (curveSignature)
                         .add (usedBands)
                         .add (enabledBands)
                         .add (selectedBands)
                         .add (hoveredBand)
                         .add (gainScale)
                         .add (juce::uint8 (gainQ))
                         .add (juce::uint8 (linearPhase))
                         .add (otherAvailable ? compareInstanceId : 0)
                         .addBytes (other.curve.data(), otherAvailable ? sizeof (other.curve) : 0)
                         .add (map.plot)
                         .add (map.rangeDb)
                         .get();

    curveLayer.draw (g, plotArea.getSmallestIntegerContainer(), key, [this] (juce::Graphics& layer) {
        layer.reduceClipRegion (plotArea.getSmallestIntegerContainer());
        paintBandCurves (layer);
        paintSumCurves (layer);
    });
}

//==============================================================================
void EqDisplay::paintGrid (juce::Graphics& g)
{
    const auto map = getMapping();
    const float top = plotArea.getY();
    const float height = plotArea.getHeight();

    // Truncating x puts each one-pixel line on a whole coordinate; at a fraction it would be
    // smeared over two pixel columns and look wider and paler than its neighbours. The gain lines
    // below do the same with y.
    for (const double hz : gridFrequencies)
    {
        g.setColour (juce::Colours::white.withAlpha (isDecade (hz) ? 0.1f : 0.045f));
        g.fillRect (std::trunc (map.frequencyToX (hz)), top, 1.0f, height);
    }

    g.setFont (displayFont (13.0f));
    g.setColour (colourDim);
    for (const auto& label : frequencyLabels)
        g.drawText (label.text, juce::Rectangle<float> (map.frequencyToX (label.hz) - 20.0f, (float) getHeight() - 17.0f, 40.0f, 15.0f),
                    juce::Justification::centred, false);

    for (const int db : graph::gainLines (map.rangeDb))
    {
        const float y = map.gainToY (db);
        g.setColour (juce::Colours::white.withAlpha (db == 0 ? 0.16f : 0.05f));
        g.fillRect (plotArea.getX(), std::trunc (y), plotArea.getWidth(), 1.0f);

        g.setColour (db == 0 ? colourText : colourDim);
        g.drawText ((db > 0 ? "+" : "") + juce::String (db), juce::Rectangle<float> (0.0f, y - 7.0f, 30.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }

    // Read in the same way as for the key in paintGridLayer, so the labels drawn into the image
    // belong to the range it is stored under.
    const auto uiState = processor.copyUiState();
    const double analyzerRange = graph::analyzerRangesDb[(size_t) ui::readIndex (uiState, ui::anaRange, 2)];
    const int analyzerStep = analyzerRange > 90.0 ? 20 : 10;
    g.setColour (colourDim.withAlpha ((juce::uint8) 0xa6));
    // Levels run from 0 at the top of the plot down to minus the range at the bottom. With a range
    // of 60 the step is 10 and -30 lands at half the height; a range of 120 steps by 20 and gets
    // seven labels in place of thirteen.
    for (int level = 0; level >= -analyzerRange; level -= analyzerStep)
    {
        const float y = top - (float) (level / analyzerRange) * height;
        g.drawText (juce::String (level), juce::Rectangle<float> (plotArea.getRight() + 3.0f, y - 7.0f, 32.0f, 14.0f),
                    juce::Justification::centredLeft, false);
    }
}

//==============================================================================
// Most of a band's curve is flat, and 400 points make long paths that are slow to rasterise.
// Points are left out while the straight line from the last kept point passes every skipped
// point within a tenth of a pixel: the slopes from the kept point that stay inside all
// skipped points' error bars narrow to an interval, and a point outside it starts a new line.
juce::Path EqDisplay::curvePath (const DisplayCurve& curve) const
{
    constexpr float tolerance = 0.1f;
    const auto map = getMapping();

    juce::Path path;
    // A line in a juce::Path takes three floats, a marker with x and y, so this covers the worst
    // case in which no point can be left out.
    path.preallocateSpace (3 * kDisplayPoints + 16);

    juce::Point<float> kept { map.gridX (0), map.curveY (curve[0]) };
    path.startNewSubPath (kept);
    juce::Point<float> previous = kept;
    // An interval open on both sides accepts the first point after a kept one whatever its slope.
    float low = -std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::max();

    for (int i = 1; i < kDisplayPoints; ++i)
    {
        const juce::Point<float> p { map.gridX (i), map.curveY (curve[(size_t) i]) };
        // Dividing by dx relies on gridX growing with i, so that each point lies to the right of
        // the kept one.
        float dx = p.x - kept.x;
        float slope = (p.y - kept.y) / dx;
        // Example: from a kept point at (0, 0), a point at (2, 0) allows slopes from -0.05 to
        // 0.05. The next at (4, 0.4) has slope 0.1, so the line ends at (2, 0), which becomes the
        // kept point, and the slope to the new point is taken again from there as 0.2.
        if (slope < low || slope > high)
        {
            path.lineTo (previous);
            kept = previous;
            dx = p.x - kept.x;
            slope = (p.y - kept.y) / dx;
            low = -std::numeric_limits<float>::max();
            high = std::numeric_limits<float>::max();
        }
        // The error bar is a fixed height, so it allows a smaller range of slopes the further away
        // the point is. The limits only ever tighten until a new line starts.
        low = std::max (low, slope - tolerance / dx);
        high = std::min (high, slope + tolerance / dx);
        previous = p;
    }
    // The loop writes a point only when a line breaks, so the last one is still pending here;
    // without this the curve would stop short of the right edge.
    path.lineTo (previous);
    return path;
}

void EqDisplay::paintBandCurves (juce::Graphics& g)
{
    const auto map = getMapping();
    const float zeroY = map.gainToY (0.0);

    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = bands[(size_t) slot];
        if (! band.used)
            continue;

        const auto colour = graph::bandColour (slot, band.enabled);
        const bool selected = isSelected (slot);
        const bool hovered = slot == hoveredBand;

        // The open path is kept for the outline, while the copy is closed along the 0 dB line for
        // the fill. Stroking the closed one would also draw that line and the sides. The path runs
        // left to right, so the corners are added right first, then left, to keep it from crossing
        // itself.
        const auto open = curvePath (currentCurve[(size_t) slot]);
        auto closed = open;
        closed.lineTo (plotArea.getRight(), zeroY);
        closed.lineTo (plotArea.getX(), zeroY);
        closed.closeSubPath();

        // Selection wins over hovering when a band is both.
        g.setColour (colour.withAlpha (selected ? 0.22f : hovered ? 0.16f : 0.08f));
        g.fillPath (closed);

        if (selected || hovered)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
            g.strokePath (open, juce::PathStrokeType (1.2f));
        }

        // The static curve is dashed in only once the offset passes 0.01 in either direction;
        // below that it adds nothing to see.
        if (isActiveDynamic (slot) && std::abs (dynamicOffset[(size_t) slot]) > 0.01f)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x99));
            strokeDashed (g, curvePath (staticCurve[(size_t) slot]), 1.0f, { 3.0f, 3.0f });
        }
    }
}

void EqDisplay::paintSumCurves (juce::Graphics& g)
{
    if (hasMidSide)
    {
        g.setColour (sumSideColour);
        strokeDashed (g, curvePath (sumSide), 1.6f, { 6.0f, 4.0f });
    }
    if (hasLeftRight)
    {
        g.setColour (sumLeftColour);
        strokeDashed (g, curvePath (sumLeft), 1.6f, { 6.0f, 4.0f });
        g.setColour (sumRightColour);
        strokeDashed (g, curvePath (sumRight), 1.6f, { 6.0f, 4.0f });
    }

    // Painted after the side, left and right sums so that it stays on top of them. The black
    // stroke under it is 4.0 wide against 2.2, which leaves a dark rim of 0.9 on each side and
    // separates the line from the coloured fills.
    const auto main = curvePath (sumMain);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.strokePath (main, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (sumMainColour);
    g.strokePath (main, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (otherAvailable)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x80));
        strokeDashed (g, curvePath (other.curve), 1.4f, { 2.0f, 3.0f });
    }
}

//==============================================================================
void EqDisplay::paintDots (juce::Graphics& g)
{
    for (int slot = 0; slot < kNumBands; ++slot)
        if (bands[(size_t) slot].used)
            paintDot (g, slot);
}

void EqDisplay::paintDot (juce::Graphics& g, int slot)
{
    const auto map = getMapping();
    const auto& band = bands[(size_t) slot];
    const auto colour = graph::bandColour (slot, band.enabled);
    const bool selected = isSelected (slot);
    const auto dot = dotOf (slot);

    if (isActiveDynamic (slot))
    {
        const double shown = graph::displayedGain (band, gainScale);
        const float rangeY = rangeHandleY (slot);
        const float offsetY = map.gainToY (double (dynamicOffset[(size_t) slot]) + shown);
        // Gain can move up or down from the dot, so the smaller y becomes the top and the distance
        // the height: with the dot at 100, a target of 80 gives a bar from 80 to 100 and a target
        // of 130 one from 100 to 130.
        const auto bar = [&] (float toY) {
            return juce::Rectangle<float> (dot.x - 2.0f, std::min (dot.y, toY), 4.0f, std::abs (toY - dot.y));
        };
        // The faint bar shows the full range and goes first; the solid one for the present offset
        // is laid over it and fills part of it like a meter.
        g.setColour (colour.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (bar (rangeY), 2.0f);
        g.setColour (colour);
        g.fillRoundedRectangle (bar (offsetY), 2.0f);

        if (selected)
            g.drawEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ dot.x, rangeY }), 1.5f);

        if (band.spectral)
        {
            g.setFont (displayFont (11.0f));
            g.drawText ("SPEC", juce::Rectangle<float> (dot.x + 9.0f, dot.y + 6.0f, 32.0f, 11.0f),
                        juce::Justification::centredLeft, false);
        }
    }

    const float d = selected ? 18.0f : 15.0f;
    const auto circle = [&] (float diameter) { return juce::Rectangle<float> (diameter, diameter).withCentre (dot); };
    if (selected)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        g.fillEllipse (circle (26.0f));
    }
    // The dark disc is one pixel larger all round, which sets the dot off from curves behind it.
    // For a disabled band it is also the dot's body, as only the outline and number are added.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillEllipse (circle (d + 2.0f));

    if (band.enabled)
    {
        g.setColour (colour);
        g.fillEllipse (circle (d));
        g.setColour (juce::Colours::white.withAlpha (selected ? 0.95f : 0.4f));
    }
    else
    {
        g.setColour (colourDim);
    }
    // Uses the outline colour left set by the branch above, so nothing may change the colour in
    // between.
    g.drawEllipse (circle (d), selected ? 1.8f : 1.2f);

    g.setFont (displayFont (selected ? 15.0f : 13.0f));
    g.setColour (band.enabled ? juce::Colours::black.withAlpha ((juce::uint8) 0xd9) : colourDim);
    g.drawText (juce::String (slot + 1), circle (d), juce::Justification::centred, false);

    if (band.placement != placeStereo)
    {
        static constexpr const char* letters[] = { "", "L", "R", "M", "S" };
        g.setFont (displayFont (12.0f));
        g.setColour (colour);
        // The limit keeps the index inside the five letters whatever placement the band holds; a 7
        // would read as "S".
        g.drawText (letters[juce::jlimit (0, 4, band.placement)],
                    juce::Rectangle<float> (dot.x - 8.0f, dot.y - d / 2.0f - 15.0f, 16.0f, 12.0f),
                    juce::Justification::centred, false);
    }

    if (processor.soloBand.load() == slot)
    {
        g.setColour (colourWarning);
        g.drawEllipse (circle (d + 10.0f), 1.5f);
    }
}

void EqDisplay::paintButtonBox (juce::Graphics& g)
{
    // Hidden during every kind of drag, so the box does not cover the graph while a dot moves or a
    // marquee is pulled.
    if (boxBand < 0 || ! bands[(size_t) boxBand].used || dragMode != DragMode::none)
        return;

    const auto& band = bands[(size_t) boxBand];
    const auto colour = graph::bandColour (boxBand);
    const auto box = boxBounds (dotOf (boxBand));

    g.setColour (boxFill);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);

    const float buttonWidth = box.getWidth() / 4.0f;
    const auto plainIcon = colourText.withAlpha ((juce::uint8) 0xcc);
    for (int i = 0; i < 4; ++i)
    {
        // Each button gets a quarter of the box less two pixels per side: a box 100 wide gives
        // buttons of 25 and highlights of 21. The limits keep a very small box from producing
        // negative sizes.
        const auto inset = juce::Rectangle<float> (box.getX() + (float) i * buttonWidth + 2.0f, box.getY() + 2.0f,
                                                   std::max (0.0f, buttonWidth - 4.0f), std::max (0.0f, box.getHeight() - 4.0f));
        if (i == hoveredBoxButton)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x2e));
            g.fillRoundedRectangle (inset, 4.0f);
        }

        juce::Colour iconColour = plainIcon;
        // The first icon takes the warning colour while its band is disabled, and the second takes
        // the band's colour while that band is soloed.
        if (i == 0)
            iconColour = band.enabled ? colour : colourWarning;
        else if (i == 1 && processor.soloBand.load() == boxBand)
            iconColour = colour;
        // The button index is cast straight to BandIcon, so the enum's first four values must stay
        // in button order.
        drawBandIcon (g, static_cast<BandIcon> (i), inset, iconColour);
    }
}

void EqDisplay::paintHint (juce::Graphics& g)
{
    // Sketch mode has its own hint, drawn by paintSketch. Outside it a single used band, even a
    // disabled one, is enough to hide this one.
    if (sketchMode)
        return;
    for (const auto& band : bands)
        if (band.used)
            return;

    g.setFont (displayFont (17.0f));
    g.setColour (colourDim.withAlpha ((juce::uint8) 0xb2));
    g.drawText (isSpanish ? juce::String::fromUTF8 ("Doble clic para crear una banda") : "Double-click to create a band",
                plotArea, juce::Justification::centred, false);
}

} // namespace vorlen
