// How the main window opens the About box and the language dialog: by
// default the real dialogs; tests put their own in place.
#ifndef SLV_WIZARD_PROGRAMDIALOGS_H
#define SLV_WIZARD_PROGRAMDIALOGS_H

#include <functional>

class wxWindow;

namespace slv {

class CWizard;

struct SProgramDialogs {
    // The About box for the wizard, modal over the parent.
    std::function<void(CWizard* wizard, wxWindow* parent)> runAbout;
    // The language choice, modal over the parent; takes effect at the next
    // start.
    std::function<void(wxWindow* parent)> runSelectLanguage;
};

// The dialogs in use; an empty function restores the default.
SProgramDialogs& GetProgramDialogs();
void SetProgramDialogs(SProgramDialogs const& dialogs);

} // namespace slv

#endif
