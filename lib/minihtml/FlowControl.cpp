/*
 * Lays a chain of flow elements out into lines, paints them in a canvas window inside a scroll
 * panel, and routes mouse events to the element hit. A layout pass of the panel reaches the
 * content window, which calls doContentLayout when its size changed or it is dirty. That sets each
 * placed element's position and rebuilds the line stack, which findElementAt later searches, while
 * painting walks the element chain. The line and excluded-space members are working state shared
 * by the layout helpers, so those helpers depend on the order doContentLayout calls them in. The
 * windows call back into the control, so it must be detached from them before it goes.
 */
#include "minihtml/FlowControl.h"

#include <algorithm>
#include <climits>

#include "minihtml/FlowElement.h"
#include "minihtml/Style.h"
#include "zuvo/core/IntRange.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/layout/LayerLayout.h"
#include "zuvo/gui/drawing/MouseCursor.h"
#include "zuvo/gui/containers/ScrollContentPanel.h"
#include "zuvo/gui/containers/ScrollPanel.h"
#include "zuvo/gui/window/WindowSystem.h"

namespace minihtml {

using namespace zuvo;
using namespace zuvo::gui;

namespace {

// Half-open test: begin 10 and length 5 accept 10 to 14. A length of zero or less accepts nothing.
// The sum is widened because begin + length may exceed an int.
bool inRange(int value, int begin, int length) {
    return value >= begin && static_cast<long long>(value) < static_cast<long long>(begin) + length;
}

} // namespace

// ---------------------------------------------------------------- content window

// The canvas the content is painted in. It lays the content out from the
// layout protocol and reports the laid-out height as its desired size. It
// knows its flow control without holding it; the flow control tells it when
// it goes, after which it lays out and paints nothing.
class CFlowControl::CContentWindow : public CCanvasWindow {
public:
    // The -1 sizes match no ordinary layout size, so the first updateContentSize lays out even
    // though m_dirty starts false.
    CContentWindow(CFlowControl* owner, IWindow* parent)
        : CCanvasWindow(TOptArg<IWindow>(parent)), m_owner(owner), m_laidOutSize(-1, -1, false, false),
          m_desiredSize(0, 0, true, true), m_dirty(false) {
        setDoubleBufferingEnabled(true);
    }

    bool layoutContinue(bool force) override {
        // Runs before the base class so that the base continues with the new desired size. Both
        // results are kept in variables because a direct || would skip the base call after a
        // layout.
        bool const laidOut = updateContentSize();
        bool const more = CCanvasWindow::layoutContinue(force);
        return laidOut || more;
    }

    // Lays the content out for the current layout size, unconditionally.
    void updateLayout() {
        CFlowControl* owner = m_owner;
        if (!owner) return;
        // m_owner is a plain pointer, so this reference keeps the control alive while element code
        // runs inside doContentLayout.
        P<CFlowControl> keep(owner);
        CLayoutSize const current = getCurrentLayoutSize();
        int const height = owner->doContentLayout(current.width, current.height);
        // Only the height comes from the content; the width and both final flags repeat the
        // current layout size.
        m_desiredSize = CLayoutSize(current.width, height, current.widthFinal, current.heightFinal);
        m_laidOutSize = current;
        m_dirty = false;
    }

    // Lays the content out when its size changed or it is dirty; whether it
    // did.
    bool updateContentSize() {
        if (!m_owner) return false;
        if (getCurrentLayoutSize() == m_laidOutSize && !m_dirty) return false;
        updateLayout();
        return true;
    }

    void setDirty(bool dirty) { m_dirty = dirty; }

    // The flow control is going: nothing reaches it any more.
    void detachOwner(CFlowControl* owner) {
        // Cleared first, so a layout that still arrives finds no owner. The casts give the same
        // interface pointers that the constructor registered, which the removals need to find
        // them.
        m_owner = nullptr;
        setPainterWeak(nullptr);
        removeMouseMoveListener(static_cast<IMouseMoveListener*>(owner));
        removeMouseButtonListener(static_cast<IMouseButtonListener*>(owner));
    }

protected:
    void layoutBeginImpl() override {
        // The content is laid out before the base class begins, so the desired size it can ask for
        // already fits the current width.
        updateContentSize();
        CCanvasWindow::layoutBeginImpl();
    }

    void layoutFinishImpl(CPoint const& position) override { CCanvasWindow::layoutFinishImpl(position); }

    CLayoutSize layoutGetDesiredSizeImpl(int) const override { return m_desiredSize; }

private:
    // Not counted; null once detachOwner has run, which the layout methods test for.
    CFlowControl* m_owner;
    CLayoutSize m_laidOutSize;
    CLayoutSize m_desiredSize;
    bool m_dirty;
};

// ---------------------------------------------------------------- records

CFlowControl::CLine::CLine(CFlowElement* first, CFlowElement* last, int top, int height)
    : firstElement(first), lastElement(last), top(top), height(height) {}

// Unlinks the chain in a loop, since letting each line release the next would nest one destructor
// call per line and could exhaust the stack in a long document. A count of 1 means only rest holds
// the line, so its next is cut before it goes. A line held elsewhere ends the loop, and its holder
// keeps the remainder.
CFlowControl::CLine::~CLine() {
    P<CLine> rest = next;
    next = nullptr;
    while (rest && rest->getRefCount() == 1) {
        P<CLine> above = rest->next;
        rest->next = nullptr;
        rest = above;
    }
}

CFlowControl::CExcludedSpaceStack::CExcludedSpaceStack(int width, int bottom, int anchorExpansionID)
    : width(width), bottom(bottom), anchorExpansionID(anchorExpansionID) {}

// Same loop as in ~CLine: entries held only here go one by one, and a shared entry stops it with
// its chain intact.
CFlowControl::CExcludedSpaceStack::~CExcludedSpaceStack() {
    P<CExcludedSpaceStack> rest = next;
    next = nullptr;
    while (rest && rest->getRefCount() == 1) {
        P<CExcludedSpaceStack> below = rest->next;
        rest->next = nullptr;
        rest = below;
    }
}

// ---------------------------------------------------------------- construction

CFlowControl::CFlowControl(IWindow* parent, ILayoutGroup* layoutGroup, int borders)
    : backColor(255, 255, 255), lineWidth(0), lineTop(0), lineHeight(0), lineAscent(0), lineDescent(0),
      leftIndent(0), freeWidth(0), topAlignedHeight(0), middleAlignedHeight(0), bottomAlignedHeight(0),
      contentWidth(0), contentHeight(0), horzMargin(borders ? 3 : 0), vertMargin(borders ? 3 : 0) {
    P<CScrollPanel> panel = newObj<CScrollPanel>(TOptArg<IWindow>(parent), TOptArg<ILayoutGroup>(layoutGroup));
    scrollPanel = panel;
    P<IScrollContentPanel> content = scrollPanel->getContentPanel();
    content->setLayout(newObj<CLayerLayout>());
    try {
        contentWindow = newObj<CContentWindow>(this, content.get());
        // These registrations are undone in detachOwner; one added here needs its removal there.
        contentWindow->setPainterWeak(static_cast<ICanvasWindowPainterEx*>(this));
        contentWindow->addMouseMoveListenerWeak(static_cast<IMouseMoveListener*>(this));
        contentWindow->addMouseButtonListenerWeak(static_cast<IMouseButtonListener*>(this));
        scrollPanel->setWheelAutoScrollEnabled(true);
    } catch (...) {
        // What was made leaves the parent and forgets this half-made control.
        if (contentWindow) contentWindow->detachOwner(this);
        // No destructor runs for an object whose constructor throws, so the panel has to be taken
        // out of the parent here. The member pointers are still released by the unwinding.
        scrollPanel->removeFromParentWindow();
        throw;
    }
}

CFlowControl::~CFlowControl() {
    clearExcludedSpaceStacks();
    clearLineStack();
    style = nullptr;
    // The windows may outlive this control inside their parent: they forget
    // it before it goes.
    if (contentWindow) contentWindow->detachOwner(this);
    clearElements();
    contentWindow = nullptr;
    scrollPanel = nullptr;
}

// ---------------------------------------------------------------- windows

PT<IWindow> CFlowControl::getWindow() const {
    return PT<IWindow>(scrollPanel.get());
}

PT<IWindow> CFlowControl::getContentWindow() const {
    return PT<IWindow>(static_cast<IWindow*>(contentWindow.get()));
}

void CFlowControl::setRect(CRect const& rect) {
    scrollPanel->setRect(rect);
}

CRect CFlowControl::getRect() const {
    return scrollPanel->getRect();
}

void CFlowControl::setVisible(bool visible) {
    scrollPanel->setVisible(visible);
}

bool CFlowControl::getVisible() const {
    return scrollPanel->isVisible();
}

void CFlowControl::setBackColor(CColor const& color) {
    backColor = color;
    contentWindow->setBackColor(color);
}

// The new style is held before the old one is let go, so passing the current style again does not
// destroy it.
void CFlowControl::setStyle(CStyle* value) {
    P<CStyle> keep(value);
    style = keep;
}

PT<CStyle> CFlowControl::getStyle() const {
    return PT<CStyle>(style.get());
}

// Without relayout only the mark is set, and the content is laid out in the next layout pass that
// reaches the content window.
void CFlowControl::setDirty(bool relayout) {
    contentWindow->setDirty(true);
    if (relayout) doLayout();
}

void CFlowControl::doLayout() {
    P<IScrollPanel> panel = scrollPanel;
    panel->doLayout();
}

void CFlowControl::setElementList(CFlowElement* first) {
    // The new chain is held and installed before the old one is released, so code run by that
    // release finds the new chain in elements. Lines of the last layout still refer to old
    // elements until doLayout rebuilds them.
    P<CFlowElement> keep(first);
    P<CFlowElement> previous = elements;
    elements = keep;
    CFlowElement::releaseChain(previous);
    // Needed because a new chain does not change the window size, and updateContentSize would
    // otherwise return early.
    contentWindow->setDirty(true);
    doLayout();
}

void CFlowControl::repaintContent(CRect const* rect) {
    if (rect) {
        contentWindow->repaint(TConstOptArg<CRect>(rect));
    } else {
        contentWindow->repaint(nil);
    }
}

PT<CFlowControl::CExcludedSpaceStack> CFlowControl::getLeftExcludedSpace() const {
    return PT<CExcludedSpaceStack>(leftExcludedSpace.get());
}

PT<CFlowControl::CExcludedSpaceStack> CFlowControl::getRightExcludedSpace() const {
    return PT<CExcludedSpaceStack>(rightExcludedSpace.get());
}

void CFlowControl::clearElements() {
    CFlowElement::releaseChain(elements);
}

// ---------------------------------------------------------------- painting

void CFlowControl::paintCanvasWindow(ICanvasWindow*, IDraw&) {}

void CFlowControl::paintCanvasWindowEx(ICanvasWindow*, IDraw& draw, PaintState state) {
    // Painting runs element and style code, which could drop the last outside reference to this
    // control.
    P<CFlowControl> keep(this);
    if (state == PaintWithoutChildren) {
        paintBackground(draw);
        paintContent(draw);
    } else if (state != PaintBeneathChildren) {
        paintContent(draw);
    }
}

void CFlowControl::paintBackground(IDraw& draw) {
    CColor color;
    if (contentWindow->getBackColor(color)) {
        draw.setColor(color);
        draw.fillRect(draw.getClipRect());
    }
    // Painted after the fill so the style lies over the back colour. The local reference keeps it
    // alive if its painting replaces the member.
    P<CStyle> held = style;
    if (held) held->paint(draw, draw.getClipRect());
}

void CFlowControl::paintContent(IDraw& draw) {
    // Elements paint inside their own rows: those wholly above or below the
    // clip rectangle are passed over. An empty clip culls nothing.
    CRect const clip = draw.getClipRect();
    bool const cull = clip.width > 0 && clip.height > 0;
    long long const top = clip.y;
    long long const bottom = top + clip.height;
    P<CFlowElement> element = elements;
    while (element) {
        if (!element->getSkipped()) {
            long long const y = element->getY();
            // Both comparisons include the edge. With a clip from 100 to 150, an element at y 80
            // with height 20 is painted, one with height 19 is not.
            if (!cull || (y <= bottom && y + element->getHeight() >= top)) element->paint(draw);
        }
        element = element->getNextElement();
    }
}

// ---------------------------------------------------------------- hit test and input

PT<CFlowElement> CFlowControl::findElementAt(int x, int y) const {
    // Lines come bottom-most first, so the first height check rejects points below the last line
    // at once.
    for (CLine* line = lineStack.get(); line; line = line->next.get()) {
        if (static_cast<long long>(y) >= static_cast<long long>(line->top) + line->height) return nullptr;
        // Anchored elements open their line.
        for (CFlowElement* e = line->firstElement.get(); e && e->getAnchor() != 0; e = e->getNext()) {
            if (inRange(x, e->getX(), e->getWidth()) && inRange(y, e->getY(), e->getHeight())) {
                return PT<CFlowElement>(e);
            }
            // The chain runs on into the next line, so lastElement and not null marks the end of
            // this one.
            if (e == line->lastElement.get()) break;
        }
        if (y >= line->top) {
            for (CFlowElement* e = line->firstElement.get(); e; e = e->getNext()) {
                if (inRange(x, e->getX(), e->getWidth())) {
                    if (inRange(y, e->getY(), e->getHeight())) return PT<CFlowElement>(e);
                    // The first element spanning x decides for this line, even when y misses it.
                    break;
                }
                if (e == line->lastElement.get()) break;
            }
        }
    }
    return nullptr;
}

void CFlowControl::onMouseMoveEvent(IMouseMoveEvent const& event) {
    P<CFlowControl> keep(this);
    P<CContentWindow> window = contentWindow;
    CPoint const point = event.getMousePosition();
    P<CFlowElement> element = findElementAt(point.x, point.y);
    // True means the element dealt with the cursor; otherwise the default one is set below.
    if (element && element->updateMouseCursor(window.get(), point.x, point.y)) return;
    P<IWindowSystem> system = IWindowSystem::getGlobalInstance();
    P<IMouseCursor> cursor = system ? system->getDefaultMouseCursor(0) : PT<IMouseCursor>();
    window->setMouseCursor(cursor.get());
}

void CFlowControl::onMouseButtonEvent(IMouseButtonEvent const& event) {
    P<CFlowControl> keep(this);
    P<CContentWindow> window = contentWindow;
    // Comes before the type check, so focus is taken on every button event and not just on the one
    // that clicks.
    window->fetchFocus();
    if (event.getType() != 1) return;
    CPoint const point = event.getMousePosition();
    // Held through the click, since a handler may call setElementList and release the chain the
    // element belongs to.
    P<CFlowElement> element = findElementAt(point.x, point.y);
    if (element) element->handleMouseClick(event.getButtonNumber(), point.x, point.y);
}

// ---------------------------------------------------------------- layout

int CFlowControl::doContentLayout(int width, int) {
    // The layout width is the window width less both margins, raised to the widest element. With
    // width 300 and margins of 3 it is 294; an element 400 wide makes it 400, and contentWidth
    // ends as 406. Until the margins are added back at the end, contentWidth and all x positions
    // leave them out.
    long long inner = static_cast<long long>(width) - 2LL * horzMargin;
    for (CFlowElement* e = elements.get(); e; e = e->getNext()) {
        inner = std::max<long long>(inner, e->getWidth());
        e->setSkipped(false);
    }
    contentWidth = clampToInt(inner);
    clearExcludedSpaceStacks();
    clearLineStack();
    leftIndent = 0;
    freeWidth = contentWidth;
    lineTop = vertMargin;

    P<CFlowElement> current = elements;
    for (;;) {
        // Skipped elements join no line and are not painted. When they run to the end of the
        // chain, the loop ends without opening an empty line.
        while (current && current->skipAtLineBegin()) {
            current->setSkipped(true);
            current = current->getNextElement();
        }
        if (!current) break;

        current->setSkipped(false);
        lineWidth = lineHeight = lineAscent = lineDescent = 0;
        topAlignedHeight = middleAlignedHeight = bottomAlignedHeight = 0;
        // The first element is placed without a width check. Every round therefore uses up at
        // least one element, and one too wide for the space beside anchors cannot stall the loop.
        handleLineElement(current.get());
        CFlowElement* const first = current.get();
        CFlowElement* last = first;
        for (CFlowElement* next = last->getNext(); next; next = last->getNext()) {
            // A linebreak element stays on its line as the last one.
            if (last->isLinebreak()) break;
            if (next->getHorzAlign() != last->getHorzAlign()) break;
            // An anchored element after one in the flow opens a new line. Anchored elements thus
            // lead their line, which findElementAt and the use of leftIndent in handleLineElement
            // rely on.
            if (next->getAnchor() != 0 && last->getAnchor() == 0) break;
            // freeWidth has already shrunk by the anchors on this line. With 294 free and 200
            // used, a width of 94 still fits and 95 opens a new line.
            if (static_cast<long long>(lineWidth) + next->getWidth() > freeWidth) break;
            handleLineElement(next);
            last = next;
        }

        // Line height and baseline offset.
        long long const ascent = lineAscent, descent = lineDescent;
        long long const top = topAlignedHeight, middle = middleAlignedHeight, bottom = bottomAlignedHeight;
        long long baseline = ascent;
        long long height = std::max(ascent + descent, top);
        // Lowers the baseline so the text is centred against a taller middle-aligned element.
        // Ascent 12, descent 4 and middle 40 give d = 20 - 8 = 12, so baseline 24 and height 28,
        // which the next step raises to 40.
        if ((ascent + descent) / 2 < middle / 2) {
            long long const d = middle / 2 - (ascent + descent) / 2;
            baseline += d;
            height += d;
        }
        height = std::max(height, middle);
        // Lowers the text to the foot of a taller bottom-aligned element. Ascent 12, descent 4 and
        // bottom 30 give d = 14, so baseline 26 and height 30.
        if (baseline + descent < bottom) {
            long long const d = bottom - (baseline + descent);
            baseline += d;
            height += d;
        }
        height = std::max(height, bottom);
        lineHeight = clampToInt(height);

        // Vertical place, horizontal alignment and margin.
        long long shift = 0;
        // The first element's alignment holds for the whole line, as a change of alignment ends a
        // line. With 294 free and 94 used, centring shifts by 100 and right alignment by 200.
        if (first->getHorzAlign() == 1) {
            shift = (static_cast<long long>(freeWidth) - lineWidth) / 2;
        } else if (first->getHorzAlign() == 2) {
            shift = static_cast<long long>(freeWidth) - lineWidth;
        }
        for (CFlowElement* e = first;; e = e->getNext()) {
            // Anchored elements got their final y and edge position in handleLineElement; only the
            // margin is still added to their x.
            if (e->getAnchor() == 0) {
                long long y = lineTop;
                switch (e->getVertAlign()) {
                case 0:
                    break;
                case 1:
                    y += (height - e->getHeight()) / 2;
                    break;
                case 2:
                    y += height - e->getHeight();
                    break;
                default:
                    // Puts the element's own baseline on that of the line: baseline 24 and ascent
                    // 10 place it 14 below lineTop.
                    y += baseline - e->getBaseLineAscent();
                    break;
                }
                e->setY(clampToInt(y));
                e->setX(clampToInt(e->getX() + shift));
            }
            e->setX(clampToInt(static_cast<long long>(e->getX()) + horzMargin));
            if (e == last) break;
        }

        P<CLine> line = newObj<CLine>(first, last, lineTop, lineHeight);
        line->next = lineStack;
        lineStack = line;

        // Must come before updateExcludedSpace, which compares anchor bottoms with the top of the
        // next line. A line of anchored elements alone has height 0, so the next one starts at the
        // same top.
        lineTop = clampToInt(static_cast<long long>(lineTop) + lineHeight);
        updateExcludedSpace();
        current = last->getNextElement();
    }

    contentWidth = clampToInt(static_cast<long long>(contentWidth) + 2LL * horzMargin);
    lineTop = clampToInt(static_cast<long long>(lineTop) + vertMargin);
    contentHeight = lineTop;
    return contentHeight;
}

// Ends the expansions this element closes, then places it. An anchored element goes to its edge
// and narrows the line; any other is appended to the line and raises the height maximum of its
// vertical alignment. The x values leave out the margin and the alignment shift, which
// doContentLayout adds once the line is complete.
void CFlowControl::handleLineElement(CFlowElement* element) {
    handleEndAnchorExpansion(leftExcludedSpace.get(), element);
    handleEndAnchorExpansion(rightExcludedSpace.get(), element);
    int const width = element->getWidth();
    if (element->getAnchor() != 0) {
        element->setY(lineTop);
        P<CExcludedSpaceStack> entry = newObj<CExcludedSpaceStack>(
            width, clampToInt(static_cast<long long>(lineTop) + element->getHeight()), element->getAnchorExpansionID());
        if (element->getAnchor() == 2) {
            // Widths add up from the edge inwards. With contentWidth 294, anchors of 50 and then
            // 30 get entry widths 50 and 80 and x 244 and 214.
            if (rightExcludedSpace)
                entry->width = clampToInt(static_cast<long long>(entry->width) + rightExcludedSpace->width);
            element->setX(clampToInt(static_cast<long long>(contentWidth) - entry->width));
            entry->next = rightExcludedSpace;
            rightExcludedSpace = entry;
        } else {
            // leftIndent already covers the left entries below, so anchors of 50 and then 30 land
            // at x 0 and 50 and leave an indent of 80.
            entry->width = clampToInt(static_cast<long long>(entry->width) + leftIndent);
            element->setX(leftIndent);
            entry->next = leftExcludedSpace;
            leftExcludedSpace = entry;
            leftIndent = entry->width;
        }
        // Takes off the element's own width, not the entry's running total, since earlier anchors
        // were already subtracted.
        freeWidth = clampToInt(static_cast<long long>(freeWidth) - width);
        return;
    }
    element->setX(clampToInt(static_cast<long long>(leftIndent) + lineWidth));
    lineWidth = clampToInt(static_cast<long long>(lineWidth) + width);
    switch (element->getVertAlign()) {
    case 3:
        // Ascent and descent are tracked apart because elements share a baseline: 10 over 5 beside
        // 12 over 2 needs 12 + 5 = 17, more than either is high.
        lineAscent = std::max(lineAscent, element->getBaseLineAscent());
        lineDescent = std::max(lineDescent, element->getBaseLineDescent());
        break;
    case 0:
        topAlignedHeight = std::max(topAlignedHeight, element->getHeight());
        break;
    case 1:
        middleAlignedHeight = std::max(middleAlignedHeight, element->getHeight());
        break;
    case 2:
        bottomAlignedHeight = std::max(bottomAlignedHeight, element->getHeight());
        break;
    default:
        break;
    }
}

void CFlowControl::handleEndAnchorExpansion(CExcludedSpaceStack* stack, CFlowElement* element) {
    int const id = element->getEndAnchorExpansionID();
    if (id == -1) return;
    for (CExcludedSpaceStack* entry = stack; entry; entry = entry->next.get()) {
        // Only ends the waiting; the entry keeps its space until updateExcludedSpaceStack drops it
        // after a line.
        if (entry->anchorExpansionID == id) entry->anchorExpansionID = -1;
    }
}

void CFlowControl::updateExcludedSpace() {
    updateExcludedSpaceStack(leftExcludedSpace);
    updateExcludedSpaceStack(rightExcludedSpace);
    // The top entry's width covers its whole edge, so no summing is needed. With contentWidth 294,
    // 80 on the left and 50 on the right leave 164 free.
    leftIndent = leftExcludedSpace ? leftExcludedSpace->width : 0;
    int const right = rightExcludedSpace ? rightExcludedSpace->width : 0;
    freeWidth = clampToInt(static_cast<long long>(contentWidth) - leftIndent - right);
}

void CFlowControl::updateExcludedSpaceStack(P<CExcludedSpaceStack>& stack) {
    // An entry goes once the next line starts at or below its bottom and it waits for no
    // expansion. Only the top is tested, so an ended entry beneath a live one stays, in keeping
    // with the running widths.
    while (stack && stack->bottom <= lineTop && stack->anchorExpansionID == -1) {
        // The next entry is held first, because assigning to stack may destroy the entry that owns
        // the link.
        P<CExcludedSpaceStack> below = stack->next;
        stack = below;
    }
}

void CFlowControl::clearExcludedSpaceStacks() {
    leftExcludedSpace = nullptr;
    rightExcludedSpace = nullptr;
}

void CFlowControl::clearLineStack() {
    while (lineStack) {
        P<CLine> above = lineStack->next;
        lineStack = above;
    }
}

} // namespace minihtml
