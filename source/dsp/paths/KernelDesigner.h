#pragma once

#include "dsp/fft/RealFft.h"
#include "dsp/paths/DesignRequest.h"
#include "dsp/paths/KernelSlots.h"

#include <array>
#include <complex>
#include <vector>

namespace vorlen
{

// Builds the Linear Phase kernels: the magnitude of every band's analog prototype on a
// logarithmic grid, summed per placement, turned into zero-phase spectra, made into symmetric
// Kaiser-windowed kernels and stored as partition spectra. Everything is sized by prepare, so a
// design allocates nothing; one thread at a time may use it.
class KernelDesigner
{
public:
    static constexpr int kGridPoints = 2048;
    static constexpr int kResolutions = 5;

    // Kernel length N for resolution index lpRes (0..4) and a rate factor of 1, 2 or 4.
    static int kernelLength (int lpRes, int rateFactor) noexcept;

    // Allocates the tables and transforms of every resolution at this rate.
    void prepare (double sampleRate, int rateFactor);

    // Whether the request differs from the last design: another band generation, resolution,
    // channel count or gain-Q flag, or a dynamic offset that moved by more than 0.1 dB.
    bool needsDesign (const DesignRequest& request) const noexcept;

    // Designs the kernel the request asks for into the slot and remembers the request.
    void design (const DesignRequest& request, KernelSlot& slot) noexcept;

private:
    enum PlacementClass : int
    {
        classStereo = 0,
        classLeft,
        classRight,
        classMid,
        classSide,
        kClasses
    };

    struct BandCurve
    {
        bool valid = false;
        int shape = 0;
        int slope = 0;
        double frequency = 0.0;
        double gainDb = 0.0;
        double q = 0.0;
        std::array<float, kGridPoints> db {};
    };

    void accumulate (const DesignRequest& request, std::array<bool, kClasses>& used) noexcept;
    void updateBandCurve (BandCurve& curve, const BandSettings& band, double gainDb, double q) noexcept;
    void binMagnitudes (int n, const std::array<bool, kClasses>& used) noexcept;
    void makeKernel (int resolution, const std::vector<double>& magnitude, KernelSlot& slot, int route) noexcept;

    double sampleRate = 48000.0;
    int rateFactor = 1;

    std::vector<double> gridHz;                    // 2 Hz .. fs/2, logarithmic
    std::vector<BandCurve> bandCurves;             // per band, its last curve in dB
    std::vector<std::array<float, kGridPoints>> classCurves;
    std::vector<double> power;

    std::array<RealFft<double>, kResolutions> kernelFfts;      // size 2N per resolution
    std::array<std::vector<double>, kResolutions> kaiser;      // N values, w at d = -N/2 .. N/2 - 1
    RealFft<double> partitionFft;

    // Per-bin magnitudes (N + 1 values) of left, right, mid and side, and a scratch kernel.
    std::array<std::vector<double>, 4> magnitudes;
    std::vector<double> routeMagnitude;
    std::vector<std::complex<double>> spectrum;
    AlignedVector<double> impulse;
    std::vector<double> kernel;
    AlignedVector<double> segment;
    AlignedVector<std::complex<double>> segmentSpectrum;

    DesignRequest last;
    bool designedOnce = false;
};

} // namespace vorlen
