#pragma once

#include <cmath>
#include <complex>
#include <numbers>

// The reference a parametric EQ file's filters are defined by: Robert Bristow-Johnson's "Audio
// EQ Cookbook", as the format's reference equaliser computes it. Each filter is one biquad; the
// analog prototype is the cookbook's H(s), the digital filter its bilinear-transformed
// coefficients (w0 = 2 pi f0 / Fs, alpha from Q, from the bandwidth in octaves, or from the
// shelf slope S). Written from the cookbook's formulas, independent of the importer.

namespace vorlen::cookbook
{

enum class Type
{
    lowPass,
    highPass,
    bandPass,   // constant 0 dB peak gain
    notch,
    peaking,
    lowShelf,
    highShelf
};

// How the filter's width is given.
enum class Width
{
    q,
    octaves,
    slope
};

struct Filter
{
    Type type;
    double f0;          // the biquad's frequency (a shelf's midpoint)
    double gainDb;
    Width width;
    double value;       // Q, bandwidth in octaves, or S
};

inline double amplitude (const Filter& f)
{
    return std::pow (10.0, f.gainDb / 40.0);
}

// The analog prototype's Q.
inline double analogQ (const Filter& f)
{
    const double a = amplitude (f);
    switch (f.width)
    {
        case Width::q: return f.value;
        case Width::octaves: return 1.0 / (2.0 * std::sinh (std::numbers::ln2 / 2.0 * f.value));
        case Width::slope: return 1.0 / std::sqrt ((a + 1.0 / a) * (1.0 / f.value - 1.0) + 2.0);
    }
    return f.value;
}

// H(s) at s = j f / f0.
inline double analogDb (const Filter& f, double frequencyHz)
{
    using C = std::complex<double>;
    const C s (0.0, frequencyHz / f.f0);
    const double a = amplitude (f), q = analogQ (f), sa = std::sqrt (a);
    C h;
    switch (f.type)
    {
        case Type::lowPass: h = 1.0 / (s * s + s / q + 1.0); break;
        case Type::highPass: h = s * s / (s * s + s / q + 1.0); break;
        case Type::bandPass: h = (s / q) / (s * s + s / q + 1.0); break;
        case Type::notch: h = (s * s + 1.0) / (s * s + s / q + 1.0); break;
        case Type::peaking: h = (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0); break;
        case Type::lowShelf: h = a * (s * s + (sa / q) * s + a) / (a * s * s + (sa / q) * s + 1.0); break;
        case Type::highShelf: h = a * (a * s * s + (sa / q) * s + 1.0) / (s * s + (sa / q) * s + a); break;
    }
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}

struct Coefficients
{
    double b0, b1, b2, a0, a1, a2;
};

inline Coefficients digitalCoefficients (const Filter& f, double fs)
{
    const double w0 = 2.0 * std::numbers::pi * f.f0 / fs;
    const double cw = std::cos (w0), sw = std::sin (w0);
    const double a = amplitude (f);
    double alpha = 0.0;
    switch (f.width)
    {
        case Width::q: alpha = sw / (2.0 * f.value); break;
        case Width::octaves: alpha = sw * std::sinh (std::numbers::ln2 / 2.0 * f.value * w0 / sw); break;
        case Width::slope: alpha = sw / 2.0 * std::sqrt ((a + 1.0 / a) * (1.0 / f.value - 1.0) + 2.0); break;
    }
    const double beta = 2.0 * std::sqrt (a) * alpha;

    switch (f.type)
    {
        case Type::lowPass: return { (1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha };
        case Type::highPass: return { (1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha };
        case Type::bandPass: return { alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha };
        case Type::notch: return { 1, -2 * cw, 1, 1 + alpha, -2 * cw, 1 - alpha };
        case Type::peaking: return { 1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a };
        case Type::lowShelf:
            return { a * ((a + 1) - (a - 1) * cw + beta), 2 * a * ((a - 1) - (a + 1) * cw), a * ((a + 1) - (a - 1) * cw - beta),
                     (a + 1) + (a - 1) * cw + beta, -2 * ((a - 1) + (a + 1) * cw), (a + 1) + (a - 1) * cw - beta };
        case Type::highShelf:
            return { a * ((a + 1) + (a - 1) * cw + beta), -2 * a * ((a - 1) + (a + 1) * cw), a * ((a + 1) + (a - 1) * cw - beta),
                     (a + 1) - (a - 1) * cw + beta, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - beta };
    }
    return { 1, 0, 0, 1, 0, 0 };
}

inline double digitalDb (const Filter& f, double fs, double frequencyHz)
{
    const auto c = digitalCoefficients (f, fs);
    const std::complex<double> z1 = std::polar (1.0, -2.0 * std::numbers::pi * frequencyHz / fs);
    const auto h = (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (c.a0 + c.a1 * z1 + c.a2 * z1 * z1);
    return 20.0 * std::log10 (std::max (std::abs (h), 1e-9));
}

// The format's corner-frequency shelves ("LS", "HS" with a slope or a Q): the biquad sits
// 10^(|gain| / (80 S)) above the corner (low shelf) or below it (high shelf).
inline double centreOfCorner (double cornerHz, double gainDb, double slope, bool lowShelf)
{
    const double shift = std::pow (10.0, std::abs (gainDb) / (80.0 * slope));
    return lowShelf ? cornerHz * shift : cornerHz / shift;
}

// The slope S a shelf's Q stands for at its gain.
inline double slopeOfQ (double q, double gainDb)
{
    const double a = std::pow (10.0, gainDb / 40.0);
    return 1.0 / ((1.0 / (q * q) - 2.0) / (a + 1.0 / a) + 1.0);
}

} // namespace vorlen::cookbook
