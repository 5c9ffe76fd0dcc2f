/*
 * Checks the event hubs, which pass one event on to a list of listeners, each a method together
 * with the object to call it on. The first tests fire a hub by hand; the fixture's tests attach
 * hubs to a wxWidgets frame, button or checkbox and send command events through that source.
 * Listeners write their name and the event's id into a shared log, so the log shows who was called
 * and in which order. Events are handled before the call returns, and the log can be read straight
 * after. The last tests cover lifetime: a hub destroyed before its source, and one that outlives
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include "graphics/components/EventHub.h"

using namespace graphics::components;

namespace {

typedef CNotifyEventHub CHub;

// Writes what it hears into a shared log.
class CListener : public wxEvtHandler {
public:
    // Borrows the log, which must outlive the listener; the tests declare it first.
    CListener(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void OnCommand(wxCommandEvent& event) { m_log->push_back(m_name + ":" + std::to_string(event.GetId())); }
    void OnNotify(CNotifyEvent& event) { m_log->push_back(m_name + ":" + std::to_string(event.GetId())); }
    // Writes a different word from the derived class, so the log shows which version ran.
    virtual void OnVirtual(CNotifyEvent&) { m_log->push_back(m_name + ":base"); }

protected:
    std::vector<std::string>* m_log;
    std::string m_name;
};

class CDerivedListener : public CListener {
public:
    using CListener::CListener;
    void OnVirtual(CNotifyEvent&) override { m_log->push_back(m_name + ":derived"); }
};

// Turns a CListener method into the general type the hub stores. Calling through it is valid only
// on an object that really is a CListener, so the handler added with it must be one.
CNotifyEventFunction Notify(void (CListener::*method)(CNotifyEvent&)) {
    return static_cast<CNotifyEventFunction>(method);
}

// The same conversion for command events, which the hubs on wxWidgets sources pass on.
wxCommandEventFunction Command(void (CListener::*method)(wxCommandEvent&)) {
    return static_cast<wxCommandEventFunction>(method);
}

// ------------------------------------------------------------------ custom hubs

TEST(EventHubCustom, CallsListenersInTheOrderAdded) {
    std::vector<std::string> log;
    CListener a(&log, "a"), b(&log, "b");
    zuvo::P<CHub> hub = zuvo::newObj<CHub>();
    CNotifyEvent nothing;
    // Firing a hub without listeners does nothing.
    hub->FireEvent(nothing);
    EXPECT_TRUE(log.empty());

    hub->Add(Notify(&CListener::OnNotify), &a);
    hub->Add(Notify(&CListener::OnNotify), &b);
    // The same pair a second time is kept as an entry of its own and called again.
    hub->Add(Notify(&CListener::OnNotify), &a);
    // A pair with a null method or a null handler is ignored: six calls to Add leave four
    // listeners, in their order.
    hub->Add(nullptr, &b);
    hub->Add(Notify(&CListener::OnNotify), nullptr);
    hub->Add(Notify(&CListener::OnNotify), &b);
    CNotifyEvent event(3);
    hub->FireEvent(event);
    EXPECT_EQ((std::vector<std::string>{"a:3", "b:3", "a:3", "b:3"}), log);
    // The hub leaves the skip flag alone.
    EXPECT_FALSE(event.GetSkipped());
}

TEST(EventHubCustom, VirtualListenersAreLookedUp) {
    std::vector<std::string> log;
    CDerivedListener derived(&log, "d");
    zuvo::P<CHub> hub = zuvo::newObj<CHub>();
    // The pointer names the base method, yet the call through it still reaches the override, as
    // with any virtual method.
    hub->Add(Notify(&CListener::OnVirtual), &derived);
    CNotifyEvent event;
    hub->FireEvent(event);
    EXPECT_EQ((std::vector<std::string>{"d:derived"}), log);
}

// Adds listeners to the hub while it fires.
class CGrowingListener : public CListener {
public:
    // Keeps a plain pointer to the hub, which the test holds alive while it fires.
    CGrowingListener(std::vector<std::string>* log, CHub* hub) : CListener(log, "grow"), m_hub(hub) {}
    void OnGrow(CNotifyEvent& event) {
        OnNotify(event);
        // Adds the hundred only on the first call, so firing the hub again would not add more.
        if (m_added++ > 0) return;
        // Enough additions to make a growing list move its storage in the middle of the loop. The
        // hub therefore must not keep references into the list across a call.
        for (int i = 0; i < 100; ++i) m_hub->Add(Notify(&CListener::OnNotify), this);
    }

private:
    CHub* m_hub;
    int m_added = 0;
};

TEST(EventHubCustom, ListenersAddedWhileFiringAreCalledToo) {
    std::vector<std::string> log;
    zuvo::P<CHub> hub = zuvo::newObj<CHub>();
    CGrowingListener grower(&log, hub.get());
    hub->Add(static_cast<CNotifyEventFunction>(&CGrowingListener::OnGrow), &grower);
    CNotifyEvent event;
    hub->FireEvent(event);
    // One line from the grower itself and one from each of the 100 listeners added during that
    // same firing.
    EXPECT_EQ(101u, log.size());
}

TEST(EventHubCustom, ANotifyEventCloneKeepsItsWords) {
    int element = 0;
    // The subject is only stored and compared, never used as an object, so the address of an int
    // will do.
    auto* subject = reinterpret_cast<graphics::CGraphicBase*>(&element);
    CNotifyEvent event(17, subject);
    EXPECT_EQ(wxEVT_NULL, event.GetEventType());
    EXPECT_EQ(0, event.GetData());
    event.SetData(4);
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<CNotifyEvent*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(17, copy->GetId());
    EXPECT_EQ(subject, copy->GetSubject());
    EXPECT_EQ(4, copy->GetData());
    EXPECT_EQ(wxEVT_NULL, copy->GetEventType());
    CNotifyEvent plain;
    EXPECT_EQ(0, plain.GetId());
    EXPECT_EQ(nullptr, plain.GetSubject());
}

// ------------------------------------------------------------------ hubs on wxWidgets sources

class EventHubWindows : public ::testing::Test {
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "hubs"); }
    // Deletes the frame at once, and the controls the tests put on it go too.
    void TearDown() override { delete m_frame; }

    // Sends a command event as the source would raise it.
    static bool Raise(wxEvtHandler* source, wxEventType type, int id) {
        wxCommandEvent event(type, id);
        // True means that a handler took the event and did not skip it.
        return source->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(EventHubWindows, MenuHubRoutesByIdAndTakesEveryCommand) {
    int ownHandler = 0;
    // Bound before the hub is made. wxWidgets asks the handler bound last first, so the hub comes
    // before this one, and since it does not skip, the counter stays at 0.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++ownHandler; });
    CListener ten(&m_log, "ten"), eleven(&m_log, "eleven"), all(&m_log, "all");
    zuvo::P<CMenuEventHub> hub = zuvo::newObj<CMenuEventHub>(static_cast<wxEvtHandler*>(m_frame));
    hub->Add(10, Command(&CListener::OnCommand), &ten);
    hub->Add(11, Command(&CListener::OnCommand), &eleven);
    // The id -1 hears each menu id: for 10 both "ten" and "all" are called, while "eleven" stays
    // silent.
    hub->Add(-1, Command(&CListener::OnCommand), &all);

    EXPECT_TRUE(Raise(m_frame, wxEVT_MENU, 10));
    EXPECT_EQ((std::vector<std::string>{"ten:10", "all:10"}), m_log);
    m_log.clear();
    // An id without its own listener still ends at the hub.
    EXPECT_TRUE(Raise(m_frame, wxEVT_MENU, 12));
    EXPECT_EQ((std::vector<std::string>{"all:12"}), m_log);
    EXPECT_EQ(0, ownHandler);
    // Other event types pass by.
    m_log.clear();
    Raise(m_frame, wxEVT_BUTTON, 10);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EventHubWindows, MenuHubWithoutListenerForTheIdStillHandlesIt) {
    int ownHandler = 0;
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++ownHandler; });
    CListener ten(&m_log, "ten");
    zuvo::P<CMenuEventHub> hub = zuvo::newObj<CMenuEventHub>(static_cast<wxEvtHandler*>(m_frame));
    hub->Add(10, Command(&CListener::OnCommand), &ten);
    // Handled although no listener matches 99: the hub takes the menu event, and the frame's own
    // handler does not see it.
    EXPECT_TRUE(Raise(m_frame, wxEVT_MENU, 99));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(0, ownHandler);
}

TEST_F(EventHubWindows, ButtonHubConnectsOnceForTheButtonsId) {
    wxButton* button = new wxButton(m_frame, 5, "OK");
    CListener first(&m_log, "first"), second(&m_log, "second");
    // The constructor adds the first listener itself; later ones come through Add and are called
    // after it.
    zuvo::P<CButtonEventHub> hub =
        zuvo::newObj<CButtonEventHub>(button, Command(&CListener::OnCommand), static_cast<wxEvtHandler*>(&first));
    hub->Add(Command(&CListener::OnCommand), &second);
    EXPECT_TRUE(Raise(button, wxEVT_BUTTON, 5));
    EXPECT_EQ((std::vector<std::string>{"first:5", "second:5"}), m_log);
    m_log.clear();
    // Sent by the same button but with id 6, so it passes the hub by.
    Raise(button, wxEVT_BUTTON, 6);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EventHubWindows, CheckboxHubHearsClicks) {
    wxCheckBox* box = new wxCheckBox(m_frame, 8, "Rulers");
    CListener listener(&m_log, "box");
    zuvo::P<CCheckboxEventHub> hub =
        zuvo::newObj<CCheckboxEventHub>(box, Command(&CListener::OnCommand), static_cast<wxEvtHandler*>(&listener));
    Raise(box, wxEVT_CHECKBOX, 8);
    // A button event with the checkbox's id is not heard: the type has to match as well.
    Raise(box, wxEVT_BUTTON, 8);
    EXPECT_EQ((std::vector<std::string>{"box:8"}), m_log);
}

TEST_F(EventHubWindows, ClickingAfterTheHubIsGoneIsHarmless) {
    wxButton* button = new wxButton(m_frame, 5, "OK");
    int ownHandler = 0;
    // Skips the event, and counts only when the hub has not taken the click before it.
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        ++ownHandler;
        event.Skip();
    });
    {
        // The hub is given a bare pointer to the listener and must be gone before it. Declared
        // second, it is destroyed first.
        auto listener = std::make_unique<CListener>(&m_log, "gone");
        zuvo::P<CButtonEventHub> hub = zuvo::newObj<CButtonEventHub>(button, Command(&CListener::OnCommand),
                                                                     static_cast<wxEvtHandler*>(listener.get()));
        Raise(button, wxEVT_BUTTON, 5);
        EXPECT_EQ(1u, m_log.size());
        // The hub took the click.
        EXPECT_EQ(0, ownHandler);
        // The hub goes first, then its listener.
    }
    // The hub's end has undone its connection: the log stays at one line, and the click now
    // reaches the button's own handler.
    Raise(button, wxEVT_BUTTON, 5);
    EXPECT_EQ(1u, m_log.size());
    EXPECT_EQ(1, ownHandler);
}

TEST_F(EventHubWindows, AHubOutlivingItsSourceIsHarmless) {
    wxButton* button = new wxButton(m_frame, 5, "OK");
    CListener listener(&m_log, "late");
    zuvo::P<CButtonEventHub> hub =
        zuvo::newObj<CButtonEventHub>(button, Command(&CListener::OnCommand), static_cast<wxEvtHandler*>(&listener));
    // A deleted control removes itself from its parent, so deleting the frame later does not
    // delete it again.
    delete button;
    // Drops the test's reference, which ends the hub after its source. Its destructor must not
    // touch the button any more.
    hub = nullptr;
    EXPECT_TRUE(m_log.empty());
}

} // namespace
