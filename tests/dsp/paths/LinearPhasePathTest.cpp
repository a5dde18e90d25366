#include "LinearPhaseTestSupport.h"

#include "dsp/paths/LinearPhasePath.h"
#include "dsp/paths/PartitionedConvolver.h"

#include <gtest/gtest.h>

#include <memory>

// The Linear Phase path on its own: kernels follow the dynamic offsets, and the convolver takes
// only kernels of the length it expects.

namespace vorlen::test
{
namespace
{

// Level in dB of a 1 kHz sine after the path, once its kernel has settled.
double levelAfter (LinearPhasePath& path, const Bands& bands, const std::array<float, kNumBands>& offsets)
{
    constexpr int length = 8192;
    std::vector<double> x (length);
    for (int i = 0; i < length; ++i)
        x[static_cast<std::size_t> (i)] = std::sin (2.0 * std::numbers::pi * 1000.0 * i / kRate);
    path.process (x.data(), nullptr, length, bands, offsets, false, true);

    double peak = 0.0;
    for (int i = length - 2048; i < length; ++i)
        peak = std::max (peak, std::abs (x[static_cast<std::size_t> (i)]));
    return 20.0 * std::log10 (peak);
}

TEST (LinearPhasePath, DynamicBandsRebuildTheirKernelsAsTheirOffsetsMove)
{
    auto path = std::make_unique<LinearPhasePath>();
    path->prepare (kRate, 1, false);
    path->reset (0);

    Bands bands = oneBand (makeBand (shapeBell, slope12, 1000.0f, 3.0f, 1.0f));
    bands[0].dynamic = true;
    bands[1] = makeBand (shapeBell, slope12, 1000.0f, 0.0f, 1.0f);  // static: offsets never reach it

    std::array<float, kNumBands> offsets {};
    EXPECT_NEAR (levelAfter (*path, bands, offsets), 3.0, 0.05);
    const int first = path->kernelsTaken();

    offsets[0] = -0.05f;   // within 0.1 dB of the designed offset: no new kernel
    offsets[1] = -6.0f;    // a static band's offset is ignored, though it asks for a design
    levelAfter (*path, bands, offsets);
    offsets[1] = 0.0f;

    offsets[0] = -0.08f;
    levelAfter (*path, bands, offsets);
    const int afterSmallMoves = path->kernelsTaken();

    offsets[0] = -5.0f;
    EXPECT_NEAR (levelAfter (*path, bands, offsets), -2.0, 0.05);
    EXPECT_EQ (path->kernelsTaken(), afterSmallMoves + 1);

    offsets[0] = -5.08f;
    levelAfter (*path, bands, offsets);
    EXPECT_EQ (path->kernelsTaken(), afterSmallMoves + 1);
    EXPECT_LE (afterSmallMoves, first + 2);

    // A spectral band does its dynamics elsewhere: its kernel keeps the static gain.
    bands[0].spectral = true;
    offsets[0] = -9.0f;
    EXPECT_NEAR (levelAfter (*path, bands, offsets), 3.0, 0.05);
}

// Every bin of a kernel partition real, at the given value.
void setEveryBin (float* partition, SpectrumLayout layout, float value)
{
    for (int b = 0; b < kPartitionBins; ++b)
    {
        partition[layout.real (b)] = value;
        partition[layout.real (b) + layout.imaginary] = 0.0f;
    }
}

TEST (LinearPhasePath, ConvolverTakesOnlyKernelsOfTheExpectedLength)
{
    auto slots = std::make_unique<KernelSlots>();
    slots->prepare (16);
    PartitionedConvolver convolver;
    convolver.prepare (16, false);
    convolver.reset (8192);

    // A 4096-sample kernel (left over from another resolution) that passes everything.
    KernelSlot& stale = (*slots)[0];
    stale.length = 4096;
    stale.partitions = 8;
    stale.layout = { kSpectrumBlock, stale.partitions * kSplitBlock };
    for (int m = 0; m < stale.partitions; ++m)
        setEveryBin (stale.partition (routeLL, m), stale.layout, 1.0f);
    slots->publish (0);

    std::vector<double> x (2048, 1.0);
    convolver.process (x.data(), nullptr, 2048, *slots);
    EXPECT_EQ (convolver.kernelsTaken(), 0);
    EXPECT_EQ (slots->indices().current, -1);
    EXPECT_EQ (slots->indices().newKernel, -1);
    EXPECT_EQ (*std::max_element (x.begin(), x.end()), 0.0);

    // One of the right length is taken at the next block boundary.
    const int free = slots->freeSlot();
    KernelSlot& fresh = (*slots)[free];
    fresh.length = 8192;
    fresh.partitions = 16;
    fresh.layout = { kSpectrumBlock, fresh.partitions * kSplitBlock };
    std::fill (fresh.spectra[routeLL].begin(), fresh.spectra[routeLL].end(), 0.0f);
    setEveryBin (fresh.partition (routeLL, 0), fresh.layout, 1.0f);
    slots->publish (free);
    std::fill (x.begin(), x.end(), 1.0);
    convolver.process (x.data(), nullptr, 1024, *slots);
    EXPECT_EQ (convolver.kernelsTaken(), 1);
    EXPECT_EQ (slots->indices().current, free);
    EXPECT_NEAR (x[600], 1.0, 1e-6);
}

// Without bands on one side only, the right channel runs through the left route's kernel, which
// the designer then writes alone: both channels come out bit for bit as through two routes.
TEST (LinearPhasePath, BothChannelsThroughOneKernelAsThroughTwoRoutes)
{
    DesignRequest request;
    request.lpRes = 1;
    request.stereo = true;
    request.bands[0] = makeBand (shapeBell, slope12, 300.0f, 6.0f, 1.0f);
    request.bands[1] = makeBand (shapeHighShelf, slope24, 5000.0f, -4.0f, 0.7f);
    auto designer = std::make_unique<KernelDesigner>();
    designer->prepare (kRate, 1);
    auto both = std::make_unique<std::array<KernelSlots, 2>>();
    KernelSlots* shared = &(*both)[0];
    KernelSlots* separate = &(*both)[1];
    shared->prepare (8);
    separate->prepare (8);
    designer->design (request, (*shared)[0]);
    ASSERT_TRUE ((*shared)[0].sameRoutes);

    (*separate)[0] = (*shared)[0];
    (*separate)[0].sameRoutes = false;
    (*separate)[0].spectra[routeRR] = (*shared)[0].spectra[routeLL];
    shared->publish (0);
    separate->publish (0);

    std::vector<double> channels[2][2];   // [shared, separate][left, right]
    for (auto& run : channels)
        for (int c = 0; c < 2; ++c)
        {
            run[c].resize (6000);
            for (std::size_t i = 0; i < run[c].size(); ++i)
                run[c][i] = std::sin (0.001 * static_cast<double> (i * i) + c);
        }
    KernelSlots* sources[2] = { shared, separate };
    for (int r = 0; r < 2; ++r)
    {
        PartitionedConvolver convolver;
        convolver.prepare (8, true);
        convolver.reset (KernelDesigner::kernelLength (1, 1));
        convolver.process (channels[r][0].data(), channels[r][1].data(), 6000, *sources[r]);
    }
    EXPECT_EQ (channels[0][0], channels[1][0]);
    EXPECT_EQ (channels[0][1], channels[1][1]);
    EXPECT_NE (channels[0][0], channels[0][1]);

    // A band on the left only gives the right channel a kernel of its own.
    request.bands[1].placement = placeLeft;
    ++request.generation;
    designer->design (request, (*shared)[1]);
    EXPECT_FALSE ((*shared)[1].sameRoutes);
}

TEST (KernelSlots, FreeSlotIsNeverOneInUse)
{
    KernelSlots slots;
    slots.prepare (1);
    EXPECT_EQ (slots.freeSlot(), 0);
    slots.publish (0);
    EXPECT_EQ (slots.freeSlot(), 1);
    EXPECT_EQ (slots.take(), 0);
    EXPECT_EQ (slots.freeSlot(), 1);
    slots.publish (1);
    EXPECT_EQ (slots.freeSlot(), 2);
    slots.promote();
    EXPECT_EQ (slots.indices().current, 0);
    EXPECT_EQ (slots.take(), 1);
    EXPECT_EQ (slots.freeSlot(), 2);
    slots.publish (2);
    EXPECT_EQ (slots.freeSlot(), -1);
    slots.promote();
    EXPECT_EQ (slots.indices().current, 1);
    EXPECT_EQ (slots.freeSlot(), 0);
    slots.clear();
    EXPECT_EQ (slots.freeSlot(), 0);
}

TEST (SequencedRecord, ReadsNothingBeforeTheFirstWriteThenTheLastRecord)
{
    SequencedRecord<DesignRequest> record;
    DesignRequest read;
    EXPECT_FALSE (record.tryRead (read));

    DesignRequest written;
    written.generation = 7;
    written.bands[5].frequency = 1234.5f;
    written.dynamicOffsetsDb[23] = -3.25f;
    record.write (written);
    written.generation = 8;
    record.write (written);
    ASSERT_TRUE (record.tryRead (read));
    EXPECT_EQ (read.generation, 8);
    EXPECT_EQ (read.bands, written.bands);
    EXPECT_EQ (read.dynamicOffsetsDb, written.dynamicOffsetsDb);
}

} // namespace
} // namespace vorlen::test
