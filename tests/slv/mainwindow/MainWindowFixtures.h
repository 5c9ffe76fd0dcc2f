// Fixtures of the main window's tests: the window itself (with a notebook
// that notes what its pages looked like when they were deleted), pages that
// record their hooks, a dialog hook that also answers the drive choice, the
// internet services' stand-in, a disc access stand-in and the recording
// xdg-open.
#ifndef TESTS_SLV_MAINWINDOW_MAINWINDOWFIXTURES_H
#define TESTS_SLV_MAINWINDOW_MAINWINDOWFIXTURES_H

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "freedb/FreeDBDiscInfo.h"
#include "slv/FakeDisc.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/document/Document.h"
#include "slv/editor/EditorFrame.h"
#include "slv/format/DocumentFormat.h"
#include "slv/format/FormatsManager.h"
#include "slv/format/SheetFormat.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/project/Project.h"
#include "slv/wizard/SelectDriveDialog.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardFixtures.h"
#include "zuvo/values/StringLocalizer.h"
#include "support/nul_fields.h"

namespace mainwindowtest {

using wizardtest::Log;
using wizardtest::utf8;

// The process's folder (HOME, TMPDIR, help pages inside).
std::string& Root();
// How often the application's main loop was asked to end.
int& ExitRequests();

inline std::string ConfigPath() {
    return Root() + "/mainwindow.ini";
}

inline void ResetConfig() {
    std::remove(ConfigPath().c_str());
    delete wxConfigBase::Set(new wxFileConfig("MainWindowTest", wxEmptyString, wxString::FromUTF8(ConfigPath()),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
}

inline zuvo::String Z(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// A translation of the table localizer while the object lives.
class CTranslation {
public:
    CTranslation(std::string const& key, std::string const& text) : m_key(key) {
        zuvo::IStringLocalizer::getGlobalInstance()->setLocalString(Z(key), Z(text));
    }
    ~CTranslation() { zuvo::IStringLocalizer::getGlobalInstance()->clear(); }

private:
    std::string m_key;
};

// ---------------------------------------------------------------- formats

inline void ClearFormats() {
    slv::CFormatsManager* formats = slv::CFormatsManager::Get();
    while (formats->GetCount() > 0) formats->DeleteFormat(formats->GetItem(0).get());
    formats->SetFileWriter([](int, std::string const&) { return true; });
}

// One A4 sheet with an item of each type.
inline zuvo::P<slv::CDocumentFormat> MakeFormat(std::string const& id, std::vector<slv::ItemType> const& types) {
    zuvo::P<slv::CDocumentFormat> format = zuvo::newObj<slv::CDocumentFormat>();
    format->SetId(wxString::FromUTF8(id));
    format->SetName(wxString::FromUTF8(id));
    format->SetMediaType(slv::MediaTypePaper);
    format->SetSheetCount(1);
    zuvo::P<slv::CSheetFormat> sheet = format->GetSheet(0);
    sheet->SetPaperFormat(wxPAPER_A4);
    sheet->SetWidth(210);
    sheet->SetHeight(297);
    for (slv::ItemType type : types) {
        zuvo::P<slv::CSheetItemFormat> item = slv::CSheetItemFormat::NewInstance(type);
        item->SetLeftDistance(10);
        item->SetTopDistance(10);
        sheet->Add(item.get());
    }
    slv::CFormatsManager::Get()->AddFormat(format.get());
    return format;
}

// The items each target has.
inline std::vector<slv::ItemType> ItemsOf(slv::TargetType target) {
    switch (target) {
    case slv::TargetTypeDVDCase: return {slv::ItemTypeDVDCase};
    case slv::TargetTypeBooklet: return {slv::ItemTypeBooklet};
    case slv::TargetTypeSlimCase: return {slv::ItemTypeSlimCase};
    case slv::TargetTypeJewelCase: return {slv::ItemTypeJewelCaseFront, slv::ItemTypeJewelCaseBack};
    case slv::TargetTypeBluRayCase: return {slv::ItemTypeBluRayCase};
    default: return {slv::ItemTypeDisc};
    }
}

// Marks the targets designed, each with a format of its items.
inline void Design(slv::CProject* project, std::vector<slv::TargetType> const& targets) {
    for (slv::TargetType target : targets) {
        zuvo::P<slv::CDocument> document = project->GetDocument(target);
        static int made = 0;
        document->SetFormat(MakeFormat("f" + std::to_string(++made), ItemsOf(target)).get());
        document->SetDesign(true);
    }
}

// ---------------------------------------------------------------- pages

// A page that also notes its window hooks.
class CHookPage : public wizardtest::CRecordingPage {
public:
    CHookPage(wxWindow* parent, std::string name, Log* log, wxString topic = "slv_editor")
        : CRecordingPage(parent, name, log, topic), m_log(log) {}

    void Init() override { Note("Init"); }
    void ShownPage() override { Note("ShownPage"); }
    void AddToMenuBar(wxMenuBar* bar) override {
        Note("AddToMenuBar");
        bar->Append(new wxMenu(), wxString::FromUTF8("&" + name));
    }
    void AddToToolBar(wxToolBarBase* toolBar) override {
        Note("AddToToolBar");
        toolBar->AddTool(toolId, wxString::FromUTF8(name), *slv::CSkinManager::Get()->GetBitmap("16x16_New.png"),
                         wxString::FromUTF8(name));
    }
    void AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) override {
        Note("AddToAccelerators");
        for (int i = 0; i < accelerators; ++i) entries.emplace_back(wxACCEL_CTRL, 'A' + (i % 26), 20000 + i);
    }

    int toolId = 19000;
    int accelerators = 0;

private:
    void Note(std::string const& what) {
        if (m_log) m_log->push_back(name + "." + what);
    }
    Log* m_log;
};

// A notebook that notes, for each page it deletes, whether the editor page
// had let go of its editor before.
class CRecordingNotebook : public wxNotebook {
public:
    CRecordingNotebook(wxWindow* parent, int id) : wxNotebook(parent, id, wxDefaultPosition, wxSize(100, 100)) {}
    bool DeleteAllPages() override {
        for (size_t i = 0; i < GetPageCount(); ++i) {
            auto* page = dynamic_cast<slv::CEditorPanelItem*>(GetPage(i));
            deleted.push_back(page != nullptr && page->GetEditor() == nullptr);
        }
        return wxNotebook::DeleteAllPages();
    }
    std::vector<bool> deleted;
};

// The main window with access to its fields.
class CMainWindow : public slv::CStandAloneWizard {
public:
    // The notebook is replaced by a recording one.
    CRecordingNotebook* UseRecordingNotebook() {
        wxSizer* sizer = m_notebook->GetContainingSizer();
        if (sizer != nullptr) sizer->Detach(m_notebook);
        m_notebook->Destroy();
        auto* notebook = new CRecordingNotebook(m_frame, ID_NOTEBOOK);
        notebook->Hide();
        notebook->SetImageList(slv::CSkinManager::Get()->GetSmallItemImages());
        m_notebook = notebook;
        return notebook;
    }
    void DropWhatNextPage() { m_whatNextPage = nullptr; }
};

// The window for one test; the frame goes before the wizard.
struct SMainWindow {
    SMainWindow() : wizard(new CMainWindow()) {}
    ~SMainWindow() {
        wizard->SetPageForProcessEvents(nullptr);
        if (slv::CEditorFrame* frame = wizard->GetFrame()) delete frame;
        delete wizard;
        ResetConfig();
    }
    SMainWindow(SMainWindow const&) = delete;
    SMainWindow& operator=(SMainWindow const&) = delete;

    slv::CEditorFrame* frame() { return wizard->GetFrame(); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < wizard->GetPageInfoCount(); ++i) titles.push_back(utf8(wizard->GetPageInfo(i)->title));
        return titles;
    }
    std::vector<std::string> Tabs() {
        std::vector<std::string> tabs;
        wxNotebook* notebook = wizard->GetNotebook();
        for (size_t i = 0; i < notebook->GetPageCount(); ++i) tabs.push_back(utf8(notebook->GetPageText(i)));
        return tabs;
    }

    CMainWindow* wizard;
};

// ---------------------------------------------------------------- menus and tools

// Entries as "id label" ("-" for a separator).
inline std::vector<std::string> MenuEntries(wxMenu* menu) {
    std::vector<std::string> entries;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) entries.push_back("-");
        else entries.push_back(std::to_string(item->GetId()) + " " + utf8(item->GetItemLabel()));
    }
    return entries;
}

inline std::vector<std::string> MenuTitles(wxMenuBar* bar) {
    std::vector<std::string> titles;
    if (bar == nullptr) return titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(utf8(bar->GetMenuLabel(i)));
    return titles;
}

// Tools as "id short-help" ("-" for a separator).
inline std::vector<std::string> Tools(wxToolBarBase* toolBar) {
    std::vector<std::string> tools;
    for (size_t i = 0; i < toolBar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = toolBar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator()) tools.push_back("-");
        else tools.push_back(std::to_string(tool->GetId()) + " " + utf8(tool->GetShortHelp()));
    }
    return tools;
}

// ---------------------------------------------------------------- xdg-open

// A fresh folder for the recording xdg-open's calls.
inline std::string RecordOpens() {
    static int count = 0;
    std::string const folder = Root() + "/opens/" + std::to_string(++count);
    std::filesystem::create_directories(folder);
    setenv("XDG_OPEN_RECORDS", folder.c_str(), 1);
    return folder;
}

// The calls recorded, each as its arguments; waits up to timeout ms for count.
inline std::vector<std::vector<std::string>> Opens(std::string const& folder, size_t count, int timeout = 5000) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    std::vector<std::vector<std::string>> calls;
    for (;;) {
        calls.clear();
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            std::string const name = entry.path().filename().string();
            if (name.rfind("open.", 0) != 0 || name.find(".part") != std::string::npos) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            calls.push_back(testsupport::nulFields(bytes));
        }
        if (calls.size() >= count || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return calls;
}

inline bool EndsWith(std::string const& text, std::string const& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---------------------------------------------------------------- the disc

// A drive whose disc appears after a number of looks.
class CFakeDrive : public zuvo::CObject, public slv::IDrive {
public:
    CFakeDrive(std::string name, std::string path, int emptyLooks)
        : name(std::move(name)), path(std::move(path)), emptyLooks(emptyLooks) {}
    zuvo::P<slv::IDisc> GetDisc() override {
        ++looks;
        if (emptyLooks >= 0 && looks > emptyLooks) {
            if (disc.isNull()) disc = zuvo::newObj<slvtest::CPlainDisc>(true, "album");
            return disc;
        }
        return zuvo::P<slv::IDisc>();
    }
    wxString GetPath() override { return wxString::FromUTF8(path); }
    wxString GetDisplayPath() override { return wxString::FromUTF8(path + " (shown)"); }
    wxString GetDisplayName() override { return wxString::FromUTF8(name); }

    std::string name;
    std::string path;
    // Looks without a disc before one is there; negative: never.
    int emptyLooks;
    int looks = 0;
    zuvo::P<slv::IDisc> disc;
};

class CFakeDiscAccess : public zuvo::CObject, public slv::IDiscAccess {
public:
    int GetDriveCount() override { return static_cast<int>(drives.size()); }
    zuvo::P<slv::IDrive> GetDrive(int index) override {
        if (index < 0 || index >= GetDriveCount()) {
            ADD_FAILURE() << "drive index " << index << " out of range";
            return zuvo::P<slv::IDrive>();
        }
        return drives[static_cast<size_t>(index)];
    }
    zuvo::P<slv::IDrive> GetDriveByPath(wxString const&) override { return zuvo::P<slv::IDrive>(); }
    void Reset() override {}

    std::vector<zuvo::P<CFakeDrive>> drives;
};

// The wizard's hook, also answering the drive choice: the listed names are
// noted and the answer given with the selection as it stands.
class CMainDialogHook : public wizardtest::CDialogHook {
public:
    explicit CMainDialogHook(Log* log = nullptr) : CDialogHook(log) {}
    int Enter(wxDialog* dialog) override {
        if (auto* drives = dynamic_cast<slv::CSelectDriveDialog*>(dialog)) {
            wxComboBox* combo = drives->GetDrivesCombo();
            listed.clear();
            for (unsigned i = 0; i < combo->GetCount(); ++i) listed.push_back(utf8(combo->GetString(i)));
            selected = combo->GetSelection();
            ++driveDialogs;
            return driveAnswer;
        }
        return CDialogHook::Enter(dialog);
    }

    std::vector<std::string> listed;
    int selected = -2;
    int driveDialogs = 0;
    int driveAnswer = wxID_OK;
};

} // namespace mainwindowtest

#endif
