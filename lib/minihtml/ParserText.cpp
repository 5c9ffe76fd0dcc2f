// The parser's text runs, line breaks, links and lists.
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "minihtml/HTMLListItemSymbol.h"
#include "minihtml/HTMLText.h"
#include "minihtml/Parser.h"
#include "minihtml/ParserTools.h"
#include "zuvo/gui/window/Window.h"

namespace minihtml {

using namespace zuvo;
using namespace parser_tools;

namespace {

bool isTextSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void CParser::parseText(TiXmlText* node) {
    char const* text = node->Value();
    if (!text) return;
    gui::CColor const color = state->textColor;
    size_t const length = std::strlen(text);
    size_t p = 0;
    // White space at the start stands between this text and what came before
    // (the reader keeps it): one space after a run or an image.
    if (length > 0 && isTextSpace(text[0]) && afterInlineContent) addWhitespaceElement(color);
    for (;;) {
        while (p < length && isTextSpace(text[p])) ++p;
        if (p >= length) return;
        size_t const start = p;
        size_t end = length;
        for (size_t i = start; i < length; ++i) {
            char const c = text[i];
            if (c != 0 && std::strchr(breakAfterChars, c)) {
                end = i + 1;
                break;
            }
            if (i != start && c != 0 && std::strchr(breakBeforeChars, c)) {
                end = i;
                break;
            }
        }
        CFont* font = state->font.get();
        String const word = decodeText(text + start, end - start);
        CSize const size = measureText(text + start, end - start, word, font->toolkitFont.get());
        P<CHTMLText> run = newObj<CHTMLText>(control.get(), word, false, font->toolkitFont.get(), font->ascent,
                                             font->descent, color, state->horzAlign, state->linkURL,
                                             state->linkTarget, size);
        addElement(run.get());
        if (end < length && isTextSpace(text[end])) {
            addWhitespaceElement(color);
            p = end + 1;
        } else {
            p = end;
        }
    }
}

void CParser::addWhitespaceElement(gui::CColor const& color) {
    CFont* font = state->font.get();
    String const space(" ");
    CSize const size = measureText(" ", 1, space, font->toolkitFont.get());
    P<CHTMLText> blank = newObj<CHTMLText>(control.get(), space, true, font->toolkitFont.get(), font->ascent,
                                           font->descent, color, state->horzAlign, state->linkURL,
                                           state->linkTarget, size);
    addElement(blank.get());
}

CSize CParser::measureText(char const* bytes, size_t count, String const& text, gui::IFont* font) {
    // The parser holds its fonts for the whole load: a font's address is not
    // reused while it is in the key.
    std::string key(reinterpret_cast<char const*>(&font), sizeof font);
    key.append(bytes, count);
    auto const found = measuredTexts.find(key);
    if (found != measuredTexts.end()) return found->second;
    CSize const size = CHTMLText::measure(control.get(), text, font);
    measuredTexts.emplace(std::move(key), size);
    return size;
}

void CParser::parseElement_br(TiXmlElement*) {
    addElement(newObj<CHTMLLineBreak>(control.get(), false, state->horzAlign, state->font->ascent).get());
}

void CParser::parseElement_p(TiXmlElement* element) {
    if (char const* align = element->Attribute("align")) parseHorzAlign(state->horzAlign, align);
    addElement(newObj<CHTMLLineBreak>(control.get(), true, state->horzAlign, 0).get());
    addElement(newObj<CHTMLLineBreak>(control.get(), false, state->horzAlign, state->font->ascent).get());
    state->breakOnPop = true;
}

void CParser::parseElement_center(TiXmlElement*) {
    state->horzAlign = HorzAlignCenter;
}

void CParser::parseElement_a(TiXmlElement* element) {
    char const* href = element->Attribute("href");
    if (!href) return;
    char const* target = element->Attribute("target");
    state->textColor = linkColor;
    state->linkURL = decodeText(href);
    state->linkTarget = target ? decodeText(target) : String("");
    state->fontInfo->underline = true;
    newFont();
}

void CParser::parseListElement(TiXmlElement* element, int listType) {
    state->listType = listType;
    state->listLevel += 1;
    state->listItemNumber = 1;
    state->listSymbolWidth = calcListItemSymbolWidth(element, listType);
    state->breakOnPop = true;
}

void CParser::parseElement_li(TiXmlElement* element) {
    long long value = 0;
    if (queryInt(element, "value", value) && value != -1) {
        state->listItemNumber = clampInt(value, -2147483647LL - 1, 2147483647LL);
    }
    CFont* font = state->font.get();
    addElement(newObj<CHTMLLineBreak>(control.get(), true, state->horzAlign, 0).get());
    addElement(newObj<CHTMLLineBreak>(control.get(), false, state->horzAlign, font->ascent / 3).get());
    addElement(newObj<CHTMLListItemSymbol>(control.get(), state->listType, state->listItemNumber,
                                           state->listSymbolWidth, state->listLevel, font->toolkitFont.get(),
                                           font->ascent, font->descent, state->textColor, state->horzAlign)
                   .get());
    state->endAnchorExpansionID = state->listLevel;
    state->listItemNumber = clampInt(static_cast<long long>(state->listItemNumber) + 1, -2147483647LL - 1,
                                     2147483647LL);
}

int CParser::calcListItemSymbolWidth(TiXmlElement* list, int listType) {
    gui::IFont* font = state->font->toolkitFont.get();
    P<gui::IWindow> window = control->getContentWindow();
    if (listType != 1) return CHTMLListItemSymbol::calcWidth(listType, 0, 0, font, window.get());
    long long const largest = getMaxListItemNumber(list, 1);
    int widestDigit = 0;
    int widestWidth = -1;
    for (int digit = 0; digit <= 9; ++digit) {
        wchar_t const text[2] = {static_cast<wchar_t>(L'0' + digit), 0};
        int const w = calcTextSize(String(text), font, window.get()).width;
        if (w > widestWidth) {
            widestWidth = w;
            widestDigit = digit;
        }
    }
    int digits = 1;
    for (long long rest = largest / 10; rest > 0; rest /= 10) ++digits;
    if (digits <= 9) {
        long long sample = 0;
        for (int i = 0; i < digits; ++i) sample = sample * 10 + widestDigit;
        return CHTMLListItemSymbol::calcWidth(1, static_cast<int>(sample), digits, font, window.get());
    }
    // Ten digits do not fit an int: the same text, written out.
    std::string const sample = std::string(static_cast<size_t>(digits), static_cast<char>('0' + widestDigit)) + ". ";
    return calcTextSize(String(sample.c_str()), font, window.get()).width;
}

int CParser::getMaxListItemNumber(TiXmlElement* element, int nextNumber) {
    return getMaxListItemNumberAt(element, nextNumber, depth);
}

int CParser::getMaxListItemNumberAt(TiXmlElement* element, int nextNumber, int level) {
    if (level >= MaxDepth) return 0;
    long long largest = 0;
    long long next = nextNumber;
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        char const* name = child->Value();
        if (isName(name, "ul") || isName(name, "ol")) continue;
        if (isName(name, "li")) {
            long long value = 0;
            long long number = next;
            if (queryInt(child, "value", value) && value != -1) number = clampInt(value, -2147483647LL - 1, 2147483647LL);
            if (number > largest) largest = number;
            next = number + 1 > 2147483647LL ? 2147483647LL : number + 1;
        }
        long long const found = getMaxListItemNumberAt(child, static_cast<int>(next), level + 1);
        if (found != 0) {
            if (found > largest) largest = found;
            next = found + 1 > 2147483647LL ? 2147483647LL : found + 1;
        }
    }
    return static_cast<int>(largest);
}

} // namespace minihtml
