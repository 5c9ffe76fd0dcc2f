// The host window wrapper: the host's state read back, the display link
// without a parent, children inside the host, and the host untouched after it.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "zuvo/gui/wx/WrappedWindow.h"

#include "system_support.h"

using namespace systest;

namespace {

// A frame with a host panel at (10, 20), 300 x 200, made and destroyed per test.
struct SHost {
    SHost() {
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(500, 400));
        panel = new wxPanel(frame, wxID_ANY, wxPoint(10, 20), wxSize(300, 200));
        panel->SetLabel("host panel");
    }
    // The panel is a child of the frame and goes with it, so it is not destroyed separately.
    ~SHost() { frame->Destroy(); }

    wxFrame* frame;
    wxPanel* panel;
};

// Deriving from wxEvtHandler lets wx drop the binding when the handler is destroyed before the
// window it was bound to, as happens with the locals of the test below.
class CCountingHandler : public wxEvtHandler {
public:
    void onSize(wxSizeEvent& event) {
        ++count;
        // Skip lets the event go on to the handlers behind this one, so counting does not swallow
        // the host's own size handling.
        event.Skip();
    }
    int count = 0;
};

} // namespace

TEST(WrappedWindow, TheHostsStateReadsBack) {
    struct SCase {
        bool shown;
        bool enabled;
    };
    for (SCase const c : {SCase{true, true}, SCase{false, true}, SCase{true, false}, SCase{false, false}}) {
        SHost host;
        // The state is set before the wrapper exists, so the wrapper has to read it from the host
        // rather than follow its changes.
        host.panel->Show(c.shown);
        host.panel->Enable(c.enabled);
        P<CWrappedWindow> wrapper = newObj<CWrappedWindow>(host.panel);
        // The frame is never shown, so true can only come from the panel's own flag and not from
        // whether it is really on the screen.
        EXPECT_EQ(c.shown, wrapper->isVisible());
        EXPECT_EQ(c.enabled, wrapper->isEnabled());
        EXPECT_EQ(10, wrapper->getPosition().x);
        EXPECT_EQ(20, wrapper->getPosition().y);
        EXPECT_EQ(300, wrapper->getSize().width);
        EXPECT_EQ(200, wrapper->getSize().height);
        // The host was left as it was.
        EXPECT_EQ(c.shown, host.panel->IsShown());
        EXPECT_EQ(c.enabled, host.panel->IsEnabled());
        EXPECT_EQ(wxPoint(10, 20), host.panel->GetPosition());
        EXPECT_EQ(wxSize(300, 200), host.panel->GetSize());
        EXPECT_EQ("host panel", host.panel->GetLabel());
        EXPECT_EQ("host panel", text(wrapper->getText()));
        EXPECT_EQ(host.panel, wrapper->getHostWindow());
    }
}

TEST(WrappedWindow, ItHasADisplayLinkWithoutAParentAndActsOnTheHost) {
    SHost host;
    P<CWrappedWindow> wrapper = newObj<CWrappedWindow>(host.panel);
    EXPECT_TRUE(wrapper->hasDisplayLink());
    EXPECT_FALSE(wrapper->getParentWindow());
    // The reference keeps the native side alive while the plain interface pointer below is in use.
    P<IBase> native = wrapper->getNativeWindow();
    IWXCoreWindow* core = tryCast<IWXCoreWindow>(native.get(), true);
    ASSERT_TRUE(core);
    EXPECT_EQ(host.panel, core->getWxWindow());
    // From here on the calls go to the wrapper and the checks look at the wx panel, which shows
    // that the wrapper acts on the host and does not merely store the values.
    wrapper->setPosition(CPoint(40, 50));
    wrapper->setSize(CSize(120, 90));
    wrapper->setVisible(false);
    EXPECT_EQ(wxPoint(40, 50), host.panel->GetPosition());
    EXPECT_EQ(wxSize(120, 90), host.panel->GetSize());
    EXPECT_FALSE(host.panel->IsShown());
}

TEST(WrappedWindow, AChildsNativeWindowLivesInTheHost) {
    SHost host;
    P<CRecordingWXWindowSystem> system = newObj<CRecordingWXWindowSystem>();
    P<CWrappedWindow> wrapper = newObj<CWrappedWindow>(host.panel);
    // Has to be set before the child is made, because the child has its display link, and so its
    // native window, as soon as it is constructed.
    wrapper->setOverrideDefaultChildWindowSystem(static_cast<IWXWindowSystem*>(system.get()));
    P<CWXTestWindow> child = newObj<CWXTestWindow>("child", wrapper.get());
    ASSERT_TRUE(child->hasDisplayLink());
    ASSERT_TRUE(child->native());
    // The child's panel hangs directly below the host: the wrapper puts no window of its own in
    // between.
    EXPECT_EQ(host.panel, child->native()->GetParent());
    // Ends the child's link while the wrapper and the host both still exist.
    child->deinitDisplayLink();
}

TEST(WrappedWindow, AfterTheWrapperTheHostHandlesItsEventsAsBefore) {
    SHost host;
    CCountingHandler counter;
    host.panel->Bind(wxEVT_SIZE, &CCountingHandler::onSize, &counter);
    {
        P<CWrappedWindow> wrapper = newObj<CWrappedWindow>(host.panel);
        // While the wrapper lives another handler stands in front of the panel in wx's handler
        // chain. Afterwards the panel has to be its own handler again.
        EXPECT_NE(static_cast<wxEvtHandler*>(host.panel), host.panel->GetEventHandler());
    }
    EXPECT_EQ(static_cast<wxEvtHandler*>(host.panel), host.panel->GetEventHandler());
    // Only the difference counts, since size events may already have come in while the wrapper was
    // there.
    int const before = counter.count;
    wxSizeEvent event(wxSize(1, 1), host.panel->GetId());
    event.SetEventObject(host.panel);
    // Sent directly to the front handler, so no event loop is needed. One more count means the
    // bound handler ran exactly once.
    host.panel->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(before + 1, counter.count);
    EXPECT_TRUE(host.panel->IsShown());
}

TEST(WrappedWindow, ANewCoreAfterTheOldOneIsAgainOverTheHost) {
    SHost host;
    // The using declarations make the create and destroy steps callable from the test, so the core
    // can be replaced while the wrapper stays.
    struct CExposed : CWrappedWindow {
        using CWrappedWindow::CWrappedWindow;
        using CWrappedWindow::createCoreWindow;
        using CWrappedWindow::destroyCoreWindow;
    };
    P<CExposed> wrapper = newObj<CExposed>(host.panel);
    wrapper->destroyCoreWindow();
    EXPECT_FALSE(wrapper->hasDisplayLink());
    EXPECT_FALSE(wrapper->getNativeWindow());
    // Taking the core away must already unhook it from the host, not just the end of the wrapper.
    EXPECT_EQ(static_cast<wxEvtHandler*>(host.panel), host.panel->GetEventHandler());
    wrapper->createCoreWindow();
    P<IBase> second = wrapper->getNativeWindow();
    ASSERT_TRUE(second);
    EXPECT_EQ(host.panel, cast<IWXCoreWindow>(second.get())->getWxWindow());
    // The core itself is the handler in front of the host. The cast goes from the wx handler to
    // the object's other base, so both pointers name the same object.
    EXPECT_EQ(second.get(), dynamic_cast<IBase*>(host.panel->GetEventHandler()));
}

TEST(WrappedWindow, AMouseCrossListenerIsKeptAndTracksNothing) {
    SHost host;
    P<CWrappedWindow> wrapper = newObj<CWrappedWindow>(host.panel);
    Log log;
    P<CRecorder> listener = newObj<CRecorder>(&log);
    wrapper->addMouseCrossListenerWeak(listener);
    wrapper->addMouseCrossListenerStrong(listener);
    // Adding one listener weakly and strongly makes two entries, so two removals in a row each
    // find one.
    EXPECT_TRUE(wrapper->removeMouseCrossListener(listener));
    EXPECT_TRUE(wrapper->removeMouseCrossListener(listener));
    wrapper->addMouseCrossListenerWeak(listener);
    // The wrapper goes with a weak entry still in its list, and that must not send the listener a
    // last event.
    wrapper = nullptr;
    EXPECT_TRUE(log.empty());
}
