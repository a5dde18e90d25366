#include "StateBlob.h"

#include "UntrustedXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdint>

namespace vorlen
{

namespace
{
    constexpr std::uint32_t blobMagic = 0x21324356; // "VC2!"
    constexpr int headerBytes = 8;
}

void writeStateBlob (const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (xml, destination);
}

std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return {};

    // Read as signed: a length with its top bit set is refused like a zero one.
    const auto length = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length <= 0)
        return {};

    const auto textBytes = std::min (sizeInBytes - headerBytes, static_cast<int> (length));
    return parseUntrustedXml ({ bytes + headerBytes, static_cast<std::size_t> (textBytes) });
}

bool fitsStateBlob (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    writeStateBlob (xml, blob);
    return isSafeXmlText ({ static_cast<const char*> (blob.getData()) + headerBytes, blob.getSize() - headerBytes });
}

} // namespace vorlen
