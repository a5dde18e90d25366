#pragma once

#include <algorithm>

namespace vorlen
{

// Splits a host block into consecutive pieces of at most maxBlock samples and calls
// fn (offset, count) for each, in order.
template <typename Fn>
void forEachChunk (int numSamples, int maxBlock, Fn&& fn)
{
    for (int offset = 0; offset < numSamples; offset += maxBlock)
        fn (offset, std::min (numSamples - offset, maxBlock));
}

} // namespace vorlen
