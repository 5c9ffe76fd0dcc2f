/*
 * Builds menu and tool bar entries, and steers keyboard focus, scrolling, tool tips and scrollbars
 * by reaching through wxWidgets to the GTK widgets beneath. The menu helpers funnel into one
 * function that makes the item and hands it to the menu. The focus helpers first find the GTK
 * top-level window, since GTK keeps one focus widget per such window. Three classes work by scope:
 * the constructor notes or changes GTK state and the destructor puts it back, so their lifetime is
 * their effect. The functions that bind focus or key handlers walk the children that exist at the
 * call, so the controls must be built first. Process-wide state is limited to the scrollbar hooks
 * and the key override.
 */
#include "graphics/components/GuiUtil.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include "wxutil/ThemeColours.h"

namespace graphics {

namespace {

// wxWidgets splits a label at the tab: "Open" with "Ctrl+O" becomes "Open\tCtrl+O". Without an
// accelerator no tab is added.
wxString Label(wxString const& text, wxString const& accelerator) {
    return accelerator.empty() ? text : text + "\t" + accelerator;
}

// A null menu returns before an item is made, so a submenu passed along with it still belongs to
// the caller.
wxMenuItem* AppendItem(wxMenu* menu, int id, wxString const& label, wxItemKind kind, wxMenu* subMenu,
                       wxBitmap* bitmap) {
    if (menu == nullptr) return nullptr;
    wxMenuItem* item = new wxMenuItem(menu, id, label, wxEmptyString, kind, subMenu);
    // wxWidgets hands an item made with wxID_ANY an id of its own; keep "any".
    if (id == wxID_ANY) item->SetId(wxID_ANY);
    // The picture goes on before Append: wxWidgets does not promise that a first bitmap set on an
    // item already in a menu will show.
    if (bitmap != nullptr) item->SetBitmap(wxutil::MenuPicture(*bitmap));
    // From here the menu owns the item; the pointer returned is only for further changes to it.
    return menu->Append(item);
}

// Each step passes a null on, so callers may give a null or not yet created window and need to
// test only the result.
GtkWindow* GtkTopLevelOf(wxWindow* window) {
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// Climbs from the focused window through its parents, because the keyboard often sits on an inner
// child of a compound control. With no focus in the program the loop does not run and the answer
// is false.
bool HasFocusWithin(wxWindow* window) {
    for (wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
        if (focus == window) return true;
    return false;
}

// Focus events do not travel up to parent windows, so the handler is bound to the window and to
// its descendants one by one. Children added after the call are not covered.
void BindFocusChanges(wxWindow* window, std::function<void(wxFocusEvent&)> const& handler) {
    window->Bind(wxEVT_SET_FOCUS, handler);
    window->Bind(wxEVT_KILL_FOCUS, handler);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) BindFocusChanges(child, handler);
}

// A key event stops at its top-level window while the window's keyboard is
// on a widget that is not realized. Connected to the window's "event"
// signal, which GTK emits before the key signals.
gboolean StopKeyOfUnrealizedFocus(GtkWidget* widget, GdkEvent* event, gpointer) {
    // FALSE lets the event go on to the ordinary handlers; this test keeps mouse, expose and other
    // events out of the way.
    if (event->type != GDK_KEY_PRESS && event->type != GDK_KEY_RELEASE) return FALSE;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
    // TRUE ends the event here, before GTK emits the key signal. A window with no focus widget at
    // all lets its keys through.
    return focus != nullptr && !gtk_widget_get_realized(focus) ? TRUE : FALSE;
}

// Stops the keys of an unrealized focus at every top-level window open now,
// while it lives.
class CKeyStops {
public:
    CKeyStops() {
        for (wxWindow* window : wxTopLevelWindows) {
            GtkWindow* top = GtkTopLevelOf(window);
            if (top == nullptr) continue;
            // An event dispatched later may destroy the window; the reference keeps the pointer
            // valid until the destructor has looked at it.
            g_object_ref(top);
            gulong const id = g_signal_connect(top, "event", G_CALLBACK(StopKeyOfUnrealizedFocus), nullptr);
            m_stops.emplace_back(top, id);
        }
    }
    ~CKeyStops() {
        // A window destroyed meanwhile has lost its handlers already.
        for (auto const& [top, id] : m_stops) {
            // GLib warns when an id that is no longer connected is disconnected, hence the test
            // first.
            if (g_signal_handler_is_connected(top, id)) g_signal_handler_disconnect(top, id);
            g_object_unref(top);
        }
    }
    // A copy would release the same references a second time.
    CKeyStops(CKeyStops const&) = delete;
    CKeyStops& operator=(CKeyStops const&) = delete;

private:
    // Each entry holds one reference to its window and the id of the handler connected there.
    std::vector<std::pair<GtkWindow*, gulong>> m_stops;
};

} // namespace

wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text, wxString const& accelerator, wxBitmap* bitmap) {
    return AppendItem(menu, id, Label(text, accelerator), wxITEM_NORMAL, nullptr, bitmap);
}

wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text, wxBitmap* bitmap) {
    return AppendMenuItem(menu, id, text, wxEmptyString, bitmap);
}

wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text) {
    return AppendMenuItem(menu, id, text, wxEmptyString, nullptr);
}

wxMenuItem* AppendCheckItem(wxMenu* menu, int id, wxString const& text, wxString const& accelerator) {
    return AppendItem(menu, id, Label(text, accelerator), wxITEM_CHECK, nullptr, nullptr);
}

wxMenuItem* AppendSubMenu(wxMenu* menu, wxMenu* subMenu, wxString const& text, wxBitmap* bitmap) {
    return AppendItem(menu, wxID_ANY, text, wxITEM_NORMAL, subMenu, bitmap);
}

// In an empty menu the count is 0 and the position test is skipped, so count - 1 cannot wrap
// round; the separator then becomes the first entry. With two entries, position 1 is the one
// tested.
void AppendOneMenuSeparator(wxMenu* menu) {
    if (menu == nullptr) return;
    size_t count = menu->GetMenuItemCount();
    if (count > 0 && menu->FindItemByPosition(count - 1)->IsSeparator()) return;
    menu->AppendSeparator();
}

wxToolBarToolBase* AppendToolButton(wxToolBarBase* toolBar, int id, wxString const& text,
                                    wxString const& accelerator, wxBitmap* bitmap) {
    if (toolBar == nullptr || bitmap == nullptr) return nullptr;
    return toolBar->AddTool(id, Label(text, accelerator), wxutil::ToolPicture(*bitmap), wxNullBitmap, wxITEM_NORMAL,
                            text, wxEmptyString, nullptr);
}

wxToolBarToolBase* AppendToolButton(wxToolBarBase* toolBar, int id, wxString const& text, wxBitmap* bitmap) {
    return AppendToolButton(toolBar, id, text, wxEmptyString, bitmap);
}

wxWindow* FindTopLevelWindow(wxWindow* window) {
    return wxGetTopLevelParent(window);
}

// Works in screen coordinates: a 400x300 window over an 800x600 parent at (100, 100) goes to (300,
// 250). A window larger than the parent sticks out equally on both sides.
void WindowCenterOnParent(wxWindow* window, wxWindow* parent) {
    if (window == nullptr || parent == nullptr) return;
    wxSize size = window->GetSize();
    wxPoint parentPosition = parent->GetScreenPosition();
    wxSize parentSize = parent->GetSize();
    wxPoint position(parentPosition.x + (parentSize.x - size.x) / 2, parentPosition.y + (parentSize.y - size.y) / 2);
    // A child window is placed in its parent's client coordinates.
    if (!window->IsTopLevel() && window->GetParent() != nullptr) position = window->GetParent()->ScreenToClient(position);
    window->Move(position);
}

// GTK remembers a focus widget for a window that is not the active one too, so this can be true
// while the user types elsewhere. Mapped is what tells a drawn control from one on a hidden page.
bool HasDrawnFocus(wxWindow* window) {
    GtkWindow* top = GtkTopLevelOf(window);
    GtkWidget* focus = top != nullptr ? gtk_window_get_focus(top) : nullptr;
    return focus != nullptr && gtk_widget_get_mapped(focus);
}

// A widget does not count as its own ancestor in GTK, so the window's own widget is compared
// separately.
bool HasDrawnFocusIn(wxWindow* window) {
    GtkWindow* top = GtkTopLevelOf(window);
    GtkWidget* focus = top != nullptr ? gtk_window_get_focus(top) : nullptr;
    GtkWidget* own = window != nullptr ? window->GetHandle() : nullptr;
    return focus != nullptr && own != nullptr && gtk_widget_get_mapped(focus) &&
           (focus == own || gtk_widget_is_ancestor(focus, own));
}

namespace {

// The children in wxWidgets' order, which is the order Tab goes (wxWidgets
// hands it to GTK only at idle time, so a page built or shown just now may
// not have it yet): a container's controls first, then the container's own
// widget (a canvas, a notebook's tabs).
bool FocusFirstIn(wxWindow* window) {
    // Goes depth first and stops at the first taker. A child that is hidden, disabled or not drawn
    // is passed over with everything inside it.
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled() || !child->AcceptsFocusFromKeyboard())
            continue;
        GtkWidget* widget = child->GetHandle();
        if (widget == nullptr || !gtk_widget_is_drawable(widget)) continue;
        if (FocusFirstIn(child)) return true;
        // Reached when nothing deeper took the keyboard; GTK answers TRUE only if the focus ended
        // up in this widget.
        if (gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD)) return true;
    }
    return false;
}

} // namespace

bool FocusFirstControl(wxWindow* window) {
    GtkWindow* top = GtkTopLevelOf(window);
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (top == nullptr || widget == nullptr || !gtk_widget_is_drawable(widget)) return false;
    GtkWidget* before = gtk_window_get_focus(top);
    // Clearing the focus runs handlers that might destroy the old focus widget; the reference
    // keeps it valid for the checks and the restoring below.
    if (before != nullptr) g_object_ref(before);
    // Without a focus each control takes the keyboard when it is asked (one
    // that has it already would pass it on).
    gtk_window_set_focus(top, nullptr);
    // A control reporting that it took the focus is not enough: the second test confirms that the
    // focus really is inside the window and drawn.
    bool const placed = FocusFirstIn(window) && HasDrawnFocusIn(window);
    // Nothing to take it: the keyboard stays where it was.
    if (!placed && gtk_window_get_focus(top) == nullptr && before != nullptr &&
        gtk_widget_get_toplevel(before) == GTK_WIDGET(top))
        gtk_window_set_focus(top, before);
    if (before != nullptr) g_object_unref(before);
    return placed;
}

// When the widget's own flag is already insensitive, m_widget stays null and the destructor does
// nothing. So with two nested guards on one window, only the outer one switches it back on.
CNoKeyboardWhileBuilding::CNoKeyboardWhileBuilding(wxWindow* window) : m_widget(nullptr) {
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget == nullptr || !gtk_widget_get_sensitive(widget)) return;
    m_widget = widget;
    // The window may be destroyed before the guard ends; the reference keeps the destructor's
    // calls on a live object.
    g_object_ref(m_widget);
    gtk_widget_set_sensitive(m_widget, FALSE);
}

CNoKeyboardWhileBuilding::~CNoKeyboardWhileBuilding() {
    if (m_widget == nullptr) return;
    gtk_widget_set_sensitive(m_widget, TRUE);
    g_object_unref(m_widget);
}

// Handlers run inside this call, so windows and data the caller holds may have changed or gone
// when it returns.
void DispatchPendingEvents() {
    if (wxTheApp == nullptr) return;
    // Must stand before the loop and live through it; its destructor takes the handlers off again
    // after the last event.
    CKeyStops const stops;
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
}

void KeepFocusedRowInView(wxScrolledWindow* scroll, wxWindow* rows) {
    if (scroll == nullptr || rows == nullptr) return;
    // The handler keeps both plain pointers, so `rows` must live as long as the scrolled window
    // can still get focus events.
    scroll->Bind(wxEVT_CHILD_FOCUS, [scroll, rows](wxChildFocusEvent& event) {
        event.Skip();
        // Climbs to the direct child of `rows` that holds the focus. A focus outside `rows` ends
        // at null and nothing scrolls.
        wxWindow* child = wxWindow::FindFocus();
        while (child != nullptr && child->GetParent() != rows) child = child->GetParent();
        if (child == nullptr) return;
        wxRect const own = child->GetRect();
        int top = own.GetTop();
        int bottom = own.GetBottom();
        for (wxWindow* other : rows->GetChildren()) {
            if (!other->IsShown()) continue;
            wxRect const beside = other->GetRect();
            // Beside means sharing at least one pixel line with the control: for a control at 40
            // to 59, a label at 44 to 57 counts and one starting at 60 does not. The test uses the
            // control's own extent, not the grown one, so the row cannot spread to its neighbours.
            if (beside.GetBottom() < own.GetTop() || beside.GetTop() > own.GetBottom()) continue;
            top = std::min(top, beside.GetTop());
            bottom = std::max(bottom, beside.GetBottom());
        }
        // In the scrolled window's client area, which shows rows from its view start.
        int const offset = rows->GetPosition().y;
        // Scrolled down by 100 pixels, `rows` stands at y -100, and a row at 120 to 139 is seen at
        // 20 to 39.
        top += offset;
        bottom += offset;
        int stepX = 0, stepY = 0;
        scroll->GetScrollPixelsPerUnit(&stepX, &stepY);
        int const height = scroll->GetClientSize().y;
        // A step of 0 means no vertical scrolling, and the divisions below need a positive step.
        if (stepY <= 0 || height <= 0) return;
        int startX = 0, startY = 0;
        scroll->GetViewStart(&startX, &startY);
        // Counted in scroll units, rounded up so that the row clears the edge. With a step of 10,
        // a top at -25 goes back 3 units; with a height of 200, a bottom at 215 needs 16 pixels
        // and goes on 2 units. A row too tall for the window is not scrolled for its bottom edge,
        // which would push its top out of view.
        int wanted = startY;
        if (top < 0)
            wanted = startY - (-top + stepY - 1) / stepY;
        else if (bottom >= height && bottom - top < height)
            wanted = startY + (bottom + 1 - height + stepY - 1) / stepY;
        // The -1 leaves the horizontal position alone, and the limit of 0 catches a rounding that
        // passes the start.
        if (wanted != startY) scroll->Scroll(-1, std::max(0, wanted));
    });
}

// The list of noted windows, each with its focus widget. No references are held: either pointer
// turns null when its widget goes.
struct CKeyboardKeeper::SPlace {
    struct SWindow {
        GtkWidget* window = nullptr;
        GtkWidget* focus = nullptr;
    };
    std::vector<SWindow> windows;
};

namespace {

// A weak pointer: cleared when the widget goes.
void Watch(GtkWidget** widget) {
    if (*widget != nullptr) g_object_add_weak_pointer(G_OBJECT(*widget), reinterpret_cast<gpointer*>(widget));
}

// Must run while the pointer's storage still exists, or GLib would later write its null into freed
// memory. A pointer already cleared has nothing left to remove.
void Unwatch(GtkWidget** widget) {
    if (*widget != nullptr) g_object_remove_weak_pointer(G_OBJECT(*widget), reinterpret_cast<gpointer*>(widget));
}

} // namespace

// Filled in one pass and watched in a second, because a growing vector moves its entries and GLib
// keeps the address of each pointer. Nothing may be added to the list afterwards.
CKeyboardKeeper::CKeyboardKeeper() : m_places(new SPlace) {
    for (wxWindow* top : wxTopLevelWindows) {
        GtkWidget* widget = top->GetHandle();
        if (!top->IsShown() || widget == nullptr || !GTK_IS_WINDOW(widget)) continue;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        if (focus == nullptr) continue;
        m_places->windows.push_back({widget, focus});
    }
    // Watched once the list stands: the weak pointers point into it.
    for (SPlace::SWindow& place : m_places->windows) {
        Watch(&place.window);
        Watch(&place.focus);
    }
}

CKeyboardKeeper::~CKeyboardKeeper() {
    for (SPlace::SWindow& place : m_places->windows) {
        GtkWidget* focus = place.focus;
        // The window and control must both still exist, and the control must not have moved to
        // another top-level window.
        if (place.window != nullptr && focus != nullptr && gtk_widget_get_toplevel(focus) == place.window) {
            GtkWidget* now = gtk_window_get_focus(GTK_WINDOW(place.window));
            // A focus that is on a drawn control by now is left alone, so a move made during the
            // modal run wins over the noted place.
            if ((now == nullptr || !gtk_widget_get_mapped(now)) && gtk_widget_is_drawable(focus) &&
                gtk_widget_is_sensitive(focus) && gtk_widget_get_can_focus(focus))
                gtk_widget_grab_focus(focus);
        }
        Unwatch(&place.window);
        Unwatch(&place.focus);
    }
    // Comes after the loop has unwatched the entries that GLib points into.
    delete m_places;
}

namespace {

// Set on a scrolled window whose overlay scrollbars were taken off for its
// unrealized time.
char const OverlayTakenOff[] = "graphics-overlay-taken-off";

// Called for the unrealize of any widget, so the type test comes first. TRUE keeps the hook
// installed; FALSE would remove it for the rest of the process.
gboolean OnScrolledUnrealize(GSignalInvocationHint*, guint, GValue const* params, gpointer) {
    // Runs ahead of GTK's own unrealize (a run-last signal): with the overlay
    // off, GTK unties the scrollbars from the scroll positions while the
    // window still has them.
    GObject* object = G_OBJECT(g_value_get_object(&params[0]));
    if (!GTK_IS_SCROLLED_WINDOW(object)) return TRUE;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(object);
    GtkWidget* widget = GTK_WIDGET(scrolled);
    // A window without overlay scrolling gets no mark, so OnScrolledRealize will not switch on
    // what was off before.
    if (gtk_widget_in_destruction(widget) || !gtk_scrolled_window_get_overlay_scrolling(scrolled)) return TRUE;
    // Only while its windows stand: the scrollbars go back into them.
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* own = gtk_widget_get_window(widget);
    GdkWindow* topWindow = top != nullptr ? gtk_widget_get_window(top) : nullptr;
    if (own == nullptr || gdk_window_is_destroyed(own) || top == nullptr || gtk_widget_in_destruction(top) ||
        (topWindow != nullptr && gdk_window_is_destroyed(topWindow)))
        return TRUE;
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    // The mark travels with the widget and pairs this call with the next realize.
    g_object_set_data(object, OverlayTakenOff, GINT_TO_POINTER(1));
    return TRUE;
}

gboolean OnScrolledRealize(GSignalInvocationHint*, guint, GValue const* params, gpointer) {
    // After GTK's own realize (a run-first signal): the overlay back.
    GObject* object = G_OBJECT(g_value_get_object(&params[0]));
    if (!GTK_IS_SCROLLED_WINDOW(object) || g_object_get_data(object, OverlayTakenOff) == nullptr) return TRUE;
    // The mark is cleared as it is used, so a later realize without a new unrealize mark changes
    // nothing.
    g_object_set_data(object, OverlayTakenOff, nullptr);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(object), TRUE);
    return TRUE;
}

} // namespace

// The hooks are never taken off, and the flag keeps a second call from adding them again, which
// would run them twice per signal.
void KeepOverlayScrollbarsWithTheirWindows() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The class, kept, makes the signals known.
    g_type_class_ref(GTK_TYPE_SCROLLED_WINDOW);
    // GTK declares both signals on its base widget class, so they are looked up there and the
    // hooks pick out the scrolled windows themselves.
    g_signal_add_emission_hook(g_signal_lookup("unrealize", GTK_TYPE_WIDGET), 0, OnScrolledUnrealize, nullptr,
                               nullptr);
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, OnScrolledRealize, nullptr, nullptr);
}

// The parent does the drawing, because the margin lies outside `framed`. Both windows are kept as
// plain pointers and must live as long as the handlers can run.
void ShowFocusFrame(wxWindow* framed, wxWindow* control, int width) {
    wxWindow* host = framed != nullptr ? framed->GetParent() : nullptr;
    if (host == nullptr || control == nullptr || width <= 0) return;
    host->Bind(wxEVT_PAINT, [host, framed, control, width](wxPaintEvent&) {
        // wxWidgets requires a paint handler to create its wxPaintDC even when nothing is drawn,
        // so this stands before the focus test.
        wxPaintDC dc(host);
        if (!HasFocusWithin(control)) return;
        wxRect const inner = framed->GetRect();
        // For `framed` at (10, 10), 100x20, and a width of 2, the outer rectangle is (8, 8),
        // 104x24. The top and bottom strips run its full width at y 8 and y 30; the side strips
        // fill the 20 pixels between them at x 8 and x 110.
        wxRect const outer = wxRect(inner).Inflate(width);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(outer.x, outer.y, outer.width, width);
        dc.DrawRectangle(outer.x, inner.GetBottom() + 1, outer.width, width);
        dc.DrawRectangle(outer.x, inner.y, width, inner.height);
        dc.DrawRectangle(inner.GetRight() + 1, inner.y, width, inner.height);
    });
    BindFocusChanges(control, [host, framed, width](wxFocusEvent& event) {
        // Only asks for a repaint; the paint handler then looks up where the focus is. The place
        // is read anew each time, so the frame follows a changed layout.
        host->RefreshRect(wxRect(framed->GetRect()).Inflate(width), false);
        event.Skip();
    });
}

void KeepCurrentRow(wxListCtrl* list, std::function<long()> const& preferred) {
    if (list == nullptr) return;
    auto onFocus = [list, preferred](wxFocusEvent& event) {
        event.Skip();
        long const count = list->GetItemCount();
        // An empty list has no row to mark, and a list that already has a current row keeps it.
        if (count <= 0 || list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) >= 0) return;
        // -1 stands for no preference. A row out of range, such as 7 in a list of 5, counts as
        // none and falls through to the selected row, then to row 0.
        long row = preferred ? preferred() : -1;
        if (row < 0 || row >= count) row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        if (row < 0) row = 0;
        // The mask names the focused state alone, which is why the selection is untouched.
        list->SetItemState(row, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        list->EnsureVisible(row);
    };
    // wxWidgets' list activates on Return only a current row that is
    // selected; one that is not, it leaves Return to the window, which would
    // press a button of the page.
    auto onKey = [list](wxKeyEvent& event) {
        event.Skip();
        int const key = event.GetKeyCode();
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasModifiers()) return;
        long const row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        // With no current row, or one already selected, the event stays skipped and the list's own
        // handling goes on.
        if (row < 0 || list->GetItemState(row, wxLIST_STATE_SELECTED) != 0) return;
        // Takes back the skip from above: from here the key is used up and does not reach the
        // window as well.
        event.Skip(false);
        for (long other = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other >= 0;
             other = list->GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            list->SetItemState(other, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        activated.SetEventObject(list);
        // The row goes in both as the event's index and as the item's id, because GetItem looks
        // the item up by its id.
        activated.m_itemIndex = row;
        activated.m_item.SetId(row);
        list->GetItem(activated.m_item);
        list->GetEventHandler()->ProcessEvent(activated);
    };
    // The keyboard lands on the list's inner window.
    std::function<void(wxWindow*)> bind = [&](wxWindow* window) {
        // Bind keeps its own copies of both handlers, so they outlast this function; the recursive
        // helper itself is needed only during the call.
        window->Bind(wxEVT_SET_FOCUS, onFocus);
        window->Bind(wxEVT_KEY_DOWN, onKey);
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel()) bind(child);
    };
    bind(list);
}

// Given an empty name, a folder that is gone and one that exists, it returns the third. The home
// folder at the end is returned without a test that it exists.
wxString DialogFolder(std::initializer_list<wxString> folders) {
    for (wxString const& folder : folders)
        if (!folder.empty() && wxDirExists(folder)) return folder;
    wxString const documents = wxStandardPaths::Get().GetDocumentsDir();
    if (!documents.empty() && wxDirExists(documents)) return documents;
    return wxGetHomeDir();
}

namespace {

// The pointer moved over a widget whose tip waits: it may show again.
gboolean WakeToolTip(GtkWidget* widget, GdkEvent*, gpointer) {
    // GTK hands out a copy of the text, freed below; g_free accepts null. A widget without a text
    // is not woken.
    gchar* text = gtk_widget_get_tooltip_text(widget);
    if (text != nullptr && !gtk_widget_get_has_tooltip(widget)) gtk_widget_set_has_tooltip(widget, TRUE);
    g_free(text);
    // FALSE lets the widget handle the pointer event as usual.
    return FALSE;
}

char const* const WakeConnected = "graphics-tooltip-wake";

} // namespace

void SetToolTipQuietly(wxWindow* window, wxString const& tip) {
    // For an unchanged tip this must return early, or each repeated call would hide a tip that is
    // being read.
    if (window == nullptr || window->GetToolTipText() == tip) return;
    window->SetToolTip(tip);
    GtkWidget* widget = window->GetHandle();
    if (widget == nullptr || tip.empty()) return;
    // No tip under the pointer: GTK's look for the changed tip hides the one shown.
    gtk_widget_set_has_tooltip(widget, FALSE);
    if (g_object_get_data(G_OBJECT(widget), WakeConnected) != nullptr) return;
    // Any value but null marks the widget as connected, so later tips do not add the two handlers
    // again.
    g_object_set_data(G_OBJECT(widget), WakeConnected, widget);
    // GTK delivers pointer events only to widgets that ask for them; without these masks the tip
    // could stay asleep.
    gtk_widget_add_events(widget, GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(WakeToolTip), nullptr);
    g_signal_connect(widget, "enter-notify-event", G_CALLBACK(WakeToolTip), nullptr);
}

namespace {
// -1 means the real keyboard answers; 0 to 7 are the override's bits.
int s_keyOverride = -1;
}

void SetKeyStateOverride(int keys) {
    // Any negative value ends the override, and higher bits are dropped: 9 becomes 1, Shift alone.
    // 0 is an override too: it reports all three keys as up.
    s_keyOverride = keys < 0 ? -1 : (keys & 7);
}

bool IsShiftKeyDown() {
    // An override of 5 answers yes for Shift and Ctrl and no for Alt, whatever is held on the
    // keyboard.
    if (s_keyOverride >= 0) return (s_keyOverride & 1) != 0;
    return wxGetKeyState(WXK_SHIFT);
}

bool IsAltKeyDown() {
    if (s_keyOverride >= 0) return (s_keyOverride & 2) != 0;
    return wxGetKeyState(WXK_ALT);
}

bool IsCtrlKeyDown() {
    if (s_keyOverride >= 0) return (s_keyOverride & 4) != 0;
    return wxGetKeyState(WXK_CONTROL);
}

} // namespace graphics
