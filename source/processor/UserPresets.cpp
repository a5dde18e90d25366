#include "UserPresets.h"

#include "UntrustedXml.h"

namespace vorlen::userpresets
{

juce::File folderLocation()
{
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return documents.getChildFile ("quorvatech").getChildFile ("Vorlen Presets");
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::File fileForName (const juce::File& folder, const juce::String& name)
{
    juce::String clean;
    for (auto c : juce::File::createLegalFileName (name))
        if (c >= 0x20 && c != 0x7f)
            clean += c;

    // A leading "~" would make the framework read the name as a home folder, a leading ".."
    // as the parent; trailing dots and spaces are dropped by some file systems.
    clean = clean.trimCharactersAtStart (" .~").trimCharactersAtEnd (" .");
    if (clean.isEmpty())
        clean = "Preset";

    const auto file = folder.getChildFile (clean + ".xml");
    return file.getParentDirectory() == folder ? file : folder.getChildFile ("Preset.xml");
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    constexpr auto maxBytes = static_cast<juce::int64> (kMaxXmlTextBytes);
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Bounded again while reading: special files report no size.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, static_cast<ssize_t> (maxBytes + 1));
    if (data.isEmpty() || static_cast<juce::int64> (data.getSize()) > maxBytes)
        return {};

    // Handles a UTF-8 or UTF-16 byte order mark; the result is UTF-8.
    const auto text = juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize()));
    return parseUntrustedXml ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

bool writePresetXml (const juce::XmlElement& xml, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;
    return xml.writeTo (file);
}

bool fitsPresetFile (const juce::XmlElement& xml)
{
    // The default format, as writePresetXml writes it.
    const auto text = xml.toString();
    return isSafeXmlText ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

} // namespace vorlen::userpresets
