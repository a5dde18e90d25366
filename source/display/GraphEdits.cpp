#include "GraphEdits.h"

namespace vorlen::graph
{

void writeBand (GraphModel& model, int slot, const BandSettings& band)
{
    model.getBandEdits().setBand (slot, band);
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
    model.getBandEdits().setSolo (slot);
}

void deleteSelectedBands (GraphModel& model)
{
    if (model.selection().empty())
        return;

    auto& edits = model.getBandEdits();
    edits.beginStep ("Delete bands");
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
    edits.endStep();
    model.selectOnly (-1);
}

int createBand (GraphModel& model, juce::Point<float> position, bool fromPeak, double frequencyHz)
{
    auto& edits = model.getBandEdits();
    const int slot = edits.findFreeSlot();
    if (slot < 0)
        return -1;

    edits.beginStep ("New band");

    const auto map = model.mapping();
    const auto plot = model.plotArea();
    BandSettings band;
    band.used = true;
    band.frequency = (float) limited (params::frequency, fromPeak ? frequencyHz : map.xToFrequency (position.x));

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
                             : (float) limited (params::gain, map.yToGain (position.y) / model.gainScaleDivisor());
    }

    // The used flag comes last, so the engine never sees a half-written band in use.
    edits.setBand (slot, band);
    edits.endStep();

    model.placeNewBand (slot, band);
    model.selectOnly (slot);
    return slot;
}

} // namespace vorlen::graph
