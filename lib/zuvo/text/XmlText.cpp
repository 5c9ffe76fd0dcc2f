#include "zuvo/text/XmlText.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>

namespace zuvo {

namespace {

size_t const Null = static_cast<size_t>(-1);

// ---------------------------------------------------------------- TinyXML

// Follows TinyXML's parser step by step without building anything, with a
// count in place of its recursion, so that the count is the depth TinyXML
// reaches: a rougher scan could be told apart from TinyXML by a text that
// steps over a quote, a '>' or an end tag where the other does not. The
// character tests are TinyXML's own, made with the same C library calls.
// Positions past the end read as zero bytes, as in the padded text; Null is
// TinyXML's null pointer, which ends its parse. The nodes are counted as
// TinyXML makes them: elements, attributes, texts and the other nodes.
class CTinyXmlDepth {
public:
    CTinyXmlDepth(unsigned char const* text, size_t size, XmlReader reader, int stopAbove, size_t nodesAbove)
        : m_text(text),
          m_size(size),
          m_encoding(reader),
          m_stopAbove(stopAbove),
          m_nodesAbove(nodesAbove),
          m_deepest(0),
          m_nodes(0),
          m_internalSubset(false) {}

    int run() {
        if (!at(0)) return 0;
        if (m_encoding == XmlReader::TinyXmlUnknown && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
            m_encoding = XmlReader::TinyXmlUtf8;
        size_t p = skipWhite(0);
        while (p != Null && at(p) && !tooDeep() && !tooMany()) {
            size_t const start = skipWhite(p);
            if (start == Null || at(start) != '<') break;
            Kind const kind = identify(start);
            if (kind == Element) {
                p = element(p);
            } else {
                if (kind == Unknown) documentType(start);
                std::string declared;
                ++m_nodes;
                p = other(kind, p, &declared);
                // The first declaration at the top decides how the rest is read.
                if (kind == Declaration && m_encoding == XmlReader::TinyXmlUnknown) m_encoding = decided(declared);
            }
            p = skipWhite(p);
        }
        return m_deepest;
    }

    // Whether run() met a document type with an internal subset.
    bool internalSubset() const { return m_internalSubset; }
    // The nodes run() counted, up to where it stopped.
    size_t nodes() const { return m_nodes; }

private:
    enum Kind { Declaration, Comment, CData, Unknown, Element };

    unsigned char at(size_t p) const { return p < m_size ? m_text[p] : 0; }
    bool utf8() const { return m_encoding == XmlReader::TinyXmlUtf8; }
    bool tooDeep() const { return m_deepest > m_stopAbove; }
    bool tooMany() const { return m_nodes > m_nodesAbove; }

    static bool isWhite(unsigned char c) { return std::isspace(c) || c == '\n' || c == '\r'; }
    static bool isAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool isAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    static int lower(unsigned char c) { return std::tolower(c); }

    // The length TinyXML gives a UTF-8 sequence by its first byte.
    static int leadLength(unsigned char c) {
        if (c >= 0xC2 && c <= 0xDF) return 2;
        if (c >= 0xE0 && c <= 0xEF) return 3;
        if (c >= 0xF0 && c <= 0xF4) return 4;
        return 1;
    }

    bool equal(size_t p, char const* tag, bool ignoreCase) const {
        if (p == Null || !at(p)) return false;
        for (; at(p) && *tag; ++p, ++tag) {
            unsigned char const t = static_cast<unsigned char>(*tag);
            if (ignoreCase ? lower(at(p)) != lower(t) : at(p) != t) break;
        }
        return *tag == 0;
    }

    size_t skipWhite(size_t p) const {
        if (p == Null || !at(p)) return Null;
        if (utf8()) {
            while (at(p)) {
                // Byte order marks and the two non-characters count as white space.
                if (at(p) == 0xEF && ((at(p + 1) == 0xBB && at(p + 2) == 0xBF) ||
                                      (at(p + 1) == 0xBF && (at(p + 2) == 0xBE || at(p + 2) == 0xBF)))) {
                    p += 3;
                } else if (isWhite(at(p))) {
                    ++p;
                } else {
                    break;
                }
            }
        } else {
            while (isWhite(at(p))) ++p;
        }
        return p;
    }

    size_t readName(size_t p) const {
        if (p == Null || !at(p) || !(isAlpha(at(p)) || at(p) == '_')) return Null;
        while (at(p) && (isAlphaNum(at(p)) || at(p) == '_' || at(p) == '-' || at(p) == '.' || at(p) == ':')) ++p;
        return p;
    }

    size_t find(unsigned char c, size_t p) const {
        for (; at(p); ++p) {
            if (at(p) == c) return p;
        }
        return Null;
    }

    // An entity at '&'; the value gets its character, as far as the
    // declaration's encoding needs it.
    size_t entity(size_t p, std::string* value) const {
        if (at(p + 1) == '#' && at(p + 2)) {
            unsigned long code = 0;
            unsigned int factor = 1;
            size_t end;
            if (at(p + 2) == 'x') {
                if (!at(p + 3)) return Null;
                end = find(';', p + 3);
                if (end == Null) return Null;
                for (size_t q = end - 1; at(q) != 'x'; --q) {
                    unsigned char const c = at(q);
                    unsigned int digit;
                    if (c >= '0' && c <= '9') {
                        digit = c - '0';
                    } else if (c >= 'a' && c <= 'f') {
                        digit = c - 'a' + 10u;
                    } else if (c >= 'A' && c <= 'F') {
                        digit = c - 'A' + 10u;
                    } else {
                        return Null;
                    }
                    code += factor * digit;
                    factor *= 16;
                }
            } else {
                end = find(';', p + 2);
                if (end == Null) return Null;
                for (size_t q = end - 1; at(q) != '#'; --q) {
                    if (at(q) < '0' || at(q) > '9') return Null;
                    code += factor * static_cast<unsigned int>(at(q) - '0');
                    factor *= 10;
                }
            }
            if (value && !utf8()) value->push_back(static_cast<char>(code));
            return end + 1;
        }
        static struct {
            char const* text;
            size_t length;
            char character;
        } const named[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};
        for (auto const& entry : named) {
            size_t i = 0;
            while (i < entry.length && at(p + i) == static_cast<unsigned char>(entry.text[i])) ++i;
            if (i == entry.length) {
                if (value) value->push_back(entry.character);
                return p + entry.length;
            }
        }
        // A lone '&' adds nothing.
        return p + 1;
    }

    size_t nextChar(size_t p, std::string* value) const {
        int const length = utf8() ? leadLength(at(p)) : 1;
        if (length == 1) {
            if (at(p) == '&') return entity(p, value);
            if (value) value->push_back(static_cast<char>(at(p)));
            return p + 1;
        }
        // The sequence is stepped over whole, whatever its bytes are.
        return p + static_cast<size_t>(length);
    }

    // Up to the end marker and past it; Null when the text ends there.
    size_t readText(size_t p, char const* end, std::string* value) const {
        while (p != Null && at(p) && !equal(p, end, false)) p = nextChar(p, value);
        if (p != Null && at(p)) p += std::strlen(end);
        return p != Null && at(p) ? p : Null;
    }

    size_t attribute(size_t p, std::string* value) const {
        p = skipWhite(p);
        if (p == Null || !at(p)) return Null;
        p = readName(p);
        if (p == Null || !at(p)) return Null;
        p = skipWhite(p);
        if (p == Null || at(p) != '=') return Null;
        p = skipWhite(p + 1);
        if (p == Null || !at(p)) return Null;
        if (at(p) == '\'') return readText(p + 1, "'", value);
        if (at(p) == '"') return readText(p + 1, "\"", value);
        while (at(p) && !isWhite(at(p)) && at(p) != '/' && at(p) != '>') {
            if (at(p) == '\'' || at(p) == '"') return Null;
            if (value) value->push_back(static_cast<char>(at(p)));
            ++p;
        }
        return p;
    }

    Kind identify(size_t p) const {
        if (equal(p, "<?xml", true)) return Declaration;
        if (equal(p, "<!--", false)) return Comment;
        if (equal(p, "<![CDATA[", false)) return CData;
        if (equal(p, "<!", false)) return Unknown;
        if (isAlpha(at(p + 1)) || at(p + 1) == '_') return Element;
        return Unknown;
    }

    size_t declaration(size_t p, std::string* encoding) const {
        std::string ignored;
        if (!encoding) encoding = &ignored;
        p = skipWhite(p);
        if (!equal(p, "<?xml", true)) return Null;
        p += 5;
        while (p != Null && at(p)) {
            if (at(p) == '>') return p + 1;
            p = skipWhite(p);
            if (equal(p, "version", true) || equal(p, "standalone", true)) {
                p = attribute(p, nullptr);
            } else if (equal(p, "encoding", true)) {
                encoding->clear();
                p = attribute(p, encoding);
            } else {
                while (p != Null && at(p) && at(p) != '>' && !isWhite(at(p))) ++p;
            }
        }
        return Null;
    }

    // A node other than an element, read from p; where it ends.
    size_t other(Kind kind, size_t p, std::string* encoding) const {
        switch (kind) {
        case Declaration:
            return declaration(p, encoding);
        case Comment:
            p = skipWhite(p);
            if (!equal(p, "<!--", false)) return Null;
            for (p += 4; at(p) && !equal(p, "-->", false);) ++p;
            return at(p) ? p + 3 : p;
        case CData:
            if (!equal(p, "<![CDATA[", false)) return Null;
            for (p += 9; at(p) && !equal(p, "]]>", false);) ++p;
            return readText(p, "]]>", nullptr);
        default:
            p = skipWhite(p);
            if (p == Null || at(p) != '<') return Null;
            for (++p; at(p) && at(p) != '>';) ++p;
            return at(p) == '>' ? p + 1 : p;
        }
    }

    // A node at the top level from p: when it is a document type, whether it
    // opens an internal subset. The node ends at its first '>', where TinyXML
    // ends it (and from where it writes it back); a quoted literal counts up
    // to there.
    void documentType(size_t p) {
        if (m_internalSubset || !equal(p, "<!DOCTYPE", true)) return;
        unsigned char quote = 0;
        for (size_t q = p + 9; at(q) && at(q) != '>'; ++q) {
            unsigned char const c = at(q);
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                m_internalSubset = true;
                return;
            }
        }
    }

    // The decision TinyXML takes on the declared encoding.
    XmlReader decided(std::string const& declared) const {
        char const* value = declared.c_str();
        if (*value == 0) return XmlReader::TinyXmlUtf8;
        for (char const* name : {"UTF-8", "UTF8"}) {
            char const* v = value;
            char const* n = name;
            while (*v && *n && lower(static_cast<unsigned char>(*v)) == lower(static_cast<unsigned char>(*n))) {
                ++v;
                ++n;
            }
            if (*n == 0) return XmlReader::TinyXmlUtf8;
        }
        return XmlReader::TinyXmlLegacy;
    }

    // A start tag from p; where it ends, and whether it closes itself. Its
    // element (which TinyXML keeps also when the tag is broken) and
    // attributes are counted; Null past the limit.
    size_t startTag(size_t p, size_t& nameStart, size_t& nameEnd, bool& empty) {
        ++m_nodes;
        p = skipWhite(p);
        if (p == Null || at(p) != '<') return Null;
        p = skipWhite(p + 1);
        nameStart = p;
        p = readName(p);
        if (p == Null || !at(p)) return Null;
        nameEnd = p;
        while (true) {
            if (tooMany()) return Null;
            p = skipWhite(p);
            if (p == Null || !at(p)) return Null;
            if (at(p) == '/') {
                if (at(p + 1) != '>') return Null;
                empty = true;
                return p + 2;
            }
            if (at(p) == '>') {
                empty = false;
                return p + 1;
            }
            p = attribute(p, nullptr);
            if (p == Null || !at(p)) return Null;
            ++m_nodes;
        }
    }

    // Past the end tag of the element with that name at p ("</name", white
    // space, '>'); Null when there is none.
    size_t pastEndTag(size_t p, size_t nameStart, size_t nameEnd) const {
        if (at(p) != '<' || at(p + 1) != '/') return Null;
        p += 2;
        for (size_t q = nameStart; q < nameEnd; ++q, ++p) {
            if (at(p) != at(q)) return Null;
        }
        p = skipWhite(p);
        return p != Null && at(p) == '>' ? p + 1 : Null;
    }

    // An element from p with all it holds; where it ends. The stack holds the
    // names of the elements open inside it.
    size_t element(size_t p) {
        struct SOpen {
            size_t nameStart;
            size_t nameEnd;
        };
        std::vector<SOpen> open;
        while (true) {
            // p is at an element's start.
            int const depth = static_cast<int>(open.size()) + 1;
            if (depth > m_deepest) m_deepest = depth;
            if (tooDeep()) return Null;
            SOpen tag{0, 0};
            bool empty = false;
            p = startTag(p, tag.nameStart, tag.nameEnd, empty);
            if (p == Null) return Null;
            if (!empty) open.push_back(tag);
            // The content of the innermost open element, up to its end tag.
            bool nested = false;
            while (!open.empty() && !nested) {
                p = skipWhite(p);
                while (p != Null && at(p)) {
                    if (at(p) != '<') {
                        // Text, up to the '<' after it.
                        ++m_nodes;
                        p = readText(p, "<", nullptr);
                        if (p != Null) --p;
                    } else if (equal(p, "</", false)) {
                        break;
                    } else {
                        Kind const kind = identify(p);
                        if (kind == Element) {
                            nested = true;
                            break;
                        }
                        ++m_nodes;
                        p = other(kind, p, nullptr);
                    }
                    if (tooMany()) return Null;
                    p = skipWhite(p);
                }
                if (nested) break;
                if (p == Null || !at(p)) return Null;
                p = pastEndTag(p, open.back().nameStart, open.back().nameEnd);
                if (p == Null) return Null;
                open.pop_back();
            }
            if (!nested) return p;
        }
    }

    unsigned char const* m_text;
    size_t m_size;
    XmlReader m_encoding;
    int m_stopAbove;
    size_t m_nodesAbove;
    int m_deepest;
    size_t m_nodes;
    bool m_internalSubset;
};

// ---------------------------------------------------------------- expat

// The units expat reads a text in, as it recognises them by the first two
// bytes: 2 for UTF-16 (after its byte order mark), else 1.
struct SUnits {
    size_t size;
    bool bigEndian;
    size_t start;
};

SUnits unitsOf(unsigned char const* text, size_t size) {
    if (size >= 2 && text[0] == 0xFE && text[1] == 0xFF) return {2, true, 2};
    if (size >= 2 && text[0] == 0xFF && text[1] == 0xFE) return {2, false, 2};
    if (size >= 2 && text[0] == 0) return {2, true, 0};
    if (size >= 2 && text[1] == 0) return {2, false, 0};
    return {1, false, 0};
}

// XML 1.0 as expat reads it: comments, CDATA sections, processing
// instructions, the document type with its internal subset, quoted attribute
// values and end tags. Under wxXmlDocument expat leaves references in content
// to its default handler, so they add no elements; it does expand them in
// attribute values, which is why an internal subset is noted.
// A text expat refuses is refused at the first fault, before an element past
// it is built: the count there is exact, and what follows can only raise it.
// UTF-16 is read in 16-bit units, as expat recognises it. The nodes are
// those wxXmlDocument builds on expat: each element, attribute (one a quoted
// value in a start tag), CDATA section, comment and processing instruction,
// and each text inside the root between them.
class CExpatDepth {
public:
    CExpatDepth(unsigned char const* text, size_t size, int stopAbove, size_t nodesAbove, bool whiteTexts)
        : m_text(text),
          m_size(size),
          m_stopAbove(stopAbove),
          m_nodesAbove(nodesAbove),
          m_whiteTexts(whiteTexts),
          m_nodes(0),
          m_internalSubset(false) {
        SUnits const units = unitsOf(text, size);
        m_unit = units.size;
        m_bigEndian = units.bigEndian;
        m_start = units.start;
        m_count = (size - m_start) / m_unit;
    }

    int run() {
        int depth = 0;
        int deepest = 0;
        size_t i = 0;
        // Whether i is inside a text, and whether that text is yet to be
        // counted (at its first character, or its first that is no white
        // space when white texts are left out).
        bool inText = false;
        bool uncounted = false;
        while (i < m_count && deepest <= m_stopAbove && m_nodes <= m_nodesAbove) {
            unsigned int const c = at(i);
            if (c != '<') {
                if (!inText) uncounted = depth > 0;
                inText = true;
                if (uncounted && (m_whiteTexts || (c != ' ' && c != '\t' && c != '\n' && c != '\r'))) {
                    ++m_nodes;
                    uncounted = false;
                }
                ++i;
                continue;
            }
            inText = false;
            if (matches(i, "<!--")) {
                ++m_nodes;
                i = past(i + 4, "-->");
            } else if (matches(i, "<![CDATA[")) {
                ++m_nodes;
                i = past(i + 9, "]]>");
            } else if (matches(i, "<?")) {
                ++m_nodes;
                i = past(i + 2, "?>");
            } else if (matches(i, "<!")) {
                // Only the prologue holds the document type.
                i = pastDeclaration(i + 2, deepest == 0 && documentType(i));
            } else if (matches(i, "</")) {
                if (depth > 0) --depth;
                i = past(i + 2, ">");
            } else {
                size_t j = i + 1;
                unsigned int quote = 0;
                ++m_nodes;
                for (; j < m_count && m_nodes <= m_nodesAbove; ++j) {
                    unsigned int const c = at(j);
                    if (quote) {
                        if (c == quote) quote = 0;
                    } else if (c == '"' || c == '\'') {
                        quote = c;
                        ++m_nodes;
                    } else if (c == '>') {
                        break;
                    }
                }
                if (depth + 1 > deepest) deepest = depth + 1;
                if (j < m_count && at(j - 1) != '/') ++depth;
                i = j + 1;
            }
        }
        return deepest;
    }

    // Whether run() met a document type with an internal subset.
    bool internalSubset() const { return m_internalSubset; }
    // The nodes run() counted, up to where it stopped.
    size_t nodes() const { return m_nodes; }

private:
    unsigned int at(size_t i) const {
        size_t const p = m_start + i * m_unit;
        if (m_unit == 1) return m_text[p];
        return m_bigEndian ? (m_text[p] << 8u) | m_text[p + 1] : m_text[p] | (m_text[p + 1] << 8u);
    }

    bool matches(size_t i, char const* what) const {
        for (; *what; ++what, ++i) {
            if (i >= m_count || at(i) != static_cast<unsigned char>(*what)) return false;
        }
        return true;
    }

    // "<!DOCTYPE" in any letter case: expat takes only capitals, and refuses
    // the text at the others anyway.
    bool documentType(size_t i) const {
        for (char const* what = "<!doctype"; *what; ++what, ++i) {
            if (i >= m_count) return false;
            unsigned int const c = at(i);
            if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != static_cast<unsigned char>(*what)) return false;
        }
        return true;
    }

    size_t past(size_t i, char const* what) const {
        for (; i < m_count; ++i) {
            if (matches(i, what)) return i + std::strlen(what);
        }
        return m_count;
    }

    // Past a declaration such as the document type, with its internal
    // subset: quoted literals, comments and processing instructions in it may
    // hold '>' and ']'. A document type's first '[' opens its subset.
    size_t pastDeclaration(size_t i, bool documentType) {
        int brackets = 0;
        unsigned int quote = 0;
        while (i < m_count) {
            unsigned int const c = at(i);
            if (quote) {
                if (c == quote) quote = 0;
            } else if (matches(i, "<!--")) {
                i = past(i + 4, "-->");
                continue;
            } else if (matches(i, "<?")) {
                i = past(i + 2, "?>");
                continue;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                if (documentType) m_internalSubset = true;
                ++brackets;
            } else if (c == ']') {
                if (brackets > 0) --brackets;
            } else if (c == '>' && brackets == 0) {
                return i + 1;
            }
            ++i;
        }
        return m_count;
    }

    unsigned char const* m_text;
    size_t m_size;
    size_t m_unit;
    bool m_bigEndian;
    size_t m_start;
    size_t m_count;
    int m_stopAbove;
    size_t m_nodesAbove;
    bool m_whiteTexts;
    size_t m_nodes;
    bool m_internalSubset;
};

bool isTinyXml(XmlReader reader) {
    return reader != XmlReader::Expat;
}

// The bytes TinyXML sees: up to the first zero byte.
size_t tinyXmlLength(char const* data, size_t size) {
    void const* zero = size ? std::memchr(data, 0, size) : nullptr;
    return zero ? static_cast<size_t>(static_cast<char const*>(zero) - data) : size;
}

// The length without an incomplete UTF-8 sequence at the end: a lead byte
// followed by fewer continuation bytes than it announces.
size_t completeLength(unsigned char const* text, size_t length) {
    size_t continuations = 0;
    while (continuations < 3 && continuations < length && (text[length - 1 - continuations] & 0xC0) == 0x80)
        ++continuations;
    if (continuations == length) return length;
    unsigned char const lead = text[length - 1 - continuations];
    size_t needed = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
    }
    return continuations < needed ? length - 1 - continuations : length;
}

struct SXmlScan {
    int depth;
    size_t nodes;
    bool internalSubset;
};

// All in one pass; the text is as the reader sees it.
SXmlScan scanXml(char const* data, size_t size, XmlReader reader, int stopAbove, size_t nodesAbove,
                 bool whiteTexts = true) {
    if (!data || size == 0) return {0, 0, false};
    unsigned char const* text = reinterpret_cast<unsigned char const*>(data);
    if (isTinyXml(reader)) {
        CTinyXmlDepth scan(text, size, reader, stopAbove, nodesAbove);
        int const depth = scan.run();
        return {depth, scan.nodes(), scan.internalSubset()};
    }
    CExpatDepth scan(text, size, stopAbove, nodesAbove, whiteTexts);
    int const depth = scan.run();
    return {depth, scan.nodes(), scan.internalSubset()};
}

XmlTextFault faultOf(SXmlScan const& scan, SXmlLimits const& limits) {
    if (scan.internalSubset) return XmlTextFault::InternalSubset;
    if (scan.depth > limits.maxDepth) return XmlTextFault::TooDeep;
    if (scan.nodes > limits.maxNodes) return XmlTextFault::TooManyNodes;
    return XmlTextFault::None;
}

} // namespace

bool xmlTextInUtf16(char const* data, size_t size) {
    return data && unitsOf(reinterpret_cast<unsigned char const*>(data), size).size == 2;
}

int xmlElementDepth(char const* data, size_t size, XmlReader reader, int stopAbove) {
    if (data && isTinyXml(reader)) size = tinyXmlLength(data, size);
    return scanXml(data, size, reader, stopAbove, Null - 1).depth;
}

size_t xmlNodeCount(char const* data, size_t size, XmlReader reader, size_t stopAbove, bool whiteTexts) {
    if (data && isTinyXml(reader)) size = tinyXmlLength(data, size);
    return scanXml(data, size, reader, INT_MAX - 1, stopAbove, whiteTexts).nodes;
}

XmlTextFault checkXmlText(char const* data, size_t size, XmlReader reader, SXmlLimits const& limits, size_t* nodes,
                          bool whiteTexts) {
    if (nodes) *nodes = 0;
    if (size > limits.maxBytes) return XmlTextFault::TooLarge;
    if (data && isTinyXml(reader)) size = tinyXmlLength(data, size);
    SXmlScan const scan = scanXml(data, size, reader, limits.maxDepth, limits.maxNodes, whiteTexts);
    if (nodes) *nodes = scan.nodes;
    return faultOf(scan, limits);
}

CTinyXmlText::CTinyXmlText(char const* data, size_t size, XmlReader reader, SXmlLimits const& limits)
    : m_length(0), m_fault(XmlTextFault::None) {
    size_t const length = data ? tinyXmlLength(data, size) : 0;
    if (length > limits.maxBytes) {
        m_fault = XmlTextFault::TooLarge;
    } else {
        m_length = completeLength(reinterpret_cast<unsigned char const*>(data), length);
        m_fault = faultOf(scanXml(data, m_length, reader, limits.maxDepth, limits.maxNodes), limits);
        if (m_fault != XmlTextFault::None) m_length = 0;
    }
    m_buffer.assign(m_length + Padding, 0);
    if (m_length) std::memcpy(m_buffer.data(), data, m_length);
}

} // namespace zuvo
