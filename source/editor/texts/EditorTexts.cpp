#include "EditorTexts.h"

namespace vorlen
{

juce::String textFor (const TextPair& text, Language language)
{
    const bool spanish = language == Language::spanish && text.spanish != nullptr && *text.spanish != 0;
    return juce::String::fromUTF8 (spanish ? text.spanish : text.english);
}

juce::String plainNumber (double value, bool signedWhenPositive)
{
    auto text = juce::String (value, 3);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    if (text == "-0")
        text = "0";
    return signedWhenPositive && value > 0.0 ? "+" + text : text;
}

} // namespace vorlen
