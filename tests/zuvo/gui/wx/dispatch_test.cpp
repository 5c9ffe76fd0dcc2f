// Every event passes the window core first and then reaches the native window's
// own handling, which decides what the event's processing answers.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/panel.h>

#include "wx_support.h"

namespace wxtest {
namespace {

// Holds a maker and not an event, because processing changes an event's skip flag and every round
// needs a fresh one. The caller owns what make returns.
struct SKind {
    char const* name;
    std::function<wxEvent*()> make;
};

std::vector<SKind> kinds() {
    // The returned lambdas are called long after this one has finished, so they have to capture
    // the type by value.
    auto mouse = [](wxEventType type) { return [type] { return static_cast<wxEvent*>(new wxMouseEvent(type)); }; };
    auto scroll = [](wxEventType type) {
        return [type] { return static_cast<wxEvent*>(new wxScrollWinEvent(type)); };
    };
    auto key = [](wxEventType type) { return [type] { return static_cast<wxEvent*>(new wxKeyEvent(type)); }; };
    return {
        {"leave", mouse(wxEVT_LEAVE_WINDOW)},
        {"enter", mouse(wxEVT_ENTER_WINDOW)},
        {"motion", mouse(wxEVT_MOTION)},
        {"wheel", mouse(wxEVT_MOUSEWHEEL)},
        {"left down", mouse(wxEVT_LEFT_DOWN)},
        {"left up", mouse(wxEVT_LEFT_UP)},
        {"left dclick", mouse(wxEVT_LEFT_DCLICK)},
        {"middle down", mouse(wxEVT_MIDDLE_DOWN)},
        {"middle up", mouse(wxEVT_MIDDLE_UP)},
        {"middle dclick", mouse(wxEVT_MIDDLE_DCLICK)},
        {"right down", mouse(wxEVT_RIGHT_DOWN)},
        {"right up", mouse(wxEVT_RIGHT_UP)},
        {"right dclick", mouse(wxEVT_RIGHT_DCLICK)},
        {"close", [] { return static_cast<wxEvent*>(new wxCloseEvent(wxEVT_CLOSE_WINDOW)); }},
        {"capture changed", [] { return static_cast<wxEvent*>(new wxMouseCaptureChangedEvent()); }},
        {"capture lost", [] { return static_cast<wxEvent*>(new wxMouseCaptureLostEvent()); }},
        {"size", [] { return static_cast<wxEvent*>(new wxSizeEvent(wxSize(5, 5))); }},
        {"sizing", [] { return static_cast<wxEvent*>(new wxSizeEvent(wxSize(5, 5), wxEVT_SIZING)); }},
        {"move", [] { return static_cast<wxEvent*>(new wxMoveEvent(wxPoint(1, 1))); }},
        {"set cursor", [] { return static_cast<wxEvent*>(new wxSetCursorEvent(1, 1)); }},
        {"erase", [] { return static_cast<wxEvent*>(new wxEraseEvent()); }},
        {"set focus", [] { return static_cast<wxEvent*>(new wxFocusEvent(wxEVT_SET_FOCUS)); }},
        {"kill focus", [] { return static_cast<wxEvent*>(new wxFocusEvent(wxEVT_KILL_FOCUS)); }},
        {"key down", key(wxEVT_KEY_DOWN)},
        {"key up", key(wxEVT_KEY_UP)},
        {"char", key(wxEVT_CHAR)},
        {"scroll top", scroll(wxEVT_SCROLLWIN_TOP)},
        {"scroll bottom", scroll(wxEVT_SCROLLWIN_BOTTOM)},
        {"scroll line up", scroll(wxEVT_SCROLLWIN_LINEUP)},
        {"scroll line down", scroll(wxEVT_SCROLLWIN_LINEDOWN)},
        {"scroll page up", scroll(wxEVT_SCROLLWIN_PAGEUP)},
        {"scroll page down", scroll(wxEVT_SCROLLWIN_PAGEDOWN)},
        {"scroll thumb track", scroll(wxEVT_SCROLLWIN_THUMBTRACK)},
        {"scroll thumb release", scroll(wxEVT_SCROLLWIN_THUMBRELEASE)},
    };
}

TEST(CoreWindowDispatch, EveryEventReachesTheNativeWindowWhichDecidesTheAnswer) {
    SStage s;
    wxPanel* panel = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(0, 0), wxSize(60, 60));
    // A wxFrame stretches an only child over its whole client area. This second child prevents
    // that, so the panel keeps its 60 x 60.
    new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(100, 0), wxSize(10, 10));
    P<CFacade> facade = newObj<CFacade>();
    // From here on the core sits in front of the panel as its event handler; the other test in
    // this file checks for exactly that.
    P<CCoreWindow> core =
        newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(), static_cast<wxWindow*>(panel));
    Log log;
    P<CRecorder> recorder = newObj<CRecorder>(&log);
    // The recorder writes the mouse calls it gets from the core into log, which is looked at once
    // after the loop.
    core->addMouseButtonListenerStrong(recorder);
    core->addMouseMoveListenerStrong(recorder);

    for (SKind const& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // Made just to learn the event type for Bind; this one is never processed.
        std::unique_ptr<wxEvent> probe(kind.make());
        wxEventType const type = probe->GetEventType();
        int seen = 0;
        bool skip = true;
        // Captures by reference, so the inner loop can change skip between rounds without binding
        // again.
        auto handler = [&](wxEvent& event) {
            ++seen;
            event.Skip(skip);
        };
        // Bind puts the handler into the panel's own table, behind the core, so it runs only if
        // the core lets the event through.
        panel->Bind(wxEventTypeTag<wxEvent>(type), handler);
        for (bool skipIt : {true, false}) {
            skip = skipIt;
            std::unique_ptr<wxEvent> event(kind.make());
            event->SetEventObject(panel);
            // The event enters at GetEventHandler(), the front of the chain, as a real one would.
            // Calling the panel's own ProcessEvent directly would bypass the core.
            bool const answer = panel->GetEventHandler()->ProcessEvent(*event);
            // Handled natively: true; passed over: false.
            EXPECT_EQ(!skipIt, answer);
        }
        // One call for each of the two rounds: the core neither swallowed an event nor passed it
        // on twice.
        EXPECT_EQ(2, seen);
        // The handler refers to seen and skip, which end with this iteration, so it must not stay
        // bound. Unbind finds it by the same handler object that was given to Bind.
        panel->Unbind(wxEventTypeTag<wxEvent>(type), handler);
    }
    // The core had the mouse events it turns into the toolkit's.
    EXPECT_FALSE(log.empty());
}

TEST(CoreWindowDispatch, ChildDestroyEventsPassWithoutOrphaningTheParentsCore) {
    SStage s;
    wxPanel* parent = new wxPanel(s.frame->frame(), wxID_ANY, wxPoint(0, 0), wxSize(60, 60));
    wxPanel* child = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
    P<CFacade> facade = newObj<CFacade>();
    P<CCoreWindow> core =
        newObj<CCoreWindow>(static_cast<IWindow*>(facade.get()), s.system.get(), static_cast<wxWindow*>(parent));
    int seenByParent = 0;
    // wxWidgets passes a child's destroy event up to its parent, so the parent's core sees it as
    // well. Skipping it keeps the normal handling going.
    parent->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == child) ++seenByParent;
        event.Skip();
    });
    // The destroy event is sent during the delete, so the count can be checked without pumping
    // events.
    delete child;
    EXPECT_EQ(1, seenByParent);
    // The core has to tell the child's destruction from that of its own window. Taking the event
    // for its own, it would let go of a parent that is still alive and stop being its event
    // handler.
    EXPECT_EQ(static_cast<wxWindow*>(parent), core->getWxWindow());
    EXPECT_EQ(static_cast<wxEvtHandler*>(core.get()), parent->GetEventHandler());
}

} // namespace
} // namespace wxtest
