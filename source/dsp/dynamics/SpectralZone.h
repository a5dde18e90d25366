#pragma once

#include "dsp/EqSettings.h"

#include <vector>

namespace vorlen
{

// The bins a spectral band works on and their per-bin level envelopes. The zone is the band's
// own curve at a nominal 12 dB, normalised to 0..1, so a bell weighs its centre fully and its
// skirts less; it is redesigned only when the band's shape, frequency, Q or slope changes.
struct SpectralZone
{
    int shape = -1;
    int slope = -1;
    float frequency = 0.0f;
    float q = 0.0f;

    std::vector<float> zoneWeight;  // 0..1 per bin
    std::vector<float> binLevelDb;  // per-bin envelope
    int lowBin = 0;                 // first and last bin with a weight above 0.02;
    int highBin = -1;               // highBin < lowBin: the zone is empty
    double averageDb = -60.0;       // what an automatic threshold follows

    // Sizes the arrays for a frame of bins bins and forgets the zone. Allocates.
    void prepare (int bins);

    // Silent envelopes and the starting average; the zone itself stays.
    void reset() noexcept;

    bool empty() const noexcept { return highBin < lowBin; }

    // Redesigns the zone when the band's shape, frequency, Q or slope differ from the cached ones.
    // binFrequencies holds the bins' frequencies in Hz; scratch has room for one value per bin.
    void follow (const BandSettings& band, const double* binFrequencies, double* scratch) noexcept;
};

} // namespace vorlen
