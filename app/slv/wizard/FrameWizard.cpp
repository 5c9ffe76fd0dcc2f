/*
 * Connects the wizard to its top-level frame: title, accelerators, colours and the page that
 * receives events. The derived class sets m_frame; until then the title, accelerator and page
 * updates return without effect.
 */
#include "slv/wizard/FrameWizard.h"

#include <wx/accel.h>
#include <wx/app.h>

#include "graphics/text/FormatString.h"
#include "slv/editor/EditorFrame.h"
#include "slv/project/Project.h"
#include "slv/wizard/WizardPage.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace slv {

CFrameWizard::CFrameWizard(WizardMode mode) : CWindowWizard(mode), m_frame(nullptr) {}

CFrameWizard::~CFrameWizard() = default;

bool CFrameWizard::DoModal() {
    // The frame is shown even when page 0 could not be made current; only the result tells the
    // caller. The call does not wait for the frame to close.
    bool const result = GetCurrentPage() >= 0 ? true : SetCurrentPage(0, false);
    if (m_frame != nullptr) m_frame->Show(true);
    // GTK gives a window it shows the keyboard by its own order, which
    // depends on what has been laid out by then; the page's first control
    // has it, the same at every start.
    PlaceKeyboardOnPage();
    return result;
}

void CFrameWizard::UpdateFrameLabel() {
    if (m_frame == nullptr) return;
    CProject* project = GetProject();
    wxString name = wxutil::ShownName(project->GetFileName());
    if (name.empty()) name = wxutil::_wx("slv.CFrameWizard.unnamed", "unnamed");
    // The sign joins the name before the substitution and so lands inside the brackets: an
    // unsaved, modified project of application X gives "X [unnamed *]" with the default texts.
    if (project->GetModified()) name += wxutil::_wx("slv.CFrameWizard.ChangedSign", " *");
    wxString const appName = wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString();
    graphics::CFormatString label(wxutil::_wx("slv.CFrameWizard.FrameLabel", "%APPNAME% [%PROJECTFILE%]"));
    label.ReplaceVar("APPNAME", appName);
    label.ReplaceVar("PROJECTFILE", name);
    m_frame->SetTitle(label);
}

void CFrameWizard::SetPageForProcessEvents(CWizardPage* page) {
    if (m_frame != nullptr) m_frame->SetPage(page);
}

void CFrameWizard::UpdateAccelerators() {
    if (m_frame == nullptr) return;
    std::vector<wxAcceleratorEntry>& entries = m_accelerators;
    entries.clear();
    // The wizard's entries go first, so the cut below hits the page's first: 20 from the wizard
    // and 90 from the page make 110, and the page's last 10 are dropped.
    AddToAccelerators(entries);
    if (CWizardPage* page = GetCurrentWizardPage()) page->AddToAccelerators(entries);
    if (entries.size() > static_cast<size_t>(MaxAccelerators)) entries.resize(MaxAccelerators);
    wxAcceleratorTable table(static_cast<int>(entries.size()), entries.data());
    m_frame->SetAcceleratorTable(table);
}

void CFrameWizard::SetBackColor(wxColour const& colour) {
    CWindowWizard::SetBackColor(colour);
    wxutil::SetBackgroundWithText(m_frame, colour);
}

} // namespace slv
