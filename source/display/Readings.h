#pragma once

#include "dsp/analyzer/SpectrumAnalyzer.h"
#include "processor/LatencyReading.h"

namespace vorlen
{

class QuorvalVorlenProcessor;

// What the running equaliser measures, for the editor to show: the three analyzers' spectra,
// the output level, whether a sidechain arrives, the latency it reports, the auto-gain and
// dynamic amounts the engine applies, and this instance's id in the instance registry. The
// spectra are computed on the processor's timer only while someone shows them.
class Readings
{
public:
    explicit Readings (QuorvalVorlenProcessor& processor);

    // Frames live on the message thread.
    const SpectrumAnalyzer& input() const noexcept;
    const SpectrumAnalyzer& output() const noexcept;
    const SpectrumAnalyzer& sidechain() const noexcept;
    void resetOutputPeakHold() noexcept;
    // Whether the last block came with a sidechain signal.
    bool sidechainActive() const noexcept;
    // The louder channel's peak of the last block, in dB (floor -100).
    float outputLevelDb() const noexcept;

    LatencyReading latency() const noexcept;

    // The compensation auto gain applies, and a band's dynamic gain now, in dB.
    float autoGainDb() const noexcept;
    float dynamicGainDb (int slot) const noexcept;

    // This instance's id in the process-wide InstanceRegistry.
    int registryId() const noexcept;

    // An editor shows the readings: the processor computes the spectra and the curve while one
    // does (or another instance watches).
    void setShown (bool shown) noexcept;

private:
    QuorvalVorlenProcessor& processor;
};

} // namespace vorlen
