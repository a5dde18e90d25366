/*
 * Checks that forEachChunk cuts a block into consecutive pieces no longer than a given maximum, by
 * recording each offset and count handed to the callback.
 */
#include "processor/BlockChunks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vorlen
{
namespace
{

TEST (BlockChunks, SplitsHostBlocksIntoEnginePieces)
{
    using Pieces = std::vector<std::pair<int, int>>;
    struct Case
    {
        int numSamples, maxBlock;
        Pieces expected;
    };
    // 100 samples at 64 give 64 and then the 36 left over; zero samples give no call.
    const Case cases[] = {
        { 2048, 512, { { 0, 512 }, { 512, 512 }, { 1024, 512 }, { 1536, 512 } } },
        { 100, 64, { { 0, 64 }, { 64, 36 } } },
        { 64, 64, { { 0, 64 } } },
        { 1, 512, { { 0, 1 } } },
        { 0, 512, {} },
    };
    for (const auto& c : cases)
    {
        Pieces got;
        forEachChunk (c.numSamples, c.maxBlock, [&] (int offset, int count) { got.emplace_back (offset, count); });
        EXPECT_EQ (got, c.expected) << c.numSamples << " / " << c.maxBlock;
    }
}

} // namespace
} // namespace vorlen
