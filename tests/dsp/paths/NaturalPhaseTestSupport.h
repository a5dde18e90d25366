#pragma once

#include "dsp/engine/EngineTestSupport.h"

#include <complex>
#include <numbers>
#include <vector>

namespace vorlen::test
{

inline GlobalSettings naturalPhase()
{
    GlobalSettings globals;
    globals.mode = modeNaturalPhase;
    return globals;
}

// Complex response at one frequency of an impulse response that is delayed by delay samples,
// with the delay taken out.
inline std::complex<double> responseAt (const std::vector<double>& h, double frequency, double sampleRate, int delay)
{
    // A rotor, set exactly again every 256 samples so that its rounding never builds up.
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const std::complex<double> step = std::polar (1.0, -w);
    std::complex<double> sum (0.0, 0.0), rotor;
    for (std::size_t k = 0; k < h.size(); ++k)
    {
        rotor = (k & 255) == 0 ? std::polar (1.0, -w * (static_cast<double> (k) - delay)) : rotor * step;
        sum += h[k] * rotor;
    }
    return sum;
}

// The engine's impulse response to these bands, read from the first block after prepare (which
// plays the configuration at once), in double.
inline std::vector<double> engineImpulseResponse (double rate, const GlobalSettings& globals, const Bands& bands,
                                                  int length = 16384)
{
    EqEngine engine;
    engine.prepare (rate, 512, false);
    std::vector<float> x (static_cast<std::size_t> (std::max (length, 1)), 0.0f);
    x[0] = 1.0f;
    run (engine, x, nullptr, bands, globals, 512);
    return { x.begin(), x.end() };
}

} // namespace vorlen::test
