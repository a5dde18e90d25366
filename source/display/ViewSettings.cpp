#include "ViewSettings.h"
#include "GraphGeometry.h"

#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiReading.h"

#include <cmath>

namespace vorlen
{

ViewSnapshot ViewSnapshot::read (const juce::ValueTree& uiState)
{
    ViewSnapshot v;
    v.tree = uiState;
    v.piano = ui::readFlag (uiState, ui::piano);
    v.rangeIndex = ui::readIndex (uiState, ui::range, (int) graph::displayRangesDb.size() - 1);
    v.rangeDb = graph::displayRangesDb[(size_t) v.rangeIndex];
    const double stored = static_cast<double> (uiState.getProperty (ui::range.name, ui::range.defaultValue));
    v.storedRangeIndex = std::isfinite (stored) && stored >= 0.0 && stored < (double) graph::displayRangesDb.size()
                             ? static_cast<int> (std::lround (stored))
                             : -1;
    v.analyzerRangeIndex = ui::readIndex (uiState, ui::anaRange, (int) graph::analyzerRangesDb.size() - 1);
    v.analyzerRangeDb = graph::analyzerRangesDb[(size_t) v.analyzerRangeIndex];
    v.analyzerTiltDbPerOctave = graph::analyzerTiltsDbPerOctave[(size_t) ui::readIndex (
        uiState, ui::anaTilt, (int) graph::analyzerTiltsDbPerOctave.size() - 1)];
    v.showInput = ui::readFlag (uiState, ui::anaPre);
    v.showOutput = ui::readFlag (uiState, ui::anaPost);
    v.showSidechain = ui::readFlag (uiState, ui::anaSc);
    v.peakHold = ui::readFlag (uiState, ui::anaPeaks);
    v.freeze = ui::readFlag (uiState, ui::anaFreeze);
    v.collisions = ui::readFlag (uiState, ui::collisions);
    v.windowScale = static_cast<double> (uiState.getProperty (ui::uiScale, 0.0));
    return v;
}

ViewSettings::ViewSettings (QuorvalVorlenProcessor& p) : processor (p)
{
}

const ViewSnapshot& ViewSettings::get() const
{
    // The version is read before the copy: a change in between is copied again next time.
    const auto now = processor.getUiVersion();
    if (! read || now != version)
    {
        snapshot = ViewSnapshot::read (processor.copyUiState());
        version = now;
        read = true;
    }
    return snapshot;
}

void ViewSettings::set (const ui::Property& property, const juce::var& value)
{
    processor.setUiProperty (property.name, value);
}

void ViewSettings::setWindowScale (double scale)
{
    processor.setUiProperty (ui::uiScale, scale);
}

void ViewSettings::invert (const ui::Property& property)
{
    set (property, ! ui::readFlag (processor.copyUiState(), property));
}

bool ViewSettings::spectralReserved() const noexcept
{
    return processor.isSpectralReserved();
}

void ViewSettings::setSpectralReserved (bool shouldReserve)
{
    processor.setSpecReserve (shouldReserve);
}

} // namespace vorlen
