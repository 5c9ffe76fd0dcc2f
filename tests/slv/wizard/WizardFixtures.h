// Fixtures of the wizard tests: a small window variant that records what the
// core asks of it, pages that record their hooks, a dialog hook that answers
// questions, messages and file dialogs, and a host that notes the status
// windows shown while the commands work.
#ifndef TESTS_SLV_WIZARD_WIZARDFIXTURES_H
#define TESTS_SLV_WIZARD_WIZARDFIXTURES_H

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "slv/AppWindowHost.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "slv/wizard/Wizard.h"
#include "slv/wizard/WizardPage.h"
#include "wxutil/locale/packs.h"

namespace wizardtest {

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

inline wxFileName Name(std::string const& path) {
    return wxFileName(wxString::FromUTF8(path));
}

using Log = std::vector<std::string>;

// The configuration file of this process, emptied.
inline std::string ConfigPath() {
    return packtest::scratchFolder() + "/wizard.ini";
}

inline void ResetConfig() {
    std::remove(ConfigPath().c_str());
    delete wxConfigBase::Set(new wxFileConfig("WizardTestApp", wxEmptyString, wxString::FromUTF8(ConfigPath()),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

// A page that writes each hook call into the log as "<name>.<hook>".
class CRecordingPage : public slv::CWizardPage {
public:
    CRecordingPage(wxWindow* parent, std::string name, Log* log, wxString topic = "slv_editor")
        : CWizardPage(parent, wxID_ANY), name(std::move(name)), topic(std::move(topic)), m_log(log) {}

    bool PageLeaveOk(slv::CProject* project, int from, int to) override {
        Note("PageLeaveOk(" + std::to_string(from) + "," + std::to_string(to) + (project ? ",p)" : ",-)"));
        return leaveOk;
    }
    bool PageEnterOk(slv::CProject* project, int from, int to) override {
        Note("PageEnterOk(" + std::to_string(from) + "," + std::to_string(to) + (project ? ",p)" : ",-)"));
        return enterOk;
    }
    void WriteToProject(slv::CProject* project) override {
        Note("WriteToProject");
        if (onWrite) onWrite(project);
    }
    void ReadFromProject(slv::CProject*) override { Note("ReadFromProject"); }
    void ReadData(wxWindow*) override { Note("ReadData"); }
    void WriteData(wxWindow*) override { Note("WriteData"); }
    void UpdateControls() override { Note("UpdateControls"); }
    void EnterPage() override { Note("EnterPage"); }
    void LeavePage() override { Note("LeavePage"); }
    wxString GetTopicId() override { return topic; }

    std::string name;
    wxString topic;
    bool leaveOk = true;
    bool enterOk = true;
    std::function<void(slv::CProject*)> onWrite;

private:
    void Note(std::string const& what) {
        if (m_log) m_log->push_back(name + "." + what);
    }
    Log* m_log;
};

// The small window variant: a frame with a panel as the wizard window.
class CTestWizard : public slv::CWizard {
public:
    explicit CTestWizard(Log* log) : CWizard(slv::WizardModeStandAlone), m_log(log) {
        frame = new wxFrame(nullptr, wxID_ANY, "wizard test");
        panel = new wxPanel(frame);
        // Dialogs take a shown window for their parent only.
        frame->Show();
    }
    ~CTestWizard() override {
        ClearPages();
        frame->Destroy();
    }

    // A page of the frame, added to the sequence.
    CRecordingPage* Add(std::string const& name, wxString const& topic = "slv_editor") {
        CRecordingPage* page = new CRecordingPage(frame, name, m_log, topic);
        AddPage(page, page, nullptr, -1, wxString::FromUTF8(name), "hint", "subtitle");
        return page;
    }

    wxWindow* GetWizardWindow() override { return panel; }
    zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess*) override { return zuvo::P<slv::IDisc>(); }
    void UpdateWizardPages() override {
        Note("UpdateWizardPages");
        if (rebuild) rebuild();
    }
    void UpdateFrameLabel() override { Note("UpdateFrameLabel"); }
    void UpdateControls() override { Note("UpdateControls"); }
    void ShowHelpTopic(wxString const& topic) override { Note("help:" + utf8(topic)); }
    bool QuitWizard() override {
        if (!fakeQuit) return CWizard::QuitWizard();
        Note("QuitWizard");
        return false;
    }

    wxFrame* frame;
    wxPanel* panel;
    std::function<void()> rebuild;
    bool fakeQuit = false;

private:
    void Note(std::string const& what) {
        if (m_log) m_log->push_back("wizard." + what);
    }
    Log* m_log;
};

// What a dialog looked like when it was about to be shown.
struct SAsked {
    std::string kind; // "message" or "file"
    std::string caption;
    std::string text;
    std::string filter;
    std::string name;
    long style = 0;
    wxWindow* parent = nullptr;
};

// Answers message dialogs with the queued ids (OK when none is left) and
// file dialogs with the queued paths (an empty path cancels, as does an empty
// queue). Registered for its life; asked questions go into the log too.
class CDialogHook : public wxModalDialogHook {
public:
    explicit CDialogHook(Log* log = nullptr) : m_log(log) { Register(); }
    ~CDialogHook() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        SAsked seen;
        seen.parent = dialog->GetParent();
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            seen.kind = "file";
            seen.caption = utf8(file->GetMessage());
            seen.filter = utf8(file->GetWildcard());
            seen.name = utf8(file->GetFilename());
            seen.style = file->GetWindowStyle();
            asked.push_back(seen);
            if (m_log) m_log->push_back("dialog.file");
            if (paths.empty() || paths.front().empty()) {
                if (!paths.empty()) paths.pop_front();
                return wxID_CANCEL;
            }
            wxString const path = wxString::FromUTF8(paths.front());
            paths.pop_front();
            file->SetPath(path);
            // The toolkit's chooser takes the path in its own time.
            auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (file->GetPath() != path && std::chrono::steady_clock::now() < deadline) {
                wxTheApp->Yield(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return wxID_OK;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            seen.kind = "message";
            seen.caption = utf8(message->GetCaption());
            seen.text = utf8(message->GetMessage());
            seen.style = message->GetMessageDialogStyle();
            asked.push_back(seen);
            if (m_log) m_log->push_back("dialog.message");
            if (answers.empty()) return wxID_OK;
            int const answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::vector<SAsked> asked;
    std::deque<int> answers;
    std::deque<std::string> paths;

private:
    Log* m_log;
};

// The text and picture of a status window seen while a command worked.
struct SStatus {
    std::string text;
    std::string bitmap; // the skin picture it shows, or "?"
    wxWindow* parent = nullptr;
};

inline bool SameBitmap(wxBitmap const& a, wxBitmap const* b) {
    if (b == nullptr || !a.IsOk() || !b->IsOk() || a.GetSize() != b->GetSize()) return false;
    wxImage const x = a.ConvertToImage();
    wxImage const y = b->ConvertToImage();
    return std::equal(x.GetData(), x.GetData() + x.GetWidth() * x.GetHeight() * 3, y.GetData());
}

// The application seam with a main window of the test's own; whenever the
// commands dispatch events it notes the status windows that are open.
class CStatusHost : public slv::IAppWindowHost {
public:
    CStatusHost() : main(new wxFrame(nullptr, wxID_ANY, "main")) { slv::SetAppWindowHost(this); }
    ~CStatusHost() override {
        slv::SetAppWindowHost(nullptr);
        main->Destroy();
    }
    wxWindow* GetMainWindow() override { return main; }
    void ProcessMessages() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* frame = dynamic_cast<slv::CStatusFrame*>(window);
            if (frame == nullptr) continue;
            SStatus status;
            status.parent = frame->GetParent();
            if (auto* label = wxDynamicCast(frame->FindWindow(XRCID("StatusLabel")), wxStaticText))
                status.text = utf8(label->GetLabel());
            status.bitmap = "?";
            if (auto* picture = wxDynamicCast(frame->FindWindow(XRCID("StatusBitmap")), wxStaticBitmap)) {
                for (char const* name : {"24x24_Open.png", "24x24_Save.png"})
                    if (SameBitmap(picture->GetBitmap(), slv::CSkinManager::Get()->GetBitmap(name, true)))
                        status.bitmap = name;
            }
            seen.push_back(status);
        }
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }

    wxFrame* main;
    std::vector<SStatus> seen;
};

// Status windows still open.
inline int OpenStatusWindows() {
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<slv::CStatusFrame*>(window) != nullptr) ++count;
    return count;
}

} // namespace wizardtest

#endif
