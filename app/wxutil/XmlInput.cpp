#include "wxutil/XmlInput.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <expat.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include "wxutil/FileInput.h"

namespace wxutil {

namespace {

// Valid UTF-8 appended to the string, in one pass; false at the first fault.
bool AppendUtf8(char const* text, size_t length, wxString& out) {
    unsigned char const* p = reinterpret_cast<unsigned char const*>(text);
    unsigned char const* const end = p + length;
    wchar_t chunk[4096];
    size_t filled = 0;
    while (p < end) {
        uint32_t code = *p;
        size_t more = 0;
        if (code >= 0xC2 && code <= 0xDF) {
            code &= 0x1F;
            more = 1;
        } else if (code >= 0xE0 && code <= 0xEF) {
            code &= 0x0F;
            more = 2;
        } else if (code >= 0xF0 && code <= 0xF4) {
            code &= 0x07;
            more = 3;
        } else if (code >= 0x80) {
            return false;
        }
        if (static_cast<size_t>(end - p) <= more) return false;
        for (size_t i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3Fu);
        }
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += more + 1;
        chunk[filled++] = static_cast<wchar_t>(code);
        if (filled == sizeof(chunk) / sizeof(chunk[0])) {
            out.append(chunk, filled);
            filled = 0;
        }
    }
    out.append(chunk, filled);
    return true;
}

// What wxConvUTF8 makes of the text, decoded in one pass into a string of the
// right size. expat hands over valid UTF-8; anything else goes to wxConvUTF8
// itself.
wxString FromUtf8(char const* text, size_t length) {
    size_t characters = 0;
    for (size_t i = 0; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++characters;
    }
    wxString out;
    out.reserve(characters);
    if (!AppendUtf8(text, length, out)) out = wxString(text, wxConvUTF8, length);
    return out;
}

// A random salt for expat's hashes, drawn once for the process; never 0,
// which would make expat draw its own.
unsigned long HashSalt() {
    static unsigned long const salt = [] {
        std::random_device device;
        unsigned long value = 0;
        while (value == 0) value = (static_cast<unsigned long>(device()) << 32) ^ device();
        return value;
    }();
    return salt;
}

// Puts the text into a node's content or an attribute's value without a copy:
// wxWidgets 3.2 sets them only by copying, and its getters return the members
// themselves, which are not const. Besides the time, a copy of a long value
// would double the memory it takes while it is read.
void MoveInto(wxString const& member, wxString& text) {
    const_cast<wxString&>(member).swap(text);
}

// The tree wxXmlDocument::Load builds, node for node: the same handlers on
// expat, with the same node types, names, contents, attributes in their
// order, line numbers, version, file encoding and document type. Three things
// differ. The whole text goes to expat in one piece, where wxWidgets hands it
// over 1 KiB at a time and expat scans an unfinished token again with each
// piece (quadratic in the length of one attribute value). A text node's
// pieces are gathered and set once, where wxWidgets copies the node's content
// with each piece; values are decoded once and moved into the tree. And the
// white space a text starts with is dropped by the pieces of character data
// expat reads (a run of characters, a line end, a reference), never by where
// a piece of input or expat's 1 KiB of converted text ends.
class CTreeBuilder {
public:
    CTreeBuilder(wxXmlDocument& document, int flags, bool utf16)
        : m_document(document),
          m_parser(XML_ParserCreate(nullptr)),
          m_root(new wxXmlNode(wxXML_DOCUMENT_NODE, wxEmptyString)),
          m_node(m_root),
          m_lastChild(nullptr),
          m_lastAsText(nullptr),
          m_whiteEnd(-1),
          m_removeWhiteOnly((flags & wxXMLDOC_KEEP_WHITESPACE_NODES) == 0),
          m_utf16(utf16),
          m_bigEndian(false),
          m_data(nullptr),
          m_size(0),
          m_encoding("UTF-8") {}

    ~CTreeBuilder() {
        delete m_root;
        if (m_parser) XML_ParserFree(m_parser);
    }

    CTreeBuilder(CTreeBuilder const&) = delete;
    CTreeBuilder& operator=(CTreeBuilder const&) = delete;

    bool Parse(char const* data, size_t size) {
        if (!m_parser) return false;
        m_data = data;
        m_size = size;
        // By the mark or the zero byte that made it UTF-16.
        m_bigEndian = m_utf16 && size >= 2 && ((static_cast<unsigned char>(data[0]) == 0xFE &&
                                                 static_cast<unsigned char>(data[1]) == 0xFF) ||
                                                data[0] == 0);
        // expat asks the system for a new salt for every parser; one of
        // its own for the process keeps its hashes as unpredictable.
        XML_SetHashSalt(m_parser, HashSalt());
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, StartElement, EndElement);
        XML_SetCharacterDataHandler(m_parser, Text);
        XML_SetCdataSectionHandler(m_parser, StartCdata, EndCdata);
        XML_SetCommentHandler(m_parser, Comment);
        XML_SetProcessingInstructionHandler(m_parser, ProcessingInstruction);
        XML_SetDefaultHandler(m_parser, Default);
        XML_SetUnknownEncodingHandler(m_parser, UnknownEncoding, this);
        XML_SetDoctypeDeclHandler(m_parser, StartDoctype, EndDoctype);

        // One piece unless the text is beyond what expat takes at once.
        size_t const largest = INT_MAX / 2;
        bool ok = true;
        do {
            size_t const piece = size < largest ? size : largest;
            size -= piece;
            if (XML_Parse(m_parser, data, static_cast<int>(piece), size == 0) != XML_STATUS_OK) {
                wxString const error(XML_ErrorString(XML_GetErrorCode(m_parser)), *wxConvCurrent);
                wxLogError(wxGetTranslation("XML parsing error: '%s' at line %d"), error,
                           static_cast<int>(XML_GetCurrentLineNumber(m_parser)));
                ok = false;
                break;
            }
            data += piece;
        } while (size > 0);
        if (!ok) return false;

        EndText();
        if (!m_version.empty()) m_document.SetVersion(m_version);
        if (!m_encoding.empty()) m_document.SetFileEncoding(m_encoding);
        m_document.SetDocumentNode(m_root);
        m_root = nullptr;
        return true;
    }

private:
    static CTreeBuilder& Of(void* user) { return *static_cast<CTreeBuilder*>(user); }

    static wxString ToString(char const* text) { return text ? FromUtf8(text, std::strlen(text)) : wxString(); }

    static bool WhiteOnly(char const* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            char const c = text[i];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
        }
        return true;
    }

    int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(m_parser)); }

    // Whether the input at the byte index starts a run of characters, not a
    // reference or a line end: expat hands such a run whole unless it
    // converts it, and then in pieces of 1 KiB that follow each other.
    bool StartsCharacters(XML_Index at) const {
        if (at < 0 || static_cast<size_t>(at) >= m_size) return false;
        size_t const p = static_cast<size_t>(at);
        unsigned int c = static_cast<unsigned char>(m_data[p]);
        if (m_utf16) {
            if (p + 1 >= m_size) return false;
            unsigned int const next = static_cast<unsigned char>(m_data[p + 1]);
            c = m_bigEndian ? (c << 8) | next : (next << 8) | c;
        }
        return c != '&' && c != '\r' && c != '\n';
    }

    void Insert(wxXmlNode* node) {
        m_node->InsertChildAfter(node, m_lastChild);
        m_lastChild = node;
    }

    // The text gathered for the last text or CDATA node becomes its content.
    void EndText() {
        m_white.clear();
        if (m_lastAsText && !m_text.empty()) {
            wxString content = FromUtf8(m_text.data(), m_text.size());
            MoveInto(m_lastAsText->GetContent(), content);
        }
        m_lastAsText = nullptr;
        if (m_text.capacity() > 65536) {
            std::string().swap(m_text);
        } else {
            m_text.clear();
        }
    }

    static void StartElement(void* user, XML_Char const* name, XML_Char const** attributes) {
        CTreeBuilder& self = Of(user);
        self.EndText();
        wxXmlAttribute* first = nullptr;
        wxXmlAttribute* last = nullptr;
        for (XML_Char const** a = attributes; *a; a += 2) {
            wxXmlAttribute* attribute = new wxXmlAttribute(ToString(a[0]), wxString());
            wxString value = ToString(a[1]);
            MoveInto(attribute->GetValue(), value);
            if (last) {
                last->SetNext(attribute);
            } else {
                first = attribute;
            }
            last = attribute;
        }
        wxXmlNode* node = new wxXmlNode(nullptr, wxXML_ELEMENT_NODE, ToString(name), wxEmptyString, first, nullptr,
                                        self.Line());
        self.Insert(node);
        self.m_lastChild = nullptr;
        self.m_node = node;
    }

    static void EndElement(void* user, XML_Char const*) {
        CTreeBuilder& self = Of(user);
        self.EndText();
        self.m_lastChild = self.m_node;
        self.m_node = self.m_node->GetParent();
    }

    // A piece of text: added to the node being gathered, or the start of a
    // new one unless it is white space only (where that is dropped). White
    // pieces of a run of characters are kept back until the run goes on with
    // more than white space, so that the run is kept or dropped whole.
    static void Text(void* user, XML_Char const* text, int length) {
        CTreeBuilder& self = Of(user);
        size_t const count = length > 0 ? static_cast<size_t>(length) : 0;
        if (self.m_lastAsText) {
            self.m_text.append(text, count);
            return;
        }
        if (self.m_removeWhiteOnly) {
            XML_Index const at = XML_GetCurrentByteIndex(self.m_parser);
            bool const characters = self.StartsCharacters(at);
            if (!characters || at != self.m_whiteEnd) self.m_white.clear();
            if (WhiteOnly(text, count)) {
                if (characters) {
                    self.m_white.append(text, count);
                    self.m_whiteEnd = at + XML_GetCurrentByteCount(self.m_parser);
                }
                return;
            }
        }
        wxXmlNode* node = new wxXmlNode(wxXML_TEXT_NODE, L"text", wxEmptyString, self.Line());
        self.Insert(node);
        self.m_lastAsText = node;
        self.m_text.swap(self.m_white);
        self.m_white.clear();
        self.m_text.append(text, count);
    }

    static void StartCdata(void* user) {
        CTreeBuilder& self = Of(user);
        self.EndText();
        wxXmlNode* node = new wxXmlNode(wxXML_CDATA_SECTION_NODE, L"cdata", wxEmptyString, self.Line());
        self.Insert(node);
        self.m_lastAsText = node;
    }

    static void EndCdata(void* user) { Of(user).EndText(); }

    static void Comment(void* user, XML_Char const* data) {
        CTreeBuilder& self = Of(user);
        self.EndText();
        wxXmlNode* node = new wxXmlNode(wxXML_COMMENT_NODE, L"comment", wxEmptyString, self.Line());
        wxString content = ToString(data);
        MoveInto(node->GetContent(), content);
        self.Insert(node);
    }

    static void ProcessingInstruction(void* user, XML_Char const* target, XML_Char const* data) {
        CTreeBuilder& self = Of(user);
        self.EndText();
        wxXmlNode* node = new wxXmlNode(wxXML_PI_NODE, ToString(target), wxEmptyString, self.Line());
        wxString content = ToString(data);
        MoveInto(node->GetContent(), content);
        self.Insert(node);
    }

    static void StartDoctype(void* user, XML_Char const* name, XML_Char const* systemId, XML_Char const* publicId,
                             int) {
        Of(user).m_document.SetDoctype(wxXmlDoctype(ToString(name), ToString(systemId), ToString(publicId)));
    }

    static void EndDoctype(void*) {}

    // The XML declaration's version and encoding, read as wxWidgets reads
    // them: after "version=" and "encoding=", up to the quote that follows.
    static void Default(void* user, XML_Char const* text, int length) {
        if (length <= 6 || std::memcmp(text, "<?xml ", 6) != 0) return;
        CTreeBuilder& self = Of(user);
        wxString const declaration(text, wxConvUTF8, static_cast<size_t>(length));
        int at = declaration.Find(L"encoding=");
        if (at != wxNOT_FOUND && static_cast<size_t>(at) + 9 < declaration.length())
            self.m_encoding = declaration.Mid(at + 10).BeforeFirst(declaration[static_cast<size_t>(at) + 9]);
        at = declaration.Find(L"version=");
        if (at != wxNOT_FOUND && static_cast<size_t>(at) + 8 < declaration.length())
            self.m_version = declaration.Mid(at + 9).BeforeFirst(declaration[static_cast<size_t>(at) + 8]);
    }

    // An encoding expat does not know, byte by byte as wxWidgets' converter
    // reads each byte alone (a byte it cannot read takes the character read
    // before it, as in wxWidgets). A text expat reads in 16-bit units keeps
    // them: expat would otherwise read the rest of it byte by byte, while its
    // check read 16-bit units. The converter reads up to the encoding's NUL,
    // which takes 2 or 4 bytes in some ("UCS-2", "UTF-32BE"): the byte is
    // followed by zero bytes for the widest.
    static int UnknownEncoding(void* user, XML_Char const* name, XML_Encoding* info) {
        if (Of(user).m_utf16) return 0;
        wxCSConv const conv(ToString(name));
        alignas(4) char bytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        wchar_t characters[10] = {0};
        info->map[0] = 0;
        for (int i = 1; i < 256; ++i) {
            bytes[0] = static_cast<char>(i);
            conv.MB2WC(characters, bytes, 2);
            info->map[i] = static_cast<int>(characters[0]);
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return 1;
    }

    wxXmlDocument& m_document;
    XML_Parser m_parser;
    wxXmlNode* m_root;
    wxXmlNode* m_node;
    wxXmlNode* m_lastChild;
    // The text or CDATA node whose text is being gathered, and that text.
    wxXmlNode* m_lastAsText;
    std::string m_text;
    // White space that starts a text, kept back, and the byte index its run
    // of characters goes on at.
    std::string m_white;
    XML_Index m_whiteEnd;
    bool m_removeWhiteOnly;
    bool m_utf16;
    bool m_bigEndian;
    // The input, to tell runs of characters from references and line ends.
    char const* m_data;
    size_t m_size;
    wxString m_encoding;
    wxString m_version;
};

} // namespace

namespace {

// Whether the tree keeps the texts of white space only, which the check then
// counts.
bool KeepsWhiteTexts(int flags) {
    return (flags & wxXMLDOC_KEEP_WHITESPACE_NODES) != 0;
}

// The tree of a text that the check found within its limits.
XmlLoad BuildTree(wxXmlDocument& document, char const* data, size_t size, int flags,
                  zuvo::XmlTextFault const fault) {
    switch (fault) {
    case zuvo::XmlTextFault::TooLarge:
        return XmlLoad::TooLarge;
    case zuvo::XmlTextFault::TooDeep:
        return XmlLoad::TooDeep;
    case zuvo::XmlTextFault::InternalSubset:
        return XmlLoad::InternalSubset;
    case zuvo::XmlTextFault::TooManyNodes:
        return XmlLoad::TooManyNodes;
    case zuvo::XmlTextFault::None:
        break;
    }
    CTreeBuilder builder(document, flags, zuvo::xmlTextInUtf16(data, size));
    return builder.Parse(data ? data : "", data ? size : 0) ? XmlLoad::Loaded : XmlLoad::NotWellFormed;
}

} // namespace

XmlLoad LoadXml(wxXmlDocument& document, char const* data, size_t size, int flags, zuvo::SXmlLimits const& limits,
                size_t* nodes) {
    return BuildTree(document, data, size, flags,
                     zuvo::checkXmlText(data, size, zuvo::XmlReader::Expat, limits, nodes, KeepsWhiteTexts(flags)));
}

XmlLoad LoadXmlFile(wxXmlDocument& document, wxString const& path, int flags, zuvo::SXmlLimits const& limits) {
    std::string bytes;
    bool tooLarge = false;
    if (!ReadWholeFile(path, bytes, limits.maxBytes, tooLarge))
        return tooLarge ? XmlLoad::TooLarge : XmlLoad::Unreadable;
    return LoadXml(document, bytes.data(), bytes.size(), flags, limits);
}

namespace {

wxString SizeText(size_t bytes) {
    if (bytes % (1024 * 1024) == 0)
        return wxString::Format("%llu MiB", static_cast<unsigned long long>(bytes / (1024 * 1024)));
    return wxString::Format("%llu bytes", static_cast<unsigned long long>(bytes));
}

wxString NodesText(size_t nodes) {
    return wxString::Format("%llu elements, attributes and texts", static_cast<unsigned long long>(nodes));
}

} // namespace

wxString XmlLoadProblem(XmlLoad result, zuvo::SXmlLimits const& limits) {
    switch (result) {
    case XmlLoad::Loaded:
        return wxString();
    case XmlLoad::NotWellFormed:
        return "is no well-formed XML";
    case XmlLoad::TooLarge:
        return "is larger than " + SizeText(limits.maxBytes);
    case XmlLoad::TooDeep:
        return wxString::Format("is nested more than %d levels deep", limits.maxDepth);
    case XmlLoad::InternalSubset:
        return "has a document type with an internal subset";
    case XmlLoad::TooManyNodes:
        return "holds more than " + NodesText(limits.maxNodes);
    case XmlLoad::Unreadable:
        break;
    }
    return "cannot be read";
}

bool XmlRefused(XmlLoad result) {
    return result == XmlLoad::TooLarge || result == XmlLoad::TooDeep || result == XmlLoad::InternalSubset ||
           result == XmlLoad::TooManyNodes;
}

CXmlBudget::CXmlBudget(zuvo::SXmlLimits const& total, unsigned long long fileBytes)
    : m_total(total),
      m_fileBytes(fileBytes),
      m_bytesLeft(total.maxBytes),
      m_nodesLeft(total.maxNodes),
      m_spent(XmlLoad::Loaded) {}

XmlLoad CXmlBudget::Load(wxXmlDocument& document, char const* data, size_t size, int flags,
                         zuvo::SXmlLimits const& own) {
    bool const tooLarge = size > own.maxBytes;
    if (!tooLarge && size > m_bytesLeft) m_spent = XmlLoad::TooLarge;
    m_bytesLeft -= std::min(size, m_bytesLeft);
    if (tooLarge) return XmlLoad::TooLarge;
    if (m_spent != XmlLoad::Loaded) return m_spent;
    // Counted within the text's own limits first, so that a text they refuse
    // is told from one the rest refuses.
    size_t nodes = 0;
    zuvo::XmlTextFault const fault =
        zuvo::checkXmlText(data, size, zuvo::XmlReader::Expat, own, &nodes, KeepsWhiteTexts(flags));
    if (fault == zuvo::XmlTextFault::None && nodes > m_nodesLeft) m_spent = XmlLoad::TooManyNodes;
    m_nodesLeft -= std::min(nodes, m_nodesLeft);
    if (m_spent != XmlLoad::Loaded) return m_spent;
    return BuildTree(document, data, size, flags, fault);
}

bool CXmlBudget::TakeCounted(size_t size, size_t nodes, zuvo::SXmlLimits const& own) {
    if (m_spent != XmlLoad::Loaded || size > own.maxBytes || nodes > own.maxNodes || size > m_bytesLeft ||
        nodes > m_nodesLeft)
        return false;
    m_bytesLeft -= size;
    m_nodesLeft -= nodes;
    return true;
}

size_t CXmlBudget::GetBytesFor(zuvo::SXmlLimits const& own) const {
    return std::min(own.maxBytes, m_bytesLeft);
}

void CXmlBudget::TakeStopped(size_t read, zuvo::SXmlLimits const& own) {
    if (m_bytesLeft < own.maxBytes) m_spent = XmlLoad::TooLarge;
    m_bytesLeft -= std::min(read, m_bytesLeft);
}

wxString CXmlBudget::GetProblem() const {
    wxString const file =
        m_fileBytes != 0 ? wxString::Format(", more than XML entries of %llu bytes hold", m_fileBytes) : wxString();
    switch (m_spent) {
    case XmlLoad::TooLarge:
        return "is larger than " + SizeText(m_total.maxBytes) + " in all" + file;
    case XmlLoad::TooManyNodes:
        return "holds more than " + NodesText(m_total.maxNodes) + " in all" + file;
    default:
        return wxString();
    }
}

} // namespace wxutil
