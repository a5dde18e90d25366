#pragma once

#include <cstdint>

namespace vorlen::pixelblend
{

// Blends a row of premultiplied ARGB pixels over a row of opaque RGB pixels, each channel as the
// framework's software renderer rounds it (PixelRGB::blend): the source's channel plus the
// pixel's times 256 less the source's alpha, shifted down by 8, at most 255. Bytes 0 to 2 of an
// RGB pixel are the channels of bytes 0 to 2 of an ARGB one, byte 3 its alpha, as the
// framework's pixels lie in memory on Linux and Windows. One kernel per instruction set, the
// CPU's chosen at run time.
void blendOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count) noexcept;

// The same with one ARGB pixel over the whole row.
void blendColourOverRgb (std::uint8_t* rgb, const std::uint8_t* argb, int count) noexcept;

} // namespace vorlen::pixelblend
