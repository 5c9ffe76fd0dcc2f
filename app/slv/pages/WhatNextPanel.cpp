/*
 * Builds the menu of next steps and passes each choice on to the owning wizard. The constructor
 * loads the panel from its resource and puts an empty CPrettyMenu into it; ReadFromProject then
 * fills the menu anew for the wizard's current state. An entry carries a command id, and the event
 * table leads that id to a handler, which asks GetWizard and does nothing when there is none.
 * Saving a template is the one step with a dialog of its own before the wizard is called.
 */
#include "slv/pages/WhatNextPanel.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "graphics/components/GuiUtil.h"
#include "graphics/text/FormatString.h"
#include "slv/App.h"
#include "slv/SaveFileName.h"
#include "slv/SkinManager.h"
#include "slv/pages/PageControls.h"
#include "slv/pages/PrettyMenu.h"
#include "slv/theme/TemplateManager.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

wxString const sWhatNextResource = "slv.WhatNextPanel";
// Held without a dot: the filter and the proposed file name add it, while FinalSaveFileName is
// given it bare.
wxString const sTemplateExtension = "slvtpl";

// A skin picture by name; an empty bitmap when the skin lacks it.
wxBitmap SkinPicture(wxString const& name) {
    wxBitmap const* bitmap = CSkinManager::Get()->GetBitmap(name, true);
    return bitmap != nullptr ? *bitmap : wxBitmap();
}

} // namespace

// The ids here must match those ReadFromProject gives its entries, or a click reaches no handler.
// Save, new and open use the wizard's ids, the main menu and the template this page's own.
wxBEGIN_EVENT_TABLE(CWhatNextPanel, CWizardPage)
    EVT_MENU(CWizard::ID_SAVE_PROJECT, CWhatNextPanel::OnSaveButtonClick)
    EVT_MENU(CWizard::ID_NEW_PROJECT, CWhatNextPanel::OnNewButtonClick)
    EVT_MENU(CWizard::ID_OPEN_PROJECT, CWhatNextPanel::OnLoadButtonClick)
    EVT_MENU(wxID_EXIT, CWhatNextPanel::OnQuitButtonClick)
    EVT_MENU(CWhatNextPanel::ID_MAIN_MENU, CWhatNextPanel::OnMainMenuButtonClick)
    EVT_MENU(CWhatNextPanel::ID_SAVE_TEMPLATE, CWhatNextPanel::OnSaveTemplateMenuButtonClick)
wxEND_EVENT_TABLE()

CWhatNextPanel::CWhatNextPanel(wxWindow* parent) : m_pPrettyMenu(nullptr) {
    // The base is default constructed and LoadPanel creates the window in place, so no control can
    // be looked up before this succeeds.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, sWhatNextResource))
        throw wxutil::CWXError("The resource \"" + sWhatNextResource + "\" could not be loaded.");
    // The resource holds only an empty container for the menu. The menu becomes the container's
    // child and the sizer belongs to the container, so wxWidgets deletes both and the destructor
    // has nothing to do.
    wxWindow* container = FindControl<wxWindow>(this, sWhatNextResource, "PrettyMenuPanel");
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_pPrettyMenu = new CPrettyMenu(container, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxPanelNameStr);
    sizer->Add(m_pPrettyMenu, 1, wxEXPAND, 5);
    container->SetSizer(sizer);
}

CWhatNextPanel::~CWhatNextPanel() {}

CWizard* CWhatNextPanel::GetWizard() const {
    // The cast gives null for a dialog of another class as well as for no dialog, so callers test
    // the result.
    return dynamic_cast<CWizard*>(GetDialog());
}

bool CWhatNextPanel::PageLeaveOk(CProject*, int, int) {
    return true;
}

void CWhatNextPanel::WriteToProject(CProject*) {}

void CWhatNextPanel::AddToMenuBar(wxMenuBar*) {}

void CWhatNextPanel::AddToToolBar(wxToolBarBase*) {}

wxString CWhatNextPanel::GetTopicId() {
    return sTopic_WhatNext;
}

void CWhatNextPanel::ReadFromProject(CProject*) {
    CWizard* wizard = GetWizard();
    // The test for null is part of embedded, so the wizard may be used wherever embedded is true.
    bool const embedded = wizard != nullptr && wizard->IsEmbedded();
    if (embedded && wizard->HasCaps(0x1)) {
        // The style has to be set before the entries are appended, because AppendPrettyMenuItem
        // looks at it for each one.
        m_pPrettyMenu->SetStyle(PrettyMenuStyleCompact);
        m_pPrettyMenu->SetMargin(0);
    }
    // The page can be entered repeatedly; without clearing, the entries would double.
    m_pPrettyMenu->Clear();
    if (embedded) {
        AppendPrettyMenuItem(wxutil::_wx("slv.CWhatNextPanel.MainMenuTitle", "Back to Main Menu"),
                             wxutil::_wx("slv.CWhatNextPanel.MainMenuSubTitle", "Go back to the main menu"),
                             SkinPicture(BITMAP_24X24_MAINMENU), ID_MAIN_MENU);
    }
    AppendPrettyMenuItem(wxutil::_wx("slv.CWhatNextPanel.SaveTitle", "Save project"),
                         wxutil::_wx("slv.CWhatNextPanel.SaveSubTitle", "Save your current project to a file"),
                         SkinPicture(BITMAP_24X24_SAVE), CWizard::ID_SAVE_PROJECT);
    if (HasCaps(0x8000)) {
        AppendPrettyMenuItem(
            wxutil::_wx("slv.CWhatNextPanel.SaveTemplateTitle", "Save as template"),
            wxutil::_wx("slv.CWhatNextPanel.SaveTemplateSubTitle",
                        "Save your current project as template and use for further designs"),
            SkinPicture(BITMAP_SAVE_TEMPLATE), ID_SAVE_TEMPLATE);
    }
    AppendPrettyMenuItem(wxutil::_wx("slv.CWhatNextPanel.NewTitle", "New project"),
                         wxutil::_wx("slv.CWhatNextPanel.NewSubTitle", "Start a new project from the beginning"),
                         SkinPicture(BITMAP_24X24_NEW), CWizard::ID_NEW_PROJECT);
    AppendPrettyMenuItem(wxutil::_wx("slv.CWhatNextPanel.LoadTitle", "Load project"),
                         wxutil::_wx("slv.CWhatNextPanel.LoadSubTitle", "Load an existing project from a file"),
                         SkinPicture(BITMAP_24X24_OPEN), CWizard::ID_OPEN_PROJECT);
}

void CWhatNextPanel::AppendPrettyMenuItem(wxString const& title, wxString const& subTitle, wxBitmap const& bitmap,
                                          int id) {
    // The choice is made when the entry is appended. A later change of style does not bring a
    // subtitle back; the menu has to be rebuilt.
    wxString const shown = m_pPrettyMenu->GetStyle() == PrettyMenuStyleCompact ? wxString() : subTitle;
    m_pPrettyMenu->Append(title, shown, bitmap, id);
}

void CWhatNextPanel::OnSaveButtonClick(wxCommandEvent&) {
    if (CWizard* wizard = GetWizard()) wizard->SaveProject();
}

void CWhatNextPanel::OnNewButtonClick(wxCommandEvent&) {
    if (CWizard* wizard = GetWizard()) wizard->NewProject();
}

void CWhatNextPanel::OnLoadButtonClick(wxCommandEvent&) {
    if (CWizard* wizard = GetWizard()) wizard->OpenProjectDlg();
}

void CWhatNextPanel::OnQuitButtonClick(wxCommandEvent&) {
    if (CWizard* wizard = GetWizard()) wizard->QuitWizard();
}

void CWhatNextPanel::OnMainMenuButtonClick(wxCommandEvent&) {
    if (CWizard* wizard = GetWizard()) wizard->GotoMainMenu();
}

void CWhatNextPanel::OnSaveTemplateMenuButtonClick(wxCommandEvent&) {
    // Follows the wxWidgets form of description, bar, pattern. In English it becomes "Template
    // file (*.slvtpl)|*.slvtpl".
    graphics::CFormatString filter("%PROJECTFILE% (%PROJECTEXT%)|%PROJECTEXT%");
    filter.ReplaceVar("PROJECTEXT", "*." + sTemplateExtension);
    filter.ReplaceVar("PROJECTFILE", wxutil::_wx("slv.CWhatNextPanel.TemplateFile", "Template file"));
    wxFileDialog dialog(graphics::FindTopLevelWindow(this), wxutil::_wx("slv.CWhatNextPanel.SaveDialog", "Save as template"),
                        wxEmptyString, wxEmptyString, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre(wxBOTH);
    dialog.SetFilename("template." + sTemplateExtension);
    dialog.SetDirectory(CApp::getGlobalInstance()->GetTemplatePath().GetFullPath());
    if (dialog.ShowModal() != wxID_OK) return;
    CApp::getGlobalInstance()->ProcessMessages();
    // A bare name gets the extension, or the template would never be listed.
    wxFileName const file = FinalSaveFileName(graphics::FindTopLevelWindow(this), dialog.GetPath(), sTemplateExtension);
    // Without a usable name nothing is saved and the template list is not reloaded.
    if (!file.IsOk()) return;
    if (CWizard* wizard = GetWizard()) wizard->SaveTemplateFile(file);
    // Reloaded after the save, so that the new template is among those listed.
    CTemplateManager::Get()->Reload();
}

} // namespace slv
