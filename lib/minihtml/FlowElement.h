// The element base of the flow engine: a link of the element chain with its
// place and the questions the layout asks.
#ifndef MINIHTML_FLOWELEMENT_H
#define MINIHTML_FLOWELEMENT_H

#include "zuvo/Object.h"

namespace zuvo {
namespace gui {
class IDraw;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace minihtml {

class ZUVO_API CFlowElement : public zuvo::CObject {
public:
    CFlowElement();
    ~CFlowElement() override;
    CFlowElement(CFlowElement const&) = delete;
    CFlowElement& operator=(CFlowElement const&) = delete;

    virtual int getVertAlign() const = 0;
    virtual int getBaseLineAscent() const = 0;
    virtual int getBaseLineDescent() const = 0;
    virtual int getHorzAlign() const = 0;
    virtual int getAnchor() const = 0;
    virtual int getAnchorExpansionID() const { return -1; }
    virtual int getEndAnchorExpansionID() const { return -1; }
    virtual bool isLinebreak() const { return false; }
    virtual bool skipAtLineBegin() const { return false; }
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual bool updateMouseCursor(zuvo::gui::IWindow* window, int x, int y) = 0;
    virtual void handleMouseClick(int button, int x, int y) = 0;
    virtual void paint(zuvo::gui::IDraw&) {}
    virtual void setX(int value) { x = value; }
    virtual void setY(int value) { y = value; }

    int getX() const { return x; }
    int getY() const { return y; }
    CFlowElement* getNext() const { return next.get(); }
    bool isSkipped() const { return skipped; }

    // The chain: each element holds the one after it.
    zuvo::P<CFlowElement> next;
    bool skipped;

protected:
    int x;
    int y;
};

} // namespace minihtml

#endif
