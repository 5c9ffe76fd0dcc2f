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

enum class XmlLoad { Loaded, NotWellFormed, TooLarge, TooDeep, InternalSubset, TooManyNodes, Unreadable };

// Loads the text into the document: the tree wxXmlDocument::Load builds (flags
// as there), built from the whole text at once in time linear in its length.
// A text beyond the limits or with an internal subset never reaches the
// document, nor does a UTF-16 text that declares an 8-bit encoding; the
// complaints about the rest go to the active log in wxWidgets' words.
// `nodes`, when given, gets the nodes the check counted (zuvo::checkXmlText;
// the texts of white space only when the flags keep them).
XmlLoad LoadXml(wxXmlDocument& document, char const* data, size_t size, int flags = wxXMLDOC_NONE,
                zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits, size_t* nodes = nullptr);

// The same for a file, read whole first; a file beyond the size limit is not
// read at all. Unreadable when it cannot be opened or read.
XmlLoad LoadXmlFile(wxXmlDocument& document, wxString const& path, int flags = wxXMLDOC_NONE,
                    zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits);

// Why a text was not loaded, to follow its name in a message: "is nested more
// than 256 levels deep", "is larger than 64 MiB", "has a document type with
// an internal subset", "holds more than 1000000 elements, attributes and
// texts", "is no well-formed XML", "cannot be read". Empty for Loaded.
wxString XmlLoadProblem(XmlLoad result, zuvo::SXmlLimits const& limits = zuvo::DefaultXmlLimits);

// Whether the text was refused before wxWidgets saw it (too large, too deep,
// an internal subset, too many nodes): a reader names the file for these,
// where it may pass over a text that is merely malformed.
bool XmlRefused(XmlLoad result);

// What the XML texts of one file may cost together: a zip holds a document
// and rich texts, each of which a document may name any number of times. A
// text is loaded within its own limits and what the texts before it left,
// and takes its bytes and nodes from what is left.
class CXmlBudget {
public:
    // The bytes and nodes of all texts together (the depth is not used);
    // xmlEntryBytes, when not 0, the bytes of the XML entries of a zip the
    // totals were set by, for the message.
    explicit CXmlBudget(zuvo::SXmlLimits const& total = zuvo::DefaultXmlLimits, unsigned long long xmlEntryBytes = 0);

    // As LoadXml, within `own` and the rest of the budget. Every text takes
    // its bytes and the nodes counted in it, loaded or not; one that the rest
    // alone refuses leaves the budget spent, and every text after it is
    // refused the same way.
    XmlLoad Load(wxXmlDocument& document, char const* data, size_t size, int flags, zuvo::SXmlLimits const& own);
    // A text within `own` of `size` bytes and `nodes` nodes, as Load counts
    // them (a text its reader found well-formed), taken without building its
    // tree: false, and nothing taken, where Load would not load it for its
    // size or for the rest of the budget.
    bool TakeCounted(size_t size, size_t nodes, zuvo::SXmlLimits const& own);
    // The most bytes a text within `own` may have now: a reader stops
    // reading past them.
    size_t GetBytesFor(zuvo::SXmlLimits const& own) const;
    // A text stopped past GetBytesFor(own), of which `read` bytes were read:
    // they are taken, and the budget is spent when its rest stopped the text.
    void TakeStopped(size_t read, zuvo::SXmlLimits const& own);

    // Whether a text was refused for what the texts before it took.
    bool IsSpent() const { return m_spent != XmlLoad::Loaded; }
    // Why, to follow the file's name: "holds more than 1000000 elements,
    // attributes and texts in all" or "is larger than 256 MiB in all", for a
    // budget set by a zip's XML entries followed by ", more than XML
    // entries of 4066 bytes hold".
    wxString GetProblem() const;
    zuvo::SXmlLimits const& GetTotal() const { return m_total; }
    // The nodes the texts loaded so far leave.
    size_t GetNodesLeft() const { return m_nodesLeft; }

private:
    zuvo::SXmlLimits m_total;
    unsigned long long m_fileBytes;
    size_t m_bytesLeft;
    size_t m_nodesLeft;
    XmlLoad m_spent;
};

} // namespace wxutil

#endif
