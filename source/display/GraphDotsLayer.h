#pragma once

#include "GraphLayer.h"

namespace vorlen
{

// A dot per band with its number, placement letter, solo ring and, for an active dynamic band,
// its range bar and handle; then the band button box (on/off, solo, menu, delete) of the band
// under the pointer.
class GraphDotsLayer : public GraphLayer
{
public:
    explicit GraphDotsLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

private:
    void paintDot (juce::Graphics& g, int slot) const;
    void paintButtonBox (juce::Graphics& g) const;
};

} // namespace vorlen
