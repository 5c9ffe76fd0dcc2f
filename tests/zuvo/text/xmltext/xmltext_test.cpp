// XML text from outside: the nesting counted by the readers' own rules, the
// limits, the document type's internal subset, and the text TinyXML is
// handed.
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "zuvo/text/XmlText.h"

namespace {

// The text as it is (form 0), as UTF-16LE after its mark (1) or as UTF-16BE
// without one (2), each character widened by a zero byte.
std::string inForm(std::string const& text, int form) {
    std::string bytes = form == 1 ? std::string("\xFF\xFE") : std::string();
    for (char c : text) {
        if (form == 0) {
            bytes += c;
        } else if (form == 1) {
            bytes += c;
            bytes += '\0';
        } else {
            bytes += '\0';
            bytes += c;
        }
    }
    return bytes;
}

using zuvo::CTinyXmlText;
using zuvo::XmlReader;
using zuvo::XmlTextFault;

std::string repeat(std::string const& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

std::string shown(std::string const& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 32 || c > 126) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int depthOf(std::string const& text, XmlReader reader) {
    return zuvo::xmlElementDepth(text.data(), text.size(), reader, 100000);
}

TiXmlEncoding encodingOf(XmlReader reader) {
    switch (reader) {
    case XmlReader::TinyXmlUtf8:
        return TIXML_ENCODING_UTF8;
    case XmlReader::TinyXmlLegacy:
        return TIXML_ENCODING_LEGACY;
    default:
        return TIXML_ENCODING_UNKNOWN;
    }
}

// The deepest element of the tree TinyXML built, found without recursion.
int treeDepth(TiXmlNode const* document) {
    int deepest = 0;
    std::vector<std::pair<TiXmlNode const*, int>> open;
    for (TiXmlNode const* child = document->FirstChild(); child; child = child->NextSibling()) open.push_back({child, 1});
    while (!open.empty()) {
        auto const [node, depth] = open.back();
        open.pop_back();
        if (node->ToElement() && depth > deepest) deepest = depth;
        for (TiXmlNode const* child = node->FirstChild(); child; child = child->NextSibling())
            open.push_back({child, depth + 1});
    }
    return deepest;
}

struct STinyXmlRun {
    int depth;
    bool error;
};

STinyXmlRun parseWithTinyXml(CTinyXmlText const& text, XmlReader reader) {
    TiXmlDocument document;
    document.Parse(text.getText(), nullptr, encodingOf(reader));
    return {treeDepth(&document), document.Error()};
}

// Expat as wxXmlDocument sets it up: its default handler takes the entity
// references, so entities declared in the text are not expanded. The text is
// fed in small pieces, as a stream would; the count is the deepest element
// started, also when expat stops at a fault later.
struct SExpatRun {
    int depth = 0;
    int deepest = 0;
    bool wellFormed = true;
    bool internalSubset = false;
};

void XMLCALL started(void* data, XML_Char const*, XML_Char const**) {
    SExpatRun* run = static_cast<SExpatRun*>(data);
    if (++run->depth > run->deepest) run->deepest = run->depth;
}

void XMLCALL ended(void* data, XML_Char const*) {
    --static_cast<SExpatRun*>(data)->depth;
}

void XMLCALL other(void*, XML_Char const*, int) {}

void XMLCALL documentType(void* data, XML_Char const*, XML_Char const*, XML_Char const*, int internalSubset) {
    if (internalSubset) static_cast<SExpatRun*>(data)->internalSubset = true;
}

SExpatRun parseWithExpat(std::string const& text) {
    SExpatRun run;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &run);
    XML_SetElementHandler(parser, started, ended);
    XML_SetDefaultHandler(parser, other);
    XML_SetStartDoctypeDeclHandler(parser, documentType);
    for (size_t at = 0; at < text.size() && run.wellFormed; at += 7) {
        int const piece = static_cast<int>(std::min<size_t>(7, text.size() - at));
        run.wellFormed = XML_Parse(parser, text.data() + at, piece, 0) == XML_STATUS_OK;
    }
    if (run.wellFormed) run.wellFormed = XML_Parse(parser, "", 0, 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return run;
}

} // namespace

TEST(XmlDepth, CountsTheElementsTheReaderBuildsByTheTable) {
    struct SCase {
        char const* name;
        std::string text;
        XmlReader reader;
        int depth;
    };
    XmlReader const tinyUtf8 = XmlReader::TinyXmlUtf8;
    XmlReader const tinyUnknown = XmlReader::TinyXmlUnknown;
    XmlReader const tinyLegacy = XmlReader::TinyXmlLegacy;
    XmlReader const expat = XmlReader::Expat;
    std::string const utf16le("<\0r\0>\0<\0a\0/\0>\0<\0/\0r\0>\0", 22);
    std::string const utf16be = std::string("\xFE\xFF", 2) + std::string("\0<\0r\0>\0<\0a\0/\0>\0<\0/\0r\0>", 22);
    SCase const cases[] = {
        {"nothing", "", tinyUtf8, 0},
        {"an empty root", "<a/>", tinyUtf8, 1},
        {"siblings do not add up", "<a><b/><b></b><c><d/></c></a>", tinyUtf8, 3},
        {"an unclosed text still nests", "<a><b><c>", tinyUtf8, 3},
        {"tags in a comment", "<a><!-- <b><b> --></a>", tinyUtf8, 1},
        {"tags in CDATA", "<a><![CDATA[<b><b>]]></a>", tinyUtf8, 1},
        {"'>' in a quoted value", "<a x='>'><b/></a>", tinyUtf8, 2},
        {"TinyXML's end tag may hold blanks", "<a><b></b ><b/></a >", tinyUtf8, 2},
        // A declaration's quoted value holds a '>': TinyXML reads on to the
        // next '>', over the end tag, and the elements after it nest.
        {"a declaration swallows end tags", "<r>" + repeat("<?xml version='>'</r>'?><a>", 3), tinyUtf8, 4},
        // A UTF-8 lead byte swallows the closing quote: the value goes on to
        // the next quote, and what a byte-wise reader takes for a value
        // TinyXML reads as tags.
        {"a lead byte swallows a quote", "<r x=\"\xF2\" y=\">" + repeat("<a>", 3), tinyUtf8, 4},
        {"the same read byte by byte", "<r x=\"\xF2\" y=\">" + repeat("<a>", 3), tinyLegacy, 1},
        {"a declared single-byte encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r x=\"\xF2\" y=\">" + repeat("<a>", 3), tinyUnknown, 1},
        {"a declared UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r x=\"\xF2\" y=\">" + repeat("<a>", 3),
         tinyUnknown, 4},
        {"a byte order mark means UTF-8", "\xEF\xBB\xBF<r x=\"\xF2\" y=\">" + repeat("<a>", 3), tinyUnknown, 4},
        {"the text ends at its first zero byte", std::string("<a>\0<b><c>", 10), tinyUtf8, 1},
        {"expat: an element", "<r><a/></r>", expat, 2},
        {"expat: processing instructions end at '?>'", "<r><?p > <a> ?></r>", expat, 1},
        {"expat: the internal subset", "<!DOCTYPE r [<!ENTITY e \"]><a>\"><!ATTLIST r x CDATA '>'>]><r>&e;<a/></r>",
         expat, 2},
        {"expat: UTF-16LE", utf16le, expat, 2},
        {"expat: UTF-16BE with its mark", utf16be, expat, 2},
        {"expat: NUL is no end", std::string("<r>\0<a><b/></a></r>", 19), expat, 3},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.depth, depthOf(c.text, c.reader));
        if (c.reader == expat) {
            SExpatRun const run = parseWithExpat(c.text);
            if (run.wellFormed) {
                EXPECT_EQ(c.depth, run.deepest);
            }
        } else {
            CTinyXmlText const text(c.text.data(), c.text.size(), c.reader);
            EXPECT_EQ(c.depth, parseWithTinyXml(text, c.reader).depth);
        }
    }
}

TEST(XmlDepth, StopsCountingPastTheLimit) {
    std::string const deep = repeat("<a>", 1000000);
    for (XmlReader reader : {XmlReader::TinyXmlUtf8, XmlReader::TinyXmlUnknown, XmlReader::Expat}) {
        EXPECT_EQ(257, zuvo::xmlElementDepth(deep.data(), deep.size(), reader, 256));
        EXPECT_EQ(XmlTextFault::TooDeep, zuvo::checkXmlText(deep.data(), deep.size(), reader));
    }
    std::string const flat = repeat("<a/>", 1000);
    EXPECT_EQ(XmlTextFault::None, zuvo::checkXmlText(flat.data(), flat.size(), XmlReader::Expat));
    EXPECT_EQ(XmlTextFault::TooLarge, zuvo::checkXmlText(flat.data(), flat.size(), XmlReader::Expat, {3999, 256}));
    EXPECT_EQ(XmlTextFault::None, zuvo::checkXmlText(flat.data(), flat.size(), XmlReader::Expat, {4000, 1}));

    CTinyXmlText const refused(deep.data(), deep.size(), XmlReader::TinyXmlUtf8);
    EXPECT_EQ(XmlTextFault::TooDeep, refused.getFault());
    EXPECT_EQ(0u, refused.getLength());
    EXPECT_STREQ("", refused.getText());
    CTinyXmlText const large(flat.data(), flat.size(), XmlReader::TinyXmlUtf8, {100, 256});
    EXPECT_EQ(XmlTextFault::TooLarge, large.getFault());
}

// Texts made of pieces that part TinyXML's reading from a rougher one:
// declarations, quotes, entities, byte order marks and UTF-8 sequences, whole
// and cut. Whatever TinyXML builds, the count is never lower, and it is exact
// where TinyXML reports no fault.
TEST(XmlDepth, NeverBelowWhatTinyXmlBuilds) {
    char const* const pieces[] = {
        "<a>", "</a>", "<b>", "</b", "</a >", "<a/>", "<a x='1'>", "<a x=\">\">", "<b y=1>", "<a x='</a>'>", "<_u>",
        "</_u>", "'", "\"", ">", "<", "</", "/>", "=", " ", "\n", "\t", "x", ";", "&", "&#x41;", "&#65;", "&amp;",
        "&#x;", "&#x4x1;", "<!--", "-->", "<![CDATA[", "]]>", "<!DOCTYPE x>", "<!x>", "<?pi ?>",
        "<?xml version='1.0'?>", "<?xml encoding=\"latin1\"?>", "<?xml encoding='&#85;TF-8'?>",
        "<?XML encoding=utf8 ?>", "<?xml version='>'</a>'?>", "<?xml version='>'", "\xF2", "\xC3\xA9", "\xC3",
        "\xE9", "\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xEF\xBB", "<a\xEF\xBB\xBF>", "<\xEF\xBB\xBF" "a>",
        "<a x=\"\xF2\" y=\""};
    std::mt19937 random(20240601);
    size_t const count = sizeof(pieces) / sizeof(pieces[0]);
    bool const condensed = TiXmlBase::IsWhiteSpaceCondensed();
    int under = 0;
    int inexact = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int n = 1 + static_cast<int>(random() % 60); n > 0; --n) text += pieces[random() % count];
        for (XmlReader reader : {XmlReader::TinyXmlUnknown, XmlReader::TinyXmlUtf8, XmlReader::TinyXmlLegacy}) {
            CTinyXmlText const handed(text.data(), text.size(), reader, {1u << 20, 100000});
            int const counted = zuvo::xmlElementDepth(handed.getText(), handed.getLength(), reader, 100000);
            for (bool condense : {true, false}) {
                TiXmlBase::SetCondenseWhiteSpace(condense);
                STinyXmlRun const run = parseWithTinyXml(handed, reader);
                if (counted < run.depth && under++ < 5) ADD_FAILURE() << "counted " << counted << " of " << run.depth << ": " << shown(text);
                if (!run.error && counted != run.depth && inexact++ < 5)
                    ADD_FAILURE() << "counted " << counted << " of " << run.depth << ": " << shown(text);
            }
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    EXPECT_EQ(0, under);
    EXPECT_EQ(0, inexact);
}

namespace {

// A document of nested elements whose values, comments, CDATA sections,
// processing instructions and prologue hold tags and quotes that are none.
std::string documentPart(std::mt19937& random, int depth) {
    char const* const leaves[] = {"x", " ", "&amp;", "<!-- <a> -->", "<!-- </a> -->", "<![CDATA[</a><a>]]>",
                                  "<?p </a> ?>", "<?p '?>", "\xC3\xA9", ">", "]]", "<b/>", "<b x='>'/>",
                                  "<b x=\"</b>\"/>", "&#60;", "&e;"};
    char const* const attributes[] = {"", " x='1'", " y=\">\"", " z='</a>'", " w=\"'\""};
    std::string out;
    for (int parts = static_cast<int>(random() % 4); parts > 0; --parts) {
        if (depth < 12 && random() % 2) {
            std::string const name = random() % 2 ? "a" : "bb";
            out += "<" + name + attributes[random() % 5] + ">" + documentPart(random, depth + 1) + "</" + name +
                   (random() % 4 ? ">" : " >");
        } else {
            out += leaves[random() % (sizeof(leaves) / sizeof(leaves[0]))];
        }
    }
    return out;
}

} // namespace

// Documents, some damaged by a piece put in or taken out, in UTF-8 and in
// UTF-16 both ways: never below what expat starts, exact where it accepts;
// the same for the internal subset.
TEST(XmlDepth, NeverBelowWhatExpatBuilds) {
    char const* const prologues[] = {"", "<?xml version='1.0'?>", "<!DOCTYPE r>", "<!DOCTYPE r [<!ENTITY e '<a>'>]>",
                                     "<!DOCTYPE r [<!ENTITY e \"]>\"><!-- ]> --><?p ]>?>]>",
                                     "<!DOCTYPE r [<!ATTLIST r x CDATA '>'>]>", "<!DOCTYPE r SYSTEM 'x>'>"};
    char const* const damages[] = {"<a>", "</a>", "'", "\"", ">", "<", "</", "<!--", "-->", "<![CDATA[", "]]>",
                                   "<!DOCTYPE r [", "]>", "<?p ?>", "?>", "[", "]", "\xE9", "<!"};
    std::mt19937 random(20240602);
    int under = 0;
    int inexact = 0;
    int accepted = 0;
    int subsets = 0;
    int missed = 0;
    int wrong = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = std::string(prologues[random() % 7]) + "<r>" + documentPart(random, 1) + "</r>";
        for (int n = static_cast<int>(random() % 3); n > 0; --n) {
            size_t const at = random() % (text.size() + 1);
            if (random() % 2) {
                text.insert(at, damages[random() % (sizeof(damages) / sizeof(damages[0]))]);
            } else {
                text.erase(at, 1 + random() % 3);
            }
        }
        for (int form = 0; form < 3; ++form) {
            std::string const bytes = inForm(text, form);
            SExpatRun const run = parseWithExpat(bytes);
            int const counted = depthOf(bytes, XmlReader::Expat);
            if (run.wellFormed) ++accepted;
            if (counted < run.deepest && under++ < 5) ADD_FAILURE() << "counted " << counted << " of " << run.deepest << ": " << shown(text);
            if (run.wellFormed && counted != run.deepest && inexact++ < 5)
                ADD_FAILURE() << "counted " << counted << " of " << run.deepest << ": " << shown(text);
            // Every internal subset expat opens is refused; where expat takes
            // the text, nothing else is.
            bool const refused = zuvo::checkXmlText(bytes.data(), bytes.size(), XmlReader::Expat, {1u << 20, 100000}) ==
                                 XmlTextFault::InternalSubset;
            if (run.internalSubset) ++subsets;
            if (run.internalSubset && !refused && missed++ < 5) ADD_FAILURE() << "subset missed: " << shown(text);
            if (run.wellFormed && !run.internalSubset && refused && wrong++ < 5)
                ADD_FAILURE() << "no subset: " << shown(text);
        }
    }
    EXPECT_EQ(0, under);
    EXPECT_EQ(0, inexact);
    EXPECT_EQ(0, missed);
    EXPECT_EQ(0, wrong);
    // The generator makes mostly documents that expat takes, and many with a
    // subset.
    EXPECT_GT(accepted, 600);
    EXPECT_GT(subsets, 600);
}

// A document type with an internal subset is refused for expat in the
// prologue and for TinyXML at the top level; elsewhere a "<!DOCTYPE" is
// none, and one without a subset is taken.
TEST(XmlInternalSubset, RefusedWhereTheReaderMeetsADocumentType) {
    struct SCase {
        char const* name;
        std::string text;
        bool expatRefuses;
        bool tinyXmlRefuses;
    };
    std::string const entities = "<!DOCTYPE r [<!ENTITY a \"xxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;\">]>";
    std::string utf16;
    for (char c : entities + "<r x=\"&b;\"/>") {
        utf16 += c;
        utf16 += '\0';
    }
    SCase const cases[] = {
        {"entities used in an attribute", entities + "<r x=\"&b;\"/>", true, true},
        {"after the declaration", "<?xml version=\"1.0\"?>\n<!-- c -->\n" + entities + "\n<r/>", true, true},
        {"an empty subset", "<!DOCTYPE r []><r/>", true, true},
        {"a subset of a comment", "<!DOCTYPE r [<!-- only -->]><r/>", true, true},
        {"a subset of a processing instruction", "<!DOCTYPE r [<?p x?>]><r/>", true, true},
        {"after an external id", "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY a \"x\">]><r x=\"&a;\"/>", true, true},
        // TinyXML ends the node at its first '>': what follows is none of it.
        {"after a '>' in a quoted literal", "<!DOCTYPE r SYSTEM \"a>b\" [<!ENTITY a \"x\">]><r/>", true, false},
        {"a quote open at TinyXML's end of the node", "<!DOCTYPE\"><r a=\"[x]\"/>", true, false},
        {"a quote closed before TinyXML's end of it", "<!DOCTYPE r 'a' \"b\"[]><r a=\"[x]\"/>", true, true},
        {"in lower case", "<!doctype r [<!ENTITY a \"x\">]><r/>", true, true},
        {"in UTF-16", utf16, true, false},
        {"a plain document type", "<!DOCTYPE html><html/>", false, false},
        {"an external id only", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>", false, false},
        {"a public id", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html/>", false, false},
        {"'[' in a quoted literal", "<!DOCTYPE r SYSTEM 'http://[::1]/r.dtd'><r/>", false, false},
        {"in a comment", "<!-- <!DOCTYPE r [<!ENTITY a \"x\">]> --><r/>", false, false},
        {"in a processing instruction", "<?p <!DOCTYPE r [<!ENTITY a 'x'>]> ?><r/>", false, false},
        {"in CDATA", "<r><![CDATA[<!DOCTYPE r [<!ENTITY a \"x\">]>]]></r>", false, false},
        {"in an attribute value", "<r x='<!DOCTYPE r [<!ENTITY a \"x\">]>'/>", false, false},
        {"in an element", "<r><!DOCTYPE r [<!ENTITY a \"x\">]></r>", false, false},
        {"after the root", "<r/><!DOCTYPE r [<!ENTITY a \"x\">]>", false, true},
        {"other declarations", "<!ELEMENT r [x]><!ENTITY a [x]><r/>", false, false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        XmlTextFault const expat = zuvo::checkXmlText(c.text.data(), c.text.size(), XmlReader::Expat);
        EXPECT_EQ(c.expatRefuses ? XmlTextFault::InternalSubset : XmlTextFault::None, expat);
        if (parseWithExpat(c.text).internalSubset) {
            EXPECT_EQ(XmlTextFault::InternalSubset, expat);
        }
        for (XmlReader reader : {XmlReader::TinyXmlUnknown, XmlReader::TinyXmlUtf8, XmlReader::TinyXmlLegacy}) {
            CTinyXmlText const text(c.text.data(), c.text.size(), reader);
            EXPECT_EQ(c.tinyXmlRefuses ? XmlTextFault::InternalSubset : XmlTextFault::None, text.getFault());
            EXPECT_EQ(text.getFault(), zuvo::checkXmlText(c.text.data(), c.text.size(), reader));
            if (c.tinyXmlRefuses) {
                EXPECT_EQ(0u, text.getLength());
                EXPECT_STREQ("", text.getText());
            }
        }
    }
    // Beyond the size limit the text is too large first; a subset comes
    // before the depth.
    std::string const deep = entities + repeat("<a>", 1000);
    EXPECT_EQ(XmlTextFault::TooLarge, zuvo::checkXmlText(deep.data(), deep.size(), XmlReader::Expat, {100, 256}));
    EXPECT_EQ(XmlTextFault::InternalSubset, zuvo::checkXmlText(deep.data(), deep.size(), XmlReader::Expat));
    EXPECT_EQ(XmlTextFault::InternalSubset, CTinyXmlText(deep.data(), deep.size(), XmlReader::TinyXmlUtf8).getFault());
}

// What TinyXML writes back of a text it was handed, with quotes and '['
// added in attribute values, is taken again: the document type ends where
// TinyXML ends it.
TEST(XmlInternalSubset, TinyXmlsOwnOutputIsTakenAgain) {
    char const* const pieces[] = {" r", "\"", "'", "[", "]", ">", " SYSTEM ", "\"a>b\"", "'c'", "<!ENTITY e 'v'",
                                  "<!-- [ --", "<?p [?", "\n", " "};
    std::mt19937 random(20261215);
    size_t const count = sizeof(pieces) / sizeof(pieces[0]);
    bool const condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(true);
    int written = 0;
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = random() % 2 ? "<!DOCTYPE" : "<!doctype";
        for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) text += pieces[random() % count];
        text += "><r a=\"1\"/>";
        CTinyXmlText const handed(text.data(), text.size(), XmlReader::TinyXmlUtf8);
        if (!handed.isReadable()) continue;
        TiXmlDocument document;
        document.Parse(handed.getText(), nullptr, TIXML_ENCODING_UTF8);
        if (document.Error() || !document.RootElement()) continue;
        document.RootElement()->SetAttribute("b", "[x]");
        document.RootElement()->SetAttribute("c", "[\"x\"] ' [");
        TiXmlPrinter printer;
        document.Accept(&printer);
        std::string const output = printer.CStr();
        ++written;
        if (CTinyXmlText(output.data(), output.size(), XmlReader::TinyXmlUtf8).isReadable()) continue;
        if (refused++ < 5) ADD_FAILURE() << shown(text) << " written as " << shown(output);
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    EXPECT_EQ(0, refused);
    EXPECT_GT(written, 1000);
}

// The units expat reads a text in, by its first two bytes; each text here is
// a document that expat takes in those units.
TEST(XmlTextInUtf16, AsExpatRecognisesIt) {
    struct SCase {
        char const* name;
        std::string text;
        bool utf16;
    };
    SCase const cases[] = {
        {"UTF-16LE with its mark", std::string("\xFF\xFE<\0r\0/\0>\0", 10), true},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0<\0r\0/\0>", 10), true},
        {"UTF-16LE without", std::string("<\0r\0/\0>\0", 8), true},
        {"UTF-16BE without", std::string("\0<\0r\0/\0>", 8), true},
        {"UTF-16LE after white space", std::string(" \0<\0r\0/\0>\0", 10), true},
        {"UTF-8", "<r/>", false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r/>", false},
        {"Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9</r>", false},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.utf16, zuvo::xmlTextInUtf16(c.text.data(), c.text.size()));
        EXPECT_TRUE(parseWithExpat(c.text).wellFormed);
    }
    EXPECT_FALSE(zuvo::xmlTextInUtf16("<", 1));
    EXPECT_FALSE(zuvo::xmlTextInUtf16("", 0));
    EXPECT_FALSE(zuvo::xmlTextInUtf16(nullptr, 0));
}

TEST(TinyXmlText, EndsOnAWholeCharacterFollowedByZeroBytes) {
    struct SCase {
        std::string text;
        std::string kept;
    };
    SCase const cases[] = {
        {"ab", "ab"},
        {"ab\xC3\xA9", "ab\xC3\xA9"},
        {"ab\xC3", "ab"},
        {"a\xF2", "a"},
        {"a\xF0\x9F\x98", "a"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a\x80", "a\x80"},
        {"a\xE9>", "a\xE9>"},
        {std::string("ab\0\xC3", 4), "ab"},
        {"", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(shown(c.text));
        CTinyXmlText const text(c.text.data(), c.text.size(), XmlReader::TinyXmlUtf8);
        ASSERT_TRUE(text.isReadable());
        EXPECT_EQ(c.kept, std::string(text.getText(), text.getLength()));
        for (size_t i = 0; i < CTinyXmlText::Padding; ++i) EXPECT_EQ(0, text.getText()[text.getLength() + i]) << i;
    }
}

// TinyXML steps over a UTF-8 sequence whole, as long as its first byte says,
// whatever bytes follow: near the end of a text that takes it past the end.
// The handed text sits right before a page that cannot be read, and TinyXML
// stays inside it.
TEST(TinyXmlText, TinyXmlStaysInsideTheHandedText) {
    long const page = ::sysconf(_SC_PAGESIZE);
    char* const pages = static_cast<char*>(
        ::mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, static_cast<void*>(pages));
    ASSERT_EQ(0, ::mprotect(pages + page, static_cast<size_t>(page), PROT_NONE));
    char const* const texts[] = {"<messagelist newstate=\"s\xF2", "<a>\xF0" "ab", "<a>\xF0" "a", "<a>x\xE2\x82",
                                 "<a x='\xF3" "b'", "<a x=\"\xF4\"", "<a x=\"\xF4\"/", "<?xml version='\xF1" "x'",
                                 "<a><![CDATA[x\xF2y", "<a>&#x\xF2", "<a>\xEF\xBB", "<a></a \xEF\xBB"};
    for (char const* sample : texts) {
        SCOPED_TRACE(shown(sample));
        for (XmlReader reader : {XmlReader::TinyXmlUtf8, XmlReader::TinyXmlUnknown, XmlReader::TinyXmlLegacy}) {
            CTinyXmlText const text(sample, std::strlen(sample), reader);
            size_t const size = text.getLength() + CTinyXmlText::Padding;
            char* const placed = pages + page - size;
            std::memcpy(placed, text.getText(), size);
            for (bool condense : {true, false}) {
                TiXmlBase::SetCondenseWhiteSpace(condense);
                TiXmlDocument document;
                document.Parse(placed, nullptr, encodingOf(reader));
                // None of them is a whole document.
                EXPECT_TRUE(document.Error() || !document.RootElement());
            }
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(true);
    ::munmap(pages, static_cast<size_t>(2 * page));
}

// The page edge catches what the test above guards against: handed the
// message list cut inside a character with a single terminating zero, as it
// used to be, TinyXML reads on into the page that cannot be read.
TEST(TinyXmlTextDeathTest, TheTextAsItWasHandedReadsPastItsEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    long const page = ::sysconf(_SC_PAGESIZE);
    char* const pages = static_cast<char*>(
        ::mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, static_cast<void*>(pages));
    ASSERT_EQ(0, ::mprotect(pages + page, static_cast<size_t>(page), PROT_NONE));
    char const sample[] = "<messagelist newstate=\"s\xF2";
    char* const placed = pages + page - sizeof(sample);
    std::memcpy(placed, sample, sizeof(sample));
    EXPECT_DEATH(
        {
            TiXmlDocument document;
            document.Parse(placed, nullptr, TIXML_ENCODING_UTF8);
        },
        "");
    ::munmap(pages, static_cast<size_t>(2 * page));
}

namespace {

// The nodes of the tree TinyXML built, attributes included.
size_t treeNodes(TiXmlNode const* document) {
    size_t nodes = 0;
    std::vector<TiXmlNode const*> open(1, document);
    while (!open.empty()) {
        TiXmlNode const* node = open.back();
        open.pop_back();
        if (node != document) ++nodes;
        if (TiXmlElement const* element = node->ToElement()) {
            for (TiXmlAttribute const* a = element->FirstAttribute(); a; a = a->Next()) ++nodes;
        }
        for (TiXmlNode const* child = node->FirstChild(); child; child = child->NextSibling()) open.push_back(child);
    }
    return nodes;
}

// The nodes wxXmlDocument builds on expat with white space kept: elements
// with their attributes, CDATA sections, comments, processing instructions
// and each text between them.
struct SExpatNodes {
    size_t nodes = 0;
    bool inText = false;
    bool wellFormed = true;
};

void XMLCALL nodeStarted(void* data, XML_Char const*, XML_Char const** attributes) {
    SExpatNodes* run = static_cast<SExpatNodes*>(data);
    ++run->nodes;
    for (XML_Char const** a = attributes; *a; a += 2) ++run->nodes;
    run->inText = false;
}

void XMLCALL nodeEnded(void* data, XML_Char const*) {
    static_cast<SExpatNodes*>(data)->inText = false;
}

void XMLCALL nodeText(void* data, XML_Char const*, int) {
    SExpatNodes* run = static_cast<SExpatNodes*>(data);
    if (!run->inText) ++run->nodes;
    run->inText = true;
}

void XMLCALL nodeComment(void* data, XML_Char const*) {
    nodeEnded(data, nullptr);
    ++static_cast<SExpatNodes*>(data)->nodes;
}

void XMLCALL nodeInstruction(void* data, XML_Char const*, XML_Char const*) {
    nodeComment(data, nullptr);
}

// A CDATA section is one node with all its text.
void XMLCALL cdataStarted(void* data) {
    nodeComment(data, nullptr);
    static_cast<SExpatNodes*>(data)->inText = true;
}

void XMLCALL cdataEnded(void* data) {
    nodeEnded(data, nullptr);
}

SExpatNodes expatNodes(std::string const& text) {
    SExpatNodes run;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &run);
    XML_SetElementHandler(parser, nodeStarted, nodeEnded);
    XML_SetCharacterDataHandler(parser, nodeText);
    XML_SetCommentHandler(parser, nodeComment);
    XML_SetProcessingInstructionHandler(parser, nodeInstruction);
    XML_SetCdataSectionHandler(parser, cdataStarted, cdataEnded);
    XML_SetDefaultHandler(parser, other);
    for (size_t at = 0; at < text.size() && run.wellFormed; at += 7) {
        int const piece = static_cast<int>(std::min<size_t>(7, text.size() - at));
        run.wellFormed = XML_Parse(parser, text.data() + at, piece, 0) == XML_STATUS_OK;
    }
    if (run.wellFormed) run.wellFormed = XML_Parse(parser, "", 0, 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return run;
}

// Whether the text holds a '&' that starts none of the references of the
// pieces below.
bool hasLoneAmpersand(std::string const& text) {
    for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        if (text.compare(at, 5, "&amp;") != 0 && text.compare(at, 5, "&#65;") != 0) return true;
    }
    return false;
}

size_t nodesOf(std::string const& text, XmlReader reader) {
    return zuvo::xmlNodeCount(text.data(), text.size(), reader, static_cast<size_t>(-2));
}

} // namespace

TEST(XmlNodes, CountsTheNodesTheReaderBuildsByTheTable) {
    struct SCase {
        char const* name;
        std::string text;
        size_t expat;
        size_t tinyXml;
    };
    std::string const utf16 = std::string("\xFF\xFE", 2) + std::string("<\0r\0>\0x\0<\0a\0/\0>\0<\0/\0r\0>\0", 24);
    SCase const cases[] = {
        {"nothing", "", 0, 0},
        {"an empty root", "<a/>", 1, 1},
        {"attributes", "<a x='1' y=\"2\"/>", 3, 3},
        {"quotes and '>' in values", "<a x='>\"' y=\"'\"/>", 3, 3},
        {"texts between elements", "<r>text<b/>more</r>", 4, 4},
        {"white space: a text to expat, none to TinyXML", "<r>\n  <b/>\n</r>", 4, 2},
        {"references are part of a text", "<r>a&amp;b&#65;</r>", 2, 2},
        {"the other nodes", "<?xml version='1.0'?><!-- c --><r><![CDATA[x]]><?p d?><!x></r>", 5, 6},
        {"no text outside the root", "<r/>\n", 1, 1},
        {"a document type is no node", "<!DOCTYPE r SYSTEM 'r.dtd'><r/>", 1, 2},
        {"UTF-16, which TinyXML reads up to its first zero byte", utf16, 3, 0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expat, nodesOf(c.text, XmlReader::Expat));
        EXPECT_EQ(c.tinyXml, nodesOf(c.text, XmlReader::TinyXmlUtf8));
    }
}

// Left out, for a reader that drops them, the texts of spaces, tabs and line
// ends only: white space that goes on with anything else, a reference or a
// CDATA section among them keep their nodes, and so does every text when they
// are kept. The check counts the same way.
TEST(XmlNodes, TextsOfWhiteSpaceOnlyAreLeftOutWhereTheReaderDropsThem) {
    struct {
        char const* name;
        std::string text;
        size_t kept;
        size_t dropped;
    } const cases[] = {
        {"indented elements", "<r>\n  <b/>\n  <c x='1'/>\r\n\t</r>", 7, 4},
        {"white space before a letter", "<r>\n  x<b/></r>", 3, 3},
        {"white space after a letter", "<r><b/>x \n</r>", 3, 3},
        {"a reference to a space", "<r>&#32;<b/></r>", 3, 3},
        {"a CDATA section of white space", "<r>\n<![CDATA[ ]]>\n</r>", 4, 2},
        {"white space outside the root", "\n<r/>\n", 1, 1},
        {"UTF-16", std::string("\xFF\xFE", 2) + std::string("<\0r\0>\0 \0\n\0<\0a\0/\0>\0<\0/\0r\0>\0", 26), 3,
         2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kept, zuvo::xmlNodeCount(c.text.data(), c.text.size(), XmlReader::Expat, static_cast<size_t>(-2)));
        EXPECT_EQ(c.dropped,
                  zuvo::xmlNodeCount(c.text.data(), c.text.size(), XmlReader::Expat, static_cast<size_t>(-2), false));
        for (bool const white : {true, false}) {
            size_t nodes = 0;
            size_t const counted = white ? c.kept : c.dropped;
            EXPECT_EQ(XmlTextFault::None, zuvo::checkXmlText(c.text.data(), c.text.size(), XmlReader::Expat,
                                                            {1u << 20, 256, counted}, &nodes, white));
            EXPECT_EQ(counted, nodes);
            EXPECT_EQ(XmlTextFault::TooManyNodes, zuvo::checkXmlText(c.text.data(), c.text.size(), XmlReader::Expat,
                                                                    {1u << 20, 256, counted - 1}, nullptr, white));
        }
    }
}

// Counting ends past the limit, however long the text; the check refuses a
// text one node beyond it and takes one at it.
TEST(XmlNodes, TheLimitStopsTheCountAndRefusesTheText) {
    std::string const elements = repeat("<a/>", 2000000);
    std::string const attributes = "<a" + repeat(" b=''", 2000000) + "/>";
    std::string const texts = "<r>" + repeat("x<b/>", 1000000) + "</r>";
    std::string const comments = "<r>" + repeat("<!---->", 1000000) + "</r>";
    for (std::string const* text : {&elements, &attributes, &texts, &comments}) {
        for (XmlReader reader : {XmlReader::Expat, XmlReader::TinyXmlUtf8, XmlReader::TinyXmlUnknown}) {
            EXPECT_EQ(1001u, zuvo::xmlNodeCount(text->data(), text->size(), reader, 1000));
            EXPECT_EQ(XmlTextFault::TooManyNodes,
                      zuvo::checkXmlText(text->data(), text->size(), reader, {64u << 20, 256, 1000}));
            CTinyXmlText const refused(text->data(), text->size(), XmlReader::TinyXmlUtf8, {64u << 20, 256, 1000});
            EXPECT_EQ(XmlTextFault::TooManyNodes, refused.getFault());
            EXPECT_EQ(0u, refused.getLength());
        }
    }
    // The default limit, to the node.
    std::string const at = "<r>" + repeat("<a/>", static_cast<int>(zuvo::DefaultMaxXmlNodes) - 1) + "</r>";
    std::string const beyond = "<r>" + repeat("<a/>", static_cast<int>(zuvo::DefaultMaxXmlNodes)) + "</r>";
    for (XmlReader reader : {XmlReader::Expat, XmlReader::TinyXmlUtf8}) {
        size_t nodes = 0;
        EXPECT_EQ(XmlTextFault::None, zuvo::checkXmlText(at.data(), at.size(), reader, zuvo::DefaultXmlLimits, &nodes));
        EXPECT_EQ(zuvo::DefaultMaxXmlNodes, nodes);
        EXPECT_EQ(XmlTextFault::TooManyNodes, zuvo::checkXmlText(beyond.data(), beyond.size(), reader));
    }
    // Before the nodes come the size, the document type and the depth.
    std::string const deep = repeat("<a>", 300);
    EXPECT_EQ(XmlTextFault::TooLarge, zuvo::checkXmlText(deep.data(), deep.size(), XmlReader::Expat, {100, 256, 10}));
    EXPECT_EQ(XmlTextFault::TooDeep, zuvo::checkXmlText(deep.data(), deep.size(), XmlReader::Expat, {4096, 256, 1000}));
}

// Random documents, some damaged, in UTF-8 and UTF-16 both ways: never below
// the nodes expat hands over, exact where it takes the text and no XML
// declaration or undefined reference (which the count takes for a node or a
// text) is in it.
TEST(XmlNodes, NeverBelowWhatExpatBuilds) {
    char const* const prologues[] = {"", "<?xml version='1.0'?>", "<!DOCTYPE r>", "<!-- c -->", "<?p x?>"};
    char const* const damages[] = {"<a>", "</a>", "'", "\"", ">", "<", "</", "<!--", "-->", "<![CDATA[", "]]>", "?>"};
    std::mt19937 random(20261216);
    int under = 0;
    int inexact = 0;
    int exact = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = std::string(prologues[random() % 5]) + "<r>" + documentPart(random, 1) + "</r>";
        for (int n = static_cast<int>(random() % 3); n > 0; --n) {
            size_t const at = random() % (text.size() + 1);
            if (random() % 2) {
                text.insert(at, damages[random() % (sizeof(damages) / sizeof(damages[0]))]);
            } else {
                text.erase(at, 1 + random() % 3);
            }
        }
        bool const plain = text.find("<?xml") == std::string::npos && text.find("&e;") == std::string::npos;
        for (int form = 0; form < 3; ++form) {
            std::string const bytes = inForm(text, form);
            SExpatNodes const run = expatNodes(bytes);
            size_t const counted = nodesOf(bytes, XmlReader::Expat);
            if (counted < run.nodes && under++ < 5)
                ADD_FAILURE() << "counted " << counted << " of " << run.nodes << ": " << shown(text);
            if (run.wellFormed && plain) {
                ++exact;
                if (counted != run.nodes && inexact++ < 5)
                    ADD_FAILURE() << "counted " << counted << " of " << run.nodes << ": " << shown(text);
            }
        }
    }
    EXPECT_EQ(0, under);
    EXPECT_EQ(0, inexact);
    EXPECT_GT(exact, 600);
}

// The same for TinyXML, over the pieces that part its reading from a rougher
// one, with white space condensed and kept. TinyXML drops a text that gives
// no character (a lone '&'), which the count takes for a text.
TEST(XmlNodes, NeverBelowWhatTinyXmlBuilds) {
    char const* const pieces[] = {
        "<a>", "</a>", "<b>", "</b", "</a >", "<a/>", "<a x='1'>", "<a x=\">\">", "<b y=1>", "<a x='</a>'>", "'",
        "\"", ">", "<", "</", "/>", "=", " ", "\n", "x", "&", "&amp;", "&#65;", "<!--", "-->", "<![CDATA[", "]]>",
        "<!DOCTYPE x>", "<!x>", "<?pi ?>", "<?xml version='1.0'?>", "\xF2", "\xC3\xA9", "\xEF\xBB\xBF"};
    std::mt19937 random(20261217);
    size_t const count = sizeof(pieces) / sizeof(pieces[0]);
    bool const condensed = TiXmlBase::IsWhiteSpaceCondensed();
    int under = 0;
    int inexact = 0;
    int exact = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int n = 1 + static_cast<int>(random() % 60); n > 0; --n) text += pieces[random() % count];
        for (XmlReader reader : {XmlReader::TinyXmlUnknown, XmlReader::TinyXmlUtf8, XmlReader::TinyXmlLegacy}) {
            CTinyXmlText const handed(text.data(), text.size(), reader, {1u << 20, 100000, 1u << 20});
            size_t const counted = nodesOf(std::string(handed.getText(), handed.getLength()), reader);
            for (bool condense : {true, false}) {
                TiXmlBase::SetCondenseWhiteSpace(condense);
                TiXmlDocument document;
                document.Parse(handed.getText(), nullptr, encodingOf(reader));
                size_t const built = treeNodes(&document);
                if (counted < built && under++ < 5)
                    ADD_FAILURE() << "counted " << counted << " of " << built << ": " << shown(text);
                if (!document.Error() && !hasLoneAmpersand(text)) {
                    ++exact;
                    if (counted != built && inexact++ < 5)
                        ADD_FAILURE() << "counted " << counted << " of " << built << ": " << shown(text);
                }
            }
        }
    }
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    EXPECT_EQ(0, under);
    EXPECT_EQ(0, inexact);
    EXPECT_GT(exact, 300);
}
