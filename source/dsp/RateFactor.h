#pragma once

namespace vorlen
{

// How many times the work of a 48 kHz set-up a rate needs: 1 up to 50 kHz, 2 up to 100 kHz,
// 4 above. FFT sizes, kernel lengths and buffers scale with it.
constexpr int rateFactorFor (double sampleRate) noexcept
{
    return sampleRate <= 50000.0 ? 1 : (sampleRate <= 100000.0 ? 2 : 4);
}

} // namespace vorlen
