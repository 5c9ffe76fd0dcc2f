// Rich texts written in the older "richtext" dialect, byte for byte.
#include "graphics/richtext/RichTextXml.h"

#include <string>

#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>

#include "graphics/text/XmlProperty.h"

namespace graphics {

namespace {

// Ends in a line break of its own, which the root's start tag lacks: Indent puts the break before
// each element instead.
char const declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
char const rootStart[] = "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">";

// Starts a new line and then indents it, so callers write it before a tag. Level 2 gives a line
// break and four blanks.
void Indent(std::string& out, int level) {
    out += '\n';
    out.append(static_cast<size_t>(2 * level), ' ');
}

void AppendNumber(std::string& out, long long value) {
    out += std::to_string(value);
}

// UTF-8 with the four markup characters as entities; characters XML cannot
// hold are left out.
void AppendAttributeValue(std::string& out, wxString const& value) {
    // Needs a name of its own: the UTF-8 buffer taken from it may point into the string's storage,
    // so the string must live as long as the loop.
    wxString const kept = XmlText(value);
    wxScopedCharBuffer utf8 = kept.utf8_str();
    // Going byte by byte is enough, since the bytes of a longer UTF-8 sequence are 0x80 or above
    // and cannot match a markup character.
    for (size_t i = 0; i < utf8.length(); ++i) {
        char c = utf8.data()[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
}

// The leading blank lets callers add attributes straight after the element's name, in any number,
// none included.
void AddAttribute(std::string& out, char const* name, wxString const& value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendAttributeValue(out, value);
    out += '"';
}

void AddAttribute(std::string& out, char const* name, long long value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

// High digit first and in capitals, two digits even for small values: 10 gives "0A". Bits above
// the lowest eight are dropped.
void AppendHexByte(std::string& out, unsigned value) {
    static char const digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

// Red 255, green 128, blue 0 gives "#FF8000". Transparency is not kept.
wxString ColourText(wxColour const& colour) {
    std::string text = "#";
    AppendHexByte(text, colour.Red());
    AppendHexByte(text, colour.Green());
    AppendHexByte(text, colour.Blue());
    return wxString(text);
}

// The older font weights: 90 normal, 91 light, 92 bold.
int LegacyWeight(int weight) {
    // The invalid weight is lower than the light one, so it has to be tested first or it would
    // come out as 91. Weights between light and semibold, such as 400 or 500, fall through to 90.
    if (weight == wxFONTWEIGHT_INVALID) return 90;
    if (weight <= wxFONTWEIGHT_LIGHT) return 91;
    if (weight >= wxFONTWEIGHT_SEMIBOLD) return 92;
    return 90;
}

// Writes only what the attributes have set, in a fixed order. CStoredRichText shares the parts
// around a run by comparing their bytes, so a changed order or format would also part new texts
// from stored ones in the same style.
void AddCharacterAttributes(std::string& out, wxRichTextAttr const& attr) {
    if (attr.HasTextColour() && attr.GetTextColour().IsOk()) AddAttribute(out, "textcolor", ColourText(attr.GetTextColour()));
    if (attr.HasBackgroundColour() && attr.GetBackgroundColour().IsOk())
        AddAttribute(out, "bgcolor", ColourText(attr.GetBackgroundColour()));
    if (attr.HasFontPointSize()) AddAttribute(out, "fontsize", attr.GetFontSize());
    if (attr.HasFontItalic()) AddAttribute(out, "fontstyle", static_cast<int>(attr.GetFontStyle()));
    if (attr.HasFontWeight()) AddAttribute(out, "fontweight", LegacyWeight(attr.GetFontWeight()));
    // A set 0 is written too, as it differs from an attribute that is not set: a run can turn off
    // what its paragraph turns on. Only whether there is an underline is kept, not its kind.
    if (attr.HasFontUnderlined()) AddAttribute(out, "fontunderlined", attr.GetFontUnderlined() ? 1 : 0);
    if (attr.HasFontFaceName()) AddAttribute(out, "fontface", attr.GetFontFaceName());
    // The two belong together: the flags tell which bits of the effects count.
    if (attr.HasTextEffects()) {
        AddAttribute(out, "texteffects", attr.GetTextEffects());
        AddAttribute(out, "texteffectflags", attr.GetTextEffectFlags());
    }
    if (!attr.GetCharacterStyleName().empty()) AddAttribute(out, "characterstyle", attr.GetCharacterStyleName());
    if (attr.HasURL()) AddAttribute(out, "url", attr.GetURL());
}

void AddParagraphAttributes(std::string& out, wxRichTextAttr const& attr) {
    if (attr.HasAlignment()) AddAttribute(out, "alignment", static_cast<int>(attr.GetAlignment()));
    // One flag stands for both indents, so they are written as a pair.
    if (attr.HasLeftIndent()) {
        AddAttribute(out, "leftindent", attr.GetLeftIndent());
        AddAttribute(out, "leftsubindent", attr.GetLeftSubIndent());
    }
    if (attr.HasRightIndent()) AddAttribute(out, "rightindent", attr.GetRightIndent());
    if (attr.HasParagraphSpacingAfter()) AddAttribute(out, "parspacingafter", attr.GetParagraphSpacingAfter());
    if (attr.HasParagraphSpacingBefore()) AddAttribute(out, "parspacingbefore", attr.GetParagraphSpacingBefore());
    if (attr.HasLineSpacing()) AddAttribute(out, "linespacing", attr.GetLineSpacing());
    if (attr.HasBulletStyle()) AddAttribute(out, "bulletstyle", attr.GetBulletStyle());
    if (attr.HasBulletNumber()) AddAttribute(out, "bulletnumber", attr.GetBulletNumber());
    if (attr.HasBulletText()) {
        wxString const& text = attr.GetBulletText();
        // A symbol bullet is written as the code of its first character, so "*" gives
        // bulletsymbol="42" and further characters are dropped. The test for empty text guards
        // text[0]; an empty symbol goes out as an empty bullettext.
        if (!text.empty() && (attr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL) != 0)
            AddAttribute(out, "bulletsymbol", static_cast<long long>(text[0].GetValue()));
        else
            AddAttribute(out, "bullettext", text);
        AddAttribute(out, "bulletfont", attr.GetBulletFont());
    }
    if (attr.HasBulletName()) AddAttribute(out, "bulletname", attr.GetBulletName());
    if (!attr.GetParagraphStyleName().empty()) AddAttribute(out, "parstyle", attr.GetParagraphStyleName());
    if (!attr.GetListStyleName().empty()) AddAttribute(out, "liststyle", attr.GetListStyleName());
    if (attr.HasTabs()) {
        std::string tabs;
        wxArrayInt const& positions = attr.GetTabs();
        // Positions 100, 200 and 300 give "100,200,300"; tabs that are set but hold no position
        // give an empty value.
        for (size_t i = 0; i < positions.GetCount(); ++i) {
            if (i > 0) tabs += ',';
            AppendNumber(tabs, positions[i]);
        }
        AddAttribute(out, "tabs", wxString(tabs));
    }
    if (attr.HasPageBreak()) AddAttribute(out, "pagebreak", 1);
    if (attr.HasOutlineLevel()) AddAttribute(out, "outlinelevel", attr.GetOutlineLevel());
}

// Text content is ASCII: markup characters and everything above 127 as
// references. A character XML cannot hold (U+FFFE, U+FFFF, a lone surrogate)
// is left out: a reference to it would make the whole text unreadable.
void AppendTextContent(std::string& out, wxString const& text) {
    for (wxUniChar c : text) {
        wxUniChar::value_type v = c.GetValue();
        if (!IsXmlChar(v)) continue;
        switch (v) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Decimal references, so é becomes "&#233;". CStoredRichText's Unescape reads decimal
            // digits only, so hexadecimal ones would keep a text from being stored in parts.
            if (v > 127) {
                out += "&#";
                AppendNumber(out, v);
                out += ';';
            } else {
                out += static_cast<char>(v);
            }
            break;
        }
    }
}

void AppendPieceContent(std::string& out, wxString const& piece) {
    // A blank at either edge would be lost to readers that trim.
    bool quoted = !piece.empty() && (piece[0] == ' ' || piece.Last() == ' ');
    // The marks stay apart from the text's own quotes, which go out as "&quot;": the piece " a"
    // with its leading blank is written as a bare quote, blank, a, bare quote.
    if (quoted) out += '"';
    AppendTextContent(out, piece);
    if (quoted) out += '"';
}

// No line break or indent goes between the tags, because it would become part of the text.
void WriteTextPiece(std::string& out, int level, wxRichTextAttr const& attr, wxString const& piece) {
    Indent(out, level);
    out += "<text";
    AddCharacterAttributes(out, attr);
    out += '>';
    AppendPieceContent(out, piece);
    out += "</text>";
}

// XML 1.0 cannot hold these control characters even as references, so they get elements of their
// own that give their number. Tab, line feed and carriage return are allowed and stay in the text.
bool IsSymbol(wxUniChar::value_type c) {
    return c < 32 && c != 9 && c != 10 && c != 13;
}

// Splits the run at its symbols, each piece repeating the run's attributes. "ab", character 29,
// "cd" becomes a text "ab", a symbol 29 and a text "cd".
void WriteRun(std::string& out, int level, wxRichTextPlainText const& run) {
    wxString const& text = run.GetText();
    wxRichTextAttr const& attr = run.GetAttributes();
    size_t const length = text.length();
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        wxUniChar::value_type c = text[i].GetValue();
        if (!IsSymbol(c)) continue;
        // Tests i and not the piece's length: a symbol at the very start has no text before it,
        // while two adjacent symbols have an empty text element between them. The document's bytes
        // depend on this.
        if (i > 0) WriteTextPiece(out, level, attr, text.Mid(start, i - start));
        Indent(out, level);
        out += "<symbol";
        AddCharacterAttributes(out, attr);
        out += '>';
        AppendNumber(out, c);
        out += "</symbol>";
        start = i + 1;
    }
    // A run that is empty or ends in a symbol adds no further text element.
    if (start < length) WriteTextPiece(out, level, attr, text.Mid(start));
}

void WriteImage(std::string& out, int level, wxRichTextImage& image) {
    wxRichTextImageBlock& block = image.GetImageBlock();
    Indent(out, level);
    out += "<image";
    if (block.IsOk()) AddAttribute(out, "imagetype", static_cast<int>(block.GetImageType()));
    out += '>';
    Indent(out, level + 1);
    out += "<data>";
    unsigned char const* data = block.GetData();
    // The block's bytes go out as they are held, two digits each, so a picture takes twice its
    // size here. Without data the element stays, but empty.
    for (size_t i = 0; data != nullptr && i < block.GetDataSize(); ++i) AppendHexByte(out, data[i]);
    out += "</data>";
    Indent(out, level);
    out += "</image>";
}

void WriteParagraph(std::string& out, int level, wxRichTextParagraph const& paragraph) {
    Indent(out, level);
    out += "<paragraph";
    AddCharacterAttributes(out, paragraph.GetAttributes());
    AddParagraphAttributes(out, paragraph.GetAttributes());
    out += '>';
    for (wxRichTextObject* child : paragraph.GetChildren()) {
        // Children of other kinds are left out of the document.
        if (wxRichTextPlainText* run = dynamic_cast<wxRichTextPlainText*>(child)) WriteRun(out, level + 1, *run);
        else if (wxRichTextImage* image = dynamic_cast<wxRichTextImage*>(child)) WriteImage(out, level + 1, *image);
    }
    Indent(out, level);
    out += "</paragraph>";
}

} // namespace

// Checks the whole text before appending anything, which keeps `out` unchanged on refusal. It is
// stricter than WriteRun, which keeps a tab within a text element. WithText puts the result
// between the stored parts of another document, so it must go through the same AppendPieceContent
// as WriteTextPiece.
bool AppendRichTextRun(std::string& out, wxString const& text) {
    if (text.empty()) return false;
    for (wxUniChar c : text) {
        wxUniChar::value_type const v = c.GetValue();
        if (v < 32 || !IsXmlChar(v)) return false;
    }
    AppendPieceContent(out, text);
    return true;
}

void WriteRichTextXML(wxRichTextBuffer const& buffer, std::string& out) {
    // Replaces the old content but keeps the string's room, which callers that reuse one string
    // rely on.
    out.assign(declaration);
    out += rootStart;
    Indent(out, 1);
    out += "<paragraphlayout";
    AddCharacterAttributes(out, buffer.GetAttributes());
    AddParagraphAttributes(out, buffer.GetAttributes());
    // Written only when set; there is no "false" form.
    if (buffer.GetPartialParagraph()) AddAttribute(out, "partialparagraph", wxString("true"));
    out += '>';
    for (wxRichTextObject* child : buffer.GetChildren()) {
        if (wxRichTextParagraph* paragraph = dynamic_cast<wxRichTextParagraph*>(child)) WriteParagraph(out, 2, *paragraph);
    }
    Indent(out, 1);
    out += "</paragraphlayout>";
    out += "\n</richtext>\n";
}

bool SaveRichTextXML(wxRichTextBuffer const& buffer, wxOutputStream& stream) {
    if (!stream.IsOk()) return false;
    // Room kept from one text to the next: a save writes thousands of them,
    // and growing a string anew for each took a good part of it.
    static thread_local std::string out;
    // The document is built whole in memory and then goes out in one write. As the string belongs
    // to the thread, saves on several threads do not mix, and what an earlier text left in it is
    // replaced here.
    WriteRichTextXML(buffer, out);
    stream.Write(out.data(), out.size());
    // A text with pictures does not keep its room.
    if (out.capacity() > (1u << 20)) std::string().swap(out);
    return true;
}

} // namespace graphics
