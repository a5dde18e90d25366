#include "RealFft.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace vorlen
{

template <typename Sample>
void RealFft<Sample>::prepare (int size)
{
    assert (size >= 2 && (size & (size - 1)) == 0);
    n = size;
    samples.assign (static_cast<std::size_t> (n), Sample (0));
    spectrumScratch.assign (static_cast<std::size_t> (bins()), Complex {});
    forwardPlan = FftwPlan<Sample>::realForward (n, samples.data(), spectrumScratch.data());
    inversePlan = FftwPlan<Sample>::realInverse (n, spectrumScratch.data(), samples.data());
}

template <typename Sample>
void RealFft<Sample>::forward (const Sample* input, Complex* spectrum) noexcept
{
    if (! FftwPlan<Sample>::aligned (input))
    {
        std::copy_n (input, n, samples.data());
        input = samples.data();
    }

    if (FftwPlan<Sample>::aligned (spectrum))
    {
        forwardPlan.executeForward (input, spectrum);
        return;
    }
    forwardPlan.executeForward (input, spectrumScratch.data());
    std::copy_n (spectrumScratch.data(), bins(), spectrum);
}

template <typename Sample>
void RealFft<Sample>::inverse (const Complex* spectrum, Sample* output) noexcept
{
    // The scale is a power of two, so applying it to the bins rounds exactly as on the samples;
    // the copy it rides on keeps the caller's spectrum, which FFTW would overwrite.
    const Sample scale = Sample (1) / static_cast<Sample> (n);
    auto* scaled = spectrumScratch.data();
    for (int k = 0; k < bins(); ++k)
        scaled[k] = spectrum[k] * scale;
    inverseScaled (output);
}

template <typename Sample>
void RealFft<Sample>::inverse (const Sample* real, const Sample* imaginary, Sample* output) noexcept
{
    const Sample scale = Sample (1) / static_cast<Sample> (n);
    auto* scaled = reinterpret_cast<Sample*> (spectrumScratch.data());
    for (int k = 0; k < bins(); ++k)
    {
        scaled[2 * k] = real[k] * scale;
        scaled[2 * k + 1] = imaginary[k] * scale;
    }
    inverseScaled (output);
}

template <typename Sample>
void RealFft<Sample>::inverseScaled (Sample* output) noexcept
{
    if (FftwPlan<Sample>::aligned (output))
    {
        inversePlan.executeInverse (spectrumScratch.data(), output);
        return;
    }
    inversePlan.executeInverse (spectrumScratch.data(), samples.data());
    std::copy_n (samples.data(), n, output);
}

template class RealFft<double>;
template class RealFft<float>;

} // namespace vorlen
