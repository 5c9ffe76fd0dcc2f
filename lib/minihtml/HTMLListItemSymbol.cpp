/*
 * Builds the dash or number in front of a list item, measures it once in the control's window and
 * later draws it flush with the right side of its column. The constructor fixes text, font and
 * widths, so painting only derives a position from them. The static width calculation needs no
 * element, so a column can be sized before its symbols exist.
 */
#include "minihtml/HTMLListItemSymbol.h"

#include "minihtml/HTMLControl.h"
#include "minihtml/HTMLText.h"
#include "zuvo/text/StringFormat.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/window/Window.h"

namespace minihtml {

using namespace zuvo;

CHTMLListItemSymbol::CHTMLListItemSymbol(CHTMLControl* control, int symbolType, int number, int columnWidth,
                                         int anchorExpansionID, gui::IFont* font, int ascent, int descent,
                                         gui::CColor const& color, int horzAlign)
    : CHTMLElement(control), anchorExpansionID(anchorExpansionID), symbolType(symbolType), itemNumber(number),
      color(color), font(font), textWidth(0) {
    setHorzAlign(horzAlign);
    setAnchor(1);
    baseLineAscent = ascent;
    baseLineDescent = descent;
    height = ascent + descent;
    width = columnWidth;
    if (symbolType == 0) {
        text = String("- ");
    } else {
        CStringFormat format(String("%d. "));
        format.doInt(number, true);
        text = format.toString();
    }
    P<gui::IWindow> window = control ? control->getWindow() : PT<gui::IWindow>();
    textWidth = calcTextSize(text, font, window.get()).width;
}

CHTMLListItemSymbol::~CHTMLListItemSymbol() {}

int CHTMLListItemSymbol::calcWidth(int symbolType, int number, int digits, gui::IFont* font, gui::IWindow* window) {
    String pattern("- ");
    if (symbolType != 0) {
        CStringFormat format(String("%0*d. "));
        // The digit count is a minimum field width held to 0 to 80; 3 digits and the number 7 give
        // "007. ".
        format.doInt(digits < 0 ? 0 : (digits > 80 ? 80 : digits), true);
        format.doInt(number, true);
        pattern = format.toString();
    }
    return calcTextSize(pattern, font, window).width;
}

void CHTMLListItemSymbol::paint(gui::IDraw& draw) {
    draw.setColor(color);
    draw.setFont(font.get());
    // In a column 30 wide, a text 18 wide starts at x + 12. Without a window the measured width is
    // 0 and the text starts at the column's right edge.
    draw.drawText(CPoint(x + width - textWidth, y), text);
}

} // namespace minihtml
