// Images: sizing, delivery, painting into a recording surface, and the image
// map before the image's own link.
#include <gtest/gtest.h>

#include "minihtml/host.h"

using namespace htmltest;

namespace {

using gui_test::CRecordingDraw;

P<CHTMLImage> image(CHTMLControl* control, int width, int height, int anchor, char const* link = "") {
    return newObj<CHTMLImage>(control, String("pics/A.png"), width, height, 0, 3, anchor, String(link),
                              String("win"));
}

// What painting the element draws, clipped to the rectangle.
std::vector<std::string> painted(CHTMLElement* element, CRect const& clip = CRect(-100000, -100000, 200000, 200000)) {
    std::vector<std::string> log;
    P<CRecordingDraw> draw = newObj<CRecordingDraw>(&log, clip);
    element->paint(*draw);
    std::vector<std::string> out;
    for (std::string const& line : log) {
        if (line != "draw:getClipRect") out.push_back(line.substr(5));
    }
    return out;
}

std::string color(int r, int g, int b) {
    return "setColor(" + std::to_string(gui::CColor(r, g, b).getValue()) + ")";
}

std::string size(CHTMLElement* element) {
    return std::to_string(element->getWidth()) + "x" + std::to_string(element->getHeight()) + "^" +
           std::to_string(element->getBaseLineAscent());
}

TEST(HtmlImages, SizedByThePageThePictureAndThePlaceholder) {
    SProbe probe;
    CHTMLControl* control = probe.control.get();
    P<gui::IImage> picture = makeImage(120, 80);
    struct SCase {
        int width, height, anchor;
        std::string before, after;
    };
    SCase const cases[] = {
        {-1, -1, 0, "0x0^0", "120x80^80"},  {-1, -1, 1, "5x0^0", "125x80^80"}, {-1, -1, 2, "5x0^0", "125x80^80"},
        {200, -1, 0, "200x0^0", "200x80^80"}, {-1, 30, 0, "0x30^30", "120x30^30"}, {0, 0, 0, "0x0^0", "0x0^0"},
        {-7, -2, 0, "0x0^0", "120x80^80"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "," + std::to_string(c.height) + "," + std::to_string(c.anchor));
        P<CHTMLImage> element = image(control, c.width, c.height, c.anchor);
        EXPECT_EQ(c.before, size(element.get()));
        EXPECT_EQ(0, element->getBaseLineDescent());
        bool relayout = false;
        element->deliverImage(element.get(), String("PICS/a.PNG"), picture.get(), nullptr, relayout);
        EXPECT_TRUE(relayout);
        EXPECT_EQ(c.after, size(element.get()));
        EXPECT_EQ(120, element->getImageWidth());
        EXPECT_EQ(80, element->getImageHeight());
    }
    // A null picture sizes as 50 x 50.
    P<CHTMLImage> none = image(control, -1, -1, 0);
    none->setImage(nullptr);
    EXPECT_EQ("50x50^50", size(none.get()));

    // The placeholder sizes only an element without any size.
    P<gui::IImage> placeholder = makeImage(16, 16);
    P<CHTMLImage> empty = image(control, -1, -1, 0);
    empty->setEmptyImage(placeholder.get());
    EXPECT_EQ("20x20^20", size(empty.get()));
    for (int anchor : {0, 1}) {
        P<CHTMLImage> sized = image(control, 10, 10, anchor);
        std::string const before = size(sized.get());
        sized->setEmptyImage(placeholder.get());
        EXPECT_EQ(before, size(sized.get()));
    }
    P<CHTMLImage> anchored = image(control, -1, -1, 2);
    anchored->setEmptyImage(placeholder.get());
    EXPECT_EQ("5x0^0", size(anchored.get()));
}

TEST(HtmlImages, DeliveriesForOtherAddressesOrWithoutPictureAreIgnored) {
    SProbe probe;
    P<CHTMLImage> element = image(probe.control.get(), -1, -1, 0);
    P<gui::IImage> picture = makeImage(7, 9);
    for (bool flag : {false, true}) {
        bool relayout = flag;
        element->deliverImage(element.get(), String("pics/A.png"), nullptr, nullptr, relayout);
        EXPECT_EQ(flag, relayout);
        element->deliverImage(element.get(), String("pics/A.pngx"), picture.get(), nullptr, relayout);
        element->deliverImage(element.get(), String("pics/"), picture.get(), nullptr, relayout);
        EXPECT_EQ(flag, relayout);
        EXPECT_FALSE(element->getImage());
        EXPECT_EQ("0x0^0", size(element.get()));
    }
    bool relayout = false;
    element->deliverImage(nullptr, String("pics/a.png"), picture.get(), picture.get(), relayout);
    EXPECT_TRUE(relayout);
    EXPECT_EQ(picture.get(), element->getImage().get());
}

TEST(HtmlImages, PaintsThePictureIntoTheBoxLessTheGap) {
    SProbe probe;
    CHTMLControl* control = probe.control.get();
    P<gui::IImage> picture = makeImage(100, 50);
    struct SCase {
        int width, height, anchor;
        std::vector<std::string> drawn;
    };
    SCase const cases[] = {
        {-1, -1, 0, {"drawImageScaled(10,20,100,50,-)"}},
        {-1, -1, 1, {"drawImageScaled(10,20,100,50,-)"}},
        {-1, -1, 2, {"drawImageScaled(15,20,100,50,-)"}},
        {200, -1, 0, {"drawImageScaled(10,20,200,50,-)"}},
        {0, -1, 0, {}},
        {-1, 0, 1, {}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "," + std::to_string(c.height) + "," + std::to_string(c.anchor));
        P<CHTMLImage> element = image(control, c.width, c.height, c.anchor);
        element->setX(10);
        element->setY(20);
        bool relayout = false;
        element->deliverImage(element.get(), String("pics/A.png"), picture.get(), nullptr, relayout);
        EXPECT_EQ(c.drawn, painted(element.get()));
    }
    // Nothing without a size and without a placeholder.
    P<CHTMLImage> bare = image(control, -1, -1, 0);
    EXPECT_TRUE(painted(bare.get()).empty());
}

TEST(HtmlImages, SunkenBorderWithThePlaceholderWhenItFitsStrictly) {
    SProbe probe;
    CHTMLControl* control = probe.control.get();
    P<gui::IImage> placeholder = makeImage(16, 16);
    std::string const dark = color(172, 168, 153), light = color(241, 239, 226);

    P<CHTMLImage> empty = image(control, -1, -1, 0);
    empty->setEmptyImage(placeholder.get());
    empty->setX(30);
    empty->setY(40);
    EXPECT_EQ((std::vector<std::string>{dark, "drawLine(30,40,50,40)", "drawLine(30,40,30,60)", light,
                                        "drawLine(50,60,50,40)", "drawLine(50,60,30,60)", "drawImage(32,42,-)"}),
              painted(empty.get()));

    P<CHTMLImage> small = image(control, 10, 10, 0);
    small->setEmptyImage(placeholder.get());
    EXPECT_EQ((std::vector<std::string>{dark, "drawLine(0,0,10,0)", "drawLine(0,0,0,10)", light,
                                        "drawLine(10,10,10,0)", "drawLine(10,10,0,10)"}),
              painted(small.get()));
    // Exactly as wide as the placeholder: not strictly inside.
    P<CHTMLImage> exact = image(control, 16, 40, 0);
    exact->setEmptyImage(placeholder.get());
    EXPECT_EQ(6u, painted(exact.get()).size());
    // A right-anchored border starts after the gap; halves round toward zero.
    P<CHTMLImage> right = image(control, 25, 21, 2);
    right->setEmptyImage(placeholder.get());
    EXPECT_EQ((std::vector<std::string>{dark, "drawLine(5,0,30,0)", "drawLine(5,0,5,21)", light,
                                        "drawLine(30,21,30,0)", "drawLine(30,21,5,21)", "drawImage(9,2,-)"}),
              painted(right.get()));
}

TEST(HtmlImages, LargeBoxesScaleOnlyWhatTheClipShows) {
    SProbe probe;
    P<CHTMLImage> element = image(probe.control.get(), 16384, 16384, 0);
    P<gui::IImage> picture = makeImage(10, 10);
    element->setImage(picture.get());
    // Each source pixel is 1638.4 pixels wide: drawn one by one, cut to the
    // visible part.
    EXPECT_EQ((std::vector<std::string>{"pushClipRect(0,0,300,200)", "drawImageScaled(0,0,300,200,0,0,1,1)",
                                        "popClipRect"}),
              painted(element.get(), CRect(0, 0, 300, 200)));
    EXPECT_EQ((std::vector<std::string>{"pushClipRect(1600,0,100,10)", "drawImageScaled(1600,0,38,10,0,0,1,1)",
                                        "drawImageScaled(1638,0,62,10,1,0,1,1)", "popClipRect"}),
              painted(element.get(), CRect(1600, -5, 100, 15)));
    EXPECT_TRUE(painted(element.get(), CRect(16384, 0, 10, 10)).empty());

    // Small scales are drawn in one part that reaches at most a source pixel
    // past the clip.
    P<CHTMLImage> wide = image(probe.control.get(), 1000, 100, 0);
    wide->setImage(makeImage(500, 100).get());
    EXPECT_EQ((std::vector<std::string>{"pushClipRect(101,10,10,5)", "drawImageScaled(100,10,12,5,50,10,6,5)",
                                        "popClipRect"}),
              painted(wide.get(), CRect(101, 10, 10, 5)));
    // A box the clip holds whole is drawn whole.
    EXPECT_EQ((std::vector<std::string>{"drawImageScaled(0,0,1000,100,-)"}), painted(wide.get(), CRect(0, 0, 1000, 100)));
}

TEST(HtmlImageMaps, AreasBeforeTheImagesLink) {
    SProbe probe;
    CHTMLControl* control = probe.control.get();
    P<CRecordingLinkHandler> links = newObj<CRecordingLinkHandler>();
    control->setLinkHandler(links);
    P<CHTMLMap> map = newObj<CHTMLMap>();
    map->setName(String("m"));
    P<CHTMLMapArea> linked = newObj<CHTMLMapArea>(), bare = newObj<CHTMLMapArea>();
    linked->setRect(CRect(0, 0, 10, 10));
    linked->setLinkURL(String("area"), String("t"));
    bare->setRect(CRect(20, 0, 10, 10));
    bare->setLinkURL(String(""), String(""));
    map->addArea(linked);
    map->addArea(bare);
    control->addMap(map);
    P<gui::IWindow> window = control->getContentWindow();

    struct SCase {
        int anchor;
        char const* useMap;
        char const* link;
        int x, y;
        std::string click;  // "" for no click
        int cursor;         // -1: not set, the result false
    };
    SCase const cases[] = {
        // In the flow at (100, 50): the point less the position.
        {0, "#m", "img", 105, 55, "area|t", 11},
        {0, "#m", "img", 125, 55, "img|win", 11},
        {0, "#m", "img", 140, 55, "img|win", 11},
        {0, "#m", "", 105, 55, "area|t", 11},
        {0, "#m", "", 125, 55, "", -1},
        {0, "#nomap", "img", 105, 55, "img|win", 11},
        {0, "#nomap", "", 105, 55, "", -1},
        {0, "", "", 105, 55, "", -1},
        // Anchored at the right edge: measured from the picture, 5 to the right.
        {2, "#m", "", 103, 55, "", -1},
        {2, "#m", "", 110, 55, "area|t", 11},
        {2, "#m", "", 115, 55, "area|t", 11},
        {2, "#m", "", 116, 55, "", -1},
        // At the left edge the picture starts at the box.
        {1, "#m", "", 99, 55, "area|t", 11},
        {1, "#m", "", 111, 55, "", -1},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor) + " " + c.useMap + " " + c.link + " " + std::to_string(c.x));
        P<CHTMLImage> element = image(control, 60, 30, c.anchor, c.link);
        element->setUseMap(String(c.useMap));
        element->setX(100);
        element->setY(50);
        links->clicks.clear();
        window->setMouseCursor(nullptr);
        EXPECT_EQ(c.cursor == 11, element->updateMouseCursor(window.get(), c.x, c.y));
        EXPECT_EQ(c.cursor, cursorNumber(window.get()));
        element->handleMouseClick(1, c.x, c.y);
        EXPECT_EQ(c.click.empty() ? std::vector<std::string>() : std::vector<std::string>{c.click}, links->clicks);
    }
}

} // namespace
