// The bullet or number of a list item: a left-floating element that keeps its
// column free of text until the item ends.
#ifndef MINIHTML_HTMLLISTITEMSYMBOL_H
#define MINIHTML_HTMLLISTITEMSYMBOL_H

#include "minihtml/HTMLElement.h"
#include "zuvo/gui/drawing/Color.h"

namespace zuvo {
namespace gui {
class IFont;
}
} // namespace zuvo

namespace minihtml {

class ZUVO_API CHTMLListItemSymbol : public CHTMLElement {
public:
    // symbolType 0 shows "- ", 1 the number as "%d. ".
    CHTMLListItemSymbol(CHTMLControl* control, int symbolType, int number, int width, int anchorExpansionID,
                        zuvo::gui::IFont* font, int ascent, int descent, zuvo::gui::CColor const& color,
                        int horzAlign);
    ~CHTMLListItemSymbol() override;

    // The width of "- " (type 0), or of the number written with at least
    // `digits` digits, filled with zeros, and ". ".
    static int calcWidth(int symbolType, int number, int digits, zuvo::gui::IFont* font, zuvo::gui::IWindow* window);

    int getAnchorExpansionID() const override { return anchorExpansionID; }
    // Right-aligned in the column.
    void paint(zuvo::gui::IDraw& draw) override;
    int getType() const override { return TypeListItemSymbol; }

    int getSymbolType() const { return symbolType; }
    int getItemNumber() const { return itemNumber; }
    zuvo::String getText() const { return text; }
    int getTextWidth() const { return textWidth; }
    zuvo::gui::IFont* getFont() const { return font.get(); }

private:
    int anchorExpansionID;
    int symbolType;
    int itemNumber;
    zuvo::gui::CColor color;
    zuvo::P<zuvo::gui::IFont> font;
    zuvo::String text;
    int textWidth;
};

} // namespace minihtml

#endif
