#include "Readings.h"

#include "processor/QuorvalVorlenProcessor.h"

#include <algorithm>

namespace vorlen
{

Readings::Readings (QuorvalVorlenProcessor& p) : processor (p) {}

const SpectrumAnalyzer& Readings::input() const noexcept
{
    return processor.getInputAnalyzer();
}

const SpectrumAnalyzer& Readings::output() const noexcept
{
    return processor.getOutputAnalyzer();
}

const SpectrumAnalyzer& Readings::sidechain() const noexcept
{
    return processor.getSidechainAnalyzer();
}

void Readings::resetOutputPeakHold() noexcept
{
    processor.resetOutputPeakHold();
}

bool Readings::sidechainActive() const noexcept
{
    return processor.isSidechainActive();
}

float Readings::outputLevelDb() const noexcept
{
    return std::max (processor.getOutputLevelDb (0), processor.getOutputLevelDb (1));
}

LatencyReading Readings::latency() const noexcept
{
    return processor.getLatencyReading();
}

float Readings::autoGainDb() const noexcept
{
    return processor.getEngine().getAutoGainDb();
}

float Readings::dynamicGainDb (int slot) const noexcept
{
    return processor.getEngine().getDynamicGainDb (slot);
}

int Readings::registryId() const noexcept
{
    return processor.getRegistryId();
}

void Readings::setShown (bool shown) noexcept
{
    processor.setEditorOpen (shown);
}

} // namespace vorlen
