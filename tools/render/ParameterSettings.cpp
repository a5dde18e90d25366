#include "ParameterSettings.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace vorlen::render
{

namespace
{

struct NumberWithSuffix
{
    double number = 0.0;
    juce::String suffix;
};

std::optional<NumberWithSuffix> splitNumber (const juce::String& text)
{
    auto utf8 = text.trim().toStdString();
    std::size_t start = utf8.size() > 1 && utf8[0] == '+' ? 1 : 0;
    double number = 0.0;
    const auto* begin = utf8.data() + start;
    const auto* end = utf8.data() + utf8.size();
    const auto [rest, error] = std::from_chars (begin, end, number);
    if (error != std::errc() || ! std::isfinite (number))
        return std::nullopt;
    return NumberWithSuffix { number, juce::String (rest, static_cast<std::size_t> (end - rest)).trim() };
}

// A number, optionally followed by the parameter's unit; "k" scales frequencies by 1000.
std::optional<double> parseNumber (const juce::String& text, const juce::String& unit)
{
    const auto parsed = splitNumber (text);
    if (! parsed.has_value())
        return std::nullopt;

    const auto& suffix = parsed->suffix;
    if (suffix.isEmpty() || (unit.isNotEmpty() && suffix.equalsIgnoreCase (unit)))
        return parsed->number;
    if (unit == "Hz" && (suffix.equalsIgnoreCase ("k") || suffix.equalsIgnoreCase ("kHz")))
        return parsed->number * 1000.0;
    return std::nullopt;
}

std::optional<bool> parseSwitch (const juce::String& text)
{
    const auto t = text.trim().toLowerCase();
    if (t == "1" || t == "on" || t == "true" || t == "yes")
        return true;
    if (t == "0" || t == "off" || t == "false" || t == "no")
        return false;
    return std::nullopt;
}

std::optional<int> parseChoice (const juce::String& text, const juce::StringArray& choices)
{
    const auto t = text.trim();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].equalsIgnoreCase (t))
            return i;
    if (t.isNotEmpty() && t.containsOnly ("0123456789") && t.length() < 4 && t.getIntValue() < choices.size())
        return t.getIntValue();
    return std::nullopt;
}

juce::String formatNumber (double value)
{
    if (std::abs (value - std::round (value)) < 1.0e-9)
        return juce::String (static_cast<juce::int64> (std::round (value)));
    auto text = juce::String (value, 3);
    while (text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text;
}

juce::String withUnit (double value, const juce::String& unit)
{
    return unit.isEmpty() ? formatNumber (value) : formatNumber (value) + " " + unit;
}

juce::String quotedList (const juce::StringArray& choices)
{
    juce::StringArray quoted;
    for (const auto& c : choices)
        quoted.add ("\"" + c + "\"");
    return quoted.joinIntoString (", ");
}

} // namespace

ResolvedSetting resolveSetting (juce::AudioProcessorValueTreeState& parameters, const ParameterSetting& setting)
{
    ResolvedSetting resolved;
    const auto prefix = setting.id + "=" + setting.value + ": ";

    resolved.parameter = parameters.getParameter (setting.id);
    if (resolved.parameter == nullptr)
    {
        resolved.error = "unknown parameter ID '" + setting.id + "' (see --list-parameters)";
        return resolved;
    }

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (resolved.parameter))
    {
        const auto index = parseChoice (setting.value, choice->choices);
        if (! index.has_value())
            resolved.error = prefix + "not one of " + quotedList (choice->choices);
        else
            resolved.value = static_cast<float> (*index);
        return resolved;
    }

    if (dynamic_cast<juce::AudioParameterBool*> (resolved.parameter) != nullptr)
    {
        const auto on = parseSwitch (setting.value);
        if (! on.has_value())
            resolved.error = prefix + "a switch takes 1 or 0 (on/off, true/false, yes/no)";
        else
            resolved.value = *on ? 1.0f : 0.0f;
        return resolved;
    }

    const auto unit = resolved.parameter->getLabel();
    const auto& range = resolved.parameter->getNormalisableRange();
    const auto number = parseNumber (setting.value, unit);
    if (! number.has_value())
    {
        resolved.error = prefix + "not a number" + (unit.isNotEmpty() ? " (in " + unit + ")" : juce::String());
        return resolved;
    }

    const double start = range.start;
    const double end = range.end;
    const double tolerance = (end - start) * 1.0e-7;
    if (*number < start - tolerance || *number > end + tolerance)
    {
        resolved.error = prefix + "outside the range " + formatNumber (start) + " to " + withUnit (end, unit);
        return resolved;
    }
    resolved.value = static_cast<float> (juce::jlimit (start, end, *number));
    return resolved;
}

void applySetting (const ResolvedSetting& setting)
{
    auto* parameter = setting.parameter;
    const auto& range = parameter->getNormalisableRange();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (setting.value)));
    parameter->endChangeGesture();
}

juce::String describeValue (const juce::RangedAudioParameter& parameter, float value)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return choice->choices[juce::jlimit (0, choice->choices.size() - 1, juce::roundToInt (value))];
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return value > 0.5f ? "On" : "Off";
    return withUnit (value, parameter.getLabel());
}

juce::StringArray describeParameters (const juce::AudioProcessorValueTreeState& parameters,
                                      const juce::StringArray& parameterIds)
{
    juce::StringArray lines;
    for (const auto& id : parameterIds)
    {
        const auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto defaultValue = range.convertFrom0to1 (parameter->getDefaultValue());
        juce::String values;
        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
            values = quotedList (choice->choices);
        else if (dynamic_cast<const juce::AudioParameterBool*> (parameter) != nullptr)
            values = "switch 0/1";
        else
            values = formatNumber (range.start) + " to " + withUnit (range.end, parameter->getLabel());

        lines.add (id.paddedRight (' ', 12) + parameter->getName (64).paddedRight (' ', 26) + values
                   + ", default " + describeValue (*parameter, defaultValue));
    }
    return lines;
}

} // namespace vorlen::render
