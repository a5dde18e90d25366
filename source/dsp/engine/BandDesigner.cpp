#include "dsp/engine/BandDesigner.h"

#include "dsp/EqSettings.h"
#include "dsp/filters/DigitalConversion.h"
#include "dsp/filters/FilterDesign.h"

#include <cmath>

namespace vorlen
{

BiquadCascade designDigital (const BandDesignKey& key, double gainDb, ConversionScratch& scratch,
                             SweepCache& sweep) noexcept
{
    const double q = effectiveQ (std::exp (key.logQ), gainDb, key.shape, key.gainQ);
    return toDigital (designBand (key.shape, key.slope, std::exp (key.logFrequency), gainDb, q, false), key.sampleRate,
                      scratch, sweep);
}

void BandDesigner::design (const BandDesignKey& key, double gainDb, ConversionScratch& scratch,
                           BiquadCascade& out) noexcept
{
    const bool sameKey = key == lastKey;
    if (key.shape == shapeBell && sameKey)
    {
        if (! bellPrepared)
            bell.prepare (std::exp (key.logFrequency), std::exp (key.logQ), key.gainQ, key.sampleRate, sweep);
        bellPrepared = true;
        bell.design (gainDb, scratch, sweep, out);
        return;
    }

    if (! sameKey)
    {
        lastKey = key;
        bellPrepared = false;
    }
    out = designDigital (key, gainDb, scratch, sweep);
}

} // namespace vorlen
