/*
 * Gives a wizard page its neutral defaults: the leave and enter checks allow the change and the
 * other hooks do nothing, so a derived page overrides just what it needs. SetModified, HasCaps and
 * GetProject reach the wizard through the owner, which they cast anew on each call; with an owner
 * of another kind they do nothing, answer false or answer null.
 */
#include "slv/wizard/WizardPage.h"

#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/ThemeColours.h"

namespace slv {

namespace {

CWizard* OwningWizard(wxEvtHandler* owner) {
    // The cast gives null both for an owner not yet set and for one that is no CWizard, so callers
    // need a single test.
    return dynamic_cast<CWizard*>(owner);
}

} // namespace

CWizardPage::CWizardPage() : m_visible(true), m_owner(nullptr) {}

CWizardPage::CWizardPage(wxWindow* parent, wxWindowID id, wxPoint const& pos, wxSize const& size, long style,
                         wxString const& name)
    : wxPanel(parent, id, pos, size, style, name), m_visible(true), m_owner(nullptr) {}

CWizardPage::~CWizardPage() = default;

bool CWizardPage::PageLeaveOk(CProject*, int, int) {
    return true;
}

bool CWizardPage::PageEnterOk(CProject*, int, int) {
    return true;
}

void CWizardPage::WriteToProject(CProject*) {}
void CWizardPage::ReadFromProject(CProject*) {}
void CWizardPage::ReadData(wxWindow*) {}
void CWizardPage::WriteData(wxWindow*) {}
void CWizardPage::UpdateControls() {}
void CWizardPage::EnterPage() {}
void CWizardPage::ShownPage() {}
void CWizardPage::LeavePage() {}
void CWizardPage::AddToMenuBar(wxMenuBar*) {}
void CWizardPage::AddToToolBar(wxToolBarBase*) {}
void CWizardPage::RemoveFromToolBar(wxToolBarBase*) {}
void CWizardPage::AddToAccelerators(std::vector<wxAcceleratorEntry>&) {}
void CWizardPage::Init() {}

void CWizardPage::SetModified(bool) {
    if (CWizard* wizard = OwningWizard(m_owner)) wizard->SetModified(true);
}

wxWindow* CWizardPage::GetHintLabel() {
    return nullptr;
}

void CWizardPage::SetBackColor(wxColour const& colour) {
    wxutil::SetBackgroundWithText(this, colour);
}

bool CWizardPage::HasCaps(int mask) {
    CWizard* wizard = OwningWizard(m_owner);
    return wizard != nullptr && wizard->HasCaps(mask);
}

zuvo::P<CProject> CWizardPage::GetProject() {
    CWizard* wizard = OwningWizard(m_owner);
    // Both branches name the smart pointer type, so a missing wizard yields an empty pointer.
    return wizard != nullptr ? zuvo::P<CProject>(wizard->GetProject()) : zuvo::P<CProject>();
}

} // namespace slv
