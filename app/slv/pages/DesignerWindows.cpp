/*
 * Holds the two functions through which pages open the designers, so a caller never names a frame
 * class. The set is made with the defaults on first use and then shared by the whole program;
 * SetDesignerWindows replaces its functions.
 */
#include "slv/pages/DesignerWindows.h"

#include <wx/filename.h>

#include "slv/designer/TemplateFrame.h"
#include "slv/designer/ThemeFrame.h"

namespace slv {

namespace {

// The template editor runs modally, on the file at the format when given;
// what it saved is the caller's to reload.
void RunTemplateEditor(CWizard* wizard, wxFileName const* file, CSheetItemFormat* format) {
    CTemplateFrame* frame = new CTemplateFrame(wizard, nullptr);
    if (file != nullptr) {
        frame->OpenTemplateFile(*file);
        // The format belongs to the opened file, so it is set after opening and ignored for a new
        // template.
        frame->SetFormat(format);
    }
    frame->DoModal();
    // The frame outlives its modal run, and wx top-level windows are deleted through Destroy.
    frame->Destroy();
}

void ShowThemeEditor(wxFileName const* file) {
    CThemeFrame* frame = new CThemeFrame(nullptr);
    if (file != nullptr) frame->OpenThemeFile(*file);
    frame->Show(true);
}

SDesignerWindows DefaultDesignerWindows() {
    SDesignerWindows windows;
    windows.runTemplateEditor = &RunTemplateEditor;
    windows.showThemeEditor = &ShowThemeEditor;
    return windows;
}

} // namespace

SDesignerWindows& GetDesignerWindows() {
    static SDesignerWindows windows = DefaultDesignerWindows();
    return windows;
}

void SetDesignerWindows(SDesignerWindows const& windows) {
    SDesignerWindows const defaults = DefaultDesignerWindows();
    // Each function is judged alone: setting only showThemeEditor puts the default
    // runTemplateEditor back.
    GetDesignerWindows().runTemplateEditor =
        windows.runTemplateEditor ? windows.runTemplateEditor : defaults.runTemplateEditor;
    GetDesignerWindows().showThemeEditor = windows.showThemeEditor ? windows.showThemeEditor : defaults.showThemeEditor;
}

} // namespace slv
