// The markup steps that come before the XML reader: HTML's character
// references written as XML reads them, white space between tags kept as a
// text node, and the HTML forms of empty elements and attribute values
// written as XHTML.
#include "minihtml/ParserPreprocess.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace minihtml {
namespace preprocess {

namespace {

struct SEntity {
    char const* name;
    unsigned int code;
};

// The named character references of HTML 4, sorted by name.
SEntity const Entities[] = {
    {"AElig", 198}, {"Aacute", 193}, {"Acirc", 194}, {"Agrave", 192}, {"Alpha", 913}, {"Aring", 197},
    {"Atilde", 195}, {"Auml", 196}, {"Beta", 914}, {"Ccedil", 199}, {"Chi", 935}, {"Dagger", 8225}, {"Delta", 916},
    {"ETH", 208}, {"Eacute", 201}, {"Ecirc", 202}, {"Egrave", 200}, {"Epsilon", 917}, {"Eta", 919}, {"Euml", 203},
    {"Gamma", 915}, {"Iacute", 205}, {"Icirc", 206}, {"Igrave", 204}, {"Iota", 921}, {"Iuml", 207}, {"Kappa", 922},
    {"Lambda", 923}, {"Mu", 924}, {"Ntilde", 209}, {"Nu", 925}, {"OElig", 338}, {"Oacute", 211}, {"Ocirc", 212},
    {"Ograve", 210}, {"Omega", 937}, {"Omicron", 927}, {"Oslash", 216}, {"Otilde", 213}, {"Ouml", 214},
    {"Phi", 934}, {"Pi", 928}, {"Prime", 8243}, {"Psi", 936}, {"Rho", 929}, {"Scaron", 352}, {"Sigma", 931},
    {"THORN", 222}, {"Tau", 932}, {"Theta", 920}, {"Uacute", 218}, {"Ucirc", 219}, {"Ugrave", 217},
    {"Upsilon", 933}, {"Uuml", 220}, {"Xi", 926}, {"Yacute", 221}, {"Yuml", 376}, {"Zeta", 918}, {"aacute", 225},
    {"acirc", 226}, {"acute", 180}, {"aelig", 230}, {"agrave", 224}, {"alefsym", 8501}, {"alpha", 945}, {"amp", 38},
    {"and", 8743}, {"ang", 8736}, {"aring", 229}, {"asymp", 8776}, {"atilde", 227}, {"auml", 228}, {"bdquo", 8222},
    {"beta", 946}, {"brvbar", 166}, {"bull", 8226}, {"cap", 8745}, {"ccedil", 231}, {"cedil", 184}, {"cent", 162},
    {"chi", 967}, {"circ", 710}, {"clubs", 9827}, {"cong", 8773}, {"copy", 169}, {"crarr", 8629}, {"cup", 8746},
    {"curren", 164}, {"dArr", 8659}, {"dagger", 8224}, {"darr", 8595}, {"deg", 176}, {"delta", 948},
    {"diams", 9830}, {"divide", 247}, {"eacute", 233}, {"ecirc", 234}, {"egrave", 232}, {"empty", 8709},
    {"emsp", 8195}, {"ensp", 8194}, {"epsilon", 949}, {"equiv", 8801}, {"eta", 951}, {"eth", 240}, {"euml", 235},
    {"euro", 8364}, {"exist", 8707}, {"fnof", 402}, {"forall", 8704}, {"frac12", 189}, {"frac14", 188},
    {"frac34", 190}, {"frasl", 8260}, {"gamma", 947}, {"ge", 8805}, {"gt", 62}, {"hArr", 8660}, {"harr", 8596},
    {"hearts", 9829}, {"hellip", 8230}, {"iacute", 237}, {"icirc", 238}, {"iexcl", 161}, {"igrave", 236},
    {"image", 8465}, {"infin", 8734}, {"int", 8747}, {"iota", 953}, {"iquest", 191}, {"isin", 8712}, {"iuml", 239},
    {"kappa", 954}, {"lArr", 8656}, {"lambda", 955}, {"lang", 9001}, {"laquo", 171}, {"larr", 8592},
    {"lceil", 8968}, {"ldquo", 8220}, {"le", 8804}, {"lfloor", 8970}, {"lowast", 8727}, {"loz", 9674},
    {"lrm", 8206}, {"lsaquo", 8249}, {"lsquo", 8216}, {"lt", 60}, {"macr", 175}, {"mdash", 8212}, {"micro", 181},
    {"middot", 183}, {"minus", 8722}, {"mu", 956}, {"nabla", 8711}, {"nbsp", 160}, {"ndash", 8211}, {"ne", 8800},
    {"ni", 8715}, {"not", 172}, {"notin", 8713}, {"nsub", 8836}, {"ntilde", 241}, {"nu", 957}, {"oacute", 243},
    {"ocirc", 244}, {"oelig", 339}, {"ograve", 242}, {"oline", 8254}, {"omega", 969}, {"omicron", 959},
    {"oplus", 8853}, {"or", 8744}, {"ordf", 170}, {"ordm", 186}, {"oslash", 248}, {"otilde", 245}, {"otimes", 8855},
    {"ouml", 246}, {"para", 182}, {"part", 8706}, {"permil", 8240}, {"perp", 8869}, {"phi", 966}, {"pi", 960},
    {"piv", 982}, {"plusmn", 177}, {"pound", 163}, {"prime", 8242}, {"prod", 8719}, {"prop", 8733}, {"psi", 968},
    {"quot", 34}, {"rArr", 8658}, {"radic", 8730}, {"rang", 9002}, {"raquo", 187}, {"rarr", 8594}, {"rceil", 8969},
    {"rdquo", 8221}, {"real", 8476}, {"reg", 174}, {"rfloor", 8971}, {"rho", 961}, {"rlm", 8207}, {"rsaquo", 8250},
    {"rsquo", 8217}, {"sbquo", 8218}, {"scaron", 353}, {"sdot", 8901}, {"sect", 167}, {"shy", 173}, {"sigma", 963},
    {"sigmaf", 962}, {"sim", 8764}, {"spades", 9824}, {"sub", 8834}, {"sube", 8838}, {"sum", 8721}, {"sup", 8835},
    {"sup1", 185}, {"sup2", 178}, {"sup3", 179}, {"supe", 8839}, {"szlig", 223}, {"tau", 964}, {"there4", 8756},
    {"theta", 952}, {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254}, {"tilde", 732}, {"times", 215},
    {"trade", 8482}, {"uArr", 8657}, {"uacute", 250}, {"uarr", 8593}, {"ucirc", 251}, {"ugrave", 249}, {"uml", 168},
    {"upsih", 978}, {"upsilon", 965}, {"uuml", 252}, {"weierp", 8472}, {"xi", 958}, {"yacute", 253}, {"yen", 165},
    {"yuml", 255}, {"zeta", 950}, {"zwj", 8205}, {"zwnj", 8204},
};

// The five that XML knows itself; they stay as written.
bool isXmlEntity(char const* name, size_t length) {
    static char const* const names[] = {"amp", "lt", "gt", "quot", "apos"};
    for (char const* known : names) {
        if (std::strlen(known) == length && std::memcmp(known, name, length) == 0) return true;
    }
    return false;
}

// The code point of an HTML 4 name, 0 for none.
unsigned int entityCode(char const* name, size_t length) {
    std::string const key(name, length);
    SEntity const* end = Entities + sizeof Entities / sizeof Entities[0];
    SEntity const* found =
        std::lower_bound(Entities, end, key, [](SEntity const& e, std::string const& k) { return k.compare(e.name) > 0; });
    return found != end && key == found->name ? found->code : 0;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isMarkupSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A byte that may begin a tag name: a letter, "_", ":" or any byte of a
// character outside ASCII.
bool isNameStart(char c) {
    return isAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool isNameChar(char c) {
    return isNameStart(c) || isDigit(c) || c == '-' || c == '.';
}

bool startsWith(char const* at, char const* prefix) {
    return std::strncmp(at, prefix, std::strlen(prefix)) == 0;
}

// Where the markup that is no tag (comment, CDATA section, processing
// instruction, declaration) starting at `at` ends, just after it; the end of
// the text when it is not closed. Null when `at` starts none of them.
char const* skipOtherMarkup(char const* at) {
    char const* close = nullptr;
    size_t closeLength = 0;
    if (startsWith(at, "<!--")) {
        close = std::strstr(at + 4, "-->");
        closeLength = 3;
    } else if (startsWith(at, "<![CDATA[")) {
        close = std::strstr(at + 9, "]]>");
        closeLength = 3;
    } else if (startsWith(at, "<?")) {
        close = std::strstr(at + 2, "?>");
        closeLength = 2;
    } else if (startsWith(at, "<!")) {
        close = std::strchr(at + 2, '>');
        closeLength = 1;
    } else {
        return nullptr;
    }
    return close ? close + closeLength : at + std::strlen(at);
}

void appendNumber(std::string& out, unsigned int code) {
    out += "&#";
    out += std::to_string(code);
    out += ';';
}

// A character reference at `at` (which holds "&") written for XML: the text
// after it goes to `next`.
void appendReference(std::string& out, char const* at, char const*& next) {
    char const* p = at + 1;
    if (*p == '#') {
        ++p;
        bool const hex = *p == 'x' || *p == 'X';
        if (hex) ++p;
        char const* digits = p;
        unsigned long long code = 0;
        while (hex ? isHexDigit(*p) : isDigit(*p)) {
            int const digit = isDigit(*p) ? *p - '0' : (*p | 0x20) - 'a' + 10;
            if (code <= 0x10ffff) code = code * (hex ? 16 : 10) + static_cast<unsigned>(digit);
            ++p;
        }
        if (p > digits && *p == ';') {
            // No character: the replacement character, as HTML readers show it.
            bool const valid = code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
            appendNumber(out, valid ? static_cast<unsigned int>(code) : 0xfffdu);
            next = p + 1;
            return;
        }
    } else if (isAsciiLetter(*p)) {
        char const* name = p;
        while (isAsciiLetter(*p) || isDigit(*p)) ++p;
        size_t const length = static_cast<size_t>(p - name);
        if (*p == ';') {
            if (isXmlEntity(name, length)) {
                out.append(at, static_cast<size_t>(p + 1 - at));
                next = p + 1;
                return;
            }
            if (unsigned int const code = entityCode(name, length)) {
                appendNumber(out, code);
                next = p + 1;
                return;
            }
        }
    }
    // No reference: the ampersand is a character of its own.
    out += "&amp;";
    next = at + 1;
}

bool isEmptyElement(char const* name, size_t length) {
    static char const* const names[] = {"area", "base", "basefont", "br", "col",  "frame", "hr",
                                        "img",  "input", "isindex", "link", "meta", "param"};
    for (char const* known : names) {
        if (std::strlen(known) != length) continue;
        size_t i = 0;
        while (i < length && (name[i] | 0x20) == known[i]) ++i;
        if (i == length) return true;
    }
    return false;
}

bool isHtml(char const* name, size_t length) {
    return length == 4 && (name[0] | 0x20) == 'h' && (name[1] | 0x20) == 't' && (name[2] | 0x20) == 'm' &&
           (name[3] | 0x20) == 'l';
}

// Whether the next tag of the name after `from` (markup that is no tag
// skipped) is its end tag: the element written at `from` is then closed
// explicitly, as the subset's img with its animation inside.
bool closedLater(char const* from, char const* name, size_t length) {
    for (char const* p = std::strchr(from, '<'); p; p = std::strchr(p, '<')) {
        if (char const* end = skipOtherMarkup(p)) {
            p = end;
            continue;
        }
        bool const endTag = p[1] == '/';
        char const* tag = p + (endTag ? 2 : 1);
        size_t i = 0;
        while (i < length && tag[i] && (tag[i] | 0x20) == name[i]) ++i;
        if (i == length && !isNameChar(tag[length])) return endTag;
        ++p;
    }
    return false;
}

// A name in lower case.
std::string lowerName(char const* name, size_t length) {
    std::string lower(name, length);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    }
    return lower;
}

// A start tag at `at` ("<" and a name): copied with every unquoted attribute
// value put in double quotes when xhtml asks, and closed with "/" when
// closeIt asks. The text after it goes to `next`; a tag that does not end is
// copied as it stands, up to the end of the text. `selfClosing` tells whether
// the tag (as written out) closes itself.
void appendStartTag(std::string& out, char const* at, bool xhtml, bool closeIt, char const*& next,
                    bool& selfClosing) {
    char const* p = at + 1;
    while (isNameChar(*p)) ++p;
    std::string tag(at, static_cast<size_t>(p - at));
    for (;;) {
        char const* blanks = p;
        while (isMarkupSpace(*p)) ++p;
        tag.append(blanks, static_cast<size_t>(p - blanks));
        if (*p == 0) {
            out += tag;
            next = p;
            selfClosing = false;
            return;
        }
        if (*p == '>' || (*p == '/' && p[1] == '>')) break;
        if (*p == '=') {
            // A value: quoted as written, or unquoted (below).
            tag += *p++;
            while (isMarkupSpace(*p)) tag += *p++;
            if (*p == '"' || *p == '\'') {
                char const* close = std::strchr(p + 1, *p);
                if (!close) {
                    out += tag;
                    out += p;
                    next = p + std::strlen(p);
                    selfClosing = false;
                    return;
                }
                tag.append(p, static_cast<size_t>(close + 1 - p));
                p = close + 1;
            } else {
                // Up to a blank, ">" or the "/>" that closes the element (the
                // subset's way: "src=a.png/>" ends an empty element).
                char const* value = p;
                while (*p && !isMarkupSpace(*p) && *p != '>' && !(*p == '/' && p[1] == '>')) ++p;
                if (!xhtml) {
                    tag.append(value, static_cast<size_t>(p - value));
                    continue;
                }
                tag += '"';
                for (char const* c = value; c < p; ++c) {
                    if (*c == '"') {
                        tag += "&quot;";
                    } else {
                        tag += *c;
                    }
                }
                tag += '"';
            }
            continue;
        }
        tag += *p++;
    }
    selfClosing = *p == '/';
    if (!selfClosing && closeIt) {
        tag += '/';
        selfClosing = true;
    }
    tag += *p == '/' ? "/>" : ">";
    p += *p == '/' ? 2 : 1;
    out += tag;
    next = p;
}

} // namespace

std::string xmlReferences(char const* text) {
    std::string out;
    out.reserve(std::strlen(text) + 16);
    char const* p = text;
    while (*p) {
        if (*p == '<') {
            if (char const* end = skipOtherMarkup(p)) {
                out.append(p, static_cast<size_t>(end - p));
                p = end;
                continue;
            }
        } else if (*p == '&') {
            appendReference(out, p, p);
            continue;
        }
        out += *p++;
    }
    return out;
}

std::string xmlStructure(std::string const& text, bool xhtml) {
    std::string out;
    out.reserve(text.size() + 16);
    char const* p = text.c_str();
    int htmlDepth = 0;
    // Empty elements left open because their own end tag follows, by name.
    std::map<std::string, int> closedByEndTag;
    while (*p) {
        if (*p != '<') {
            // Text up to the next markup.
            char const* start = p;
            bool blank = true;
            while (*p && *p != '<') {
                if (!isMarkupSpace(*p)) blank = false;
                ++p;
            }
            // The reader drops a text of white space only: inside an html
            // element it stays, as a CDATA section.
            if (blank && *p == '<' && htmlDepth > 0) {
                out += "<![CDATA[";
                out.append(start, static_cast<size_t>(p - start));
                out += "]]>";
            } else {
                out.append(start, static_cast<size_t>(p - start));
            }
            // A "<" that begins no markup is text as well.
            if (*p == '<' && !skipOtherMarkup(p) && !isNameStart(p[1]) && !(p[1] == '/' && isNameStart(p[2]))) {
                out += *p++;
            }
            continue;
        }
        if (char const* end = skipOtherMarkup(p)) {
            out.append(p, static_cast<size_t>(end - p));
            p = end;
            continue;
        }
        if (p[1] == '/' && isNameStart(p[2])) {
            char const* name = p + 2;
            char const* q = name;
            while (isNameChar(*q)) ++q;
            size_t const length = static_cast<size_t>(q - name);
            char const* close = std::strchr(q, '>');
            char const* end = close ? close + 1 : q + std::strlen(q);
            if (isHtml(name, length) && htmlDepth > 0) --htmlDepth;
            bool keep = true;
            if (xhtml && isEmptyElement(name, length)) {
                // The end tag of an empty element closed with "/" closes
                // nothing: it goes.
                int& open = closedByEndTag[lowerName(name, length)];
                keep = open > 0;
                if (keep) --open;
            }
            if (keep) out.append(p, static_cast<size_t>(end - p));
            p = end;
            continue;
        }
        if (isNameStart(p[1])) {
            char const* name = p + 1;
            char const* q = name;
            while (isNameChar(*q)) ++q;
            size_t const length = static_cast<size_t>(q - name);
            bool const html = isHtml(name, length);
            bool const empty = xhtml && isEmptyElement(name, length);
            bool const closedExplicitly = empty && closedLater(q, lowerName(name, length).c_str(), length);
            bool selfClosing = false;
            appendStartTag(out, p, xhtml, empty && !closedExplicitly, p, selfClosing);
            if (html && !selfClosing) ++htmlDepth;
            if (closedExplicitly && !selfClosing) ++closedByEndTag[lowerName(name, length)];
            continue;
        }
        out += *p++;
    }
    return out;
}

} // namespace preprocess
} // namespace minihtml
