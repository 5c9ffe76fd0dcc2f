// The wizard's reports: a failed command's error, and what the open of a
// project read past, could not read or cannot show.
#include <string>
#include <vector>

#include <wx/msgdlg.h>

#include "graphics/components/GuiUtil.h"
#include "slv/project/Project.h"
#include "slv/wizard/Wizard.h"
#include "wxutil/WXString.h"
#include "zuvo/services/LogManager.h"

namespace slv {

namespace {

// The warning in the log and in a message box.
void ShowOpenWarning(wxWindow* parent, wxString const& text) {
    // The wide copy is a named variable, so its characters stay alive until the log call is done.
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logWarning(zuvo::String("slv"), zuvo::String(log.data()));
    wxMessageDialog box(parent, text, wxutil::_wx("slv.CWizard.Warning", "Warning"), wxOK | wxICON_WARNING);
    // Returns only once the user has closed the box, so several warnings appear one after another.
    box.ShowModal();
}

} // namespace

// The log gets the bare text, the box the translated sentence around it. The text is put in after
// the translation was looked up, so a translation may place %TEXT% where its grammar wants it.
void CWizard::ReportError(wxString const& text) {
    std::wstring log(text.wc_str());
    zuvo::ILogManager::getGlobalInstance()->logError(zuvo::String("slv"), zuvo::String(log.data()));
    wxString body = wxutil::_wx("slv.Error.Text", L"An error occurred:\n\n%TEXT%");
    body.Replace("%TEXT%", text, true);
    wxMessageDialog box(graphics::FindTopLevelWindow(GetWizardWindow()), body,
                        wxutil::_wx("slv.Error.Title", "Error"), wxOK | wxICON_ERROR);
    box.ShowModal();
}

// Shows up to four boxes, in this order: damage, unread parts, undecodable pictures, kept unknown
// content. A kind with nothing to tell shows no box. m_project is used unchecked, so a project
// must be set before the call.
void CWizard::ReportOpenProblems() {
    wxWindow* parent = graphics::FindTopLevelWindow(GetWizardWindow());
    if (!m_project->GetDamageReadPast().empty()) {
        wxString text = wxutil::_wx("slv.CWizard.DamageReadPast",
                                    L"The project file \"%FILE%\" is damaged: %DAMAGE%.\n\nEverything it holds was "
                                    L"read; the next save writes the file whole.");
        text.Replace("%FILE%", wxutil::ShownName(m_project->GetFileName()), true);
        text.Replace("%DAMAGE%", m_project->GetDamageReadPast(), true);
        ShowOpenWarning(parent, text);
    }
    std::vector<wxString> const& parts = m_project->GetUnreadParts();
    if (!parts.empty()) {
        wxString names;
        // Each name brings its own line break in front, which is why %PARTS% follows the colon
        // directly: two names give two lines below the sentence and no empty line at the end.
        for (wxString const& part : parts) names += "\n" + wxutil::ShownName(part);
        wxString text = wxutil::_wx("slv.CWizard.UnreadParts",
                                    L"These pictures and texts that the project names could not be read from its "
                                    L"file:%PARTS%\n\nTheir elements stay empty, and a save writes the project "
                                    L"without them.");
        text.Replace("%PARTS%", names, true);
        ShowOpenWarning(parent, text);
    }
    ReportUndecodablePictures();
    ReportKeptUnknown();
}

// Looks up its parent window itself and returns early on an empty list, so it does not depend on
// what ReportOpenProblems did before it.
void CWizard::ReportUndecodablePictures() {
    std::vector<wxString> const& pictures = m_project->GetUndecodablePictures();
    if (pictures.empty()) return;
    wxString names;
    for (wxString const& picture : pictures) names += "\n" + wxutil::ShownName(picture);
    wxString text = wxutil::_wx("slv.CWizard.UndecodablePictures",
                                L"These pictures of the project cannot be shown:%PICTURES%\n\nThey stay in the "
                                L"project as they are and are saved with it unchanged.");
    text.Replace("%PICTURES%", names, true);
    ShowOpenWarning(graphics::FindTopLevelWindow(GetWizardWindow()), text);
}

void CWizard::ReportKeptUnknown() {
    auto const& kept = m_project->GetKeptUnknown();
    if (kept.empty()) return;
    wxString names;
    // Each entry pairs a kind with a name. A Part named X becomes the line: the part "X". Any
    // other kind is worded as elements: elements of the kind "X".
    for (auto const& one : kept) {
        wxString const shown = "\"" + wxutil::ShownName(one.second) + "\"";
        wxString line = one.first == graphics::UnknownKind::Part
                            ? wxutil::_wx("slv.CWizard.KeptPart", "the part %NAME%")
                            : wxutil::_wx("slv.CWizard.KeptElements", "elements of the kind %NAME%");
        // The name goes into its own line first; the finished lines then replace %KEPT% in one
        // step.
        line.Replace("%NAME%", shown, true);
        names += "\n" + line;
    }
    wxString text = wxutil::_wx("slv.CWizard.KeptUnknown",
                                L"This project holds what a later version of the program made, which this "
                                L"version cannot show:%KEPT%\n\nIt stays in the project as it is and is saved "
                                L"with it unchanged.");
    text.Replace("%KEPT%", names, true);
    ShowOpenWarning(graphics::FindTopLevelWindow(GetWizardWindow()), text);
}

} // namespace slv
