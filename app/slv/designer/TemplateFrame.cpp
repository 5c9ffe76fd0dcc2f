/*
 * Runs the template editor window: one document, one notebook page per template item, and the
 * commands to create, open, save and close it. New and open commands are queued as request events
 * and carried out in ProcessEvent, which sees every event first and offers it to the current page
 * before the frame's own table. Replacing the document goes through CanLeave, then label, pages
 * and controls are refreshed in turn. Reads and writes pump messages, so m_busy keeps a second
 * document command out until they end.
 */
#include "slv/designer/TemplateFrame.h"

#include <wx/accel.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/undo/OperationHistory.h"
#include "slv/App.h"
#include "slv/SkinManager.h"
#include "slv/designer/DesignerFrameParts.h"
#include "slv/designer/DesignerPrompts.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/pages/DesignItemPages.h"
#include "slv/theme/Template.h"
#include "slv/theme/TemplateManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// Without the dot, as WithExtension expects it.
wxString const TemplateExtension = "slvtpl";

// Matches menu commands only; other events with the same ids, such as wxEVT_UPDATE_UI, still pass
// while the frame is busy.
bool IsTemplateDocumentCommand(wxEvent const& event) {
    if (event.GetEventType() != wxEVT_MENU) return false;
    int const id = event.GetId();
    return (id >= CTemplateFrame::ID_FRAME_OPEN && id <= CTemplateFrame::ID_FRAME_SAVE_AS) ||
           (id >= CTemplateFrame::ID_OPEN_FROM_DATABASE_FIRST && id <= CTemplateFrame::ID_OPEN_FROM_DATABASE_LAST);
}

} // namespace

wxBEGIN_EVENT_TABLE(CTemplateFrame, graphics::components::CModalFrame)
    EVT_MENU(CTemplateFrame::ID_HELP_TOPIC, CTemplateFrame::OnHelpButton)
    EVT_MENU(CTemplateFrame::ID_FRAME_OPEN, CTemplateFrame::OnOpenClick)
    EVT_MENU(CTemplateFrame::ID_FRAME_NEW, CTemplateFrame::OnNewClick)
    EVT_MENU(CTemplateFrame::ID_FRAME_SAVE, CTemplateFrame::OnSaveClick)
    EVT_MENU(wxID_EXIT, CTemplateFrame::OnCloseClick)
    EVT_MENU(CTemplateFrame::ID_FRAME_SAVE_AS, CTemplateFrame::OnSaveAsClick)
    EVT_MENU(CTemplateFrame::ID_SHOW_CONTENT_IDS, CTemplateFrame::OnShowContentIds)
    EVT_CLOSE(CTemplateFrame::OnClose)
wxEND_EVENT_TABLE()

CTemplateFrame::CEvent::CEvent(int id) : wxCommandEvent(wxEVT_NULL, id) {}

CTemplateFrame::CEvent::~CEvent() {}

// AddPendingEvent queues a clone, not the event itself. The clone has to be a CEvent with the file
// name, or ProcessEvent's cast would fail and the path would be lost.
wxEvent* CTemplateFrame::CEvent::Clone() const {
    CEvent* copy = new CEvent(GetId());
    copy->m_fileName = m_fileName;
    return copy;
}

CTemplateFrame::CTemplateFrame(CWizard* wizard, wxWindow* parent)
    : m_saveAsItem(nullptr),
      m_toolBar(nullptr),
      m_notebook(nullptr),
      m_menuBar(nullptr),
      m_wizard(wizard),
      m_firstPage(true),
      m_busy(false) {
    // The resource creates the window and its children on this object, so it comes before
    // CreateControls, which looks the tool bar and notebook up by their resource ids.
    wxXmlResource::Get()->LoadFrame(this, parent, "slv.ThemeFrame");
    SetSizeHints(800, 600);
    SetSize(800, 600);
    CreateControls();
    CreateMenuBar();
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, ID_HELP_TOPIC);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
    if (wxIcon* icon = CSkinManager::Get()->GetIcon()) SetIcon(*icon);
    Centre(wxBOTH);
    // There is no template yet, so CanLeave agrees without a question. The first pages add their
    // tools here, which is why FitFrame measures the tool bar only afterwards.
    NewTemplate();
    designer::FitFrame(this, m_toolBar);
    // One handler serves the whole id range of the installed templates and works out the entry
    // from the id.
    Bind(wxEVT_MENU, &CTemplateFrame::OnLoadTemplate, this, ID_OPEN_FROM_DATABASE_FIRST, ID_OPEN_FROM_DATABASE_LAST);
}

CTemplateFrame::~CTemplateFrame() {
    // The pages are child windows and still exist here; the base class destroys them later, so
    // this is the last point where PrepareDestroy can be called on them.
    ReleasePages();
}

void CTemplateFrame::CreateControls() {
    designer::CreateFrameControls(this, m_toolBar, m_notebook);
}

void CTemplateFrame::CreateMenuBar() {
    m_menuBar = new wxMenuBar();
    designer::SFileMenuTexts texts;
    texts.newDocument = wxutil::_wx("slv.CTemplateFrame.NewTemplate", "New template");
    texts.open = wxutil::_wx("slv.CTemplateFrame.OpenTemplate", "Open template");
    texts.openFromDatabase = wxutil::_wx("slv.CTemplateFrame.OpenFromDatabase", "Open from database");
    texts.save = wxutil::_wx("slv.CTemplateFrame.SaveTemplate", "Save template");
    texts.saveAs = wxutil::_wx("slv.CTemplateFrame.SaveAs", "Save template as");
    texts.close = wxutil::_wx("slv.CTemplateFrame.Close", "Close");
    texts.title = wxutil::_wx("slv.CTemplateFrame.File", "&File");
    CTemplateManager* manager = CTemplateManager::Get();
    // Both functions are called only while the menu is being filled, so the sub-menu shows the
    // manager's templates as they were at that moment.
    m_saveAsItem = designer::AppendFileMenu(
        m_menuBar, texts, [manager] { return manager->GetCount(); },
        [manager](int index) { return manager->GetItem(index)->GetName(); });
    SetMenuBar(m_menuBar);
    UpdateControls();
}

bool CTemplateFrame::DoModal() {
    return ShowModal() == wxID_OK;
}

bool CTemplateFrame::ProcessEvent(wxEvent& event) {
    int const id = event.GetId();
    // Requests carry wxEVT_NULL and are told apart by id alone. One that arrives during a read or
    // write is swallowed, not kept for later.
    if (id == ID_REQUEST_OPEN_DIALOG) {
        if (!m_busy) OpenTemplateDlg();
        return true;
    }
    if (id == ID_REQUEST_NEW) {
        if (!m_busy) NewTemplate();
        return true;
    }
    if (id == ID_REQUEST_OPEN_FILE) {
        if (auto* request = dynamic_cast<CEvent*>(&event)) {
            if (!m_busy) OpenTemplateFile(request->GetFilename());
            return true;
        }
    }
    // A read or write lets events in: the document stays as it is meanwhile.
    if (m_busy && IsTemplateDocumentCommand(event)) return true;
    // The page goes first, so the menus and tools that the first page added act on the page now
    // selected. What the page leaves unhandled goes on to the frame.
    if (m_notebook != nullptr && !m_editors.empty()) {
        if (CEditorPanelTemplateItem* page = GetCurrentEditor()) {
            if (m_eventHandler.ProcessEvent(event, page, false)) return true;
        }
    }
    return CModalFrame::ProcessEvent(event);
}

CEditorPanelTemplateItem* CTemplateFrame::GetCurrentEditor() {
    if (m_notebook == nullptr) return nullptr;
    int const selection = m_notebook->GetSelection();
    int const count = static_cast<int>(m_notebook->GetPageCount());
    // Notebook pages and m_editors share their indexes, but while UpdatePages runs the notebook
    // can be one ahead: after the first AddPage it has one page and m_editors none, so selection 0
    // gives null here.
    if (selection < 0 || selection >= count || selection >= static_cast<int>(m_editors.size())) return nullptr;
    return m_editors[selection];
}

void CTemplateFrame::UpdateControls() {
    for (CEditorPanelTemplateItem* page : m_editors) page->UpdateControls();
    // Save as is enabled only for a template that has a path. One without a name gets its file
    // dialog through the plain save command.
    if (!m_template.isNull() && m_saveAsItem != nullptr)
        m_saveAsItem->Enable(!m_template->GetFileName().GetFullPath().empty());
}

// Only drops the pointers: the notebook owns the pages and deletes them. To be called before that
// happens, since PrepareDestroy needs living pages.
void CTemplateFrame::ReleasePages() {
    for (CEditorPanelTemplateItem* page : m_editors) page->PrepareDestroy();
    m_editors.clear();
}

// ------------------------------------------------------------ pages

void CTemplateFrame::UpdatePages() {
    if (m_notebook == nullptr) return;
    // Hidden during the rebuild, so the user does not see pages vanish and come back one by one.
    m_notebook->Show(false);
    ReleasePages();
    m_notebook->DeleteAllPages();
    if (!m_template.isNull()) {
        // Built where the keyboard cannot go: it stays where the user has it.
        graphics::CNoKeyboardWhileBuilding const building(m_notebook);
        for (int i = 0; i < m_template->GetItemCount(); ++i) {
            zuvo::P<CTemplateItem> item = m_template->GetItem(i);
            auto* page = new CEditorPanelTemplateItem(ItemTypeDisc, m_notebook);
            page->SetDialog(m_wizard);
            page->SetTag(i);
            page->InitControls();
            page->SetItem(item.get());
            // Registered after SetItem, so nothing the page reports while it is being filled marks
            // the template as modified.
            page->GetModifiedHub()->Add(
                static_cast<graphics::components::CNotifyEventFunction>(&CTemplateFrame::OnModified), this);
            // True for the very first page this frame builds and never set again. Menus and tools
            // are added once and outlive that page; later rebuilds would otherwise append them a
            // second time.
            if (m_firstPage) {
                page->AddToMenuBar(m_menuBar);
                page->AddToToolBar(m_toolBar);
                if (wxMenu* view = page->GetMenuView())
                    graphics::AppendMenuItem(view, ID_SHOW_CONTENT_IDS,
                                             wxutil::_wx("slv.CTemplateFrame.ShowContentIds", "Show content Id(s)"));
                wxMenu* help = new wxMenu();
                graphics::AppendMenuItem(help, ID_HELP_TOPIC, wxutil::_wx("slv.CTemplateFrame.Help", "Help"));
                m_menuBar->Append(help, wxutil::_wx("slv.CTemplateFrame.Questionmark", "?"));
                // wxToolBar shows added tools only after Realize.
                if (m_toolBar != nullptr) m_toolBar->Realize();
            }
            m_firstPage = false;
            // The item type serves as the index into the notebook's image list, so the order of
            // those images has to match the type values.
            m_notebook->AddPage(page, item->GetDisplayName(), false, static_cast<int>(item->GetType()));
            m_editors.push_back(page);
        }
    }
    m_notebook->Layout();
    m_notebook->Show(true);
}

void CTemplateFrame::SetFormat(CSheetItemFormat* format) {
    if (format == nullptr || m_notebook == nullptr) return;
    for (size_t i = 0; i < m_editors.size(); ++i) {
        zuvo::P<CTemplateItem> item = m_editors[i]->GetItem();
        if (item.isNull()) continue;
        zuvo::P<CSheetItemFormat> itemFormat = item->GetFormat();
        // The first match wins: if the items at 1 and 2 both equal the format, page 1 is selected.
        // Without a match the selection stays.
        if (!itemFormat.isNull() && itemFormat->IsEqual(format)) {
            m_notebook->SetSelection(i);
            return;
        }
    }
}

// ------------------------------------------------------------ new and open

bool CTemplateFrame::NewTemplate() {
    // Busy is tested first, so no question about unsaved changes comes up in the middle of a read
    // or write.
    if (m_busy || !CanLeave()) return false;
    m_template = zuvo::newObj<CTemplate>();
    UpdateFrameLabel();
    UpdatePages();
    UpdateControls();
    return true;
}

bool CTemplateFrame::OpenTemplateDlg() {
    wxString const filter =
        designer::FileFilter("%TEMPLATEFILE% (%FILEEXTENSIONS%)|%FILEEXTENSIONS%", "TEMPLATEFILE",
                             wxutil::_wx("slv.CTemplateFrame.TemplateFile", "Template file"), "*.slvtpl");
    wxString const path = AskDesignerFile(SFileRequest{
        graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CTemplateFrame.OpenDialog", "Open template"),
        CApp::getGlobalInstance()->GetTemplatePath().GetFullPath(), filter, wxFD_OPEN});
    if (path.empty()) return false;
    return OpenTemplateFile(wxFileName(path));
}

bool CTemplateFrame::OpenTemplateFile(wxFileName const& file) {
    if (m_busy || !CanLeave()) return false;
    // Set only after CanLeave: that may save the old template, and SaveTemplateFile refuses to run
    // while m_busy is set.
    designer::CBusyFlag busy(m_busy);
    designer::CDesignStatus status(BITMAP_24X24_OPEN, wxutil::_wx("slv.CTemplateFrame.OpenTemplate", "Open template"));
    designer::ProcessMessages();
    // Read into an object of its own, so a failed read leaves the open template and its pages
    // untouched.
    zuvo::P<CTemplate> loaded = zuvo::newObj<CTemplate>();
    wxString problem;
    try {
        if (!loaded->LoadFromFile(file, nullptr, false, &problem)) {
            // A chosen file that does not open is reported, with why.
            status.Close();
            designer::ReportError(graphics::FindTopLevelWindow(this), problem);
            return false;
        }
    } catch (std::exception const& error) {
        // Closed before the modal error box, so the two are not on screen together. The
        // destructor's own Close then finds a null pointer and does nothing.
        status.Close();
        designer::ReportError(graphics::FindTopLevelWindow(this), wxutil::ErrorText(error));
        return false;
    }
    m_template = loaded;
    // Cleared before the label is built, as FrameTitle adds a "*" for a modified template.
    m_template->SetModified(false);
    UpdateFrameLabel();
    UpdatePages();
    UpdateControls();
    return true;
}

void CTemplateFrame::OnNewClick(wxCommandEvent&) {
    // Queued rather than done at once: the click may have come through the current page's handling
    // in ProcessEvent, and a new document deletes that page.
    AddPendingEvent(CEvent(ID_REQUEST_NEW));
}

void CTemplateFrame::OnOpenClick(wxCommandEvent&) {
    AddPendingEvent(CEvent(ID_REQUEST_OPEN_DIALOG));
}

void CTemplateFrame::OnLoadTemplate(wxCommandEvent& event) {
    // The menu gave entry i the id ID_OPEN_FROM_DATABASE_FIRST + i, so the first id plus 3 yields
    // index 3, the fourth template. The index is checked again because the manager's list is read
    // anew here.
    int const index = event.GetId() - ID_OPEN_FROM_DATABASE_FIRST;
    CTemplateManager* manager = CTemplateManager::Get();
    if (index < 0 || index >= manager->GetCount()) return;
    zuvo::P<CTemplate> installed = manager->GetItem(index);
    if (installed.isNull()) return;
    CEvent request(ID_REQUEST_OPEN_FILE);
    // Only the path travels with the request. The file is read into a new object, so edits do not
    // touch the manager's template.
    request.SetFilename(installed->GetFileName());
    installed = zuvo::P<CTemplate>();
    AddPendingEvent(request);
}

// ------------------------------------------------------------ save and leave

void CTemplateFrame::OnSaveClick(wxCommandEvent&) {
    if (m_template.isNull()) return;
    if (m_template->GetName().empty()) SaveTemplateDlg();
    else SaveTemplateFile(m_template->GetFileName());
}

void CTemplateFrame::OnSaveAsClick(wxCommandEvent&) {
    if (!m_template.isNull()) SaveTemplateDlg();
}

bool CTemplateFrame::SaveTemplateDlg() {
    wxString const filter =
        designer::FileFilter("%TEMPLATEFILE% (%FILEEXTENSIONS%)|%FILEEXTENSIONS%", "TEMPLATEFILE",
                             wxutil::_wx("slv.CTemplateFrame.TemplateFile", "Template file"), "*.slvtpl");
    wxString const path = AskDesignerFile(SFileRequest{
        graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CTemplateFrame.SaveDialog", "Save template"),
        CApp::getGlobalInstance()->GetTemplatePath().GetFullPath(), filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT});
    if (path.empty()) return false;
    // Adding the extension can lead to another existing file than the one the dialog asked about.
    // If the user declines to replace it, the name comes back empty, IsOk fails and nothing is
    // saved.
    wxFileName const file = designer::WithExtension(graphics::FindTopLevelWindow(this), path, TemplateExtension);
    return file.IsOk() && SaveTemplateFile(file);
}

bool CTemplateFrame::SaveTemplateFile(wxFileName const& file) {
    if (m_busy || m_template.isNull()) return false;
    // Holds the saved template through the message pumping and beyond the block, where its count
    // of parted names is still read.
    zuvo::P<CTemplate> design = m_template;
    {
        designer::CBusyFlag busy(m_busy);
        wxString const saving = wxutil::_wx("slv.CTemplateFrame.SaveTemplate", "Save template");
        designer::CDesignStatus status(BITMAP_24X24_SAVE, saving);
        designer::ProcessMessages();
        try {
            status.SetText(wxutil::_wx("slv.CTemplateFrame.UpdateThumbnails", "Update thumbnails"));
            designer::ProcessMessages();
            // Done before SaveToFile, so the write works on items with current thumbnails. An
            // exception from either step ends the save with the modified mark still set.
            design->UpdateItemThumbNails();
            status.SetText(saving);
            designer::ProcessMessages();
            design->SaveToFile(file);
        } catch (std::exception const& error) {
            status.Close();
            designer::ReportError(graphics::FindTopLevelWindow(this), wxutil::ErrorText(error));
            return false;
        }
        design->SetModified(false);
        UpdateFrameLabel();
        UpdateControls();
    }
    // Outside the block, so the status window is gone and m_busy is cleared before this box waits
    // for the user.
    designer::TellOtherNamesParted(graphics::FindTopLevelWindow(this), file.GetFullPath(),
                                   design->GetOtherNamesParted());
    return true;
}

bool CTemplateFrame::SaveTemplate() {
    if (m_template.isNull()) return false;
    return SaveTemplateFile(m_template->GetFileName());
}

// Returns whether the current template may be given up. Yes counts only if the save succeeds: for
// an unnamed template, Yes followed by a cancelled file dialog returns false, and the caller keeps
// the document.
bool CTemplateFrame::CanLeave() {
    if (m_template.isNull() || !m_template->GetModified()) return true;
    // Cancel is the default: no single key gives the changes up.
    int const answer = AskDesignerMessage(SMessageRequest{
        graphics::FindTopLevelWindow(this),
        wxutil::_wx("slv.CTemplateFrame.ChangesNotSaved", L"The changes were not saved!\nDo you want to save the changes?"),
        wxutil::_wx("slv.CTemplateFrame.Warning", "Warning"),
        wxYES | wxNO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION});
    if (answer == wxID_CANCEL) return false;
    if (answer != wxID_YES) return true;
    if (m_template->GetName().empty()) return SaveTemplateDlg();
    return SaveTemplate();
}

void CTemplateFrame::UpdateFrameLabel() {
    if (m_template.isNull()) return;
    // With the default texts, an unnamed template with changes reads "Template Editor [unnamed*]".
    SetLabel(designer::FrameTitle(wxutil::_wx("slv.CTemplateFrame.Title", "Template Editor [%FILENAME%]"),
                                  m_template->GetFileName(), m_template->GetModified(),
                                  wxutil::_wx("slv.CTemplateFrame.Unnamed", "unnamed")));
}

zuvo::P<CTemplate> CTemplateFrame::GetTemplate() const {
    return m_template;
}

// ------------------------------------------------------------ other commands

void CTemplateFrame::OnHelpButton(wxCommandEvent&) {
    if (m_wizard != nullptr) m_wizard->ShowHelpTopic("template_editor");
}

void CTemplateFrame::OnCloseClick(wxCommandEvent&) {
    // Not forced, so OnClose can still veto.
    Close(false);
}

void CTemplateFrame::OnShowContentIds(wxCommandEvent&) {
    // Each page flips its own state, so pages that differ before the command still differ after
    // it.
    for (CEditorPanelTemplateItem* page : m_editors) page->SetShowEditorInfos(!page->GetShowEditorInfos());
}

void CTemplateFrame::OnModified(graphics::components::CNotifyEvent&) {
    if (m_template.isNull()) return;
    m_template->SetModified(true);
    UpdateFrameLabel();
}

void CTemplateFrame::OnClose(wxCloseEvent& event) {
    // A close that cannot be vetoed skips the question altogether. Otherwise a running read or
    // write vetoes at once, before CanLeave could ask anything.
    if (event.CanVeto() && (m_busy || !CanLeave())) {
        event.Veto();
        return;
    }
    // wx deletes a top-level window later, once pending events are handled, so returning from this
    // handler is still valid.
    Destroy();
}

} // namespace slv
