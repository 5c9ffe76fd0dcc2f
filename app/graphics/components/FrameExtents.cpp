#include "graphics/components/FrameExtents.h"

#include <algorithm>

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

void GuessFrameExtents(wxTopLevelWindow* window) {
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    if (window == nullptr || window->IsShown() || window->m_decorSize.top != 0) return;
    GtkWidget* widget = window->GetHandle();
    if (widget == nullptr || gtk_widget_get_realized(widget)) return;
    for (wxWindow* candidate : wxTopLevelWindows) {
        auto* shown = dynamic_cast<wxTopLevelWindow*>(candidate);
        if (shown == nullptr || shown == window || !shown->IsShown() || shown->m_decorSize.top == 0) continue;
        window->m_decorSize = shown->m_decorSize;
        // The size GTK was given left the frame out: give it again.
        wxSize const size = window->GetSize();
        int const width = std::max(1, size.x - window->m_decorSize.left - window->m_decorSize.right);
        int const height = std::max(1, size.y - window->m_decorSize.top - window->m_decorSize.bottom);
        if (gtk_window_get_resizable(GTK_WINDOW(widget)))
            gtk_window_set_default_size(GTK_WINDOW(widget), width, height);
        else
            gtk_widget_set_size_request(widget, width, height);
        return;
    }
#else
    (void)window;
#endif
}

wxPoint ClientOriginInFrame(wxTopLevelWindow const* window) {
#ifdef __WXGTK__
    // Menu bar and tool bar lie between the frame's top and the client area.
    wxSize const outer = window->GetSize();
    wxSize const client = window->GetClientSize();
    return wxPoint(window->m_decorSize.left, outer.y - client.y - window->m_decorSize.bottom);
#else
    return window->GetClientAreaOrigin();
#endif
}

bool KnowsFrameExtents(wxTopLevelWindow const* window) {
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    return window->m_decorSize.top != 0 || window->m_decorSize.bottom != 0 || window->m_decorSize.left != 0 ||
           window->m_decorSize.right != 0;
#else
    (void)window;
    return true;
#endif
}

} // namespace graphics::components
