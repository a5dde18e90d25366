#include "HostedPlugin.h"

#include <cmath>
#include <stdexcept>

namespace vorlen::bench
{

namespace
{

juce::String idOf (const juce::AudioProcessorParameter& parameter)
{
    if (const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        return hosted->getParameterID();
    return {};
}

} // namespace

std::unique_ptr<HostedPlugin> HostedPlugin::load (juce::AudioPluginFormat& format, const juce::String& identifier,
                                                  double sampleRate, int blockSize, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, identifier);
    const auto* description = found.getFirst();
    if (description == nullptr)
    {
        error = "no " + format.getName() + " plug-in found at " + identifier;
        return nullptr;
    }

    auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (instance), *description));
}

juce::AudioProcessorParameter* HostedPlugin::find (const juce::String& idOrName) const
{
    for (auto* parameter : plugin->getParameters())
        if (idOf (*parameter) == idOrName)
            return parameter;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (256) == idOrName)
            return parameter;
    return nullptr;
}

void HostedPlugin::set (const juce::String& idOrName, const juce::String& value)
{
    auto* parameter = find (idOrName);
    if (parameter == nullptr)
        throw std::runtime_error ((name() + ": no parameter " + idOrName).toStdString());

    const auto fail = [&] (const juce::String& why) {
        throw std::runtime_error ((name() + ": " + idOrName + " " + why).toStdString());
    };

    // Switches take "On" or "Off"; formats differ in the texts they read for them.
    if (parameter->isBoolean())
    {
        if (value != "On" && value != "Off")
            fail ("is a switch; it takes On or Off, not " + value);
        parameter->setValueNotifyingHost (value == "On" ? 1.0f : 0.0f);
        if ((parameter->getValue() > 0.5f) != (value == "On"))
            fail ("did not switch " + value);
        return;
    }

    const auto choices = parameter->getAllValueStrings();
    if (! choices.isEmpty() && ! choices.contains (value))
        fail ("has no choice \"" + value + "\" (choices: " + choices.joinIntoString (", ") + ")");

    parameter->setValueNotifyingHost (parameter->getValueForText (value));

    // Read back what the plug-in made of it: numbers must land within 0.1 %, names exactly.
    const auto shown = parameter->getCurrentValueAsText();
    const bool numeric = value.isNotEmpty() && value.containsOnly ("0123456789.-+e");
    const double wanted = value.getDoubleValue();
    const bool matches = numeric ? std::abs (shown.getDoubleValue() - wanted) <= 1.0e-3 * std::max (1.0, std::abs (wanted))
                                 : shown.equalsIgnoreCase (value);
    if (! matches)
        fail ("shows \"" + shown + "\" after being set to \"" + value + "\"");
}

juce::StringArray HostedPlugin::describeParameters() const
{
    juce::StringArray lines;
    for (auto* parameter : plugin->getParameters())
    {
        auto line = juce::String (parameter->getParameterIndex()).paddedLeft (' ', 4) + "  " + idOf (*parameter).paddedRight (' ', 14)
                    + "  " + parameter->getName (256).paddedRight (' ', 36) + "  " + parameter->getCurrentValueAsText();
        const auto choices = parameter->getAllValueStrings();
        if (! choices.isEmpty())
            line << "  [" << choices.joinIntoString (" | ") << "]";
        lines.add (line);
    }
    return lines;
}

} // namespace vorlen::bench
