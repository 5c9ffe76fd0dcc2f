// Modal frames: end codes of the buttons, the Escape key and the close box,
// validation, update-UI during a run, what a run disables and re-enables,
// destruction, and the resource handler.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/log.h>
#include <wx/validate.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/ModalFrame.h"
#include "slv/skin/SkinFixture.h"

using namespace graphics::components;

namespace {

// Accepts while its flag says so; counts the transfers.
class CFlagValidator : public wxValidator {
public:
    CFlagValidator(bool* ok, int* transfers) : m_ok(ok), m_transfers(transfers) {}
    wxObject* Clone() const override { return new CFlagValidator(m_ok, m_transfers); }
    bool Validate(wxWindow*) override { return *m_ok; }
    bool TransferFromWindow() override {
        ++*m_transfers;
        return true;
    }
    bool TransferToWindow() override { return true; }

private:
    bool* m_ok;
    int* m_transfers;
};

// A modal frame with OK, Cancel and Apply buttons on a panel, and a text field
// with a validator below the panel.
class CDialogFrame {
public:
    explicit CDialogFrame(wxWindow* parent = nullptr, bool withCancel = true) {
        frame = new CModalFrame(parent, wxID_ANY, "modal", wxPoint(80, 80), wxSize(300, 200));
        auto* panel = new wxPanel(frame);
        auto* text = new wxTextCtrl(panel, wxID_ANY, "text", wxPoint(5, 5));
        text->SetValidator(CFlagValidator(&valid, &transfers));
        ok = new wxButton(panel, wxID_OK, "OK", wxPoint(5, 50));
        if (withCancel) cancel = new wxButton(panel, wxID_CANCEL, "Cancel", wxPoint(100, 50));
        apply = new wxButton(panel, wxID_APPLY, "Apply", wxPoint(200, 50));
    }
    ~CDialogFrame() {
        if (!destroyed) delete frame;
    }
    CDialogFrame(CDialogFrame const&) = delete;
    CDialogFrame& operator=(CDialogFrame const&) = delete;

    static void Click(wxButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Whether the key went on (was skipped).
    bool PressEscape() {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(key);
        return key.GetSkipped();
    }

    CModalFrame* frame;
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    wxButton* apply = nullptr;
    bool valid = true;
    int transfers = 0;
    bool destroyed = false;
};

// Runs the frame modally; the steps run one after the other inside the run,
// each once the previous has returned true (polled every 10 ms). A run still
// going after five seconds is ended with -99.
int RunModal(CModalFrame* frame, std::vector<std::function<bool()>> steps) {
    size_t next = 0;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (std::chrono::steady_clock::now() > deadline) {
            timer.Stop();
            frame->SetReturnCode(-99);
            return;
        }
        if (next < steps.size() && steps[next]()) ++next;
    });
    timer.Start(10);
    int code = frame->ShowModal();
    timer.Stop();
    EXPECT_EQ(steps.size(), next) << "not every step ran";
    return code;
}

// Counts the errors and warnings logged while it is the active log target.
class CLogCatcher : public wxLog {
public:
    CLogCatcher() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogCatcher() override { wxLog::SetActiveTarget(m_previous); }
    int problems = 0;

protected:
    void DoLogTextAtLevel(wxLogLevel level, wxString const&) override {
        if (level <= wxLOG_Warning) ++problems;
    }

private:
    wxLog* m_previous;
};

bool Once(std::function<void()> const& step) {
    step();
    return true;
}

// ------------------------------------------------------------------ end codes

TEST(ModalFrame, OkReturnsItsIdOnlyWhenValidationPasses) {
    CDialogFrame dialog;
    EXPECT_FALSE(dialog.frame->IsShown());
    EXPECT_FALSE(dialog.frame->IsModal());
    dialog.valid = false;
    int code = RunModal(dialog.frame, {[&] { return Once([&] {
                                                EXPECT_TRUE(dialog.frame->IsModal());
                                                CDialogFrame::Click(dialog.ok);
                                            }); },
                                       [&] { return Once([&] {
                                                // Still open, nothing transferred.
                                                EXPECT_TRUE(dialog.frame->IsShown());
                                                EXPECT_EQ(0, dialog.transfers);
                                                dialog.valid = true;
                                                CDialogFrame::Click(dialog.ok);
                                            }); }});
    EXPECT_EQ(wxID_OK, code);
    EXPECT_EQ(5100, code);
    EXPECT_EQ(1, dialog.transfers);
    EXPECT_FALSE(dialog.frame->IsShown());
    EXPECT_FALSE(dialog.frame->IsModal());
}

TEST(ModalFrame, ApplyTransfersAndGoesOn) {
    CDialogFrame dialog;
    int code = RunModal(dialog.frame, {[&] { return Once([&] { CDialogFrame::Click(dialog.apply); }); },
                                       [&] { return Once([&] {
                                                EXPECT_TRUE(dialog.frame->IsShown());
                                                EXPECT_EQ(1, dialog.transfers);
                                                dialog.valid = false;
                                                CDialogFrame::Click(dialog.apply);
                                                EXPECT_EQ(1, dialog.transfers);
                                                CDialogFrame::Click(dialog.cancel);
                                            }); }});
    EXPECT_EQ(wxID_CANCEL, code);
}

TEST(ModalFrame, EscapeNeedsAnEnabledShownCancelButton) {
    CDialogFrame dialog;
    bool skipped = false;
    int code = RunModal(dialog.frame, {[&] { return Once([&] { skipped = dialog.PressEscape(); }); }});
    EXPECT_FALSE(skipped);
    EXPECT_EQ(5101, code);

    // Hidden, disabled or missing: the key goes on and the run with it.
    for (int variant = 0; variant < 3; ++variant) {
        CDialogFrame other(nullptr, variant != 2);
        if (variant == 0) other.cancel->Hide();
        if (variant == 1) other.cancel->Disable();
        code = RunModal(other.frame, {[&] { return Once([&] {
                                             EXPECT_TRUE(other.PressEscape()) << variant;
                                             EXPECT_TRUE(other.frame->IsShown()) << variant;
                                         }); },
                                      [&] { return Once([&] { other.frame->EndModal(7); }); }});
        EXPECT_EQ(7, code) << variant;
    }
    // Other keys always go on.
    CDialogFrame last;
    code = RunModal(last.frame, {[&] { return Once([&] {
                                      wxKeyEvent key(wxEVT_CHAR_HOOK);
                                      key.m_keyCode = 'A';
                                      last.frame->GetEventHandler()->ProcessEvent(key);
                                      EXPECT_TRUE(key.GetSkipped());
                                      last.frame->EndDialog(3);
                                  }); }});
    EXPECT_EQ(3, code);
}

TEST(ModalFrame, TheCloseBoxEndsWithMinusOneAndKeepsTheFrame) {
    CDialogFrame dialog;
    int code = RunModal(dialog.frame, {[&] { return Once([&] { dialog.frame->Close(); }); }});
    EXPECT_EQ(-1, code);
    EXPECT_FALSE(dialog.frame->IsShown());
    // The object survives the run: it can run again, from -1.
    int seen = 0;
    code = RunModal(dialog.frame, {[&] { return Once([&] {
                                        seen = dialog.frame->GetReturnCode();
                                        dialog.frame->SetReturnCode(12);
                                    }); }});
    EXPECT_EQ(-1, seen);
    EXPECT_EQ(12, code);
    code = RunModal(dialog.frame, {[&] { return Once([&] {
                                        seen = dialog.frame->GetReturnCode();
                                        dialog.frame->Show(false);
                                    }); }});
    EXPECT_EQ(-1, seen);
    EXPECT_EQ(-1, code);
}

TEST(ModalFrame, VetoedCloseStoresNothing) {
    CDialogFrame dialog;
    bool veto = true;
    dialog.frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        if (veto && event.CanVeto()) event.Veto();
        else event.Skip();
    });
    int code = RunModal(dialog.frame, {[&] { return Once([&] {
                                            dialog.frame->EndModal(4);
                                            CDialogFrame::Click(dialog.ok);
                                            EXPECT_TRUE(dialog.frame->IsShown());
                                            EXPECT_EQ(-1, dialog.frame->GetReturnCode());
                                            veto = false;
                                            dialog.frame->EndModal(4);
                                        }); }});
    EXPECT_EQ(4, code);
}

TEST(ModalFrame, OutsideARunEndDialogOnlyHides) {
    CDialogFrame dialog;
    dialog.frame->Show();
    dialog.frame->EndDialog(wxID_OK);
    EXPECT_FALSE(dialog.frame->IsShown());
    dialog.frame->Show();
    dialog.frame->AcceptAndClose();
    EXPECT_FALSE(dialog.frame->IsShown());
    EXPECT_EQ(1, dialog.transfers);
}

TEST(ModalFrame, UpdateUiRunsDuringTheRun) {
    CDialogFrame dialog;
    int updates = 0;
    dialog.frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& event) {
        ++updates;
        event.Enable(true);
    }, wxID_APPLY);
    int code = RunModal(dialog.frame, {[&] { return updates > 0; },
                                       [&] { return Once([&] { dialog.frame->EndModal(9); }); }});
    EXPECT_EQ(9, code);
    EXPECT_GT(updates, 0);
}

// ------------------------------------------------------------------ disabling

TEST(ModalFrame, RunsReEnableExactlyWhatTheyDisabled) {
    wxFrame* enabled = new wxFrame(nullptr, wxID_ANY, "enabled", wxPoint(10, 10), wxSize(100, 80));
    wxFrame* disabled = new wxFrame(nullptr, wxID_ANY, "disabled", wxPoint(20, 20), wxSize(100, 80));
    enabled->Show();
    disabled->Show();
    disabled->Disable();
    CDialogFrame outer;
    CDialogFrame inner(outer.frame);
    int innerCode = 0;
    int code = RunModal(outer.frame, {[&] { return Once([&] {
                                           EXPECT_FALSE(enabled->IsEnabled());
                                           EXPECT_FALSE(disabled->IsEnabled());
                                           EXPECT_TRUE(outer.frame->IsEnabled());
                                           innerCode = RunModal(inner.frame, {[&] { return Once([&] {
                                                                                   EXPECT_FALSE(outer.frame->IsEnabled());
                                                                                   EXPECT_FALSE(enabled->IsEnabled());
                                                                                   CDialogFrame::Click(inner.cancel);
                                                                               }); }});
                                           // The outer run is modal still.
                                           EXPECT_TRUE(outer.frame->IsEnabled());
                                           EXPECT_FALSE(enabled->IsEnabled());
                                           EXPECT_FALSE(disabled->IsEnabled());
                                           CDialogFrame::Click(outer.ok);
                                       }); }});
    EXPECT_EQ(wxID_CANCEL, innerCode);
    EXPECT_EQ(wxID_OK, code);
    EXPECT_TRUE(enabled->IsEnabled());
    EXPECT_FALSE(disabled->IsEnabled());
    delete enabled;
    delete disabled;
}

// ------------------------------------------------------------------ stacking

TEST(ModalFrame, ADialogOpenedDuringTheRunStaysInFrontOfTheFrame) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    skintest::CPointerLock lock;
    CDialogFrame outer;
    // The keyboard is asked for again every two seconds until the window has
    // it; the event loop runs meanwhile, so that the window is mapped and
    // takes the focus it is handed.
    auto active = [](wxTopLevelWindow* window, std::chrono::steady_clock::time_point& asked) {
        if (!window->IsShownOnScreen()) return false;
        if (window->IsActive()) return true;
        auto const now = std::chrono::steady_clock::now();
        unsigned long const xid = skintest::XWindowOf(window);
        if (xid != 0 && now - asked >= std::chrono::seconds(2)) {
            graphicstest::runTool({"xdotool", "windowfocus", std::to_string(xid)}, 30);
            asked = now;
        }
        return false;
    };
    std::chrono::steady_clock::time_point askedFrame, askedDialog;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
    bool inFront = false;
    bool looked = false;
    int stage = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWakeUpIdle();
        if (late()) {
            timer.Stop();
            outer.frame->SetReturnCode(-99);
        } else if (stage == 0) {
            if (active(outer.frame, askedFrame)) stage = 1;
        } else if (stage < 30) {
            // Idle time while the frame is active; should it lose the
            // keyboard meanwhile, it is asked for again.
            stage = outer.frame->IsActive() ? stage + 1 : 0;
        } else if (stage == 30) {
            // The frame was in front and active; now a dialog opens over it
            // and takes the focus.
            stage = 31;
            wxDialog dialog(outer.frame, wxID_ANY, "over", wxPoint(120, 120), wxSize(150, 100));
            int rounds = 0;
            wxTimer inner;
            inner.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                wxWakeUpIdle();
                if (late()) {
                    dialog.EndModal(wxID_CANCEL);
                } else if (rounds == 0) {
                    if (active(&dialog, askedDialog)) rounds = 1;
                } else if (++rounds > 30) {
                    // Idle time enough for the frame to come back on top if it would.
                    wxRect const rect = dialog.GetScreenRect();
                    graphicstest::runTool({"xdotool", "mousemove", "--sync", std::to_string(rect.x + rect.width / 2),
                                           std::to_string(rect.y + rect.height / 2)});
                    unsigned long const top = skintest::TopWindowUnderPointer();
                    // Only the frame or the dialog there tells; anything else
                    // (the pointer not there yet) is looked at again.
                    if (top == skintest::XWindowOf(&dialog) || top == skintest::XWindowOf(outer.frame)) {
                        inFront = top == skintest::XWindowOf(&dialog);
                        looked = true;
                        dialog.EndModal(wxID_OK);
                    } else {
                        rounds = 0;
                    }
                }
            });
            inner.Start(10);
            dialog.ShowModal();
            inner.Stop();
            timer.Stop();
            CDialogFrame::Click(outer.ok);
        }
    });
    timer.Start(10);
    EXPECT_EQ(wxID_OK, outer.frame->ShowModal());
    timer.Stop();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(inFront);
}

TEST(ModalFrame, DestroyAfterTheRunRemovesTheFrame) {
    auto dialog = std::make_unique<CDialogFrame>();
    CModalFrame* frame = dialog->frame;
    // Destroy during the run only hides.
    int code = RunModal(frame, {[&] { return Once([&] { frame->Destroy(); }); }});
    EXPECT_EQ(-1, code);
    EXPECT_NE(wxTopLevelWindows.end(), std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame));
    EXPECT_TRUE(frame->Destroy());
    dialog->destroyed = true;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) != wxTopLevelWindows.end() &&
           std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
    }
    EXPECT_EQ(wxTopLevelWindows.end(), std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame));
}

// ------------------------------------------------------------------ run state

TEST(ModalFrame, RunStateData) {
    auto data = zuvo::newObj<CDialogModalData>(nullptr);
    EXPECT_EQ(-1, data->GetResult());
    EXPECT_FALSE(data->HasExited());
    EXPECT_TRUE(data->GetMessageListener().isNull());
    EXPECT_EQ(nullptr, data->GetMessageListenerObject());
    data->SetResult(5);
    EXPECT_EQ(5, data->GetResult());
    EXPECT_TRUE(data->HasExited());
    // An exited run's loop returns at once.
    data->RunLoop();
    auto other = zuvo::newObj<CDialogModalData>(nullptr);
    other->ExitLoop();
    EXPECT_TRUE(other->HasExited());
    EXPECT_EQ(-1, other->GetResult());
}

// ------------------------------------------------------------------ resources

TEST(ModalFrameResource, SubclassMatchesWithExactCaseOnly) {
    wxXmlResource resources;
    auto* handler = new CModalFrameXmlHandler();
    resources.AddHandler(handler);
    struct SCase {
        char const* className;
        char const* subclass;
        bool handled;
    };
    for (SCase const& c : {SCase{"wxFrame", "CModalFrame", true}, SCase{"wxFrame", "cmodalframe", false},
                           SCase{"wxFrame", "CMODALFRAME", false}, SCase{"wxFrame", nullptr, false},
                           SCase{"wxDialog", "CModalFrame", false}}) {
        wxXmlNode node(wxXML_ELEMENT_NODE, "object");
        node.AddAttribute("class", c.className);
        if (c.subclass != nullptr) node.AddAttribute("subclass", c.subclass);
        EXPECT_EQ(c.handled, handler->CanHandle(&node)) << c.className << " " << (c.subclass ? c.subclass : "-");
    }
}

TEST(ModalFrameResource, BuildsAModalFrameWithItsChildren) {
    wxXmlResource resources;
    resources.InsertHandler(new CModalFrameXmlHandler());
    resources.InitAllHandlers();
    char const* text =
        "<?xml version=\"1.0\"?>"
        "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
        "<object class=\"wxFrame\" name=\"dialog\" subclass=\"CModalFrame\">"
        "<title>Edit</title><style>wxCAPTION|wxTHICK_FRAME|wxDIALOG_MODAL|wxCLOSE_BOX</style>"
        "<size>200,100</size><centered>1</centered>"
        "<object class=\"wxButton\" name=\"wxID_OK\"><label>OK</label></object>"
        "</object></resource>";
    wxStringInputStream stream(text);
    auto* document = new wxXmlDocument(stream);
    ASSERT_TRUE(document->IsOk());
    ASSERT_TRUE(resources.LoadDocument(document, "frames"));
    wxObject* object = nullptr;
    {
        // The old style names are known (those wxWidgets dropped count as 0).
        CLogCatcher log;
        object = resources.LoadObject(nullptr, "dialog", "wxFrame");
        wxLog::FlushActive();
        EXPECT_EQ(0, log.problems);
    }
    auto* frame = dynamic_cast<CModalFrame*>(object);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(wxString("Edit"), frame->GetTitle());
    EXPECT_TRUE(frame->HasFlag(wxCAPTION));
    EXPECT_TRUE(frame->HasFlag(wxCLOSE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxTAB_TRAVERSAL));
    EXPECT_EQ(wxSize(200, 100), frame->GetClientSize());
    EXPECT_NE(nullptr, wxDynamicCast(frame->FindWindow(wxID_OK), wxButton));
    EXPECT_EQ(wxID_OK, frame->GetAffirmativeId());
    EXPECT_EQ(wxID_CANCEL, frame->GetEscapeId());
    // The button protocol holds for a frame from resources too.
    int code = RunModal(frame, {[&] { return Once([&] {
                                     CDialogFrame::Click(wxStaticCast(frame->FindWindow(wxID_OK), wxButton));
                                 }); }});
    EXPECT_EQ(wxID_OK, code);
    delete frame;
}

} // namespace
