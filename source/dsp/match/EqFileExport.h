#pragma once

#include "dsp/EqSettings.h"

#include <array>
#include <string>
#include <vector>

// The bands as a parametric EQ text file (the format EqFileImport.h reads), so that a system
// equaliser plays what the plug-in plays.

namespace vorlen
{

// Points per octave of the GraphicEQ line, from 20 Hz to 20 kHz.
constexpr int kEqFileCurvePointsPerOctave = 24;

struct EqFileExport
{
    std::string text;
    int filterCount = 0;    // bands written as Filter lines
    // Slots (0-based) of the bands the format has no filter for, written into the GraphicEQ
    // line as their summed curve instead; empty when every band became a filter.
    std::vector<int> curveSlots;
};

// A used band becomes a filter (OFF when it is switched off) when the format has its shape and
// slope: a "Bell"; a shelf at 6 or 12 dB/oct; a cut at 12 dB/oct; a "Notch" or "Band Pass" up to
// 18 dB/oct (one section, as at 12). It must also be "Stereo", not dynamic, and within the
// format's reading limits. Every other sounding band goes into one GraphicEQ line of their summed
// curve. Gains are written as they sound (times the gain scale), Q as designed (gain-Q applied);
// the output gain becomes the Preamp. Numbers have six significant digits, frequencies and
// gains at most two decimals.
EqFileExport exportEqFile (const std::array<BandSettings, kNumBands>& bands, const GlobalSettings& globals);

} // namespace vorlen
