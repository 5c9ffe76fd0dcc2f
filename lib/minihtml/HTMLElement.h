// The element base of the HTML renderer and the end marker of anchor
// expansions.
#ifndef MINIHTML_HTMLELEMENT_H
#define MINIHTML_HTMLELEMENT_H

#include "minihtml/FlowElement.h"
#include "zuvo/core/String.h"

namespace zuvo {
namespace gui {
class IImage;
}
} // namespace zuvo

namespace minihtml {

class CHTMLControl;

class ZUVO_API CHTMLElement : public CFlowElement {
public:
    // Element type codes.
    enum { TypeText = 0, TypeImage = 1, TypeLineBreak = 3, TypeEndAnchorExpansion = 4, TypeListItemSymbol = 5 };

    explicit CHTMLElement(CHTMLControl* control);
    ~CHTMLElement() override;

    int getVertAlign() const override { return vertAlign; }
    int getBaseLineAscent() const override { return baseLineAscent; }
    int getBaseLineDescent() const override { return baseLineDescent; }
    int getHorzAlign() const override { return horzAlign; }
    int getAnchor() const override { return anchor; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    // Over a link: the clickable-area cursor on the window, and true.
    bool updateMouseCursor(zuvo::gui::IWindow* window, int x, int y) override;
    // Hands a non-empty link to the control.
    void handleMouseClick(int button, int x, int y) override;

    virtual int getType() const = 0;
    // Pictures requested for the element arrive here; nothing by default.
    virtual void deliverImage(CHTMLElement* element, zuvo::String const& url, zuvo::gui::IImage* image,
                              zuvo::IBase* userData, bool& relayout);

    void setHorzAlign(int value) { horzAlign = value; }
    void setVertAlign(int value) { vertAlign = value; }
    void setAnchor(int value) { anchor = value; }
    void setLinkURL(zuvo::String const& url, zuvo::String const& target);
    zuvo::String getLinkURL() const { return linkURL; }
    zuvo::String getLinkTargetWindow() const { return linkTarget; }
    CHTMLControl* getControl() const { return control; }
    // The element leaves its control's page: it no longer reaches the
    // control. Animations stop.
    virtual void detachControl(CHTMLControl* from);

protected:
    // Gives the window the clickable-area cursor.
    static void showLinkCursor(zuvo::gui::IWindow* window);

    // Not counted: the control holds its elements.
    CHTMLControl* control;
    zuvo::String linkURL;
    zuvo::String linkTarget;
    int vertAlign;
    int horzAlign;
    int anchor;
    int width;
    int height;
    int baseLineAscent;
    int baseLineDescent;
};

// An invisible element that ends the anchor expansion with its ID.
class ZUVO_API CHTMLEndAnchorExpansion : public CHTMLElement {
public:
    CHTMLEndAnchorExpansion(CHTMLControl* control, int endAnchorExpansionID, int horzAlign);

    int getEndAnchorExpansionID() const override { return endAnchorExpansionID; }
    int getType() const override { return TypeEndAnchorExpansion; }

private:
    int endAnchorExpansionID;
};

} // namespace minihtml

#endif
