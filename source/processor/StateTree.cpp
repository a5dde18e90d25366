#include "StateTree.h"

#include "UiProperties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

bool prepareForLoading (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    std::set<juce::String> seen;

    for (auto child : tree)
    {
        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            continue;

        if (! child.hasType (paramType) || ! seen.insert (id).second)
            return false;

        if (! child.hasProperty (valueProperty))
            continue;

        const auto number = readNumber (child.getProperty (valueProperty));
        if (! number || ! std::isfinite (*number))
            return false;

        const auto& range = parameter->getNormalisableRange();
        const auto start = static_cast<double> (range.start);
        const auto end = static_cast<double> (range.end);
        const double margin = 1.0e-6 * (end - start);
        if (*number < start - margin || *number > end + margin)
            return false;

        child.setProperty (valueProperty, std::clamp (*number, start, end), nullptr);
    }
    return true;
}

std::optional<juce::String> readPresetName (const juce::ValueTree& tree)
{
    const auto name = tree.getProperty (presetProperty, "Init").toString();
    if (name.length() > maxPresetNameLength)
        return std::nullopt;
    return name;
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
