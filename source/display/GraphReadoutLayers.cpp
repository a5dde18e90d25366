#include "GraphReadoutLayers.h"
#include "GraphReadouts.h"

#include "editor/look/QuorvaPalette.h"
#include "editor/texts/EditorTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlen
{

namespace
{
    constexpr TextPair emptyHint { "Double-click to create a band", "Doble clic para crear una banda" };

    // Colours are written alpha first; 0xee lets a little of the graph show through the box.
    const juce::Colour readoutFill { 0xee0b0d16 };
    const juce::Colour pianoBackground { 0xff10121b };
    const juce::Colour whiteKey { 0xffb8bfd0 };
    const juce::Colour blackKey { 0xff1c1f2b };

    constexpr float readoutLineHeight = 15.0f;
    constexpr float hintGap = 8.0f;
    constexpr float hintHeight = 22.0f;
    // Scales the zone's darkness into an alpha, so the curves stay visible even where it is full:
    // 1 becomes 0.78 and 0.5 becomes 0.39.
    constexpr float soloMaxDarkness = 0.78f;

    // The A4 = 440 Hz note number of a frequency, and the frequency of a (fractional) note.
    double midiNote (double hz) { return 12.0 * std::log2 (std::max (hz, 1e-9) / 440.0) + 69.0; }
    // The inverse of midiNote(): note 57 gives 440 / 2 = 220 Hz, and half notes give the borders
    // between keys. The lower limit in midiNote() keeps the logarithm finite at 0 Hz.
    double noteFrequency (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    bool isBlackKey (int note)
    {
        // Counted from C, so 61 gives 1, a C sharp. The note must not be negative, as the
        // remainder would be too.
        const int pitchClass = note % 12;
        return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    }
}

void GraphSoloLayer::paint (juce::Graphics& g)
{
    const int slot = model.soloBand();
    if (slot < 0 || slot >= kNumBands || ! model.band (slot).used || ! model.band (slot).enabled)
        return;

    const auto& band = model.band (slot);
    const auto zone = readouts::soloZone (band);
    if (! zone.shaded)
        return;

    const auto plot = model.plotArea();
    g.reduceClipRegion (plot.getSmallestIntegerContainer());

    // One gradient through the grid points rather than a translucent column per point: columns
    // either overlap or leave seams, and both show as stripes.
    const auto map = model.mapping();
    const float top = plot.getY();
    const float height = plot.getHeight();
    juce::ColourGradient shade (juce::Colours::transparentBlack, plot.getX(), top, juce::Colours::transparentBlack,
                                plot.getRight(), top, false);
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const float darkness = zone.darkness[(size_t) i];
        shade.addColour ((double) i / (kDisplayPoints - 1),
                         juce::Colours::black.withAlpha (darkness < 0.01f ? 0.0f : darkness * soloMaxDarkness));
    }
    g.setGradientFill (shade);
    g.fillRect (plot);

    const auto colour = graph::bandColour (slot);
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    // Edges at the ends of the grid are the grid's, not the zone's.
    if (zone.lowEdgeHz > 10.1)
        paintEdge (g, std::trunc (map.frequencyToX (zone.lowEdgeHz)));
    if (zone.highEdgeHz > 0.0 && zone.highEdgeHz < 29700.0)
        paintEdge (g, std::trunc (map.frequencyToX (zone.highEdgeHz)));

    g.setColour (colour);
    g.setFont (displayFont (15.0f));
    g.drawText (readouts::soloLabel (slot, zone, band.frequency),
                juce::Rectangle<float> (plot.getX() + 10.0f, top + 8.0f, std::max (plot.getWidth() - 20.0f, 0.0f),
                                        std::min (std::max (height - 16.0f, 0.0f), 18.0f)),
                juce::Justification::centred, false);
}

// A zone edge down the plot, broken where it would cross a band's channel letter: the letter is
// drawn over it, and a line through the gaps of an "S" makes it hard to read.
void GraphSoloLayer::paintEdge (juce::Graphics& g, float x) const
{
    std::array<juce::Range<float>, kNumBands> gaps;
    size_t count = 0;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        const auto& band = model.band (slot);
        if (! band.used || band.placement == placeStereo)
            continue;
        const auto letter = graph::placementLetterArea (model.dotOf (slot), model.isSelected (slot)).expanded (1.0f, 2.0f);
        if (x + 1.0f > letter.getX() && x < letter.getRight())
            gaps[count++] = { letter.getY(), letter.getBottom() };
    }
    std::sort (gaps.begin(), gaps.begin() + (std::ptrdiff_t) count,
               [] (const auto& a, const auto& b) { return a.getStart() < b.getStart(); });

    const auto plot = model.plotArea();
    float from = plot.getY();
    for (size_t i = 0; i < count; ++i)
    {
        if (gaps[i].getStart() > from)
            g.fillRect (x, from, 1.0f, gaps[i].getStart() - from);
        from = std::max (from, gaps[i].getEnd());
    }
    if (from < plot.getBottom())
        g.fillRect (x, from, 1.0f, plot.getBottom() - from);
}

void GraphPianoLayer::paint (juce::Graphics& g)
{
    const auto piano = model.pianoArea();
    if (piano.isEmpty())
        return;

    g.setColour (pianoBackground);
    g.fillRect (piano);

    const auto map = model.mapping();
    const int primary = model.primaryBand();
    // The nearest note is lit: 450 Hz is note 69.39, so key 69. Without a primary band, -1 matches
    // no key in the loop.
    const int litNote = primary >= 0 ? (int) std::round (midiNote (model.band (primary).frequency)) : -1;
    const float top = piano.getY();
    const float height = piano.getHeight();

    for (const bool black : { false, true })
    {
        // These notes run from about 16.4 Hz to 19.9 kHz; keys outside the strip are skipped
        // below.
        for (int note = 12; note <= 135; ++note)
        {
            if (isBlackKey (note) != black)
                continue;

            // A key reaches half a semitone to either side of its note, so A4 covers about 427.5
            // to 452.9 Hz.
            const float left = map.frequencyToX (noteFrequency (note - 0.5));
            const float right = map.frequencyToX (noteFrequency (note + 0.5));
            if (right < piano.getX() || left > piano.getRight())
                continue;

            // White keys are inset by 0.3 pixels on both sides so that the background shows as a
            // gap. The limit at 0 covers keys narrower than that gap.
            const auto key = black ? juce::Rectangle<float> (left, top, std::max (right - left, 0.0f), height * 0.6f)
                                   : juce::Rectangle<float> (left + 0.3f, top, std::max (right - left - 0.6f, 0.0f), height);
            g.setColour (note == litNote ? graph::bandColour (primary) : black ? blackKey : whiteKey);
            g.fillRect (key);
        }
    }

    // The C labels go on last: they are wider than their key and would be cut by the black key
    // beside it.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb2));
    g.setFont (displayFont (10.0f));
    for (int note = 12; note <= 135; note += 12)
    {
        const float left = map.frequencyToX (noteFrequency (note - 0.5)) + 0.3f;
        const float width = map.frequencyToX (noteFrequency (note + 0.5)) - 0.3f - left;
        // Narrower keys stay unlabelled. The octave comes from whole division: note 60 gives 60 /
        // 12 - 1, so C4.
        if (width > 4.0f)
            g.drawText ("C" + juce::String (note / 12 - 1), juce::Rectangle<float> (left, top + height * 0.45f, width, height * 0.55f),
                        juce::Justification::centred, false);
    }
}

void GraphReadoutLayer::paint (juce::Graphics& g)
{
    // At most one of the two draws anything: the hint needs a graph without used bands, the
    // readout a used one.
    paintHint (g);
    paintReadout (g);
}

void GraphReadoutLayer::paintHint (juce::Graphics& g) const
{
    if (model.pointer.sketchMode || model.anyBandUsed())
        return;

    // Just below the 0 dB line, which would strike it through at the plot's centre.
    const auto plot = model.plotArea();
    const float zeroY = model.mapping().gainToY (0.0);
    // withTop() keeps the bottom edge, so the height has to be set after it. A 0 dB line at 200
    // gives 208 to 230, and the intersection cuts off what would leave the plot.
    const auto area = plot.withTop (zeroY + hintGap).withHeight (hintHeight).getIntersection (plot);
    g.setFont (displayFont (17.0f));
    g.setColour (colourDim.withAlpha ((juce::uint8) 0xb2));
    g.drawText (textFor (emptyHint, model.language), area, juce::Justification::centredTop, false);
}

void GraphReadoutLayer::paintReadout (juce::Graphics& g) const
{
    const auto& pointer = model.pointer;
    // During a move the dragged band stays in the readout, whatever the pointer hovers meanwhile.
    const int slot = pointer.drag == GraphDrag::move ? pointer.dragBand : pointer.hoveredBand;
    if (slot < 0 || ! model.band (slot).used)
        return;

    const auto& band = model.band (slot);
    const auto lines = readouts::bandLines (slot, band, model.gainScale(), model.dynamicOffset (slot), model.language);
    const auto colour = graph::bandColour (slot, band.enabled);
    const auto plot = model.plotArea();

    // Three lines give 3 * 15 + 8 = 53 pixels. The text starts 4 pixels below the box's top, which
    // leaves 4 at the bottom, and its width of 174 leaves 8 on each side.
    const juce::Rectangle<float> box (plot.getX() + 8.0f, plot.getY() + 8.0f, 190.0f,
                                      (float) lines.size() * readoutLineHeight + 8.0f);
    g.setColour (readoutFill);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    g.setFont (displayFont (14.0f));
    for (int i = 0; i < lines.size(); ++i)
    {
        g.setColour (i == 0 ? colour : colourText);
        g.drawText (lines[i], juce::Rectangle<float> (plot.getX() + 16.0f, plot.getY() + 12.0f + readoutLineHeight * (float) i,
                                                      174.0f, readoutLineHeight),
                    juce::Justification::centredLeft, false);
    }
}

} // namespace vorlen
