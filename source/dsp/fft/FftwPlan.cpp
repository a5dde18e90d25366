#include "FftwPlan.h"

#include <mutex>

namespace vorlen
{

namespace
{

std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

// Plans are estimated, not measured: a measured plan runs up to about twice as fast at 262144
// points but costs FFTW 0.3 s (1024 points) to 8 s (262144 points) of timing per size and
// process, which preparing a plug-in cannot spend; at the sizes the audio thread runs (1024 to
// 8192) the estimated plan is within about 1.3 times the measured one.
constexpr unsigned kPlanFlags = FFTW_ESTIMATE;

} // namespace

template <typename Sample>
FftwPlan<Sample>::~FftwPlan()
{
    if (plan == nullptr)
        return;
    const std::lock_guard guard (plannerLock());
    if constexpr (std::is_same_v<Sample, double>)
        fftw_destroy_plan (plan);
    else
        fftwf_destroy_plan (plan);
}

template <typename Sample>
FftwPlan<Sample>& FftwPlan<Sample>::operator= (FftwPlan&& other) noexcept
{
    if (this != &other)
    {
        const FftwPlan old (plan); // destroyed on leaving, under the lock
        plan = std::exchange (other.plan, nullptr);
    }
    return *this;
}

template <typename Sample>
FftwPlan<Sample> FftwPlan<Sample>::complex (int n, Complex* data, bool inverse)
{
    const int sign = inverse ? FFTW_BACKWARD : FFTW_FORWARD;
    const std::lock_guard guard (plannerLock());
    if constexpr (std::is_same_v<Sample, double>)
    {
        auto* d = reinterpret_cast<fftw_complex*> (data);
        return FftwPlan (fftw_plan_dft_1d (n, d, d, sign, kPlanFlags));
    }
    else
    {
        auto* d = reinterpret_cast<fftwf_complex*> (data);
        return FftwPlan (fftwf_plan_dft_1d (n, d, d, sign, kPlanFlags));
    }
}

template <typename Sample>
FftwPlan<Sample> FftwPlan<Sample>::realForward (int n, Sample* in, Complex* out)
{
    const std::lock_guard guard (plannerLock());
    if constexpr (std::is_same_v<Sample, double>)
        return FftwPlan (fftw_plan_dft_r2c_1d (n, in, reinterpret_cast<fftw_complex*> (out), kPlanFlags));
    else
        return FftwPlan (fftwf_plan_dft_r2c_1d (n, in, reinterpret_cast<fftwf_complex*> (out), kPlanFlags));
}

template <typename Sample>
FftwPlan<Sample> FftwPlan<Sample>::realInverse (int n, Complex* in, Sample* out)
{
    const std::lock_guard guard (plannerLock());
    if constexpr (std::is_same_v<Sample, double>)
        return FftwPlan (fftw_plan_dft_c2r_1d (n, reinterpret_cast<fftw_complex*> (in), out, kPlanFlags));
    else
        return FftwPlan (fftwf_plan_dft_c2r_1d (n, reinterpret_cast<fftwf_complex*> (in), out, kPlanFlags));
}

template <typename Sample>
FftwPlan<Sample> FftwPlan<Sample>::splitComplex (int n, Sample* inReal, Sample* inImaginary, Sample* outReal, Sample* outImaginary)
{
    const std::lock_guard guard (plannerLock());
    if constexpr (std::is_same_v<Sample, double>)
    {
        fftw_iodim dimension { n, 1, 1 };
        return FftwPlan (fftw_plan_guru_split_dft (1, &dimension, 0, nullptr, inReal, inImaginary, outReal, outImaginary, kPlanFlags));
    }
    else
    {
        fftwf_iodim dimension { n, 1, 1 };
        return FftwPlan (fftwf_plan_guru_split_dft (1, &dimension, 0, nullptr, inReal, inImaginary, outReal, outImaginary, kPlanFlags));
    }
}

template <typename Sample>
void FftwPlan<Sample>::executeComplex (Complex* data) const noexcept
{
    if constexpr (std::is_same_v<Sample, double>)
    {
        auto* d = reinterpret_cast<fftw_complex*> (data);
        fftw_execute_dft (plan, d, d);
    }
    else
    {
        auto* d = reinterpret_cast<fftwf_complex*> (data);
        fftwf_execute_dft (plan, d, d);
    }
}

// FFTW's out-of-place real forward transforms leave their input as it was; its signature takes
// the input as writable all the same.
template <typename Sample>
void FftwPlan<Sample>::executeForward (const Sample* in, Complex* out) const noexcept
{
    if constexpr (std::is_same_v<Sample, double>)
        fftw_execute_dft_r2c (plan, const_cast<double*> (in), reinterpret_cast<fftw_complex*> (out));
    else
        fftwf_execute_dft_r2c (plan, const_cast<float*> (in), reinterpret_cast<fftwf_complex*> (out));
}

template <typename Sample>
void FftwPlan<Sample>::executeInverse (Complex* in, Sample* out) const noexcept
{
    if constexpr (std::is_same_v<Sample, double>)
        fftw_execute_dft_c2r (plan, reinterpret_cast<fftw_complex*> (in), out);
    else
        fftwf_execute_dft_c2r (plan, reinterpret_cast<fftwf_complex*> (in), out);
}

// Out-of-place complex transforms leave their input as it was (FFTW's default), whatever the
// signature says.
template <typename Sample>
void FftwPlan<Sample>::executeSplit (const Sample* inReal, const Sample* inImaginary, Sample* outReal, Sample* outImaginary) const noexcept
{
    if constexpr (std::is_same_v<Sample, double>)
        fftw_execute_split_dft (plan, const_cast<double*> (inReal), const_cast<double*> (inImaginary), outReal, outImaginary);
    else
        fftwf_execute_split_dft (plan, const_cast<float*> (inReal), const_cast<float*> (inImaginary), outReal, outImaginary);
}

template <typename Sample>
bool FftwPlan<Sample>::aligned (const void* p) noexcept
{
    if constexpr (std::is_same_v<Sample, double>)
        return fftw_alignment_of (static_cast<double*> (const_cast<void*> (p))) == 0;
    else
        return fftwf_alignment_of (static_cast<float*> (const_cast<void*> (p))) == 0;
}

template class FftwPlan<double>;
template class FftwPlan<float>;

} // namespace vorlen
