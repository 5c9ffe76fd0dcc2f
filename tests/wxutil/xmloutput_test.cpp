// SaveXml writes what wxXmlDocument::Save writes, byte for byte and with the
// same result, over documents of every kind of node, escaped characters,
// characters of every UTF-8 length, indent steps, line ends, declarations,
// the program's own files, the documents it hands to Save (another
// encoding, a document type, a text written unconverted, a NUL, a
// surrogate), and random trees of them.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "support/build_paths.h"
#include "wxutil/XmlInput.h"
#include "wxutil/XmlOutput.h"

namespace {

struct SSaved {
    bool ok = false;
    std::string bytes;
};

SSaved SavedBy(wxXmlDocument const& document, int indentstep, bool ours) {
    wxLogNull quiet;
    wxMemoryOutputStream stream;
    SSaved saved;
    saved.ok = ours ? wxutil::SaveXml(document, stream, indentstep) : document.Save(stream, indentstep);
    saved.bytes.resize(static_cast<size_t>(stream.GetLength()));
    if (!saved.bytes.empty()) stream.CopyTo(&saved.bytes[0], saved.bytes.size());
    return saved;
}

void ExpectSameAsSave(wxXmlDocument const& document, std::string const& what) {
    for (int indentstep : {-1, 0, 1, 2}) {
        SSaved const theirs = SavedBy(document, indentstep, false);
        SSaved const ours = SavedBy(document, indentstep, true);
        EXPECT_EQ(ours.ok, theirs.ok) << what << ", indent step " << indentstep;
        EXPECT_EQ(ours.bytes, theirs.bytes) << what << ", indent step " << indentstep;
    }
}

wxString Chars(std::u32string const& text) {
    wxString out;
    for (char32_t c : text) out += wxUniChar(static_cast<wxUniChar::value_type>(c));
    return out;
}

wxXmlNode* Element(wxXmlNode* parent, wxString const& name) {
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    if (parent != nullptr) parent->AddChild(node);
    return node;
}

void Add(wxXmlNode* parent, wxXmlNodeType type, wxString const& name, wxString const& content) {
    parent->AddChild(new wxXmlNode(type, name, content));
}

// A root of every kind of node: texts and values of every escaped
// character and of one to four bytes a character, mixed content, empty
// elements and values.
wxXmlDocument* Varied(wxString const& text, wxString const& value) {
    auto* document = new wxXmlDocument;
    wxXmlNode* root = Element(nullptr, "project");
    document->SetRoot(root);
    root->AddAttribute("version", "2");
    root->AddAttribute("value", value);
    root->AddAttribute("empty", "");
    wxXmlNode* table = Element(root, "table");
    for (int i = 0; i < 3; ++i) {
        wxXmlNode* cell = Element(table, "cell");
        cell->AddAttribute("row", wxString::Format("%d", i));
        Add(cell, wxXML_TEXT_NODE, "", text);
    }
    wxXmlNode* mixed = Element(root, "mixed");
    Add(mixed, wxXML_TEXT_NODE, "", text);
    Element(mixed, "inner")->AddAttribute("a", value);
    Add(mixed, wxXML_CDATA_SECTION_NODE, "", text);
    Add(mixed, wxXML_TEXT_NODE, "", "tail");
    Add(root, wxXML_COMMENT_NODE, "", " a comment ");
    Add(root, wxXML_PI_NODE, "target", "some instructions");
    Element(Element(root, "deep"), "deeper");
    Add(root, wxXML_CDATA_SECTION_NODE, "", "last");
    // Before and after the root, at the top.
    wxXmlNode* top = document->GetDocumentNode();
    top->InsertChild(new wxXmlNode(wxXML_COMMENT_NODE, "", "first"), root);
    top->AddChild(new wxXmlNode(wxXML_PI_NODE, "after", "root"));
    return document;
}

TEST(XmlOutput, WritesWhatSaveWrites) {
    wxString const special = Chars(U"<a> & \"b\" 'c'\r\n\tend");
    wxString const wide = Chars(U"\u00e9\u00df \u6f22\u5b57 \U0001F600 \u07ff\u0800\uffff\U00010000\U0010FFFF");
    struct SCase {
        char const* what;
        wxString text;
        wxString value;
        wxTextFileType lines;
        wxString version;
        wxString encoding;
    } const cases[] = {
        {"plain", "words", "value", wxTextFileType_Unix, "1.0", "UTF-8"},
        {"escaped characters", special, special, wxTextFileType_Unix, "1.0", "UTF-8"},
        {"characters of 1-4 bytes", wide, wide, wxTextFileType_Unix, "1.0", "UTF-8"},
        {"empty texts", "", "", wxTextFileType_Unix, "1.0", "UTF-8"},
        {"DOS lines", special, wide, wxTextFileType_Dos, "1.0", "UTF-8"},
        {"Mac lines, another version", special, wide, wxTextFileType_Mac, "1.1", "utf-8"},
        // Handed to Save.
        {"another encoding", Chars(U"caf\u00e9"), "v", wxTextFileType_Unix, "1.0", "ISO-8859-1"},
        {"a NUL", Chars(std::u32string(U"a\0b", 3)), "v", wxTextFileType_Unix, "1.0", "UTF-8"},
        {"a surrogate", Chars(U"a\xD800z"), "v", wxTextFileType_Unix, "1.0", "UTF-8"},
        {"a surrogate in a value", "t", Chars(U"\xDFFF"), wxTextFileType_Unix, "1.0", "UTF-8"},
    };
    for (SCase const& c : cases) {
        std::unique_ptr<wxXmlDocument> document(Varied(c.text, c.value));
        document->SetFileType(c.lines);
        document->SetVersion(c.version);
        document->SetFileEncoding(c.encoding);
        ExpectSameAsSave(*document, c.what);
    }
    // A document type, and a text written unconverted.
    {
        std::unique_ptr<wxXmlDocument> document(Varied(special, wide));
        document->SetDoctype(wxXmlDoctype("project", "project.dtd"));
        ExpectSameAsSave(*document, "a document type");
    }
    {
        std::unique_ptr<wxXmlDocument> document(Varied(special, wide));
        auto* raw = new wxXmlNode(wxXML_TEXT_NODE, "", "raw <text>");
        raw->SetNoConversion(true);
        document->GetRoot()->AddChild(raw);
        ExpectSameAsSave(*document, "a text unconverted");
    }
    // An empty document saves nothing either way.
    wxXmlDocument empty;
    ExpectSameAsSave(empty, "no root");
}

// The program's own XML files, read with and without their blanks.
TEST(XmlOutput, WritesTheProgramsFilesAsSaveDoes) {
    wxArrayString files;
    wxDir::GetAllFiles(buildpaths::sourceDir() + "/data", &files, "*.xml");
    wxDir::GetAllFiles(buildpaths::sourceDir() + "/data", &files, "*.xrc");
    ASSERT_FALSE(files.empty());
    for (wxString const& file : files) {
        for (int flags : {wxXMLDOC_NONE, wxXMLDOC_KEEP_WHITESPACE_NODES}) {
            wxXmlDocument document;
            ASSERT_EQ(wxutil::LoadXmlFile(document, file, flags), wxutil::XmlLoad::Loaded) << file;
            ExpectSameAsSave(document, file.utf8_string() + (flags == wxXMLDOC_NONE ? "" : ", with blanks"));
        }
    }
}

// Random trees of elements, values, texts, sections, comments and
// instructions of characters drawn from a pool of escaped, wide and plain
// ones (now and then one Save refuses).
TEST(XmlOutput, WritesRandomTreesAsSaveDoes) {
    std::mt19937 random(169);
    std::u32string const pool = U"ab <>&\"'\r\n\t\u00e9\u6f22\U0001F600-=;#";
    auto text = [&](size_t most) {
        std::u32string out;
        size_t const length = random() % (most + 1);
        for (size_t i = 0; i < length; ++i) out += pool[random() % pool.size()];
        if (random() % 40 == 0) out += U'\xD800';
        return Chars(out);
    };
    std::function<void(wxXmlNode*, int)> grow = [&](wxXmlNode* parent, int depth) {
        int const children = static_cast<int>(random() % 5);
        for (int i = 0; i < children; ++i) {
            switch (random() % 6) {
            case 0: Add(parent, wxXML_TEXT_NODE, "", text(12)); break;
            case 1: Add(parent, wxXML_CDATA_SECTION_NODE, "", text(8)); break;
            case 2: Add(parent, wxXML_COMMENT_NODE, "", text(8)); break;
            case 3: Add(parent, wxXML_PI_NODE, "pi", text(8)); break;
            default: {
                wxXmlNode* child = Element(parent, random() % 2 ? "e" : Chars(U"\u00e9l"));
                for (int a = static_cast<int>(random() % 3); a > 0; --a)
                    child->AddAttribute(wxString::Format("a%d", a), text(10));
                if (depth < 5) grow(child, depth + 1);
            }
            }
        }
    };
    for (int round = 0; round < 200; ++round) {
        wxXmlDocument document;
        wxXmlNode* root = Element(nullptr, "root");
        document.SetRoot(root);
        grow(root, 0);
        ExpectSameAsSave(document, "random tree " + std::to_string(round));
    }
}

} // namespace
