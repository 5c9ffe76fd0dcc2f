// The flow engine's control: the chain of flow elements laid out into lines,
// shown in a canvas window inside a scroll panel, with the page colour,
// margins and style, the hit test and the mouse handling.
#ifndef MINIHTML_FLOWCONTROL_H
#define MINIHTML_FLOWCONTROL_H

#include "zuvo/services/Math.h"
#include "zuvo/core/Object.h"
#include "zuvo/gui/controls/CanvasWindow.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/window/WindowListeners.h"

namespace zuvo {
namespace gui {
class IDraw;
class ILayoutGroup;
class IScrollPanel;
class IWindow;
} // namespace gui
} // namespace zuvo

namespace minihtml {

class CFlowElement;
class CStyle;

class ZUVO_API CFlowControl : public zuvo::CObject,
                              public virtual zuvo::gui::ICanvasWindowPainterEx,
                              public virtual zuvo::gui::IMouseMoveListener,
                              public virtual zuvo::gui::IMouseButtonListener {
public:
    // 0 gives no margins, any other value 3 pixels on each.
    enum Borders : int { BordersNone = 0, BordersDefault = 1 };

    // One line of the last layout: the elements from first to last, both
    // included, following the chain. Lines are kept bottom-most first; each
    // refers to the line above it.
    class ZUVO_API CLine : public zuvo::CObject {
    public:
        CLine(CFlowElement* first, CFlowElement* last, int top, int height);
        // Releases the lines above one at a time.
        ~CLine() override;
        CLine(CLine const&) = delete;
        CLine& operator=(CLine const&) = delete;

        zuvo::P<CFlowElement> firstElement;
        zuvo::P<CFlowElement> lastElement;
        int top;
        int height;
        zuvo::P<CLine> next;
    };

    // One entry per anchored element; the entries of an edge form a stack
    // linked from the top entry downwards.
    class ZUVO_API CExcludedSpaceStack : public zuvo::CObject {
    public:
        CExcludedSpaceStack(int width, int bottom, int anchorExpansionID);
        ~CExcludedSpaceStack() override;
        CExcludedSpaceStack(CExcludedSpaceStack const&) = delete;
        CExcludedSpaceStack& operator=(CExcludedSpaceStack const&) = delete;

        // Excluded at the edge by this entry and all below it.
        int width;
        // Bottom edge of the anchored element.
        int bottom;
        // The expansion the entry waits for; -1 for none.
        int anchorExpansionID;
        zuvo::P<CExcludedSpaceStack> next;
    };

    class CContentWindow;

    // Makes a scroll panel in the parent and layout group, and the content
    // window inside it.
    CFlowControl(zuvo::gui::IWindow* parent, zuvo::gui::ILayoutGroup* layoutGroup, int borders);
    ~CFlowControl() override;
    CFlowControl(CFlowControl const&) = delete;
    CFlowControl& operator=(CFlowControl const&) = delete;

    // ------------------------------------------------------------ painting and input
    // Nothing: all painting happens in the extended form.
    void paintCanvasWindow(zuvo::gui::ICanvasWindow* window, zuvo::gui::IDraw& draw) override;
    // Pass 0 paints background and elements, pass 1 nothing, any other pass
    // the elements only.
    void paintCanvasWindowEx(zuvo::gui::ICanvasWindow* window, zuvo::gui::IDraw& draw,
                             PaintState state) override;
    // The element under the mouse sets the cursor, else the ordinary pointer.
    void onMouseMoveEvent(zuvo::gui::IMouseMoveEvent const& event) override;
    // Focuses the content window; a release clicks the element under it.
    void onMouseButtonEvent(zuvo::gui::IMouseButtonEvent const& event) override;

    // ------------------------------------------------------------ layout
    // Lays the chain out for the width; returns the content height. The
    // height offered is not looked at.
    virtual int doContentLayout(int width, int height);

    // Fills the clip rectangle with the back colour set on the content window
    // (nothing before one is set), then lets the style paint.
    virtual void paintBackground(zuvo::gui::IDraw& draw);
    // Paints the elements in chain order, skipped ones left out.
    virtual void paintContent(zuvo::gui::IDraw& draw);

    // ------------------------------------------------------------ windows
    // The outer window (the scroll panel).
    zuvo::PT<zuvo::gui::IWindow> getWindow() const;
    // The window the content is laid out and painted in.
    zuvo::PT<zuvo::gui::IWindow> getContentWindow() const;
    void setRect(zuvo::CRect const& rect);
    zuvo::CRect getRect() const;
    void setVisible(bool visible);
    bool getVisible() const;

    void setBackColor(zuvo::gui::CColor const& color);
    zuvo::gui::CColor getBackColor() const { return backColor; }
    // Null allowed; nothing is repainted.
    void setStyle(CStyle* style);
    zuvo::PT<CStyle> getStyle() const;

    // Marks the content dirty; with relayout a layout pass runs at once.
    void setDirty(bool relayout);
    // A layout pass of the scroll panel; the content is laid out when its
    // size changed or it is dirty.
    void doLayout();
    // Takes the chain (null allowed), marks the content dirty and runs a
    // layout pass.
    void setElementList(CFlowElement* first);
    // The whole content window for null.
    void repaintContent(zuvo::CRect const* rect);

    // The element at the point of the content, or null.
    zuvo::PT<CFlowElement> findElementAt(int x, int y) const;

    // The first element of the chain, null when it is empty.
    CFlowElement* getFirstElement() const { return elements.get(); }

    // Take effect at the next content layout.
    void setHorzMargin(int margin) { horzMargin = margin; }
    int getHorzMargin() const { return horzMargin; }
    void setVertMargin(int margin) { vertMargin = margin; }
    int getVertMargin() const { return vertMargin; }
    // Of the last layout, margins included; 0 before the first.
    int getContentWidth() const { return contentWidth; }
    int getContentHeight() const { return contentHeight; }

    // The lines of the last layout, bottom-most first.
    zuvo::PT<CLine> getLineStack() const { return zuvo::PT<CLine>(lineStack.get()); }
    zuvo::PT<CExcludedSpaceStack> getLeftExcludedSpace() const;
    zuvo::PT<CExcludedSpaceStack> getRightExcludedSpace() const;
    // Working values of the layout; after one, those for a line below the
    // last.
    int getLeftIndent() const { return leftIndent; }
    int getFreeWidth() const { return freeWidth; }

    // Places one element on the current line, anchored or in the flow.
    void handleLineElement(CFlowElement* element);
    // Entries from the given one down that wait for the element's end id stop
    // waiting.
    void handleEndAnchorExpansion(CExcludedSpaceStack* stack, CFlowElement* element);
    // After a line: drops the ended entries, sets indent and free width.
    void updateExcludedSpace();
    // Drops the ended entries from the top of the stack.
    void updateExcludedSpaceStack(zuvo::P<CExcludedSpaceStack>& stack);
    void clearExcludedSpaceStacks();
    void clearLineStack();

protected:
    // Drops the chain; the elements no one else holds go one at a time.
    void clearElements();

    zuvo::P<zuvo::gui::IScrollPanel> scrollPanel;
    zuvo::P<CContentWindow> contentWindow;
    zuvo::P<CFlowElement> elements;
    zuvo::gui::CColor backColor;
    zuvo::P<CLine> lineStack;
    int lineWidth;
    int lineTop;
    int lineHeight;
    int lineAscent;
    int lineDescent;
    zuvo::P<CExcludedSpaceStack> leftExcludedSpace;
    zuvo::P<CExcludedSpaceStack> rightExcludedSpace;
    int leftIndent;
    int freeWidth;
    int topAlignedHeight;
    int middleAlignedHeight;
    int bottomAlignedHeight;
    int contentWidth;
    int contentHeight;
    int horzMargin;
    int vertMargin;
    zuvo::P<CStyle> style;
};

} // namespace minihtml

#endif
