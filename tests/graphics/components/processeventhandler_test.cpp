/*
 * Checks CProcessEventHandler by what real wxWidgets windows receive from it. The fixture builds a
 * frame with a panel as target; tests bind counting handlers there, hand events to the forwarder
 * and compare its answer with the counts. ProcessEvent delivers within the call, whereas PostEvent
 * only queues, so its effect shows once the application's pending events are run. The windows need
 * a wxApp to exist before a test starts.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "graphics/components/ProcessEventHandler.h"

using namespace graphics::components;

namespace {

// GoogleTest builds a new fixture object for each test, so types switched by SetEvent in one test
// do not carry over to the next.
class ProcessEventHandler : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "forward");
        m_target = new wxPanel(m_frame);
    }
    // Deleting the frame also deletes its child panels, so neither m_target nor panels added by a
    // test may be deleted separately. Handlers bound by a test hold references to its locals,
    // which are gone by now.
    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
    wxPanel* m_target = nullptr;
    CProcessEventHandler m_forwarder;
};

TEST_F(ProcessEventHandler, EnabledTypesAfterConstruction) {
    // The wxEVT_ constants are tags of differing C++ types; the casts give the list one element
    // type.
    for (int type : {int(wxEVT_MENU), int(wxEVT_UPDATE_UI), int(wxEVT_KEY_UP), int(wxEVT_KEY_DOWN), int(wxEVT_CHECKBOX)})
        EXPECT_TRUE(m_forwarder.GetEvent(type)) << type;
    EXPECT_FALSE(m_forwarder.GetEvent(wxEVT_BUTTON));
    EXPECT_FALSE(m_forwarder.GetEvent(wxEVT_PAINT));
    m_forwarder.SetEvent(wxEVT_BUTTON, true);
    EXPECT_TRUE(m_forwarder.GetEvent(wxEVT_BUTTON));
    m_forwarder.SetEvent(wxEVT_UPDATE_UI, false);
    EXPECT_FALSE(m_forwarder.GetEvent(wxEVT_UPDATE_UI));
}

TEST_F(ProcessEventHandler, KeyIsForwardedAndItsEchoRefused) {
    wxPanel* other = new wxPanel(m_frame);
    int keys = 0;
    // Both start as true, so the checks below also fail if the handler never ran.
    bool echoById = true, echoByType = true;
    m_target->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent&) {
        ++keys;
        // Sent back while the key is being forwarded: same id, or same type.
        wxCommandEvent sameId(wxEVT_MENU, 7);
        echoById = m_forwarder.ProcessEvent(sameId, other);
        wxKeyEvent sameType(wxEVT_KEY_DOWN);
        // Id 9 differs from the outer key's 7, leaving only the type in common, while sameId
        // shares only the id.
        sameType.SetId(9);
        echoByType = m_forwarder.ProcessEvent(sameType, other);
    });
    wxKeyEvent key(wxEVT_KEY_DOWN);
    // A wxKeyEvent built from a type alone has id 0, which the forwarder refuses.
    key.SetId(7);
    EXPECT_TRUE(m_forwarder.ProcessEvent(key, m_target));
    EXPECT_EQ(1, keys);
    EXPECT_FALSE(echoById);
    EXPECT_FALSE(echoByType);
    // After forwarding the same event passes again.
    EXPECT_TRUE(m_forwarder.ProcessEvent(key, m_target));
    EXPECT_EQ(2, keys);
}

TEST_F(ProcessEventHandler, ResultIsWhetherTheTargetHandledIt) {
    // Skip() marks the event as not handled, so the answer is false although this handler ran.
    m_target->Bind(wxEVT_MENU, [](wxCommandEvent& event) { event.Skip(); });
    wxCommandEvent menu(wxEVT_MENU, 20);
    EXPECT_FALSE(m_forwarder.ProcessEvent(menu, m_target));
    // An event with id 0 is never forwarded.
    int updates = 0;
    m_target->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ++updates; });
    wxUpdateUIEvent zero(0);
    EXPECT_FALSE(m_forwarder.ProcessEvent(zero, m_target));
    EXPECT_EQ(0, updates);
    wxUpdateUIEvent update(21);
    EXPECT_TRUE(m_forwarder.ProcessEvent(update, m_target));
    EXPECT_EQ(1, updates);
    m_forwarder.SetEvent(wxEVT_UPDATE_UI, false);
    EXPECT_FALSE(m_forwarder.ProcessEvent(update, m_target));
    EXPECT_EQ(1, updates);
}

TEST_F(ProcessEventHandler, ButtonClicksOnlyWhenEnabledOrForced) {
    int clicks = 0;
    m_target->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    wxCommandEvent click(wxEVT_BUTTON, 30);
    EXPECT_FALSE(m_forwarder.ProcessEvent(click, m_target));
    EXPECT_EQ(0, clicks);
    // The third argument forces this one call through while wxEVT_BUTTON is still disabled, taking
    // clicks from 0 to 1.
    EXPECT_TRUE(m_forwarder.ProcessEvent(click, m_target, true));
    EXPECT_EQ(1, clicks);
    m_forwarder.SetEvent(wxEVT_BUTTON, true);
    EXPECT_TRUE(m_forwarder.ProcessEvent(click, m_target));
    EXPECT_EQ(2, clicks);
}

TEST_F(ProcessEventHandler, NullTargetDoesNothing) {
    wxCommandEvent menu(wxEVT_MENU, 40);
    EXPECT_FALSE(m_forwarder.ProcessEvent(menu, nullptr));
    // Unlike ProcessEvent, PostEvent answers true even without a target, so its result does not
    // tell whether anything was queued.
    EXPECT_TRUE(m_forwarder.PostEvent(menu, nullptr));
    EXPECT_FALSE(m_forwarder.ProcessEvent(menu, nullptr, true));
    EXPECT_TRUE(m_forwarder.PostEvent(menu, nullptr, true));
}

TEST_F(ProcessEventHandler, PostedCopiesStayAtTheTarget) {
    int atTarget = 0, atParent = 0;
    m_target->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        ++atTarget;
        // A skipped command event normally climbs to the parent window; without this, atParent
        // would stay 0 for any event and prove nothing.
        event.Skip();
    });
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++atParent; });
    wxCommandEvent menu(wxEVT_MENU, 50);
    EXPECT_TRUE(m_forwarder.PostEvent(menu, m_target));
    // Refused ones still answer true, and queue nothing.
    wxCommandEvent click(wxEVT_BUTTON, 51);
    EXPECT_TRUE(m_forwarder.PostEvent(click, m_target));
    EXPECT_EQ(0, atTarget);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(1, atTarget);
    EXPECT_EQ(0, atParent);
    // The original still travels on when processed directly.
    m_target->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(1, atParent);
}

} // namespace
