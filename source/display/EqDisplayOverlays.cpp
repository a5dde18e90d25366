#include "EqDisplay.h"
#include "GraphReadouts.h"

#include "editor/look/QuorvaPalette.h"
#include "processor/QuorvalVorlenProcessor.h"

#include <cmath>

namespace vorlen
{

namespace
{
    const juce::Colour readoutFill { 0xee0b0d16 };
    const juce::Colour pianoBackground { 0xff10121b };
    const juce::Colour whiteKey { 0xffb8bfd0 };
    const juce::Colour blackKey { 0xff1c1f2b };

    constexpr float readoutLineHeight = 15.0f;
    constexpr float soloMaxDarkness = 0.78f;

    // The A4 = 440 Hz note number of a frequency, and the frequency of a (fractional) note.
    double midiNote (double hz) { return 12.0 * std::log2 (std::max (hz, 1e-9) / 440.0) + 69.0; }
    double noteFrequency (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    bool isBlackKey (int note)
    {
        const int pitchClass = note % 12;
        return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
    }
}

// The band being dragged, else the band under the pointer.
void EqDisplay::paintReadout (juce::Graphics& g)
{
    const int slot = dragMode == DragMode::move ? dragBand : hoveredBand;
    if (slot < 0 || ! bands[(size_t) slot].used)
        return;

    const auto& band = bands[(size_t) slot];
    const auto lines = readouts::bandLines (slot, band, gainScale, dynamicOffset[(size_t) slot],
                                                 isSpanish ? Language::spanish : Language::english);
    const auto colour = graph::bandColour (slot, band.enabled);

    const juce::Rectangle<float> box (plotArea.getX() + 8.0f, plotArea.getY() + 8.0f, 190.0f,
                                      (float) lines.size() * readoutLineHeight + 8.0f);
    g.setColour (readoutFill);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    g.setFont (displayFont (14.0f));
    for (int i = 0; i < lines.size(); ++i)
    {
        g.setColour (i == 0 ? colour : colourText);
        g.drawText (lines[i], juce::Rectangle<float> (plotArea.getX() + 16.0f, plotArea.getY() + 12.0f + readoutLineHeight * (float) i,
                                                      174.0f, readoutLineHeight),
                    juce::Justification::centredLeft, false);
    }
}

// Darkens what the soloed band takes away, marks its -3 dB edges and names the zone.
void EqDisplay::paintSoloShading (juce::Graphics& g)
{
    const int slot = processor.soloBand.load();
    if (slot < 0 || slot >= kNumBands || ! bands[(size_t) slot].used || ! bands[(size_t) slot].enabled)
        return;

    const auto& band = bands[(size_t) slot];
    const auto zone = readouts::soloZone (band);
    if (! zone.shaded)
        return;

    // One gradient through the grid points rather than a translucent column per point: columns
    // either overlap or leave seams, and both show as stripes.
    const auto map = getMapping();
    const float top = plotArea.getY();
    const float height = plotArea.getHeight();
    juce::ColourGradient shade (juce::Colours::transparentBlack, plotArea.getX(), top, juce::Colours::transparentBlack,
                                plotArea.getRight(), top, false);
    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const float darkness = zone.darkness[(size_t) i];
        shade.addColour ((double) i / (kDisplayPoints - 1),
                         juce::Colours::black.withAlpha (darkness < 0.01f ? 0.0f : darkness * soloMaxDarkness));
    }
    g.setGradientFill (shade);
    g.fillRect (plotArea);

    const auto colour = graph::bandColour (slot);
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    // Edges at the ends of the grid are the grid's, not the zone's.
    if (zone.lowEdgeHz > 10.1)
        g.fillRect (std::trunc (map.frequencyToX (zone.lowEdgeHz)), top, 1.0f, height);
    if (zone.highEdgeHz > 0.0 && zone.highEdgeHz < 29700.0)
        g.fillRect (std::trunc (map.frequencyToX (zone.highEdgeHz)), top, 1.0f, height);

    g.setColour (colour);
    g.setFont (displayFont (15.0f));
    g.drawText (readouts::soloLabel (slot, zone, band.frequency),
                juce::Rectangle<float> (plotArea.getX() + 10.0f, top + 8.0f, std::max (plotArea.getWidth() - 20.0f, 0.0f),
                                        std::min (std::max (height - 16.0f, 0.0f), 18.0f)),
                juce::Justification::centred, false);
}

// One key per semitone on the frequency axis, so every key sits under the frequencies it plays;
// the primary band's note is lit in its colour.
void EqDisplay::paintPiano (juce::Graphics& g)
{
    g.setColour (pianoBackground);
    g.fillRect (pianoArea);

    const auto map = getMapping();
    const int litNote = primaryBand >= 0 ? (int) std::round (midiNote (bands[(size_t) primaryBand].frequency)) : -1;
    const float top = pianoArea.getY();
    const float height = pianoArea.getHeight();

    for (const bool black : { false, true })
    {
        for (int note = 12; note <= 135; ++note)
        {
            if (isBlackKey (note) != black)
                continue;

            const float left = map.frequencyToX (noteFrequency (note - 0.5));
            const float right = map.frequencyToX (noteFrequency (note + 0.5));
            if (right < pianoArea.getX() || left > pianoArea.getRight())
                continue;

            const auto key = black ? juce::Rectangle<float> (left, top, std::max (right - left, 0.0f), height * 0.6f)
                                   : juce::Rectangle<float> (left + 0.3f, top, std::max (right - left - 0.6f, 0.0f), height);
            g.setColour (note == litNote ? graph::bandColour (primaryBand) : black ? blackKey : whiteKey);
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
        if (width > 4.0f)
            g.drawText ("C" + juce::String (note / 12 - 1), juce::Rectangle<float> (left, top + height * 0.45f, width, height * 0.55f),
                        juce::Justification::centred, false);
    }
}

} // namespace vorlen
