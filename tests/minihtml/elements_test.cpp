// The element bases: the base element in the flow, answers of a new element,
// setters, the end marker, image delivery and the link cursor and click.
#include <climits>

#include <gtest/gtest.h>

#include "minihtml/flow.h"
#include "minihtml/support.h"
#include "zuvo/gui/window/Window.h"

namespace {

using namespace htmltest;

class CBareElement : public CHTMLElement {
public:
    explicit CBareElement(CHTMLControl* control) : CHTMLElement(control) {}
    int getType() const override { return 0; }
};

// An element of the base kind takes no room in the flow: it stands where the
// line has got to, on the baseline, never breaks a line or is skipped at its
// start, fits at the end of a full line, sets no cursor and owns the chain
// after it.
TEST(Elements, ABaseElementTakesNoRoomInTheFlow) {
    using flowtest::box;
    using flowtest::CBox;
    flowtest::SFlow flow(1);
    auto linesOf = [&] {
        std::vector<std::pair<CFlowElement const*, CFlowElement const*>> found;
        for (P<CFlowControl::CLine> line = flow.control->getLineStack(); line; line = line->next) {
            found.insert(found.begin(), {line->firstElement.get(), line->lastElement.get()});
        }
        return found;
    };

    // Between two boxes: at the end of the first, on the line's baseline.
    P<CBox> a = box("a", 20, 10);
    P<CBox> b = box("b", 30, 10);
    P<CFlowElement> bare = newObj<CFlowElement>();
    a->setNextElement(bare.get());
    bare->setNextElement(b.get());
    flow.control->setElementList(a.get());
    bare->setSkipped(true);
    EXPECT_EQ(16, flow.control->doContentLayout(100, 0));
    EXPECT_EQ("23,13", flowtest::at(bare.get()));
    EXPECT_EQ("23,3", flowtest::at(b.get()));
    EXPECT_FALSE(bare->getSkipped());
    using Line = std::pair<CFlowElement const*, CFlowElement const*>;
    EXPECT_EQ((std::vector<Line>{{a.get(), b.get()}}), linesOf());

    // First in the list: it starts the line; after a full line it stays on it.
    P<CBox> wide = box("wide", 94, 10);
    P<CBox> next = box("next", 10, 10);
    a->setNextElement(nullptr);
    bare->setNextElement(wide.get());
    P<CFlowElement> end = newObj<CFlowElement>();
    wide->setNextElement(end.get());
    end->setNextElement(next.get());
    flow.control->setElementList(bare.get());
    EXPECT_EQ(26, flow.control->doContentLayout(100, 0));
    EXPECT_EQ("3,13", flowtest::at(bare.get()));
    EXPECT_EQ("97,13", flowtest::at(end.get()));
    EXPECT_EQ("3,13", flowtest::at(next.get()));
    EXPECT_EQ((std::vector<Line>{{bare.get(), end.get()}, {next.get(), next.get()}}), linesOf());

    // No cursor of its own; a click does nothing.
    SHtml html;
    P<gui::IWindow> window = html.control->getContentWindow();
    P<gui::IMouseCursor> marked = gui::IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(5);
    window->setMouseCursor(marked.get());
    EXPECT_FALSE(bare->updateMouseCursor(window.get(), 25, 13));
    EXPECT_EQ(5, cursorNumber(window.get()));
    bare->handleMouseClick(0, 25, 13);
    EXPECT_TRUE(html.links->clicks.empty());

    // The chain after it goes with it.
    flow.control->setElementList(nullptr);
    EXPECT_EQ(wide.get(), bare->getNextElement().get());
    bare->setNextElement(nullptr);
    EXPECT_EQ(1, wide->getRefCount());
    EXPECT_FALSE(bare->getNextElement());
}

TEST(Elements, NewHTMLElementAndSetters) {
    SHtml html;
    P<CBareElement> e = newObj<CBareElement>(html.control.get());
    EXPECT_EQ(3, e->getVertAlign());
    EXPECT_EQ(0, e->getHorzAlign());
    EXPECT_EQ(0, e->getAnchor());
    EXPECT_EQ(-1, e->getAnchorExpansionID());
    EXPECT_EQ(-1, e->getEndAnchorExpansionID());
    EXPECT_FALSE(e->isLinebreak());
    EXPECT_FALSE(e->skipAtLineBegin());
    EXPECT_EQ(0, e->getWidth());
    EXPECT_EQ(0, e->getHeight());
    EXPECT_EQ(0, e->getBaseLineAscent());
    EXPECT_EQ(0, e->getBaseLineDescent());
    EXPECT_EQ("", str8(e->getLinkURL()));
    EXPECT_EQ(html.control.get(), e->getControl());
    for (int value : {INT_MIN, -7, 0, 2, 77, INT_MAX}) {
        e->setHorzAlign(value);
        e->setVertAlign(value + (value == INT_MAX ? 0 : 1));
        e->setAnchor(value - (value == INT_MIN ? 0 : 1));
        EXPECT_EQ(value, e->getHorzAlign());
        EXPECT_EQ(value + (value == INT_MAX ? 0 : 1), e->getVertAlign());
        EXPECT_EQ(value - (value == INT_MIN ? 0 : 1), e->getAnchor());
    }
    // The element does not hold its control.
    int const before = html.control->getRefCount();
    P<CBareElement> other = newObj<CBareElement>(html.control.get());
    EXPECT_EQ(before, html.control->getRefCount());
}

TEST(Elements, EndMarker) {
    SHtml html;
    P<CHTMLEndAnchorExpansion> marker = newObj<CHTMLEndAnchorExpansion>(html.control.get(), 5, 2);
    EXPECT_EQ(4, marker->getType());
    EXPECT_EQ(5, marker->getEndAnchorExpansionID());
    EXPECT_EQ(-1, marker->getAnchorExpansionID());
    EXPECT_EQ(2, marker->getHorzAlign());
    EXPECT_EQ(3, marker->getVertAlign());
    EXPECT_EQ(0, marker->getWidth() | marker->getHeight() | marker->getAnchor());
    EXPECT_EQ("", str8(marker->getLinkURL()));
}

TEST(Elements, BaseDeliveryLeavesTheFlag) {
    SHtml html;
    P<CBareElement> e = newObj<CBareElement>(html.control.get());
    P<gui::IImage> image = makeImage(4, 4);
    for (bool flag : {true, false}) {
        bool relayout = flag;
        e->deliverImage(e.get(), String("u"), image.get(), nullptr, relayout);
        EXPECT_EQ(flag, relayout);
        EXPECT_EQ(0, e->getWidth());
    }
}

TEST(Elements, LinkCursorAndClick) {
    SHtml html;
    P<gui::IWindow> window = html.control->getContentWindow();
    P<gui::IMouseCursor> marked = gui::IWindowSystem::getGlobalInstance()->getDefaultMouseCursor(5);
    // A target without an address is no link.
    P<CBareElement> e = newObj<CBareElement>(html.control.get());
    e->setLinkURL(String(""), String("_blank"));
    window->setMouseCursor(marked.get());
    EXPECT_FALSE(e->updateMouseCursor(window.get(), 1, 1));
    EXPECT_EQ(5, cursorNumber(window.get()));
    e->handleMouseClick(0, 1, 1);
    EXPECT_TRUE(html.links->clicks.empty());
    // A link sets the clickable-area cursor wherever the point is, and every
    // button follows it.
    e->setLinkURL(String("http://x/"), String("_blank"));
    for (CPoint p : {CPoint(0, 0), CPoint(-5, 900)}) {
        window->setMouseCursor(marked.get());
        EXPECT_TRUE(e->updateMouseCursor(window.get(), p.x, p.y));
        EXPECT_EQ(11, cursorNumber(window.get()));
    }
    for (int button = 0; button < 3; ++button) e->handleMouseClick(button, 2, 2);
    EXPECT_EQ((std::vector<std::string>{"http://x/|_blank", "http://x/|_blank", "http://x/|_blank"}),
              html.links->clicks);
}

TEST(Elements, BreaksInsideALinkAreNoLink) {
    SHtml html;
    ASSERT_TRUE(html.load("<html><body><a href=\"h\">a<br/>b</a></body></html>"));
    P<gui::IWindow> window = html.control->getContentWindow();
    int breaks = 0;
    for (CHTMLElement* e : chainOf(html.control.get())) {
        if (e->getType() != 3) continue;
        ++breaks;
        window->setMouseCursor(nullptr);
        EXPECT_FALSE(e->updateMouseCursor(window.get(), 0, 0));
        EXPECT_EQ(-1, cursorNumber(window.get()));
        e->handleMouseClick(0, 0, 0);
    }
    EXPECT_GT(breaks, 0);
    EXPECT_TRUE(html.links->clicks.empty());
}

} // namespace
