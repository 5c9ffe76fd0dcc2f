#include "zuvo/gui/wx/cores/StaticTextAlign.h"

#include <wx/stattext.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace zuvo {
namespace gui {
namespace wx {

namespace {

long const AlignMask = wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL;

#ifdef __WXGTK__
void alignNativeLabel(wxStaticText* control, int align) {
    GtkWidget* widget = control->GetHandle();
    if (widget == nullptr || !GTK_IS_LABEL(widget)) return;
    GtkJustification justification = GTK_JUSTIFY_LEFT;
    float xalign = 0.0f;
    if (align == 1) {
        justification = GTK_JUSTIFY_CENTER;
        xalign = 0.5f;
    } else if (align == 2) {
        justification = GTK_JUSTIFY_RIGHT;
        xalign = 1.0f;
    }
    gtk_label_set_justify(GTK_LABEL(widget), justification);
    gtk_label_set_xalign(GTK_LABEL(widget), xalign);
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
