#include "dsp/analyzer/SpectrumAnalyzer.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <vector>

// The audio thread's side of the analyzer: pushing, into a ring with room and into a full one,
// allocates nothing and takes no lock.

namespace vorlen::test
{
namespace
{

TEST (AnalyzerRealtime, PushNeitherAllocatesNorLocks)
{
    if (! RealtimeGuard::available())
        GTEST_SKIP() << "the allocator belongs to the sanitizer in this build";

    SpectrumAnalyzer analyzer;
    analyzer.prepare (48000.0);
    std::vector<float> left (4096, 0.5f), right (4096, -0.25f);

    RealtimeGuard guard;
    for (int block = 0; block < 40; ++block)
        analyzer.push (left.data(), block % 2 == 0 ? right.data() : nullptr, 4096);

    EXPECT_EQ (guard.counts().allocations, 0);
    EXPECT_EQ (guard.counts().locks, 0);
}

} // namespace
} // namespace vorlen::test
