// Fixtures of the content page tests: a small wizard on the core that hands
// out a fixture disc and records help topics and modified marks, a dialog
// hook that answers message boxes and lets a test act inside other modal
// dialogs, and a host that notes the status windows at every dispatch.
#ifndef TESTS_SLV_CONTENTPAGE_PAGEFIXTURES_H
#define TESTS_SLV_CONTENTPAGE_PAGEFIXTURES_H

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "slv/AppWindowHost.h"
#include "slv/DiscAccess.h"
#include "slv/StatusFrame.h"
#include "slv/wizard/Wizard.h"
#include "support/temp_folder.h"

namespace pagetest {

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

// The process's scratch folder, removed when the process ends.
inline std::string const& ScratchFolder() {
    static testsupport::CTempFolder const folder("contentpage");
    return folder.path();
}

inline std::string ConfigPath() {
    return ScratchFolder() + "/page.ini";
}

// An empty configuration file for this process.
inline void ResetConfig() {
    std::remove(ConfigPath().c_str());
    delete wxConfigBase::Set(new wxFileConfig("ContentPageTestApp", wxEmptyString, wxString::FromUTF8(ConfigPath()),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

// Dispatches events for a while, or until the condition holds.
inline bool SpinUntil(std::function<bool()> const& done, int milliseconds = 3000) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The wizard's core with a frame: hands out the disc it was given and notes
// what the page asks of it.
class CPageWizard : public slv::CWizard {
public:
    CPageWizard() : CWizard(slv::WizardModeStandAlone) {
        frame = new wxFrame(nullptr, wxID_ANY, "content page test", wxDefaultPosition, wxSize(800, 500));
        frame->Show();
    }
    ~CPageWizard() override {
        ClearPages();
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    wxWindow* GetWizardWindow() override { return frame; }
    zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess* access) override {
        ++discRequests;
        if (access == nullptr) return zuvo::P<slv::IDisc>();
        return disc;
    }
    void ShowHelpTopic(wxString const& topic) override { topics.push_back(utf8(topic)); }
    void SetModified(bool modified) override {
        ++modifiedCalls;
        CWizard::SetModified(modified);
    }
    void UpdateFrameLabel() override {}
    void UpdateControls() override {}
    void UpdateWizardPages() override {}

    wxFrame* frame;
    zuvo::P<slv::IDisc> disc;
    int discRequests = 0;
    std::vector<std::string> topics;
    int modifiedCalls = 0;
};

// A message box as it was about to be shown.
struct SMessage {
    std::string caption;
    std::string text;
    long style = 0;
};

// Answers message boxes with the queued ids (OK, or No for a Yes/No
// question, when none is left) and hands every other dialog to onDialog,
// which may act on it later (CallAfter) and returns wxID_NONE to let it show.
class CDialogHook : public wxModalDialogHook {
public:
    CDialogHook() { Register(); }
    ~CDialogHook() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            SMessage seen;
            seen.caption = utf8(message->GetCaption());
            seen.text = utf8(message->GetMessage());
            seen.style = message->GetMessageDialogStyle();
            messages.push_back(seen);
            if (onMessage) onMessage(seen);
            if (answers.empty()) return (seen.style & wxYES_NO) != 0 ? wxID_NO : wxID_OK;
            int const answer = answers.front();
            answers.pop_front();
            return answer;
        }
        ++dialogs;
        if (onDialog) return onDialog(dialog);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::vector<SMessage> messages;
    std::deque<int> answers;
    std::function<int(wxDialog*)> onDialog;
    std::function<void(SMessage const&)> onMessage;
    int dialogs = 0;
};

// A status window as a dispatch saw it.
struct SStatus {
    std::string text;
    bool shown = false;
};

// Notes the live status windows at every dispatch, then dispatches; an
// optional action runs after each dispatch.
class CStatusHost : public slv::IAppWindowHost {
public:
    CStatusHost() { slv::SetAppWindowHost(this); }
    ~CStatusHost() override { slv::SetAppWindowHost(nullptr); }
    wxWindow* GetMainWindow() override { return wxTheApp->GetTopWindow(); }
    void ProcessMessages() override {
        ++dispatches;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<slv::CStatusFrame*>(window);
            if (frame == nullptr || wxTheApp->IsScheduledForDestruction(window)) continue;
            SStatus status;
            status.shown = frame->IsShown();
            if (auto* label = wxDynamicCast(frame->FindWindow(XRCID("StatusLabel")), wxStaticText))
                status.text = utf8(label->GetLabel());
            if (seen.empty() || seen.back().text != status.text || seen.back().shown != status.shown)
                seen.push_back(status);
        }
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        if (afterDispatch) afterDispatch();
    }

    std::vector<SStatus> seen;
    std::function<void()> afterDispatch;
    int dispatches = 0;
};

// Status windows that are still there and not on their way out.
inline int LiveStatusWindows() {
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<slv::CStatusFrame*>(window) != nullptr && !wxTheApp->IsScheduledForDestruction(window))
            ++count;
    }
    return count;
}

} // namespace pagetest

#endif
