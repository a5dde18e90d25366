#include "GraphEdits.h"

#include "processor/ParameterLayout.h"
#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen::graph
{

void writeBand (GraphModel& model, int slot, const BandSettings& band)
{
    model.getProcessor().setBand (slot, band);
    model.reloadBand (slot);
}

void toggleEnabled (GraphModel& model, int slot)
{
    auto band = model.band (slot);
    band.enabled = ! band.enabled;
    writeBand (model, slot, band);
}

void setSolo (GraphModel& model, int slot)
{
    model.getProcessor().soloBand.store (slot);
}

void deleteSelectedBands (GraphModel& model)
{
    if (model.selection().empty())
        return;

    auto& processor = model.getProcessor();
    processor.beginUndoStep ("Delete bands");
    for (const int slot : model.selection())
    {
        auto band = model.band (slot);
        band.used = false;
        band.dynamic = false;
        band.spectral = false;
        writeBand (model, slot, band);
        if (model.soloBand() == slot)
            setSolo (model, -1);
    }
    processor.recordPendingParameterChanges();
    model.selectOnly (-1);
}

int createBand (GraphModel& model, juce::Point<float> position, bool fromPeak, double frequencyHz)
{
    auto& processor = model.getProcessor();
    const int slot = processor.findFreeBand();
    if (slot < 0)
        return -1;

    processor.beginUndoStep ("New band");

    const auto map = model.mapping();
    const auto plot = model.plotArea();
    BandSettings band;
    band.used = true;
    band.frequency = (float) juce::jlimit (limits::minFrequency, limits::maxFrequency,
                                           fromPeak ? frequencyHz : map.xToFrequency (position.x));

    const float t = plot.getWidth() > 0.0f ? (position.x - plot.getX()) / plot.getWidth() : 0.5f;
    if (! fromPeak && (t < 0.04f || t > 0.96f))
    {
        band.shape = t < 0.04f ? shapeLowCut : shapeHighCut;
        band.gain = 0.0f;
        band.q = 0.71f;
        band.slope = slope24;
    }
    else
    {
        band.shape = shapeBell;
        band.q = 1.0f;
        band.slope = slope12;
        band.gain = fromPeak ? 0.0f
                             : (float) juce::jlimit (-limits::gain, limits::gain, map.yToGain (position.y) / model.gainScaleDivisor());
    }

    // The used flag comes last, so the engine never sees a half-written band in use.
    const auto flag = [] (bool on) { return on ? 1.0f : 0.0f; };
    processor.setBandParameter (slot, params::freq, band.frequency);
    processor.setBandParameter (slot, params::gain, band.gain);
    processor.setBandParameter (slot, params::q, band.q);
    processor.setBandParameter (slot, params::shape, (float) band.shape);
    processor.setBandParameter (slot, params::slope, (float) band.slope);
    processor.setBandParameter (slot, params::place, (float) band.placement);
    processor.setBandParameter (slot, params::dyn, flag (band.dynamic));
    processor.setBandParameter (slot, params::range, band.dynamicRange);
    processor.setBandParameter (slot, params::thr, band.threshold);
    processor.setBandParameter (slot, params::autoThr, flag (band.autoThreshold));
    processor.setBandParameter (slot, params::sc, flag (band.externalSidechain));
    processor.setBandParameter (slot, params::spec, flag (band.spectral));
    processor.setBandParameter (slot, params::on, flag (band.enabled));
    processor.setBandParameter (slot, params::used, flag (band.used));
    processor.recordPendingParameterChanges();

    model.placeNewBand (slot, band);
    model.selectOnly (slot);
    return slot;
}

} // namespace vorlen::graph
