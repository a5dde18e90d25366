#pragma once

#include "dsp/EqSettings.h"
#include "dsp/match/EqFileImport.h"

#include <optional>
#include <string>
#include <string_view>

// One "Filter" line of a parametric EQ file as a band. The format's reference equaliser (the
// open-source system equaliser whose configuration files these are) computes every filter as
// one RBJ "Audio EQ Cookbook" biquad; each type maps onto the band whose analog prototype is
// that biquad's analog prototype, so the band sounds as the file's author measured it:
//
//   PK, PEQ, Modal   peaking EQ, A = 10^(gain/40), Q       -> "Bell", the same Q
//   LP, LPQ          low-pass 1/(s^2 + s/Q + 1)            -> "High Cut" 12 dB/oct, the same Q
//   HP, HPQ          high-pass s^2/(s^2 + s/Q + 1)         -> "Low Cut" 12 dB/oct, the same Q
//   BP               band-pass (s/Q)/(s^2 + s/Q + 1)       -> "Band Pass" 12 dB/oct, the same Q
//   NO               notch (s^2 + 1)/(s^2 + s/Q + 1)       -> "Notch" 12 dB/oct, the same Q
//   LS, LSC, HS, HSC shelves, A = 10^(gain/40), Q or S     -> "Low Shelf"/"High Shelf"
//
// Our 12 dB/oct bell and cut sections are these prototypes term by term (the cut's section Q
// is the band's Q at 12 dB/oct; the bell's r is A), and so is the 12 dB/oct shelf with the
// same Q, its section sitting at the centre frequency over (or, high shelf, times) sqrt(A).
// Conventions of the format, as its reference reads them:
// - Q, or "BW Oct" N: the cookbook's bandwidth in octaves, 1/Q = 2 sinh(ln 2 / 2 * N) for the
//   analog prototype (the digital formula adds w0/sin(w0) to undo the bilinear cramping, which
//   our analog-matched bands do not have).
// - Defaults when neither is given: Q = 1/sqrt(2) for LP, HP and BP, Q = 30 for NO; a PK needs
//   one. Gain is ignored by LP, HP, BP and NO and required by PK and the shelves.
// - Shelves: a slope "LS 6dB" / "LSC 12dB" right after the type gives the cookbook's shelf
//   slope S = dB / 12 (it overrides a Q); otherwise a Q is the shelf's Q; with neither, S = 0.9.
//   S becomes Q through 1/Q = sqrt((A + 1/A)(1/S - 1) + 2). S = 1/2 is exactly a first-order
//   shelf (the biquad's pole and zero at the corner cancel), our 6 dB/oct shelf.
// - "LSC"/"HSC" give the shelf's centre (half-gain) frequency, our band frequency. "LS"/"HS"
//   with a slope or a Q give the corner frequency: the centre lies 10^(|gain| / (80 S)) above it
//   (low shelf) or below it (high shelf), S derived from the Q when a Q was given. "LS"/"HS"
//   with neither give the centre.
// - Numbers take a decimal comma; a frequency with three digits after its only separator
//   ("10.000", "10,000") and five or more characters is read as thousands, as the reference
//   does for files written with grouped thousands.

namespace vorlen
{

// A number as files write it: optional sign, decimals, exponent, a decimal comma, and a unit
// glued on or not ("5.5dB"); unit is the only suffix accepted (case-insensitive).
std::optional<double> parseEqNumber (std::string_view token, std::string_view unit = {});

struct FilterLine
{
    enum class Kind
    {
        band,       // band holds the filter
        none,       // "None": an unused slot of the exporting program
        allPass,    // the format's "AP": not modelled
        problem     // issue and detail say what is wrong
    };

    Kind kind = Kind::none;
    BandSettings band;
    EqFileIssue issue = EqFileIssue::badNumber;
    std::string detail;
};

// The text after "Filter n:". An "OFF" filter becomes a band that is switched off.
FilterLine readFilterLine (std::string_view parameters);

} // namespace vorlen
