#pragma once

#include "GraphGeometry.h"
#include "dsp/filters/DisplayGrid.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <initializer_list>

// The paths the graph's layers draw curves and spectra with.

namespace vorlen::graph
{

// The frequencies of the display grid's points.
const std::array<double, kDisplayPoints>& gridHz();

// A response curve on the display grid, with the points left out that a straight line passes
// within a tenth of a pixel.
juce::Path curvePath (const DisplayCurve& curve, const Mapping& map);

// A spectrum on the display grid; closed, it runs down below the plot to be filled.
juce::Path spectrumPath (const DisplayCurve& levels, const Mapping& map, const AnalyzerScale& scale, bool closed);

// The path closed along the plot's bottom edge, 2 pixels below it.
juce::Path closedBelow (juce::Path path, juce::Rectangle<float> plot);

void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness, std::initializer_list<float> dashes);

} // namespace vorlen::graph
