// Mouse input through the window core, from real pointer input (xdotool) on a
// panel: buttons, drags with the mouse capture, moves, crossing, the wheel and
// the cursor; the panel's own bound handlers see every event as before.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/panel.h>

#include "zuvo/core/Errors.h"
#include "zuvo/gui/wx/MouseCursor.h"

#include "wx_support.h"

namespace wxtest {
namespace {

class CWheelRecorder : public CObject {
public:
    void onWheel(IMouseWheelEvent const& event) {
        deltas.push_back(event.getDelta());
        wheels.push_back(event.getWheelNumber());
    }
    std::vector<double> deltas;
    std::vector<int> wheels;
};

// How long a test waits for the pointer's events at most: a loaded machine
// with a window manager between the server and the window delivers late.
int const Ceiling = 30000;

struct Mouse : ::testing::Test {
    void SetUp() override {
        if (!hasXdotool()) GTEST_SKIP() << "xdotool is missing";
        window = newObj<CWXTestWindow>("w", s.frame.get(), [](wxWindow* parent) {
            return new wxPanel(parent, wxID_ANY, wxPoint(50, 40), wxSize(200, 150));
        });
        panel = window->native();
        ASSERT_NE(nullptr, panel);
        recorder = newObj<CRecorder>(&log);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                                 wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL,
                                 wxEVT_LEAVE_WINDOW}) {
            panel->Bind(wxEventTypeTag<wxMouseEvent>(type), [this](wxMouseEvent& event) {
                ++bound[event.GetEventType()];
                if (event.GetEventType() == wxEVT_MOTION) lastMotion = event.GetPosition();
                event.Skip();
            });
        }
        ASSERT_TRUE(s.frame->showOnScreen());
    }
    void TearDown() override {
        if (panel && panel->HasCapture()) panel->ReleaseMouse();
    }

    // Moves the pointer into the panel and forgets that it is inside, so the
    // next report inside starts with an entered event.
    void startOutside(wxPoint const& at) {
        moveMouseTo(panel, wxPoint(at.x + 1, at.y));
        moveMouseTo(panel, at);
        ASSERT_TRUE(waitUntil([&] { return lastMotion == at; }, Ceiling));
        window->core()->notifyMouseInside(false);
        log.clear();
    }
    bool waitFor(std::string const& entry) {
        return waitUntil([&] { return contains(log, entry); }, Ceiling);
    }
    void button(char const* action, int xButton) {
        ASSERT_EQ(0, xdotool({action, std::to_string(xButton)}));
    }

    SStage s;
    P<CWXTestWindow> window;
    wxWindow* panel = nullptr;
    Log log;
    P<CRecorder> recorder;
    std::map<wxEventType, int> bound;
    wxPoint lastMotion;
};

TEST_F(Mouse, LeftDragPressMoveRelease) {
    window->addMouseButtonListenerStrong(recorder);
    window->addMouseMoveListenerStrong(recorder);
    window->addMouseDragListenerStrong(recorder);
    window->addMouseCrossListenerStrong(recorder);
    startOutside(wxPoint(10, 10));

    button("mousedown", 1);
    ASSERT_TRUE(waitFor("press:0@10,10"));
    EXPECT_TRUE(panel->HasCapture());
    EXPECT_EQ((Log{"press:0@10,10"}), log);

    moveMouseTo(panel, wxPoint(30, 25));
    ASSERT_TRUE(waitFor("move@30,25"));
    EXPECT_EQ((Log{"press:0@10,10", "dragBegin:0:10,10>30,25", "enter", "move@30,25"}), log);

    button("mouseup", 1);
    ASSERT_TRUE(waitFor("dragEnd:released:0:10,10>30,25"));
    EXPECT_EQ((Log{"press:0@10,10", "dragBegin:0:10,10>30,25", "enter", "move@30,25", "release:0@30,25",
                   "click:0@30,25", "dragEnd:released:0:10,10>30,25"}),
              log);
    EXPECT_FALSE(panel->HasCapture());
    for (IBase* source : recorder->sources) EXPECT_EQ(static_cast<IBase*>(window.get()), source);
    // The panel's own handlers had every event.
    EXPECT_GE(bound[wxEVT_LEFT_DOWN], 1);
    EXPECT_GE(bound[wxEVT_MOTION], 2);
    EXPECT_GE(bound[wxEVT_LEFT_UP], 1);
}

TEST_F(Mouse, PressAndReleaseWithoutMoveTakesAndGivesBackTheCapture) {
    window->addMouseButtonListenerStrong(recorder);
    window->addMouseDragListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    button("mousedown", 1);
    ASSERT_TRUE(waitFor("press:0@20,20"));
    EXPECT_TRUE(panel->HasCapture());
    button("mouseup", 1);
    ASSERT_TRUE(waitFor("click:0@20,20"));
    pump(50);
    EXPECT_EQ((Log{"press:0@20,20", "release:0@20,20", "click:0@20,20"}), log);
    EXPECT_FALSE(panel->HasCapture());
}

TEST_F(Mouse, WithoutDragListenerNoCaptureIsTaken) {
    window->addMouseButtonListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    button("mousedown", 1);
    ASSERT_TRUE(waitFor("press:0@20,20"));
    EXPECT_FALSE(panel->HasCapture());
    button("mouseup", 1);
    ASSERT_TRUE(waitFor("click:0@20,20"));
}

TEST_F(Mouse, DoubleClickArmsADrag) {
    window->addMouseButtonListenerStrong(recorder);
    window->addMouseDragListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    // A failure below would leave the button down for the tests after it.
    struct SRelease {
        bool down = true;
        ~SRelease() {
            if (down) xdotool({"mouseup", "1"});
        }
    } release;
    // The second press once the first has come through: a window manager's
    // passive grab on the first would swallow what follows at once. GTK gets
    // time enough to count them as one double-click on a loaded machine.
    struct SDoubleClickTime {
        int before = 400;
        SDoubleClickTime() {
            g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &before, nullptr);
            g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 20000, nullptr);
        }
        ~SDoubleClickTime() { g_object_set(gtk_settings_get_default(), "gtk-double-click-time", before, nullptr); }
    } const slow;
    button("mousedown", 1);
    ASSERT_TRUE(waitFor("press:0@20,20"));
    ASSERT_EQ(0, xdotool({"mouseup", "1", "mousedown", "1"}));
    ASSERT_TRUE(waitFor("dclick:0@20,20")) << ::testing::PrintToString(log);
    pump(50);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ((Log{"press:0@20,20", "dclick:0@20,20"}), Log(log.end() - 2, log.end()));
    EXPECT_EQ(1, bound[wxEVT_LEFT_DCLICK]);
    EXPECT_TRUE(panel->HasCapture());
    release.down = false;
    button("mouseup", 1);
    ASSERT_TRUE(waitUntil([&] { return !panel->HasCapture(); }, Ceiling));
}

TEST_F(Mouse, RightAndMiddleButtonsAndTheirDrags) {
    window->addMouseButtonListenerStrong(recorder);
    window->addMouseDragListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    button("click", 3);
    ASSERT_TRUE(waitFor("click:1@20,20"));
    button("click", 2);
    ASSERT_TRUE(waitFor("click:2@20,20"));
    EXPECT_EQ((Log{"press:1@20,20", "release:1@20,20", "click:1@20,20", "press:2@20,20", "release:2@20,20",
                   "click:2@20,20"}),
              log);

    // A right drag: another button's click leaves it running.
    log.clear();
    button("mousedown", 3);
    ASSERT_TRUE(waitFor("press:1@20,20"));
    moveMouseTo(panel, wxPoint(40, 30));
    ASSERT_TRUE(waitFor("dragBegin:1:20,20>40,30"));
    button("click", 2);
    ASSERT_TRUE(waitFor("click:2@40,30"));
    EXPECT_TRUE(panel->HasCapture());
    button("mouseup", 3);
    ASSERT_TRUE(waitFor("dragEnd:released:1:20,20>40,30"));
    EXPECT_FALSE(panel->HasCapture());
}

TEST_F(Mouse, LastClientColumnAndRowDuringADragReachTheDragListenersOnly) {
    window->addMouseMoveListenerStrong(recorder);
    window->addMouseDragListenerStrong(recorder);
    window->addMouseCrossListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    wxSize const client = panel->GetClientSize();
    button("mousedown", 1);
    ASSERT_TRUE(waitUntil([&] { return panel->HasCapture(); }, Ceiling));
    moveMouseTo(panel, wxPoint(client.x - 1, 20));
    std::string const column = "20,20>" + std::to_string(client.x - 1) + ",20";
    ASSERT_TRUE(waitFor("dragBegin:0:" + column));
    moveMouseTo(panel, wxPoint(30, client.y - 1));
    std::string const row = "20,20>30," + std::to_string(client.y - 1);
    ASSERT_TRUE(waitFor("dragMove:0:" + row));
    pump(50);
    EXPECT_EQ((Log{"dragBegin:0:" + column, "dragMove:0:" + row}), log);
    // Back inside: entered and moved.
    moveMouseTo(panel, wxPoint(30, 30));
    ASSERT_TRUE(waitFor("move@30,30"));
    EXPECT_EQ((Log{"dragBegin:0:" + column, "dragMove:0:" + row, "dragMove:0:20,20>30,30", "enter", "move@30,30"}),
              log);
    button("mouseup", 1);
    ASSERT_TRUE(waitUntil([&] { return !panel->HasCapture(); }, Ceiling));

    // Without a drag the last column is a move like any other.
    log.clear();
    moveMouseTo(panel, wxPoint(client.x - 1, 30));
    EXPECT_TRUE(waitFor("move@" + std::to_string(client.x - 1) + ",30"));
}

TEST_F(Mouse, CaptureLostBeforeAMoveEndsNoDrag) {
    window->addMouseDragListenerStrong(recorder);
    window->addMouseButtonListenerStrong(recorder);
    // Hiding the panel breaks the pointer grab: wxWidgets reports the capture
    // as lost, and fails an assertion unless the core handles that.
    startOutside(wxPoint(20, 20));
    button("mousedown", 1);
    ASSERT_TRUE(waitFor("press:0@20,20"));
    ASSERT_TRUE(panel->HasCapture());
    panel->Hide();
    ASSERT_TRUE(waitUntil([&] { return !panel->HasCapture(); }, Ceiling));
    button("mouseup", 1);
    pump(50);
    EXPECT_EQ((Log{"press:0@20,20"}), log);

}

TEST_F(Mouse, CaptureLostAfterAMoveEndsTheDragAtTheLastPosition) {
    window->addMouseDragListenerStrong(recorder);
    window->addMouseButtonListenerStrong(recorder);
    startOutside(wxPoint(80, 60));
    button("mousedown", 1);
    ASSERT_TRUE(waitUntil([&] { return panel->HasCapture(); }, Ceiling));
    moveMouseTo(panel, wxPoint(95, 68));
    ASSERT_TRUE(waitFor("dragBegin:0:80,60>95,68"));
    moveMouseTo(panel, wxPoint(96, 69));
    ASSERT_TRUE(waitFor("dragMove:0:80,60>96,69"));
    panel->Hide();
    ASSERT_TRUE(waitFor("dragEnd:cancelled:0:80,60>96,69"));
    button("mouseup", 1);
    pump(50);
    EXPECT_EQ((Log{"press:0@80,60", "dragBegin:0:80,60>95,68", "dragMove:0:80,60>96,69",
                   "dragEnd:cancelled:0:80,60>96,69"}),
              log);
}

TEST_F(Mouse, CaptureChangedToAnotherWindowEndsTheDrag) {
    window->addMouseDragListenerStrong(recorder);
    CCoreWindow* core = window->core();
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(wxPoint(5, 6));
    core->ProcessEvent(press);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(7, 8));
    core->ProcessEvent(move);
    ASSERT_EQ((Log{"dragBegin:0:5,6>7,8"}), log);
    // Gained by the panel itself: nothing changes.
    wxMouseCaptureChangedEvent own(panel->GetId(), panel);
    core->ProcessEvent(own);
    EXPECT_EQ(1u, log.size());
    wxMouseCaptureChangedEvent other(panel->GetId(), s.frame->frame());
    core->ProcessEvent(other);
    EXPECT_EQ((Log{"dragBegin:0:5,6>7,8", "dragEnd:cancelled:0:5,6>7,8"}), log);
    if (panel->HasCapture()) panel->ReleaseMouse();
}

TEST_F(Mouse, EnteringAndLeavingAreToldOnce) {
    window->addMouseCrossListenerStrong(recorder);
    window->addMouseMoveListenerStrong(recorder);
    // The panel fills the frame; outside it is off the frame.
    wxPoint const outside(panel->GetClientSize().x + 100, 20);
    moveMouseTo(panel, outside);
    // Coming in, then two moves inside.
    moveMouseTo(panel, wxPoint(9, 10));
    moveMouseTo(panel, wxPoint(10, 10));
    moveMouseTo(panel, wxPoint(15, 12));
    ASSERT_TRUE(waitFor("move@15,12"));
    moveMouseTo(panel, outside);
    ASSERT_TRUE(waitFor("leave"));
    pump(50);
    // Whether coming in reports a motion at once is the display's affair.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ("enter", log.front());
    EXPECT_EQ("leave", log.back());
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "enter"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "leave"));
    EXPECT_EQ((Log{"move@10,10", "move@15,12", "leave"}), Log(log.end() - 3, log.end()));
    // A second leave is no change.
    size_t const told = log.size();
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    window->core()->ProcessEvent(leave);
    EXPECT_EQ(told, log.size());
    EXPECT_GE(bound[wxEVT_LEAVE_WINDOW], 1);
}

TEST_F(Mouse, WheelReachesTheDelegatesOnly) {
    P<CWheelRecorder> wheel = newObj<CWheelRecorder>();
    window->handlersMouseWheel().add(TMouseWheelDelegate(wheel.get(), &CWheelRecorder::onWheel, true));
    window->addMouseButtonListenerStrong(recorder);
    window->addMouseMoveListenerStrong(recorder);
    startOutside(wxPoint(20, 20));
    button("click", 5);
    ASSERT_TRUE(waitUntil([&] { return !wheel->deltas.empty(); }, Ceiling));
    button("click", 4);
    ASSERT_TRUE(waitUntil([&] { return wheel->deltas.size() == 2; }, Ceiling));
    EXPECT_EQ((std::vector<double>{-1.0, 1.0}), wheel->deltas);
    EXPECT_EQ((std::vector<int>{0, 0}), wheel->wheels);
    // The sideways wheel calls no delegate.
    button("click", 6);
    ASSERT_TRUE(waitUntil([&] { return bound[wxEVT_MOUSEWHEEL] >= 3; }, Ceiling));
    pump(50);
    EXPECT_EQ(2u, wheel->deltas.size());
    EXPECT_TRUE(log.empty());
}

TEST_F(Mouse, CursorIsSetWhenTheNativeWindowAsksAndAForeignOneIsRefused) {
    CCoreWindow* core = window->core();
    P<CMouseCursor> hand = newObj<CMouseCursor>(wxCursor(wxCURSOR_HAND));
    core->setMouseCursor(hand);
    P<CForeignCursor> foreign = newObj<CForeignCursor>();
    EXPECT_THROW(core->setMouseCursor(foreign), CCastError);
    wxSetCursorEvent ask(3, 4);
    panel->GetEventHandler()->ProcessEvent(ask);
    EXPECT_TRUE(panel->GetCursor().IsSameAs(hand->getWxCursor()));

    // Without a cursor the native one is left alone.
    core->setMouseCursor(nullptr);
    panel->SetCursor(wxCursor(wxCURSOR_CROSS));
    wxCursor const before = panel->GetCursor();
    wxSetCursorEvent again(3, 4);
    panel->GetEventHandler()->ProcessEvent(again);
    EXPECT_TRUE(panel->GetCursor().IsSameAs(before));
}

} // namespace
} // namespace wxtest
