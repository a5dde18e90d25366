#pragma once

#include <cstddef>
#include <string_view>

namespace vorlen
{

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no UTF-16 surrogates, nothing
// above U+10FFFF, no sequence cut off. The lead byte fixes the range of the byte after it.
inline bool isWellFormedUtf8 (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i++]);
        if (lead < 0x80)
            continue;

        int extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3;
        else
            return false;

        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
        else if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;

        for (; extra > 0; --extra, ++i, low = 0x80, high = 0xbf)
        {
            if (i >= text.size())
                return false;
            const auto next = static_cast<unsigned char> (text[i]);
            if (next < low || next > high)
                return false;
        }
    }
    return true;
}

} // namespace vorlen
