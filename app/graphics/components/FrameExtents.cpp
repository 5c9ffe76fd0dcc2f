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

// Where a window keeps the outer size it holds (KeepOuterSize): a wxSize.
char const* const KeptOuterSize = "kept-outer-size";

// The frame the window manager names for the widget's window; false when it
// names none.
bool FrameOf(GtkWidget* widget, wxTopLevelWindow::DecorSize& frame) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr) return false;
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    // Four items of 32 bits (16 bytes asked), which come as longs.
    bool const read = gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                       gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &type, &format,
                                       &length, &data) &&
                      data != nullptr && format == 32 && length == static_cast<gint>(4 * sizeof(long));
    if (read) {
        // X counts device pixels, GTK logical ones.
        int const scale = std::max(1, gdk_window_get_scale_factor(window));
        auto const* sides = reinterpret_cast<long const*>(data);
        frame.left = static_cast<int>(sides[0]) / scale;
        frame.right = static_cast<int>(sides[1]) / scale;
        frame.top = static_cast<int>(sides[2]) / scale;
        frame.bottom = static_cast<int>(sides[3]) / scale;
    }
    g_free(data);
    return read;
}

// A shown window that holds an outer size gets the new frame round it: the
// client area gives way, before wxWidgets sees the frame (it then finds
// nothing changed). wxWidgets' own idea of the outer size may be passing
// then (GTK gives the client area a pixel or two at first).
void KeepOuterSizeIn(wxTopLevelWindow* top, XPropertyEvent const& event) {
    GtkWidget* widget = top->GetHandle();
    auto const* kept = static_cast<wxSize const*>(g_object_get_data(G_OBJECT(widget), KeptOuterSize));
    // Until GTK shows it, wxWidgets keeps the outer size itself.
    if (kept == nullptr || event.state != PropertyNewValue || !gtk_widget_get_visible(widget) ||
        top->IsMaximized() || top->IsFullScreen())
        return;
    wxTopLevelWindow::DecorSize frame;
    if (!FrameOf(widget, frame)) return;
    wxTopLevelWindow::DecorSize const& known = top->m_decorSize;
    if (frame.left == known.left && frame.right == known.right && frame.top == known.top &&
        frame.bottom == known.bottom)
        return;
    top->m_decorSize = frame;
    int const width = std::max(1, kept->x - frame.left - frame.right);
    int const height = std::max(1, kept->y - frame.top - frame.bottom);
    gtk_window_resize(GTK_WINDOW(widget), width, height);
    if (!gtk_window_get_resizable(GTK_WINDOW(widget))) gtk_widget_set_size_request(widget, width, height);
}

bool g_dropFramesOfHiddenWindows = false;

GdkFilterReturn OnFrameExtents(GdkXEvent* native, GdkEvent*, gpointer) {
    auto const* event = static_cast<XEvent const*>(native);
    if (event->type != PropertyNotify) return GDK_FILTER_CONTINUE;
    static Atom const extents = gdk_x11_get_xatom_by_name("_NET_FRAME_EXTENTS");
    if (event->xproperty.atom != extents) return GDK_FILTER_CONTINUE;
    wxTopLevelWindow* top = TopLevelOf(event->xproperty.window);
    if (top == nullptr) return GDK_FILTER_CONTINUE;
    if (!top->IsShown()) return g_dropFramesOfHiddenWindows ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
    KeepOuterSizeIn(top, event->xproperty);
    return GDK_FILTER_CONTINUE;
}

// The filter above, once per process; false without X11.
bool WatchFrameExtents() {
    static bool installed = false;
    if (installed) return true;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
    gdk_window_add_filter(nullptr, &OnFrameExtents, nullptr);
    installed = true;
    return true;
}

#endif

} // namespace

void KeepFrameExtentsOfHiddenWindows() {
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    if (WatchFrameExtents()) g_dropFramesOfHiddenWindows = true;
#endif
}

void KeepOuterSize(wxTopLevelWindow* window) {
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    if (window == nullptr || window->GetHandle() == nullptr || !WatchFrameExtents()) return;
    g_object_set_data_full(G_OBJECT(window->GetHandle()), KeptOuterSize, new wxSize(window->GetSize()),
                           [](gpointer size) { delete static_cast<wxSize*>(size); });
#else
    (void)window;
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
