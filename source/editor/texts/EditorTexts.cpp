#include "EditorTexts.h"

namespace vorlen
{

juce::String textFor (const TextPair& text, Language language)
{
    const bool spanish = language == Language::spanish && text.spanish != nullptr && *text.spanish != 0;
    return juce::String::fromUTF8 (spanish ? text.spanish : text.english);
}

} // namespace vorlen
