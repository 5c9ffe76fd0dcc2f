// The skinned slider bar core: the plain look and size, the slider's place in
// its area, the position chosen with the mouse, the visual states with their
// transitions, and the tick marks.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/gui/controls/SliderBar.h"
#include "zuvo/gui/skin/CoreSliderBar.h"
#include "zuvo/gui/skin/SliderBarSkin.h"

#include "StateSkinFixture.h"

using namespace skintest;

namespace {

// "%g" keeps six significant digits, so a position worked out as 37 / 100 * 10 is logged as "3.7"
// with no rounding noise, and the expected logs can be written by hand.
std::string num(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A slider facade that notes each setSliderPosition with the core's states
// (slider/background) at the call.
class CNotingSlider : public CSliderBar {
public:
    CNotingSlider(IWindow* parent, Log* log) : CSliderBar(parent), log(log) {}
    // The line is logged before the base class runs, so it stands ahead of whatever the delegates
    // log for the same change. The states show what the core had already settled when it made the
    // call. While core is null the cast gives null and the line has no "|" part.
    void setSliderPosition(double position) override {
        std::string states;
        if (CCoreSliderBar* core = dynamic_cast<CCoreSliderBar*>(getNativeWindowCore())) {
            states = "|" + std::to_string(core->getSliderState()) + "/" + std::to_string(core->getBackgroundState());
        }
        log->push_back("set:" + num(position) + states);
        CSliderBar::setSliderPosition(position);
    }
    ICoreWindow* getNativeWindowCore() { return core; }

    Log* log;
    // Not owned. makeBar fills it in after construction, since the core is found through the
    // parent window and that window has its child only once the slider exists.
    ICoreWindow* core = nullptr;
};

class CDelegates : public CObject {
public:
    // Two handlers on one object let a test see both the number of calls and their order. The
    // tests add first before second and expect d2 ahead of d1, so the delegate added last is
    // called first.
    explicit CDelegates(Log* log) : log(log) {}
    void first(ISliderBar* bar) { log->push_back("d1:" + num(bar->getSliderPosition())); }
    void second(ISliderBar* bar) { log->push_back("d2:" + num(bar->getSliderPosition())); }
    Log* log;
};

// Registered on the bar to show that the slider keeps its drags to itself: the test lists these
// "listener:" lines among the calls it collects and expects none of them.
class CDragNotes : public CObject, public virtual IMouseDragListener {
public:
    explicit CDragNotes(Log* log) : log(log) {}
    void onMouseDragBegin(IMouseDragEvent const&) override { log->push_back("listener:dragBegin"); }
    void onMouseDragMove(IMouseDragEvent const&) override { log->push_back("listener:dragMove"); }
    void onMouseDragEnd(IMouseDragEvent const&, bool) override { log->push_back("listener:dragEnd"); }
    Log* log;
};

class SkinnedSliderBarTest : public ::testing::Test {
protected:
    SkinnedSliderBarTest() {
        // The factory has to be in place before makeBar runs, because the slider gets its core
        // while it is being built.
        host.gui.system->addSubSystem(ICoreSliderBarFactory::SysType, newObj<CCoreSliderBarFactory>());
    }
    // The order matters. The core is looked up after the slider is built, and the orientation is
    // set before the rect because a new orientation reaches the slider's place only with the next
    // resize.
    P<CNotingSlider> makeBar(CRect const& rect, int orientation = 0) {
        P<CNotingSlider> bar = newObj<CNotingSlider>(host.host.get(), &host.log);
        bar->core = core();
        bar->setOrientation(orientation);
        bar->setRect(rect);
        return bar;
    }
    // Looks the core up on each call through the parent's current child, so it follows the newest
    // slider and gives null when the child is gone or of another type. A test that builds several
    // bars must remove each one before making the next.
    CCoreSliderBar* core() { return dynamic_cast<CCoreSliderBar*>(host.parent->child); }
    // Background first, then slider, which is the reverse of the order in the "set:" lines. The
    // digits used here are 0 at rest, 1 hovered, 2 pressed and 3 disabled.
    std::string states() {
        return std::to_string(core()->getBackgroundState()) + "/" + std::to_string(core()->getSliderState());
    }
    // Type 0 presses and 1 releases; button 0 is the left one, 1 and 2 are the right and middle
    // ones. The event goes straight to the core, so no window in between filters the point, and
    // tests can press outside the bar, as at x -20.
    void press(CPoint const& p, int type = 0, int button = 0) {
        P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(nullptr, type, button, p);
        core()->virtualWindowHandleMouseButtonEvent(*event);
    }
    void move(CPoint const& p) {
        P<CMouseMoveEvent> event = newObj<CMouseMoveEvent>(nullptr, p);
        core()->virtualWindowHandleMouseMoveEvent(*event);
    }
    // Type 0 is the mouse entering and 1 is the mouse leaving.
    void cross(int type) { host.mouseCross(type, core()); }
    void dragBegin(CPoint const& p) {
        P<CMouseDragEvent> event = newObj<CMouseDragEvent>(nullptr, p, p, 0);
        core()->virtualWindowHandleMouseDragBeginEvent(*event);
    }
    // The drag's start is given as (0, 0) whatever dragBegin was told, so a position that matches
    // p shows that the core reads the current point and not the distance from the start.
    void dragMove(CPoint const& p) {
        P<CMouseDragEvent> event = newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), p, 0);
        core()->virtualWindowHandleMouseDragMoveEvent(*event);
    }
    void dragEnd(CPoint const& p) {
        P<CMouseDragEvent> event = newObj<CMouseDragEvent>(nullptr, CPoint(0, 0), p, 0);
        core()->virtualWindowHandleMouseDragEndEvent(*event, false);
    }
    // Empties the host's log as it reads it, so a second call without another paint finds nothing.
    Log drawing() { return linesWith(host.take(), "draw:"); }

    SSkinnedHost host;
};

// A slider bar skin of the five parts; the slider's layers have the size.
struct SSliderSkin {
    // The letters tell the parts apart in active() and in the paint log: "bs2" is the background's
    // layer for state 2, "bt12" its transition from 1 to 2. Without withSlider the slider part
    // still exists here but the skin is not given it.
    SSliderSkin(Log* log, CSize sliderSize, bool withSlider = true)
        : background("b", log), staticFiller("f", log), scalingFiller("g", log), tickMark("k", log),
          slider("s", log, sliderSize), skin(newObj<CSliderBarSkin>()) {
        skin->setID(String("sliderbar"));
        skin->setBackgroundSkin(background.skin.get());
        skin->setStaticFillerSkin(staticFiller.skin.get());
        skin->setScalingFillerSkin(scalingFiller.skin.get());
        skin->setTickMarkSkin(tickMark.skin.get());
        if (withSlider) skin->setSliderSkin(slider.skin.get());
    }
    SButtonPart background, staticFiller, scalingFiller, tickMark, slider;
    P<CSliderBarSkin> skin;
};

TEST_F(SkinnedSliderBarTest, PlainLookIsAFramedBoxWithALineAtThePosition) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The bar is 104 long and the line runs over 100 of it, so 0.5 of 1 lands at 50 and 1 of 1 at
    // 100. Positions beyond the range stop at the ends: 2 gives 100 and -1 gives 0. A NaN on
    // either side, or a maximum of zero or less, has no usable fraction and puts the line at 0.
    struct SCase {
        double position, maximum;
        int at;
    } const cases[] = {{0.5, 1, 50}, {0, 1, 0}, {1, 1, 100}, {2, 1, 100}, {-1, 1, 0}, {0.5, 0, 0}, {nan, 1, 0},
                       {0.5, nan, 0}, {0.5, -1, 0}};
    for (int orientation : {0, 1}) {
        CRect const rect = orientation == 0 ? CRect(0, 0, 104, 20) : CRect(0, 0, 20, 104);
        P<CNotingSlider> bar = makeBar(rect, orientation);
        for (SCase const& c : cases) {
            SCOPED_TRACE(std::to_string(orientation) + ": " + num(c.position) + " of " + num(c.maximum));
            bar->setMaxSliderPosition(c.maximum);
            bar->setSliderPosition(c.position);
            // Drops what the setters logged, so that the shapes compared below come from this one
            // paint.
            host.take();
            host.paint(core());
            std::string const line = orientation == 0
                                         ? "draw:drawLine(" + std::to_string(c.at) + ",0," + std::to_string(c.at) + ",19)"
                                         : "draw:drawLine(0," + std::to_string(c.at) + ",19," + std::to_string(c.at) + ")";
            Log const expected = {"draw:setColor(" + White + ")",
                                  "draw:fillRect(" + rectText(rect) + ")",
                                  "draw:setColor(" + Black + ")",
                                  "draw:drawRect(" + rectText(rect) + ")",
                                  line};
            Log seen = drawing();
            Log shapes;
            for (std::string const& l : seen) {
                if (l.find("setColor") != std::string::npos || l.find("Rect(") != std::string::npos ||
                    l.find("drawLine") != std::string::npos) {
                    // "pushClipRect(" also contains "Rect(", so clip lines would get through the
                    // test above and have to be taken out here.
                    if (l.find("ClipRect") == std::string::npos) shapes.push_back(l);
                }
            }
            EXPECT_EQ(expected, shapes);
        }
        // Frees the parent's child slot for the bar of the other orientation; core() would
        // otherwise have no clear answer.
        bar->removeFromParentWindow();
    }
}

TEST_F(SkinnedSliderBarTest, PlainDesiredSizeFollowsTextHeightAndFactor) {
    host.parent->textSize = CSize(33, 13);
    // The text height of 13 is multiplied by the factor and a fixed rest is added, while the text
    // width of 33 plays no part. Horizontal: 13 * 1 + 4 = 17 and 13 * 2 + 4 = 30. Vertical: 13 * 1
    // + 5 = 18, and 13 * 0.5 + 5 = 11.5, which is cut to 11.
    struct SCase {
        int orientation;
        double factor;
        int width, height;
    } const cases[] = {{0, 1.0, 5, 17}, {1, 1.0, 4, 18}, {0, 2.0, 5, 30}, {1, 0.5, 4, 11}};
    for (SCase const& c : cases) {
        P<CNotingSlider> bar = makeBar(CRect(0, 0, 50, 50), c.orientation);
        bar->setBarHeightFactor(c.factor);
        for (int type = 0; type < 3; ++type) {
            CLayoutSize const size = core()->layoutGetDesiredSize(type);
            // Types 0 and 1 share one answer. Type 2 is the maximum and gives -1 on both sides
            // whatever the text or factor. The two flags are filled in to build the value but are
            // not compared.
            CLayoutSize const expected = type == 2 ? CLayoutSize(-1, -1, true, true)
                                                   : CLayoutSize(c.width, c.height, true, true);
            EXPECT_EQ(expected.width, size.width) << c.orientation << "/" << c.factor << " type " << type;
            EXPECT_EQ(expected.height, size.height) << c.orientation << "/" << c.factor << " type " << type;
        }
        bar->removeFromParentWindow();
    }
}

TEST_F(SkinnedSliderBarTest, SliderSitsAtTheFractionOfItsArea) {
    SSliderSkin skin(&host.log, CSize(11, 30));
    skin.skin->setSliderAreaMargins(CDynamicMargins(10, 5, 10, 5));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 220, 30));
    bar->setSliderPosition(0.5);
    // The margins leave 220 - 20 = 200 by 30 - 10 = 20. Half of 200 from the left edge at 10 puts
    // the centre at 110, and half of the 11 wide slider, cut to 5, puts its left side at 105.
    // Across the bar the slider takes the area's 20, not its own 30.
    EXPECT_EQ(rectText(CRect(10, 5, 200, 20)), rectText(core()->getSliderArea()));
    EXPECT_EQ(110, core()->getSliderCenter());
    EXPECT_EQ(rectText(CRect(105, 5, 11, 20)), rectText(core()->getSliderRect()));

    // A new orientation waits for the next resize (position, maximum, skin).
    skin.skin->setSliderAreaMargins(CDynamicMargins(5, 10, 5, 10));
    bar->setOrientation(1);
    EXPECT_EQ(rectText(CRect(105, 5, 11, 20)), rectText(core()->getSliderRect()));
    // The resize brings in the orientation and the new margins together. Now y is the long way:
    // the centre is 10 + 100 = 110 and the 30 high slider starts at 110 - 15 = 95, while its width
    // is the area's 20.
    bar->setRect(CRect(0, 0, 30, 220));
    EXPECT_EQ(rectText(CRect(5, 10, 20, 200)), rectText(core()->getSliderArea()));
    EXPECT_EQ(110, core()->getSliderCenter());
    EXPECT_EQ(rectText(CRect(5, 95, 20, 30)), rectText(core()->getSliderRect()));
    bar->setOrientation(0);
    // The new maximum triggers the layout that setOrientation left waiting. The fraction is 0.5 /
    // 2 = 0.25 of an area only 20 wide, so the centre is 5 + 5 and the slider starts 5 to the left
    // of it, as tall as the area's 200.
    bar->setMaxSliderPosition(2);
    EXPECT_EQ(rectText(CRect(5 + 5 - 5, 10, 11, 200)), rectText(core()->getSliderRect()));
}

TEST_F(SkinnedSliderBarTest, AreaFactorsAreCutBeforeTheyMultiply) {
    // Each factor loses its fraction before it is used, so 0.5 and 0.99 count as 0 and 1.5 counts
    // as 1. A whole 1 takes all that the fixed margins leave: on the left that is 10 + 200 = 210
    // with no width remaining, and on the top it is the full 30.
    struct SCase {
        CDynamicMargins margins;
        CRect area;
    } const cases[] = {
        {CDynamicMargins(10, 5, 10, 5), CRect(10, 5, 200, 20)},
        {CDynamicMargins(10, 5, 10, 5, 0.5), CRect(10, 5, 200, 20)},
        {CDynamicMargins(10, 5, 10, 5, 0.99, 0.7, 0.5, 0.9), CRect(10, 5, 200, 20)},
        {CDynamicMargins(10, 5, 10, 5, 1.0), CRect(210, 5, 0, 20)},
        {CDynamicMargins(10, 5, 10, 5, 0, 0, 1.5), CRect(10, 5, 0, 20)},
        {CDynamicMargins(0, 0, 0, 0, 0, 1.0), CRect(0, 30, 220, 0)},
    };
    SSliderSkin skin(&host.log, CSize(11, 30));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 220, 30));
    for (SCase const& c : cases) {
        // Both areas are read right after the setters, with no resize between, so they have to
        // follow the skin's present margins.
        skin.skin->setSliderAreaMargins(c.margins);
        skin.skin->setTickMarkAreaMargins(c.margins);
        EXPECT_EQ(rectText(c.area), rectText(core()->getSliderArea()));
        EXPECT_EQ(rectText(c.area), rectText(core()->getTickMarkArea()));
    }
}

TEST_F(SkinnedSliderBarTest, WithoutSliderPartTheSliderHasNoWidthAndNeverHovers) {
    SSliderSkin skin(&host.log, CSize(11, 30), false);
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    bar->setSliderPosition(0.5);
    EXPECT_EQ(0, core()->getSliderRect().width);
    cross(0);
    // The steps pass over the centre at 50 from both sides, with 49 as the nearest point. The
    // background stays hovered while the slider, having no width, is never under the mouse.
    for (int x = 0; x < 100; x += 7) {
        move(CPoint(x, 10));
        EXPECT_EQ("1/0", states()) << x;
    }
    // Even a press exactly at the slider's position leaves the slider at 0; the background alone
    // goes to pressed.
    press(CPoint(50, 10));
    EXPECT_EQ("2/0", states());
}

TEST_F(SkinnedSliderBarTest, PressesAndDragsSetThePositionAndCallEveryDelegate) {
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    EXPECT_EQ(1u | 2u | 4u | 8u, host.parent->mask & 15u);
    // With 100 pixels for a maximum of 10, each pixel is worth 0.1, which gives the numbers
    // expected below.
    bar->setMaxSliderPosition(10);
    bar->setSliderStepSize(3);
    P<CDelegates> delegates = newObj<CDelegates>(&host.log);
    bar->handlersSliderPositionChanged().add(TSliderBarDelegate(delegates.get(), &CDelegates::first, false));
    bar->handlersSliderPositionChanged().add(TSliderBarDelegate(delegates.get(), &CDelegates::second, false));
    P<CDragNotes> listener = newObj<CDragNotes>(&host.log);
    bar->addMouseDragListenerStrong(listener.get());
    cross(0);
    host.take();

    // Keeps the facade, delegate and listener lines and cuts the states off the "set:" ones. Any
    // line that starts with "d" passes, "draw:" lines included, so nothing may be painted between
    // two calls of this.
    auto calls = [&] {
        Log out;
        for (std::string const& line : host.take()) {
            if (line.compare(0, 4, "set:") == 0 || line[0] == 'd' || line.compare(0, 9, "listener:") == 0) {
                std::string l = line;
                size_t bar = l.find('|');
                if (bar != std::string::npos) l = l.substr(0, bar);
                out.push_back(l);
            }
        }
        return out;
    };
    // Left of the bar the position is held at 0, and at 250, beyond the right end, it is held at
    // the maximum of 10.
    press(CPoint(-20, 5));
    EXPECT_EQ(Log({"set:0", "d2:0", "d1:0"}), calls());
    press(CPoint(-20, 5), 1);
    // The release before this press adds no line of its own, so the three lines expected next all
    // belong to the second press.
    press(CPoint(-5, 5));
    EXPECT_EQ(Log({"set:0", "d2:0", "d1:0"}), calls()) << "unchanged, told all the same";
    press(CPoint(-5, 5), 1);
    press(CPoint(250, 5));
    EXPECT_EQ(Log({"set:10", "d2:10", "d1:10"}), calls());
    press(CPoint(250, 5), 1);
    press(CPoint(37, 5));
    EXPECT_EQ(Log({"set:3.7", "d2:3.7", "d1:3.7"}), calls()) << "not rounded to the step size";
    press(CPoint(37, 5), 1);
    EXPECT_EQ(Log(), calls());

    for (int button : {1, 2}) {
        press(CPoint(80, 5), 0, button);
        press(CPoint(80, 5), 1, button);
    }
    EXPECT_EQ(Log(), calls()) << "right and middle buttons";
    EXPECT_EQ(3.7, bar->getSliderPosition());

    // The start, each move and the end of a drag all set the position from the current point, so x
    // 10, 20, 20 and 30 give 1, 2, 2 and 3. The repeated 20 is reported twice, since an unchanged
    // position is not held back.
    dragBegin(CPoint(10, 5));
    dragMove(CPoint(20, 5));
    dragMove(CPoint(20, 5));
    dragEnd(CPoint(30, 5));
    EXPECT_EQ(Log({"set:1", "d2:1", "d1:1", "set:2", "d2:2", "d1:2", "set:2", "d2:2", "d1:2", "set:3", "d2:3",
                   "d1:3"}),
              calls())
        << "no drag listener hears a thing";

    // A vertical bar reads y.
    bar->setOrientation(1);
    // Reading the mouse takes the new orientation at once, without the resize that the slider's
    // place waits for: y 15 of 20 is 0.75, times 10 is 7.5, and x 90 is ignored.
    press(CPoint(90, 15));
    EXPECT_EQ(Log({"set:7.5", "d2:7.5", "d1:7.5"}), calls());
}

TEST_F(SkinnedSliderBarTest, EmptyAreaAndDisabledBarIgnoreInput) {
    SSliderSkin skin(&host.log, CSize(11, 30));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    bar->setSliderPosition(0.5);
    // Margins of 50 on both sides use up the whole width of 100. No fraction can be formed from an
    // empty area, so presses and drags must leave the position as it is.
    skin.skin->setSliderAreaMargins(CDynamicMargins(50, 0, 50, 0));
    ASSERT_EQ(0, core()->getSliderArea().width);
    host.take();
    press(CPoint(10, 5));
    dragBegin(CPoint(10, 5));
    dragEnd(CPoint(90, 5));
    EXPECT_EQ(Log(), linesWith(host.take(), "set:"));
    EXPECT_EQ(0.5, bar->getSliderPosition());

    skin.skin->setSliderAreaMargins(CDynamicMargins());
    press(CPoint(10, 5), 1);
    // The drag sets 20 / 100 = 0.2 before the bar is disabled, and that value has to outlast all
    // the input that follows.
    dragBegin(CPoint(20, 5));
    EXPECT_TRUE(core()->isDragging());
    bar->setEnabled(false);
    EXPECT_FALSE(core()->isDragging()) << "disabling ends the drag";
    EXPECT_EQ("3/3", states());
    host.take();
    press(CPoint(70, 5));
    dragBegin(CPoint(70, 5));
    dragMove(CPoint(80, 5));
    dragEnd(CPoint(90, 5));
    // A disabled bar still keeps track of the mouse while showing state 3. That is why enabling it
    // below goes straight to 1/1: the 11 wide slider centred at 20 covers x 15 to 25, and the
    // mouse is at 20.
    cross(0);
    move(CPoint(20, 5));
    EXPECT_EQ(Log(), linesWith(host.take(), "set:"));
    EXPECT_EQ(0.2, bar->getSliderPosition()) << "where the drag left it";
    EXPECT_EQ("3/3", states());
    EXPECT_EQ("bs3,bt23", skin.background.active());
    EXPECT_EQ("ss3,st23", skin.slider.active());
    bar->setEnabled(true);
    EXPECT_EQ("1/1", states()) << "mouse inside and over the slider at 20";
}

TEST_F(SkinnedSliderBarTest, StatesFollowTheMouseWithTheirTransitions) {
    SSliderSkin skin(&host.log, CSize(10, 20));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    bar->setSliderPosition(0.5);  // slider (45, 0, 10, 20)
    ASSERT_EQ(rectText(CRect(45, 0, 10, 20)), rectText(core()->getSliderRect()));
    EXPECT_EQ("0/0", states());
    EXPECT_EQ("bs0", skin.background.active());
    EXPECT_EQ("fs0", skin.staticFiller.active());
    EXPECT_EQ("gs0", skin.scalingFiller.active());
    EXPECT_EQ("ks0", skin.tickMark.active());
    EXPECT_EQ("ss0", skin.slider.active());

    cross(0);
    // Entering the bar changes the background and the tick marks together, while the slider stays
    // at rest until the mouse is over its own rect, x 45 to 54.
    move(CPoint(10, 10));
    EXPECT_EQ("1/0", states());
    EXPECT_EQ("bs1,bt01", skin.background.active());
    EXPECT_EQ("ks1,kt01", skin.tickMark.active());
    EXPECT_EQ("ss0", skin.slider.active());
    move(CPoint(50, 10));
    EXPECT_EQ("1/1", states());
    EXPECT_EQ("ss1,st01", skin.slider.active());
    press(CPoint(50, 10));
    EXPECT_EQ("2/2", states());
    EXPECT_EQ("bs2,bt12", skin.background.active());
    EXPECT_EQ("ss2,st12", skin.slider.active());
    press(CPoint(50, 10), 1);
    EXPECT_EQ("1/1", states());

    // Pressing beside the slider: 2/0 until the slider arrives under the mouse.
    move(CPoint(80, 10));
    EXPECT_EQ("1/0", states());
    host.take();
    // The background turns to 2 before the facade is told, but the slider is still at 45 and so at
    // 0. The facade's call then moves it to 75 to 84, under the mouse, and it becomes 2 as well.
    press(CPoint(80, 10));
    Log sets = linesWith(host.take(), "set:");
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("set:0.8|0/2", sets[0]) << "slider/background at the facade's call";
    EXPECT_EQ("2/2", states());

    // Leaving with the button held drops it; during a drag both stay 2.
    cross(1);
    EXPECT_EQ("0/0", states());
    cross(0);
    move(CPoint(80, 10));
    dragBegin(CPoint(80, 10));
    EXPECT_EQ("2/2", states());
    cross(1);
    EXPECT_EQ("2/2", states());
    // The mouse left during the drag, so the end finds it outside and both states fall to 0
    // instead of 1.
    dragEnd(CPoint(80, 10));
    EXPECT_EQ("0/0", states());
    EXPECT_EQ("bs0,bt20", skin.background.active());

    // A refresh without a change drops the transitions.
    bar->setVisible(false);
    EXPECT_EQ("", skin.background.active()) << "a hidden bar shows nothing";
    EXPECT_EQ("", skin.slider.active());
    bar->setVisible(true);
    EXPECT_EQ("bs0", skin.background.active());
    EXPECT_EQ("fs0", skin.staticFiller.active());
    EXPECT_EQ("ss0", skin.slider.active());

    // The bar was at rest before this, so the transition starts at 0. In the test of ignored input
    // it starts at 2, because a drag was under way when the bar was disabled.
    bar->setEnabled(false);
    EXPECT_EQ("bs3,bt03", skin.background.active());
    EXPECT_EQ("ss3,st03", skin.slider.active());
}

TEST_F(SkinnedSliderBarTest, SkinnedPaintDrawsThePartsInOrder) {
    SSliderSkin skin(&host.log, CSize(10, 20));
    skin.skin->setTickMarkAreaMargins(CDynamicMargins(0, 0, 0, 0));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    bar->setSliderPosition(0.5);
    bar->setTickMarkDelta(0.5);
    host.take();
    host.paint(core());
    Log seen;
    for (std::string const& line : host.take()) {
        if (line.compare(0, 6, "paint:") == 0 || line.find("ClipRect") != std::string::npos ||
            line.find("moveOrigin") != std::string::npos) {
            seen.push_back(line);
        }
    }
    // Both fillers are clipped to the stretch up to the slider's centre, 50. The tick marks stand
    // at 0, 50 and 100 on the bottom edge, and the slider comes last so that it covers them. Each
    // shift of the origin is undone before the next part is drawn, or the shifts would add up.
    Log const expected = {"paint:bs0",
                          "draw:pushClipRect(0,0,50,20)",
                          "paint:fs0",
                          "paint:gs0",
                          "draw:popClipRect",
                          "draw:moveOrigin(0,20)",
                          "paint:ks0",
                          "draw:moveOrigin(0,-20)",
                          "draw:moveOrigin(50,20)",
                          "paint:ks0",
                          "draw:moveOrigin(-50,-20)",
                          "draw:moveOrigin(100,20)",
                          "paint:ks0",
                          "draw:moveOrigin(-100,-20)",
                          "draw:moveOrigin(45,0)",
                          "paint:ss0",
                          "draw:moveOrigin(-45,0)"};
    // The host's own clip and origin around the paint stay outside.
    ASSERT_GE(seen.size(), expected.size());
    Log inner;
    for (std::string const& line : seen) {
        if (line == "draw:pushClipRect(0,0,100,20)" || line == "draw:moveOrigin(0,0)") continue;
        inner.push_back(line);
    }
    EXPECT_EQ(expected, inner);
}

TEST_F(SkinnedSliderBarTest, TickMarksStandAtEveryMultipleOfTheDelta) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The margins leave 100 of the 104 pixels starting at 2, so a delta of 0.25 of the maximum
    // puts a mark every 25 pixels from 2 to 102. A delta of zero or less, a negative maximum or a
    // NaN gives no marks; a maximum of 0 gives a single one at the start. In the last two cases
    // the marks would be countless: at 1e17 a double cannot even hold a step of 1, so adding the
    // delta would not advance.
    struct SCase {
        double maximum, delta;
        std::vector<int> xs;  // empty with bounded: some, at most width + 1
        bool bounded;
    } const cases[] = {
        {1, 0.25, {2, 27, 52, 77, 102}, false},
        {100, 25, {2, 27, 52, 77, 102}, false},
        {1, 0, {}, false},
        {1, -1, {}, false},
        {-1, 0.25, {}, false},
        {nan, 0.25, {}, false},
        {1, nan, {}, false},
        {0, 0.25, {2}, false},
        {1e17, 1, {}, true},
        {1e9, 1e-6, {}, true},
    };
    SSliderSkin skin(&host.log, CSize(10, 20));
    skin.skin->setTickMarkAreaMargins(CDynamicMargins(2, 3, 2, 0));
    host.setSkin("sliderbar", skin.skin.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 104, 20));
    for (SCase const& c : cases) {
        SCOPED_TRACE(num(c.maximum) + " by " + num(c.delta));
        bar->setMaxSliderPosition(c.maximum);
        bar->setTickMarkDelta(c.delta);
        host.take();
        host.paint(core());
        Log const log = host.take();
        std::vector<int> xs;
        // Starts at 1 because each tick paint is read together with the line before it, the shift
        // of the origin that carries the mark's place.
        for (size_t i = 1; i < log.size(); ++i) {
            if (log[i] != "paint:ks0") continue;
            int x = 0, y = 0;
            ASSERT_EQ(2, std::sscanf(log[i - 1].c_str(), "draw:moveOrigin(%d,%d)", &x, &y)) << log[i - 1];
            EXPECT_EQ(20, y) << "the bottom edge of the tick area";
            xs.push_back(x);
        }
        if (c.bounded) {
            // For a huge count the exact places are left open, but there may be no more than one
            // mark for each of the 100 pixels plus one.
            EXPECT_GT(xs.size(), 1u);
            EXPECT_LE(xs.size(), 101u);
        } else {
            EXPECT_EQ(c.xs, xs);
        }
    }
}

TEST_F(SkinnedSliderBarTest, SkinnedDesiredSizeIsTheLargestPart) {
    SSliderSkin skin(&host.log, CSize(11, 30));
    host.setSkin("sliderbar", skin.skin.get());
    // The layer for the pressed state counts although it is not showing. Width and height are
    // taken separately: 40 comes from this layer and 30 from the slider, giving a size that no
    // single part has.
    skin.background.layers["bs2"]->size = CSize(40, 8);
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    CLayoutSize const size = core()->layoutGetDesiredSize(1);
    EXPECT_EQ(40, size.width);
    EXPECT_EQ(30, size.height);
}

TEST_F(SkinnedSliderBarTest, SkinOfAnotherKindDrawsNothingButTakesInput) {
    int alive = 0;
    // The skin is found under the slider bar's ID but is not a slider bar skin. The core must not
    // fall back to the plain box and line, and the mouse still works over the whole rect: 25 of
    // 100 is 0.25.
    P<CCountedSkin> other = newObj<CCountedSkin>(String("sliderbar"), &alive);
    host.setSkin("sliderbar", other.get());
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    host.take();
    host.paint(core());
    Log const log = host.take();
    for (std::string const& line : log) {
        EXPECT_TRUE(line.find("fillRect") == std::string::npos && line.find("drawLine") == std::string::npos &&
                    line.compare(0, 6, "paint:") != 0)
            << line;
    }
    press(CPoint(25, 5));
    EXPECT_EQ(0.25, bar->getSliderPosition());
}

// A delegate that drops the slider (and with it its core) from its window.
class CSliderDropper : public CObject {
public:
    void drop(ISliderBar*) {
        if (bar) {
            (*bar)->removeFromParentWindow();
            *bar = nullptr;
        }
    }
    // Points at the test's own reference, so that clearing it inside the call releases that
    // reference and not a copy.
    P<CNotingSlider>* bar = nullptr;
};

TEST_F(SkinnedSliderBarTest, DelegateDroppingTheSliderIsSafe) {
    P<CNotingSlider> bar = makeBar(CRect(0, 0, 100, 20));
    P<CSliderDropper> dropper = newObj<CSliderDropper>();
    dropper->bar = &bar;
    bar->handlersSliderPositionChanged().add(TSliderBarDelegate(dropper.get(), &CSliderDropper::drop, false));
    // The event is held by this test and the core is reached through a plain pointer, so neither
    // keeps the slider alive. Its last reference goes while the press is still being handled, and
    // the core has to get back out of that call. After it, child may not be used again.
    P<CMouseButtonEvent> event = newObj<CMouseButtonEvent>(nullptr, 0, 0, CPoint(30, 5));
    IVirtualWindow* child = host.parent->child;
    child->virtualWindowHandleMouseButtonEvent(*event);
    EXPECT_FALSE(bar);
    EXPECT_EQ(nullptr, host.parent->child);
}

} // namespace
