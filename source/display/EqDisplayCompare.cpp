#include "CollisionMarks.h"
#include "EqDisplay.h"

#include "editor/look/QuorvaPalette.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiReading.h"

// The instance chosen in the Instances panel: its output spectrum as a line over this graph and
// the red marks where both tracks are loud at the same frequencies.

namespace vorlen
{

namespace
{
    const juce::Colour comparedSpectrumColour = juce::Colours::white.withAlpha ((juce::uint8) 0x73);

    const std::array<double, kDisplayPoints>& gridFrequencies()
    {
        static const auto frequencies = displayFrequencies();
        return frequencies;
    }
}

void EqDisplay::readComparedInstance()
{
    InstanceEntry entry;
    const bool available = compareInstanceId != 0 && InstanceRegistry::instance().getEntry (compareInstanceId, entry);
    const bool changed = available != otherAvailable
                         || (available
                             && (entry.id != other.id || entry.hasSpectrum != other.hasSpectrum
                                 || entry.spectrum != other.spectrum || entry.curve != other.curve));
    otherAvailable = available;
    if (available)
        other = entry;
    if (changed)
        ++comparedVersion;
}

bool EqDisplay::drawsCollisionMarks() const
{
    return otherAvailable && other.hasSpectrum && ui::readFlag (processor.copyUiState(), ui::collisions);
}

void EqDisplay::paintComparison (juce::Graphics& g)
{
    if (! otherAvailable || ! other.hasSpectrum)
        return;

    const auto scale = analyzerScale();
    g.setColour (comparedSpectrumColour);
    g.strokePath (spectrumPath (other.spectrum, scale, false), juce::PathStrokeType (1.0f));

    if (drawsCollisionMarks())
        paintCollisionMarks (g, scale);
}

void EqDisplay::paintCollisionMarks (juce::Graphics& g, const graph::AnalyzerScale& scale)
{
    const auto& own = processor.postAnalyzer.spectrumDb();
    const auto& frequencies = gridFrequencies();
    const double floorDb = graph::collisionFloorDb (scale.rangeDb);
    const float width = plotArea.getWidth() / (float) kDisplayPoints + 1.0f;

    for (int i = 0; i < kDisplayPoints; ++i)
    {
        const double hz = frequencies[(size_t) i];
        const double ownDb = own[(size_t) i], theirDb = other.spectrum[(size_t) i];
        const float opacity = graph::collisionOpacity (scale.tilted (ownDb, hz), scale.tilted (theirDb, hz), floorDb);
        if (opacity <= 0.0f)
            continue;

        const float x = plotArea.getX() + plotArea.getWidth() * (float) i / (kDisplayPoints - 1);
        const float top = scale.levelToY (std::min (ownDb, theirDb), hz);
        g.setColour (colourWarning.withAlpha (opacity));
        g.fillRect (juce::Rectangle<float> (x - width / 2.0f, top, width, std::max (0.0f, plotArea.getBottom() - top)));
    }
}

} // namespace vorlen
