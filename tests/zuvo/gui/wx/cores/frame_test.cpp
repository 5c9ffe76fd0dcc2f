// The frame window core: the native frame's style, parent, ID and colour, the
// style switches, opacity as the window manager sees it, maximizing, the close
// asked of the listeners, the close action and the shape that follows the mask.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/settings.h>

#include <stdexcept>
#include "zuvo/gui/imaging/WindowShapeMask.h"

#include "cores_support.h"

namespace corestest {
namespace {

long const DefaultStyle = 0x20401E40;
long const PlainStyle = 0x00600000;
long const Shaped = 0x10;

// A mask without its top-right quarter: an L. Made for a size, it is built
// again for each new window size (the first one included) unless told not to
// adapt; it counts the calls.
class CLMask : public CObject, public virtual IWindowShapeMask {
public:
    explicit CLMask(CSize const& size) { build(size); }
    bool adaptToWindowSize(CSize const& windowSize) override {
        ++adapts;
        if (!adapting || windowSize == m_window) return false;
        m_window = windowSize;
        build(windowSize);
        return true;
    }
    CSize getSize() const override { return m_size; }
    unsigned char const* getMaskData() const override { return m_data.empty() ? nullptr : m_data.data(); }

    bool adapting = true;
    int adapts = 0;

private:
    void build(CSize const& size) {
        m_size = size;
        int const width = std::max(size.width, 0);
        int const height = std::max(size.height, 0);
        m_data.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
        for (int y = 0; y < height / 2; ++y) {
            for (int x = width / 2; x < width; ++x) m_data[static_cast<size_t>(y * width + x)] = 0;
        }
    }

    CSize m_window{0, 0};
    CSize m_size{0, 0};
    std::vector<unsigned char> m_data;
};

// A frame of its own through the stage's window system.
P<CFrameWindow> newFrame(SCoreStage& stage, int32_t style, char const* title, IAction* closeAction = nullptr) {
    return newObj<CFrameWindow>(style, String(title), closeAction, nil, asSystem(stage.system.get()));
}

CCoreFrameWindow* frameCore(IWindow* frame) {
    return coreOf<CCoreFrameWindow>(frame);
}

wxTopLevelWindow* nativeFrame(IWindow* frame) {
    CCoreFrameWindow* core = frameCore(frame);
    return core ? dynamic_cast<wxTopLevelWindow*>(core->getWxWindow()) : nullptr;
}

// Shows the frame and waits until the X server shows it, at the given outer
// position if one is given. Asked of the server alone: wxWidgets may keep the
// place it saw while openbox framed the frame.
bool showFrame(IWindow* frame, wxPoint const* at = nullptr) {
    frame->setVisible(true);
    wxTopLevelWindow* native = nativeFrame(frame);
    if (!native) return false;
    bool const shown = waitUntil([native, at] {
        wxRect const outer = native->IsShownOnScreen() ? outerScreenRect(native) : wxRect();
        return !outer.IsEmpty() && (at == nullptr || outer.GetPosition() == *at);
    }, 30000);
    pump(50);
    return shown;
}

TEST(FrameCore, TheNativeStyleFollowsTheFrameStyleAndTheMask) {
    SCoreStage stage;
    // The resizing bits (0x640) follow the frame's setting after the style.
    struct Case {
        int32_t style;
        bool masked;
        bool resizable;
        long expected;
    } const cases[] = {
        {1, false, false, PlainStyle},           {0, false, true, DefaultStyle},
        {2, false, true, DefaultStyle},          {7, false, true, DefaultStyle},
        {1, true, false, PlainStyle | Shaped},   {0, true, true, DefaultStyle | Shaped},
        {1, false, true, PlainStyle | 0x640},    {0, false, false, 0x20401800},
    };
    for (Case const& c : cases) {
        P<CFrameWindow> frame = newFrame(stage, c.style, "styled");
        frame->setResizable(c.resizable);
        if (c.masked) frame->setShapeMask(P<CLMask>(newObj<CLMask>(CSize(50, 40))));
        // Linked again: the new core finds the mask and the setting.
        frame->setOwnerWindow(nullptr);
        wxTopLevelWindow* native = nativeFrame(frame.get());
        ASSERT_NE(nullptr, native);
        EXPECT_EQ(c.expected, native->GetWindowStyleFlag())
            << c.style << (c.masked ? " masked" : "") << (c.resizable ? " resizable" : "");
        EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), native->GetBackgroundColour());
        EXPECT_FALSE(native->GetAutoLayout());
        EXPECT_FALSE(native->IsShown());
    }
}

TEST(FrameCore, ResizableAndStickOnTopSwitchTheirBitsOnly) {
    SCoreStage stage;
    CCoreFrameWindow* core = stage.core();
    wxFrame* native = stage.native();
    ASSERT_EQ(DefaultStyle, native->GetWindowStyleFlag());
    core->setResizable(false);
    EXPECT_EQ(0x20401800, native->GetWindowStyleFlag());
    core->setResizable(false);
    EXPECT_EQ(0x20401800, native->GetWindowStyleFlag());
    core->setResizable(true);
    EXPECT_EQ(DefaultStyle, native->GetWindowStyleFlag());
    core->setStickOnTop(true);
    EXPECT_EQ(DefaultStyle | 0x8000, native->GetWindowStyleFlag());
    core->setStickOnTop(false);
    EXPECT_EQ(DefaultStyle, native->GetWindowStyleFlag());

    // The facade's settings reach a core made later.
    stage.frame->setResizable(false);
    stage.frame->setStickOnTop(true);
    stage.frame->setOwnerWindow(nullptr);
    EXPECT_EQ(0x20401800 | 0x8000, stage.native()->GetWindowStyleFlag());
}

TEST(FrameCore, TheOwnerIsTheNativeParentAndTheParentsCoreGivesTheID) {
    SCoreStage stage;
    P<CFrameWindow> owned = newFrame(stage, 0, "owned");
    EXPECT_EQ(nullptr, nativeFrame(owned.get())->GetParent());
    // No parent window: any ID.
    EXPECT_LT(nativeFrame(owned.get())->GetId(), 0);

    owned->setOwnerWindow(stage.frame);
    EXPECT_EQ(static_cast<wxWindow*>(stage.native()), nativeFrame(owned.get())->GetParent());

    // Inside a parent window the frame takes the parent core's next child ID.
    P<CFrameWindow> inner = newFrame(stage, 0, "inner");
    int const next = stage.core()->newChildID() + 1;
    stage.frame->addChild(inner);
    // Linked again inside the parent.
    inner->setOwnerWindow(nullptr);
    ASSERT_NE(nullptr, nativeFrame(inner.get()));
    EXPECT_EQ(next, nativeFrame(inner.get())->GetId());
    stage.frame->removeChild(inner);
}

// The alpha byte the native frame's widget carries (GTK keeps it as a byte).
int nativeAlpha(wxTopLevelWindow* native) {
    if (!native) return -1;
    return static_cast<int>(std::lround(gtk_widget_get_opacity(native->GetHandle()) * 255.0));
}

TEST(FrameCore, OpacityReachesTheNativeFrameAsTheClampedByte) {
    SCoreStage stage;
    ASSERT_TRUE(stage.show());
    CCoreFrameWindow* core = stage.core();
    wxTopLevelWindow* native = stage.native();
    ASSERT_EQ(255, nativeAlpha(native));
    EXPECT_EQ(1.0, core->getOpacity());

    struct Case {
        double opacity;
        int alpha;
    } const cases[] = {{0.5, 127}, {0.01, 2}, {0.7, 178}, {0.0, 0}, {1.5, 255}, {0.2, 51}, {-3.0, 0}, {NAN, 255}};
    for (Case const& c : cases) {
        core->setOpacity(c.opacity);
        EXPECT_EQ(c.alpha, nativeAlpha(native)) << c.opacity;
    }
    EXPECT_EQ(1.0, core->getOpacity());
}

TEST(FrameCore, TheSameOpacityAgainSendsNothing) {
    SCoreStage stage;
    CCoreFrameWindow* core = stage.core();
    wxTopLevelWindow* native = stage.native();
    // A fresh frame of opacity 1.0 sent nothing: a value put there stays.
    gtk_widget_set_opacity(native->GetHandle(), 40 / 255.0);
    P<CFrameWindow> fresh = newFrame(stage, 0, "fresh");
    EXPECT_EQ(255, nativeAlpha(nativeFrame(fresh.get())));
    core->setOpacity(1.0);
    EXPECT_EQ(40, nativeAlpha(native));
    core->setOpacity(0.5);
    EXPECT_EQ(127, nativeAlpha(native));
    gtk_widget_set_opacity(native->GetHandle(), 40 / 255.0);
    core->setOpacity(0.5);
    EXPECT_EQ(40, nativeAlpha(native));
    core->setOpacity(0.6);
    EXPECT_EQ(153, nativeAlpha(native));
}

TEST(FrameCore, MaximizingWhileHiddenIsRecordedAndAppliedOnShowing) {
    SCoreStage stage("maximize stage");
    CCoreFrameWindow* core = stage.core();
    core->setMaximized(true);
    EXPECT_TRUE(core->isMaximized());
    EXPECT_FALSE(stage.native()->IsShown());
    EXPECT_EQ(CRect(0, 0, 0, 0), core->getNormalRect());

    ASSERT_TRUE(stage.show());
    std::string state;
    EXPECT_TRUE(waitUntil([&] {
        state = windowProperty("maximize stage", "_NET_WM_STATE");
        return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
               state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
    })) << state;

    // A rectangle given to a maximized frame restores it first.
    stage.frame->setRect(CRect(10, 20, 300, 200));
    EXPECT_FALSE(core->isMaximized());
    EXPECT_EQ(CSize(300, 200), stage.frame->getSize());
    EXPECT_EQ(CRect(0, 0, 0, 0), core->getNormalRect());

    // Shown, the flag follows the request too.
    core->setMaximized(true);
    EXPECT_TRUE(core->isMaximized());
    core->setMaximized(false);
    EXPECT_FALSE(core->isMaximized());
}

struct FrameClose : ::testing::Test {
    void SetUp() override {
        action = newObj<CCountingAction>();
        frame = newFrame(stage, 0, "closing", action);
        for (char const* name : {"A", "B", "C"}) {
            listeners.push_back(newObj<CListener>(&log, name));
            frame->addFrameWindowListenerStrong(listeners.back());
        }
        ASSERT_TRUE(showFrame(frame.get()));
        native = nativeFrame(frame.get());
        ASSERT_NE(nullptr, native);
    }

    SCoreStage stage;
    P<CCountingAction> action;
    P<CFrameWindow> frame;
    std::vector<P<CListener>> listeners;
    Log log;
    wxTopLevelWindow* native = nullptr;
};

TEST_F(FrameClose, ARefusalStopsTheQuestionsAndKeepsTheFrame) {
    listeners[1]->refuse = true;
    for (bool force : {false, true}) {
        log.clear();
        // Vetoable or not, a refused close goes no further.
        native->Close(force);
        pump(50);
        EXPECT_EQ((Log{"C?", "B?"}), log) << force;
        ASSERT_NE(nullptr, nativeFrame(frame.get()));
        EXPECT_TRUE(native->IsShown());
        EXPECT_EQ(0, action->runs);
    }
    for (IBase* source : listeners[2]->sources) {
        EXPECT_EQ(static_cast<IBase*>(static_cast<IFrameWindow*>(frame.get())), source);
    }
}

TEST_F(FrameClose, AnAgreedCloseTellsEveryoneAndDestroysTheFrameRunningTheActionOnce) {
    // The same listener twice is asked twice.
    frame->addFrameWindowListenerWeak(listeners[0]);
    native->Close();
    EXPECT_TRUE(waitUntil([&] { return nativeFrame(frame.get()) == nullptr; }));
    EXPECT_EQ((Log{"A?", "C?", "B?", "A?", "A!", "C!", "B!", "A!"}), log);
    EXPECT_EQ(1, action->runs);
    pump(50);
    EXPECT_EQ(1, action->runs);
    frame->removeFrameWindowListener(listeners[0]);
    // Dropping the facade runs nothing more.
    frame = nullptr;
    pump(20);
    EXPECT_EQ(1, action->runs);
}

TEST_F(FrameClose, AFailingListenerKeepsTheFrame) {
    listeners[2]->action = [] { throw std::runtime_error("listener failed"); };
    native->Close();
    pump(50);
    EXPECT_EQ((Log{"C?"}), log);
    ASSERT_NE(nullptr, nativeFrame(frame.get()));
    EXPECT_TRUE(native->IsShown());
}

TEST(FrameCore, AFrameGivenUpDestroysItsNativeFrameWithoutTheCloseAction) {
    SCoreStage stage;
    P<CCountingAction> action = newObj<CCountingAction>();
    P<CFrameWindow> frame = newFrame(stage, 0, "given up", action);
    int const before = static_cast<int>(wxTopLevelWindows.size());
    frame = nullptr;
    pump(50);
    EXPECT_EQ(before - 1, static_cast<int>(wxTopLevelWindows.size()));
    EXPECT_EQ(0, action->runs);
}

TEST(FrameCore, EachSizeEventUpdatesTheShapeOnceAndOnlyAChangedMaskReachesTheFrame) {
    SCoreStage stage;
    P<CFrameWindow> frame = newFrame(stage, 1, "shape");
    frame->setRect(CRect(0, 0, 200, 160));
    P<CLMask> mask = newObj<CLMask>(CSize(200, 160));
    mask->adapting = false;
    frame->setShapeMask(mask);
    pump(50);
    // Updated for the mask; nothing changed, so the frame is not shaped.
    EXPECT_GE(mask->adapts, 1);
    EXPECT_EQ(0, nativeFrame(frame.get())->GetWindowStyleFlag() & Shaped);
    int const before = mask->adapts;

    // One update per size event.
    CCoreFrameWindow* core = frameCore(frame.get());
    wxSizeEvent size(wxSize(200, 160));
    size.SetEventObject(core->getWxWindow());
    core->getWxWindow()->GetEventHandler()->ProcessEvent(size);
    // Posted, run in a later pass of the event loop.
    EXPECT_EQ(before, mask->adapts);
    pump(50);
    EXPECT_EQ(before + 1, mask->adapts);
    EXPECT_EQ(0, nativeFrame(frame.get())->GetWindowStyleFlag() & Shaped);
}

TEST(FrameCore, AnLShapedMaskLeavesTheCutCornerToWhatIsBeneath) {
    SCoreStage stage;
    P<CFrameWindow> frame = newFrame(stage, 1, "shaped");
    frame->setRect(CRect(40, 40, 200, 160));
    frame->setBackColor(CColor(0x00, 0x00, 0xFF));
    // What the screen shows there without the frame.
    wxColour const corner(0xFF, 0x00, 0xFF);
    setRootBackground(corner);
    ASSERT_TRUE(waitForScreenPixel(wxPoint(40 + 150, 40 + 40), corner));
    wxPoint const origin(40, 40);
    ASSERT_TRUE(showFrame(frame.get(), &origin));
    wxColour seen;
    ASSERT_TRUE(waitForScreenPixel(wxPoint(40 + 150, 40 + 40), wxColour(0, 0, 0xFF), &seen))
        << seen.GetAsString().ToStdString();

    P<CLMask> mask = newObj<CLMask>(CSize(200, 160));
    frame->setShapeMask(mask);
    ASSERT_TRUE(waitUntil([&] { return mask->adapts > 0; }));
    EXPECT_NE(0, nativeFrame(frame.get())->GetWindowStyleFlag() & Shaped);

    // The shape follows the mask at the next size. (wxGTK gives the first
    // shape of a frame already on screen to the X server only with its next
    // size change or mapping.)
    frame->setSize(CSize(240, 200));
    EXPECT_TRUE(waitUntil([&] { return mask->getSize() == CSize(240, 200); }));
    for (wxPoint const& inside : {wxPoint(40 + 50, 40 + 150), wxPoint(40 + 50, 40 + 40), wxPoint(40 + 230, 40 + 150)}) {
        EXPECT_TRUE(waitForScreenPixel(inside, wxColour(0, 0, 0xFF), &seen)) << seen.GetAsString().ToStdString();
    }
    EXPECT_TRUE(waitForScreenPixel(wxPoint(40 + 230, 40 + 10), corner, &seen)) << seen.GetAsString().ToStdString();
    EXPECT_TRUE(waitForScreenPixel(wxPoint(40 + 130, 40 + 90), corner, &seen)) << seen.GetAsString().ToStdString();
}

TEST(FrameCore, AMaskSetWhileHiddenShapesTheFrameFromItsShowing) {
    SCoreStage stage;
    P<CFrameWindow> frame = newFrame(stage, 1, "shaped early");
    frame->setRect(CRect(40, 40, 200, 160));
    frame->setBackColor(CColor(0x00, 0x00, 0xFF));
    wxColour const corner(0xFF, 0x00, 0xFF);
    setRootBackground(corner);
    ASSERT_TRUE(waitForScreenPixel(wxPoint(40 + 150, 40 + 40), corner));
    P<CLMask> mask = newObj<CLMask>(CSize(200, 160));
    frame->setShapeMask(mask);
    ASSERT_TRUE(waitUntil([&] { return mask->adapts > 0; }));
    wxPoint const origin(40, 40);
    ASSERT_TRUE(showFrame(frame.get(), &origin));
    wxColour seen;
    for (wxPoint const& inside : {wxPoint(40 + 50, 40 + 120), wxPoint(40 + 50, 40 + 40), wxPoint(40 + 150, 40 + 120)}) {
        EXPECT_TRUE(waitForScreenPixel(inside, wxColour(0, 0, 0xFF), &seen)) << seen.GetAsString().ToStdString();
    }
    EXPECT_TRUE(waitForScreenPixel(wxPoint(40 + 150, 40 + 40), corner, &seen)) << seen.GetAsString().ToStdString();
    EXPECT_TRUE(waitForScreenPixel(wxPoint(40 + 195, 40 + 5), corner, &seen)) << seen.GetAsString().ToStdString();
}

TEST(FrameCore, TheFactoryWrapsNoForeignHandle) {
    SCoreStage stage;
    P<CCoreFrameWindowFactory> factory = newObj<CCoreFrameWindowFactory>(stage.system.get());
    int marker = 0;
    EXPECT_TRUE(factory->createCoreFrameWindowHandle(stage.frame.get(), &marker).isNull());
}

} // namespace
} // namespace corestest
