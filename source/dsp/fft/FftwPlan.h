#pragma once

#include <fftw3.h>

#include <complex>
#include <type_traits>
#include <utility>

namespace vorlen
{

// FFTW's one-dimensional plans in double or float, made and destroyed under one process-wide
// lock (FFTW's planner is not thread-safe; executing a plan is). A plan is made on the owner's
// 64-byte aligned buffers and executed with FFTW's new-array calls on any buffers of the same
// alignment: such an execution neither allocates nor locks.
template <typename Sample>
class FftwPlan
{
public:
    using Complex = std::complex<Sample>;

    FftwPlan() noexcept = default;
    ~FftwPlan();
    FftwPlan (FftwPlan&& other) noexcept : plan (std::exchange (other.plan, nullptr)) {}
    FftwPlan& operator= (FftwPlan&& other) noexcept;
    FftwPlan (const FftwPlan&) = delete;
    FftwPlan& operator= (const FftwPlan&) = delete;

    // In-place complex transform of n points, forward (e^-) or inverse (e^+, unscaled).
    static FftwPlan complex (int n, Complex* data, bool inverse);
    // n real samples to n/2 + 1 bins, and back (unscaled; the inverse destroys its input).
    static FftwPlan realForward (int n, Sample* in, Complex* out);
    static FftwPlan realInverse (int n, Complex* in, Sample* out);
    // Out-of-place forward complex transform of n points held as split arrays (real parts,
    // imaginary parts); the input stays as it was.
    static FftwPlan splitComplex (int n, Sample* inReal, Sample* inImaginary, Sample* outReal, Sample* outImaginary);

    void executeComplex (Complex* data) const noexcept;
    void executeForward (const Sample* in, Complex* out) const noexcept;
    void executeInverse (Complex* in, Sample* out) const noexcept;
    void executeSplit (const Sample* inReal, const Sample* inImaginary, Sample* outReal, Sample* outImaginary) const noexcept;

    // Whether p has the alignment the plans were made for.
    static bool aligned (const void* p) noexcept;

private:
    using Handle = std::conditional_t<std::is_same_v<Sample, double>, fftw_plan, fftwf_plan>;
    explicit FftwPlan (Handle h) noexcept : plan (h) {}

    Handle plan = nullptr;
};

extern template class FftwPlan<double>;
extern template class FftwPlan<float>;

} // namespace vorlen
