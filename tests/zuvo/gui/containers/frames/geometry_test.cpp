// The frame's geometry: read back from the core, maximizing and restoring
// without one, centring and fitting to the content.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zuvo/gui/layout/GrowLayout.h"

#include "FrameTests.h"

using namespace gui_test;

namespace {

// A linked frame "F" with a rectangle listener; the logs start empty.
struct SFrame {
    SFrame() : frame(f.frame()), listener(newObj<CRectListener>("L", &heard)) {
        frame->addWindowRectListenerStrong(listener);
        // Making the frame and adding the listener may leave lines. Clearing them lets the tests
        // compare whole logs.
        f.lines().clear();
    }
    // Looks the core up on each call because a re-link replaces it. Tests should not keep the
    // result across an unlink or a new handle.
    CFakeCoreFrameWindow* core() { return frameCoreOf(frame); }
    // Unlinked while the core said the frame was maximized over the desktop,
    // with the normal rectangle (10, 20, 300, 200).
    void unlinkMaximized() {
        // The three fields are written directly into the fake, as if the user had acted on the
        // native window. The facade hears nothing of it and has to read the values when it
        // unlinks.
        core()->rect = CRect(0, 0, 1280, 1000);
        core()->normalRect = CRect(10, 20, 300, 200);
        core()->maximized = true;
        unlinkByHandle(f, frame);
        heard.clear();
        f.lines().clear();
    }

    // The order of these members matters, as they are initialized in the order of declaration:
    // frame is made by f, and listener takes the address of heard.
    SFakeFrames f;
    P<CFrameWindow> frame;
    Log heard;
    P<CRectListener> listener;
};

// Compares whole lines, so "F:layoutContinue(0)" and "F:layoutContinue(1)" are counted apart.
size_t count(Log const& log, std::string const& entry) {
    size_t n = 0;
    for (std::string const& line : log) n += line == entry ? 1 : 0;
    return n;
}

} // namespace

// ---------------------------------------------------------------- read back from the core

TEST(FrameGeometry, LinkedFrameReportsWhatTheCoreHas) {
    SFrame t;
    // Gives the facade a known rectangle first, so a getter that answers from its own stored value
    // would return 1,2,3,4 below and fail.
    t.frame->setRect(CRect(1, 2, 3, 4));
    // The user moved, sized and maximized the native frame.
    t.core()->rect = CRect(50, 60, 70, 80);
    t.core()->maximized = true;
    t.core()->normalRect = CRect(5, 6, 7, 8);
    EXPECT_EQ("50,60,70,80", text(t.frame->getRect()));
    EXPECT_EQ(CPoint(50, 60), t.frame->getPosition());
    EXPECT_EQ(CSize(70, 80), t.frame->getSize());
    EXPECT_TRUE(t.frame->isMaximized());
    EXPECT_EQ("5,6,7,8", text(t.frame->getNormalRect()));
    // Each read asks the core afresh.
    int reads = t.core()->rectReads;
    // Called for its effect on the counter. A size is obtained by reading the core's whole
    // rectangle, once per call.
    t.frame->getSize();
    EXPECT_EQ(reads + 1, t.core()->rectReads);

    // What was read last stays when the core goes.
    t.core()->rect = CRect(9, 9, 9, 9);
    // Nothing in the test has read 9,9,9,9 before this call, so the unlink itself must fetch the
    // core's last state before letting it go.
    unlinkByHandle(t.f, t.frame);
    EXPECT_EQ("9,9,9,9", text(t.frame->getRect()));
    EXPECT_TRUE(t.frame->isMaximized());
    EXPECT_EQ("5,6,7,8", text(t.frame->getNormalRect()));
}

TEST(FrameGeometry, DialogKeepsWhatItReadLastWhenItsCoreGoes) {
    SFakeFrames f;
    P<CModalFrameWindow> dialog = f.dialog();
    CFakeCoreModalFrameWindow* core = modalCoreOf(dialog);
    core->rect = CRect(1, 2, 30, 40);
    EXPECT_EQ("1,2,30,40", text(dialog->getRect()));
    // Moved after the last read: the dialog's teardown does not read it back.
    core->rect = CRect(5, 5, 50, 50);
    P<CFakeWindowSystem> empty = newObj<CFakeWindowSystem>("empty");
    // The empty system has no factory, so the re-link drops the old core and then fails. This
    // leaves the dialog unlinked, and the next getRect has to answer from the stored value.
    EXPECT_THROW(dialog->setOverrideWindowSystem(empty), CNoSuchObjectError);
    // The result is the rectangle of the last getRect, not 5,5,50,50. This differs from the plain
    // frame above, whose unlink by handle picks up the latest values.
    EXPECT_EQ("1,2,30,40", text(dialog->getRect()));
}

// ---------------------------------------------------------------- maximizing

TEST(FrameGeometry, UnlinkedMaximizeKeepsTheRectangleAndRestoreSetsItBack) {
    SFrame t;
    unlinkByHandle(t.f, t.frame);
    t.frame->setRect(CRect(10, 20, 300, 200));
    t.heard.clear();

    t.frame->setMaximized(true);
    // The listener is told once, although the rectangle keeps its numbers: without a core there is
    // no desktop size to change to.
    EXPECT_EQ((Log{"L:rect"}), t.heard);
    EXPECT_TRUE(t.frame->isMaximized());
    EXPECT_EQ("10,20,300,200", text(t.frame->getRect()));
    EXPECT_EQ("10,20,300,200", text(t.frame->getNormalRect()));

    t.heard.clear();
    t.frame->setMaximized(false);
    // Restoring tells the listener twice, where maximizing told it once, even though the rectangle
    // ends as it began.
    EXPECT_EQ((Log{"L:rect", "L:rect"}), t.heard);
    EXPECT_FALSE(t.frame->isMaximized());
    EXPECT_EQ("10,20,300,200", text(t.frame->getRect()));
}

TEST(FrameGeometry, UnlinkedMaximizedFrameLeavesTheStateForItsNormalRectangle) {
    struct SCase {
        char const* name;
        std::function<void(IFrameWindow*)> change;
        char const* expected;
    };
    // The expected values mix the change with the normal rectangle 10,20,300,200. Thus
    // setPosition(5, 6) gives 5,6,300,200, and not 5,6,1280,1000 as it would if the maximized size
    // were kept.
    SCase cases[] = {
        {"setPosition", [](IFrameWindow* w) { w->setPosition(CPoint(5, 6)); }, "5,6,300,200"},
        {"setSize", [](IFrameWindow* w) { w->setSize(CSize(40, 30)); }, "10,20,40,30"},
        {"setRect", [](IFrameWindow* w) { w->setRect(CRect(1, 2, 3, 4)); }, "1,2,3,4"},
        {"layoutFinish",
         [](IFrameWindow* w) {
             // layoutFinish gets only a position, so the size has to be set beforehand as the
             // current layout size, here with both axes settled.
             w->setCurrentLayoutSize(CLayoutSize(300, 200, true, true));
             w->layoutFinish(CPoint(7, 8));
         },
         "7,8,300,200"},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SFrame t;
        t.unlinkMaximized();
        EXPECT_TRUE(t.frame->isMaximized());
        EXPECT_EQ("0,0,1280,1000", text(t.frame->getRect()));
        c.change(t.frame);
        EXPECT_EQ(c.expected, text(t.frame->getRect()));
        EXPECT_FALSE(t.frame->isMaximized());
        // One call, two notices, the same number as for an explicit restore of an unlinked frame.
        EXPECT_EQ((Log{"L:rect", "L:rect"}), t.heard);
    }
}

TEST(FrameGeometry, MaximizingToTheCurrentValueDoesNothing) {
    SFrame t;
    t.frame->setMaximized(false);
    EXPECT_TRUE(t.f.lines().empty());
    EXPECT_TRUE(t.heard.empty());

    // Linked: the core maximizes; nobody else hears of it.
    t.frame->setMaximized(true);
    // While linked, the call goes to the core and the rectangle listener stays silent. The
    // unlinked frame in the test above does notify it.
    EXPECT_EQ((Log{"F:setMaximized(1)"}), t.f.lines());
    EXPECT_TRUE(t.heard.empty());
    t.frame->setMaximized(true);
    EXPECT_EQ(1u, t.f.lines().size());

    // The core restored it behind the frame's back: the frame asks first.
    t.core()->maximized = false;
    // The last request through the facade was to maximize, so a frame going by its own memory
    // would send a restore here. It reads the core's state first, finds it normal and sends
    // nothing.
    t.frame->setMaximized(false);
    EXPECT_EQ(1u, t.f.lines().size());

    unlinkByHandle(t.f, t.frame);
    t.frame->setMaximized(false);
    EXPECT_TRUE(t.heard.empty());
}

TEST(FrameGeometry, CoresEmptyNormalRectangleIsIgnored) {
    SFrame t;
    unlinkByHandle(t.f, t.frame);
    t.frame->setRect(CRect(10, 20, 300, 200));
    t.frame->setMaximized(true);
    // A new core takes the maximized state over but does not know the normal
    // rectangle.
    t.frame->setNativeHandle(nullptr);
    ASSERT_TRUE(t.frame->hasDisplayLink());
    EXPECT_TRUE(t.core()->maximized);
    // The new core starts with an empty normal rectangle. Taking that over would make a later
    // restore shrink the frame to nothing, hence the check that the frame still reports
    // 10,20,300,200.
    EXPECT_EQ("0,0,0,0", text(t.core()->normalRect));
    EXPECT_TRUE(t.frame->isMaximized());
    EXPECT_EQ("10,20,300,200", text(t.frame->getNormalRect()));

    t.core()->rect = CRect(0, 0, 1280, 1000);
    unlinkByHandle(t.f, t.frame);
    // The core's last rectangle was the desktop's 1280 x 1000, so the restored values can only
    // come from the normal rectangle that the frame kept by itself.
    t.frame->setMaximized(false);
    EXPECT_EQ("10,20,300,200", text(t.frame->getRect()));
}

// ---------------------------------------------------------------- centring

TEST(FrameCentring, OverAnotherFrame) {
    struct SCase {
        CSize size;
        CRect over;
        CPoint expected;
    };
    SCase cases[] = {
        // The halves truncate toward zero.
        {CSize(101, 10), CRect(0, 0, 100, 10), CPoint(0, 0)},
        {CSize(103, 13), CRect(0, 0, 100, 10), CPoint(-1, -1)},
        {CSize(50, 20), CRect(10, 30, 100, 60), CPoint(35, 50)},
        {CSize(300, 10), CRect(0, 0, 100, 10), CPoint(-100, 0)},
    };
    for (SCase const& c : cases) {
        SFakeFrames f;
        P<CFrameWindow> target = f.frame("G");
        target->setRect(c.over);
        P<CFrameWindow> frame = f.frame();
        frame->setSize(c.size);
        // Adds half the difference of the sizes to the target's position. For 50 x 20 over
        // 10,30,100,60 this is 10 + 50 / 2 = 35 and 30 + 40 / 2 = 50. For width 101 over 100, -1 /
        // 2 gives 0, where rounding down would give -1. A frame larger than its target gets a
        // negative offset, as with -100.
        frame->centerRelativeTo(target);
        EXPECT_EQ(c.expected, frame->getPosition()) << c.size.width << " over " << text(c.over);
        EXPECT_EQ(c.size, frame->getSize());
    }
}

TEST(FrameCentring, OverAWindowInsideAnotherFrame) {
    SFakeFrames f;
    P<CFrameWindow> outer = f.frame("G");
    outer->setRect(CRect(100, 200, 400, 300));
    P<CTestWindow> panel = newObj<CTestWindow>("p", outer.get());
    // Positions inside a frame are relative to the parent, so the centring has to add them up
    // along the chain of parents.
    panel->setRect(CRect(10, 20, 200, 100));
    P<CTestWindow> child = newObj<CTestWindow>("c", panel.get());
    child->setRect(CRect(5, 5, 40, 30));
    P<CFrameWindow> frame = f.frame();
    frame->setSize(CSize(20, 10));

    // (5 + 10 + 100, 5 + 20 + 200), then the halves of (40 - 20, 30 - 10).
    frame->centerRelativeTo(child);
    EXPECT_EQ(CPoint(125, 235), frame->getPosition());

    // A window in no frame: its own rectangle.
    P<CTestWindow> loose = newObj<CTestWindow>("l");
    // With no frame around it, nothing is added to the position: (60 - 20) / 2 and (50 - 10) / 2
    // both give 20.
    loose->setRect(CRect(0, 0, 60, 50));
    frame->centerRelativeTo(loose);
    EXPECT_EQ(CPoint(20, 20), frame->getPosition());
}

TEST(FrameCentring, CenterUsesTheOwnerOrTheDesktop) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    frame->setRect(CRect(3, 4, 20, 10));
    f.lines().clear();
    frame->center();
    // Without an owner the frame leaves the calculation to the core, so only the call can be
    // checked and not a position.
    EXPECT_EQ((Log{"F:centerOnDesktop"}), f.lines());

    P<CFrameWindow> owner = f.frame("O");
    owner->setRect(CRect(100, 100, 40, 30));
    frame->setOwnerWindow(owner);
    f.lines().clear();
    frame->center();
    EXPECT_EQ(0u, count(f.lines(), "F:centerOnDesktop"));
    // The owner takes precedence over the desktop: 100 + (40 - 20) / 2 and 100 + (30 - 10) / 2 are
    // both 110.
    EXPECT_EQ(CPoint(110, 110), frame->getPosition());

    // Unlinked and without owner: nowhere to centre.
    frame->setOwnerWindow(nullptr);
    unlinkByHandle(f, frame);
    f.lines().clear();
    frame->center();
    // A null target is accepted and changes nothing, just like center() with neither owner nor
    // core.
    frame->centerRelativeTo(nullptr);
    EXPECT_TRUE(f.lines().empty());
    EXPECT_EQ(CPoint(110, 110), frame->getPosition());
}

// ---------------------------------------------------------------- fitting to the content

TEST(FrameFitting, StartsFromTheCurrentSizeAndTakesTheContentsSize) {
    SFrame t;
    t.frame->setRect(CRect(30, 40, 300, 200));
    // The fake core reports this as the size of its content, with both axes settled, so the
    // fitting can end at once.
    t.core()->desired = CLayoutSize(120, 90, true, true);
    t.core()->layoutSizes.clear();
    t.frame->fitToContentSize(0, nil);
    ASSERT_FALSE(t.core()->layoutSizes.empty());
    // A "!" in the text marks a settled axis. The first size tried is the current 300 x 200 with
    // neither axis settled, which leaves the layout free to change both.
    EXPECT_EQ("300x200", text(t.core()->layoutSizes.front()));
    EXPECT_EQ("120!x90!", text(t.core()->layoutSizes.back()));
    EXPECT_EQ("30,40,120,90", text(t.frame->getRect()));
    EXPECT_EQ(1u, count(t.f.lines(), "F:layoutFinish"));
}

TEST(FrameFitting, SettledAxisOfTheInitialSizeStays) {
    struct SCase {
        CLayoutSize initial;
        CLayoutSize content;
        CSize expected;
    };
    SCase cases[] = {
        {CLayoutSize(650, 0, true, false), CLayoutSize(900, 300, true, true), CSize(650, 300)},
        {CLayoutSize(650, 0, true, false), CLayoutSize(400, 120, true, true), CSize(650, 120)},
        // A value of 0 leaves the axis to the content, flag or not.
        {CLayoutSize(0, 0, true, true), CLayoutSize(80, 60, true, true), CSize(80, 60)},
        // An unsettled value is only the start.
        {CLayoutSize(500, 0, false, false), CLayoutSize(80, 60, true, true), CSize(80, 60)},
    };
    // In the first two cases the width 650 stays whether the content wants 900 or 400, while the
    // height follows the content. The axes are thus decided independently of each other.
    for (SCase const& c : cases) {
        SCOPED_TRACE(text(c.initial) + " with content " + text(c.content));
        SFrame t;
        t.frame->setRect(CRect(1, 2, 10, 10));
        t.core()->desired = c.content;
        t.frame->fitToContentSize(0, &c.initial);
        EXPECT_EQ(c.expected, t.frame->getSize());
        EXPECT_EQ(CPoint(1, 2), t.frame->getPosition());
    }
}

TEST(FrameFitting, FitsALaidOutContent) {
    SFakeFrames f;
    P<CFrameWindow> frame = f.frame();
    frame->setLayout(newObj<CGrowLayout>(0));
    P<CTestWindow> a = newObj<CTestWindow>("a", frame.get());
    P<CTestWindow> b = newObj<CTestWindow>("b", frame.get());
    // The layout stacks the two children: the width is the larger of 120 and 80, the height is 30
    // + 40 = 70, and b starts below a at y = 30.
    coreOf(a)->desired = CLayoutSize(120, 30, true, true);
    coreOf(b)->desired = CLayoutSize(80, 40, true, true);
    frame->fitToContentSize(0, nil);
    EXPECT_EQ(CSize(120, 70), frame->getSize());
    EXPECT_EQ(CPoint(0, 30), b->getPosition());
}

TEST(FrameFitting, LayoutThatNeverSettlesEndsAfter100Passes) {
    SFrame t;
    SWarnings warnings;
    t.core()->neverSettles = true;
    t.core()->desired = CLayoutSize(120, 90, false, false);
    t.frame->fitToContentSize(0, nil);
    // One forced call starts the layout and up to 100 unforced passes follow. The limit is what
    // lets fitToContentSize return at all with such a content.
    EXPECT_EQ(100u, count(t.f.lines(), "F:layoutContinue(0)"));
    EXPECT_EQ(1u, count(t.f.lines(), "F:layoutContinue(1)"));
    EXPECT_EQ(1u, count(t.f.lines(), "F:layoutFinish"));
    // On giving up, the frame still takes the last size offered, and it reports the matter in one
    // warning for the whole fit and not one per pass.
    EXPECT_EQ(CSize(120, 90), t.frame->getSize());
    ASSERT_EQ(1u, warnings.lines().size());
    EXPECT_EQ(0u, warnings.lines()[0].find("zuvo.gui.CFrameWindow: "));
}

TEST(FrameFitting, AspectRatioAttempts) {
    struct SCase {
        char const* name;
        CLayoutSize content;
        double aspect;
        // Number of sizes tried until the ratio is near enough or the limit is reached. An empty
        // content never gets nearer and uses all nine.
        size_t attempts;
        CSize expected;
    };
    SCase cases[] = {
        // Within 5 % at once: one attempt, the natural size.
        {"natural", CLayoutSize(200, 100, true, true), 2.0, 1, CSize(200, 100)},
        {"just inside", CLayoutSize(210, 100, true, true), 2.0, 1, CSize(210, 100)},
        // Ratios 1, 2.5, 3.25, 3.63, 3.82 (width 250, 325, 363, 382 over the
        // content's height 100): the fifth is within 5 % of 4.
        {"too narrow", CLayoutSize(100, 100, true, true), 4.0, 5, CSize(382, 100)},
        // Ratios 3, 2, 1.5, 1.25, 1.12, 1.06, 1.03 (heights 150, 200, 240, 267,
        // 283, 291 under the content's width 300).
        {"too wide", CLayoutSize(300, 100, true, true), 1.0, 7, CSize(300, 291)},
        // Nothing to lay out: the ratio never moves.
        {"empty", CLayoutSize(0, 0, true, true), 1.5, 9, CSize(0, 0)},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        SFrame t;
        t.core()->desired = c.content;
        t.core()->layoutSizes.clear();
        // The widths and heights in the table fit a next try halfway between the ratio reached and
        // the one asked for. From 300 x 100 with 1.0 wanted: (3 + 1) / 2 = 2, so the height
        // becomes 300 / 2 = 150, then (2 + 1) / 2 = 1.5 gives 200.
        t.frame->fitToContentSize(0, c.aspect);
        // Each attempt asks twice with force: once to start, once in its pass.
        EXPECT_EQ(2 * c.attempts, count(t.f.lines(), "F:layoutContinue(1)"));
        // Besides the attempts there is a single unforced call for the whole fit, however many
        // attempts were needed.
        EXPECT_EQ(1u, count(t.f.lines(), "F:layoutContinue(0)"));
        EXPECT_EQ(c.expected, t.frame->getSize());
        ASSERT_FALSE(t.core()->layoutSizes.empty());
        // With a ratio the fit begins at 0x0 and not at the current size, unlike the fit without
        // one.
        EXPECT_EQ("0x0", text(t.core()->layoutSizes.front()));
        EXPECT_TRUE(t.core()->layoutSizes.back().isFinal());
    }
}

TEST(FrameFitting, AspectRatioWithALayoutThatNeverSettlesEnds) {
    SFrame t;
    SWarnings warnings;
    t.core()->neverSettles = true;
    // Both limits work together here: the passes end each attempt, and the number of attempts ends
    // the whole. With forced passes that makes 9 * (1 + 100) = 909 calls.
    t.frame->fitToContentSize(0, 1.0);
    // Nine attempts of one start and 100 passes each.
    EXPECT_EQ(9u * 101u, count(t.f.lines(), "F:layoutContinue(1)"));
    EXPECT_EQ(1u, count(t.f.lines(), "F:layoutFinish"));
    // One warning per attempt that ran out of passes, while layoutFinish is still called just once
    // at the end.
    EXPECT_EQ(9u, warnings.lines().size());
}
