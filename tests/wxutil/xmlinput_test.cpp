// XML from outside into a wxXmlDocument: the tree LoadXml builds is the one
// wxXmlDocument::Load builds from the same text, a UTF-16 text cannot make
// expat read the rest of it byte by byte, and long values load whole.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "wxutil/XmlInput.h"

using wxutil::LoadXml;
using wxutil::XmlLoad;

namespace {

// The messages logged meanwhile, one a line.
class CLogged : public wxLog {
public:
    CLogged() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogged() override { wxLog::SetActiveTarget(m_previous); }
    std::string texts;

protected:
    // The message alone: a time stamp would differ between two loads.
    void DoLogRecord(wxLogLevel, wxString const& text, wxLogRecordInfo const&) override {
        texts += text.utf8_string() + "\n";
    }

private:
    wxLog* m_previous;
};

void Describe(wxXmlNode const* node, int depth, std::string& out) {
    for (; node != nullptr; node = node->GetNext()) {
        out += std::string(static_cast<size_t>(depth), ' ') + std::to_string(node->GetType()) + " <" +
               node->GetName().utf8_string() + "> line " + std::to_string(node->GetLineNumber()) + " [" +
               node->GetContent().utf8_string() + "]";
        for (wxXmlAttribute const* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
            out += " " + a->GetName().utf8_string() + "=[" + a->GetValue().utf8_string() + "]";
        out += "\n";
        Describe(node->GetChildren(), depth + 1, out);
    }
}

// Whether it loaded, the document with all wxWidgets keeps of the text, and
// what was logged.
std::string Describe(bool loaded, wxXmlDocument const& document, std::string const& logged) {
    std::string out = loaded ? "loaded\n" : "failed\n";
    out += "version [" + document.GetVersion().utf8_string() + "] encoding [" +
           document.GetFileEncoding().utf8_string() + "] doctype [" +
           document.GetDoctype().GetRootName().utf8_string() + "|" +
           document.GetDoctype().GetSystemId().utf8_string() + "|" +
           document.GetDoctype().GetPublicId().utf8_string() + "]\n";
    Describe(document.GetDocumentNode(), 0, out);
    return out + logged;
}

// A document that holds something already: what a load changes and what it
// keeps shows.
void Prepare(wxXmlDocument& document) {
    document.SetVersion("1.1");
    document.SetFileEncoding("KOI8-R");
    document.SetDoctype(wxXmlDoctype("before", "before.dtd", "-//before"));
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "before"));
}

std::string ByWxWidgets(std::string const& text, int flags) {
    wxXmlDocument document;
    Prepare(document);
    CLogged logged;
    wxMemoryInputStream input(text.data(), text.size());
    bool const loaded = document.Load(input, "UTF-8", flags);
    return Describe(loaded, document, logged.texts);
}

std::string ByLoadXml(std::string const& text, int flags, XmlLoad* result = nullptr) {
    wxXmlDocument document;
    Prepare(document);
    CLogged logged;
    XmlLoad const loaded = LoadXml(document, text.data(), text.size(), flags);
    if (result != nullptr) *result = loaded;
    return Describe(loaded == XmlLoad::Loaded, document, logged.texts);
}

// Where two descriptions part, with some of what follows.
std::string Parting(std::string const& a, std::string const& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    size_t const from = at > 80 ? at - 80 : 0;
    return "at " + std::to_string(at) + ":\n--- wxWidgets\n" + a.substr(from, 240) + "\n--- LoadXml\n" +
           b.substr(from, 240);
}

void ExpectSameAsWxWidgets(std::string const& text) {
    for (int flags : {int(wxXMLDOC_NONE), int(wxXMLDOC_KEEP_WHITESPACE_NODES)}) {
        SCOPED_TRACE(flags);
        std::string const expected = ByWxWidgets(text, flags);
        std::string const actual = ByLoadXml(text, flags);
        EXPECT_TRUE(expected == actual) << Parting(expected, actual);
    }
}

std::u32string Characters(std::string const& utf8) {
    std::u32string out;
    for (wxUniChar c : wxString::FromUTF8(utf8.data(), utf8.size())) out += static_cast<char32_t>(c.GetValue());
    return out;
}

std::string Utf16(std::string const& utf8, bool bigEndian, bool mark) {
    std::u32string characters = Characters(utf8);
    if (mark) characters.insert(characters.begin(), 0xFEFF);
    std::string out;
    auto unit = [&out, bigEndian](uint32_t u) {
        char const high = static_cast<char>(u >> 8);
        char const low = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    for (char32_t c : characters) {
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// Characters up to U+00FF as single bytes.
std::string Latin1(std::string const& utf8) {
    std::string out;
    for (char32_t c : Characters(utf8)) out += static_cast<char>(c);
    return out;
}

struct SCase {
    char const* name;
    std::string text;
};

std::vector<SCase> Documents() {
    std::string const mixed =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE r PUBLIC \"-//x//y  z\" \"http://example.org/r.dtd\">\n"
        "<r a=\"1\" b=\"&amp;&#233;&#x20;&lt;&gt;&quot;&apos;\" c='\t x\r\ny '>\n"
        "  <x>  hi &amp; there\n  more</x> <y/>\n"
        "<![CDATA[ c <d> & ]]> tail<!-- com -->&#32;z<?pi data here?>&#x1F600;\n"
        "  <e>&undefined;</e>\n"
        "</r>\n<!-- after -->\n<?after?>\n";
    std::string const nonAscii = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<gr\xc3\xbc\xc3\x9f" "e \xc3\xa9t\xc3\xa9=\"caf\xc3\xa9 \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\">"
                                 "\xf0\x9f\x98\x80 Stra\xc3\x9f" "e\n  <x>\xe2\x80\x93</x><!-- \xc3\xa4 --></gr\xc3\xbc\xc3\x9f" "e>\n";
    std::string const latin1Body = "<r \xc3\xa9=\"\xc3\xa0 \xc3\xbf\">\xc3\xa4\xc3\xb6\xc3\xbc \xc3\x9f\n"
                                   "<\xc3\xa7/><![CDATA[\xc2\xa0\xc3\xa9]]></r>";
    std::string longLines;
    for (int i = 0; i < 300; ++i)
        longLines += "<line n=\"" + std::to_string(i) + "\">Text &amp; more text, line " + std::to_string(i) +
                     "\xc3\xa9</line>\r\n";
    std::string const longValue(5000, 'v');
    std::string manyAttributes = "<r";
    for (int i = 0; i < 400; ++i) manyAttributes += " a" + std::to_string(i) + "=\"" + std::to_string(i * 7) + "\"";
    manyAttributes += "/>";
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<d" + std::to_string(i % 7) + ">t";
    for (int i = 199; i >= 0; --i) deep += "</d" + std::to_string(i % 7) + ">";

    std::vector<SCase> cases = {
        {"mixed nodes", mixed},
        {"non-ASCII UTF-8", nonAscii},
        {"UTF-8 with a byte order mark", "\xef\xbb\xbf" + nonAscii},
        {"UTF-8 at the ends of each length", "<r a=\"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd"
                                             "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf&#x10FFFF;&#xFFFD;\">\xc2\x80\xf4\x8f\xbf\xbf"
                                             "\xed\x9f\xbf</r>"},
        {"ISO-8859-1", Latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + latin1Body)},
        {"latin1 through wxWidgets' converter", Latin1("<?xml version='1.0' encoding='latin1'?>" + latin1Body)},
        {"windows-1252 with an undefined byte", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x80\x81\x9f\">"
                                                "\x80\x81\x8d\x9f\xe9</r>"},
        {"utf8 named unlike expat", "<?xml version=\"1.0\" encoding=\"utf8\"?>" + nonAscii.substr(nonAscii.find('<', 1))},
        {"UTF-16LE with a mark", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + nonAscii.substr(39), false, true)},
        {"UTF-16BE without a mark", Utf16("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<r>" + longLines + "</r>",
                                          true, false)},
        {"UTF-16LE declaring UTF-16LE", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r>\xe2\x82\xac</r>", false,
                                              false)},
        {"UTF-16 of long lines", Utf16("<r>" + longLines + "</r>", false, true)},
        {"long lines", "<r>\r\n" + longLines + "</r>"},
        {"long attribute value", "<r><v a=\"" + longValue + "\" b=\"&#65;" + longValue + "&#66;\"/></r>"},
        {"long text", "<r>" + longValue + "&amp;" + longValue + "<x/>" + longValue + "</r>"},
        {"long CDATA", "<r><![CDATA[" + longValue + "\n" + longValue + "]]></r>"},
        {"long comment and instruction", "<r><!--" + longValue + "--><?p " + longValue + "?></r>"},
        {"many attributes", manyAttributes},
        {"deep", deep},
        {"white space between elements", "<r>\n\t<a/>   <b> </b>\r\n<c>\n</c> &#32; <d/> &#x9;x</r>"},
        {"CR alone", "<r>a\rb\r\rc<x a=\"\r\"/>\r</r>"},
        {"declaration without encoding", "<?xml version='1.0' standalone='yes'?><r/>"},
        {"declaration with spaces around =", "<?xml version = \"1.0\"  encoding = \"UTF-8\" ?><r/>"},
        {"declaration after a tab", "<?xml\tversion=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"},
        {"document type with a system id", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&e;x&f;</r>"},
        // Failures: nothing of the text reaches the document, save a document
        // type read before the fault, and wxWidgets' message is logged.
        {"empty", ""},
        {"mismatched tag", "<r>\n<a>\n</r>"},
        {"undefined entity", "<r>&nope;</r>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><r/>"},
        {"UTF-16 declared in 8 bits", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"},
        {"UTF-16 declaring ISO-8859-1", Utf16("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", false, true)},
        {"fault after a document type", "<!DOCTYPE z SYSTEM \"z\"><z>"},
        {"text after the root", "<r/>x"},
        {"invalid UTF-8", "<r>\xff</r>"},
        {"NUL", std::string("<r>\0</r>", 8)},
    };
    return cases;
}

// Random documents of every kind of node, in UTF-8, UTF-16 and Latin-1,
// several KiB long so that they cross the pieces wxWidgets hands expat.
// wxWidgets drops a text's first piece when it is white space only, so where
// its pieces end decides whether white space at a text's start is kept: the
// texts here start with white space only when they hold nothing else.
class CRandomDocument {
public:
    explicit CRandomDocument(unsigned seed) : m_random(seed) {}

    std::string Make(bool latin1) {
        m_latin1 = latin1;
        std::string text = Pick(4) == 0 ? "" : "<?xml version=\"1.0\"?>\n";
        if (Pick(3) == 0) text += "<!-- " + Words(8) + " -->\n";
        text += "<root>";
        int const children = 5 + Pick(40);
        for (int i = 0; i < children; ++i) text += Element(1) + (Pick(2) ? "\n" : "");
        text += "</root>";
        if (Pick(2) == 0) text += "\n<?end " + Words(3) + "?>\n";
        return text;
    }

private:
    int Pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

    std::string Name() {
        static char const* const names[] = {"a", "item", "x-y", "n.1", "\xc3\xa9l\xc3\xa9ment", "p:q", "_u"};
        std::string name = names[Pick(m_latin1 ? 4 : 7)];
        if (name == "\xc3\xa9l\xc3\xa9ment" && m_latin1) name = "a";
        return name;
    }

    std::string Word() {
        static char const* const words[] = {"alpha", "b\xc3\xa9ta", "&amp;", "&lt;", "&#233;", "&#x20AC;", "gamma",
                                            "&quot;", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc3\xbf", "&#10;"};
        static int const latin1Words[] = {0, 1, 2, 3, 4, 6, 7, 10};
        return words[m_latin1 ? latin1Words[Pick(8)] : Pick(12)];
    }

    std::string Words(int most) {
        std::string out = Word();
        int const count = Pick(most);
        for (int i = 0; i < count; ++i) {
            static char const* const gaps[] = {" ", "  ", "\n", "\r\n", "\t", " \n  "};
            out += gaps[Pick(6)] + Word();
        }
        return out;
    }

    std::string Element(int depth) {
        std::string const name = Name();
        std::string out = "<" + name;
        int const attributes = Pick(4);
        for (int i = 0; i < attributes; ++i) {
            std::string const quote = Pick(2) ? "\"" : "'";
            out += " k" + std::to_string(i) + "=" + quote + Words(6) + quote;
        }
        if (depth > 5 || Pick(5) == 0) return out + "/>";
        out += ">";
        int const children = Pick(6);
        bool lastWasText = false;
        for (int i = 0; i < children; ++i) {
            int const kind = Pick(lastWasText ? 5 : 7);
            lastWasText = false;
            switch (kind) {
            case 0:
            case 1:
                out += Element(depth + 1);
                break;
            case 2:
                out += "<!--" + Words(4) + "-->";
                break;
            case 3:
                out += "<?pi" + std::to_string(Pick(3)) + " " + Words(3) + "?>";
                break;
            case 4:
                out += "<![CDATA[" + Words(5) + " <raw> &amp; ]]>";
                break;
            case 5:
                out += Words(40);
                lastWasText = true;
                break;
            default:
                static char const* const white[] = {"\n", "  ", "\r\n  ", "\t\n"};
                out += white[Pick(4)];
                lastWasText = true;
                break;
            }
        }
        return out + "</" + name + ">";
    }

    std::mt19937 m_random;
    bool m_latin1 = false;
};

TEST(LoadXml, BuildsTheTreeWxWidgetsBuilds) {
    for (SCase const& c : Documents()) {
        SCOPED_TRACE(c.name);
        ExpectSameAsWxWidgets(c.text);
    }
}

TEST(LoadXml, BuildsTheTreeWxWidgetsBuildsOfRandomDocuments) {
    CRandomDocument documents(20240611);
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        std::string const text = documents.Make(i % 3 == 2);
        switch (i % 3) {
        case 0:
            ExpectSameAsWxWidgets(text);
            break;
        case 1:
            ExpectSameAsWxWidgets(Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + text, i % 2 == 0, i % 4 == 1));
            break;
        default:
            ExpectSameAsWxWidgets(Latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text));
            break;
        }
    }
}

// Every XML file of the system's own, and those in its theme files.
TEST(LoadXml, BuildsTheTreeWxWidgetsBuildsOfTheSystemsFiles) {
    wxArrayString files;
    wxDir::GetAllFiles(ZUVO_SOURCE_DIR "/data", &files, "*.xml");
    wxDir::GetAllFiles(ZUVO_SOURCE_DIR "/data", &files, "*.xrc");
    wxDir::GetAllFiles(ZUVO_SOURCE_DIR "/tests/zuvo", &files, "*.xml");
    int texts = 0;
    for (wxString const& file : files) {
        SCOPED_TRACE(file.utf8_string());
        wxFileInputStream input(file);
        ASSERT_TRUE(input.IsOk());
        std::string text(static_cast<size_t>(input.GetLength()), '\0');
        input.Read(&text[0], text.size());
        ExpectSameAsWxWidgets(text);
        ++texts;
    }
    wxArrayString themes;
    wxDir::GetAllFiles(ZUVO_SOURCE_DIR "/data", &themes, "*.slvtheme");
    for (wxString const& file : themes) {
        wxFileInputStream input(file);
        wxZipInputStream zip(input);
        while (wxZipEntry* entry = zip.GetNextEntry()) {
            wxString const name = entry->GetName();
            delete entry;
            if (!name.EndsWith(".xml")) continue;
            SCOPED_TRACE((file + ":" + name).utf8_string());
            std::string text;
            char buffer[4096];
            while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) text.append(buffer, zip.LastRead());
            ExpectSameAsWxWidgets(text);
            ++texts;
        }
    }
    EXPECT_GE(texts, 15);
}

// wxWidgets drops the part of a text's leading white space that ends one of
// its 1 KiB pieces; LoadXml keeps it wherever the pieces would end.
TEST(LoadXml, KeepsLeadingWhiteSpaceWhereverAPieceWouldEnd) {
    for (size_t pad = 1000; pad < 1030; ++pad) {
        SCOPED_TRACE(pad);
        std::string const text = "<r><!--" + std::string(pad, 'c') + "--><t>    x</t></r>";
        wxXmlDocument document;
        ASSERT_EQ(XmlLoad::Loaded, LoadXml(document, text.data(), text.size()));
        wxXmlNode const* t = document.GetRoot()->GetChildren()->GetNext();
        ASSERT_NE(nullptr, t);
        EXPECT_EQ("    x", t->GetNodeContent().utf8_string());
    }
}

// A UTF-16 text whose declaration names an 8-bit encoding that expat does not
// know: expat would read the rest byte by byte, where the check read 16-bit
// units and saw no document type in it. Here the rest declares entities
// growing tenfold per level and names the last in an attribute value.
std::string Utf16Declaring(std::string const& encoding, bool bigEndian, bool mark) {
    std::string rest = "<!DOCTYPE r [<!ENTITY e0 \"" + std::string(64, 'x') + "\">";
    for (int level = 1; level < 6; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i) value += "&e" + std::to_string(level - 1) + ";";
        rest += "<!ENTITY e" + std::to_string(level) + " \"" + value + "\">";
    }
    rest += "]><r t=\"&e5;\"/>";
    if (rest.size() % 2 != 0) rest += " ";
    return Utf16("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>", bigEndian, mark) + rest;
}

TEST(LoadXml, AUtf16TextCannotSwitchExpatToAnEightBitEncoding) {
    for (std::string const encoding : {"latin1", "windows-1252", "ascii", "ISO-8859-15"}) {
        for (int form = 0; form < 4; ++form) {
            bool const bigEndian = form % 2 == 1;
            bool const mark = form >= 2;
            SCOPED_TRACE(encoding + (bigEndian ? " BE" : " LE") + (mark ? " with a mark" : ""));
            std::string const text = Utf16Declaring(encoding, bigEndian, mark);
            EXPECT_TRUE(zuvo::xmlTextInUtf16(text.data(), text.size()));
            EXPECT_EQ(zuvo::XmlTextFault::None, zuvo::checkXmlText(text.data(), text.size(), zuvo::XmlReader::Expat));
            wxXmlDocument document;
            wxLogNull quiet;
            EXPECT_EQ(XmlLoad::NotWellFormed, LoadXml(document, text.data(), text.size()));
            EXPECT_EQ(nullptr, document.GetRoot());
        }
    }
    // The same in 8 bits is read as declared: the check sees its document type.
    std::string const eightBit = "<?xml version=\"1.0\" encoding=\"latin1\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r t=\"&e;\"/>";
    wxXmlDocument document;
    EXPECT_EQ(XmlLoad::InternalSubset, LoadXml(document, eightBit.data(), eightBit.size()));
}

// Values of 3.2 million characters load whole, as attribute, text and CDATA.
TEST(LoadXml, LongValuesLoadWhole) {
    size_t const length = 3200000;
    std::string value;
    value.reserve(length);
    for (size_t i = 0; value.size() < length; ++i) value += static_cast<char>('a' + i % 26);
    struct SLong {
        char const* name;
        std::string head;
        std::string tail;
    };
    for (SLong const& c : {SLong{"attribute", "<r><v a=\"", "\"/></r>"}, SLong{"text", "<r><v>", "</v></r>"},
                           SLong{"CDATA", "<r><v><![CDATA[", "]]></v></r>"}}) {
        SCOPED_TRACE(c.name);
        std::string const text = c.head + value + c.tail;
        wxXmlDocument document;
        ASSERT_EQ(XmlLoad::Loaded, LoadXml(document, text.data(), text.size()));
        wxXmlNode const* v = document.GetRoot()->GetChildren();
        ASSERT_NE(nullptr, v);
        wxString const loaded = std::string(c.name) == "attribute" ? v->GetAttribute("a") : v->GetNodeContent();
        EXPECT_EQ(length, loaded.length());
        EXPECT_TRUE(loaded.utf8_string() == value);
    }
}

} // namespace
