#include "BandEdits.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
{

BandEdits::BandEdits (QuorvalVorlenProcessor& p) : processor (p) {}

BandSettings BandEdits::band (int slot) const noexcept
{
    return processor.getBand (slot);
}

BandArray BandEdits::bands() const noexcept
{
    BandArray all;
    processor.fillBandSettings (all);
    return all;
}

void BandEdits::setBand (int slot, const BandSettings& band)
{
    processor.setBand (slot, band);
}

void BandEdits::setField (int slot, params::BandParam p, float value)
{
    processor.setBandParameter (slot, p, value);
}

void BandEdits::setFieldOn (std::span<const int> slots, params::BandParam p, float value)
{
    for (const int slot : slots)
        setField (slot, p, value);
}

void BandEdits::moveFieldFrom (std::span<const std::pair<int, BandSettings>> starts, params::BandParam p,
                               double ratio, double delta)
{
    const auto& spec = params::specOf (p);
    for (const auto& [slot, start] : starts)
    {
        const double from = params::bandFieldValue (start, p);
        setField (slot, p, static_cast<float> (spec.clamp (spec.logarithmic ? from * ratio : from + delta)));
    }
}

int BandEdits::findFreeSlot() const noexcept
{
    return processor.findFreeBand();
}

void BandEdits::replaceAll (std::span<const BandSettings> bands, const juce::String& undoName)
{
    processor.replaceBands (bands, undoName);
}

void BandEdits::deleteAll()
{
    processor.deleteAllBands();
}

int BandEdits::soloBand() const noexcept
{
    return processor.getSoloBand();
}

void BandEdits::setSolo (int slot) noexcept
{
    processor.setSoloBand (slot);
}

void BandEdits::beginStep (const juce::String& name)
{
    processor.beginUndoStep (name);
}

void BandEdits::endStep()
{
    processor.recordPendingParameterChanges();
}

juce::UndoManager& BandEdits::history() noexcept
{
    return processor.getUndoManager();
}

juce::RangedAudioParameter* BandEdits::parameter (int slot, params::BandParam p) const noexcept
{
    return processor.getBandParameter (slot, p);
}

} // namespace vorlen
