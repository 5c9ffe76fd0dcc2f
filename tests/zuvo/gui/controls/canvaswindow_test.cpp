// The canvas window: the painter with its hold and the double-buffering flag,
// kept by the facade and handed to the core; the core's host of window-less
// children, offered while the canvas is linked.
#include <gtest/gtest.h>

#include "zuvo/gui/window/VirtualWindow.h"
#include "zuvo/gui/support/RecordingDraw.h"

#include "ControlTests.h"

using namespace gui_test;

namespace {

// The core of a window-less child: registers with the host that its parent
// window offers, as a skinned control's core does, and writes "<ID>:paint"
// when the host paints it.
class CFakeWindowLessCore : public CFakeCoreWindow, public virtual IVirtualWindow {
public:
    CFakeWindowLessCore(IWindow* window, CCoreLog* log) : CFakeCoreWindow(window, log, "window-less") {
        P<IWindow> parent = window->getParentWindow();
        P<IBase> feature = parent ? parent->getFeature(typeid(IVirtualWindowParent)) : nullptr;
        host = tryCast<IVirtualWindowParent>(feature.get());
        if (!host) {
            throw CInvalidObjectStateError(String("the parent hosts no window-less children"), window,
                                           &typeid(CFakeWindowLessCore));
        }
        host->virtualChildWindowRegister(window, this, IVirtualWindowParent::MaskMouseButton);
    }
    ~CFakeWindowLessCore() override { host->virtualChildWindowUnregister(this); }

    void virtualWindowPaint(IDraw&) override { note("paint"); }
    bool virtualWindowIsInside(CPoint const&) override { return true; }
    bool virtualWindowHandleKeyEvent(IKeyEvent const&) override { return false; }
    void virtualWindowHandleMouseMoveEvent(IMouseMoveEvent const&) override {}
    void virtualWindowHandleMouseButtonEvent(IMouseButtonEvent const&) override {}
    void virtualWindowHandleMouseCrossEvent(IMouseCrossEvent const&) override {}
    void virtualWindowHandleMouseDragBeginEvent(IMouseDragEvent const&) override {}
    void virtualWindowHandleMouseDragMoveEvent(IMouseDragEvent const&) override {}
    void virtualWindowHandleMouseDragEndEvent(IMouseDragEvent const&, bool) override {}
    void virtualWindowHandleFileDropEvent(IFileDropEvent const&) override {}
    void virtualWindowHandleFocusEvent(bool) override {}
    CSize virtualWindowCalcTextSize(String const&, TConstOptArg<IFont>, bool) const override { return CSize(0, 0); }

    P<IVirtualWindowParent> host;
};

class CWindowLessChild : public CWindow {
public:
    CWindowLessChild(char const* id, CCoreLog* log) : m_log(log) {
        setID(String(id));
        setRect(CRect(0, 0, 10, 10));
    }
    ~CWindowLessChild() override { destruct(); }

protected:
    void createCoreWindow() override { setCoreWindow(P<ICoreWindow>(newObj<CFakeWindowLessCore>(this, m_log.get()))); }

private:
    P<CCoreLog> m_log;
};

IVirtualWindowParent* hostOf(IWindow* canvas) {
    P<IBase> feature = canvas->getFeature(typeid(IVirtualWindowParent));
    return tryCast<IVirtualWindowParent>(feature.get());
}

} // namespace

TEST(CanvasWindow, StartsWithoutPainterAndWithoutDoubleBuffering) {
    SControlFrame f;
    P<CCanvasWindow> loose = newObj<CCanvasWindow>();
    P<CCanvasWindow> shown = newObj<CCanvasWindow>(f.frame.get());
    for (CCanvasWindow* canvas : {loose.get(), shown.get()}) {
        PFrail<ICanvasWindowPainter> painter = canvas->getPainter();
        EXPECT_TRUE(painter.isNull());
        EXPECT_TRUE(painter.isStrong());
        EXPECT_FALSE(canvas->getDoubleBufferingEnabled());
        EXPECT_EQ("", str(canvas->getText()));
    }
    CFakeCoreCanvasWindow* core = fakeCoreOf<CFakeCoreCanvasWindow>(shown);
    ASSERT_NE(nullptr, core);
    EXPECT_TRUE(core->painter.isNull());
    EXPECT_FALSE(core->doubleBuffering);
}

TEST(CanvasWindow, DoubleBufferingReachesTheCoreOnlyOnAChange) {
    SControlFrame f;
    P<CCanvasWindow> canvas = f.add<CCanvasWindow>("c");
    canvas->setDoubleBufferingEnabled(false);
    canvas->setDoubleBufferingEnabled(true);
    canvas->setDoubleBufferingEnabled(true);
    EXPECT_TRUE(canvas->getDoubleBufferingEnabled());
    EXPECT_TRUE(fakeCoreOf<CFakeCoreCanvasWindow>(canvas)->doubleBuffering);
    canvas->setDoubleBufferingEnabled(false);
    EXPECT_EQ((Log{"c:setDoubleBuffering(1)", "c:setDoubleBuffering(0)"}), f.lines());
    EXPECT_FALSE(canvas->getDoubleBufferingEnabled());
}

TEST(CanvasWindow, LaterCoreReadsDoubleBufferingAndPainterWithItsHold) {
    Log painted;
    P<CNamedPainter> p = newObj<CNamedPainter>("P", &painted);
    for (bool strong : {true, false}) {
        SCOPED_TRACE(strong);
        SControlFrame f;
        P<CCanvasWindow> canvas = newObj<CCanvasWindow>();
        canvas->setID(String("c"));
        canvas->setDoubleBufferingEnabled(true);
        if (strong) {
            canvas->setPainterStrong(p);
        } else {
            canvas->setPainterWeak(p);
        }
        f.frame->addChild(canvas);
        CFakeCoreCanvasWindow* core = fakeCoreOf<CFakeCoreCanvasWindow>(canvas);
        ASSERT_NE(nullptr, core);
        EXPECT_TRUE(core->doubleBuffering);
        EXPECT_EQ(static_cast<ICanvasWindowPainter*>(p.get()), core->painter.get());
        EXPECT_EQ(strong, core->painter.isStrong());
        // Nothing was pushed into the core.
        EXPECT_EQ((Log{"c:create@fake"}), f.lines());
        f.frame->removeChild(canvas);
        canvas->setPainterStrong(nullptr);
    }
    EXPECT_EQ(1, p->getRefCount());
}

TEST(CanvasWindow, StrongPainterSetTwiceIsHeldOnceAndReachesTheCoreTwice) {
    Log painted;
    P<CNamedPainter> p = newObj<CNamedPainter>("P", &painted);
    SControlFrame f;
    P<CCanvasWindow> canvas = f.add<CCanvasWindow>("c");
    canvas->setPainterStrong(p);
    canvas->setPainterStrong(p);
    EXPECT_EQ((Log{"c:setPainterStrong", "c:setPainterStrong"}), f.lines());
    // The test's, the canvas's and the core's.
    EXPECT_EQ(3, p->getRefCount());
    PFrail<ICanvasWindowPainter> held = canvas->getPainter();
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(p.get()), held.get());
    EXPECT_TRUE(held.isStrong());
}

TEST(CanvasWindow, WeakPainterReplacesAndReleasesTheStrongOne) {
    Log painted;
    P<CNamedPainter> p = newObj<CNamedPainter>("P", &painted);
    P<CNamedPainter> q = newObj<CNamedPainter>("Q", &painted);
    SControlFrame f;
    P<CCanvasWindow> canvas = f.add<CCanvasWindow>("c");
    canvas->setPainterStrong(p);
    canvas->setPainterWeak(q);
    EXPECT_EQ(1, p->getRefCount());
    EXPECT_EQ(1, q->getRefCount());
    {
        PFrail<ICanvasWindowPainter> held = canvas->getPainter();
        EXPECT_EQ(static_cast<ICanvasWindowPainter*>(q.get()), held.get());
        EXPECT_FALSE(held.isStrong());
        // The weak copy takes no reference either.
        EXPECT_EQ(1, q->getRefCount());
    }
    CFakeCoreCanvasWindow* core = fakeCoreOf<CFakeCoreCanvasWindow>(canvas);
    EXPECT_EQ(static_cast<ICanvasWindowPainter*>(q.get()), core->painter.get());
    EXPECT_FALSE(core->painter.isStrong());
    EXPECT_EQ((Log{"c:setPainterStrong", "c:setPainterWeak"}), f.lines());
    canvas->setPainterWeak(nullptr);
}

TEST(CanvasWindow, NullPainterClearsFacadeAndCore) {
    Log painted;
    P<CNamedPainter> p = newObj<CNamedPainter>("P", &painted);
    for (bool strong : {true, false}) {
        SCOPED_TRACE(strong);
        SControlFrame f;
        P<CCanvasWindow> canvas = f.add<CCanvasWindow>("c");
        canvas->setPainterStrong(p);
        if (strong) {
            canvas->setPainterStrong(nullptr);
        } else {
            canvas->setPainterWeak(nullptr);
        }
        EXPECT_TRUE(canvas->getPainter().isNull());
        EXPECT_TRUE(fakeCoreOf<CFakeCoreCanvasWindow>(canvas)->painter.isNull());
        EXPECT_EQ(1, p->getRefCount());
        EXPECT_EQ(2u, f.lines().size());
    }
}

TEST(CanvasWindow, StrongPainterGoesWithTheCanvas) {
    Log painted;
    P<CNamedPainter> p = newObj<CNamedPainter>("P", &painted);
    {
        SControlFrame f;
        P<CCanvasWindow> canvas = f.add<CCanvasWindow>("c");
        canvas->setPainterStrong(p);
        EXPECT_EQ(3, p->getRefCount());
    }
    EXPECT_EQ(1, p->getRefCount());
}

TEST(CanvasWindow, OffersTheHostOfWindowLessChildrenOnlyWhileLinked) {
    SControlFrame f;
    P<CCanvasWindow> canvas = newObj<CCanvasWindow>();
    canvas->setID(String("c"));
    EXPECT_EQ(nullptr, hostOf(canvas));
    f.frame->addChild(canvas);
    IVirtualWindowParent* host = hostOf(canvas);
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(static_cast<IVirtualWindowParent*>(fakeCoreOf<CFakeCoreCanvasWindow>(canvas)->host.get()), host);
    f.frame->removeChild(canvas);
    EXPECT_EQ(nullptr, hostOf(canvas));
    // A plain window offers none.
    EXPECT_EQ(nullptr, hostOf(f.frame));
}

TEST(CanvasWindow, WindowLessChildRegistersWithTheLinkedCanvas) {
    SControlFrame f;
    P<CCoreLog> log = f.ui.gui.factory->log;
    P<CCanvasWindow> canvas = newObj<CCanvasWindow>();
    canvas->setID(String("c"));
    P<CWindowLessChild> early = newObj<CWindowLessChild>("e", log.get());
    canvas->addChild(early);
    EXPECT_FALSE(early->hasDisplayLink());
    // Linking the canvas links the child after the canvas's core is there.
    f.frame->addChild(canvas);
    EXPECT_TRUE(early->hasDisplayLink());
    P<CWindowLessChild> late = newObj<CWindowLessChild>("l", log.get());
    canvas->addChild(late);
    EXPECT_TRUE(late->hasDisplayLink());

    CVirtualWindowParent* host = fakeCoreOf<CFakeCoreCanvasWindow>(canvas)->host.get();
    EXPECT_TRUE(host->hasChildren());
    f.lines().clear();
    Log drawn;
    P<CRecordingDraw> draw = newObj<CRecordingDraw>(&drawn, CRect(0, 0, 100, 100));
    host->paintVirtualChildWindows(*draw);
    EXPECT_EQ((Log{"e:paint", "l:paint"}), f.lines());

    // Unlinked, the canvas takes its children's cores down before its own;
    // when the last child leaves, the host lets go of its listener on the canvas.
    f.lines().clear();
    f.frame->removeChild(canvas);
    EXPECT_FALSE(early->hasDisplayLink());
    EXPECT_FALSE(late->hasDisplayLink());
    EXPECT_EQ((Log{"l:destroy", "c:removeMouseButton", "e:destroy", "c:destroy"}), f.lines());
}

TEST(CanvasWindow, WindowLessChildOfAWindowWithoutHostGetsNoCore) {
    SControlFrame f;
    P<CWindowLessChild> child = newObj<CWindowLessChild>("x", f.ui.gui.factory->log.get());
    EXPECT_THROW(f.frame->addChild(child), CInvalidObjectStateError);
    EXPECT_FALSE(child->hasDisplayLink());
}
