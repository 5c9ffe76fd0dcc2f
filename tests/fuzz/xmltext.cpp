// The harness of XML text as the program's readers take it: LoadXml against
// wxXmlDocument::Load, whose tree it builds, and the nodes the check before
// it counts against those it builds.
#include <cstring>
#include <string>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/xml/xml.h>

#include "Harnesses.h"
#include "wxutil/XmlInput.h"
#include "zuvo/text/XmlText.h"

namespace fuzz {

namespace {

bool IsWhite(wxString const& text) {
    for (wxUniChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// Whether LoadXml's nodes are wxWidgets' but for white space that wxWidgets
// dropped at the start of a text, where one of its pieces of 1 KiB ended.
bool SameButLeadingWhiteSpace(wxXmlNode const* ours, wxXmlNode const* theirs) {
    for (; ours != nullptr && theirs != nullptr; ours = ours->GetNext(), theirs = theirs->GetNext()) {
        if (ours->GetType() != theirs->GetType() || ours->GetName() != theirs->GetName() ||
            ours->GetLineNumber() != theirs->GetLineNumber())
            return false;
        wxString const& mine = ours->GetContent();
        wxString const& other = theirs->GetContent();
        if (mine != other && (ours->GetType() != wxXML_TEXT_NODE || !mine.EndsWith(other) ||
                              !IsWhite(mine.Left(mine.length() - other.length()))))
            return false;
        wxXmlAttribute const* a = ours->GetAttributes();
        wxXmlAttribute const* b = theirs->GetAttributes();
        for (; a != nullptr && b != nullptr; a = a->GetNext(), b = b->GetNext())
            if (a->GetName() != b->GetName() || a->GetValue() != b->GetValue()) return false;
        if (a != nullptr || b != nullptr) return false;
        if (!SameButLeadingWhiteSpace(ours->GetChildren(), theirs->GetChildren())) return false;
    }
    return ours == nullptr && theirs == nullptr;
}

// The nodes from this one on and below them, attributes included.
size_t NodesOf(wxXmlNode const* node) {
    size_t nodes = 0;
    for (; node != nullptr; node = node->GetNext()) {
        ++nodes;
        for (wxXmlAttribute const* a = node->GetAttributes(); a != nullptr; a = a->GetNext()) ++nodes;
        nodes += NodesOf(node->GetChildren());
    }
    return nodes;
}

// The encoding the declaration names, read as wxWidgets reads it; empty
// when there is none.
wxString DeclaredEncoding(unsigned char const* data, size_t size) {
    std::string const head(reinterpret_cast<char const*>(data), size < 200 ? size : 200);
    size_t const at = head.find("encoding=");
    if (at == std::string::npos || at + 10 > head.size()) return wxString();
    size_t const end = head.find(head[at + 9], at + 10);
    return end == std::string::npos ? wxString() : wxString::FromUTF8(head.substr(at + 10, end - at - 10));
}

// wxWidgets' own handler of an encoding unknown to expat reads past its
// buffer where the encoding's NUL is wider than a byte: it is not run then.
bool WxWidgetsReadsWithinItsBuffer(unsigned char const* data, size_t size) {
    wxString const name = DeclaredEncoding(data, size).Upper();
    for (char const* known : {"", "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "ISO-8859-1", "US-ASCII"})
        if (name == known) return true;
    wxCSConv const conv(name);
    return conv.IsOk() && conv.GetMBNulLen() == 1;
}

} // namespace

void xmlText(unsigned char const* data, size_t size) {
    if (size > (1u << 20)) return;
    char const* const text = reinterpret_cast<char const*>(data);
    wxLogNull quiet;
    for (int flags : {int(wxXMLDOC_NONE), int(wxXMLDOC_KEEP_WHITESPACE_NODES)}) {
        wxXmlDocument ours;
        size_t counted = 0;
        wxutil::XmlLoad const loaded = wxutil::LoadXml(ours, text, size, flags, zuvo::DefaultXmlLimits, &counted);
        if (wxutil::XmlRefused(loaded)) return;
        if (loaded == wxutil::XmlLoad::Loaded && NodesOf(ours.GetDocumentNode()->GetChildren()) > counted)
            fail("the check counted fewer nodes than LoadXml built");
        // A UTF-16 text that declares an 8-bit encoding is refused by design.
        if (loaded != wxutil::XmlLoad::Loaded && zuvo::xmlTextInUtf16(text, size)) continue;
        if (!WxWidgetsReadsWithinItsBuffer(data, size)) continue;
        wxXmlDocument theirs;
        wxMemoryInputStream input(text, size);
        bool const read = theirs.Load(input, "UTF-8", flags);
        if (read != (loaded == wxutil::XmlLoad::Loaded)) fail("LoadXml and wxXmlDocument::Load part on the text");
        if (!read) continue;
        if (ours.GetVersion() != theirs.GetVersion() || ours.GetFileEncoding() != theirs.GetFileEncoding() ||
            !SameButLeadingWhiteSpace(ours.GetDocumentNode(), theirs.GetDocumentNode()))
            fail("LoadXml built another tree than wxXmlDocument::Load");
    }
}

} // namespace fuzz
