// A wxXmlDocument written as wxXmlDocument::Save writes it, byte for byte,
// without converting each string through the file encoding's converter
// (iconv, which took a quarter of a large project's save).
#ifndef WXUTIL_XMLOUTPUT_H
#define WXUTIL_XMLOUTPUT_H

#include <wx/stream.h>
#include <wx/xml/xml.h>

namespace wxutil {

// What document.Save(stream, indentstep) does: the same bytes and the same
// result. A document this does not write itself (another encoding than
// UTF-8, a document type, a text written unconverted, a character that UTF-8
// does not encode or a NUL, a node of another kind) is handed to Save.
bool SaveXml(wxXmlDocument const& document, wxOutputStream& stream, int indentstep);

} // namespace wxutil

#endif
