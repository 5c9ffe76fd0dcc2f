// The canvas window core: what a paint shows with and without a painter and
// window-less children, the passes of an extended painter, painters replaced
// and held, keys for the child that has the focus, and the host feature.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/window.h>

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/InputEvents.h"
#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/window/WindowSequence.h"
#include "zuvo/gui/wx/Conversions.h"

#include "cores_support.h"

namespace corestest {
namespace {

// A window-less child that writes "child" when painted (with the clip it was
// given) and "key:<type>:<code>" for a key.
class CChild : public CObject, public virtual IVirtualWindow {
public:
    // The log is borrowed from the fixture. Painters and children write to the same one, which is
    // what makes their order comparable.
    explicit CChild(Log* log) : log(log) {}
    void virtualWindowPaint(IDraw& draw) override {
        log->push_back("child");
        // The clip is recorded as the child sees it at paint time, so a test can tell whether
        // something the painter did to the drawing state leaked through.
        clips.push_back(draw.getClipRect());
    }
    // The child claims no point as its own; these tests reach it through painting and keys.
    bool virtualWindowIsInside(CPoint const&) override { return false; }
    bool virtualWindowHandleKeyEvent(IKeyEvent const& event) override {
        log->push_back("key:" + std::to_string(event.getType()) + ":" + std::to_string(event.getKey()));
        // Reports each key as handled. The key test relies on this: neither a trigger nor the
        // browse sequence may then act on the key.
        return true;
    }
    void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const&) override {}
    void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const&) override {}
    void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const&) override {}
    void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const&) override {}
    void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const&) override {}
    void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const&, bool) override {}
    void virtualWindowHandleFileDropEvent(IFileDropEvent const&) override {}
    void virtualWindowHandleFocusEvent(bool) override {}
    CSize virtualWindowCalcTextSize(String const&, TConstOptArg<IFont>, bool) const override { return CSize(0, 0); }

    Log* log;
    std::vector<CRect> clips;
};

// Differs clearly from the colour the test painter fills with (0xC0, 0x60, 0x30), so a single
// pixel tells who painted it.
wxColour const CanvasGreen(0, 255, 0);

// Each test starts with a green canvas of 100 x 80 whose paints are counted, in a frame that is
// not shown yet. That leaves a test free to set painter and children before the first paint.
struct CanvasCore : ::testing::Test {
    void SetUp() override {
        canvas = newObj<CCanvasWindow>(stage.frame.get());
        canvas->setRect(CRect(20, 30, 100, 80));
        core = coreOf<CCoreCanvasWindow>(canvas.get());
        ASSERT_NE(nullptr, core);
        native = core->getWxWindow();
        ASSERT_NE(nullptr, native);
        native->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            // Without Skip() the event would end at the counter and handlers further down would
            // miss it.
            event.Skip();
        });
        canvas->setBackColor(colorFromWxColor(CanvasGreen));
    }
    void TearDown() override {
        // The child has to leave the host while the core is still alive. A test that unregisters
        // it itself sets child to null so that this does not happen twice, and one that gives the
        // canvas a new core must update core first.
        if (child) core->getVirtualWindowParent()->virtualChildWindowUnregister(child);
    }
    // A window-less child over the canvas's top-left 50 x 40.
    void addChild() {
        // The child comes in two parts: this facade carries its rectangle and focus, while the
        // CChild registered with it below does the painting and takes the keys.
        childWindow = newObj<CFacade>("child");
        childWindow->setRect(CRect(0, 0, 50, 40));
        child = newObj<CChild>(&log);
        core->getVirtualWindowParent()->virtualChildWindowRegister(childWindow, child, 0);
    }
    // Shows the frame and waits for the canvas's first paint.
    void showAndPaint() {
        ASSERT_TRUE(stage.show());
        ASSERT_TRUE(waitUntil([&] { return paints > 0; }));
        // A window that has just been shown may be painted more than once; this gives such extra
        // paints time to come in before a test looks at the counters.
        pump(30);
    }
    // Paints again and waits for it.
    void repaint() {
        // The count is taken and the log emptied before Refresh, so what the log holds afterwards
        // comes from the paint requested here. Refresh merely marks the window; the paint itself
        // arrives through the event loop.
        int const before = paints;
        log.clear();
        native->Refresh();
        ASSERT_TRUE(waitUntil([&] { return paints > before; }));
        pump(20);
    }
    wxPoint onScreen(int x, int y) const { return native->ClientToScreen(wxPoint(x, y)); }

    SCoreStage stage;
    P<CCanvasWindow> canvas;
    CCoreCanvasWindow* core = nullptr;
    wxWindow* native = nullptr;
    int paints = 0;
    Log log;
    P<CFacade> childWindow;
    P<CChild> child;
};

TEST_F(CanvasCore, WithoutPainterOrChildrenTheClientAreaShowsTheBackground) {
    // With this style wx does not erase the background before a paint, so the core has to fill the
    // client area itself when no painter does.
    EXPECT_EQ(wxBG_STYLE_PAINT, native->GetBackgroundStyle());
    showAndPaint();
    wxColour seen;
    // Near the top left, the middle and near the bottom right of the 100 x 80 area, so a
    // background filled in part would show.
    for (wxPoint const& at : {onScreen(1, 1), onScreen(50, 40), onScreen(98, 78)}) {
        EXPECT_TRUE(waitForScreenPixel(at, CanvasGreen, &seen)) << seen.GetAsString().ToStdString();
    }
}

TEST_F(CanvasCore, APlainPainterOwnsTheSurfaceAndIsCalledOncePerPaint) {
    P<CPainter> painter = newObj<CPainter>(&log);
    // The painter is still called but draws nothing, which reveals whether the core fills the
    // background on its own account.
    painter->fills = false;
    canvas->setPainterStrong(painter);
    showAndPaint();
    // Nothing was filled: the background colour is nowhere.
    wxColour const middle = screenPixel(onScreen(50, 40));
    EXPECT_FALSE(middle == CanvasGreen) << middle.GetAsString().ToStdString();
    // Compares totals instead of expecting one entry, since showing the frame can cause several
    // paints: two paints must give two calls.
    EXPECT_EQ(static_cast<int>(log.size()), paints);
    EXPECT_EQ(static_cast<ICanvasWindow*>(canvas.get()), painter->windows.at(0));

    repaint();
    EXPECT_EQ((Log{"paint"}), log);
}

TEST_F(CanvasCore, WhatAPlainPainterPaintsIsWhatShows) {
    // The same painter with its filling left on: its colour has to reach the screen up to the
    // edges.
    P<CPainter> painter = newObj<CPainter>(&log);
    canvas->setPainterStrong(painter);
    showAndPaint();
    wxColour seen;
    for (wxPoint const& at : {onScreen(1, 1), onScreen(50, 40), onScreen(98, 78)}) {
        EXPECT_TRUE(waitForScreenPixel(at, wxColour(0xC0, 0x60, 0x30), &seen)) << seen.GetAsString().ToStdString();
    }
    repaint();
    EXPECT_EQ((Log{"paint"}), log);
    EXPECT_TRUE(waitForScreenPixel(onScreen(50, 40), wxColour(0xC0, 0x60, 0x30), &seen))
        << seen.GetAsString().ToStdString();
}

TEST_F(CanvasCore, AnExtendedPainterPaintsBeneathAndAboveTheChildrenWithTheStateRestoredBetween) {
    P<CPainterEx> painter = newObj<CPainterEx>(&log);
    // What the painter leaves behind must not reach the children.
    painter->action = [](IDraw& draw) {
        draw.moveOrigin(CPoint(7, 9));
        draw.pushClipRect(CRect(0, 0, 5, 5));
    };
    canvas->setPainterStrong(painter);
    addChild();
    showAndPaint();
    repaint();
    // With children an extended painter gets its plain call first, then pass 1 beneath the
    // children and pass 2 above them.
    EXPECT_EQ((Log{"paint", "pass1", "child", "pass2"}), log);
    ASSERT_FALSE(child->clips.empty());
    // The last clip belongs to the repaint; earlier entries come from the paints when the frame
    // was shown.
    CRect const clip = child->clips.back();
    EXPECT_EQ(CRect(0, 0, 50, 40), clip) << clip.x << "," << clip.y << "," << clip.width << "," << clip.height;

    // Without children: one pass, 0.
    core->getVirtualWindowParent()->virtualChildWindowUnregister(child);
    // Tells TearDown that the child has already been unregistered.
    child = nullptr;
    repaint();
    EXPECT_EQ((Log{"paint", "pass0"}), log);

    // A plain painter in its place ends the extended calls.
    P<CPainter> plain = newObj<CPainter>(&log);
    // The core must forget the extended interface of the former painter too, or "pass0" would
    // still turn up in the log.
    canvas->setPainterStrong(plain);
    repaint();
    EXPECT_EQ((Log{"paint"}), log);
}

TEST_F(CanvasCore, ChildrenWithoutPainterPaintOverTheBackground) {
    addChild();
    showAndPaint();
    repaint();
    EXPECT_EQ((Log{"child"}), log);
    wxColour seen;
    // The point (80, 60) lies outside the child's 50 x 40, so the green there can come from
    // nothing but the background.
    EXPECT_TRUE(waitForScreenPixel(onScreen(80, 60), CanvasGreen, &seen)) << seen.GetAsString().ToStdString();
}

TEST_F(CanvasCore, PaintersAreHeldAsSetAndLetGoWhenReplaced) {
    P<CPainterEx> strong = newObj<CPainterEx>(&log);
    P<CPainterEx> weak = newObj<CPainterEx>(&log);
    // The count with the test's own reference alone. The later checks compare with it, which makes
    // them independent of how counting starts.
    int const alone = strong->getRefCount();
    canvas->setPainterStrong(strong);
    // The facade and the core hold it, the core also as an extended painter.
    EXPECT_GT(strong->getRefCount(), alone + 1);
    PFrail<ICanvasWindowPainter> got = core->getPainter();
    EXPECT_TRUE(got.isStrong());
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(strong.get()), got.get());
    // A strong PFrail is a hold as well. Left in place, it would keep the count above alone in the
    // check after the painter is replaced.
    got = PFrail<ICanvasWindowPainter>();

    canvas->setPainterWeak(weak);
    // Replacing the painter has to release each hold on the old one, including the one kept for
    // its extended interface. The new one is set weakly and gains none.
    EXPECT_EQ(alone, strong->getRefCount());
    EXPECT_EQ(alone, weak->getRefCount());
    EXPECT_FALSE(core->getPainter().isStrong());
    canvas->setPainterWeak(nullptr);
    EXPECT_TRUE(core->getPainter().isNull());

    // A core made later takes the facade's painter with its hold.
    canvas->setPainterWeak(weak);
    // Taking the canvas out of the frame gives up its core, and adding it again makes a new one.
    // The old core pointer is stale from here until it is replaced below.
    stage.frame->removeChild(canvas);
    stage.frame->addChild(canvas);
    CCoreCanvasWindow* again = coreOf<CCoreCanvasWindow>(canvas.get());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(weak.get()), again->getPainter().get());
    EXPECT_EQ(alone, weak->getRefCount());
    core = again;
    // The canvas outlives this function but the local painter does not, so the weak entry is
    // cleared before the painter goes.
    canvas->setPainterWeak(nullptr);
}

TEST_F(CanvasCore, AKeyForTheFocusChildReachesOnlyIt) {
    if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
    Log fired;
    // The triggers write to a log of their own, so a key that gets past the child is noticed
    // separately from the keys the child receives. 97 is the letter a and 9 is Tab.
    P<CTestTrigger> trigger = newObj<CTestTrigger>("trigger", &fired, std::vector<int>{97});
    canvas->addKeyTrigger(trigger);
    P<CTestTrigger> tabTrigger = newObj<CTestTrigger>("tab", &fired, std::vector<int>{9});
    canvas->addKeyTrigger(tabTrigger);
    // Tab would move the focus to the other window of the sequence.
    P<CButton> other = newObj<CButton>(String("other"), stage.frame.get());
    other->setRect(CRect(200, 30, 80, 30));
    P<CCycleWindowSequence> sequence = newObj<CCycleWindowSequence>();
    sequence->addWindow(canvas);
    sequence->addWindow(other);
    canvas->setBrowseSequence(sequence);
    addChild();
    // Makes the child the one with the focus inside the canvas. This is separate from the native
    // focus, which fetchFocus gives to the canvas as a whole once the frame is on screen.
    childWindow->internalOnFocusChanged(true);
    showAndPaint();
    canvas->fetchFocus();
    ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() == native; }));
    pump(30);
    // Drops the entries of paints so far, leaving room for the keys alone.
    log.clear();

    ASSERT_EQ(0, xdotool({"key", "a"}));
    // One keystroke makes two entries, type 0 for the press and type 1 for the release, so two
    // keystrokes make four.
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 2; }));
    ASSERT_EQ(0, xdotool({"key", "Tab"}));
    ASSERT_TRUE(waitUntil([&] { return log.size() >= 4; }));
    // Time for a trigger or a change of focus that should not happen to show itself before the
    // checks.
    pump(100);
    EXPECT_EQ((Log{"key:0:97", "key:1:97", "key:0:9", "key:1:9"}), log);
    EXPECT_TRUE(fired.empty());
    // Tab went to the child as an ordinary key, so the browse sequence did not move the focus to
    // the button.
    EXPECT_EQ(native, wxWindow::FindFocus());

    // Without a child the key takes the window's own way.
    core->getVirtualWindowParent()->virtualChildWindowUnregister(child);
    child = nullptr;
    ASSERT_EQ(0, xdotool({"key", "a"}));
    // With no child to take it, the same key now reaches the trigger of the canvas. The trigger
    // for Tab stays silent.
    ASSERT_TRUE(waitUntil([&] { return !fired.empty(); }));
    EXPECT_EQ((Log{"trigger"}), fired);
}

TEST_F(CanvasCore, TheHostIsTheFeatureForWindowLessChildrenAndNothingElse) {
    P<IBase> host = canvas->getFeature(typeid(IVirtualWindowParent));
    ASSERT_FALSE(host.isNull());
    // Compared as the same interface on both sides, since addresses of different base parts of one
    // object need not be equal.
    EXPECT_EQ(static_cast<IVirtualWindowParent*>(core->getVirtualWindowParent()),
              dynamic_cast<IVirtualWindowParent*>(host.get()));
    EXPECT_TRUE(P<IBase>(canvas->getFeature(typeid(IButton))).isNull());
    // The core does not hand out painters as a feature; getPainter is the way to them.
    EXPECT_TRUE(P<IBase>(core->getFeature(typeid(ICanvasWindowPainter))).isNull());
}

TEST_F(CanvasCore, DoubleBufferingIsKeptAndChangesNothingVisible) {
    EXPECT_FALSE(core->getDoubleBufferingEnabled());
    canvas->setDoubleBufferingEnabled(true);
    EXPECT_TRUE(core->getDoubleBufferingEnabled());
    // The frame is shown after the switch, so the very first paint already runs with double
    // buffering on.
    showAndPaint();
    wxColour seen;
    EXPECT_TRUE(waitForScreenPixel(onScreen(50, 40), CanvasGreen, &seen)) << seen.GetAsString().ToStdString();
}

} // namespace
} // namespace corestest
