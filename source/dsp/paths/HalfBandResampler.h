#pragma once

#include <array>

namespace vorlen
{

// One channel of one factor-2 resampling stage: a Kaiser-windowed half-band FIR of 2a+1 taps,
// run as two polyphase branches each way so that the zero taps cost nothing. Both directions
// delay by a samples of the higher rate; a round trip delays by a samples of the lower rate.
class HalfBandResampler
{
public:
    static constexpr int kOuterHalfLength = 59;  // fs <-> 2 fs
    static constexpr double kOuterBeta = 8.6;
    static constexpr int kInnerHalfLength = 10;  // 2 fs <-> 4 fs
    static constexpr double kInnerBeta = 8.5;
    static constexpr int kMaxHalfLength = kOuterHalfLength;

    // Designs the filter for half length a (at most kMaxHalfLength) and clears the rings.
    void design (int halfLength, double beta) noexcept;

    // Clears the rings; the filter stays.
    void reset() noexcept;

    // n samples in, 2n out.
    void upsample (const double* input, double* output, int n) noexcept;

    // 2n samples in, n out.
    void downsample (const double* input, double* output, int n) noexcept;

    // The filter's taps h[j], j = -a..a, at index j + a; for tests.
    double tap (int index) const noexcept { return taps[static_cast<std::size_t> (index)]; }
    int halfLength() const noexcept { return a; }

private:
    struct Branch
    {
        std::array<double, kMaxHalfLength + 1> coefficients {};
        std::array<int, kMaxHalfLength + 1> delays {};
        int size = 0;

        void add (double coefficient, int delay) noexcept;
        double sum (const double* ring, int index, int mask) const noexcept;
    };

    // A power of two of at least 2a + 5 entries for the largest a.
    static constexpr int kRingSize = 128;

    int a = 0;
    std::array<double, 2 * kMaxHalfLength + 1> taps {};
    Branch upEven, upOdd, downEven, downOdd;

    std::array<double, kRingSize> upRing {}, downRingEven {}, downRingOdd {};
    int mask = kRingSize - 1;
    int upIndex = 0;
    int downIndex = 0;
};

} // namespace vorlen
