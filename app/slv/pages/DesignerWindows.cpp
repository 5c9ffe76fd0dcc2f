#include "slv/pages/DesignerWindows.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "wxutil/WXString.h"

namespace slv {

namespace {

void ShowStandIn() {
    wxMessageBox(wxutil::_wx("slv.CEditorPanelItem.DesignerMissing", "The designer window is not available yet."),
                 wxutil::_wx("slv.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE, nullptr);
}

SDesignerWindows Defaults() {
    SDesignerWindows windows;
    windows.runTemplateEditor = [](CWizard*, wxFileName const*, CSheetItemFormat*) { ShowStandIn(); };
    windows.showThemeEditor = [](wxFileName const*) { ShowStandIn(); };
    return windows;
}

} // namespace

SDesignerWindows& GetDesignerWindows() {
    static SDesignerWindows windows = Defaults();
    return windows;
}

void SetDesignerWindows(SDesignerWindows const& windows) {
    SDesignerWindows const defaults = Defaults();
    GetDesignerWindows().runTemplateEditor =
        windows.runTemplateEditor ? windows.runTemplateEditor : defaults.runTemplateEditor;
    GetDesignerWindows().showThemeEditor = windows.showThemeEditor ? windows.showThemeEditor : defaults.showThemeEditor;
}

} // namespace slv
