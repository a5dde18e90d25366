#pragma once

namespace vorlen
{

// The bins of a spectrum held as two arrays, their real parts and their imaginary parts, bin
// after bin.
struct SplitSpectrum
{
    double* real;
    double* imaginary;
};

// Spectra are also held split and in blocks of kSpectrumBlock bins: bin b's real part lies at
// real (b) from the spectrum's pointer, its imaginary part `imaginary` further on. A delay line
// of spectra puts the same block of every spectrum side by side (blockStride apart from one
// block to the next of one spectrum), so that a sum over many of them reads memory in order.
constexpr int kSpectrumBlock = 16;

struct SpectrumLayout
{
    int imaginary;
    int blockStride;

    int real (int bin) const noexcept { return bin / kSpectrumBlock * blockStride + bin % kSpectrumBlock; }
};

} // namespace vorlen
