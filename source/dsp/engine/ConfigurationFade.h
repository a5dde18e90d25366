#pragma once

namespace vorlen
{

// The fades around a change of processing configuration: a 5 ms fade to silence, the switch,
// a 5 ms fade back in on the delayed dry signal, a wait while the new path fills, then a 10 ms
// crossfade from dry to processed. Advanced once per sample by the output stage's loop.
struct ConfigurationFade
{
    bool switching = false;
    double switchFade = 1.0;  // overall gain of the output, 0 while the switch happens
    double wetFade = 1.0;     // share of processed signal against the delayed dry one
    int wetCountdown = 0;     // samples left before wetFade may rise
    double step = 1.0 / 240.0;

    void reset (double sampleRate) noexcept
    {
        switching = false;
        switchFade = 1.0;
        wetFade = 1.0;
        wetCountdown = 0;
        step = 1.0 / (0.005 * sampleRate);
    }

    // After the switch: stay on the dry signal for latency + 64 samples, then fade to wet.
    void holdDry (int latency) noexcept
    {
        wetFade = 0.0;
        wetCountdown = latency + 64;
    }

    // While the processed signal is not there yet: stay on the dry signal for this many samples
    // at least, never shortening a longer hold.
    void keepDry (int samples) noexcept
    {
        wetFade = 0.0;
        wetCountdown = wetCountdown > samples ? wetCountdown : samples;
    }

    bool readyToSwitch() const noexcept { return switching && switchFade <= 0.0; }

    // True when advance would change nothing, now and until the next switch.
    bool settled() const noexcept { return ! switching && switchFade == 1.0 && wetCountdown == 0 && wetFade == 1.0; }

    void advance() noexcept
    {
        if (switching)
            switchFade = switchFade - step > 0.0 ? switchFade - step : 0.0;
        else
            switchFade = switchFade + step < 1.0 ? switchFade + step : 1.0;

        if (wetCountdown > 0)
        {
            --wetCountdown;
            wetFade = 0.0;
        }
        else
        {
            wetFade = wetFade + 0.5 * step < 1.0 ? wetFade + 0.5 * step : 1.0;
        }
    }
};

} // namespace vorlen
