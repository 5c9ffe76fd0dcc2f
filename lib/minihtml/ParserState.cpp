// The parser's state stack, its fonts and the font elements.
#include <cstring>
#include <string>

#include <tinyxml.h>

#include "minihtml/HTMLElement.h"
#include "minihtml/HTMLText.h"
#include "minihtml/Parser.h"
#include "minihtml/ParserTools.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace minihtml {

using namespace zuvo;
using namespace parser_tools;

CState::CState()
    : horzAlign(HorzAlignLeft), textColor(0, 0, 0), fontSize(0), linkURL(""), linkTarget(""), listType(0),
      listLevel(0), listItemNumber(0), listSymbolWidth(0), breakOnPop(false), endAnchorExpansionID(0),
      fontInfo(newObj<CFontInfo>()) {}

CState::~CState() {}

void CParser::initStateStack() {
    deinitStateStack();
    state = newObj<CState>();
    state->textColor = textColor;
    state->horzAlign = HorzAlignLeft;
    clearFonts();
    fonts = newObj<CFont>();
    P<gui::IWindowSystem> system = gui::IWindowSystem::getGlobalInstance();
    fonts->toolkitFont = system->getDefaultFont();
    if (fonts->toolkitFont) initFontProperties(fonts.get());
    baseFontHeight = fonts->fontInfo->height;
    state->fontInfo = newObj<CFontInfo>(*fonts->fontInfo);
    state->font = fonts;
    state->fontSize = 3;
}

void CParser::deinitStateStack() {
    while (state) {
        P<CState> top = state;
        state = top->previous;
        top->previous = nullptr;
    }
}

void CParser::pushState() {
    P<CState> next = newObj<CState>();
    next->horzAlign = state->horzAlign;
    next->textColor = state->textColor;
    next->fontSize = state->fontSize;
    next->linkURL = state->linkURL;
    next->linkTarget = state->linkTarget;
    next->listType = state->listType;
    next->listLevel = state->listLevel;
    next->listItemNumber = state->listItemNumber;
    next->listSymbolWidth = state->listSymbolWidth;
    next->font = state->font;
    next->fontInfo = newObj<CFontInfo>(*state->fontInfo);
    next->breakOnPop = false;
    next->endAnchorExpansionID = -1;
    next->previous = state;
    state = next;
}

void CParser::popState() {
    P<CState> top = state;
    if (!top || !top->previous) return;
    if (top->endAnchorExpansionID != 0) {
        addElement(newObj<CHTMLEndAnchorExpansion>(control.get(), top->endAnchorExpansionID, top->horzAlign).get());
    }
    if (top->breakOnPop) addElement(newObj<CHTMLLineBreak>(control.get(), true, top->horzAlign, 0).get());
    P<CState> below = top->previous;
    if (below->listLevel == top->listLevel) below->listItemNumber = top->listItemNumber;
    state = below;
    top->previous = nullptr;
}

void CParser::newFont() {
    for (auto const& made : madeFonts) {
        if (*made.first == *state->fontInfo) {
            state->font = made.second;
            return;
        }
    }
    P<CFont> font = newObj<CFont>();
    font->fontInfo = newObj<CFontInfo>(*state->fontInfo);
    try {
        font->toolkitFont = createFontFromInfo(font->fontInfo.get());
        if (!font->toolkitFont) return;
        initFontProperties(font.get());
    } catch (CException const&) {
        return;
    }
    madeFonts.emplace_back(newObj<CFontInfo>(*state->fontInfo), font);
    font->next = fonts;
    fonts = font;
    state->font = font;
}

PT<gui::IFont> CParser::createFontFromInfo(CFontInfo* info) {
    P<gui::IFontFactory> factory = gui::IFontFactory::getGlobalInstance();
    return factory->createFont(info->faceName, info->height, info->getStyle(), -1, nil);
}

void CParser::initFontProperties(CFont* font) {
    gui::IFont* toolkit = font->toolkitFont.get();
    font->ascent = toolkit->getAscent();
    font->descent = toolkit->getDescent() + 1;
    font->fontInfo->initFromFont(toolkit);
}

bool CParser::isFontInstalled(String const& name) {
    P<gui::IFontFactory> factory = gui::IFontFactory::getGlobalInstance();
    return factory->isFontInstalled(name);
}

void CParser::clearFonts() {
    measuredTexts.clear();
    madeFonts.clear();
    while (fonts) {
        P<CFont> head = fonts;
        fonts = head->next;
        head->next = nullptr;
    }
}

int CParser::calcRealFontHeight(int step) {
    static double const factors[8] = {0.0, 0.6, 0.85, 1.0, 1.2, 1.5, 2.0, 3.0};
    int const index = step < 0 ? 0 : (step > 7 ? 7 : step);
    double const h = static_cast<double>(baseFontHeight) * factors[index];
    if (h >= 0) {
        long long const result = static_cast<long long>(h + 0.5);
        return result <= 6 ? 7 : clampInt(result, 7, 2147483647LL);
    }
    long long const result = static_cast<long long>(h - 0.5);
    return result > -7 ? -7 : clampInt(result, -2147483647LL - 1, -7);
}

bool CParser::parseFontSize(int& step, char const* text) {
    long long value = 0;
    if (text[0] == '+' || text[0] == '-') {
        long long const n = readAtoi(text + 1);
        if (n == 0) return false;
        value = text[0] == '+' ? state->fontSize + n : state->fontSize - n;
    } else {
        value = readAtoi(text);
        if (value == 0) return false;
    }
    step = clampInt(value, 1, 7);
    return true;
}

void CParser::parseElement_font(TiXmlElement* element) {
    char const* color = element->Attribute("color");
    char const* face = element->Attribute("face");
    char const* size = element->Attribute("size");
    bool changed = false;
    if (size && parseFontSize(state->fontSize, size)) {
        state->fontInfo->height = calcRealFontHeight(state->fontSize);
        changed = true;
    }
    if (color) parseColor(state->textColor, color);
    if (face) {
        std::string const list(face);
        std::string::size_type at = 0;
        while (at <= list.size()) {
            while (at < list.size() && list[at] == ' ') ++at;
            std::string::size_type comma = list.find(',', at);
            std::string const item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            String const name = decodeText(item.c_str(), item.size());
            if (isFontInstalled(name)) {
                state->fontInfo->faceName = name;
                changed = true;
                break;
            }
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    if (changed) newFont();
}

void CParser::parseElement_b(TiXmlElement*) {
    state->fontInfo->bold = true;
    newFont();
}

void CParser::parseElement_i(TiXmlElement*) {
    state->fontInfo->italic = true;
    newFont();
}

void CParser::parseElement_u(TiXmlElement*) {
    state->fontInfo->underline = true;
    newFont();
}

void CParser::parseElement_s(TiXmlElement*) {
    state->fontInfo->strikeOut = true;
    newFont();
}

} // namespace minihtml
