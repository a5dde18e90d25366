/*
 * Tests the two parts that hide a change of configuration: the fade that mutes, holds the dry
 * signal and blends to wet, and the delay line that supplies the dry signal. The fade moves one
 * sample per advance; the caller raises switching, waits for readyToSwitch, clears switching and
 * then calls holdDry with the new latency.
 */
#include "dsp/engine/ConfigurationFade.h"
#include "dsp/engine/DryDelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlen
{
namespace
{

// Samples until pred holds, advancing the fade once per sample.
template <typename Pred>
int advanceUntil (ConfigurationFade& fade, Pred pred)
{
    // The limit ends the loop if the condition never comes true; the count of 100000 then fails
    // the timing check.
    int samples = 0;
    while (! pred() && samples < 100000)
    {
        fade.advance();
        ++samples;
    }
    return samples;
}

TEST (ConfigurationFade, PlaysAtOnceAfterReset)
{
    ConfigurationFade fade;
    fade.reset (48000.0);
    fade.advance();
    EXPECT_EQ (fade.switchFade, 1.0);
    EXPECT_EQ (fade.wetFade, 1.0);
    EXPECT_FALSE (fade.readyToSwitch());
}

TEST (ConfigurationFade, SwitchSequenceHasTheDesignedTimings)
{
    ConfigurationFade fade;
    fade.reset (48000.0);

    fade.switching = true;
    const int fadeOut = advanceUntil (fade, [&] { return fade.readyToSwitch(); });
    EXPECT_NEAR (fadeOut, 240, 1);  // 5 ms
    EXPECT_EQ (fade.wetFade, 1.0);

    const int latency = 100;
    fade.switching = false;
    fade.holdDry (latency);

    // From the switch on, in samples: the fade back in (on the dry signal), the wait for the
    // new path, the crossfade from dry to wet.
    int fadedIn = 0, wetStarts = 0, wetComplete = 0;
    // Counting starts at 1 because 0 means "not seen yet".
    for (int k = 1; k <= 2000; ++k)
    {
        fade.advance();
        if (fadedIn == 0 && fade.switchFade >= 1.0)
            fadedIn = k;
        if (wetStarts == 0 && fade.wetFade > 0.0)
            wetStarts = k;
        if (wetComplete == 0 && fade.wetFade >= 1.0)
            wetComplete = k;
    }
    EXPECT_NEAR (fadedIn, 240, 1);
    // With a latency of 100 the wet side stays at zero for 164 samples and first moves on sample
    // 165.
    EXPECT_EQ (wetStarts, latency + 64 + 1);
    EXPECT_NEAR (wetComplete - wetStarts + 1, 480, 1);
}

TEST (DryDelay, ReadsTheInputDelayedAcrossTheWrap)
{
    DryDelay delay;
    delay.prepare (100);
    // The 500 samples written below pass the end of this 128-sample line three times.
    ASSERT_EQ (delay.size(), 128);

    const int d = 37;
    std::vector<double> all;
    std::vector<double> outL (50), outR (50);
    for (int block = 0; block < 10; ++block)
    {
        std::vector<float> in (50);
        // Numbering from 1 keeps real samples distinct from the zeros expected before the delay
        // has filled.
        for (int k = 0; k < 50; ++k)
            in[static_cast<std::size_t> (k)] = static_cast<float> (block * 50 + k + 1);
        all.insert (all.end(), in.begin(), in.end());

        delay.write (in.data(), nullptr, 50);
        delay.readAndAdvance (outL.data(), outR.data(), 50, d);

        for (int k = 0; k < 50; ++k)
        {
            // In block 0, k = 36 gives -1 and so silence, while k = 37 reads the first sample.
            const int source = block * 50 + k - d;
            const double expected = source < 0 ? 0.0 : all[static_cast<std::size_t> (source)];
            ASSERT_EQ (outL[static_cast<std::size_t> (k)], expected) << block << " " << k;
            ASSERT_EQ (outR[static_cast<std::size_t> (k)], expected) << "mono input feeds both lines";
        }
    }
}

} // namespace
} // namespace vorlen
