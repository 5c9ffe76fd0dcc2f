// Image animations on timers of a clock the test moves: when they start,
// when each frame shows, looping and stopping, painting and per-frame maps.
#include <gtest/gtest.h>

#include "minihtml/host.h"

using namespace htmltest;

namespace {

using gui_test::CRecordingDraw;

// Notes which picture each scaled drawing shows.
class CPictureDraw : public CRecordingDraw {
public:
    CPictureDraw(std::vector<std::string>* log) : CRecordingDraw(log, CRect(-1000, -1000, 5000, 5000)) {}
    void drawImageScaled(CRect const& dest, gui::IImage const& picture, TConstOptArg<CRect> source) override {
        CRecordingDraw::drawImageScaled(dest, picture, source);
        pictures.push_back(&picture);
    }
    std::vector<gui::IImage const*> pictures;
};

// A page with one animation, clock timers and a host that answers nothing
// by itself.
struct SAnimation {
    explicit SAnimation(std::string const& img) : images(newObj<CRecordingImageManager>()) {
        probe.control->setImageManager(images);
        probe.control->initFromString(page(img).c_str());
        for (CHTMLElement* e : chainOf(probe.control.get())) {
            if (!animation) animation = dynamic_cast<CHTMLImageAnimation*>(e);
        }
        probe.passes();
        timers.clock->afterFire = [this](long long now) {
            shown.push_back(std::to_string(now) + ":" + std::to_string(animation->getCurrentFrameIndex()));
        };
    }
    // Delivers a picture (null: a failed load) for frame index; the relayout
    // flag as it comes back.
    bool deliver(int index, gui::IImage* picture) {
        bool relayout = true;
        probe.control->deliverImage(animation, String("f"), picture, animation->getFrame(index), relayout);
        return relayout;
    }
    CClockTimer* timer() const { return dynamic_cast<CClockTimer*>(animation->getTimer().get()); }
    int repaints() {
        std::vector<std::string> const passes = probe.passes();
        return static_cast<int>(std::count(passes.begin(), passes.end(), "repaint"));
    }

    SClockTimers timers;
    SProbe probe;
    P<CRecordingImageManager> images;
    CHTMLImageAnimation* animation = nullptr;
    P<gui::IImage> picture = makeImage(4, 4);
    std::vector<std::string> shown;
};

std::string frames(int count, std::string const& extra = "") {
    std::string out;
    for (int i = 0; i < count; ++i) out += "<animframe src=\"f" + std::to_string(i) + "\"" + extra + "/>";
    return out;
}

TEST(HtmlAnimation, DefaultsAndTheStartOnDelivery) {
    SAnimation a("<img src=\"s.png\"><animation>" + frames(5) + "</animation></img>");
    ASSERT_TRUE(a.animation);
    EXPECT_EQ(8, a.animation->getFPS());
    EXPECT_TRUE(a.animation->getLoop());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(125, a.animation->getFrame(i)->getTime());
    EXPECT_EQ(-1, a.animation->getCurrentFrameIndex());
    EXPECT_FALSE(a.animation->getCurrentFrame());
    // Frames 0, 1 and 3: two loaded from the first on, four needed.
    for (int i : {0, 1, 3}) {
        EXPECT_FALSE(a.deliver(i, a.picture.get()));
        EXPECT_FALSE(a.animation->isRunning()) << i;
    }
    EXPECT_TRUE(a.probe.passes().empty()) << "a frame delivery laid out";
    EXPECT_FALSE(a.deliver(2, a.picture.get()));
    EXPECT_TRUE(a.animation->isRunning());
    EXPECT_EQ(125, a.timer()->delay);
    EXPECT_EQ(-1, a.animation->getCurrentFrameIndex());

    // A user data that is no frame is refused.
    bool relayout = true;
    EXPECT_THROW(a.probe.control->deliverImage(a.animation, String("f"), a.picture.get(), a.images.get(), relayout),
                 CCastError);
}

TEST(HtmlAnimation, ThresholdIsHalfTheRateOrAllFrames) {
    struct SCase {
        std::string animation;
        std::vector<int> deliveries;  // the start comes with the last
    };
    SCase const cases[] = {
        {"<animation>" + frames(2) + "</animation>", {1, 0}},
        {"<animation fps=\"1\">" + frames(3) + "</animation>", {2}},
        {"<animation fps=\"4\">" + frames(3) + "</animation>", {1, 0}},
        {"<animation fps=\"20\">" + frames(3) + "</animation>", {0, 2, 1}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.animation);
        SAnimation a("<img src=\"s.png\">" + c.animation + "</img>");
        for (size_t i = 0; i < c.deliveries.size(); ++i) {
            EXPECT_FALSE(a.animation->isRunning());
            a.deliver(c.deliveries[i], a.picture.get());
        }
        EXPECT_TRUE(a.animation->isRunning());
        EXPECT_EQ(1000 / a.animation->getFPS(), a.timer()->delay);
    }
    // A failed first frame keeps a threshold above 0 from being reached.
    SAnimation failed("<img src=\"s.png\"><animation>" + frames(2) + "</animation></img>");
    failed.deliver(0, nullptr);
    failed.deliver(1, failed.picture.get());
    EXPECT_FALSE(failed.animation->isRunning());
}

TEST(HtmlAnimation, EachFrameShowsForItsOwnTime) {
    SAnimation a("<img src=\"s.png\"><animation>" + frames(3) + "</animation></img>");
    for (int i = 0; i < 3; ++i) a.deliver(i, a.picture.get());
    ASSERT_TRUE(a.animation->isRunning());
    a.timers.clock->advance(625);
    EXPECT_EQ((std::vector<std::string>{"125:0", "250:1", "375:2", "500:0", "625:1"}), a.shown);
    EXPECT_EQ(5, a.repaints());

    SAnimation b("<img src=\"s.png\"><animation fps=\"10\">" + frames(3, " time=\"400\"") + "</animation></img>");
    b.timers.clock->now = 1000;
    for (int i = 0; i < 3; ++i) b.deliver(i, b.picture.get());
    b.timers.clock->advance(1300);
    EXPECT_EQ((std::vector<std::string>{"1100:0", "1500:1", "1900:2", "2300:0"}), b.shown);
    EXPECT_EQ(4, b.repaints());
}

TEST(HtmlAnimation, WithoutLoopTheLastFrameStays) {
    SAnimation a("<img src=\"s.png\"><animation loop=\"0\" fps=\"2\">" + frames(2) + "</animation></img>");
    EXPECT_FALSE(a.animation->getLoop());
    a.deliver(0, a.picture.get());
    a.deliver(1, a.picture.get());
    a.timers.clock->advance(2000);
    EXPECT_EQ((std::vector<std::string>{"500:0", "1000:1", "1500:1"}), a.shown);
    EXPECT_FALSE(a.animation->isRunning());
    EXPECT_EQ(1, a.animation->getCurrentFrameIndex());
    EXPECT_EQ(2, a.repaints());
    // Started again it does not rewind: the next tick stops it once more.
    a.animation->play();
    a.timers.clock->advance(500);
    EXPECT_FALSE(a.animation->isRunning());
    EXPECT_EQ(1, a.animation->getCurrentFrameIndex());
}

TEST(HtmlAnimation, MissingPictureHoldsTheFrameBefore) {
    SAnimation a("<img src=\"s.png\"><animation fps=\"2\">" + frames(3, " time=\"100\"") + "</animation></img>");
    a.deliver(0, a.picture.get());
    ASSERT_TRUE(a.animation->isRunning());
    a.timers.clock->advance(700);
    EXPECT_EQ((std::vector<std::string>{"500:0", "600:0", "700:0"}), a.shown);
    EXPECT_EQ(1, a.repaints());
    a.deliver(1, a.picture.get());
    a.timers.clock->advance(100);
    EXPECT_EQ("800:1", a.shown.back());
    EXPECT_EQ(1, a.repaints());
}

TEST(HtmlAnimation, RatesAndEmptyAnimations) {
    SClockTimers timers;
    SProbe probe;
    P<CHTMLImageAnimation> animation = newObj<CHTMLImageAnimation>(probe.control.get(), String("s"), -1, -1, 0, 3,
                                                                   0, String(""), String(""));
    EXPECT_EQ(1, animation->getRefCount()) << "the timer holds its animation";
    for (int fps : {0, -3}) {
        animation->setFPS(fps);
        EXPECT_EQ(8, animation->getFPS());
    }
    animation->setFPS(4);
    EXPECT_EQ(4, animation->getFPS());
    // Without frames a tick stops the timer and no frame becomes current.
    animation->play();
    EXPECT_TRUE(animation->isRunning());
    timers.clock->advance(250);
    EXPECT_FALSE(animation->isRunning());
    EXPECT_EQ(-1, animation->getCurrentFrameIndex());
    EXPECT_FALSE(animation->nextFrame());
    // Frame times of 0 or below go to the timer as they are.
    P<CImageFrame> zero = newObj<CImageFrame>(0, makeImage(2, 2).get(), 0);
    P<CImageFrame> negative = newObj<CImageFrame>(1, makeImage(2, 2).get(), -5);
    animation->addFrame(zero);
    animation->addFrame(negative);
    CClockTimer* timer = dynamic_cast<CClockTimer*>(animation->getTimer().get());
    animation->onTimer(timer);
    animation->onTimer(timer);
    EXPECT_EQ(0, timer->delays[timer->delays.size() - 2]);
    EXPECT_EQ(-5, timer->delays.back());
    // The timer goes with its animation.
    size_t const count = timers.clock->timers.size();
    animation = nullptr;
    EXPECT_EQ(count - 1, timers.clock->timers.size());
}

TEST(HtmlAnimation, PaintsTheCurrentFrameOrTheImage) {
    SAnimation a("<img src=\"s.png\" width=\"30\" height=\"20\"><animation fps=\"1\">" + frames(2) +
                 "</animation></img>");
    P<gui::IImage> own = makeImage(30, 20), second = makeImage(30, 20);
    bool relayout = true;
    a.probe.control->deliverImage(a.animation, String("S.PNG"), own.get(), nullptr, relayout);
    a.animation->setX(7);
    a.animation->setY(8);
    auto paint = [&]() {
        std::vector<std::string> log;
        P<CPictureDraw> draw = newObj<CPictureDraw>(&log);
        a.animation->paint(*draw);
        return draw->pictures.empty() ? nullptr : draw->pictures.back();
    };
    EXPECT_EQ(own.get(), paint());
    // Frame 0 failed, frame 1 arrived: the image's own picture stands in.
    a.deliver(0, nullptr);
    a.deliver(1, second.get());
    ASSERT_TRUE(a.animation->isRunning());
    a.timers.clock->advance(1000);
    EXPECT_EQ(0, a.animation->getCurrentFrameIndex());
    EXPECT_EQ(own.get(), paint());
    a.timers.clock->advance(1000);
    EXPECT_EQ(1, a.animation->getCurrentFrameIndex());
    EXPECT_EQ(second.get(), paint());
    a.timers.clock->advance(1000);
    EXPECT_EQ(0, a.animation->getCurrentFrameIndex());
    EXPECT_EQ(own.get(), paint());
    // Without any picture the border shows.
    SAnimation bare("<img src=\"s.png\" width=\"30\" height=\"20\"><animation/></img>");
    std::vector<std::string> log;
    P<CPictureDraw> draw = newObj<CPictureDraw>(&log);
    bare.animation->paint(*draw);
    EXPECT_TRUE(draw->pictures.empty());
    EXPECT_EQ(4, std::count_if(log.begin(), log.end(), [](std::string const& l) { return l.find("drawLine") != std::string::npos; }));
}

TEST(HtmlAnimation, TheCurrentFramesMapComesFirst) {
    SAnimation a("<map name=\"f\"><area shape=\"rect\" coords=\"0,0,10,10\" href=\"frame\" target=\"ft\"/></map>"
                 "<map name=\"m\"><area shape=\"rect\" coords=\"0,0,20,20\" href=\"image\"/></map>"
                 "<a href=\"link\"><img src=\"s.png\" width=\"60\" height=\"30\" usemap=\"#m\"><animation fps=\"1\">"
                 "<animframe src=\"f0\" usemap=\"#f\"/><animframe src=\"f1\" usemap=\"#none\"/></animation></img></a>");
    P<CRecordingLinkHandler> links = newObj<CRecordingLinkHandler>();
    a.probe.control->setLinkHandler(links);
    a.probe.control->setRect(CRect(0, 0, 300, 200));
    a.probe.control->doLayout();
    int const x = a.animation->getX(), y = a.animation->getY();
    P<gui::IWindow> window = a.probe.control->getContentWindow();
    auto click = [&](int dx, int dy) {
        links->clicks.clear();
        window->setMouseCursor(nullptr);
        EXPECT_TRUE(a.animation->updateMouseCursor(window.get(), x + dx, y + dy));
        EXPECT_EQ(11, cursorNumber(window.get()));
        a.animation->handleMouseClick(0, x + dx, y + dy);
        return links->clicks.size() == 1 ? links->clicks[0] : std::string("?");
    };
    EXPECT_EQ("image|", click(5, 5));
    a.deliver(0, a.picture.get());
    a.deliver(1, a.picture.get());
    a.timers.clock->advance(1000);
    ASSERT_EQ(0, a.animation->getCurrentFrameIndex());
    EXPECT_EQ("frame|ft", click(5, 5));
    EXPECT_EQ("image|", click(15, 15));
    EXPECT_EQ("link|", click(40, 25));
    a.timers.clock->advance(1000);
    ASSERT_EQ(1, a.animation->getCurrentFrameIndex());
    EXPECT_EQ("image|", click(5, 5));
}

} // namespace
