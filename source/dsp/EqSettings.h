#pragma once

// The plain records that carry a snapshot of the parameters into the DSP code.
// Filled once per host block by the processor; everything downstream reads copies.

#include <array>
#include <cstddef>

namespace vorlen
{

constexpr int kNumBands = 24;
constexpr int kNumShapes = 9;
constexpr int kNumSlopes = 10;
constexpr int kNumPlacements = 5;

// The band parameters' ranges, shared by the parameter table and the engine.
constexpr double kMinFrequencyHz = 10.0;
constexpr double kMaxFrequencyHz = 30000.0;
constexpr double kMaxGainDb = 30.0; // gain and dynamic range span -30..+30 dB
constexpr double kMinBandQ = 0.025;
constexpr double kMaxBandQ = 40.0;
constexpr double kMaxOutputDb = 36.0; // the output gain spans -36..+36 dB

enum Shape : int
{
    shapeBell = 0,
    shapeLowShelf,
    shapeLowCut,
    shapeHighShelf,
    shapeHighCut,
    shapeNotch,
    shapeBandPass,
    shapeTiltShelf,
    shapeFlatTilt
};

enum Slope : int
{
    slope6 = 0,
    slope12,
    slope18,
    slope24,
    slope30,
    slope36,
    slope48,
    slope72,
    slope96,
    slopeBrickwall
};

enum Placement : int
{
    placeStereo = 0,
    placeLeft,
    placeRight,
    placeMid,
    placeSide
};

enum Mode : int
{
    modeZeroLatency = 0,
    modeNaturalPhase,
    modeLinearPhase
};

enum Character : int
{
    characterClean = 0,
    characterSubtle,
    characterWarm
};

struct BandSettings
{
    bool used = false;
    bool enabled = true;
    float frequency = 1000.0f;
    float gain = 0.0f;
    float q = 1.0f;
    int shape = shapeBell;
    int slope = slope12;
    int placement = placeStereo;
    bool dynamic = false;
    float dynamicRange = -6.0f;
    float threshold = -30.0f;
    bool autoThreshold = false;
    bool externalSidechain = false;
    bool spectral = false;

    // A band in use and enabled, everything not given at its default; the with* calls change
    // one more field each: BandSettings::make (shapeLowCut, 80.0f, 0.0f, 0.71f).withSlope (slope24).
    static constexpr BandSettings make (int shape, float frequency, float gain = 0.0f, float q = 1.0f) noexcept
    {
        return { .used = true, .frequency = frequency, .gain = gain, .q = q, .shape = shape };
    }
    constexpr BandSettings withSlope (int s) const noexcept { auto b = *this; b.slope = s; return b; }
    constexpr BandSettings withPlacement (int p) const noexcept { auto b = *this; b.placement = p; return b; }
    constexpr BandSettings withDynamics (float range, float thresholdDb) const noexcept
    {
        auto b = *this;
        b.dynamic = true;
        b.dynamicRange = range;
        b.threshold = thresholdDb;
        return b;
    }
    constexpr BandSettings withSpectral (bool on = true) const noexcept { auto b = *this; b.spectral = on; return b; }

    friend bool operator== (const BandSettings&, const BandSettings&) = default;
};

// Every slot's band, as the processor hands them out.
using BandArray = std::array<BandSettings, kNumBands>;

struct GlobalSettings
{
    int mode = modeZeroLatency;
    int lpRes = 2;
    int character = characterClean;
    double gainScale = 1.0;
    bool autoGain = false;
    bool gainQ = false;
    double attackMs = 10.0;
    double releaseMs = 120.0;
    double outputDb = 0.0;
    double pan = 0.0;
    bool phaseInvert = false;
    bool bypass = false;
    int soloBand = -1;
    bool specReserve = false;
};

// What a shape's controls mean, read wherever a control, menu, read-out, gesture or the DSP
// (design, auto gain, dynamics) depends on the shape.
struct ShapeTraits
{
    bool hasSlope;       // its slope choice shapes it
    bool hasQ;           // its Q shapes it
    bool hasGain;        // it has a gain, which dynamics can move; cuts, notches and band passes have none
    double gainAtCentre; // the share of its gain the curve has at its frequency: a tilt's gain spans both ends
};

inline constexpr std::array<ShapeTraits, kNumShapes> shapeTraitsTable { {
    // slope, Q, gain, gain at centre
    { false, true, true, 1.0 },  // Bell
    { true, true, true, 1.0 },   // Low Shelf
    { true, true, false, 0.0 },  // Low Cut
    { true, true, true, 1.0 },   // High Shelf
    { true, true, false, 0.0 },  // High Cut
    { true, true, false, 0.0 },  // Notch
    { true, true, false, 0.0 },  // Band Pass
    { true, true, true, 0.5 },   // Tilt Shelf
    { false, false, true, 0.5 }, // Flat Tilt
} };

// A shape index outside the list has no traits at all.
inline constexpr ShapeTraits shapeTraits (int shape) noexcept
{
    if (shape < 0 || shape >= kNumShapes)
        return { false, false, false, 0.0 };
    return shapeTraitsTable[(std::size_t) shape];
}

inline bool hasDynamicGain (int shape) noexcept
{
    return shapeTraits (shape).hasGain;
}

// A band takes part in spectral processing only when it is a dynamic, spectral band of a
// shape that has a gain to move.
inline bool needsSpectral (const BandSettings& b) noexcept
{
    return b.used && b.enabled && b.dynamic && b.spectral && hasDynamicGain (b.shape);
}

} // namespace vorlen
