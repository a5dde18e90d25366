#pragma once

// The analog prototype of one band: a cascade of first- and second-order Laplace sections,
// each normalised to its own frequency, plus a gain and an optional magnitude-only
// Butterworth term. Curves, the IIR paths and the FIR design all start from this record.

namespace vorlen
{

constexpr int kMaxSections = 20;

// H(s) with s = j*omega / w0:
//   first order:  (num0 + num1*s) / (den0 + s)
//   second order: (num0 + num1*s + num2*s^2) / (den0 + den1*s + s^2)
// An inverted section contributes the reciprocal of its formula.
struct AnalogSection
{
    double w0 = 1.0;          // rad/s
    bool firstOrder = false;
    double num0 = 1.0;
    double num1 = 0.0;
    double num2 = 0.0;
    double den0 = 1.0;
    double den1 = 0.0;
    bool inverted = false;
};

struct AnalogCascade
{
    int sectionCount = 0;
    double gain = 1.0;
    AnalogSection sections[kMaxSections] {};

    // Magnitude-only Butterworth term of this order (0 = none, 64 = ideal brickwall). It has no
    // phase and no digital realisation; only magnitude evaluations see it.
    int idealOrder = 0;
    bool idealHighCut = true;
    double idealCutoffHz = 1000.0;

    // Appends a section; a cascade that is full drops it.
    void add (const AnalogSection& s) noexcept
    {
        if (sectionCount < kMaxSections)
            sections[sectionCount++] = s;
    }
};

} // namespace vorlen
