#include "graphics/components/FrameExtents.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#endif

namespace graphics::components {

namespace {

#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)

// The top-level window of wxWidgets whose X window that is; null for others.
wxTopLevelWindow* TopLevelOf(Window window) {
    for (wxWindow* candidate : wxTopLevelWindows) {
        GtkWidget* widget = candidate->GetHandle();
        GdkWindow* own = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
        if (own != nullptr && GDK_IS_X11_WINDOW(own) && gdk_x11_window_get_xid(own) == window)
            return dynamic_cast<wxTopLevelWindow*>(candidate);
    }
    return nullptr;
}

GdkFilterReturn DropFrameOfHiddenWindow(GdkXEvent* native, GdkEvent*, gpointer) {
    auto const* event = static_cast<XEvent const*>(native);
    if (event->type != PropertyNotify) return GDK_FILTER_CONTINUE;
    static Atom const extents = gdk_x11_get_xatom_by_name("_NET_FRAME_EXTENTS");
    if (event->xproperty.atom != extents) return GDK_FILTER_CONTINUE;
    wxTopLevelWindow* top = TopLevelOf(event->xproperty.window);
    return top != nullptr && !top->IsShown() ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

#endif

} // namespace

void KeepFrameExtentsOfHiddenWindows() {
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    static bool installed = false;
    if (installed) return;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
    gdk_window_add_filter(nullptr, &DropFrameOfHiddenWindow, nullptr);
    installed = true;
#endif
}

} // namespace graphics::components
