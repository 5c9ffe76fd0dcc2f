/*
 * Runs a wizard's project work through the window wizard base class and passes the results on to a
 * host application. Project operations run in the base first, and only after one succeeds does the
 * host get the file name and a cleared modified flag. Help topics and link targets go straight to
 * the host, and the disc to read comes from the drive the host selected or from the user. The host
 * pointer may be null, so every use of it is preceded by a check.
 */
#include "slv/embed/ParentWizard.h"

#include <string>

#include <wx/stattext.h>
#include <wx/window.h>

#include "slv/editor/EditorFrame.h"
#include "slv/embed/SleeveForge.h"
#include "slv/project/Project.h"
#include "slv/wizard/SelectDriveDialog.h"
#include "slv/wizard/WizardPage.h"
#include "wxutil/ThemeColours.h"

namespace slv {

namespace {

// A copy that lives through the host call.
std::wstring HostCopy(wxString const& text) {
    // The host takes plain wide pointers, so callers keep this string in a local variable until
    // the host call returns.
    return std::wstring(text.wc_str());
}

} // namespace

CParentWizard::CParentWizard(IParentApplication* host, WizardMode mode)
    : CWindowWizard(mode), m_wizardWindow(nullptr), m_backgroundWindow(nullptr), m_shown(false), m_host(host) {}

CParentWizard::~CParentWizard() = default;

bool CParentWizard::SetCurrentPage(int index, bool force) {
    return CWindowWizard::SetCurrentPage(index, force);
}

bool CParentWizard::GotoMainMenu() {
    return CanLeaveProject();
}

void CParentWizard::SetModified(bool modified) {
    CWindowWizard::SetModified(modified);
    if (m_host != nullptr) m_host->SetModified(modified);
}

bool CParentWizard::NewProject() {
    // When the base refuses, the file name is not reported, so the host is never told of a project
    // that was not taken over. The three methods below follow the same pattern.
    if (!CWindowWizard::NewProject()) return false;
    UpdateParentApplicationFileName();
    return true;
}

bool CParentWizard::NewProjectFromVirazFile(wxFileName const& file) {
    if (!CWindowWizard::NewProjectFromVirazFile(file)) return false;
    UpdateParentApplicationFileName();
    return true;
}

bool CParentWizard::OpenProjectFile(wxFileName const& file) {
    if (!CWindowWizard::OpenProjectFile(file)) return false;
    UpdateParentApplicationFileName();
    return true;
}

bool CParentWizard::SaveProjectFile(wxFileName const& file) {
    if (!CWindowWizard::SaveProjectFile(file)) return false;
    UpdateParentApplicationFileName();
    return true;
}

bool CParentWizard::CanLeaveProject() {
    // GotoMainMenu relies on this method too, so it also passes without a question in a
    // sub-wizard.
    if (GetMode() == WizardModeSubWizard) return true;
    return CWindowWizard::CanLeaveProject();
}

bool CParentWizard::IsEmbedded() {
    return true;
}

void CParentWizard::ShowHelpTopic(wxString const& topic) {
    if (m_host == nullptr) return;
    std::wstring const text = HostCopy(topic);
    m_host->ShowHelpTopic(text.c_str());
}

wxWindow* CParentWizard::GetWizardWindow() {
    return m_wizardWindow;
}

zuvo::P<IDisc> CParentWizard::GetOpenedDisc(IDiscAccess* access) {
    zuvo::P<IDisc> disc;
    if (access == nullptr) return disc;
    // Once the host has selected a drive, that choice is final: a null path or an unknown drive
    // gives a null disc and does not fall back to the dialog.
    if (m_host != nullptr && m_host->HasSelectedDrive()) {
        wchar_t const* path = m_host->GetSelectedDrivePath();
        if (path == nullptr) return disc;
        zuvo::P<IDrive> drive = access->GetDriveByPath(wxString(path));
        if (drive.isNull()) return disc;
        return drive->GetDisc();
    }
    // The wizard has no window, so the dialogs have no parent.
    return ChooseDiscWithUser(access, nullptr);
}

void CParentWizard::SetBackColor(wxColour const& colour) {
    CWindowWizard::SetBackColor(colour);
    wxutil::SetBackgroundWithText(m_backgroundWindow, colour);
}

void CParentWizard::UpdateTitleHint() {
    CWizardPageInfo* info = GetPageInfo(GetCurrentPage());
    if (info == nullptr || info->page == nullptr) return;
    wxStaticText* label = dynamic_cast<wxStaticText*>(info->page->GetHintLabel());
    if (label == nullptr) return;
    // Wrap writes line breaks into the label's text, so the full hint is set again first;
    // otherwise breaks made for an earlier width would remain.
    label->SetLabel(info->hint);
    label->Wrap(label->GetSize().GetWidth());
    if (label->GetParent() != nullptr) label->GetParent()->Layout();
}

void CParentWizard::UpdateFrameLabel() {}

void CParentWizard::AddToAccelerators(std::vector<wxAcceleratorEntry>& entries) {
    entries.push_back(wxAcceleratorEntry(0, WXK_F1, ID_HELP_CONTENTS));
}

void CParentWizard::SetPageForProcessEvents(CWizardPage*) {}

void CParentWizard::UpdateAccelerators() {}

bool CParentWizard::runLinkTarget(wxString const& target) {
    if (m_host == nullptr) return false;
    std::wstring const text = HostCopy(target);
    return m_host->runLinkTarget(text.c_str());
}

void CParentWizard::Show(IParentFrame*) {}

void CParentWizard::Hide() {
    m_shown = false;
}

void CParentWizard::AlignWindows() {}

// A project must exist when there is a host. The cleared flag goes to the host directly and not
// through SetModified, so the wizard's own modified state is not touched here.
void CParentWizard::UpdateParentApplicationFileName() {
    if (m_host == nullptr) return;
    std::wstring const name = HostCopy(GetProject()->GetFileName());
    m_host->SetProjectFileName(name.c_str());
    m_host->SetModified(false);
}

} // namespace slv
