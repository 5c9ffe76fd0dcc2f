// The parser's document road: text to XML tree, the error document, the root
// and body, the walk over the elements and the tag dispatch.
#include "minihtml/Parser.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <tinyxml.h>

#include "minihtml/HTMLElement.h"
#include "minihtml/ParserPreprocess.h"
#include "minihtml/ParserTools.h"
#include "minihtml/Style.h"
#include "zuvo/values/XmlParseLock.h"
#include "zuvo/text/XmlText.h"

namespace minihtml {

using namespace zuvo;
using namespace parser_tools;

// Works in two passes: the first counts the matches to size the result, the second copies. Matches
// don't overlap and inserted text isn't searched again. The caller owns the array and must release
// it with delete[], as safeDeleteString does.
char* stringReplace(char const* text, char const* search, char const* replacement) {
    size_t const textLength = std::strlen(text);
    size_t const searchLength = std::strlen(search);
    size_t const replacementLength = std::strlen(replacement);
    size_t count = 0;
    // An empty search text would match at every position without moving on, so it counts as no
    // match and the result is a plain copy.
    if (searchLength > 0) {
        for (char const* at = std::strstr(text, search); at; at = std::strstr(at + searchLength, search)) ++count;
    }
    // Replacing "&" by "&amp;" in "a&b" gives 3 - 1 + 5 + 1 = 8 bytes, the last for the
    // terminator.
    size_t const size = textLength - count * searchLength + count * replacementLength + 1;
    char* result = new char[size];
    char* out = result;
    char const* from = text;
    if (count > 0) {
        for (char const* at = std::strstr(from, search); at; at = std::strstr(from, search)) {
            std::memcpy(out, from, static_cast<size_t>(at - from));
            out += at - from;
            std::memcpy(out, replacement, replacementLength);
            out += replacementLength;
            from = at + searchLength;
        }
    }
    size_t const rest = textLength - static_cast<size_t>(from - text);
    std::memcpy(out, from, rest);
    out[rest] = 0;
    return result;
}

// A negative count copies up to the terminator; any other count copies exactly that many bytes,
// which must be readable. Null gives null, and the caller owns the result.
char* copyString(char const* text, int count) {
    if (!text) return nullptr;
    size_t const length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    char* result = new char[length + 1];
    std::memcpy(result, text, length);
    result[length] = 0;
    return result;
}

void safeDeleteString(char*& text) {
    delete[] text;
    text = nullptr;
}

namespace {

// Switches TinyXML's white-space condensing off for the parses in its scope
// and puts the previous setting back.
struct SCondenseOff {
    bool previous;
    SCondenseOff() : previous(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
    ~SCondenseOff() { TiXmlBase::SetCondenseWhiteSpace(previous); }
    SCondenseOff(SCondenseOff const&) = delete;
    SCondenseOff& operator=(SCondenseOff const&) = delete;
};

std::string errorDocument(char const* error) {
    std::string text;
    text += "<html>\n";
    text += "\t<body>\n";
    text += "\t\t<br/><br/>\n";
    text += "\t\t<center>\n";
    text += "\t\t\t<strong>Error reading document:</strong><br />\n";
    text += "\t\t\t<br/><br/>\n";
    text += "\t\t\t%error%\n";
    text += "\t\t</center>\n";
    text += "\t</body>\n";
    text += "</html>\n";
    // The placeholder is looked up before the message goes in, so nothing in the message can be
    // taken for it.
    std::string::size_type at = text.find("%error%");
    text.replace(at, 7, error);
    return text;
}

} // namespace

CParser::CParser(CHTMLControl* control)
    : control(control), baseFontHeight(0), textColor(0, 0, 0), linkColor(0, 0, 255), breakAfterChars(".,:-+!?"),
      breakBeforeChars(" \t\r\n/"), depth(0), elementCount(0) {}

CParser::~CParser() {
    // Each run of fromElement has already unwound the stack, so this call must cope with an empty
    // one.
    deinitStateStack();
    clearFonts();
}

// Returns an array the caller must delete[]. Unlike fromString, it passes false as the last
// argument of xmlStructure.
char* CParser::preprocessHTMLForXMLParsing(char const* text) {
    std::string const prepared = preprocess::xmlStructure(preprocess::xmlReferences(text), false);
    return copyString(prepared.c_str(), static_cast<int>(prepared.size()));
}

// Errors in size, structure or syntax are collected as a message and shown as a page of their own.
// The result is therefore true for an unreadable text too, once that page is built; false means
// that no html root or no control was there.
bool CParser::fromString(char const* text) {
    if (!text) text = "";
    std::string error;
    std::unique_ptr<zuvo::CTinyXmlText> xml;
    // Tested before the preprocessing, so an oversized text is never copied. This branch alone
    // leaves xml null, and it sets an error, which keeps the parse below from using xml.
    if (std::strlen(text) > MaxTextBytes) {
        error = "Error document too large.";
    } else {
        // HTML's forms of empty elements and attribute values read as XHTML.
        std::string const prepared = preprocess::xmlStructure(preprocess::xmlReferences(text), true);
        // A document nested too deeply or with an internal subset never
        // reaches TinyXML, and the rest is handed over complete and padded for
        // its look-ahead.
        xml.reset(new zuvo::CTinyXmlText(prepared.c_str(), prepared.size(), zuvo::XmlReader::TinyXmlUtf8,
                                         {zuvo::DefaultXmlLimits.maxBytes, MaxDepth}));
        if (xml->getFault() == zuvo::XmlTextFault::InternalSubset) {
            error = "Error document type with internal subset.";
        } else if (!xml->isReadable()) {
            error = "Error document nested too deeply.";
        }
    }
    std::unique_ptr<TiXmlDocument> document;
    {
        // The white-space setting is global to TinyXML, so it is changed and put back under the
        // lock. The guard declared second is destroyed first, which restores the setting before
        // the lock opens. Both parses, document and error page, lie in this scope.
        std::lock_guard<std::recursive_mutex> lock(zuvo::getXmlParseLock());
        SCondenseOff condense;
        if (error.empty()) {
            document.reset(new TiXmlDocument());
            document->Parse(xml->getText(), nullptr, TIXML_ENCODING_UTF8);
            if (document->Error()) {
                error = document->ErrorDesc() ? document->ErrorDesc() : "Error";
                document.reset();
            }
        }
        if (!error.empty()) {
            std::string const page = errorDocument(error.c_str());
            document.reset(new TiXmlDocument());
            document->Parse(page.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
            if (document->Error()) return false;
        }
    }
    // The tree holds its own copies of names and values, so the padded text can go before the
    // elements are built. The document itself must live until fromElement returns.
    xml.reset();
    return fromElement(document->FirstChildElement());
}

bool CParser::fromElement(TiXmlElement* root) {
    // Checked before anything is cleared, so a wrong root leaves the control's present content
    // alone.
    if (!root || !control || !isName(root->Value(), "html")) return false;
    control->clear();
    control->beginBlockLayout();
    // Unwinds the stack and ends block layout on every way out.
    struct SEnd {
        CParser& parser;
        ~SEnd() {
            parser.deinitStateStack();
            parser.control->endBlockLayout();
        }
    } end{*this};
    // Starts at zero for each document, so MaxElements limits one document and not the parser's
    // lifetime.
    elementCount = 0;
    afterInlineContent = false;
    // The root counts as level 1 and a body as level 2, so a child of the body is parsed at level
    // 3. Without a body the root supplies both the colours and the content.
    depth = 1;
    TiXmlElement* content = root;
    if (TiXmlElement* body = root->FirstChildElement("body")) {
        parseElement_body(body);
        content = body;
        depth = 2;
    }
    gui::CColor backColor(0, 0, 0);
    if (initColor(backColor, content, String("bgcolor"))) control->setBackColor(backColor);
    initColor(textColor, content, String("text"));
    initColor(linkColor, content, String("link"));
    // Must come before the contents, since each element pushes a state; the guard above undoes it.
    initStateStack();
    parseElementContents(content);
    return true;
}

void CParser::parseElement_body(TiXmlElement* element) {
    long long value = 0;
    // Read in 64 bits and then held to MaxMargin on either side, so a huge number becomes the
    // largest margin. Negative margins are allowed.
    if (queryInt(element, "leftmargin", value)) control->setHorzMargin(clampInt(value, -MaxMargin, MaxMargin));
    if (queryInt(element, "topmargin", value)) control->setVertMargin(clampInt(value, -MaxMargin, MaxMargin));
    if (char const* text = element->Attribute("style")) {
        P<CStyle> style = parseAttribute_Style(text);
        if (style) {
            control->setStyle(style.get());
            String const url = style->getBackgroundImageURL();
            P<CHTMLControl::IImageManager> manager = control->getImageManager();
            if (!url->isEmpty() && manager) {
                // No element is named here; the style travels as user data, so this request stands
                // for the body's background and not for an image element.
                manager->requestImage(control.get(), nullptr, url, static_cast<IBase*>(style.get()));
            }
        }
    }
}

// Goes through the children in document order and, together with parseElement, descends the tree
// by recursion. Nodes that are neither elements nor text, such as comments, are passed over.
void CParser::parseElementContents(TiXmlElement* element) {
    for (TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (TiXmlElement* childElement = child->ToElement()) {
            parseElement(childElement);
        } else if (TiXmlText* text = child->ToText()) {
            parseText(text);
        }
    }
}

void CParser::parseElement(TiXmlElement* element) {
    // Deeper levels than the bound are left out with all they hold.
    if (depth >= MaxDepth) return;
    ++depth;
    // Lowers the level again even when a handler throws.
    struct SLevel {
        int& depth;
        ~SLevel() { --depth; }
    } level{depth};
    // Paired with popState below, so what a tag changes in the state holds for its contents and
    // ends with it. If an exception skips popState, the guard in fromElement unwinds the rest.
    pushState();
    char const* name = element->Value();
    if (isName(name, "p")) {
        parseElement_p(element);
    } else if (isName(name, "br")) {
        parseElement_br(element);
    } else if (isName(name, "font")) {
        parseElement_font(element);
    } else if (isName(name, "center")) {
        parseElement_center(element);
    } else if (isName(name, "b") || isName(name, "strong")) {
        parseElement_b(element);
    } else if (isName(name, "i") || isName(name, "em")) {
        parseElement_i(element);
    } else if (isName(name, "u")) {
        parseElement_u(element);
    } else if (isName(name, "s")) {
        parseElement_s(element);
    } else if (isName(name, "img")) {
        parseElement_img(element);
    } else if (isName(name, "map")) {
        parseElement_map(element);
    } else if (isName(name, "a")) {
        parseElement_a(element);
    } else if (isName(name, "ul")) {
        parseListElement(element, 0);
    } else if (isName(name, "ol")) {
        parseListElement(element, 1);
    } else if (isName(name, "li")) {
        parseElement_li(element);
    }
    // Runs for unknown tags too, so their text still appears, just without an effect of the tag
    // itself.
    parseElementContents(element);
    popState();
}

// Hands the element to the control and keeps count. False means that the limit was reached and the
// element was not added.
bool CParser::addElement(CHTMLElement* element) {
    // Holds a reference for the whole call, so a refused new element is freed here and an added
    // one can still be read afterwards. After false, a caller without its own reference must not
    // touch it.
    P<CHTMLElement> keep(element);
    if (elementCount >= MaxElements) return false;
    ++elementCount;
    control->addElement(element);
    // The marker that every element's end leaves (no expansion to end) is
    // no content; the end of a list item is.
    int const type = element->getType();
    // In "<b>x</b>" the text sets the flag, and the marker left by the end of b, with ID -1, keeps
    // it set.
    if (type != CHTMLElement::TypeEndAnchorExpansion || element->getEndAnchorExpansionID() != -1) {
        // An anchored image stands beside the line and so clears the flag, as do a line break and
        // text that is skipped at a line's beginning.
        afterInlineContent = element->getAnchor() == 0 && ((type == CHTMLElement::TypeText && !element->skipAtLineBegin()) ||
                                                           type == CHTMLElement::TypeImage);
    }
    return true;
}

} // namespace minihtml
