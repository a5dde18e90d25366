#pragma once

namespace vorlen
{

// What the editor's latency read-out shows, read at one moment on the message thread.
struct LatencyReading
{
    int samples = -1;            // last computed and reported to the host; -1 until the first
    double sampleRate = 48000.0; // of the last prepareToPlay (48 kHz before the first)
    bool spectral = false;       // some band, or the reserve, asks for spectral processing, which adds its latency
};

} // namespace vorlen
