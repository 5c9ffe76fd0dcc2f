/*
 * Encodes a UTF-8 XML document's strings by hand into a small buffer, after a first pass over the
 * tree has found only nodes and characters it can write. That pass has to end before the first
 * byte goes out, since a stream already begun can't be handed to wxXmlDocument::Save. SaveXml
 * picks between the two ways, writes the declaration and sends each top-level node through
 * CWriter. A failed write doesn't stop the walk; it shows in what Finish returns.
 */
#include "wxutil/XmlOutput.h"

#include <string>

namespace wxutil {

namespace {

// Whether UTF-8 encodes every character of the text (no NUL, which the
// converter treats apart, and no surrogate).
bool Encodable(wxString const& text) {
    for (wxString::const_iterator at = text.begin(); at != text.end(); ++at) {
        wxUniChar::value_type const c = (*at).GetValue();
        // Where wxString holds UTF-16, a character above U+FFFF arrives as two surrogates, so a
        // document with one goes to Save.
        if (c == 0 || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return false;
    }
    return true;
}

// Whether every node under `node` is one this writer writes as Save does.
bool Writable(wxXmlNode const* node) {
    // Siblings are taken by the loop and children by recursion, so the stack grows with nesting,
    // not with the number of nodes.
    for (; node != nullptr; node = node->GetNext()) {
        switch (node->GetType()) {
        case wxXML_TEXT_NODE:
            if (node->GetNoConversion()) return false;
            [[fallthrough]];
        case wxXML_CDATA_SECTION_NODE:
        case wxXML_COMMENT_NODE:
            if (!Encodable(node->GetContent())) return false;
            break;
        case wxXML_PI_NODE:
            if (!Encodable(node->GetName()) || !Encodable(node->GetContent())) return false;
            break;
        case wxXML_ELEMENT_NODE:
            if (!Encodable(node->GetName())) return false;
            for (wxXmlAttribute const* attribute = node->GetAttributes(); attribute != nullptr;
                 attribute = attribute->GetNext())
                if (!Encodable(attribute->GetName()) || !Encodable(attribute->GetValue())) return false;
            if (!Writable(node->GetChildren())) return false;
            break;
        default:
            // One such node anywhere sends the whole document to Save; CWriter::Node relies on
            // this, as it writes nothing for a kind it doesn't know.
            return false;
        }
    }
    return true;
}

// Takes only what Encodable and Writable have accepted: Text encodes without checking, so a
// surrogate or NUL would go out as it is.
class CWriter {
public:
    CWriter(wxOutputStream& stream, int indentstep, std::string const& eol)
        : m_stream(stream), m_step(indentstep), m_eol(eol), m_ok(true) {
        m_buffer.reserve(Piece + 64);
    }

    void Ascii(char const* text) { m_buffer += text; Flush(false); }
    void Bytes(std::string const& text) { m_buffer += text; Flush(false); }

    // The text in UTF-8; escaped as Save escapes a text or a value.
    void Text(wxString const& text, bool escaped, bool value) {
        for (wxString::const_iterator at = text.begin(); at != text.end(); ++at) {
            wxUniChar::value_type const c = (*at).GetValue();
            if (escaped) {
                char const* entity = nullptr;
                switch (c) {
                case '<': entity = "&lt;"; break;
                case '>': entity = "&gt;"; break;
                case '&': entity = "&amp;"; break;
                // Escaped in texts and values alike, because an XML parser turns a bare carriage
                // return into a line feed.
                case '\r': entity = "&#xD;"; break;
                // Values stand between double quotes, so a quote would end them, and a parser
                // reads a bare tab or line feed in a value as a space. In a text the entity stays
                // null and the character is encoded below.
                case '"': entity = value ? "&quot;" : nullptr; break;
                case '\t': entity = value ? "&#x9;" : nullptr; break;
                case '\n': entity = value ? "&#xA;" : nullptr; break;
                default: break;
                }
                if (entity != nullptr) {
                    m_buffer += entity;
                    continue;
                }
            }
            if (c < 0x80) {
                m_buffer += static_cast<char>(c);
            } else if (c < 0x800) {
                m_buffer += static_cast<char>(0xC0 | (c >> 6));
                m_buffer += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                // For example U+20AC: the top 4 bits give E2, the middle 6 give 82 and the low 6
                // give AC.
                m_buffer += static_cast<char>(0xE0 | (c >> 12));
                m_buffer += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                m_buffer += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                m_buffer += static_cast<char>(0xF0 | (c >> 18));
                m_buffer += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                m_buffer += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                m_buffer += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        // Checked once per text, so a long text is gathered whole and leaves in one write larger
        // than Piece.
        Flush(false);
    }

    // The indent must not be negative, since the cast would make it a huge count; Node calls this
    // only when the step is 0 or more.
    void Indentation(int indent) {
        m_buffer += m_eol;
        m_buffer.append(static_cast<size_t>(indent), ' ');
        Flush(false);
    }

    void Node(wxXmlNode const* node, int indent) {
        switch (node->GetType()) {
        case wxXML_CDATA_SECTION_NODE:
            Ascii("<![CDATA[");
            Text(node->GetContent(), false, false);
            Ascii("]]>");
            break;
        case wxXML_TEXT_NODE:
            Text(node->GetContent(), true, false);
            break;
        case wxXML_ELEMENT_NODE: {
            Ascii("<");
            Text(node->GetName(), false, false);
            for (wxXmlAttribute const* attribute = node->GetAttributes(); attribute != nullptr;
                 attribute = attribute->GetNext()) {
                Ascii(" ");
                Text(attribute->GetName(), false, false);
                Ascii("=\"");
                Text(attribute->GetValue(), true, true);
                Ascii("\"");
            }
            wxXmlNode const* child = node->GetChildren();
            if (child == nullptr) {
                Ascii("/>");
                break;
            }
            Ascii(">");
            wxXmlNode const* last = nullptr;
            for (; child != nullptr; child = child->GetNext()) {
                // A text child gets no line break before it. With a step of 2, an element a
                // holding "x" and an empty b gives <a>x, a new line with two spaces and <b/>, then
                // a new line and </a>.
                if (m_step >= 0 && child->GetType() != wxXML_TEXT_NODE) Indentation(indent + m_step);
                // With a negative step the indent sinks below zero on the way down, which is
                // harmless because it is then never used.
                Node(child, indent + m_step);
                last = child;
            }
            // An element without children has left the switch above, so last is not null here.
            if (m_step >= 0 && last->GetType() != wxXML_TEXT_NODE) Indentation(indent);
            Ascii("</");
            Text(node->GetName(), false, false);
            Ascii(">");
            break;
        }
        case wxXML_COMMENT_NODE:
            Ascii("<!--");
            Text(node->GetContent(), false, false);
            Ascii("-->");
            break;
        case wxXML_PI_NODE:
            Ascii("<?");
            Text(node->GetName(), false, false);
            Ascii(" ");
            Text(node->GetContent(), false, false);
            Ascii("?>");
            break;
        default:
            break;
        }
    }

    // Whether every byte went out.
    bool Finish() {
        // Whatever is still short of a full piece goes out only here; there is no destructor to do
        // it.
        Flush(true);
        return m_ok;
    }

private:
    void Flush(bool all) {
        if (m_buffer.size() < Piece && !all) return;
        // After the first failure nothing more is written, but the buffer is still emptied, so it
        // doesn't pile up the rest of the document.
        if (m_ok && !m_buffer.empty()) m_ok = m_stream.Write(m_buffer.data(), m_buffer.size()).IsOk();
        m_buffer.clear();
    }

    // Small enough that a progress told by the bytes written moves in small steps.
    static constexpr size_t Piece = 1 << 12;
    // Held by reference, so the stream has to outlive the writer.
    wxOutputStream& m_stream;
    int const m_step;
    std::string const m_eol;
    std::string m_buffer;
    bool m_ok;
};

} // namespace

bool SaveXml(wxXmlDocument const& document, wxOutputStream& stream, int indentstep) {
    if (!document.IsOk()) return false;
    wxXmlNode const* const top = document.GetDocumentNode();
    // The encoding is compared without regard to case: "utf-8" passes too and is written as the
    // document spells it.
    if (document.GetFileEncoding().CmpNoCase("UTF-8") != 0 || !document.GetDoctype().GetFullString().empty() ||
        !Encodable(document.GetVersion()) || !Encodable(document.GetFileEncoding()) ||
        !Encodable(document.GetEOL()) || (top != nullptr && !Writable(top->GetChildren())))
        return document.Save(stream, indentstep);
    std::string const eol(document.GetEOL().utf8_str());
    CWriter writer(stream, indentstep, eol);
    writer.Ascii("<?xml version=\"");
    writer.Text(document.GetVersion(), false, false);
    writer.Ascii("\" encoding=\"");
    writer.Text(document.GetFileEncoding(), false, false);
    writer.Ascii("\"?>");
    writer.Bytes(eol);
    // Without a document node, only the declaration and its line end are written.
    for (wxXmlNode const* node = top != nullptr ? top->GetChildren() : nullptr; node != nullptr;
         node = node->GetNext()) {
        writer.Node(node, 0);
        writer.Bytes(eol);
    }
    return writer.Finish();
}

} // namespace wxutil
