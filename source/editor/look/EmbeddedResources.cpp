#include "EmbeddedResources.h"

#include <VorlenBinaryData.h>

namespace vorlen::embedded
{

static Data dataOf (const char* bytes, int size)
{
    return { bytes, static_cast<std::size_t> (size) };
}

Data bodyFontFile()
{
    return dataOf (VorlenBinaryData::ChakraPetchRegular_ttf, VorlenBinaryData::ChakraPetchRegular_ttfSize);
}

Data displayFontFile()
{
    return dataOf (VorlenBinaryData::VT323Regular_ttf, VorlenBinaryData::VT323Regular_ttfSize);
}

Data logoImage()
{
    return dataOf (VorlenBinaryData::logo_png, VorlenBinaryData::logo_pngSize);
}

Data wordmarkImage()
{
    return dataOf (VorlenBinaryData::wordmark_png, VorlenBinaryData::wordmark_pngSize);
}

} // namespace vorlen::embedded
