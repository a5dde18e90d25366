#include "EqEngine.h"

#include <algorithm>

namespace vorlen
{

EqEngine::~EqEngine()
{
    stopDesignThread();
}

void EqEngine::prepare (double newSampleRate, int maximumBlock, bool isStereo)
{
    stopDesignThread();
    sampleRate = newSampleRate;
    maxBlock = std::max (maximumBlock, 32);
    stereo = isStereo;
    publishedLatency.store (0, std::memory_order_relaxed);
}

void EqEngine::process (float*, float*, const float*, const float*, int, const BandSettings*,
                        const GlobalSettings&) noexcept
{
}

int EqEngine::latencyFor (int, int, bool) const noexcept
{
    return 0;
}

void EqEngine::stopDesignThread()
{
}

} // namespace vorlen
