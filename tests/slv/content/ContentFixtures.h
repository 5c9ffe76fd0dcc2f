// Stand-ins of the content tests: discs and disc items that record what they
// are asked, a host application's content provider built as a bare table of
// functions, an application host that looks at the status window whenever
// events are dispatched, and a scratch folder.
#ifndef TESTS_SLV_CONTENT_CONTENTFIXTURES_H
#define TESTS_SLV_CONTENT_CONTENTFIXTURES_H

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "chf/run_program.h"
#include "freedb/FreeDBDiscInfo.h"
#include "slv/AppWindowHost.h"
#include "slv/ContentProvider.h"
#include "slv/DiscAccess.h"
#include "slv/StatusFrame.h"
#include "support/temp_folder.h"
#include "wxutil/WXString.h"

namespace contenttest {

inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}

// ------------------------------------------------------------------ files

// The process's scratch folder, removed when the process ends (or before).
inline std::string const& ScratchRoot() {
    static testsupport::CTempFolder const root("slv-content");
    return root.path();
}

inline void RemoveScratch() {
    if (!ScratchRoot().empty()) testsupport::removeTree(ScratchRoot());
}

// A new empty folder below the scratch folder (the name may be any UTF-8).
inline std::string NewFolder(std::string const& stem) {
    static int counter = 0;
    std::string const path = ScratchRoot() + "/" + std::to_string(++counter) + "-" + stem;
    std::filesystem::create_directories(path);
    return path;
}

inline void WriteFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline wxFileName FileOf(std::string const& path) {
    return wxFileName(wxString::FromUTF8(path.c_str()));
}

// Runs a program found on PATH; its exit status and output.
inline chftest::ProgramResult RunTool(std::vector<std::string> const& args) {
    return chftest::runProgram(args, ScratchRoot());
}

// ------------------------------------------------------------------ call log

// What the stand-ins were asked, in order, shared by all of them.
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// ------------------------------------------------------------------ status window

// The status window of an import as it stands, found among the top-level windows.
struct SStatusView {
    bool exists = false;
    bool shown = false;
    wxWindow* parent = nullptr;
    std::string text;
    bool hasBitmap = false;
    bool progressShown = false;
    bool abortShown = false;
    int range = -1;
    int value = -1;
    // The busy cursor is on.
    bool busy = false;
};

inline slv::CStatusFrame* FindStatusFrame() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (slv::CStatusFrame* frame = dynamic_cast<slv::CStatusFrame*>(window)) return frame;
    }
    return nullptr;
}

inline int StatusFrameCount() {
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<slv::CStatusFrame*>(window) != nullptr) ++count;
    }
    return count;
}

inline SStatusView LookAtStatus() {
    SStatusView view;
    view.busy = wxIsBusy();
    slv::CStatusFrame* frame = FindStatusFrame();
    if (frame == nullptr) return view;
    view.exists = true;
    view.shown = frame->IsShown();
    view.parent = frame->GetParent();
    if (wxStaticText* label = dynamic_cast<wxStaticText*>(frame->FindWindow(XRCID("StatusLabel"))))
        view.text = utf8(label->GetLabel());
    if (wxStaticBitmap* bitmap = dynamic_cast<wxStaticBitmap*>(frame->FindWindow(XRCID("StatusBitmap"))))
        view.hasBitmap = bitmap->GetBitmap().IsOk();
    if (wxGauge* gauge = dynamic_cast<wxGauge*>(frame->FindWindow(XRCID("ProgressBar")))) {
        view.progressShown = gauge->IsShown();
        view.range = gauge->GetRange();
        view.value = gauge->GetValue();
    }
    if (wxButton* abort = dynamic_cast<wxButton*>(frame->FindWindow(XRCID("AbortButton"))))
        view.abortShown = abort->IsShown();
    return view;
}

// The application as the imports see it: a main window of the test's, and a
// dispatch that records the status window as it then stands.
class CRecordingHost : public slv::IAppWindowHost {
public:
    explicit CRecordingHost(wxWindow* main) : m_main(main) { slv::SetAppWindowHost(this); }
    ~CRecordingHost() override { slv::SetAppWindowHost(nullptr); }
    CRecordingHost(CRecordingHost const&) = delete;
    CRecordingHost& operator=(CRecordingHost const&) = delete;

    wxWindow* GetMainWindow() override {
        ++mainAsked;
        return m_main;
    }
    void ProcessMessages() override {
        CallLog().push_back("ProcessMessages");
        dispatches.push_back(LookAtStatus());
    }

    int mainAsked = 0;
    std::vector<SStatusView> dispatches;

private:
    wxWindow* m_main;
};

// ------------------------------------------------------------------ disc

class CFakeDiscItem : public zuvo::CObject, public virtual slv::IDiscItem {
public:
    wxString GetTitle() override { return title; }
    void SetTitle(wxString const& text) override { title = text; }
    wxString GetPerformer() override { return performer; }
    void SetPerformer(wxString const& text) override { performer = text; }
    wxString GetSongwriter() override { return songwriter; }
    void SetSongwriter(wxString const& text) override { songwriter = text; }
    wxString GetComposer() override { return composer; }
    void SetComposer(wxString const& text) override { composer = text; }
    wxString GetArranger() override { return arranger; }
    void SetArranger(wxString const& text) override { arranger = text; }
    wxString GetMessage() override { return message; }
    void SetMessage(wxString const& text) override { message = text; }
    long long GetSize() override { return size; }
    void SetSize(long long value) override { size = value; }
    double GetDuration() override { return duration; }
    void SetDuration(double value) override { duration = value; }
    bool IsFolder() override { return folder; }
    void SetIsFolder(bool value) override { folder = value; }
    wxFileName GetFileName() override { return fileName; }
    void SetFileName(wxFileName const& value) override { fileName = value; }
    bool IsMP3() override { return fileName.IsOk() && fileName.GetExt().CmpNoCase("mp3") == 0; }
    bool IsPlaylist() override { return false; }

    wxString title, performer, songwriter, composer, arranger, message;
    long long size = -1;
    double duration = -1;
    bool folder = false;
    wxFileName fileName;
};

inline zuvo::P<CFakeDiscItem> DiscItem(wxString const& title, std::string const& path = std::string(),
                                       long long size = -1, double duration = -1) {
    zuvo::P<CFakeDiscItem> item = zuvo::newObj<CFakeDiscItem>();
    item->title = title;
    if (!path.empty()) item->fileName = FileOf(path);
    item->size = size;
    item->duration = duration;
    return item;
}

// A disc whose flags and items the test sets; every question goes into the
// call log, and GetItem can fail at one index.
class CFakeDisc : public zuvo::CObject, public virtual slv::IDisc {
public:
    bool IsAudio() override { return Ask("IsAudio", audio); }
    bool IsVideo() override { return Ask("IsVideo", video); }
    bool IsData() override { return Ask("IsData", data); }
    bool IsMP3() override { return Ask("IsMP3", mp3); }
    int GetItemCount() override {
        CallLog().push_back("GetItemCount");
        return static_cast<int>(items.size());
    }
    zuvo::P<slv::IDiscItem> GetItem(int index) override {
        CallLog().push_back("GetItem " + std::to_string(index));
        statusAtItem.push_back(LookAtStatus());
        if (index == failAt) throw wxutil::CWXError("The disc went away");
        return items[static_cast<size_t>(index)].get();
    }
    void LoadItems() override { CallLog().push_back("LoadItems"); }
    bool HasCDText() override { return Ask("HasCDText", false); }
    zuvo::P<freedb::CFreeDBDiscInfo> GetFreeDBDiscInfo() override { return nullptr; }
    wxString GetTitle() override {
        CallLog().push_back("GetTitle");
        return title;
    }
    void SetTitle(wxString const& text) override { title = text; }
    wxString GetPerformer() override {
        CallLog().push_back("GetPerformer");
        return wxString();
    }
    void SetPerformer(wxString const&) override {}
    wxString GetSongwriter() override { return Unasked("GetSongwriter"); }
    void SetSongwriter(wxString const&) override {}
    wxString GetComposer() override { return Unasked("GetComposer"); }
    void SetComposer(wxString const&) override {}
    wxString GetArranger() override { return Unasked("GetArranger"); }
    void SetArranger(wxString const&) override {}
    wxString GetMessage() override { return Unasked("GetMessage"); }
    void SetMessage(wxString const&) override {}

    bool audio = false;
    bool video = false;
    bool data = false;
    bool mp3 = false;
    wxString title;
    std::vector<zuvo::P<CFakeDiscItem>> items;
    int failAt = -1;
    // The status window whenever an item was taken.
    std::vector<SStatusView> statusAtItem;

private:
    bool Ask(char const* name, bool answer) {
        CallLog().push_back(name);
        return answer;
    }
    wxString Unasked(char const* name) {
        CallLog().push_back(name);
        return wxString();
    }
};

// ------------------------------------------------------------------ host provider

// One item as the host describes it; a null text is handed out as null.
struct SHostItem {
    wchar_t const* title = nullptr;
    std::wstring fileName;
    wchar_t const* displayName = nullptr;
    double duration = 0;
    long long size = 0;
};

struct SHostContent {
    unsigned int type = 0;
    wchar_t const* name = L"Host project";
    wchar_t const* title = nullptr;
    wchar_t const* subtitle = nullptr;
    std::vector<SHostItem> items;
    // Items the count claims beyond those there are (asking for them throws).
    int missing = 0;
    // The slots that were called, in order.
    std::vector<int> slots;
    // The status window whenever an item's title was asked for.
    std::vector<SStatusView> statusAtItem;
};

// A provider as a host builds it in its own program: an object whose first
// word points into a table of plain functions, laid out as the interface's
// table of virtual functions. Each function records its slot.
class CHostProvider {
public:
    explicit CHostProvider(SHostContent& content) : m_vtable(&Table().slots[0]), m_content(&content) {}

    slv::IContentProvider* get() { return reinterpret_cast<slv::IContentProvider*>(this); }

private:
    struct STable {
        std::ptrdiff_t offsetToTop;
        std::type_info const* type;
        void* slots[13];
    };

    static SHostContent& Of(CHostProvider* self, int slot) {
        self->m_content->slots.push_back(slot);
        CallLog().push_back("slot " + std::to_string(slot));
        return *self->m_content;
    }
    static SHostItem& ItemOf(CHostProvider* self, int slot, int index) {
        return Of(self, slot).items.at(static_cast<size_t>(index));
    }

    static void Destroy(CHostProvider* self) { Of(self, 0); }
    static void DestroyAndFree(CHostProvider* self) { Of(self, 1); }
    static unsigned int ContentType(CHostProvider* self) { return Of(self, 2).type; }
    static wchar_t const* Name(CHostProvider* self) { return Of(self, 3).name; }
    static wchar_t const* Title(CHostProvider* self) { return Of(self, 4).title; }
    static wchar_t const* Subtitle(CHostProvider* self) { return Of(self, 5).subtitle; }
    static int ItemCount(CHostProvider* self) {
        SHostContent& content = Of(self, 6);
        return static_cast<int>(content.items.size()) + content.missing;
    }
    static void Reserved(CHostProvider* self) { Of(self, 7); }
    static wchar_t const* ItemTitle(CHostProvider* self, int i) {
        self->m_content->statusAtItem.push_back(LookAtStatus());
        return ItemOf(self, 8, i).title;
    }
    static wchar_t const* ItemFileName(CHostProvider* self, int i) { return ItemOf(self, 9, i).fileName.c_str(); }
    static wchar_t const* ItemDisplayName(CHostProvider* self, int i) { return ItemOf(self, 10, i).displayName; }
    static double ItemDuration(CHostProvider* self, int i) { return ItemOf(self, 11, i).duration; }
    static long long ItemSize(CHostProvider* self, int i) { return ItemOf(self, 12, i).size; }

    template <class F> static void* Slot(F function) { return reinterpret_cast<void*>(function); }

    static STable& Table() {
        static STable table = {0,
                               &typeid(slv::IContentProvider),
                               {Slot(&Destroy), Slot(&DestroyAndFree), Slot(&ContentType), Slot(&Name), Slot(&Title),
                                Slot(&Subtitle), Slot(&ItemCount), Slot(&Reserved), Slot(&ItemTitle),
                                Slot(&ItemFileName), Slot(&ItemDisplayName), Slot(&ItemDuration), Slot(&ItemSize)}};
        return table;
    }

    void* m_vtable;
    SHostContent* m_content;
};

} // namespace contenttest

#endif
