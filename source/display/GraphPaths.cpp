#include "GraphPaths.h"

#include <algorithm>
#include <limits>

namespace vorlen::graph
{

const std::array<double, kDisplayPoints>& gridHz()
{
    static const auto frequencies = displayFrequencies();
    return frequencies;
}

// Most of a band's curve is flat, and 400 points make long paths that are slow to rasterise.
// Points are left out while the straight line from the last kept point passes every skipped
// point within a tenth of a pixel: the slopes from the kept point that stay inside all
// skipped points' error bars narrow to an interval, and a point outside it starts a new line.
juce::Path curvePath (const DisplayCurve& curve, const Mapping& map)
{
    constexpr float tolerance = 0.1f;

    juce::Path path;
    path.preallocateSpace (3 * kDisplayPoints + 16);

    juce::Point<float> kept { map.gridX (0), map.curveY (curve[0]) };
    path.startNewSubPath (kept);
    juce::Point<float> previous = kept;
    float low = -std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::max();

    for (int i = 1; i < kDisplayPoints; ++i)
    {
        const juce::Point<float> p { map.gridX (i), map.curveY (curve[(size_t) i]) };
        float dx = p.x - kept.x;
        float slope = (p.y - kept.y) / dx;
        if (slope < low || slope > high)
        {
            path.lineTo (previous);
            kept = previous;
            dx = p.x - kept.x;
            slope = (p.y - kept.y) / dx;
            low = -std::numeric_limits<float>::max();
            high = std::numeric_limits<float>::max();
        }
        low = std::max (low, slope - tolerance / dx);
        high = std::min (high, slope + tolerance / dx);
        previous = p;
    }
    path.lineTo (previous);
    return path;
}

juce::Path spectrumPath (const DisplayCurve& levels, const Mapping& map, const AnalyzerScale& scale, bool closed)
{
    juce::Path path;
    path.preallocateSpace (3 * kDisplayPoints + 16);
    path.startNewSubPath (map.gridX (0), scale.spectrumY (levels[0], gridHz()[0]));
    for (int i = 1; i < kDisplayPoints; ++i)
        path.lineTo (map.gridX (i), scale.spectrumY (levels[(size_t) i], gridHz()[(size_t) i]));
    return closed ? closedBelow (std::move (path), scale.plot) : path;
}

juce::Path closedBelow (juce::Path path, juce::Rectangle<float> plot)
{
    path.lineTo (plot.getRight(), plot.getBottom() + 2.0f);
    path.lineTo (plot.getX(), plot.getBottom() + 2.0f);
    path.closeSubPath();
    return path;
}

void strokeDashed (juce::Graphics& g, const juce::Path& path, float thickness, std::initializer_list<float> dashes)
{
    juce::Path dashed;
    juce::PathStrokeType (thickness).createDashedStroke (dashed, path, std::data (dashes), (int) dashes.size());
    g.fillPath (dashed);
}

} // namespace vorlen::graph
