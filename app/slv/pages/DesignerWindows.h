// How the item pages open the template and theme designer windows. The
// default opens the real editor windows; tests put their own in place.
#ifndef SLV_PAGES_DESIGNERWINDOWS_H
#define SLV_PAGES_DESIGNERWINDOWS_H

#include <functional>

class wxFileName;

namespace slv {

class CSheetItemFormat;
class CWizard;

struct SDesignerWindows {
    // Runs the template designer modally for the wizard: a new template when
    // file is null, else that file opened at the item format.
    std::function<void(CWizard* wizard, wxFileName const* file, CSheetItemFormat* format)> runTemplateEditor;
    // Shows the theme designer (not modal), on the file when given.
    std::function<void(wxFileName const* file)> showThemeEditor;
};

// The windows in use; an empty function restores the default.
SDesignerWindows& GetDesignerWindows();
void SetDesignerWindows(SDesignerWindows const& windows);

} // namespace slv

#endif
