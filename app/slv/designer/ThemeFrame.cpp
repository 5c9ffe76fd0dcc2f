/*
 * Shows one theme in a notebook, a general page followed by the item pages, and rebuilds all pages
 * whenever another theme takes its place. The new and open commands do not act at once: they post
 * a request, which ProcessEvent later passes to NewTheme, OpenThemeDlg or OpenThemeFile. Other
 * events are offered to the item page in view before the frame's own table gets them. m_busy bars
 * a second document operation while a file is read or written, and m_loading keeps events off
 * pages under construction. Edits on the pages arrive in OnModified and mark the theme, and
 * CanLeave reads that mark before the theme is given up.
 */
#include "slv/designer/ThemeFrame.h"

#include <wx/bitmap.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/view/View.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/designer/DesignerFrameParts.h"
#include "slv/designer/DesignerPrompts.h"
#include "slv/pages/DesignItemPages.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeManager.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// Written without the dot for WithExtension. The file filters below spell the same extension as
// "*.slvtheme", so both have to change together.
wxString const ThemeExtension = "slvtheme";

// Picks out the menu commands that replace or write the theme: ids 11500 to 11503 and 10800 to
// 10900, both ends included. The type is tested first because update-UI events carry the same ids
// and still have to get through while the frame is busy.
bool IsThemeDocumentCommand(wxEvent const& event) {
    if (event.GetEventType() != wxEVT_MENU) return false;
    int const id = event.GetId();
    return (id >= CThemeFrame::ID_FRAME_OPEN && id <= CThemeFrame::ID_FRAME_SAVE_AS) ||
           (id >= CThemeFrame::ID_OPEN_FROM_DATABASE_FIRST && id <= CThemeFrame::ID_OPEN_FROM_DATABASE_LAST);
}

} // namespace

// The id range for installed themes is not listed here; the constructor binds it at run time.
// Button events climb from child windows to the frame, so the thumbnail buttons need no handler on
// their own panel.
wxBEGIN_EVENT_TABLE(CThemeFrame, wxFrame)
    EVT_MENU(CThemeFrame::ID_FRAME_OPEN, CThemeFrame::OnOpenClick)
    EVT_MENU(CThemeFrame::ID_FRAME_NEW, CThemeFrame::OnNewClick)
    EVT_MENU(CThemeFrame::ID_FRAME_SAVE, CThemeFrame::OnSaveClick)
    EVT_MENU(wxID_EXIT, CThemeFrame::OnCloseClick)
    EVT_MENU(CThemeFrame::ID_FRAME_SAVE_AS, CThemeFrame::OnSaveAsClick)
    EVT_MENU(CThemeFrame::ID_SHOW_CONTENT_IDS, CThemeFrame::OnShowContentIds)
    EVT_BUTTON(XRCID("LoadThumbnailButton"), CThemeFrame::OnLoadThumbClick)
    EVT_BUTTON(XRCID("ClearThumbnailButton"), CThemeFrame::OnClearThumbClick)
    EVT_CLOSE(CThemeFrame::OnClose)
wxEND_EVENT_TABLE()

CThemeFrame::CEvent::CEvent(int id) : wxCommandEvent(wxEVT_NULL, id) {}

CThemeFrame::CEvent::~CEvent() {}

// AddPendingEvent queues a clone, not the caller's object. Without this override the queued copy
// would be a plain wxCommandEvent, and ProcessEvent could not get the file name out of it.
wxEvent* CThemeFrame::CEvent::Clone() const {
    CEvent* copy = new CEvent(GetId());
    copy->m_fileName = m_fileName;
    return copy;
}

CThemeFrame::CThemeFrame(wxWindow* parent)
    : m_saveAsItem(nullptr),
      m_toolBar(nullptr),
      m_notebook(nullptr),
      m_menuBar(nullptr),
      m_generalPanel(nullptr),
      m_thumbView(nullptr),
      m_firstPage(true),
      m_loading(false),
      m_busy(false) {
    // The wxFrame base was default-constructed, so the window itself comes into being only here.
    // Nothing that needs a real window may run earlier.
    wxXmlResource::Get()->LoadFrame(this, parent, "slv.ThemeFrame");
    SetSizeHints(800, 600);
    SetSize(800, 600);
    // Controls and menu bar have to stand before NewTheme, since UpdatePages fills the notebook
    // and adds the first item page's menus to m_menuBar.
    CreateControls();
    CreateMenuBar();
    if (wxIcon* icon = CSkinManager::Get()->GetIcon()) SetIcon(*icon);
    Centre(wxBOTH);
    // m_theme is still null at this point, so CanLeave agrees without asking.
    NewTheme();
    // The first item page puts its tools into the toolbar during NewTheme, so the frame is fitted
    // only afterwards.
    designer::FitFrame(this, m_toolBar);
    Bind(wxEVT_MENU, &CThemeFrame::OnLoadTheme, this, ID_OPEN_FROM_DATABASE_FIRST, ID_OPEN_FROM_DATABASE_LAST);
}

CThemeFrame::~CThemeFrame() {
    // Child windows are deleted in the base class destructors, so the pages still exist here and
    // can take PrepareDestroy.
    ReleasePages();
}

void CThemeFrame::CreateControls() {
    designer::CreateFrameControls(this, m_toolBar, m_notebook);
}

void CThemeFrame::CreateMenuBar() {
    m_menuBar = new wxMenuBar();
    designer::SFileMenuTexts texts;
    texts.newDocument = wxutil::_wx("slv.CThemeFrame.NewTheme", "New Theme");
    texts.open = wxutil::_wx("slv.CThemeFrame.OpenTheme", "Open theme");
    texts.openFromDatabase = wxutil::_wx("slv.CThemeFrame.OpenFromDatabase", "Open from database");
    texts.save = wxutil::_wx("slv.CThemeFrame.SaveTheme", "Save theme");
    texts.saveAs = wxutil::_wx("slv.CThemeFrame.SaveAs", "Save theme as");
    texts.close = wxutil::_wx("slv.CThemeFrame.Close", "Close");
    texts.title = wxutil::_wx("slv.CThemeFrame.File", "&File");
    // The callbacks name the installed themes by manager index. OnLoadTheme turns a command id
    // back into such an index, so menu order and manager order have to agree.
    CThemeManager* manager = CThemeManager::Get();
    m_saveAsItem = designer::AppendFileMenu(
        m_menuBar, texts, [manager] { return manager->GetCount(); },
        [manager](int index) { return manager->GetItem(index)->GetName(); });
    SetMenuBar(m_menuBar);
    UpdateControls();
}

// Sorts events in a fixed order: posted requests, document commands barred while busy, the item
// page in view, then the frame itself. A request that arrives during a read or write is swallowed,
// not kept for later.
bool CThemeFrame::ProcessEvent(wxEvent& event) {
    int const id = event.GetId();
    if (id == ID_REQUEST_OPEN_DIALOG) {
        if (!m_busy) OpenThemeDlg();
        return true;
    }
    if (id == ID_REQUEST_NEW) {
        if (!m_busy) NewTheme();
        return true;
    }
    if (id == ID_REQUEST_OPEN_FILE) {
        // Only a CEvent carries a file name. Another event that happens to have this id goes on to
        // the ordinary routing.
        if (auto* request = dynamic_cast<CEvent*>(&event)) {
            if (!m_busy) OpenThemeFile(request->GetFilename());
            return true;
        }
    }
    // A read or write lets events in: the document stays as it is meanwhile.
    if (m_busy && IsThemeDocumentCommand(event)) return true;
    // The item pages' commands have nothing to act on while the general
    // page is in view; on an item page they are enabled unless it says
    // otherwise.
    bool const pageUpdate = designer::IsUpdateOf(event, m_pageCommands);
    if (pageUpdate && GetCurrentEditor() == nullptr) {
        // The cast relies on IsUpdateOf being true for nothing but update-UI events.
        static_cast<wxUpdateUIEvent&>(event).Enable(false);
        return true;
    }
    // Events come in while the constructor is still at work, hence the test for a missing
    // notebook.
    if (!m_loading && m_notebook != nullptr && !m_editors.empty()) {
        if (CEditorPanelThemeItem* page = GetCurrentEditor()) {
            // A page that handles the event ends the routing, so a frame handler for the same id
            // does not run as well.
            if (m_eventHandler.ProcessEvent(event, page, false)) return true;
        }
    }
    bool const handled = wxFrame::ProcessEvent(event);
    if (!pageUpdate) return handled;
    auto& update = static_cast<wxUpdateUIEvent&>(event);
    // An explicit answer from a handler stands. An undecided update is turned on here, because a
    // command greyed out on the general page would otherwise stay grey after the user moves to an
    // item page.
    if (!update.GetSetEnabled()) update.Enable(true);
    return true;
}

// Notebook page 0 is the general page, so page n belongs to m_editors[n - 1]: selection 3 gives
// m_editors[2], while 0 and wxNOT_FOUND give null. The comparison with the vector's size matters
// during a rebuild, when a page is already in the notebook but not yet in m_editors.
CEditorPanelThemeItem* CThemeFrame::GetCurrentEditor() {
    if (m_notebook == nullptr) return nullptr;
    int const selection = m_notebook->GetSelection();
    int const count = static_cast<int>(m_notebook->GetPageCount());
    if (selection < 1 || selection >= count || selection - 1 >= static_cast<int>(m_editors.size())) return nullptr;
    return m_editors[selection - 1];
}

void CThemeFrame::UpdateControls() {
    for (CEditorPanelThemeItem* page : m_editors) page->UpdateControls();
    // Save as stays grey while the theme has no file name. OnSaveClick opens the same dialog for a
    // theme without a name.
    if (!m_theme.isNull() && m_saveAsItem != nullptr)
        m_saveAsItem->Enable(!m_theme->GetFileName().GetFullPath().empty());
}

// m_editors only borrows the pages; the notebook owns them. This therefore has to run before the
// notebook deletes them, and the emptied vector keeps GetCurrentEditor from returning a page that
// is gone.
void CThemeFrame::ReleasePages() {
    for (CEditorPanelThemeItem* page : m_editors) page->PrepareDestroy();
    m_editors.clear();
}

// ------------------------------------------------------------ pages

void CThemeFrame::UpdatePages() {
    if (m_notebook == nullptr) return;
    m_notebook->Show(false);
    ReleasePages();
    // Both pointers lead into the general page that DeleteAllPages destroys. UpdateThumbView takes
    // null to mean that there is nothing to draw in.
    m_generalPanel = nullptr;
    m_thumbView = nullptr;
    m_notebook->DeleteAllPages();
    if (!m_theme.isNull()) {
        // Built where the keyboard cannot go: it stays where the user has it.
        graphics::CNoKeyboardWhileBuilding const building(m_notebook);
        m_generalPanel = new wxPanel();
        // Without the resource the page stays empty rather than unmade.
        if (!wxXmlResource::Get()->LoadPanel(m_generalPanel, m_notebook, "slv.ThemeFrameGeneralPanel"))
            m_generalPanel->Create(m_notebook);
        // Null when the resource was not loaded or has no such control; the page then simply works
        // without a thumbnail view.
        m_thumbView = m_generalPanel->FindWindow(XRCID("View"));
        // Has to be added first, even when it is empty, or GetCurrentEditor would pair each
        // notebook page with the wrong item.
        m_notebook->AddPage(m_generalPanel, wxutil::_wx("slv.CThemeFrame.GeneralSettings", "General"), false, -1);
        for (int i = 0; i < m_theme->GetItemCount(); ++i) {
            zuvo::P<CThemeItem> item = m_theme->GetItem(i);
            auto* page = new CEditorPanelThemeItem(ItemTypeDisc, m_notebook);
            page->SetTag(i);
            page->InitControls();
            page->SetItem(item.get());
            // The listener is added after SetItem, so a notification raised while the page is
            // being filled cannot mark the theme as modified.
            page->GetModifiedHub()->Add(
                static_cast<graphics::components::CNotifyEventFunction>(&CThemeFrame::OnModified), this);
            // The bars outlive each rebuild, so just one page in the frame's life adds its menus
            // and tools; more would pile up duplicates. Later pages are served by the same
            // entries, because ProcessEvent hands commands to whichever item page is in view.
            if (m_firstPage) {
                // Sizes taken before the page adds anything. AddedCommands needs them to tell the
                // new entries from the old, and ProcessEvent disables the resulting commands on
                // the general page.
                size_t const menus = m_menuBar->GetMenuCount();
                size_t const tools = m_toolBar != nullptr ? m_toolBar->GetToolsCount() : 0;
                page->AddToMenuBar(m_menuBar);
                page->AddToToolBar(m_toolBar);
                m_pageCommands = designer::AddedCommands(m_menuBar, menus, m_toolBar, tools);
                if (wxMenu* view = page->GetMenuView())
                    graphics::AppendMenuItem(view, ID_SHOW_CONTENT_IDS,
                                             wxutil::_wx("slv.CThemeFrame.ShowContentIds", "Show content Id(s)"));
                // Tools added to a wxToolBar appear only after Realize.
                if (m_toolBar != nullptr) m_toolBar->Realize();
            }
            m_firstPage = false;
            // The item type doubles as the index into the notebook's image list.
            m_notebook->AddPage(page, item->GetDisplayName(), false, static_cast<int>(item->GetType()));
            m_editors.push_back(page);
        }
        UpdateThumbView();
    }
    m_notebook->Layout();
    m_notebook->Show(true);
}

// ------------------------------------------------------------ new and open

bool CThemeFrame::NewTheme() {
    // m_busy is tested first, so no question comes up in the middle of a read or write. A refusal
    // leaves the present theme in place.
    if (m_busy || !CanLeave()) return false;
    m_theme = zuvo::newObj<CTheme>();
    UpdateFrameLabel();
    UpdatePages();
    UpdateControls();
    return true;
}

// The file is chosen first and the question about unsaved changes follows in OpenThemeFile, so
// cancelling the file dialog never leads to that question.
bool CThemeFrame::OpenThemeDlg() {
    wxString const filter =
        designer::FileFilter("%THEMEFILE% (%FILEEXTENSIONS%)|%FILEEXTENSIONS%", "THEMEFILE",
                             wxutil::_wx("slv.CThemeFrame.ThemeFile", "Theme file"), "*.slvtheme");
    wxString const path = AskDesignerFile(SFileRequest{
        graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CThemeFrame.OpenDialog", "Open theme"),
        CApp::getGlobalInstance()->GetThemePath().GetFullPath(), filter, wxFD_OPEN});
    if (path.empty()) return false;
    return OpenThemeFile(wxFileName(path));
}

bool CThemeFrame::OpenThemeFile(wxFileName const& file) {
    if (m_busy || !CanLeave()) return false;
    // Raised only after CanLeave: a Yes there runs a save, and both save methods refuse while
    // m_busy is set.
    designer::CBusyFlag busy(m_busy);
    {
        designer::CDesignStatus status(BITMAP_24X24_OPEN, wxutil::_wx("slv.CThemeFrame.OpenTheme", "Open theme"));
        designer::ProcessMessages();
        // Read into a separate object; m_theme is replaced only once the load has succeeded.
        zuvo::P<CTheme> loaded = zuvo::newObj<CTheme>();
        wxString problem;
        try {
            if (!loaded->LoadFromFile(file, nullptr, false, &problem)) {
                // A chosen file that does not open is reported, with why.
                status.Close();
                designer::ReportError(graphics::FindTopLevelWindow(this), problem);
                return false;
            }
        } catch (std::exception const& error) {
            // LoadFromFile can fail by its return value or by an exception. Both ways close the
            // status before the message appears.
            status.Close();
            designer::ReportError(graphics::FindTopLevelWindow(this), wxutil::ErrorText(error));
            return false;
        }
        // No event reaches a page while the pages are rebuilt.
        designer::CBusyFlag loading(m_loading);
        m_theme = loaded;
        // Cleared before UpdateFrameLabel, which reads the mark for the title.
        m_theme->SetModified(false);
        UpdateFrameLabel();
        UpdatePages();
        UpdateControls();
    }
    return true;
}

void CThemeFrame::OnNewClick(wxCommandEvent&) {
    // The menu event may still be on its way through an item page. Posting lets that routing
    // finish before NewTheme deletes the page.
    AddPendingEvent(CEvent(ID_REQUEST_NEW));
}

void CThemeFrame::OnOpenClick(wxCommandEvent&) {
    AddPendingEvent(CEvent(ID_REQUEST_OPEN_DIALOG));
}

void CThemeFrame::OnLoadTheme(wxCommandEvent& event) {
    // Id 10803 gives index 3. The bound range spans 101 ids whatever the number of installed
    // themes, so the index is checked against the count.
    int const index = event.GetId() - ID_OPEN_FROM_DATABASE_FIRST;
    CThemeManager* manager = CThemeManager::Get();
    if (index < 0 || index >= manager->GetCount()) return;
    zuvo::P<CTheme> installed = manager->GetItem(index);
    if (installed.isNull()) return;
    CEvent request(ID_REQUEST_OPEN_FILE);
    // Only the file name is passed on. OpenThemeFile reads its own copy, so edits do not touch the
    // object the manager holds.
    request.SetFilename(installed->GetFileName());
    installed = zuvo::P<CTheme>();
    AddPendingEvent(request);
}

// ------------------------------------------------------------ save and leave

void CThemeFrame::OnSaveClick(wxCommandEvent&) {
    if (m_theme.isNull()) return;
    // CanLeave chooses between the dialog and a direct save by the same test; the two have to stay
    // in step.
    if (m_theme->GetName().empty()) SaveThemeDlg();
    else SaveTheme();
}

void CThemeFrame::OnSaveAsClick(wxCommandEvent&) {
    if (!m_theme.isNull()) SaveThemeDlg();
}

bool CThemeFrame::SaveThemeDlg() {
    wxString const filter =
        designer::FileFilter("%THEMEFILE% (%FILEEXTENSIONS%)|%FILEEXTENSIONS%", "THEMEFILE",
                             wxutil::_wx("slv.CThemeFrame.ThemeFile", "Theme file"), "*.slvtheme");
    wxString const path = AskDesignerFile(SFileRequest{
        graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CThemeFrame.SaveDialog", "Save theme"),
        CApp::getGlobalInstance()->GetThemePath().GetFullPath(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (path.empty()) return false;
    wxFileName const file = designer::WithExtension(graphics::FindTopLevelWindow(this), path, ThemeExtension);
    // An invalid name counts as not saved, which makes CanLeave refuse as well.
    return file.IsOk() && SaveThemeFile(file);
}

bool CThemeFrame::SaveThemeFile(wxFileName const& file) {
    if (m_busy || m_theme.isNull()) return false;
    // Events are let in below, so a reference of its own makes sure that the theme written is also
    // the one marked as saved.
    zuvo::P<CTheme> theme = m_theme;
    {
        designer::CBusyFlag busy(m_busy);
        designer::CDesignStatus status(BITMAP_24X24_SAVE, wxutil::_wx("slv.CThemeFrame.SaveTheme", "Save theme"));
        designer::ProcessMessages();
        try {
            theme->SaveToFile(file);
        } catch (std::exception const& error) {
            status.Close();
            designer::ReportError(graphics::FindTopLevelWindow(this), wxutil::ErrorText(error));
            return false;
        }
        // Not reached when the write throws, so a failed save leaves the theme marked as modified.
        theme->SetModified(false);
        UpdateFrameLabel();
        // The theme may just have received its first file name, which makes Save as available.
        UpdateControls();
    }
    // Comes after the block, when the busy flag and the status are already gone.
    designer::TellOtherNamesParted(graphics::FindTopLevelWindow(this), file.GetFullPath(),
                                   theme->GetOtherNamesParted());
    return true;
}

bool CThemeFrame::SaveTheme() {
    if (m_busy || m_theme.isNull()) return false;
    zuvo::P<CTheme> theme = m_theme;
    if (!theme->CheckDialog()) return false;
    {
        // Covers the write alone. The modified mark is cleared further down, so after a failed
        // write CanLeave asks again.
        designer::CBusyFlag busy(m_busy);
        try {
            theme->SaveToFile(theme->GetFileName());
        } catch (std::exception const& error) {
            designer::ReportError(graphics::FindTopLevelWindow(this), wxutil::ErrorText(error));
            return false;
        }
    }
    theme->SetModified(false);
    UpdateFrameLabel();
    designer::TellOtherNamesParted(graphics::FindTopLevelWindow(this), theme->GetFileName().GetFullPath(),
                                   theme->GetOtherNamesParted());
    return true;
}

// True means that the theme may be given up. After a Yes the result of the save is the answer: a
// cancelled file dialog, a refused check or a failed write keeps the editor as it is.
bool CThemeFrame::CanLeave() {
    if (m_theme.isNull() || !m_theme->GetModified()) return true;
    // Cancel is the default: no single key gives the changes up.
    int const answer = AskDesignerMessage(SMessageRequest{
        graphics::FindTopLevelWindow(this),
        wxutil::_wx("slv.CThemeFrame.ChangesNotSaved", L"The changes were not saved!\nDo you want to save the changes?"),
        wxutil::_wx("slv.CThemeFrame.Warning", "Warning"),
        wxYES | wxNO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION});
    if (answer == wxID_CANCEL) return false;
    // Whatever is neither Cancel nor Yes counts as No, and the changes are dropped.
    if (answer != wxID_YES) return true;
    if (m_theme->GetName().empty()) return SaveThemeDlg();
    return SaveTheme();
}

// The title is worked out from the file name and the modified mark and does not follow them by
// itself, so code that changes either has to call this afterwards.
void CThemeFrame::UpdateFrameLabel() {
    if (m_theme.isNull()) return;
    SetLabel(designer::FrameTitle(wxutil::_wx("slv.CThemeFrame.Title", "Theme Editor [%FILENAME%]"),
                                  m_theme->GetFileName(), m_theme->GetModified(),
                                  wxutil::_wx("slv.CThemeFrame.Unnamed", "unnamed")));
}

zuvo::P<CTheme> CThemeFrame::GetTheme() const {
    return m_theme;
}

// ------------------------------------------------------------ thumbnail

void CThemeFrame::UpdateThumbView() {
    auto* view = dynamic_cast<graphics::components::CView*>(m_thumbView);
    if (view == nullptr || m_theme.isNull()) return;
    if (wxBitmap* thumbnail = m_theme->GetThumbnail()) {
        // Removes the hint that an earlier call without a thumbnail may have left.
        view->SetStatusText(wxEmptyString);
        zuvo::P<graphics::CGraphicDocument> document = zuvo::newObj<graphics::CGraphicDocument>();
        zuvo::P<graphics::CGraphicImage> image = zuvo::newObj<graphics::CGraphicImage>();
        image->SetSize(graphics::SSize(500, 500));
        image->SetBitmap(*thumbnail);
        image->FitToImage();
        image->SetPosition(graphics::SPoint(0, 0));
        document->Add(image.get());
        view->SetGraphicDocument(document.get());
    } else {
        view->SetGraphicDocument(nullptr);
        view->SetStatusText(wxutil::_wx("slv.CThemeFrame.NoThumbnailSelected", "<No thumbnail selected>"));
    }
}

void CThemeFrame::OnLoadThumbClick(wxCommandEvent&) {
    if (m_theme.isNull()) return;
    // The extension wildcard already brings its own "(...)|...".
    wxString const filter = wxutil::_wx("slv.CThemeFrame.ImageFiles", "Image files") + " " +
                            wxImage::GetImageExtWildcard();
    wxString const path = AskDesignerFile(SFileRequest{
        graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CThemeFrame.OpenDialog.Thumbnail", "Open thumbnail"),
        CApp::getGlobalInstance()->GetDefautImagePath().GetFullPath(), filter, wxFD_OPEN});
    if (path.empty()) return;
    wxImage const image = wxutil::LoadPictureFile(path).image;
    // An image that is not Ok becomes an empty bitmap and so ends in the message below, like a
    // picture of the wrong size.
    wxBitmap const bitmap = image.IsOk() ? wxBitmap(image) : wxBitmap();
    // Nothing is scaled: 128 by 96 pixels is accepted, while 256 by 192 is refused despite its
    // equal proportions.
    if (bitmap.IsOk() && bitmap.GetWidth() == 128 && bitmap.GetHeight() == 96) {
        m_theme->SetThumbnail(bitmap);
        UpdateThumbView();
        m_theme->SetModified(true);
        UpdateFrameLabel();
        return;
    }
    AskDesignerMessage(SMessageRequest{nullptr,
                                       wxutil::_wx("slv.CThemeFrame.InvalidThumbSize",
                                                   "The size of the thumbnail is not valid."),
                                       wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxCENTRE});
}

void CThemeFrame::OnClearThumbClick(wxCommandEvent&) {
    if (m_theme.isNull()) return;
    m_theme->ClearThumbnail();
    m_theme->SetModified(true);
    UpdateFrameLabel();
    UpdateThumbView();
}

// ------------------------------------------------------------ other commands

void CThemeFrame::OnCloseClick(wxCommandEvent&) {
    // Not forced, so OnClose can still veto; a forced close would skip the question about unsaved
    // changes.
    Close(false);
}

void CThemeFrame::OnShowContentIds(wxCommandEvent&) {
    // All item pages flip, not just the one in view. The frame keeps no setting of its own, so
    // pages built later start from their own default.
    for (CEditorPanelThemeItem* page : m_editors) page->SetShowEditorInfos(!page->GetShowEditorInfos());
}

void CThemeFrame::OnModified(graphics::components::CNotifyEvent&) {
    if (m_theme.isNull()) return;
    m_theme->SetModified(true);
    UpdateFrameLabel();
}

void CThemeFrame::OnClose(wxCloseEvent& event) {
    // A close that cannot be vetoed goes through without a question. Otherwise a running read or
    // write refuses it before CanLeave is asked.
    if (event.CanVeto() && (m_busy || !CanLeave())) {
        event.Veto();
        return;
    }
    // wxWidgets puts off deleting a top-level window until its pending events are done, so this
    // handler can still return normally.
    Destroy();
}

} // namespace slv
