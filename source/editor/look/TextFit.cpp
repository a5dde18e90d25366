#include "TextFit.h"

#include <algorithm>

namespace vorlen::textfit
{

juce::Font shrunkToFit (const juce::Font& designFont, const juce::String& text, float width, float squeeze)
{
    const float natural = designFont.getStringWidthFloat (text) * squeeze;
    if (natural <= width || natural <= 0.0f)
        return designFont;
    return designFont.withHeight (std::max (leastHeight (designFont), designFont.getHeight() * width / natural));
}

} // namespace vorlen::textfit
