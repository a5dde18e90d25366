#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace vorlen
{

// Host blobs and preset files come from outside. The framework's XML parser trusts its input:
// it recurses once per nesting level (a deeply nested text overflows the stack), interprets
// DTDs (entity expansion; with a file as its source, reading other files), and on a character
// reference or UTF-8 sequence cut off by the end of the text it reads past the terminating zero.
// Text is therefore checked against the small subset of XML the plug-in writes before the
// parser sees it.

// A saved state is 10 to 20 kB and 350 elements; these bounds leave ample room for additions.
constexpr std::size_t kMaxXmlTextBytes = std::size_t { 4 } << 20;
constexpr int kMaxXmlDepth = 32;
constexpr int kMaxXmlElements = 10000;
// The plug-in writes at most a few dozen attributes on one element; reading and writing a tree
// take time in the square of this.
constexpr int kMaxXmlAttributes = 64;
// An attribute value's character references times its length in bytes: the framework reads
// such a value in time proportional to this. A preset name of 1024 characters that all need a
// reference (so 1024 references in 10 kB) stays far below.
constexpr std::size_t kMaxXmlReferenceCost = std::size_t { 1 } << 26;

// True when the text (which ends at its size or its first zero byte) is well-formed UTF-8 and
// uses only elements and attributes with ASCII names, quoted attribute values, each attribute
// once per element, comments, CDATA, processing instructions outside the root element and the
// predefined or numeric character references, with no DOCTYPE, within the bounds above. Any
// text that passes is parsed in well under a second.
bool isSafeXmlText (std::string_view text);

// Parses text that passed isSafeXmlText; nothing for anything else.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view text);

} // namespace vorlen
