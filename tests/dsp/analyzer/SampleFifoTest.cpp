/*
 * Checks a sample ring by pushing known values and comparing what a drain hands back. The first
 * three tests run on one thread and cover the mono mix, a wrap at the buffer's end and a full
 * ring, checking the count that push returns. The last runs push and drain on separate threads and
 * compares the two totals once the producer has ended.
 */
#include "dsp/analyzer/SampleFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace vorlen
{
namespace
{

// Appends the runs in the order drain delivers them, so content that wraps still comes out as one
// sequence.
std::vector<float> drainAll (SampleFifo& fifo)
{
    std::vector<float> out;
    fifo.drain ([&] (const float* samples, int count) { out.insert (out.end(), samples, samples + count); });
    return out;
}

// Consecutive whole numbers make a lost, repeated or swapped sample visible; floats hold them
// exactly up to 2^24.
std::vector<float> counting (int n, float from = 0.0f)
{
    std::vector<float> v (static_cast<size_t> (n));
    std::iota (v.begin(), v.end(), from);
    return v;
}

TEST (SampleFifo, MixesStereoToMonoAndTakesLeftAlone)
{
    SampleFifo fifo;
    const std::vector<float> left { 1.0f, -1.0f, 0.5f }, right { 0.0f, 1.0f, 0.25f };
    EXPECT_EQ (fifo.push (left.data(), right.data(), 3), 3);
    EXPECT_EQ (fifo.push (left.data(), nullptr, 3), 3);
    // Two channels are averaged, for example (0.5 + 0.25) / 2 = 0.375, while a null right channel
    // leaves the left at full level.
    EXPECT_EQ (drainAll (fifo), (std::vector<float> { 0.5f, 0.0f, 0.375f, 1.0f, -1.0f, 0.5f }));
    EXPECT_TRUE (drainAll (fifo).empty());
}

TEST (SampleFifo, KeepsOrderAcrossTheEndOfTheBuffer)
{
    SampleFifo fifo;
    const auto first = counting (60000);
    ASSERT_EQ (fifo.push (first.data(), nullptr, 60000), 60000);
    ASSERT_EQ (drainAll (fifo).size(), 60000u);

    // Draining 60000 samples has moved the ring's position on, so these 20000 run past its end and
    // must come back in two runs.
    const auto second = counting (20000, 7.0f);
    ASSERT_EQ (fifo.push (second.data(), nullptr, 20000), 20000);
    int runs = 0;
    std::vector<float> out;
    fifo.drain ([&] (const float* s, int count) {
        ++runs;
        out.insert (out.end(), s, s + count);
    });
    EXPECT_EQ (runs, 2);
    EXPECT_EQ (out, second);
}

// A full ring keeps what it holds and drops the newest samples; it never overwrites unread ones.
TEST (SampleFifo, DropsWhatDoesNotFit)
{
    SampleFifo fifo;
    const auto samples = counting (70000);
    EXPECT_EQ (fifo.push (samples.data(), nullptr, 70000), SampleFifo::capacity - 1);
    EXPECT_EQ (fifo.push (samples.data(), nullptr, 10), 0);
    // One slot stays unused, so the ring holds capacity - 1 samples, and those are the oldest
    // ones.
    EXPECT_EQ (drainAll (fifo), std::vector<float> (samples.begin(), samples.begin() + SampleFifo::capacity - 1));
    EXPECT_EQ (fifo.push (samples.data(), nullptr, 0), 0);
    EXPECT_EQ (fifo.push (samples.data(), nullptr, -5), 0);
}

// A producer and a slow consumer on two threads: the consumer sees each accepted sample once, in
// order, and never a sample that was not written (values count up without repeats).
TEST (SampleFifo, ConcurrentReaderSeesAcceptedSamplesInOrder)
{
    SampleFifo fifo;
    constexpr int blocks = 3000;
    constexpr int block = 512;
    std::atomic<bool> done { false };
    // A plain long is enough, because the main thread reads it after join.
    long accepted = 0;

    std::thread producer ([&] {
        std::vector<float> values (block);
        // 3000 blocks of 512 count to 1,536,000, well below 2^24, so next++ never sticks at a
        // rounded value.
        float next = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            for (auto& v : values)
                v = next++;
            accepted += fifo.push (values.data(), nullptr, block);
            if (b % 64 == 0)
                std::this_thread::yield();
        }
        done.store (true);
    });

    long consumed = 0;
    float last = -1.0f;
    bool ordered = true;
    const auto sink = [&] (const float* s, int count) {
        for (int i = 0; i < count; ++i)
        {
            // Dropped samples leave gaps, so the check asks for rising values, not consecutive
            // ones; last starts at -1 to let the first value, 0, pass.
            ordered = ordered && s[i] > last;
            last = s[i];
        }
        consumed += count;
    };
    while (! done.load())
    {
        fifo.drain (sink);
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
    producer.join();
    // Picks up what was pushed after the loop's last drain; without it consumed could fall short
    // of accepted.
    fifo.drain (sink);

    EXPECT_TRUE (ordered);
    EXPECT_EQ (consumed, accepted);
    EXPECT_GT (consumed, 0);
}

} // namespace
} // namespace vorlen
