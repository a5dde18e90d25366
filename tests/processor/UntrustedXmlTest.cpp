#include "processor/UntrustedXml.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlen
{
namespace
{

std::string repeated (const std::string& s, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += s;
    return result;
}

std::string numberedAttributes (int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";
    return text;
}

TEST (UntrustedXml, AcceptsWhatTheFrameworkWritesAndPlainXml)
{
    juce::XmlElement root ("PARAMETERS");
    root.setAttribute ("preset", "Odd \"name\" & <more>\n\ttabs, \xc3\xb1 and \xf0\x9f\x98\x80");
    for (int i = 0; i < 5; ++i)
    {
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", "b" + juce::String (i) + "_a_rather_long_identifier_to_force_wrapping");
        child->setAttribute ("value", -1.0e-7 * i);
    }
    const auto asBytes = [] (const juce::String& s) { return std::string (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

    const std::string cases[] = {
        asBytes (root.toString (juce::XmlElement::TextFormat().singleLine())),
        asBytes (root.toString()),
        "<a b='1' c=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F600;&#X10FFFF;\"/>",
        "<a b=\"\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf &#xD7FF;&#xE000;\"/>",
        "<a><!-- <b> & --><![CDATA[<not markup> &]]>text &amp; more</a>",
        "<?xml version=\"1.0\"?>\n<a >\r\n  <b\n c = \"1\" />\r\n</a >\r\n",
        repeated ("<a>", kMaxXmlDepth) + repeated ("</a>", kMaxXmlDepth),
        "<r>" + repeated ("<a/>", kMaxXmlElements - 1) + "</r>",
        "<?pi?><!-- --><?xml version=\"1.0\"?><a b='1' B='2' base64:c='AA=='/><?after?>",
        "<a" + numberedAttributes (kMaxXmlAttributes) + "/>",
        "<a b=\"" + repeated ("&#x10FFFF;", 2048) + "\" c=\"" + repeated ("&amp;", 3000) + "\"/>",
    };
    for (const auto& text : cases)
    {
        EXPECT_TRUE (isSafeXmlText (text)) << text.substr (0, 200);
        EXPECT_NE (parseUntrustedXml (text), nullptr) << text.substr (0, 200);
    }

    const auto parsed = parseUntrustedXml (cases[1]);
    ASSERT_NE (parsed, nullptr);
    EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
}

TEST (UntrustedXml, RefusesWhatItCannotVouchFor)
{
    const std::string cases[] = {
        "",
        "<a b=1/>",
        "<a b=\"<\"/>",
        "< a/>",
        "<a/ >",
        "<a b=\"1\"",
        "<a b=\"1",
        "<a>&#;</a>",
        "<a>&#xZ;</a>",
        "<a>&#0;</a>",
        "<a>&#12345678;</a>",
        "<a>&#x110000;</a>",
        "<a>&#xD800;</a>",
        "<a b=\"&#xdfff;\"/>",
        "<a>&#55296;</a>",
        "<a>&AMP;</a>",
        "<a>&amp</a>",
        "<a b=\"&#x",
        "</a><a>",
        "<a></a b>",
        "<!-- never closed <a/>",
        "<a><![CDATA[ never closed</a>",
        "<? never closed <a/>",
        "<!--><a/>",
        "<?><a/>",
        "<a><?x?>b</a>",
        "<a><?x?></a>",
        "<a b='1' b='2'/>",
        "<a b='1' c='2'></a><a b='1' base64:b='AA=='/>",
        "<a" + numberedAttributes (kMaxXmlAttributes + 1) + "/>",
        "<a b=\"" + repeated ("&#x10FFFF;", 2600) + "\"/>",
        "<a b=\"" + std::string (4000000, 'x') + repeated ("&amp;", 17) + "\"/>",
        "<!DOCTYPE a><a/>",
        "<a><!ELEMENT b></a>",
        "<a\xc3\xa9/>",
        "<a b=\"\xc3\"/>",
        "<a b=\"\xed\"/>",
        "<a b=\"\xf8\x88\x80\x80\x80\"/>",
        "<a b=\"\xc0\xaf\"/>",
        "<a b=\"\xe0\x80\xaf\"/>",
        "<a b=\"\xe0\x9f\xbf\"/>",
        "<a b=\"\xed\xa0\x80\"/>",
        "<a b=\"\xed\xbf\xbf\"/>",
        "<a b=\"\xf0\x8f\xbf\xbf\"/>",
        "<a b=\"\xf4\x90\x80\x80\"/>",
        "<a b=\"\xf4\xbf\xbf\xbf\"/>",
        repeated ("<a>", kMaxXmlDepth + 1) + repeated ("</a>", kMaxXmlDepth + 1),
        "<r>" + repeated ("<a/>", kMaxXmlElements) + "</r>",
        "<a b=\"" + std::string (kMaxXmlTextBytes, 'x') + "\"/>",
    };
    for (const auto& text : cases)
    {
        EXPECT_FALSE (isSafeXmlText (text) && ! text.empty()) << text.substr (0, 200);
        EXPECT_EQ (parseUntrustedXml (text), nullptr) << text.substr (0, 200);
    }
}

TEST (UntrustedXml, TextEndsAtTheFirstZeroByte)
{
    const std::string text ("<a/>\0<<<garbage", 15);
    EXPECT_TRUE (isSafeXmlText (text));
    EXPECT_NE (parseUntrustedXml (text), nullptr);
}

} // namespace
} // namespace vorlen
