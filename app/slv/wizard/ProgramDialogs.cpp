/*
 * Holds one process-wide pair of replaceable functions that open the dialogs. Callers run them
 * through GetProgramDialogs, so a replacement applies from the next call on.
 */
#include "slv/wizard/ProgramDialogs.h"

#include "slv/AboutDialog.h"
#include "slv/App.h"
#include "slv/SelectLanguageDialog.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

SProgramDialogs DefaultProgramDialogs() {
    SProgramDialogs dialogs;
    dialogs.runAbout = [](CWizard* wizard, wxWindow* parent) {
        // The local pointer holds a reference to the manager for as long as the modal dialog runs.
        zuvo::P<zoz_manager2::CZozInetManager> manager = CApp::getGlobalInstance()->GetZozInetManager();
        CAboutDialog box(wizard, manager.get(), parent);
        box.DoModal();
    };
    dialogs.runSelectLanguage = [](wxWindow* parent) {
        zuvo::P<zoz_manager2::CZozInetManager> manager = CApp::getGlobalInstance()->GetZozInetManager();
        CSelectLanguageDialog dialog(parent);
        dialog.DoModal(manager.get());
    };
    return dialogs;
}

} // namespace

SProgramDialogs& GetProgramDialogs() {
    static SProgramDialogs dialogs = DefaultProgramDialogs();
    return dialogs;
}

void SetProgramDialogs(SProgramDialogs const& dialogs) {
    // Each function falls back on its own: passing only runAbout replaces the About box and puts
    // the default language dialog back.
    SProgramDialogs const defaults = DefaultProgramDialogs();
    GetProgramDialogs().runAbout = dialogs.runAbout ? dialogs.runAbout : defaults.runAbout;
    GetProgramDialogs().runSelectLanguage =
        dialogs.runSelectLanguage ? dialogs.runSelectLanguage : defaults.runSelectLanguage;
}

} // namespace slv
