#include "dsp/engine/EqEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vorlen
{
namespace
{

TEST (EqEngineFrame, MaxBlockIsAtLeast32)
{
    EqEngine engine;
    engine.prepare (48000.0, 16, true);
    EXPECT_EQ (engine.getMaxBlock(), 32);
    engine.prepare (48000.0, 65, true);
    EXPECT_EQ (engine.getMaxBlock(), 65);
}

} // namespace
} // namespace vorlen
