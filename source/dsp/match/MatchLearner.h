#pragma once

#include "dsp/filters/DisplayGrid.h"
#include "dsp/match/BandFit.h"
#include "dsp/match/FitTarget.h"

#include <array>
#include <optional>

// EQ Match: accumulates the average spectra of this track and of a reference while both play,
// and turns their difference into bands that move this track's tone towards the reference.
// Message thread only; the spectra come in as dB values on the display grid.

namespace vorlen
{

class MatchLearner
{
public:
    // A signal counts as present when its analyzer's peak level is above this.
    static constexpr double kPresenceFloorDb = -90.0;
    // Half a second of editor ticks (30 per second) must be learned before applying.
    static constexpr int kMinFramesToApply = 15;
    // Fit points where either learned average is at or below this count with a small weight.
    static constexpr double kQuietDb = -95.0;
    static constexpr double kQuietWeight = 0.1;
    static constexpr double kMaxTargetDb = 18.0;
    static constexpr double kStopThresholdDb = 0.4;

    // The sidechain is a present reference when the last block carried one and its analyzer's
    // peak level is above the floor. Another instance is present when its registry record has
    // a published spectrum.
    static bool sidechainPresent (bool sidechainActive, double peakLevelDb) noexcept;

    void clear() noexcept;

    // One editor tick while learning: adds both spectra (as power) when the reference is present
    // and this track's level is above the floor. Returns whether a frame was added.
    bool learnTick (bool referencePresent, const DisplayCurve& referenceDb, const DisplayCurve& ownDb,
                    double ownLevelDb) noexcept;

    int frameCount() const noexcept { return frames; }
    bool canApply() const noexcept { return frames >= kMinFramesToApply; }

    // The fit target of the learned difference: smoothed by 1/3 octave, level offset removed,
    // clamped to +-18 dB, then scaled by amountPercent / 100.
    FitTarget target (double amountPercent) const noexcept;

    // The bands to install, or nothing while less than half a second has been learned. The
    // learned sums stay, so the user may apply again with other settings.
    std::optional<FittedBands> apply (double amountPercent, int bandCount) const;

private:
    std::array<double, kDisplayPoints> referenceSum {};
    std::array<double, kDisplayPoints> ownSum {};
    int frames = 0;
};

} // namespace vorlen
