// The HTML parser: reads a small HTML document (well-formed XML once "&nbsp;"
// is a character reference) and fills an HTML control with flow elements,
// image maps, a page style and page colours.
#ifndef MINIHTML_PARSER_H
#define MINIHTML_PARSER_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "minihtml/Fonts.h"
#include "minihtml/HTMLControl.h"
#include "zuvo/gui/drawing/Color.h"

class TiXmlElement;
class TiXmlText;

namespace minihtml {

class CHTMLElement;
class CHTMLImageAnimation;
class CHTMLMap;
class CStyle;

// Horizontal and vertical alignment codes.
enum { HorzAlignLeft = 0, HorzAlignCenter = 1, HorzAlignRight = 2 };
enum { VertAlignTop = 0, VertAlignMiddle = 1, VertAlignBottom = 2, VertAlignBaseline = 3 };

// A copy of the text with every occurrence of the search text (not empty)
// replaced; one allocation, released with safeDeleteString.
ZUVO_API char* stringReplace(char const* text, char const* search, char const* replacement);
// The first count bytes of the text (-1: all of it), zero-terminated; null for
// a null text.
ZUVO_API char* copyString(char const* text, int count);
ZUVO_API void safeDeleteString(char*& text);

// One record of the parser's formatting stack.
class ZUVO_API CState : public zuvo::CObject {
public:
    CState();
    ~CState() override;
    CState(CState const&) = delete;
    CState& operator=(CState const&) = delete;

    int horzAlign;
    zuvo::gui::CColor textColor;
    int fontSize;
    zuvo::String linkURL;
    zuvo::String linkTarget;
    int listType;
    int listLevel;
    int listItemNumber;
    int listSymbolWidth;
    bool breakOnPop;
    int endAnchorExpansionID;
    zuvo::P<CState> previous;
    zuvo::P<CFont> font;
    zuvo::P<CFontInfo> fontInfo;
};

class ZUVO_API CParser {
public:
    // Bounds of outside input.
    static const int MaxDepth = 256;
    static const size_t MaxTextBytes = 4u * 1024u * 1024u;
    static const int MaxElements = 100000;
    static const int MaxFrames = 1000;
    static const size_t MaxFramePattern = 2048;
    static const int MaxPatternField = 64;
    static const int MaxImageSize = 16384;
    static const int MaxMargin = 4096;

    explicit CParser(CHTMLControl* control);
    ~CParser();
    CParser(CParser const&) = delete;
    CParser& operator=(CParser const&) = delete;

    // Parses the whole text (not null); text that is no well-formed XML shows
    // the error document. HTML's empty elements without "/" and unquoted
    // attribute values are read as XHTML first. False when the document is no
    // HTML document.
    bool fromString(char const* text);
    // False, with the control untouched, when the root is not "html".
    bool fromElement(TiXmlElement* root);
    // A copy with HTML's character references written as XML reads them
    // ("&nbsp;" as "&#160;", "&agrave;" as "&#224;", a lone "&" as "&amp;")
    // and white space between tags inside an html element kept as a text
    // node (see ParserPreprocess.h).
    static char* preprocessHTMLForXMLParsing(char const* text);

    // Attribute readers: true and the target set when the text is understood.
    bool parseHorzAlign(int& align, char const* text);
    bool parseVertAlign(int& align, char const* text);
    bool parseColor(zuvo::gui::CColor& color, char const* text);
    bool initColor(zuvo::gui::CColor& color, TiXmlElement* element, zuvo::String const& name);
    zuvo::PT<CStyle> parseAttribute_Style(char const* text);

    // Font sizes.
    int calcRealFontHeight(int step);
    bool parseFontSize(int& step, char const* text);

    int getBaseFontHeight() const { return baseFontHeight; }
    void setBaseFontHeight(int value) { baseFontHeight = value; }
    CState* getState() const { return state.get(); }
    CFont* getFonts() const { return fonts.get(); }

    // The state stack and fonts.
    void initStateStack();
    void deinitStateStack();
    void pushState();
    void popState();
    void newFont();
    zuvo::PT<zuvo::gui::IFont> createFontFromInfo(CFontInfo* info);
    void initFontProperties(CFont* font);
    bool isFontInstalled(zuvo::String const& name);
    void clearFonts();

    // The list column.
    int calcListItemSymbolWidth(TiXmlElement* list, int listType);
    int getMaxListItemNumber(TiXmlElement* element, int nextNumber);

private:
    void parseElement(TiXmlElement* element);
    void parseElementContents(TiXmlElement* element);
    void parseElement_body(TiXmlElement* element);
    void parseElement_font(TiXmlElement* element);
    void parseElement_b(TiXmlElement* element);
    void parseElement_i(TiXmlElement* element);
    void parseElement_u(TiXmlElement* element);
    void parseElement_s(TiXmlElement* element);
    void parseElement_p(TiXmlElement* element);
    void parseElement_br(TiXmlElement* element);
    void parseElement_center(TiXmlElement* element);
    void parseElement_a(TiXmlElement* element);
    void parseListElement(TiXmlElement* element, int listType);
    void parseElement_ul(TiXmlElement* element) { parseListElement(element, 0); }
    void parseElement_ol(TiXmlElement* element) { parseListElement(element, 1); }
    void parseElement_li(TiXmlElement* element);
    void parseElement_map(TiXmlElement* element);
    void parseElement_map_area(TiXmlElement* element, CHTMLMap* map);
    void parseElement_img(TiXmlElement* element);
    void parseElement_img_animation(TiXmlElement* element, CHTMLImageAnimation* animation);
    void parseElement_img_animation_frame(TiXmlElement* element, CHTMLImageAnimation* animation);
    void parseElement_img_animation_frames(TiXmlElement* element, CHTMLImageAnimation* animation);
    void parseText(TiXmlText* text);
    void addWhitespaceElement(zuvo::gui::CColor const& color);
    // The size of the text run of the bytes in the font, measured once per
    // load.
    zuvo::CSize measureText(char const* bytes, size_t count, zuvo::String const& text, zuvo::gui::IFont* font);
    // Hands the element to the control unless the document has reached its
    // element bound; false when it was dropped.
    bool addElement(CHTMLElement* element);
    // The frame's time when the element gives none: 1000 / fps, 125 for an
    // fps of 0 or below.
    int defaultFrameTime(CHTMLImageAnimation* animation);
    int getMaxListItemNumberAt(TiXmlElement* element, int nextNumber, int depth);

    zuvo::P<CHTMLControl> control;
    zuvo::P<CState> state;
    zuvo::P<CFont> fonts;
    int baseFontHeight;
    zuvo::gui::CColor textColor;
    zuvo::gui::CColor linkColor;
    char const* breakAfterChars;
    char const* breakBeforeChars;
    // The fonts made so far by the description they were asked with: a
    // description asked again takes the same font.
    std::vector<std::pair<zuvo::P<CFontInfo>, zuvo::P<CFont> > > madeFonts;
    // The sizes of the texts measured in this load, by font and bytes: a
    // word that comes again is not measured again.
    std::unordered_map<std::string, zuvo::CSize> measuredTexts;
    // Levels of the element being parsed (the root is 1) and elements added.
    int depth;
    int elementCount;
    // Whether the last element added is inline content (a text run or an
    // image in the line): white space that comes next keeps one space.
    bool afterInlineContent = false;
};

} // namespace minihtml

#endif
