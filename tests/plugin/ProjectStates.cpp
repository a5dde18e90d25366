#include "ProjectStates.h"

#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"
#include "support/ProcessorSeam.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace vorlen::test
{

namespace
{

const juce::String stateStringKey = juce::String (VORLEN_LV2_URI) + ":StateString>";

// Where the base64 text of the "StateString" property lies in an LV2 state (empty when absent).
juce::Range<int> lv2BlobText (const juce::String& turtle)
{
    const int key = turtle.indexOf (stateStringKey);
    if (key < 0)
        return {};
    const int open = turtle.indexOfChar (key, '"');
    const int close = open < 0 ? -1 : turtle.indexOfChar (open + 1, '"');
    return close < 0 ? juce::Range<int>() : juce::Range<int> (open + 1, close);
}

} // namespace

juce::MemoryBlock hostState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void setHostState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

juce::MemoryBlock componentState (const juce::MemoryBlock& vst3State)
{
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (vst3State.getData(), static_cast<int> (vst3State.getSize())))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& vst3State, const juce::MemoryBlock& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (vst3State.getData(), static_cast<int> (vst3State.getSize()));
    auto* element = xml->getChildByName ("IComponent");
    element->deleteAllTextElements();
    element->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock lv2Blob (const juce::MemoryBlock& lv2State)
{
    const auto turtle = lv2State.toString();
    juce::MemoryBlock blob;
    blob.fromBase64Encoding (turtle.substring (lv2BlobText (turtle).getStart(), lv2BlobText (turtle).getEnd()));
    return blob;
}

juce::MemoryBlock withLv2Blob (const juce::MemoryBlock& lv2State, const juce::MemoryBlock& blob)
{
    const auto turtle = lv2State.toString();
    const auto text = lv2BlobText (turtle);
    EXPECT_FALSE (text.isEmpty()) << "no StateString in\n" << turtle;
    const auto replaced = turtle.replaceSection (text.getStart(), text.getLength(), blob.toBase64Encoding());
    return { replaced.toRawUTF8(), replaced.getNumBytesAsUTF8() };
}

std::unique_ptr<juce::XmlElement> projectOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
}

juce::MemoryBlock blobOf (const juce::XmlElement& project)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (project, blob);
    return blob;
}

void expectSameProject (const juce::XmlElement* restored, const juce::XmlElement* original)
{
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (original, nullptr);
    EXPECT_EQ (restored->getStringAttribute ("preset"), original->getStringAttribute ("preset"));

    const auto* restoredUi = restored->getChildByName (vorlen::ui::treeType);
    const auto* originalUi = original->getChildByName (vorlen::ui::treeType);
    ASSERT_NE (restoredUi, nullptr);
    ASSERT_NE (originalUi, nullptr);
    EXPECT_TRUE (restoredUi->isEquivalentTo (originalUi, false)) << restoredUi->toString() << "\n" << originalUi->toString();

    std::map<juce::String, double> values;
    for (auto* e : original->getChildWithTagNameIterator ("PARAM"))
        values[e->getStringAttribute ("id")] = e->getDoubleAttribute ("value");
    EXPECT_EQ (values.size(), static_cast<size_t> (vorlen::params::numParams));

    int compared = 0;
    for (auto* e : restored->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = e->getStringAttribute ("id");
        ASSERT_EQ (values.count (id), 1u) << id;
        const auto expected = values[id];
        EXPECT_NEAR (e->getDoubleAttribute ("value"), expected, 2.0e-6 * std::max (1.0, std::abs (expected))) << id;
        ++compared;
    }
    EXPECT_EQ (compared, vorlen::params::numParams);
}

juce::MemoryBlock unusualProject()
{
    vorlen::QuorvalVorlenProcessor processor;
    std::mt19937 random (2024);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (unit (random));

    test::ProcessorSeam::setPresetName (processor, juce::String::fromUTF8 ("Lead \"vox\" & <air> \xc3\xb1"));
    processor.setUiProperty (vorlen::ui::uiScale, 1.5);
    for (const auto& property : vorlen::ui::propertiesWithDefaults)
        processor.setUiProperty (property.name, property.defaultValue < 0.5 ? 1 : 0);
    processor.setUiProperty ("laterVersion", "kept");

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

} // namespace vorlen::test
