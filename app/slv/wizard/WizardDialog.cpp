/*
 * Runs a dialog that leads through a list of pages, one visible at a time, with Help, Back, Next
 * and Quit buttons. Button clicks come in through event hubs and end in SetCurrentPage, which asks
 * the pages for leave, lets the old page write its data, lets the new one read and then swaps them
 * in the sizer. Pages are added before DoModal, which enters page 0 and runs the dialog. Every way
 * out passes through Finish, with wxID_OK only after the last page. m_currentPage ties the methods
 * together and is -1 until a page is entered.
 */
#include "slv/wizard/WizardDialog.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "graphics/components/EventHub.h"
#include "slv/AppWindowHost.h"
#include "slv/wizard/Wizard.h"
#include "slv/wizard/WizardPage.h"
#include "wxutil/WXString.h"

namespace slv {

wxBEGIN_EVENT_TABLE(CWizardDialog, wxDialog)
    EVT_CLOSE(CWizardDialog::OnClose)
wxEND_EVENT_TABLE()

namespace {

// The button row when the resource is not loaded: the four named buttons.
void BuildButtonPanel(wxPanel* panel, wxWindow* parent) {
    // Completes a panel that was constructed without a window. The buttons carry the ids and names
    // of the resource, so CreateControls finds them the same way whichever of the two built the
    // panel.
    panel->Create(parent, wxID_ANY);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(panel, XRCID("HelpButton"), "&Help", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "HelpButton"),
             0, wxALL, 5);
    // Takes up the spare width: Help stays at the left, the other three move to the right.
    row->AddStretchSpacer(1);
    row->Add(new wxButton(panel, XRCID("PrevButton"), "<< &Back", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "PrevButton"),
             0, wxALL, 5);
    row->Add(new wxButton(panel, XRCID("NextButton"), "&Next >>", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "NextButton"),
             0, wxALL, 5);
    row->Add(new wxButton(panel, XRCID("QuitButton"), "&Cancel", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "QuitButton"),
             0, wxALL, 5);
    panel->SetSizer(row);
}

} // namespace

CWizardDialog::CWizardDialog(CWizard* wizard, wxWindow* parent, int id, wxString const& title, wxPoint const& pos,
                             wxSize const& size, long style, wxString const& name)
    : m_currentPage(-1),
      m_nextButton(nullptr),
      m_prevButton(nullptr),
      m_quitButton(nullptr),
      m_helpButton(nullptr),
      m_pageSizer(nullptr),
      m_wizard(wizard) {
    Create(parent, id, title, pos, size, style, name);
}

CWizardDialog::~CWizardDialog() {
    // The hubs refer to the buttons and to this dialog, so they go while both still exist; the
    // base class destroys the child windows only later.
    ReleaseHubs();
    m_pages.clear();
}

void CWizardDialog::ReleaseHubs() {
    m_helpHub = nullptr;
    m_quitHub = nullptr;
    m_prevHub = nullptr;
    m_nextHub = nullptr;
}

// These four do nothing here. SetCurrentPage calls ReadData, WriteData and EnterPage around a page
// change, and CreateControls calls CreateBitmap to fill the space left of the pages.
void CWizardDialog::ReadData(int) {}
void CWizardDialog::WriteData(int) {}
void CWizardDialog::CreateBitmap(wxBoxSizer*) {}
void CWizardDialog::EnterPage(int) {}

void CWizardDialog::CreateControls() {
    // Two rows in one column: the upper one, with bitmap and page, takes all spare space, while
    // the button row keeps its height.
    wxFlexGridSizer* top = new wxFlexGridSizer(2, 1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(0);
    m_pageSizer = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* content = new wxBoxSizer(wxHORIZONTAL);
    top->Add(content, 1, wxEXPAND, 0);
    CreateBitmap(content);
    content->Add(m_pageSizer, 1, wxEXPAND | wxALL, 5);

    // Constructed without a window, because either LoadPanel or BuildButtonPanel creates it
    // afterwards.
    wxPanel* panel = new wxPanel();
    if (!wxXmlResource::Get()->LoadPanel(panel, this, "slv.WizardDialogPanel")) BuildButtonPanel(panel, this);
    top->Add(panel, 0, wxEXPAND, 5);

    // A button that the resource lacks, or that is of another class, gives null here; the code
    // that uses these pointers tests for it.
    m_nextButton = wxDynamicCast(panel->FindWindow(XRCID("NextButton")), wxButton);
    m_prevButton = wxDynamicCast(panel->FindWindow(XRCID("PrevButton")), wxButton);
    m_quitButton = wxDynamicCast(panel->FindWindow(XRCID("QuitButton")), wxButton);
    m_helpButton = wxDynamicCast(panel->FindWindow(XRCID("HelpButton")), wxButton);

    using graphics::components::CButtonEventHub;
    ReleaseHubs();
    // Ties a button's clicks to a method of this dialog. Without a button the hub stays null and
    // nothing is connected.
    auto hub = [this](wxButton* button, wxCommandEventFunction method) {
        zuvo::P<CButtonEventHub> made;
        if (button != nullptr)
            made = zuvo::newObj<CButtonEventHub>(button, method, this);
        return made;
    };
    m_nextHub = hub(m_nextButton, static_cast<wxCommandEventFunction>(&CWizardDialog::OnNextButtonClick));
    m_prevHub = hub(m_prevButton, static_cast<wxCommandEventFunction>(&CWizardDialog::OnPrevButtonClick));
    m_quitHub = hub(m_quitButton, static_cast<wxCommandEventFunction>(&CWizardDialog::OnQuitButtonClick));
    m_helpHub = hub(m_helpButton, static_cast<wxCommandEventFunction>(&CWizardDialog::OnHelpButtonClick));
    // F1 reaches the dialog as a menu command with the Help button's id.
    Bind(wxEVT_MENU, &CWizardDialog::OnHelpButtonClick, this, XRCID("HelpButton"));

    SetSizer(top, true);
}

void CWizardDialog::AddPage(CWizardPage* page) {
    // The page must not be null. It stays hidden and outside the sizer until SetCurrentPage enters
    // it for the first time.
    page->Show(false);
    page->SetDialog(this);
    m_pages.push_back(page);
}

void CWizardDialog::ClearPages() {
    // m_currentPage keeps its value and may now lie beyond the list, which is why other methods
    // compare it with the page count before they fetch a page.
    m_pages.clear();
}

bool CWizardDialog::IsPageValid(int index) {
    // The range is tested first, so GetPage is never called with an index outside the list.
    return index >= 0 && index < GetPageCount() && GetPage(index)->GetPageVisible();
}

int CWizardDialog::GetNextPage() {
    // Hidden pages are passed over: on page 1 with page 2 hidden, the result is 3. From -1 the
    // search starts at page 0.
    for (int i = m_currentPage + 1; i < GetPageCount(); ++i)
        if (IsPageValid(i)) return i;
    return -1;
}

int CWizardDialog::GetPrevPage() {
    // The smaller value keeps the search inside a list that has shrunk: with m_currentPage 5 and
    // two pages it starts at 1.
    for (int i = std::min(m_currentPage, GetPageCount()) - 1; i >= 0; --i)
        if (IsPageValid(i)) return i;
    return -1;
}

bool CWizardDialog::IsLastPage() {
    // A dialog with a single page never counts as being on its last one.
    return GetNextPage() == -1 && GetPageCount() > 1;
}

bool CWizardDialog::DoPageChange(int from, int to) {
    // With no page to leave, nobody is asked. Otherwise the old page must agree before the new one
    // is asked, and either can stop the change.
    if (from <= -1) return true;
    if (!GetPage(from)->PageLeaveOk(nullptr, from, to)) return false;
    return GetPage(to)->PageEnterOk(nullptr, from, to);
}

bool CWizardDialog::SetCurrentPage(int index) {
    if (index == m_currentPage) return true;
    // The dialog always shows a page: no change to none or outside the list.
    if (index < 0 || index >= GetPageCount()) return false;
    CWizardPage* old = m_currentPage >= 0 && m_currentPage < GetPageCount() ? GetCurrentWizardPage() : nullptr;
    // Nothing has been changed up to here, so a refusal leaves the current page as it was.
    if (!DoPageChange(old != nullptr ? m_currentPage : -1, index)) return false;
    if (old != nullptr) {
        // The old page writes before the new one reads, so the new one can show what was just
        // entered. WriteData gets the old index, as m_currentPage moves on only afterwards.
        old->WriteData(this);
        old->LeavePage();
        WriteData(m_currentPage);
    }
    m_currentPage = index;
    CWizardPage* page = GetCurrentWizardPage();
    page->ReadData(this);
    page->UpdateControls();
    page->EnterPage();
    ReadData(index);
    UpdateControls();
    if (old != nullptr && m_pageSizer != nullptr) {
        old->Show(false);
        // Detach takes the page out of the layout without destroying it, so it can be added again
        // when the user comes back.
        m_pageSizer->Detach(old);
        m_pageSizer->Layout();
        GetAppWindowHost().ProcessMessages();
    }
    EnterPage(m_currentPage);
    if (m_pageSizer != nullptr) {
        // Added only when no sizer holds it, since a window may be in one sizer at a time.
        if (page->GetContainingSizer() == nullptr) m_pageSizer->Add(page, 1, wxEXPAND | wxALL, 5);
        page->TransferDataToWindow();
        page->Show(true);
        m_pageSizer->Layout();
    } else {
        page->TransferDataToWindow();
        page->Show(true);
    }
    UpdateTitleHint();
    return true;
}

bool CWizardDialog::NextPage() {
    int const next = GetNextPage();
    if (next != -1) return SetCurrentPage(next);
    // No visible page follows, so Next acts as Finish here and ends the dialog with wxID_OK.
    QuitWizard(false);
    return true;
}

bool CWizardDialog::PrevPage() {
    // On the first page GetPrevPage gives -1, which SetCurrentPage refuses.
    return SetCurrentPage(GetPrevPage());
}

void CWizardDialog::QuitWizard(bool cancel) {
    // Cancelling skips the write below, so the entries of the current page are dropped.
    if (cancel) {
        Finish(wxID_CANCEL);
        return;
    }
    if (m_currentPage >= 0 && m_currentPage < GetPageCount()) {
        CWizardPage* page = GetCurrentWizardPage();
        page->WriteData(this);
        page->LeavePage();
        WriteData(m_currentPage);
    }
    Finish(wxID_OK);
}

void CWizardDialog::Finish(int code) {
    // EndModal is allowed only while ShowModal runs. A modeless dialog is hidden with its return
    // code set, and is not destroyed.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void CWizardDialog::UpdateControls() {
    if (m_prevButton != nullptr) m_prevButton->Enable(GetPrevPage() != -1);
    // Next stays enabled on the last page too, where it finishes the dialog.
    if (m_nextButton != nullptr) m_nextButton->Enable(true);
}

void CWizardDialog::UpdateTitleHint() {
    if (m_currentPage < 0) return;
    if (m_nextButton != nullptr) {
        // The same condition as IsLastPage: on page 2 of pages 0 to 2 the button reads Finish,
        // while a single page keeps Next.
        if (GetNextPage() == -1 && GetPageCount() > 1)
            m_nextButton->SetLabel(wxutil::_wx("slv.CWizardDialog.Finish", "&Finish"));
        else
            m_nextButton->SetLabel(wxutil::_wx("slv.CWizardDialog.Next", "&Next >>"));
    }
    if (m_prevButton != nullptr) m_prevButton->SetLabel(wxutil::_wx("slv.CWizardDialog.Prev", "<< &Back"));
}

bool CWizardDialog::ProcessEvent(wxEvent& event) {
    return wxEvtHandler::ProcessEvent(event);
}

bool CWizardDialog::DoModal() {
    wxAcceleratorEntry entry(wxACCEL_NORMAL, WXK_F1, XRCID("HelpButton"));
    SetAcceleratorTable(wxAcceleratorTable(1, &entry));
    // Makes the Escape key act like the Quit button, so it cancels.
    if (m_quitButton != nullptr) SetEscapeId(m_quitButton->GetId());
    for (CWizardPage* page : m_pages) {
        page->Show(true);
        page->Show(false);
    }
    // Entered before the dialog appears, so it opens with its first page in place. With no pages
    // this is refused and the dialog shows none.
    SetCurrentPage(0);
    return ShowModal() == wxID_OK;
}

void CWizardDialog::OnNextButtonClick(wxCommandEvent&) {
    NextPage();
}

void CWizardDialog::OnPrevButtonClick(wxCommandEvent&) {
    SetCurrentPage(GetPrevPage());
}

void CWizardDialog::OnQuitButtonClick(wxCommandEvent&) {
    QuitWizard(true);
}

void CWizardDialog::OnHelpButtonClick(wxCommandEvent&) {
    // Without a wizard or a current page there is no topic to show, so Help and F1 do nothing.
    if (m_wizard == nullptr || m_currentPage < 0 || m_currentPage >= GetPageCount()) return;
    m_wizard->ShowHelpTopic(GetCurrentWizardPage()->GetTopicId());
}

void CWizardDialog::OnClose(wxCloseEvent&) {
    // Closing the window counts as a cancel and does not ask the current page.
    Finish(wxID_CANCEL);
}

} // namespace slv
