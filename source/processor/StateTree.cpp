#include "StateTree.h"

#include "StateBlob.h"
#include "UiProperties.h"
#include "UserPresets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

namespace vorlen::statetree
{

namespace
{
    const juce::Identifier paramType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };
    const juce::Identifier presetProperty { "preset" };

    // A value read from XML is text; it must be a number and nothing else ("1.5abc" and "" are
    // refused, where the framework's conversion would quietly give 1.5 and 0).
    std::optional<double> readNumber (const juce::var& value)
    {
        if (! value.isString())
            return static_cast<double> (value);

        const auto text = value.toString().trim().toStdString();
        double number = 0.0;
        const auto* end = text.data() + text.size();
        const auto result = std::from_chars (text.data(), end, number);
        if (text.empty() || result.ec != std::errc() || result.ptr != end)
            return std::nullopt;
        return number;
    }
}

void prepareForLoading (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    std::set<juce::String> seen;

    for (int i = 0; i < tree.getNumChildren();)
    {
        auto child = tree.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        const auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
        {
            ++i;
            continue;
        }

        if (! child.hasType (paramType) || ! seen.insert (id).second)
        {
            tree.removeChild (i, nullptr);
            continue;
        }

        // The value as the parameter will hold it (snapped to its steps, in single precision),
        // so the tree saves what the parameter applies.
        const auto& range = parameter->getNormalisableRange();
        const auto number = readNumber (child.getProperty (valueProperty, juce::String()));
        const float value = number && std::isfinite (*number)
                                ? range.snapToLegalValue (static_cast<float> (std::clamp (*number, static_cast<double> (range.start), static_cast<double> (range.end))))
                                : parameter->convertFrom0to1 (parameter->getDefaultValue());
        child.setProperty (valueProperty, static_cast<double> (value), nullptr);
        ++i;
    }

    for (auto* processorParameter : parameters.processor.getParameters())
    {
        const auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (processorParameter);
        if (parameter == nullptr || seen.count (parameter->paramID) != 0)
            continue;

        juce::ValueTree child (paramType);
        child.setProperty (idProperty, parameter->paramID, nullptr);
        child.setProperty (valueProperty, static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())), nullptr);
        tree.appendChild (child, nullptr);
    }
}

bool fitsWhenSaved (const juce::ValueTree& tree, const juce::String& presetName,
                    const juce::AudioProcessorValueTreeState& parameters)
{
    // Longer than any number the framework writes for a value ("-1.23456789012345e-300").
    const juce::String longestNumber ("-0.000000000000000000000000000001");

    auto saved = tree.createCopy();
    for (auto child : saved)
        if (child.hasType (paramType) && parameters.getParameter (child.getProperty (idProperty).toString()) != nullptr)
            child.setProperty (valueProperty, longestNumber, nullptr);

    // A preset file: the tree without its view settings, its own "preset" attribute kept.
    auto withoutUi = saved.createCopy();
    removeUiChildren (withoutUi);
    const auto presetXml = withoutUi.createXml();

    // A host state: the preset name, and every view setting the editor may add.
    saved.setProperty (presetProperty, presetName, nullptr);
    auto uiChild = saved.getOrCreateChildWithName (ui::treeType, nullptr);
    uiChild.setProperty (ui::uiScale, longestNumber, nullptr);
    for (const auto& property : ui::propertiesWithDefaults)
        uiChild.setProperty (property.name, longestNumber, nullptr);
    const auto stateXml = saved.createXml();

    return presetXml != nullptr && stateXml != nullptr && userpresets::fitsPresetFile (*presetXml) && fitsStateBlob (*stateXml);
}

juce::String readPresetName (const juce::ValueTree& tree)
{
    return tree.getProperty (presetProperty, "Init").toString().substring (0, maxPresetNameLength);
}

void removeUiChildren (juce::ValueTree& tree)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (ui::treeType))
            tree.removeChild (i, nullptr);
}

void replaceUiChild (juce::ValueTree& tree, const juce::ValueTree& ui)
{
    removeUiChildren (tree);
    tree.appendChild (ui.createCopy(), nullptr);
}

} // namespace vorlen::statetree
