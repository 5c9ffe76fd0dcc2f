#include "slv/wizard/ProgramDialogs.h"

#include <wx/msgdlg.h>

#include "wxutil/WXString.h"

namespace slv {

namespace {

void ShowStandIn(wxWindow* parent) {
    wxMessageDialog box(parent,
                        wxutil::_wx("slv.CStandAloneWizard.DialogMissing", "This dialog is not available yet."),
                        wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

SProgramDialogs Defaults() {
    SProgramDialogs dialogs;
    dialogs.runAbout = [](CWizard*, wxWindow* parent) { ShowStandIn(parent); };
    dialogs.runSelectLanguage = [](wxWindow* parent) { ShowStandIn(parent); };
    return dialogs;
}

} // namespace

SProgramDialogs& GetProgramDialogs() {
    static SProgramDialogs dialogs = Defaults();
    return dialogs;
}

void SetProgramDialogs(SProgramDialogs const& dialogs) {
    SProgramDialogs const defaults = Defaults();
    GetProgramDialogs().runAbout = dialogs.runAbout ? dialogs.runAbout : defaults.runAbout;
    GetProgramDialogs().runSelectLanguage =
        dialogs.runSelectLanguage ? dialogs.runSelectLanguage : defaults.runSelectLanguage;
}

} // namespace slv
