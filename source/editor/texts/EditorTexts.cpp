#include "EditorTexts.h"

namespace vorlen
{

juce::String textFor (const TextPair& text, int language)
{
    return juce::String::fromUTF8 (language == 1 ? text.spanish : text.english);
}

} // namespace vorlen
