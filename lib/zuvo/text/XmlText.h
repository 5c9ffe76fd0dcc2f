// XML text from outside, checked before a reader sees it. TinyXML reads
// elements recursively and wxWidgets frees its tree recursively, so a text
// nested too deeply never reaches them; TinyXML also looks a few bytes past
// the end of what it is handed, so it gets its text padded.
#ifndef ZUVO_XMLTEXT_H
#define ZUVO_XMLTEXT_H

#include <cstddef>
#include <vector>

#include "zuvo/core/Object.h"

namespace zuvo {

// The reader the text is meant for, whose rules decide what is an element:
// TinyXML with the encoding it is handed (TIXML_ENCODING_UNKNOWN, _UTF8,
// _LEGACY), or expat, the reader under wxXmlDocument.
enum class XmlReader { TinyXmlUnknown, TinyXmlUtf8, TinyXmlLegacy, Expat };

// InternalSubset: a document type declaration with an internal subset (the
// place for entity declarations). The system writes no document type, and
// expat expands the entities declared there inside attribute values, up to
// many times the size of the text. TooManyNodes: more elements, attributes
// and other nodes than the limit; each costs a reader's tree 100 to 200
// bytes, where the text may spend 4 on it ("<a/>") and deflate shrinks such
// text a thousandfold.
enum class XmlTextFault { None, TooLarge, TooDeep, InternalSubset, TooManyNodes };

// Far above what the system itself writes into a file of a kind that has no
// limit of its own.
constexpr size_t DefaultMaxXmlNodes = 1000000;

struct SXmlLimits {
    size_t maxBytes;
    int maxDepth;
    // Elements, attributes, texts, CDATA sections, comments and processing
    // instructions, as xmlNodeCount counts them.
    size_t maxNodes = DefaultMaxXmlNodes;
};

constexpr SXmlLimits DefaultXmlLimits = {64u * 1024u * 1024u, 256, DefaultMaxXmlNodes};

// The deepest nesting of elements that the reader builds from the text (1 for
// a root without children, 0 for none). Counting ends as soon as it passes
// `stopAbove`. Linear in the length of the text. TinyXML reads the text up to
// its first zero byte.
ZUVO_API int xmlElementDepth(char const* data, size_t size, XmlReader reader, int stopAbove);

// The nodes that the reader builds from the text, at most: every element,
// attribute, CDATA section, comment and processing instruction (the XML
// declaration too), and every text between them inside the root element
// (white space too, which a reader may drop). Counting ends as soon as it
// passes `stopAbove`. Linear in the length of the text. For expat without
// `whiteTexts`, a text of spaces, tabs and line ends only is left out, as
// wxXmlDocument drops it unless it is told to keep white space.
ZUVO_API size_t xmlNodeCount(char const* data, size_t size, XmlReader reader, size_t stopAbove,
                             bool whiteTexts = true);

// Whether expat reads the text in 16-bit units: UTF-16 by its byte order mark
// or by a zero byte among its first two bytes. The scan for XmlReader::Expat
// reads such a text in the same units, and the rest byte by byte; expat must
// then not be let switch to an 8-bit encoding that the text declares.
ZUVO_API bool xmlTextInUtf16(char const* data, size_t size);

// Whether the text stays within the limits and declares no internal subset.
// The scan stops at the first limit it passes; `nodes`, when given, gets the
// nodes it counted up to there (0 for a text beyond the size limit).
// The document type, "<!DOCTYPE" in any letter case, is the one the reader
// meets: for expat the declaration in the prologue; for TinyXML, which reads
// any "<!" as a node of its own up to its first '>', such a node at the top
// level. Its subset is a '[' outside quoted literals before the end of the
// declaration as the reader sees it. A declaration in a comment, a CDATA
// section, a processing instruction or an attribute value is none. Linear in
// the length of the text. The nodes are counted as xmlNodeCount counts them
// (`whiteTexts` as there).
ZUVO_API XmlTextFault checkXmlText(char const* data, size_t size, XmlReader reader,
                                   SXmlLimits const& limits = DefaultXmlLimits, size_t* nodes = nullptr,
                                   bool whiteTexts = true);

// The text as TinyXML is to be handed it: up to its first zero byte, without
// an incomplete UTF-8 sequence at its end, and followed by enough zero bytes
// for TinyXML's look-ahead (it steps up to three bytes past a lead byte and
// then over an end marker of up to three). Nothing is copied for a text
// beyond the limits or with an internal subset.
class ZUVO_API CTinyXmlText {
public:
    CTinyXmlText(char const* data, size_t size, XmlReader reader, SXmlLimits const& limits = DefaultXmlLimits);

    XmlTextFault getFault() const { return m_fault; }
    bool isReadable() const { return m_fault == XmlTextFault::None; }
    // The terminated text; empty when the text is refused.
    char const* getText() const { return m_buffer.data(); }
    // Its length without the terminating zero bytes.
    size_t getLength() const { return m_length; }

    static size_t const Padding = 8;

private:
    std::vector<char> m_buffer;
    size_t m_length;
    XmlTextFault m_fault;
};

} // namespace zuvo

#endif
