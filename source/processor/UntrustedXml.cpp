#include "UntrustedXml.h"

#include "dsp/Utf8.h"

#include <algorithm>
#include <vector>

namespace vorlen
{

namespace
{
    std::string_view upToFirstZero (std::string_view text)
    {
        return text.substr (0, text.find ('\0'));
    }

    // Walks the text the way the framework's parser will, but refuses everything outside the
    // subset the plug-in writes instead of recovering from it.
    class XmlScanner
    {
    public:
        explicit XmlScanner (std::string_view textToScan) : text (textToScan) {}

        bool scan()
        {
            while (pos < text.size())
            {
                if (peek() == '<')
                {
                    if (! markup())
                        return false;
                }
                else if (peek() == '&')
                {
                    if (! reference())
                        return false;
                }
                else
                {
                    ++pos;
                }
            }
            return true;
        }

    private:
        char peek() const { return pos < text.size() ? text[pos] : '\0'; }
        bool at (std::string_view token) const { return text.substr (pos, token.size()) == token; }

        bool skipPast (std::string_view terminator)
        {
            const auto end = text.find (terminator, pos);
            if (end == std::string_view::npos)
                return false;
            pos = end + terminator.size();
            return true;
        }

        void skipSpace()
        {
            while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
                ++pos;
        }

        static bool isNameChar (char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                   || c == '-' || c == ':' || c == '.';
        }

        bool name()
        {
            const auto start = pos;
            while (isNameChar (peek()))
                ++pos;
            return pos > start;
        }

        // The terminator is looked for after the opener, as the framework does ("<!-->" and "<?>"
        // open a comment and an instruction, they do not close one).
        bool skipSection (std::string_view opener, std::string_view terminator)
        {
            pos += opener.size();
            return skipPast (terminator);
        }

        bool markup()
        {
            if (at ("<!--"))
                return skipSection ("<!--", "-->");
            if (at ("<![CDATA["))
                return skipSection ("<![CDATA[", "]]>");
            // The framework steps back before an instruction inside an element that text follows,
            // and loops there for ever; outside the root (the XML declaration) it skips them.
            if (at ("<?"))
                return depth == 0 && skipSection ("<?", "?>");
            if (at ("<!"))
                return false; // DOCTYPE and other declarations
            if (at ("</"))
                return closingTag();
            return openingTag();
        }

        bool closingTag()
        {
            pos += 2;
            if (! name())
                return false;
            skipSpace();
            if (peek() != '>')
                return false;
            ++pos;
            return --depth >= 0;
        }

        bool openingTag()
        {
            ++pos;
            if (! name() || ++elements > kMaxXmlElements)
                return false;

            attributeNames.clear();
            for (;;)
            {
                skipSpace();
                if (at ("/>"))
                {
                    pos += 2;
                    return namesAreUnique();
                }
                if (peek() == '>')
                {
                    ++pos;
                    return namesAreUnique() && ++depth <= kMaxXmlDepth;
                }
                if (static_cast<int> (attributeNames.size()) >= kMaxXmlAttributes || ! attribute())
                    return false;
            }
        }

        // The framework keeps every copy of a repeated attribute; a tree made from it reads the
        // first and saves the last, so a loaded project would save other values than it applied.
        // A "base64:" attribute becomes a property of the name after the prefix, so it repeats
        // that name.
        bool namesAreUnique()
        {
            std::sort (attributeNames.begin(), attributeNames.end());
            return std::adjacent_find (attributeNames.begin(), attributeNames.end()) == attributeNames.end();
        }

        bool attribute()
        {
            const auto start = pos;
            if (! name())
                return false;
            auto attributeName = text.substr (start, pos - start);
            if (attributeName.starts_with ("base64:"))
                attributeName.remove_prefix (7);
            attributeNames.push_back (attributeName);
            skipSpace();
            if (peek() != '=')
                return false;
            ++pos;
            skipSpace();

            const char quote = peek();
            if (quote != '"' && quote != '\'')
                return false;
            const auto valueStart = ++pos;

            std::size_t references = 0;
            while (peek() != quote)
            {
                if (peek() == '\0' || peek() == '<')
                    return false;
                if (peek() == '&')
                {
                    if (! reference())
                        return false;
                    ++references;
                }
                else
                {
                    ++pos;
                }
            }
            // The framework's reader copies the value read so far once for every reference in
            // it: 400,000 references in a 4 MB value take minutes.
            const auto valueBytes = pos - valueStart;
            ++pos;
            return references * valueBytes <= kMaxXmlReferenceCost;
        }

        // "&amp;", "&quot;", "&apos;", "&lt;", "&gt;", "&#123;" or "&#x7B;" naming a Unicode scalar value.
        bool reference()
        {
            for (auto predefined : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
            {
                const std::string_view token (predefined);
                if (at (token))
                {
                    pos += token.size();
                    return true;
                }
            }

            if (! at ("&#"))
                return false;
            pos += 2;

            const bool hex = peek() == 'x' || peek() == 'X';
            if (hex)
                ++pos;

            long code = 0;
            int digits = 0;
            for (;; ++pos, ++digits)
            {
                const char c = peek();
                int value = -1;
                if (c >= '0' && c <= '9')
                    value = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    value = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    value = c - 'A' + 10;
                if (value < 0)
                    break;
                if (digits >= 7)
                    return false;
                code = code * (hex ? 16 : 10) + value;
            }

            const bool surrogate = code >= 0xd800 && code <= 0xdfff;
            if (digits == 0 || peek() != ';' || code < 1 || code > 0x10ffff || surrogate)
                return false;
            ++pos;
            return true;
        }

        std::string_view text;
        std::size_t pos = 0;
        int depth = 0;
        int elements = 0;
        std::vector<std::string_view> attributeNames;
    };
}

bool isSafeXmlText (std::string_view text)
{
    text = upToFirstZero (text);
    return text.size() <= kMaxXmlTextBytes && isWellFormedUtf8 (text) && XmlScanner (text).scan();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (std::string_view text)
{
    text = upToFirstZero (text);
    if (text.empty() || ! isSafeXmlText (text))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}

} // namespace vorlen
