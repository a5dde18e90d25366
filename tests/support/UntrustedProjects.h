#pragma once

// Projects and preset texts that once hung the framework's XML parser, loaded values other than
// they saved, or loaded and then saved a project the loaders refuse; each entry point that reads
// outside data is tested with all of them.
#include <string>
#include <vector>

namespace vorlen::test
{

struct UntrustedProject
{
    const char* what;
    std::string xml;
    bool loads; // false: refused, with everything as it was
};

// Text in the plug-in's blob layout ("VC2!", the text's length as a 32-bit little-endian
// number, the text, a zero byte), whatever the text holds.
inline std::string inBlobLayout (const std::string& text)
{
    std::string blob = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        blob += static_cast<char> ((text.size() >> shift) & 0xff);
    return blob + text + '\0';
}

inline std::string repeatedText (const std::string& text, int times)
{
    std::string result;
    result.reserve (text.size() * static_cast<std::size_t> (times));
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// savedXml: a project as the plug-in writes it, with its "b1_used" PARAM's value "0" or "1".
inline std::vector<UntrustedProject> untrustedProjects (const std::string& savedXml)
{
    const auto afterRootTag = savedXml.find ('>', savedXml.find ("<PARAMETERS")) + 1;
    const auto inserted = [&] (const std::string& text) {
        auto xml = savedXml;
        xml.insert (afterRootTag, text);
        return xml;
    };
    const auto withBandOneUsed = [&] (const std::string& attributes) {
        auto xml = savedXml;
        const auto at = xml.find ("id=\"b1_used\"");
        const auto end = xml.find ("/>", at);
        xml.replace (at, end - at, "id=\"b1_used\" " + attributes);
        return xml;
    };
    const auto numberedAttributes = [] (int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text;
    };
    // A project naming no parameter: the loader adds a PARAM child for each of them (and a "UI"
    // child), so 9900 elements of its own save more than the element limit, 9500 stay within it.
    const auto bareProject = [] (const std::string& content) { return "<PARAMETERS>" + content + "</PARAMETERS>"; };

    return {
        { "instruction followed by text", bareProject ("<?x?>a"), false },
        { "instruction followed by text in a saved project", inserted ("<?x?> text "), false },
        { "comment, instruction and text", bareProject ("<!--c--><?x?>\n a"), false },
        { "instruction before a child", inserted ("<?x?><LATER/>"), false },
        { "comment opened by <!--> and closed later", inserted ("<!--><LATER a=\"-->\"/>"), true },
        { "repeated attribute", withBandOneUsed ("value=\"1\" value=\"0\""), false },
        { "repeated attribute saved as nan", withBandOneUsed ("value=\"1\" value=\"nan\""), false },
        { "attribute beside its base64 form", withBandOneUsed ("value=\"1\" base64:value=\"AAAA\""), false },
        { "document type", "<!DOCTYPE PARAMETERS>" + savedXml.substr (savedXml.find ("<PARAMETERS")), false },
        { "elements that save over the limit", bareProject (repeatedText ("<LATER/>", 9900)), false },
        { "elements that save within the limit", bareProject (repeatedText ("<LATER/>", 9500)), true },
        // A quote saves as "&quot;": six times its size.
        { "attribute that saves over the size limit", inserted ("<LATER a='" + std::string (720000, '"') + "'/>"), false },
        { "attribute that saves within the size limit", inserted ("<LATER a='" + std::string (4000000, 'a') + "'/>"), true },
        { "references the framework reads in quadratic time", inserted ("<LATER a=\"" + repeatedText ("&#x10FFFF;", 50000) + "\"/>"), false },
        { "references that save past their bound", inserted ("<LATER a='" + std::string (20000, '"') + "'/>"), false },
        { "a preset name that all needs references", inserted ("<LATER a=\"" + repeatedText ("&#x4E2D;", 1024) + "\"/>"), true },
        { "attributes of a later version", inserted ("<LATER b=\"2\" c=\"3\"/>"), true },
        { "more attributes on one element than the plug-in writes", inserted ("<LATER" + numberedAttributes (65) + "/>"), false },
    };
}

} // namespace vorlen::test
