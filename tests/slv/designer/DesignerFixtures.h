// Fixtures of the editor window tests: folders, answered prompts, a window
// host that notes the status window's text whenever events are let in, and
// the editor windows with a recording wizard.
#ifndef TESTS_SLV_DESIGNER_DESIGNERFIXTURES_H
#define TESTS_SLV_DESIGNER_DESIGNERFIXTURES_H

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "slv/AppWindowHost.h"
#include "slv/StatusFrame.h"
#include "slv/designer/DesignerPrompts.h"
#include "slv/designer/TemplateFrame.h"
#include "slv/designer/ThemeFrame.h"
#include "slv/pages/DesignItemPages.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "slv/wizard/WizardFixtures.h"
#include "support/temp_folder.h"

namespace designertest {

// The process's scratch folder, removed when the process ends.
inline std::string const& ScratchFolder() {
    static testsupport::CTempFolder const folder("designer-test");
    return folder.path();
}
inline std::string TemplatesFolder() {
    return ScratchFolder() + "/templates";
}
inline std::string ThemesFolder() {
    return ScratchFolder() + "/themes";
}
inline std::string OtherFolder() {
    return ScratchFolder() + "/other";
}
inline std::string utf8(wxString const& text) {
    return std::string(text.utf8_str());
}
inline wxString wx(std::string const& text) {
    return wxString::FromUTF8(text);
}

// Answers the editors' file dialogs and message boxes from queues and notes
// what was asked. No path left: cancelled; no answer left: wxID_CANCEL
// (wxID_OK for a box with only OK).
class CPrompts {
public:
    CPrompts() {
        slv::SDesignerPrompts prompts;
        prompts.askFile = [this](slv::SFileRequest const& request) {
            files.push_back(request);
            if (during) during();
            if (paths.empty()) return wxString();
            wxString const path = paths.front();
            paths.pop_front();
            return path;
        };
        prompts.askMessage = [this](slv::SMessageRequest const& request) {
            messages.push_back(request);
            if (answers.empty()) return int((request.style & wxCANCEL) != 0 ? wxID_CANCEL : wxID_OK);
            int const answer = answers.front();
            answers.pop_front();
            return answer;
        };
        slv::SetDesignerPrompts(prompts);
    }
    ~CPrompts() { slv::SetDesignerPrompts(slv::SDesignerPrompts()); }
    CPrompts(CPrompts const&) = delete;
    CPrompts& operator=(CPrompts const&) = delete;

    std::deque<wxString> paths;
    std::deque<int> answers;
    std::vector<slv::SFileRequest> files;
    std::vector<slv::SMessageRequest> messages;
    std::function<void()> during;
};

// The status windows shown whenever pending events are let in, and a hook
// that runs then.
class CStatusHost : public slv::IAppWindowHost {
public:
    CStatusHost() { slv::SetAppWindowHost(this); }
    ~CStatusHost() override { slv::SetAppWindowHost(nullptr); }
    CStatusHost(CStatusHost const&) = delete;
    CStatusHost& operator=(CStatusHost const&) = delete;

    wxWindow* GetMainWindow() override { return nullptr; }
    // Notes a shown status window's text when it differs from the last note.
    void ProcessMessages() override {
        std::string const shown = ShownStatus();
        if (shown != "-" && (texts.empty() || texts.back() != shown)) texts.push_back(shown);
        if (during) during();
    }

    // The text of the shown status window; "-" when none is shown.
    static std::string ShownStatus() {
        std::string found = "-";
        for (wxWindow* window : wxTopLevelWindows) {
            auto* status = dynamic_cast<slv::CStatusFrame*>(window);
            if (status == nullptr || !status->IsShown() || status->IsBeingDeleted()) continue;
            auto* label = dynamic_cast<wxStaticText*>(status->FindWindow(XRCID("StatusLabel")));
            found = label != nullptr ? utf8(label->GetLabel()) : "?";
        }
        return found;
    }

    std::vector<std::string> texts;
    std::function<void()> during;
};

inline void Flush() {
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Sends a menu command to the frame as its menu bar does.
inline bool Command(wxFrame* frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    return frame->GetEventHandler()->ProcessEvent(command);
}

// Adds a rectangle to the item's design.
template <class Item> void AddRect(Item* item, double x = 20) {
    zuvo::P<graphics::CGraphicRectangle> rect = zuvo::newObj<graphics::CGraphicRectangle>();
    rect->SetSize(graphics::SSize(10, 8));
    rect->SetCenter(graphics::SPoint(x, 20));
    item->GetGraphicDocument()->Add(rect.get());
}

// An edit as a page reports it.
template <class Page> void ReportEdit(Page* page) {
    graphics::components::CNotifyEvent edited;
    page->GetModifiedHub()->FireEvent(edited);
}

inline std::string Title(wxFrame* frame) {
    return utf8(frame->GetTitle());
}

// A template file with a design for item index, written directly.
inline wxFileName WriteTemplate(std::string const& folder, std::string const& name, int index = 0) {
    zuvo::P<slv::CTemplate> design = zuvo::newObj<slv::CTemplate>();
    AddRect(design->GetItem(index).get());
    wxFileName const file(wx(folder + "/" + name + ".slvtpl"));
    design->SaveToFile(file);
    return file;
}

inline wxFileName WriteTheme(std::string const& folder, std::string const& name, int index = 0) {
    zuvo::P<slv::CTheme> theme = zuvo::newObj<slv::CTheme>();
    AddRect(theme->GetItem(index).get());
    wxFileName const file(wx(folder + "/" + name + ".slvtheme"));
    theme->SaveToFile(file);
    return file;
}

// The template editor of a recording wizard; destroyed with the fixture.
struct STemplateEditor {
    STemplateEditor() : wizard(&log) { frame = new slv::CTemplateFrame(&wizard, nullptr); }
    ~STemplateEditor() {
        if (frame != nullptr) frame->Destroy();
        Flush();
    }
    wizardtest::Log log;
    wizardtest::CTestWizard wizard;
    slv::CTemplateFrame* frame;
};

struct SThemeEditor {
    SThemeEditor() { frame = new slv::CThemeFrame(nullptr); }
    ~SThemeEditor() {
        if (frame != nullptr) frame->Destroy();
        Flush();
    }
    slv::CThemeFrame* frame;
};

// The labels of a menu's entries, "-" for a separator, "id:label".
inline std::vector<std::string> Entries(wxMenu* menu) {
    std::vector<std::string> entries;
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator()) entries.push_back("-");
        else if (item->IsSubMenu()) entries.push_back("sub:" + utf8(item->GetItemLabel()));
        else entries.push_back(std::to_string(item->GetId()) + ":" + utf8(item->GetItemLabel()));
    }
    return entries;
}

inline std::vector<std::string> MenuTitles(wxMenuBar* bar) {
    std::vector<std::string> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(utf8(bar->GetMenuLabel(i)));
    return titles;
}

} // namespace designertest

#endif
