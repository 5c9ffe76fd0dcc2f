// Text runs and line breaks of the HTML renderer, and the text measuring they
// and the list symbols share.
#ifndef MINIHTML_HTMLTEXT_H
#define MINIHTML_HTMLTEXT_H

#include "minihtml/HTMLElement.h"
#include "zuvo/services/Math.h"
#include "zuvo/gui/drawing/Color.h"

namespace zuvo {
namespace gui {
class IFont;
}
} // namespace zuvo

namespace minihtml {

// The width and full line height of the text in the font (the window's own
// font for null), measured in the window; 0 by 0 without a window.
ZUVO_API zuvo::CSize calcTextSize(zuvo::String const& text, zuvo::gui::IFont* font, zuvo::gui::IWindow* window);

class ZUVO_API CHTMLText : public CHTMLElement {
public:
    // Measured once, in the control's outer window; no-break spaces become
    // spaces.
    CHTMLText(CHTMLControl* control, zuvo::String const& text, bool skipAtLineBegin, zuvo::gui::IFont* font,
              int ascent, int descent, zuvo::gui::CColor const& color, int horzAlign, zuvo::String const& linkURL,
              zuvo::String const& linkTarget);
    // The same with the text's size measured before: its width and full line
    // height in the font.
    CHTMLText(CHTMLControl* control, zuvo::String const& text, bool skipAtLineBegin, zuvo::gui::IFont* font,
              int ascent, int descent, zuvo::gui::CColor const& color, int horzAlign, zuvo::String const& linkURL,
              zuvo::String const& linkTarget, zuvo::CSize const& measured);
    ~CHTMLText() override;

    // The size the first constructor measures for the text.
    static zuvo::CSize measure(CHTMLControl* control, zuvo::String const& text, zuvo::gui::IFont* font);

    bool skipAtLineBegin() const override { return skip; }
    void paint(zuvo::gui::IDraw& draw) override;
    int getType() const override { return TypeText; }

    zuvo::String getText() const { return text; }
    zuvo::gui::IFont* getFont() const { return toolkitFont.get(); }
    zuvo::gui::CColor getTextColor() const { return textColor; }

private:
    void init(zuvo::String const& value, int ascent, int descent, zuvo::CSize const& size);

    bool skip;
    zuvo::P<zuvo::gui::IFont> toolkitFont;
    zuvo::String text;
    zuvo::gui::CColor textColor;
};

class ZUVO_API CHTMLLineBreak : public CHTMLElement {
public:
    CHTMLLineBreak(CHTMLControl* control, bool skipAtLineBegin, int horzAlign, int height = 0);

    bool isLinebreak() const override { return true; }
    bool skipAtLineBegin() const override { return skip; }
    int getType() const override { return TypeLineBreak; }

private:
    bool skip;
};

} // namespace minihtml

#endif
