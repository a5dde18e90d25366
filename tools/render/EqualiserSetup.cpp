#include "EqualiserSetup.h"

#include "ParameterSettings.h"

#include "editor/texts/EqFileTexts.h"

namespace vorlen::render
{

namespace
{

juce::String loadPreset (QuorvalVorlenProcessor& processor, const RenderRequest& request, juce::StringArray& sources)
{
    if (request.presetName.isNotEmpty())
    {
        const auto names = processor.getFactoryPresetNames();
        const int index = names.indexOf (request.presetName.trim(), true);
        if (index < 0)
            return "unknown factory preset '" + request.presetName + "' (see --list-presets)";
        processor.loadFactoryPreset (index);
        sources.add ("factory preset \"" + names[index] + "\"");
    }

    if (request.presetFilePath.isNotEmpty())
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (request.presetFilePath);
        const auto name = "preset file '" + file.getFullPathName() + "': ";
        if (! file.existsAsFile())
            return name + "no such file";
        if (! processor.loadPresetFile (file))
            return name + "not a Vorlen EQ preset (an XML file whose root is PARAMETERS)";
        sources.add ("preset file \"" + request.presetFilePath + "\"");
    }
    return {};
}

juce::String importEqFile (QuorvalVorlenProcessor& processor, const RenderRequest& request, juce::StringArray& sources,
                           juce::String& message)
{
    if (request.importEqPath.isEmpty())
        return {};
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (request.importEqPath);
    const auto name = "EQ file '" + file.getFullPathName() + "': ";
    if (! file.existsAsFile())
        return name + "no such file";
    const auto result = processor.importEqFile (file);
    if (! result.ok())
        return name + eqfiletexts::problemText (*result.problem, Language::english);
    message = eqfiletexts::importMessage (result, Language::english);
    sources.add ("EQ file \"" + request.importEqPath + "\"");
    return {};
}

} // namespace

SetupResult setUpEqualiser (QuorvalVorlenProcessor& processor, const RenderRequest& request)
{
    SetupResult result;
    juce::StringArray sources;

    std::vector<ResolvedSetting> resolved;
    for (const auto& setting : request.settings)
    {
        resolved.push_back (resolveSetting (processor.getParameterTree(), setting));
        if (! resolved.back().ok())
        {
            result.error = resolved.back().error;
            return result;
        }
    }

    result.error = loadPreset (processor, request, sources);
    if (result.ok())
        result.error = importEqFile (processor, request, sources, result.importMessage);
    if (! result.ok())
        return result;

    juce::StringArray written;
    for (const auto& setting : resolved)
    {
        applySetting (setting);
        const auto& parameter = *setting.parameter;
        const auto now = parameter.getNormalisableRange().convertFrom0to1 (parameter.getValue());
        written.add (parameter.getParameterID() + " = " + describeValue (parameter, now));
    }

    if (! written.isEmpty())
        sources.add (written.joinIntoString (", "));
    result.description = sources.isEmpty() ? juce::String ("defaults (no band in use)") : sources.joinIntoString ("; ");
    return result;
}

} // namespace vorlen::render
