#pragma once

#include <vector>

namespace vorlen
{

// A stereo delay line of the dry input, so that bypass and the dry side of every crossfade stay
// time-aligned with the processed signal whatever latency the active path has. It keeps the
// host's single-precision samples as they came: exact, and half the memory traffic of doubles.
class DryDelay
{
public:
    // Sizes both lines to the smallest power of two of at least minimumLength samples, zeroed.
    // Allocates: call from prepare only.
    void prepare (int minimumLength);

    // Writes n samples at the write index; right may be null (mono), then left feeds both lines.
    void write (const float* left, const float* right, int n) noexcept;

    // Reads the n samples that lie delay samples behind the last write, then advances the
    // write index past them. delay must stay below the prepared length minus n.
    void readAndAdvance (double* left, double* right, int n, int delay) noexcept;

    // Advances the write index past the last n samples written without reading them back.
    void advance (int n) noexcept { writeIndex = (writeIndex + n) & mask; }

    int size() const noexcept { return static_cast<int> (lines[0].size()); }

private:
    std::vector<float> lines[2];
    int mask = 0;
    int writeIndex = 0;
};

} // namespace vorlen
