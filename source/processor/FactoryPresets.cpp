#include "FactoryPresets.h"

namespace vorlen
{

namespace
{
    constexpr float cutQ = 0.71f; // cuts and shelves use a Butterworth-like Q

    BandSettings bell (float hz, float db, float q)
    {
        return BandSettings::make (shapeBell, hz, db, q);
    }

    BandSettings dynamicBell (float hz, float q, float range, float threshold, bool spectral = false)
    {
        return BandSettings::make (shapeBell, hz, 0.0f, q).withDynamics (range, threshold).withSpectral (spectral);
    }

    BandSettings lowCut (float hz, int slope)
    {
        return BandSettings::make (shapeLowCut, hz, 0.0f, cutQ).withSlope (slope);
    }

    BandSettings highCut (float hz, int slope = slope12)
    {
        return BandSettings::make (shapeHighCut, hz, 0.0f, cutQ).withSlope (slope);
    }

    BandSettings lowShelf (float hz, float db)
    {
        return BandSettings::make (shapeLowShelf, hz, db, cutQ);
    }

    BandSettings highShelf (float hz, float db)
    {
        return BandSettings::make (shapeHighShelf, hz, db, cutQ);
    }

    BandSettings flatTilt (float hz, float db)
    {
        return BandSettings::make (shapeFlatTilt, hz, db);
    }

    BandSettings placed (const BandSettings& band, int placement)
    {
        return band.withPlacement (placement);
    }

    std::vector<FactoryPreset> buildFactoryPresets()
    {
        return {
            { "Init (flat)", modeZeroLatency, {} },
            { "Vocal - presence and air", modeZeroLatency,
              { lowCut (80.0f, slope24), bell (260.0f, -2.0f, 1.2f), bell (3200.0f, 2.5f, 0.9f),
                highShelf (10000.0f, 3.0f) } },
            { "Vocal - dynamic de-esser", modeZeroLatency,
              { lowCut (70.0f, slope24), dynamicBell (6800.0f, 2.5f, -7.0f, -32.0f, true) } },
            { "Kick - punch, no mud", modeZeroLatency,
              { lowCut (28.0f, slope48), bell (62.0f, 3.0f, 1.2f), bell (350.0f, -4.0f, 1.5f),
                bell (3500.0f, 3.0f, 1.0f) } },
            { "Bass - definition", modeZeroLatency,
              { lowCut (32.0f, slope24), bell (100.0f, 2.0f, 1.0f), bell (800.0f, 2.5f, 1.2f), highCut (9000.0f) } },
            { "Acoustic guitar - clean up", modeZeroLatency,
              { lowCut (90.0f, slope24), bell (210.0f, -3.0f, 1.0f), bell (5000.0f, 2.0f, 0.9f),
                highShelf (12000.0f, 2.0f) } },
            { "Mix bus - gentle sheen", modeLinearPhase,
              { lowCut (22.0f, slope24), lowShelf (70.0f, 1.0f), bell (300.0f, -1.0f, 0.8f),
                highShelf (12000.0f, 1.5f) } },
            { "Mid/Side - wider sides", modeZeroLatency,
              { placed (lowCut (160.0f, slope24), placeSide), placed (highShelf (7000.0f, 3.0f), placeSide),
                placed (bell (2500.0f, -1.5f, 0.8f), placeMid) } },
            { "Resonance tamer (spectral)", modeZeroLatency,
              { dynamicBell (400.0f, 0.6f, -5.0f, -38.0f, true), dynamicBell (2500.0f, 0.6f, -5.0f, -40.0f, true),
                dynamicBell (7000.0f, 0.7f, -5.0f, -44.0f, true) } },
            { "Telephone", modeZeroLatency,
              { lowCut (400.0f, slope48), highCut (3200.0f, slope48), bell (1500.0f, 6.0f, 1.2f) } },
            { "Tilt - darker", modeZeroLatency, { flatTilt (1000.0f, -6.0f) } },
            { "Tilt - brighter", modeZeroLatency, { flatTilt (1000.0f, 6.0f) } },
            { "Vocal - male, body and air", modeZeroLatency,
              { lowCut (90.0f, slope24), bell (200.0f, 1.5f, 0.9f), bell (420.0f, -2.5f, 1.4f), bell (3000.0f, 2.0f, 1.0f),
                highShelf (11000.0f, 2.5f) } },
            { "Vocal - female, smooth", modeZeroLatency,
              { lowCut (120.0f, slope24), bell (300.0f, -1.5f, 1.0f), dynamicBell (2400.0f, 2.0f, -4.0f, -30.0f),
                bell (5500.0f, 1.5f, 1.0f), highShelf (12000.0f, 2.0f) } },
            { "Podcast - spoken voice", modeZeroLatency,
              { lowCut (85.0f, slope48), bell (180.0f, 1.0f, 1.0f), bell (350.0f, -3.0f, 1.2f), bell (4000.0f, 2.5f, 0.8f),
                dynamicBell (7000.0f, 3.0f, -6.0f, -32.0f), highCut (16000.0f) } },
            { "Snare - crack", modeZeroLatency,
              { lowCut (80.0f, slope24), bell (200.0f, 2.0f, 1.4f), bell (500.0f, -3.0f, 2.0f), bell (5000.0f, 3.0f, 1.0f),
                highShelf (10000.0f, 1.5f) } },
            { "Hi-hat and cymbals - tame harshness", modeZeroLatency,
              { lowCut (300.0f, slope24), dynamicBell (3500.0f, 2.0f, -5.0f, -36.0f, true), highShelf (12000.0f, -1.5f) } },
            { "Overheads - clarity", modeZeroLatency,
              { lowCut (150.0f, slope24), bell (400.0f, -2.0f, 1.0f), bell (8000.0f, 1.5f, 0.7f),
                highShelf (14000.0f, 1.0f) } },
            { "Piano - clarity", modeZeroLatency,
              { lowCut (40.0f, slope24), bell (250.0f, -2.0f, 1.0f), bell (3000.0f, 1.5f, 0.8f),
                highShelf (10000.0f, 1.5f) } },
            { "Electric guitar - fit in the mix", modeZeroLatency,
              { lowCut (100.0f, slope24), bell (400.0f, -2.0f, 1.2f), bell (2500.0f, 2.0f, 1.0f), highCut (9000.0f) } },
            { "Bass - controlled low end", modeZeroLatency,
              { lowCut (30.0f, slope24), lowShelf (80.0f, 2.0f), dynamicBell (250.0f, 1.2f, -4.0f, -28.0f),
                bell (1000.0f, 2.0f, 1.2f) } },
        };
    }
}

const std::vector<FactoryPreset>& factoryPresets()
{
    static const std::vector<FactoryPreset> presets = buildFactoryPresets();
    return presets;
}

} // namespace vorlen
