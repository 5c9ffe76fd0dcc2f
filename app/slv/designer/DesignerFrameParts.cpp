#include "slv/designer/DesignerFrameParts.h"

#include <algorithm>
#include <memory>
#include <string>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/FrameExtents.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/FormatString.h"
#include "slv/AppWindowHost.h"
#include "slv/SaveFileName.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "slv/designer/DesignerPrompts.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"
#include "zuvo/core/Exception.h"
#include "zuvo/services/LogManager.h"

namespace slv::designer {

namespace {

enum : int {
    ID_SHOW_CONTENT_IDS = 10799,
    ID_OPEN_FROM_DATABASE_FIRST = 10800,
    ID_OPEN_FROM_DATABASE_LAST = 10900,
    ID_FRAME_OPEN = 11500,
    ID_FRAME_NEW = 11501,
    ID_FRAME_SAVE = 11502,
    ID_FRAME_SAVE_AS = 11503,
    ID_HELP_TOPIC = 10901
};

bool IsFrameCommand(int id) {
    return id == wxID_EXIT || id == ID_SHOW_CONTENT_IDS || id == ID_HELP_TOPIC ||
           (id >= ID_OPEN_FROM_DATABASE_FIRST && id <= ID_OPEN_FROM_DATABASE_LAST) ||
           (id >= ID_FRAME_OPEN && id <= ID_FRAME_SAVE_AS);
}

void AddMenuCommands(wxMenu* menu, std::set<int>& commands) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) AddMenuCommands(sub, commands);
        else if (!item->IsSeparator() && !IsFrameCommand(item->GetId())) commands.insert(item->GetId());
    }
}

void AddTool(wxToolBar* toolBar, int id, wxString const& bitmapName, wxString const& shortHelp) {
    wxBitmap* bitmap = graphics::CSkinManager::getGlobalInstance()->GetBitmap(bitmapName, true);
    wxBitmap const shown = bitmap != nullptr && bitmap->IsOk() ? *bitmap : wxBitmap(16, 16);
    toolBar->AddTool(id, wxEmptyString, wxutil::ToolPicture(shown), wxNullBitmap, wxITEM_NORMAL, shortHelp,
                     wxEmptyString, nullptr);
}

wxBitmap* SkinBitmap(wxString const& name) {
    wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(name, true);
    return bitmap != nullptr && bitmap->IsOk() ? bitmap : nullptr;
}

} // namespace

void CreateFrameControls(wxFrame* frame, wxToolBar*& toolBar, wxNotebook*& notebook) {
    toolBar = dynamic_cast<wxToolBar*>(frame->FindWindow(XRCID("ToolBar")));
    notebook = dynamic_cast<wxNotebook*>(frame->FindWindow(XRCID("ItemsNotebook")));
    if (toolBar != nullptr) {
        // A resource tool bar without tools of its own is left in the client
        // area, under the notebook: it becomes the frame's bar here.
        if (frame->wxFrame::GetToolBar() != toolBar) frame->SetToolBar(toolBar);
        toolBar->SetToolBitmapSize(wxSize(16, 16));
        AddTool(toolBar, ID_FRAME_NEW, "16x16_New.png", wxutil::_wx("slv.CThemeFrame.New", "New"));
        AddTool(toolBar, ID_FRAME_OPEN, "16x16_Open.png", wxutil::_wx("slv.CThemeFrame.Open", "Open"));
        AddTool(toolBar, ID_FRAME_SAVE, "16x16_Save.png", wxutil::_wx("slv.CThemeFrame.Save", "Save"));
        toolBar->Realize();
    }
    if (notebook != nullptr) notebook->SetImageList(CSkinManager::Get()->GetSmallItemImages());
}

std::set<int> AddedCommands(wxMenuBar* bar, size_t menusBefore, wxToolBar* toolBar, size_t toolsBefore) {
    std::set<int> commands;
    for (size_t i = menusBefore; bar != nullptr && i < bar->GetMenuCount(); ++i)
        AddMenuCommands(bar->GetMenu(i), commands);
    for (size_t i = toolsBefore; toolBar != nullptr && i < toolBar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = toolBar->GetToolByPos(static_cast<int>(i));
        if (tool->IsButton() && !IsFrameCommand(tool->GetId())) commands.insert(tool->GetId());
    }
    return commands;
}

bool IsUpdateOf(wxEvent const& event, std::set<int> const& commands) {
    return event.GetEventType() == wxEVT_UPDATE_UI && commands.count(event.GetId()) > 0;
}

namespace {

// The work area of the frame's display (the primary one while it is on none).
wxRect WorkAreaOf(wxTopLevelWindow const* frame) {
    int display = wxDisplay::GetFromWindow(frame);
    if (display == wxNOT_FOUND) display = 0;
    return wxDisplay(static_cast<unsigned>(display)).GetClientArea();
}

// Whether the frame's size or least size reaches beyond the work area.
bool ExceedsWorkArea(wxTopLevelWindow const* frame) {
    wxRect const area = WorkAreaOf(frame);
    wxSize const size = frame->GetSize();
    wxSize const least = frame->GetMinSize();
    return !area.IsEmpty() &&
           (size.x > area.width || size.y > area.height || least.x > area.width || least.y > area.height);
}

} // namespace

void FitFrame(wxFrame* frame, wxToolBar* toolBar) {
    wxSize client = frame->GetClientSize();
    if (toolBar != nullptr) client.x = std::max(client.x, toolBar->GetBestSize().x);
    // Given by its client area, the size holds under a window manager: the
    // manager's border goes round it, not into the tool bar's room, and wx
    // shows the window at once instead of realising it at a provisional
    // size first (which GTK lays out at a pixel or two).
    frame->SetClientSize(client);
    KeepInWorkArea(frame);
    frame->Centre(wxBOTH);
    // The window manager tells its border once the window is shown, and
    // again when it is maximised or restored: each time wxWidgets counts it
    // anew (and may grow the least size by it), the frame is fitted to the
    // work area again, after the size events of that news. The first time
    // it is also centred again.
    auto centred = std::make_shared<bool>(false);
    frame->Bind(wxEVT_SIZE, [frame, centred](wxSizeEvent& event) {
        event.Skip();
        if (!graphics::components::KnowsFrameExtents(frame) || frame->IsMaximized() || frame->IsFullScreen() ||
            frame->IsIconized() || !ExceedsWorkArea(frame))
            return;
        frame->CallAfter([frame, centred] {
            if (frame->IsMaximized() || !KeepInWorkArea(frame) || *centred) return;
            *centred = true;
            frame->Centre(wxBOTH);
        });
    });
    // The bar joined after the frame had its size: without a layout now GTK
    // would first allocate the notebook at its creation size, below what its
    // tabs need.
    frame->SendSizeEvent();
}

bool KeepInWorkArea(wxTopLevelWindow* frame) {
    wxRect const area = WorkAreaOf(frame);
    if (area.IsEmpty()) return false;
    wxSize const least = frame->GetMinSize();
    wxSize const size = frame->GetSize();
    wxSize const fitLeast(std::min(least.x, area.width), std::min(least.y, area.height));
    wxSize const fitSize(std::min(size.x, area.width), std::min(size.y, area.height));
    if (fitLeast == least && fitSize == size) return false;
    frame->SetSizeHints(fitLeast);
    frame->SetSize(fitSize);
    return true;
}

wxMenuItem* AppendFileMenu(wxMenuBar* bar, SFileMenuTexts const& texts, std::function<int()> const& count,
                           std::function<wxString(int)> const& name) {
    wxMenu* menu = new wxMenu();
    graphics::AppendMenuItem(menu, ID_FRAME_NEW, texts.newDocument, "Ctrl+N", SkinBitmap(BITMAP_16X16_NEW));
    graphics::AppendMenuItem(menu, ID_FRAME_OPEN, texts.open, "Ctrl+O", SkinBitmap(BITMAP_16X16_OPEN));
    if (count() > 0) {
        wxMenu* installed = new wxMenu();
        graphics::AppendSubMenu(menu, installed, texts.openFromDatabase, nullptr);
        // Only the ids up to the last one reach the open command.
        for (int i = 0; i < count() && ID_OPEN_FROM_DATABASE_FIRST + i <= ID_OPEN_FROM_DATABASE_LAST; ++i)
            graphics::AppendMenuItem(installed, ID_OPEN_FROM_DATABASE_FIRST + i, name(i));
    }
    graphics::AppendMenuItem(menu, ID_FRAME_SAVE, texts.save, "Ctrl+S", SkinBitmap(BITMAP_16X16_SAVE));
    wxMenuItem* saveAs = graphics::AppendMenuItem(menu, ID_FRAME_SAVE_AS, texts.saveAs, SkinBitmap(BITMAP_16X16_SAVEAS));
    menu->AppendSeparator();
    graphics::AppendMenuItem(menu, wxID_EXIT, texts.close, "Alt+F4", SkinBitmap(BITMAP_16X16_EXIT));
    bar->Append(menu, texts.title);
    return saveAs;
}

wxString FileFilter(wxString const& pattern, wxString const& kindVariable, wxString const& kind,
                    wxString const& extensions) {
    graphics::CFormatString filter(pattern);
    filter.ReplaceVar("FILEEXTENSIONS", extensions);
    filter.ReplaceVar(kindVariable, kind);
    return filter;
}

wxFileName WithExtension(wxWindow* parent, wxString const& path, wxString const& extension) {
    return FinalSaveFileName(parent, path, extension);
}

wxString FrameTitle(wxString const& pattern, wxFileName const& file, bool modified, wxString const& unnamed) {
    wxString shown = file.GetName().empty() ? unnamed : wxutil::ShownName(file.GetFullName());
    if (modified) shown += "*";
    return graphics::CFormatString(pattern, "FILENAME", shown);
}

CDesignStatus::CDesignStatus(wxString const& bitmapName, wxString const& text)
    : m_frame(new CStatusFrame(GetAppWindowHost().GetMainWindow(), false, false)) {
    // A skin without the picture shows the text alone.
    if (wxBitmap* bitmap = SkinBitmap(bitmapName)) m_frame->SetBitmap(*bitmap);
    m_frame->SetText(text);
    m_frame->Centre(wxBOTH);
    m_frame->Show(true);
}

CDesignStatus::~CDesignStatus() {
    Close();
}

void CDesignStatus::SetText(wxString const& text) {
    if (m_frame != nullptr) m_frame->SetText(text);
}

void CDesignStatus::Close() {
    if (m_frame == nullptr) return;
    delete m_frame;
    m_frame = nullptr;
}

void ProcessMessages() {
    GetAppWindowHost().ProcessMessages();
}

void ReportError(wxWindow* parent, wxString const& text) {
    std::wstring const log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), zuvo::String(log.data()));
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    body.Replace("%TEXT%", text, true);
    AskDesignerMessage(SMessageRequest{parent, body, wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR});
}

void TellOtherNamesParted(wxWindow* parent, wxString const& path, unsigned long long count) {
    if (count == 0) return;
    wxString text = wxutil::_wx("slv.Designer.OtherNamesParted",
                                L"The file \"%FILE%\" had another name too (a hard link, made perhaps in another "
                                L"user's folder, or by a backup that links its files). It lies on a network or "
                                L"user-space file system, where no lock keeps saves apart, so it has been saved "
                                L"whole, as a new file: the other name keeps the design as it was before this save, "
                                L"and no longer follows the file's saves.");
    text.Replace("%FILE%", wxutil::ShownName(path), true);
    std::wstring const log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logWarning(zuvo::String("slv"), zuvo::String(log.data()));
    AskDesignerMessage(SMessageRequest{parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"),
                                       wxOK | wxICON_INFORMATION});
}

} // namespace slv::designer
