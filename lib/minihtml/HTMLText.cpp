/*
 * Turns a piece of text into a box with a width, a height and a base line, and draws it in its own
 * font and colour. The measuring is done either inside the first constructor or beforehand through
 * the static method, whose result the second constructor takes. Both constructors end in the same
 * initialisation, which settles the base line; painting then uses stored values only.
 */
#include "minihtml/HTMLText.h"

#include "minihtml/HTMLControl.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/Window.h"

namespace minihtml {

using namespace zuvo;

CSize calcTextSize(String const& text, gui::IFont* font, gui::IWindow* window) {
    if (!window) return CSize(0, 0);
    return window->calcTextSize(text, TConstOptArg<gui::IFont>(font), true);
}

CHTMLText::CHTMLText(CHTMLControl* control, String const& value, bool skipAtLineBegin, gui::IFont* font, int ascent,
                     int descent, gui::CColor const& color, int horzAlign, String const& linkURL,
                     String const& linkTarget)
    : CHTMLElement(control), skip(skipAtLineBegin), toolkitFont(font), textColor(color) {
    setLinkURL(linkURL, linkTarget);
    setHorzAlign(horzAlign);
    text = value->cloneReplace(0xA0u, 0x20u);
    P<gui::IWindow> window = control ? control->getWindow() : PT<gui::IWindow>();
    init(text, ascent, descent, calcTextSize(text, font, window.get()));
}

CHTMLText::CHTMLText(CHTMLControl* control, String const& value, bool skipAtLineBegin, gui::IFont* font, int ascent,
                     int descent, gui::CColor const& color, int horzAlign, String const& linkURL,
                     String const& linkTarget, CSize const& measured)
    : CHTMLElement(control), skip(skipAtLineBegin), toolkitFont(font), textColor(color) {
    setLinkURL(linkURL, linkTarget);
    setHorzAlign(horzAlign);
    init(value->cloneReplace(0xA0u, 0x20u), ascent, descent, measured);
}

// Replaces no-break spaces just as the constructors do, so the size belongs to the text that will
// be drawn.
CSize CHTMLText::measure(CHTMLControl* control, String const& value, gui::IFont* font) {
    P<gui::IWindow> window = control ? control->getWindow() : PT<gui::IWindow>();
    return calcTextSize(value->cloneReplace(0xA0u, 0x20u), font, window.get());
}

void CHTMLText::init(String const& value, int ascent, int descent, CSize const& size) {
    text = value;
    baseLineAscent = ascent;
    baseLineDescent = descent;
    width = size.width;
    // The sum is taken in 64 bits so that large values can't overflow. A taller measured line
    // grows above the base line only: ascent 10, descent 3 and height 16 give ascent 13. A shorter
    // one changes nothing.
    if (static_cast<long long>(ascent) + descent < size.height) baseLineAscent = size.height - descent;
    height = baseLineAscent + baseLineDescent;
}

CHTMLText::~CHTMLText() {}

void CHTMLText::paint(gui::IDraw& draw) {
    draw.setColor(textColor);
    draw.setFont(toolkitFont.get());
    draw.drawText(CPoint(x, y), text);
}

CHTMLLineBreak::CHTMLLineBreak(CHTMLControl* control, bool skipAtLineBegin, int horzAlign, int lineHeight)
    : CHTMLElement(control), skip(skipAtLineBegin) {
    setHorzAlign(horzAlign);
    height = lineHeight;
    // The whole height lies above the base line.
    baseLineAscent = lineHeight;
}

} // namespace minihtml
