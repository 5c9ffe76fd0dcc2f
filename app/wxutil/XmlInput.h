// XML from outside into a wxXmlDocument. The document's tree is as deep as the
// text nests and wxWidgets frees it recursively, and expat expands the
// entities of a document type's internal subset in attribute values, so the
// text's size, nesting and document type are checked before expat reads it.
#ifndef WXUTIL_XMLINPUT_H
#define WXUTIL_XMLINPUT_H

#include <cstddef>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "zuvo/text/XmlText.h"

namespace wxutil {

enum class XmlLoad { Loaded, NotWellFormed, TooLarge, TooDeep, InternalSubset, Unreadable };

// Loads the text into the document: the tree wxXmlDocument::Load builds (flags
// as there), built from the whole text at once in time linear in its length.
// A text beyond the limits or with an internal subset never reaches the
// document, nor does a UTF-16 text that declares an 8-bit encoding; the
// complaints about the rest go to the active log in wxWidgets' words.
XmlLoad LoadXml(wxXmlDocument& document, char const* data, size_t size, int flags = wxXMLDOC_NONE,
                zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits);

// The same for a file, read whole first; a file beyond the size limit is not
// read at all. Unreadable when it cannot be opened or read.
XmlLoad LoadXmlFile(wxXmlDocument& document, wxString const& path, int flags = wxXMLDOC_NONE,
                    zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits);

// Why a text was not loaded, to follow its name in a message: "is nested more
// than 256 levels deep", "is larger than 64 MiB", "has a document type with
// an internal subset", "is no well-formed XML", "cannot be read". Empty for
// Loaded.
wxString XmlLoadProblem(XmlLoad result, zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits);

// Whether the text was refused before wxWidgets saw it (too large, too deep,
// an internal subset): a reader names the file for these, where it may pass
// over a text that is merely malformed.
bool XmlRefused(XmlLoad result);

} // namespace wxutil

#endif
