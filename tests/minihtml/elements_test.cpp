// The element bases: answers of a new element, setters, the end marker,
// image delivery and the link cursor and click.
#include <climits>

#include <gtest/gtest.h>

#include "minihtml/support.h"
#include "zuvo/gui/Window.h"

namespace {

using namespace htmltest;

class CBareElement : public CHTMLElement {
public:
    explicit CBareElement(CHTMLControl* control) : CHTMLElement(control) {}
    int getType() const override { return 0; }
};

TEST(Elements, FlowElementBaseAnswers) {
    P<CFlowElement> e = newObj<CFlowElement>();
    EXPECT_EQ(3, e->getVertAlign());
    EXPECT_EQ(0, e->getHorzAlign());
    EXPECT_EQ(0, e->getAnchor());
    EXPECT_EQ(-1, e->getAnchorExpansionID());
    EXPECT_EQ(-1, e->getEndAnchorExpansionID());
    EXPECT_FALSE(e->isLinebreak());
    EXPECT_FALSE(e->skipAtLineBegin());
    EXPECT_FALSE(e->getSkipped());
    EXPECT_EQ(0, e->getWidth() | e->getHeight() | e->getBaseLineAscent() | e->getBaseLineDescent());
    EXPECT_EQ(0, e->getX() | e->getY());
    EXPECT_FALSE(e->getNextElement());
    EXPECT_FALSE(e->updateMouseCursor(nullptr, 0, 0));
    P<CFlowElement> next = newObj<CFlowElement>();
    e->setNextElement(next.get());
    EXPECT_EQ(next.get(), e->getNextElement().get());
    e->setNextElement(nullptr);
    EXPECT_EQ(1, next->getRefCount());
    e->setSkipped(true);
    EXPECT_TRUE(e->getSkipped());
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
