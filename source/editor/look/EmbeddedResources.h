#pragma once

#include <cstddef>

namespace vorlen::embedded
{

// A file compiled into the plug-in: its bytes live as long as the program.
struct Data
{
    const void* bytes;
    std::size_t size;
};

Data bodyFontFile();    // Chakra Petch Regular (TrueType)
Data displayFontFile(); // VT323 Regular (TrueType)
Data logoImage();       // 900 x 1017 PNG with transparency
Data wordmarkImage();   // 895 x 232 PNG with transparency

} // namespace vorlen::embedded
