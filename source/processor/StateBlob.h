#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vorlen
{

// The host state blob: the framework's binary wrapper around single-line XML text, that is
// "VC2!" (0x21324356, little-endian), the text's length as a 32-bit little-endian number, the
// text, and one zero byte.
void writeStateBlob (const juce::XmlElement& xml, juce::MemoryBlock& destination);

// Unwraps and parses a blob with the framework's acceptance rules (more than 8 bytes, the magic
// number, a positive length; the text runs to the smaller of that length and the bytes that
// remain), but parses the text only when it is safe to (see UntrustedXml.h). Nothing otherwise.
std::unique_ptr<juce::XmlElement> readStateBlob (const void* data, int sizeInBytes);

// True when the blob writeStateBlob makes of this XML passes isSafeXmlText.
bool fitsStateBlob (const juce::XmlElement& xml);

} // namespace vorlen
