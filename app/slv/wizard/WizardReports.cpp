// The wizard's messages of a failed command and of what an opened project
// holds that cannot be shown.
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "graphics/view/GuiUtil.h"
#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

namespace slv {

void CWizard::ReportError(wxString const& text) {
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), zuvo::String(log.data()));
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    body.Replace("%TEXT%", text, true);
    wxMessageDialog box(graphics::FindTopLevelWindow(GetWizardWindow()), body,
                        wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
    box.ShowModal();
}

void CWizard::ReportUndecodablePictures() {
    std::vector<wxString> const& pictures = m_project->GetUndecodablePictures();
    if (pictures.empty()) return;
    wxString names;
    for (wxString const& picture : pictures) names += "\n" + wxutil::ShownName(picture);
    wxString text = wxutil::_wx("slv.CWizard.UndecodablePictures",
                                L"These pictures of the project cannot be shown:%PICTURES%\n\nThey stay in the "
                                L"project as they are and are saved with it unchanged.");
    text.Replace("%PICTURES%", names, true);
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logWarning(zuvo::String("slv"), zuvo::String(log.data()));
    wxMessageDialog box(graphics::FindTopLevelWindow(GetWizardWindow()), text,
                        wxutil::_wx("slv.CWizard.Warning", "Warning"), wxOK | wxICON_WARNING);
    box.ShowModal();
}

void CWizard::ReportKeptUnknown() {
    auto const& kept = m_project->GetKeptUnknown();
    if (kept.empty()) return;
    wxString names;
    for (auto const& one : kept) {
        wxString const shown = "\"" + wxutil::ShownName(one.second) + "\"";
        wxString line = one.first == graphics::UnknownKind::Part
                            ? wxutil::_wx("slv.CWizard.KeptPart", "the part %NAME%")
                            : wxutil::_wx("slv.CWizard.KeptElements", "elements of the kind %NAME%");
        line.Replace("%NAME%", shown, true);
        names += "\n" + line;
    }
    wxString text = wxutil::_wx("slv.CWizard.KeptUnknown",
                                L"This project holds what a later version of the program made, which this "
                                L"version cannot show:%KEPT%\n\nIt stays in the project as it is and is saved "
                                L"with it unchanged.");
    text.Replace("%KEPT%", names, true);
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logWarning(zuvo::String("slv"), zuvo::String(log.data()));
    wxMessageDialog box(graphics::FindTopLevelWindow(GetWizardWindow()), text,
                        wxutil::_wx("slv.CWizard.Warning", "Warning"), wxOK | wxICON_WARNING);
    box.ShowModal();
}

} // namespace slv
