#include "support/x11_windows.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace x11test {

unsigned long XWindowOfWidget(GtkWidget* widget) {
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return window != nullptr && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

unsigned long TopWindowUnderPointer() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    Window root = 0, child = 0;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)) child = 0;
    XCloseDisplay(display);
    return child;
}

void MinimumSizeOfWidget(GtkWidget* widget, int& width, int& height) {
    GtkRequisition least = {0, 0};
    if (widget != nullptr) gtk_widget_get_preferred_size(widget, &least, nullptr);
    width = least.width;
    height = least.height;
}

} // namespace x11test
