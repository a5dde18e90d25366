#include "EqFiles.h"

namespace vorlen::eqfiles
{

EqFileImport readEqFile (const juce::File& file)
{
    EqFileImport refused;
    constexpr auto maxBytes = static_cast<juce::int64> (kEqFileMaxBytes);
    if (file.getSize() > maxBytes)
    {
        refused.problem = EqFileProblem { 0, EqFileIssue::tooLarge, {} };
        return refused;
    }

    juce::FileInputStream in (file);
    if (! file.existsAsFile() || ! in.openedOk())
    {
        refused.problem = EqFileProblem { 0, EqFileIssue::cannotRead, {} };
        return refused;
    }

    // Bounded again while reading: special files report no size.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, static_cast<ssize_t> (maxBytes + 1));
    return importEqFile ({ static_cast<const char*> (data.getData()), data.getSize() });
}

bool writeEqFile (const juce::File& file, const std::string& text)
{
    if (file == juce::File() || file.isDirectory())
        return false;
    return file.replaceWithText (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())), false, false, "\r\n");
}

} // namespace vorlen::eqfiles
