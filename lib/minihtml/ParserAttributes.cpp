// The parser's readers of alignment words, colours and the body's style.
#include <string>

#include <tinyxml.h>

#include "minihtml/Parser.h"
#include "minihtml/ParserTools.h"
#include "minihtml/Style.h"
#include "zuvo/core/Errors.h"

namespace minihtml {

using namespace zuvo;
using namespace parser_tools;

namespace {

// The index of the matching word is the code, so each table must keep the order of the alignment
// codes in Parser.h. Without a match the code keeps its old value.
bool readWord(int& code, char const* text, char const* const words[3]) {
    for (int i = 0; i < 3; ++i) {
        if (isName(text, words[i])) {
            code = i;
            return true;
        }
    }
    return false;
}

} // namespace

bool CParser::parseHorzAlign(int& align, char const* text) {
    static char const* const words[3] = {"left", "center", "right"};
    return readWord(align, text, words);
}

// "baseline" is not among the words: it gives false and leaves align as it was.
bool CParser::parseVertAlign(int& align, char const* text) {
    static char const* const words[3] = {"top", "middle", "bottom"};
    return readWord(align, text, words);
}

bool CParser::parseColor(gui::CColor& color, char const* text) {
    try {
        // The colour is assigned only once parseHTMLString has returned, so a text it rejects by
        // throwing leaves the caller's colour unchanged.
        color = gui::CColor::parseHTMLString(decodeText(text));
        return true;
    } catch (CException const&) {
        return false;
    }
}

// A missing attribute and an unreadable colour both give false, and the colour stays as the caller
// set it.
bool CParser::initColor(gui::CColor& color, TiXmlElement* element, String const& name) {
    String const narrow = toUTF8Z(name);
    char const* value =
        element->Attribute(std::string(reinterpret_cast<char const*>(narrow->getData()), narrow->getDataBytes()).c_str());
    if (!value) return false;
    return parseColor(color, value);
}

// Cuts one declaration after another off the front of rest. The style is made on first need, so a
// text without a usable property gives null. For "background-image: url(a.png); background-repeat:
// repeat-x" the first round takes "a.png" from between the brackets and the second sets RepeatX.
PT<CStyle> CParser::parseAttribute_Style(char const* text) {
    P<CStyle> style;
    std::string rest(text);
    std::string::size_type colon = rest.find(':');
    if (colon == std::string::npos) return nullptr;
    for (;;) {
        std::string const name = rest.substr(0, colon);
        std::string::size_type semicolon = rest.find(';');
        bool const ends = semicolon == std::string::npos || semicolon == 0;
        // A semicolon before the colon ends a piece without a value, as in "x; background-repeat:
        // repeat-y": this round sets nothing and the next starts after the semicolon.
        bool const valueTaken = ends || semicolon > colon;
        std::string value;
        if (valueTaken) value = ends ? rest.substr(colon + 1) : rest.substr(colon + 1, semicolon - colon - 1);
        if (valueTaken && name == "background-image") {
            std::string::size_type const open = value.find('(');
            std::string::size_type const close = value.find(')');
            if (open != std::string::npos && close != std::string::npos && open > 0 && close > open) {
                if (!style) style = newObj<CStyle>();
                std::string const url = value.substr(open + 1, close - open - 1);
                style->setBackgroundImageURL(decodeText(url.c_str(), url.size()));
            }
        } else if (valueTaken && name == "background-repeat") {
            if (!style) style = newObj<CStyle>();
            // The longer words are tested first, since each of them contains "repeat" and the
            // plain test would match them too.
            if (value.find("repeat-x") != std::string::npos) {
                style->setBackgroundRepeat(CStyle::RepeatX);
            } else if (value.find("repeat-y") != std::string::npos) {
                style->setBackgroundRepeat(CStyle::RepeatY);
            } else if (value.find("no-repeat") != std::string::npos) {
                style->setBackgroundRepeat(CStyle::NoRepeat);
            } else if (value.find("repeat") != std::string::npos) {
                style->setBackgroundRepeat(CStyle::Repeat);
            }
        }
        if (ends) break;
        rest = rest.substr(semicolon + 1);
        std::string::size_type blanks = 0;
        while (blanks < rest.size() && rest[blanks] == ' ') ++blanks;
        rest = rest.substr(blanks);
        colon = rest.find(':');
        if (colon == std::string::npos) break;
    }
    return PT<CStyle>(style.get());
}

} // namespace minihtml
