#include "zuvo/gui/wx/cores/StaticTextAlign.h"

#include <wx/stattext.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace zuvo {
namespace gui {
namespace wx {

namespace {

long const AlignMask = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL;

#ifdef __WXGTK__
// GTK comes with wxWidgets; its label functions are looked up in the running
// process, so building needs no GTK headers.
struct SLabelFunctions {
    typedef unsigned long (*GetType)();
    typedef int (*IsA)(void* instance, unsigned long type);
    typedef void (*SetJustify)(void* label, int justification);
    typedef void (*SetXAlign)(void* label, float xalign);

    GetType labelType;
    IsA isA;
    SetJustify setJustify;
    SetXAlign setXAlign;
};

SLabelFunctions const& labelFunctions() {
    static SLabelFunctions const functions = {
        reinterpret_cast<SLabelFunctions::GetType>(dlsym(RTLD_DEFAULT, "gtk_label_get_type")),
        reinterpret_cast<SLabelFunctions::IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a")),
        reinterpret_cast<SLabelFunctions::SetJustify>(dlsym(RTLD_DEFAULT, "gtk_label_set_justify")),
        reinterpret_cast<SLabelFunctions::SetXAlign>(dlsym(RTLD_DEFAULT, "gtk_label_set_xalign"))};
    return functions;
}

void alignNativeLabel(wxStaticText* control, int align) {
    SLabelFunctions const& gtk = labelFunctions();
    if (!gtk.labelType || !gtk.isA || !gtk.setJustify || !gtk.setXAlign) return;
    void* label = control->GetHandle();
    if (!label || !gtk.isA(label, gtk.labelType())) return;
    // GTK_JUSTIFY_LEFT 0, GTK_JUSTIFY_RIGHT 1, GTK_JUSTIFY_CENTER 2.
    int justification = 0;
    float xalign = 0.0f;
    if (align == 1) {
        justification = 2;
        xalign = 0.5f;
    } else if (align == 2) {
        justification = 1;
        xalign = 1.0f;
    }
    gtk.setJustify(label, justification);
    gtk.setXAlign(label, xalign);
}
#else
void alignNativeLabel(wxStaticText*, int) {}
#endif

} // namespace

long staticTextAlignStyle(int align) {
    if (align == 1) return wxALIGN_CENTRE;
    if (align == 2) return wxALIGN_RIGHT;
    return 0;
}

int staticTextAlignFromStyle(long style) {
    if ((style & wxALIGN_CENTRE) == wxALIGN_CENTRE) return 1;
    if (style & wxALIGN_RIGHT) return 2;
    return 0;
}

void setStaticTextAlign(wxStaticText* control, int align) {
    if (!control) return;
    long const style = (control->GetWindowStyleFlag() & ~AlignMask) | staticTextAlignStyle(align);
    control->SetWindowStyleFlag(style);
    alignNativeLabel(control, staticTextAlignFromStyle(style));
}

} // namespace wx
} // namespace gui
} // namespace zuvo
