// Images, image animations with their frames, and image maps.
#include <gtest/gtest.h>

#include "minihtml/support.h"
#include "zuvo/text/StringFormat.h"

using namespace htmltest;

namespace {

CHTMLImage* firstImage(CHTMLControl* control) {
    for (CHTMLElement* e : chainOf(control)) {
        if (CHTMLImage* image = dynamic_cast<CHTMLImage*>(e)) return image;
    }
    return nullptr;
}

std::string frameTimes(CHTMLImageAnimation* animation) {
    std::string out;
    for (int i = 0; i < animation->getFrameCount(); ++i) {
        out += (out.empty() ? "" : " ") + std::to_string(animation->getFrame(i)->getIndex()) + ":" +
               std::to_string(animation->getFrame(i)->getTime());
    }
    return out;
}

} // namespace

TEST(Maps, AreasAndHitTests) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<map name=\"m\"><area shape=\"RECT\" coords=\"0,0,100,50\" href=\"r\"/>"
                               "<area shape=\"Circle\" coords=\"50,50,10\" href=\"c\" target=\"t\"/>"
                               "<area shape=\"poly\" coords=\"1,2,3\" href=\"p\"/>"
                               "<area shape=\"rect\" coords=\"1,2,3\" href=\"p\"/>"
                               "<area shape=\"rect\" coords=\"1 ,2,3,4\" href=\"p\"/>"
                               "<area shape=\"rect\" coords=\"1, 2, 3, 4\"/>"
                               "<area shape=\"circle\" coords=\"0,0,50000,9\" href=\"big\"/>"
                               "<b><area shape=\"rect\" coords=\"1,2,3,4\" href=\"deep\"/></b>"
                               "text</map><area shape=\"rect\" coords=\"1,2,3,4\" href=\"out\"/>")
                              .c_str()));
    ASSERT_EQ(1, html.control->getMapCount());
    CHTMLMap* map = html.control->getMap(0);
    EXPECT_EQ("m", str8(map->getName()));
    ASSERT_EQ(3, map->getAreaCount());
    EXPECT_EQ("'text'", describe(html.control.get()));
    CHTMLMapArea* rect = map->getArea(0);
    CHTMLMapArea* circle = map->getArea(1);
    CHTMLMapArea* big = map->getArea(2);
    EXPECT_EQ(CRect(0, 0, 100, 50), rect->getRect());
    EXPECT_EQ("t", str8(circle->getLinkTargetWindow()));
    EXPECT_EQ("", str8(rect->getLinkTargetWindow()));
    struct SHit {
        CHTMLMapArea* area;
        int x, y;
        bool hit;
    };
    SHit const hits[] = {
        {rect, -1, -1, true},  {rect, 100, 50, true},  {rect, 0, 25, true},   {rect, 101, 25, false},
        {rect, 50, 51, false}, {rect, -2, 0, false},   {circle, 57, 57, true}, {circle, 55, 50, true},
        {circle, 60, 50, false}, {circle, 50, 40, false}, {big, 40000, 0, true}, {big, 50000, 0, false},
        {big, -2147483647 - 1, -2147483647 - 1, false},
    };
    for (SHit const& h : hits) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
        EXPECT_EQ(h.hit, h.area->hitTest(h.x, h.y));
    }
    P<CHTMLMapArea> found = map->findAreaAtPosition(55, 45);
    ASSERT_TRUE(found);
    EXPECT_EQ("r", str8(found->getLinkURL()));
    EXPECT_EQ("c", str8(map->findAreaAtPosition(55, 55)->getLinkURL()));
    EXPECT_FALSE(map->findAreaAtPosition(-70000, 5));
    // Maps are found by the name after the first character.
    EXPECT_EQ(map, html.control->findMap(String("#m")).get());
    EXPECT_FALSE(html.control->findMap(String("m")));
    EXPECT_FALSE(html.control->findMap(String("")));
}

TEST(Maps, ExtremeCoordinatesStayIn64Bits) {
    P<CHTMLMapArea> area = newObj<CHTMLMapArea>();
    area->setShape(CHTMLMapArea::ShapeRect);
    area->setCorners(-2147483647LL - 1, -2147483647LL - 1, 2147483647, 2147483647);
    EXPECT_TRUE(area->hitTest(2147483647, -2147483647 - 1));
    EXPECT_EQ(2147483647, area->getRect().width);
    P<CHTMLMapArea> circle = newObj<CHTMLMapArea>();
    circle->setShape(CHTMLMapArea::ShapeCircle);
    circle->setCenter(CPoint(0, 0));
    circle->setRadius(-2147483647 - 1);
    EXPECT_TRUE(circle->hitTest(2147483647, 0));
    EXPECT_FALSE(circle->hitTest(-2147483647 - 1, 0));
    EXPECT_FALSE(circle->hitTest(2147483647, 2147483647));
    P<CHTMLMapArea> other = newObj<CHTMLMapArea>();
    other->setShape(7);
    EXPECT_FALSE(other->hitTest(0, 0));
}

TEST(Images, AttributesAlignmentAndLink) {
    struct SCase {
        std::string img;
        int width, height, vert, anchor;
    };
    SCase const cases[] = {
        {"<img src=\"a.png\"/>", -1, -1, 3, 0},
        {"<img src=\"a.png\" align=\"bottom\"/>", -1, -1, 3, 0},
        {"<img src=\"a.png\" align=\"top\"/>", -1, -1, 0, 0},
        {"<img src=\"a.png\" align=\"MIDDLE\"/>", -1, -1, 1, 0},
        {"<img src=\"a.png\" align=\"Left\"/>", -1, -1, 3, 1},
        {"<img src=\"a.png\" align=\"right\"/>", -1, -1, 3, 2},
        {"<img src=\"a.png\" align=\"CENTER\" width=\"80px\" height=\"-1\"/>", 80, -1, 3, 0},
        {"<img src=\"a.png\" width=\"16385\" height=\"16384\"/>", -1, 16384, 3, 0},
        {"<img src=\"a.png\" width=\"-5\" height=\"x\"/>", -1, -1, 3, 0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.img);
        SHtml html;
        ASSERT_TRUE(html.load(page(c.img).c_str()));
        CHTMLImage* image = firstImage(html.control.get());
        ASSERT_TRUE(image);
        EXPECT_EQ(c.width, image->getAskedWidth());
        EXPECT_EQ(c.height, image->getAskedHeight());
        EXPECT_EQ(c.vert, image->getVertAlign());
        EXPECT_EQ(c.anchor, image->getAnchor());
        EXPECT_EQ(CHTMLElement::TypeImage, image->getType());
    }
    SHtml html;
    ASSERT_TRUE(html.load(page("<img/><center><a href=\"x\" target=\"y\"><img src=\"i.png\" usemap=\"#m\"/></a>"
                               "</center><img src=\"o.png\"/>")
                              .c_str()));
    std::vector<CHTMLElement*> chain = chainOf(html.control.get());
    EXPECT_EQ("IMG(i.png) IMG(o.png)", describe(html.control.get()));
    CHTMLImage* linked = firstImage(html.control.get());
    EXPECT_EQ("x", str8(linked->getLinkURL()));
    EXPECT_EQ("y", str8(linked->getLinkTargetWindow()));
    EXPECT_EQ(1, linked->getHorzAlign());
    EXPECT_EQ("#m", str8(linked->getUseMap()));
    EXPECT_EQ("", str8(static_cast<CHTMLImage*>(chain.back())->getLinkURL()));
    EXPECT_EQ((std::vector<std::string>{"i.png", "o.png"}), html.images->log);
    EXPECT_EQ(linked, html.images->requests[0].element);
    EXPECT_EQ(nullptr, html.images->requests[0].userData);
}

TEST(Images, AnimationsAndTheirFrames) {
    SHtml html;
    ASSERT_TRUE(html.load(page("<img src=\"s.png\"><animation fps=\"4\" loop=\"0\">"
                               "<animframe src=\"f0.png\" usemap=\"#a\"/><animframe/>"
                               "<ANIMFRAMES src=\"pics/frame%d.png\" first=\"1\" last=\"3\" time=\"40\"/>"
                               "<AnimFrame src=\"t.png\" time=\"7ms\"/><other src=\"no.png\"/>"
                               "</animation><animation fps=\"1\"/></img>")
                              .c_str()));
    CHTMLImageAnimation* animation = dynamic_cast<CHTMLImageAnimation*>(firstImage(html.control.get()));
    ASSERT_TRUE(animation);
    EXPECT_EQ(4, animation->getFPS());
    EXPECT_FALSE(animation->getLoop());
    EXPECT_EQ("0:250 1:40 2:40 3:40 4:7", frameTimes(animation));
    EXPECT_EQ("#a", str8(animation->getFrame(0)->getUseMap()));
    EXPECT_TRUE(animation->getFrame(0)->isEmpty());
    EXPECT_EQ((std::vector<std::string>{"s.png", "f0.png#0", "pics/frame1.png#1", "pics/frame2.png#2",
                                        "pics/frame3.png#3", "t.png#4"}),
              html.images->log);
    for (size_t i = 1; i < html.images->requests.size(); ++i) EXPECT_EQ(animation, html.images->requests[i].element);
    // Every element and frame was in place before its picture was asked for.
    EXPECT_EQ(0, html.images->requestedTooEarly);
    ASSERT_GE(html.images->requests.size(), 2u);
    EXPECT_EQ(animation->getFrame(0), html.images->requests[1].userData);
    // Defaults: 8 frames a second, looping; Animation is not the child's name.
    struct SCase {
        std::string img;
        std::string chain;
        std::string frames;
    };
    SCase const cases[] = {
        {"<img src=\"s\"><animation><animframe src=\"f\"/></animation></img>", "ANIM(s)", "0:125"},
        {"<img src=\"s\"><animation fps=\"0\"><animframe src=\"f\"/></animation></img>", "ANIM(s)", "0:125"},
        {"<img src=\"s\"><animation fps=\"-3\" loop=\"yes\"><animframe src=\"f\"/></animation></img>", "ANIM(s)",
         "0:125"},
        {"<img src=\"s\"><Animation><animframe src=\"f\"/></Animation></img>", "IMG(s)", ""},
        {"<img src=\"s\"><animation/></img>", "ANIM(s)", ""},
        {"<img src=\"s\"><animation><animframes src=\"f%d\" first=\"3\" last=\"1\"/></animation></img>", "ANIM(s)",
         ""},
        {"<img src=\"s\"><animation><animframes src=\"f%d\" first=\"5\" last=\"5\"/></animation></img>", "ANIM(s)",
         "0:125"},
        {"<img src=\"s\"><animation><animframes src=\"f%d\" first=\"1\"/></animation></img>", "ANIM(s)", ""},
        {"<img><animation><animframe src=\"f\"/></animation></img>", "", ""},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.img);
        SHtml one;
        ASSERT_TRUE(one.load(page(c.img).c_str()));
        EXPECT_EQ(c.chain, describe(one.control.get()));
        CHTMLImageAnimation* a = dynamic_cast<CHTMLImageAnimation*>(firstImage(one.control.get()));
        EXPECT_EQ(c.frames, a ? frameTimes(a) : std::string());
        if (a && c.img.find("loop") != std::string::npos) {
            EXPECT_TRUE(a->getLoop());
        }
    }
    SHtml last;
    ASSERT_TRUE(last.load(page("<img src=\"s\"><animation><animframes src=\"f%d\" first=\"5\" last=\"5\"/>"
                               "</animation></img>")
                              .c_str()));
    EXPECT_EQ((std::vector<std::string>{"s", "f5#0"}), last.images->log);
}

// The text the formatter gives a pattern whose field does not take the
// frame number, as the formatter itself words it.
std::string MismatchText() {
    try {
        CStringFormat format(String("%s"));
        format.doInt(1, true);
    } catch (CException const& e) {
        return str8(e.getText());
    }
    return "<no error>";
}

TEST(Images, FramePatternErrorsLeaveTheParser) {
    struct SCase {
        char const* src;
        std::string message;
    };
    std::string const mismatch = MismatchText();
    ASSERT_NE(std::string::npos, mismatch.find("CStringFormat: argument does not match the field")) << mismatch;
    SCase const cases[] = {
        {"pics/frame.png", mismatch},
        {"%s.png", mismatch},
        {"%n", "CStringFormat: invalid format string."},
        {"%d%d", "CStringFormat: not all parameters have been pushed in yet."},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.src);
        SHtml html;
        std::string const doc = page(std::string("<img src=\"s\"><animation><animframe src=\"a\"/><animframes src=\"") +
                                     c.src + "\" first=\"1\" last=\"3\"/></animation></img>after");
        bool thrown = false;
        try {
            html.load(doc.c_str());
        } catch (CException const& e) {
            thrown = true;
            EXPECT_NE(std::string::npos, str8(e.getText()).find(c.message)) << str8(e.getText());
        }
        EXPECT_TRUE(thrown);
        // Frames made before stay; block layout has ended.
        CHTMLImageAnimation* a = dynamic_cast<CHTMLImageAnimation*>(firstImage(html.control.get()));
        ASSERT_TRUE(a);
        EXPECT_EQ(1, a->getFrameCount());
        EXPECT_FALSE(html.control->isLayoutBlocked());
    }
}
