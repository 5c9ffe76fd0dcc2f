/*
 * Builds menu items and tool buttons, finds and shows the keyboard focus, centres windows, picks a
 * start folder for dialogs and tells which modifier keys are down. The text, check and sub menu
 * functions end in one helper, AppendItem, so pictures and ids are treated alike in them. The
 * focus functions ask GTK through the top-level window's widget, while the focus frame works with
 * wxWidgets events and paints on the parent of the framed window. The three key queries share one
 * override, which replaces the real keyboard as long as it is set.
 */
#include "graphics/view/GuiUtil.h"

#include <functional>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include "wxutil/ThemeColours.h"

namespace graphics {

namespace {

// wxWidgets takes what follows a tab in a label as the accelerator: "Save" and "Ctrl+S" give
// "Save\tCtrl+S". Without an accelerator no tab is added.
wxString Label(wxString const& text, wxString const& accelerator) {
    return accelerator.empty() ? text : text + "\t" + accelerator;
}

wxMenuItem* AppendItem(wxMenu* menu, int id, wxString const& label, wxItemKind kind, wxMenu* subMenu,
                       wxBitmap* bitmap) {
    if (menu == nullptr) return nullptr;
    wxMenuItem* item = new wxMenuItem(menu, id, label, wxEmptyString, kind, subMenu);
    // wxWidgets hands an item made with wxID_ANY an id of its own; keep "any".
    if (id == wxID_ANY) item->SetId(wxID_ANY);
    if (bitmap != nullptr) item->SetBitmap(wxutil::MenuPicture(*bitmap));
    // The menu owns the item from here on, so callers must not delete the pointer they get back.
    return menu->Append(item);
}

// Null at each step that fails: no window, no native widget yet, or a widget that is no GtkWindow.
// Callers need to test just the result.
GtkWindow* GtkTopLevelOf(wxWindow* window) {
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

bool HasFocusWithin(wxWindow* window) {
    // Climbs from the focused window to its ancestors, so a focus deep inside a compound control
    // counts as the control's own.
    for (wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent())
        if (focus == window) return true;
    return false;
}

// Focus events do not travel up to parents, so the handler is bound to each descendant as well.
// Children added after this call are not covered, and top-level children such as dialogs are left
// out.
void BindFocusChanges(wxWindow* window, std::function<void(wxFocusEvent&)> const& handler) {
    window->Bind(wxEVT_SET_FOCUS, handler);
    window->Bind(wxEVT_KILL_FOCUS, handler);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) BindFocusChanges(child, handler);
}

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

// The entry just opens its sub menu and has no command of its own, hence wxID_ANY.
wxMenuItem* AppendSubMenu(wxMenu* menu, wxMenu* subMenu, wxString const& text, wxBitmap* bitmap) {
    return AppendItem(menu, wxID_ANY, text, wxITEM_NORMAL, subMenu, bitmap);
}

void AppendOneMenuSeparator(wxMenu* menu) {
    if (menu == nullptr) return;
    size_t count = menu->GetMenuItemCount();
    // The test for a count above 0 comes first, as count - 1 would wrap round for an empty menu.
    // An empty menu does get a separator.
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

void WindowCenterOnParent(wxWindow* window, wxWindow* parent) {
    if (window == nullptr || parent == nullptr) return;
    wxSize size = window->GetSize();
    wxPoint parentPosition = parent->GetScreenPosition();
    wxSize parentSize = parent->GetSize();
    // Both positions are in screen coordinates here: a parent at x 100 and 800 wide puts a window
    // 300 wide at 100 + 500 / 2 = 350.
    wxPoint position(parentPosition.x + (parentSize.x - size.x) / 2, parentPosition.y + (parentSize.y - size.y) / 2);
    // A child window is placed in its parent's client coordinates.
    if (!window->IsTopLevel() && window->GetParent() != nullptr) position = window->GetParent()->ScreenToClient(position);
    window->Move(position);
}

bool HasDrawnFocus(wxWindow* window) {
    GtkWindow* top = GtkTopLevelOf(window);
    GtkWidget* focus = top != nullptr ? gtk_window_get_focus(top) : nullptr;
    // A focus widget that is not mapped is not on the screen, so it does not count as drawn.
    return focus != nullptr && gtk_widget_get_mapped(focus);
}

bool FocusFirstControl(wxWindow* window) {
    GtkWindow* top = GtkTopLevelOf(window);
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (top == nullptr || widget == nullptr || !gtk_widget_get_mapped(widget)) return false;
    // Without a focus the chain starts over at the window's first control.
    gtk_window_set_focus(top, nullptr);
    // GTK reports whether the focus moved; the second test makes sure that it landed on a mapped
    // widget.
    return gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD) && HasDrawnFocus(window);
}

// Draws on the parent, since the frame lies just outside the framed window. The handlers keep the
// bare pointers, so framed and control must live as long as the parent can paint and the control
// can change focus.
void ShowFocusFrame(wxWindow* framed, wxWindow* control, int width) {
    wxWindow* host = framed != nullptr ? framed->GetParent() : nullptr;
    if (host == nullptr || control == nullptr || width <= 0) return;
    host->Bind(wxEVT_PAINT, [host, framed, control, width](wxPaintEvent&) {
        // Made before the early return: a paint handler has to create its wxPaintDC even if it
        // draws nothing, or the area stays invalid.
        wxPaintDC dc(host);
        if (!HasFocusWithin(control)) return;
        wxRect const inner = framed->GetRect();
        wxRect const outer = wxRect(inner).Inflate(width);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(outer.x, outer.y, outer.width, width);
        // GetBottom is the last row inside the rectangle, so the strip starts one below it.
        // GetRight works the same way for columns.
        dc.DrawRectangle(outer.x, inner.GetBottom() + 1, outer.width, width);
        dc.DrawRectangle(outer.x, inner.y, width, inner.height);
        dc.DrawRectangle(inner.GetRight() + 1, inner.y, width, inner.height);
    });
    BindFocusChanges(control, [host, framed, width](wxFocusEvent& event) {
        host->RefreshRect(wxRect(framed->GetRect()).Inflate(width), false);
        // Lets the control's own focus handling run too.
        event.Skip();
    });
}

// The first folder that exists wins; empty and missing ones are passed over. The documents folder
// and then the home folder serve as fallbacks.
wxString DialogFolder(std::initializer_list<wxString> folders) {
    for (wxString const& folder : folders)
        if (!folder.empty() && wxDirExists(folder)) return folder;
    wxString const documents = wxStandardPaths::Get().GetDocumentsDir();
    if (!documents.empty() && wxDirExists(documents)) return documents;
    return wxGetHomeDir();
}

namespace {
int s_keyOverride = -1;
}

void SetKeyStateOverride(int keys) {
    // Bit 1 stands for Shift, 2 for Alt and 4 for Ctrl, so 5 means Shift and Ctrl. Any negative
    // value returns to the real keyboard, while 0 means that no key is down.
    s_keyOverride = keys < 0 ? -1 : (keys & 7);
}

bool IsShiftKeyDown() {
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
