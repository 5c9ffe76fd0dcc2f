#include "graphics/richtext/RichTextXml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureBudget.h"
#include "graphics/richtext/RichTextPicture.h"
#include "wxutil/PictureInput.h"
#include "wxutil/XmlInput.h"

namespace graphics {

namespace {

// ------------------------------------------------------------------ reading

wxFontWeight WeightFromLegacy(int weight) {
    if (weight == 91) return wxFONTWEIGHT_LIGHT;
    if (weight == 92) return wxFONTWEIGHT_BOLD;
    return wxFONTWEIGHT_NORMAL;
}

wxFontStyle StyleFromLegacy(int style) {
    if (style == 93) return wxFONTSTYLE_ITALIC;
    if (style == 94) return wxFONTSTYLE_SLANT;
    return wxFONTSTYLE_NORMAL;
}

// Escaped double quotes of the raw document become references to a marker
// character that the document does not use, so that after parsing a literal
// quote (which the writer puts around pieces) can be told from the text's own.
class CQuoteMarker {
public:
    // The document with the escaped quotes outside CDATA sections, comments
    // and processing instructions rewritten.
    std::string Mark(std::string raw);
    // The text with the marker turned back into a double quote.
    wxString Unmark(wxString text) const {
        if (m_marker != 0) text.Replace(wxString(wxUniChar(m_marker)), "\"");
        return text;
    }
    bool IsMarker(wxUniChar c) const { return m_marker != 0 && c.GetValue() == m_marker; }

private:
    void ChooseMarker(std::string const& raw);
    unsigned m_marker = 0;
};

bool StartsAt(std::string const& text, size_t pos, char const* what) {
    return text.compare(pos, std::char_traits<char>::length(what), what) == 0;
}

// At '&' of a numeric reference: its value and its length, or false.
bool ParseNumericReference(std::string const& text, size_t pos, unsigned long& value, size_t& length) {
    if (!StartsAt(text, pos, "&#")) return false;
    size_t i = pos + 2;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    size_t digitsStart = i;
    value = 0;
    while (i < text.size() && i - digitsStart < 12) {
        char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        ++i;
    }
    if (i == digitsStart || i >= text.size() || text[i] != ';') return false;
    length = i + 1 - pos;
    return true;
}

void CQuoteMarker::ChooseMarker(std::string const& raw) {
    // Private-use characters the document holds, literally or as references.
    std::set<unsigned long> used;
    for (size_t i = 0; i < raw.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if ((c == 0xEE || c == 0xEF) && i + 2 < raw.size()) {
            unsigned long v = ((c & 0x0Ful) << 12) | ((static_cast<unsigned char>(raw[i + 1]) & 0x3Ful) << 6) |
                              (static_cast<unsigned char>(raw[i + 2]) & 0x3Ful);
            used.insert(v);
        } else if (c == '&') {
            unsigned long value = 0;
            size_t length = 0;
            if (ParseNumericReference(raw, i, value, length)) used.insert(value);
        }
    }
    for (unsigned long candidate = 0xE000; candidate <= 0xF8FF; ++candidate) {
        if (used.count(candidate) == 0) {
            m_marker = static_cast<unsigned>(candidate);
            return;
        }
    }
}

std::string CQuoteMarker::Mark(std::string raw) {
    // A document without references (the program's own texts have none
    // but in texts with quotes) needs no marker: nothing is rewritten.
    m_marker = 0;
    if (raw.find("&quot;") == std::string::npos && raw.find("&#") == std::string::npos) return raw;
    ChooseMarker(raw);
    if (m_marker == 0) return raw;
    std::string const reference = "&#" + std::to_string(m_marker) + ";";
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        char const* end = nullptr;
        if (raw[i] == '<') {
            if (StartsAt(raw, i, "<![CDATA[")) end = "]]>";
            else if (StartsAt(raw, i, "<!--")) end = "-->";
            else if (StartsAt(raw, i, "<?")) end = "?>";
        }
        if (end != nullptr) {
            size_t stop = raw.find(end, i + 2);
            stop = stop == std::string::npos ? raw.size() : stop + std::char_traits<char>::length(end);
            out.append(raw, i, stop - i);
            i = stop;
            continue;
        }
        if (raw[i] == '&') {
            if (StartsAt(raw, i, "&quot;")) {
                out += reference;
                i += 6;
                continue;
            }
            unsigned long value = 0;
            size_t length = 0;
            if (ParseNumericReference(raw, i, value, length) && value == '"') {
                out += reference;
                i += length;
                continue;
            }
        }
        out += raw[i++];
    }
    return out;
}

// The attribute names the importer reads, in wcscmp order.
wchar_t const* const attributeNames[] = {
    L"alignment",      L"bgcolor",         L"bulletfont",      L"bulletname",  L"bulletnumber",    L"bulletstyle",
    L"bulletsymbol",   L"bullettext",      L"characterstyle",  L"fontface",    L"fontsize",        L"fontstyle",
    L"fontunderlined", L"fontweight",      L"imagetype",       L"leftindent",  L"leftsubindent",   L"linespacing",
    L"liststyle",      L"outlinelevel",    L"pagebreak",       L"parspacingafter", L"parspacingbefore", L"parstyle",
    L"rightindent",    L"tabs",            L"textcolor",       L"texteffectflags", L"texteffects",  L"url"};
size_t const attributeCount = sizeof(attributeNames) / sizeof(attributeNames[0]);

// The index of the name among attributeNames, or attributeCount.
size_t AttributeIndex(wchar_t const* name) {
    wchar_t const* const* const end = attributeNames + attributeCount;
    wchar_t const* const* found =
        std::lower_bound(attributeNames, end, name, [](wchar_t const* a, wchar_t const* b) { return std::wcscmp(a, b) < 0; });
    return found != end && std::wcscmp(*found, name) == 0 ? static_cast<size_t>(found - attributeNames) : attributeCount;
}

// A node's attributes that the importer reads, found in one pass: the first
// of each name, as wxXmlNode::GetAttribute finds it.
class CNodeAttributes {
public:
    explicit CNodeAttributes(wxXmlNode* node) {
        m_values.fill(nullptr);
        for (wxXmlAttribute* attribute = node->GetAttributes(); attribute != nullptr; attribute = attribute->GetNext()) {
            size_t const index = AttributeIndex(attribute->GetName().wc_str());
            if (index < attributeCount && m_values[index] == nullptr) m_values[index] = &attribute->GetValue();
        }
    }
    // The value of the attribute, which must be one of attributeNames; null
    // when the node has none.
    wxString const* Get(wchar_t const* name) const {
        size_t const index = AttributeIndex(name);
        return index < attributeCount ? m_values[index] : nullptr;
    }

private:
    std::array<wxString const*, attributeCount> m_values;
};

// What wxAtoi makes of the text, without a conversion to the locale's
// character set where the text is ASCII.
int IntOf(wxString const& text) {
    for (wxUniChar c : text) {
        if (c.GetValue() >= 0x80) return wxAtoi(text);
    }
    return static_cast<int>(std::wcstol(text.wc_str(), nullptr, 10));
}

class CImporter {
public:
    CImporter(wxRichTextBuffer& buffer, CQuoteMarker const& marker, bool withinPage, CPictureBudget* pictures,
              size_t mostObjects)
        : m_buffer(buffer), m_marker(marker), m_withinPage(withinPage), m_pictures(pictures),
          m_mostObjects(mostObjects) {}

    void ImportRootChildren(wxXmlNode* root);
    // Why the document holds more than a text may (the import stopped
    // there); empty when it does not.
    wxString BeyondPage() const;
    // The paragraphs and runs built, more than the most when it stopped
    // there.
    size_t GetObjects() const { return m_objects; }

private:
    // Counts what the text gains, its paragraphs and runs among `objects`;
    // false (and the import ends) beyond what a text may hold.
    bool Take(size_t characters, size_t paragraphs, size_t objects);
    void Import(wxXmlNode* node);
    void ImportParagraph(wxXmlNode* node);
    void ImportText(wxXmlNode* node, wxRichTextParagraph* paragraph);
    void ImportSymbol(wxXmlNode* node, wxRichTextParagraph* paragraph);
    void ImportImage(wxXmlNode* node, wxRichTextParagraph* paragraph);
    wxRichTextAttr ReadAttributes(wxXmlNode* node, bool paragraph) const;
    // Present and not empty.
    bool Attribute(CNodeAttributes const& found, wchar_t const* name, wxString& value) const;

    wxRichTextBuffer& m_buffer;
    CQuoteMarker const& m_marker;
    bool m_withinPage;
    // The pictures' budget, when there is one.
    CPictureBudget* m_pictures;
    // Why a picture went beyond it (the import stopped there).
    wxString m_picturesBeyond;
    size_t m_characters = 0;
    size_t m_paragraphs = 0;
    size_t m_mostObjects;
    size_t m_objects = 0;
    bool m_beyond = false;
};

// Why a text of so many characters and paragraphs holds more than a text
// may; empty when it does not.
wxString BeyondPage(size_t characters, size_t paragraphs) {
    if (characters > MaxRichTextCharacters)
        return wxString::Format("holds more than %zu characters, more than a page shows", MaxRichTextCharacters);
    if (paragraphs > MaxRichTextParagraphs)
        return wxString::Format("holds more than %zu paragraphs, more than a page shows", MaxRichTextParagraphs);
    return wxString();
}

wxString CImporter::BeyondPage() const {
    if (!m_picturesBeyond.empty()) return m_picturesBeyond;
    return m_withinPage ? graphics::BeyondPage(m_characters, m_paragraphs) : wxString();
}

bool CImporter::Take(size_t characters, size_t paragraphs, size_t objects) {
    m_characters += characters;
    m_paragraphs += paragraphs;
    m_objects += objects;
    if (m_withinPage && (m_characters > MaxRichTextCharacters || m_paragraphs > MaxRichTextParagraphs)) m_beyond = true;
    if (m_objects > m_mostObjects) m_beyond = true;
    return !m_beyond;
}

bool CImporter::Attribute(CNodeAttributes const& found, wchar_t const* name, wxString& value) const {
    wxString const* const present = found.Get(name);
    if (present == nullptr || present->empty()) return false;
    value = m_marker.Unmark(*present);
    return true;
}

bool ReadColour(wxString const& text, wxColour& colour) {
    if (text.StartsWith(L"#")) {
        if (text.length() != 7) return false;
        unsigned long rgb = 0;
        for (size_t i = 1; i < 7; ++i) {
            if (!wxIsxdigit(text[i])) return false;
        }
        if (!text.Mid(1).ToULong(&rgb, 16)) return false;
        colour = wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    colour = wxColour(text);
    return true;
}

wxRichTextAttr CImporter::ReadAttributes(wxXmlNode* element, bool paragraph) const {
    CNodeAttributes const node(element);
    wxRichTextAttr attr;
    wxString value;

    // The font parts present, and a font of 12 points, normal style and
    // weight, not underlined and without face in which they are set.
    wxString face, style, size, weight, underlined;
    long fontFlags = 0;
    if (Attribute(node, L"fontface", face)) fontFlags |= wxTEXT_ATTR_FONT_FACE;
    if (Attribute(node, L"fontstyle", style)) fontFlags |= wxTEXT_ATTR_FONT_ITALIC;
    if (Attribute(node, L"fontsize", size)) fontFlags |= wxTEXT_ATTR_FONT_POINT_SIZE;
    if (Attribute(node, L"fontweight", weight)) fontFlags |= wxTEXT_ATTR_FONT_WEIGHT;
    if (Attribute(node, L"fontunderlined", underlined)) fontFlags |= wxTEXT_ATTR_FONT_UNDERLINE;
    if (fontFlags != 0) {
        attr.SetFontSize(size.empty() ? 12 : IntOf(size));
        attr.SetFontStyle(style.empty() ? wxFONTSTYLE_NORMAL : StyleFromLegacy(IntOf(style)));
        attr.SetFontWeight(weight.empty() ? wxFONTWEIGHT_NORMAL : WeightFromLegacy(IntOf(weight)));
        attr.SetFontUnderlined(!underlined.empty() && IntOf(underlined) != 0);
        attr.SetFontFaceName(face);
    }
    attr.SetFlags(fontFlags);

    wxColour colour;
    if (Attribute(node, L"textcolor", value) && ReadColour(value, colour)) attr.SetTextColour(colour);
    if (Attribute(node, L"bgcolor", value) && ReadColour(value, colour)) attr.SetBackgroundColour(colour);
    if (Attribute(node, L"characterstyle", value)) attr.SetCharacterStyleName(value);
    if (Attribute(node, L"texteffects", value)) attr.SetTextEffects(IntOf(value));
    if (Attribute(node, L"texteffectflags", value)) attr.SetTextEffectFlags(IntOf(value));
    if (Attribute(node, L"url", value)) attr.SetURL(value);

    if (!paragraph) return attr;

    if (Attribute(node, L"alignment", value)) {
        int alignment = IntOf(value);
        // Numbers outside the alignments are the default alignment.
        if (alignment < wxTEXT_ALIGNMENT_DEFAULT || alignment > wxTEXT_ALIGNMENT_JUSTIFIED)
            alignment = wxTEXT_ALIGNMENT_DEFAULT;
        attr.SetAlignment(static_cast<wxTextAttrAlignment>(alignment));
    }
    wxString left, subLeft;
    bool hasLeft = Attribute(node, L"leftindent", left);
    bool hasSubLeft = Attribute(node, L"leftsubindent", subLeft);
    if (hasLeft || hasSubLeft) attr.SetLeftIndent(hasLeft ? IntOf(left) : 0, hasSubLeft ? IntOf(subLeft) : 0);
    if (Attribute(node, L"rightindent", value)) attr.SetRightIndent(IntOf(value));
    if (Attribute(node, L"parspacingafter", value)) attr.SetParagraphSpacingAfter(IntOf(value));
    if (Attribute(node, L"parspacingbefore", value)) attr.SetParagraphSpacingBefore(IntOf(value));
    if (Attribute(node, L"linespacing", value)) attr.SetLineSpacing(IntOf(value));
    if (Attribute(node, L"bulletstyle", value)) attr.SetBulletStyle(IntOf(value));
    if (Attribute(node, L"bulletnumber", value)) attr.SetBulletNumber(IntOf(value));
    if (Attribute(node, L"bulletsymbol", value)) {
        int code = IntOf(value);
        // A code that is no character gives an empty bullet text.
        attr.SetBulletText(code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)
                               ? wxString(wxUniChar(static_cast<wxUint32>(code)))
                               : wxString());
    }
    if (Attribute(node, L"bullettext", value)) attr.SetBulletText(value);
    if (Attribute(node, L"bulletfont", value)) attr.SetBulletFont(value);
    if (Attribute(node, L"bulletname", value)) attr.SetBulletName(value);
    if (Attribute(node, L"parstyle", value)) attr.SetParagraphStyleName(value);
    if (Attribute(node, L"liststyle", value)) attr.SetListStyleName(value);
    if (Attribute(node, L"tabs", value)) {
        wxArrayInt tabs;
        wxStringTokenizer pieces(value, ",");
        while (pieces.HasMoreTokens()) tabs.Add(IntOf(pieces.GetNextToken()));
        attr.SetTabs(tabs);
    }
    if (Attribute(node, L"pagebreak", value)) attr.SetPageBreak(IntOf(value) != 0);
    if (Attribute(node, L"outlinelevel", value)) attr.SetOutlineLevel(IntOf(value));
    return attr;
}

bool IsContent(wxXmlNode const* node) {
    return node->GetType() == wxXML_TEXT_NODE || node->GetType() == wxXML_CDATA_SECTION_NODE;
}

void CImporter::ImportText(wxXmlNode* node, wxRichTextParagraph* paragraph) {
    wxString text;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (!IsContent(child)) continue;
        wxString piece = child->GetContent();
        if (!piece.empty() && piece.Last() == '\n') piece.RemoveLast();
        // Only the writer's own quotes are literal; the text's are escaped.
        if (!piece.empty() && piece[0] == '"') piece.erase(0, 1);
        if (!piece.empty() && piece.Last() == '"') piece.RemoveLast();
        text += m_marker.Unmark(piece);
    }
    if (!Take(text.length(), 0, 1)) return;
    wxRichTextAttr attr = ReadAttributes(node, false);
    paragraph->AppendChild(new wxRichTextPlainText(text, paragraph, &attr));
}

void CImporter::ImportSymbol(wxXmlNode* node, wxRichTextParagraph* paragraph) {
    wxString content;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (IsContent(child)) content += child->GetContent();
    }
    int code = IntOf(content);
    // The writer writes control characters only; anything else is no symbol.
    if (code < 1 || code > 31) return;
    if (!Take(1, 0, 1)) return;
    wxRichTextAttr attr = ReadAttributes(node, false);
    paragraph->AppendChild(
        new wxRichTextPlainText(wxString(wxUniChar(static_cast<wxUint32>(code))), paragraph, &attr));
}

void CImporter::ImportImage(wxXmlNode* node, wxRichTextParagraph* paragraph) {
    int type = wxBITMAP_TYPE_PNG;
    wxString value;
    if (Attribute(CNodeAttributes(node), L"imagetype", value)) type = IntOf(value);
    // Numbers outside the bitmap types are no type.
    if (type < wxBITMAP_TYPE_INVALID || type > wxBITMAP_TYPE_ANY) type = wxBITMAP_TYPE_INVALID;
    wxString data;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != L"data") continue;
        for (wxXmlNode* content = child->GetChildren(); content != nullptr; content = content->GetNext()) {
            if (IsContent(content)) data = content->GetContent();
        }
    }
    if (data.empty()) return;
    // wxWidgets asserts at anything but pairs of hex digits, and reads only
    // upper-case letters right: other data are no picture.
    if (data.length() % 2 != 0) return;
    std::string hex;
    hex.reserve(data.length());
    for (wxUniChar c : data) {
        wxUniChar::value_type const code = c.GetValue();
        if (code >= 'a' && code <= 'f') {
            hex += static_cast<char>(code - 'a' + 'A');
        } else if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'F')) {
            hex += static_cast<char>(code);
        } else {
            return;
        }
    }
    wxMemoryInputStream stream(hex.data(), hex.length());
    CRichTextPicture* image = new CRichTextPicture(paragraph);
    wxRichTextImageBlock& block = image->GetImageBlock();
    block.ReadHex(stream, static_cast<int>(hex.length()), static_cast<wxBitmapType>(type));
    // A picture that would not be decoded (bytes of another type than the
    // one named, a header declaring too much, a PNG chunk past the data) is
    // dropped like one without data.
    unsigned char const* held = static_cast<unsigned char const*>(block.GetData());
    auto bytes = std::make_shared<std::vector<char>>(held, held + block.GetDataSize());
    PictureRef const picture = CPicture::OfBytes(bytes, block.GetImageType());
    if (!picture || !picture->Decodes()) {
        delete image;
        return;
    }
    if (!Take(0, 0, 1)) {
        delete image;
        return;
    }
    // It counts with the file's pictures, once for the same bytes.
    wxSize const size = picture->GetSize();
    if (m_pictures != nullptr && !m_pictures->Take(picture->GetId(), size)) {
        m_picturesBeyond = wxString::Format("holds a picture of %d x %d pixels that ", size.x, size.y) +
                           wxString::FromUTF8(m_pictures->Beyond());
        m_beyond = true;
        delete image;
        return;
    }
    image->SetPicture(picture);
    paragraph->AppendChild(image);
}

void CImporter::ImportParagraph(wxXmlNode* node) {
    if (!Take(0, 1, 1)) return;
    wxRichTextParagraph* paragraph = new wxRichTextParagraph(&m_buffer);
    paragraph->SetAttributes(ReadAttributes(node, true));
    m_buffer.AppendChild(paragraph);
    for (wxXmlNode* child = node->GetChildren(); child != nullptr && !m_beyond; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString const& name = child->GetName();
        if (name == L"text") ImportText(child, paragraph);
        else if (name == L"symbol") ImportSymbol(child, paragraph);
        else if (name == L"image") ImportImage(child, paragraph);
    }
    // The layout expects every paragraph to hold a run.
    if (paragraph->GetChildCount() == 0 && Take(0, 0, 1))
        paragraph->AppendChild(new wxRichTextPlainText(wxEmptyString, paragraph));
}

void CImporter::ImportRootChildren(wxXmlNode* root) {
    for (wxXmlNode* child = root->GetChildren(); child != nullptr && !m_beyond; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() == L"richtext-version") continue;
        Import(child);
    }
}

// Depth first in document order, without recursion: nesting comes from outside.
void CImporter::Import(wxXmlNode* top) {
    std::vector<wxXmlNode*> pending(1, top);
    while (!pending.empty() && !m_beyond) {
        wxXmlNode* node = pending.back();
        pending.pop_back();
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        wxString const& name = node->GetName();
        if (name == L"paragraph") {
            ImportParagraph(node);
            continue;
        }
        if (name == L"stylesheet") continue;
        if (name == L"paragraphlayout") {
            wxString partial;
            if (node->GetAttribute(L"partialparagraph", &partial) && partial == L"true") m_buffer.SetPartialParagraph(true);
        }
        std::vector<wxXmlNode*> children;
        for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// wxInputStream::Read clears all the room it is given before it reads: the
// room asked for follows the size the stream knows, where it knows one.
std::string ReadAll(wxInputStream& stream) {
    std::string raw;
    size_t piece = std::min<size_t>(std::max<size_t>(stream.GetSize() + 1, 4096), 65536);
    while (true) {
        size_t const at = raw.size();
        raw.resize(at + piece);
        stream.Read(&raw[at], piece);
        size_t const got = stream.LastRead();
        raw.resize(at + got);
        if (got == 0) break;
        piece = got < piece ? 4096 : std::min<size_t>(2 * piece, 65536);
    }
    return raw;
}

} // namespace

wxString RichTextBeyondPage(wxRichTextBuffer const& buffer) {
    size_t paragraphs = 0;
    size_t characters = 0;
    for (wxRichTextObject* child : buffer.GetChildren()) {
        wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(child);
        if (paragraph == nullptr) continue;
        ++paragraphs;
        for (wxRichTextObject* piece : paragraph->GetChildren()) {
            if (wxRichTextPlainText* run = dynamic_cast<wxRichTextPlainText*>(piece)) characters += run->GetText().length();
        }
    }
    return BeyondPage(characters, paragraphs);
}

bool LoadRichTextXML(wxRichTextBuffer& buffer, wxInputStream& stream, wxutil::CXmlBudget* budget,
                     wxString* refusal, CPictureBudget* pictures) {
    if (refusal != nullptr) refusal->clear();
    if (!stream.IsOk()) return false;
    std::string const raw = ReadAll(stream);
    return LoadRichTextXML(buffer, raw.data(), raw.size(), budget, refusal, pictures);
}

bool LoadRichTextXML(wxRichTextBuffer& buffer, char const* data, size_t size, wxutil::CXmlBudget* budget,
                     wxString* refusal, CPictureBudget* pictures, size_t* objects) {
    if (refusal != nullptr) refusal->clear();
    size_t const mostObjects = objects != nullptr ? *objects : SIZE_MAX;
    if (objects != nullptr) *objects = 0;
    buffer.ResetAndClearCommands();
    buffer.Clear();

    CQuoteMarker marker;
    std::string const document = marker.Mark(std::string(data, size));
    wxXmlDocument xml;
    bool parsed;
    {
        // A broken document is the caller's answer, not a message to the user.
        wxLogNull quiet;
        int const flags = wxXMLDOC_KEEP_WHITESPACE_NODES;
        wxutil::XmlLoad const loaded =
            budget != nullptr ? budget->Load(xml, document.data(), document.size(), flags, RichTextXmlLimits)
                              : wxutil::LoadXml(xml, document.data(), document.size(), flags, RichTextXmlLimits);
        parsed = loaded == wxutil::XmlLoad::Loaded;
        if (refusal != nullptr && wxutil::XmlRefused(loaded) && (budget == nullptr || !budget->IsSpent()))
            *refusal = wxutil::XmlLoadProblem(loaded, RichTextXmlLimits);
    }
    bool ok = false;
    if (!parsed) {
        buffer.ResetAndClearCommands();
    } else if (xml.GetRoot() != nullptr && xml.GetRoot()->GetName() == L"richtext") {
        CImporter importer(buffer, marker, budget != nullptr, pictures, mostObjects);
        importer.ImportRootChildren(xml.GetRoot());
        wxString const beyond = importer.BeyondPage();
        bool const tooMany = importer.GetObjects() > mostObjects;
        if (objects != nullptr) *objects = importer.GetObjects();
        ok = beyond.empty() && !tooMany;
        if (!ok) {
            // Nothing of a text beyond what a page shows is kept.
            buffer.ResetAndClearCommands();
            buffer.Clear();
            if (refusal != nullptr && !tooMany) *refusal = beyond;
        }
    }
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    return ok;
}

CRichTextXMLHandler::CRichTextXMLHandler() : wxRichTextFileHandler("XML", "xml", wxRICHTEXT_TYPE_XML) {}

bool CRichTextXMLHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) {
    return buffer != nullptr && LoadRichTextXML(*buffer, stream);
}

bool CRichTextXMLHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) {
    return buffer != nullptr && SaveRichTextXML(*buffer, stream);
}

} // namespace graphics
