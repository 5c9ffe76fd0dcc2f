// Fixtures of the editor page tests: a wizard with a frame and capabilities,
// items of a format, a dialog hook and event helpers.
#ifndef TESTS_SLV_EDITOR_EDITORFIXTURES_H
#define TESTS_SLV_EDITOR_EDITORFIXTURES_H

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "slv/document/Item.h"
#include "slv/editor/EditorPanel.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/wizard/Wizard.h"
#include "support/temp_folder.h"

namespace editortest {

// The process's scratch folder, removed when the process ends.
inline std::string const& ScratchFolder() {
    static testsupport::CTempFolder const folder("editorpage-test");
    return folder.path();
}

inline std::string ConfigPath() {
    return ScratchFolder() + "/config.ini";
}

inline void ResetConfig() {
    std::remove(ConfigPath().c_str());
    delete wxConfigBase::Set(new wxFileConfig("EditorPageTestApp", wxEmptyString, wxString::FromUTF8(ConfigPath()),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

// Dispatches events until the condition holds or the time is up.
inline bool SpinUntil(std::function<bool()> const& done, int milliseconds = 3000) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void Spin(int milliseconds) {
    SpinUntil([] { return false; }, milliseconds);
}

// A wizard with a shown frame, counting SetModified calls.
class CTestWizard : public slv::CWizard {
public:
    explicit CTestWizard(int caps = 0xff000) : CWizard(slv::WizardModeStandAlone) {
        frame = new wxFrame(nullptr, wxID_ANY, "editor test", wxDefaultPosition, wxSize(900, 650));
        frame->Show();
        SetCaps(caps);
    }
    ~CTestWizard() override {
        ClearPages();
        frame->Destroy();
    }
    wxWindow* GetWizardWindow() override { return frame; }
    zuvo::P<slv::IDisc> GetOpenedDisc(slv::IDiscAccess*) override { return zuvo::P<slv::IDisc>(); }
    void ShowHelpTopic(wxString const& topic) override { topics.push_back(topic); }
    void SetModified(bool modified) override {
        ++modifiedCalls;
        CWizard::SetModified(modified);
    }

    wxFrame* frame;
    std::vector<wxString> topics;
    int modifiedCalls = 0;
};

// An item of the type with its format.
inline zuvo::P<slv::CItem> MakeItem(slv::ItemType type = slv::ItemTypeJewelCaseFront) {
    zuvo::P<slv::CItem> item = zuvo::newObj<slv::CItem>();
    zuvo::P<slv::CSheetItemFormat> format = slv::CSheetItemFormat::NewInstance(type);
    item->SetFormat(format.get());
    return item;
}

// A page in the wizard's frame, set up in the order the wizard uses.
struct SPage {
    CTestWizard wizard;
    slv::CEditorPanel* page;
    explicit SPage(int caps = 0xff000, bool init = true) : wizard(caps) {
        page = new slv::CEditorPanel(slv::ItemTypeJewelCaseFront, wizard.frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        wizard.frame->SetSizer(sizer);
        page->SetDialog(&wizard);
        if (init) page->InitControls();
        wizard.frame->Layout();
    }
    ~SPage() { page->PrepareDestroy(); }
    graphics::components::CEditor* Editor() const { return page->GetEditor(); }
};

// Answers every modal dialog without showing it, noting title and message.
class CDialogAnswers : public wxModalDialogHook {
public:
    std::function<int(wxDialog*)> answer;
    std::vector<wxString> titles;
    std::vector<wxString> messages;
    CDialogAnswers() { Register(); }
    ~CDialogAnswers() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        titles.push_back(dialog->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) messages.push_back(box->GetMessage());
        else messages.push_back(wxString());
        return answer ? answer(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

} // namespace editortest

#endif
