#pragma once

#include "GraphLayer.h"

// The layers that tell rather than edit. They sit at different heights among the others: the
// solo shading under the dots, the piano strip over them, the read-out box near the top.

namespace vorlen
{

// Darkens what the soloed band takes away, marks its -3 dB edges and names the zone.
class GraphSoloLayer : public GraphLayer
{
public:
    explicit GraphSoloLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

private:
    void paintEdge (juce::Graphics& g, float x) const;
};

// One key per semitone on the frequency axis, so every key sits under the frequencies it plays;
// the primary band's note is lit in its colour.
class GraphPianoLayer : public GraphLayer
{
public:
    explicit GraphPianoLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;
};

// The hint on an empty graph, and the read-out box of the band being dragged, else of the band
// under the pointer.
class GraphReadoutLayer : public GraphLayer
{
public:
    explicit GraphReadoutLayer (const GraphModel& graphModel) : GraphLayer (graphModel) {}

    void paint (juce::Graphics& g) override;

private:
    void paintHint (juce::Graphics& g) const;
    void paintReadout (juce::Graphics& g) const;
};

} // namespace vorlen
