// The element base of the flow engine: a link of the element chain with its
// place and the questions the layout asks.
#ifndef MINIHTML_FLOWELEMENT_H
#define MINIHTML_FLOWELEMENT_H

#include "zuvo/core/Object.h"

namespace zuvo {
namespace gui {
class IDraw;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace minihtml {

// Alignment and anchor codes: horizontal 0 left, 1 center, 2 right; vertical
// 0 top, 1 middle, 2 bottom, 3 baseline; anchor 0 in the flow, 1 left edge,
// 2 right edge (any other non-zero value anchors at the left edge); an anchor
// expansion id of -1 is none.
class ZUVO_API CFlowElement : public zuvo::CObject {
public:
    CFlowElement();
    // Releases the successors one at a time, so a long chain does not
    // release itself recursively.
    ~CFlowElement() override;
    CFlowElement(CFlowElement const&) = delete;
    CFlowElement& operator=(CFlowElement const&) = delete;

    virtual int getVertAlign() const { return 3; }
    virtual int getBaseLineAscent() const { return 0; }
    virtual int getBaseLineDescent() const { return 0; }
    virtual int getHorzAlign() const { return 0; }
    virtual int getAnchor() const { return 0; }
    virtual int getAnchorExpansionID() const { return -1; }
    virtual int getEndAnchorExpansionID() const { return -1; }
    virtual bool isLinebreak() const { return false; }
    virtual bool skipAtLineBegin() const { return false; }
    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }
    // True when the element has set the window's cursor for the point.
    virtual bool updateMouseCursor(zuvo::gui::IWindow* window, int x, int y);
    virtual void handleMouseClick(int button, int x, int y);
    // Draws the element at its position.
    virtual void paint(zuvo::gui::IDraw& draw);
    virtual void setX(int value) { x = value; }
    virtual void setY(int value) { y = value; }

    int getX() const { return x; }
    int getY() const { return y; }
    void setSkipped(bool value) { skipped = value; }
    bool getSkipped() const { return skipped; }
    bool isSkipped() const { return skipped; }
    zuvo::PT<CFlowElement> getNextElement() const { return zuvo::PT<CFlowElement>(next.get()); }
    // The successor without a reference of its own, for walks over a chain
    // that is held.
    CFlowElement* getNext() const { return next.get(); }
    void setNextElement(CFlowElement* element);

    // Drops the reference to a chain; the elements no one else holds are
    // released one after another.
    static void releaseChain(zuvo::P<CFlowElement>& first);

protected:
    int x;
    int y;

private:
    zuvo::P<CFlowElement> next;
    bool skipped;
};

} // namespace minihtml

#endif
