#pragma once

#include "dsp/filters/BellGainDesign.h"
#include "dsp/filters/BiquadCascade.h"
#include "dsp/filters/ConversionScratch.h"

namespace vorlen
{

// What a band's digital design depends on besides its gain.
struct BandDesignKey
{
    int shape = -1;
    int slope = 0;
    double logFrequency = 0.0;
    double logQ = 0.0;
    bool gainQ = false;
    double sampleRate = 0.0;

    bool operator== (const BandDesignKey&) const = default;
};

// The exact digital design of a band at the given gain (dB, dynamic offset included): the analog
// prototype with the effective Q, converted at the key's rate.
BiquadCascade designDigital (const BandDesignKey& key, double gainDb, ConversionScratch& scratch,
                             SweepCache& sweep) noexcept;

// The exact designs of one band, as designDigital makes them, with the band's own sweep cache
// (so that its fit sweeps survive the other bands' designs). A bell designed again at the same
// key (only its gain moves: a dynamic bell, an automated gain, the gains its coefficients are
// interpolated between) is designed by a BellGainDesign prepared for that key, which gives the
// same coefficients for less; a bell whose frequency or Q glides is not worth preparing for.
class BandDesigner
{
public:
    void design (const BandDesignKey& key, double gainDb, ConversionScratch& scratch, BiquadCascade& out) noexcept;

private:
    SweepCache sweep;
    BandDesignKey lastKey {};
    bool bellPrepared = false;  // bell is prepared for lastKey
    BellGainDesign bell;
};

} // namespace vorlen
