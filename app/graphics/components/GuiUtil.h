// Menus, tool bars, windows and keyboard state. A label is the text alone, or
// the text, a tab and the accelerator when there is one.
#ifndef GRAPHICS_COMPONENTS_GUIUTIL_H
#define GRAPHICS_COMPONENTS_GUIUTIL_H

#include <functional>
#include <initializer_list>

#include <wx/string.h>

class wxBitmap;
class wxListCtrl;
class wxMenu;
class wxMenuItem;
class wxToolBarBase;
class wxToolBarToolBase;
class wxScrolledWindow;
class wxWindow;
typedef struct _GtkWidget GtkWidget;

namespace graphics {

// Normal items with an empty help text; a bitmap, when given, is copied.
wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text, wxString const& accelerator, wxBitmap* bitmap);
wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text, wxBitmap* bitmap);
wxMenuItem* AppendMenuItem(wxMenu* menu, int id, wxString const& text);
wxMenuItem* AppendCheckItem(wxMenu* menu, int id, wxString const& text, wxString const& accelerator);
// An item with the id wxID_ANY that owns the submenu.
wxMenuItem* AppendSubMenu(wxMenu* menu, wxMenu* subMenu, wxString const& text, wxBitmap* bitmap);
// A separator unless the menu already ends with one.
void AppendOneMenuSeparator(wxMenu* menu);

// A normal tool labelled with text and accelerator, with the text alone as short
// help; the bitmap is required (null adds nothing and gives null). The tool bar
// is not realized.
wxToolBarToolBase* AppendToolButton(wxToolBarBase* toolBar, int id, wxString const& text,
                                    wxString const& accelerator, wxBitmap* bitmap);
wxToolBarToolBase* AppendToolButton(wxToolBarBase* toolBar, int id, wxString const& text, wxBitmap* bitmap);

// The window itself when it is top-level, else its nearest top-level ancestor; null for none.
wxWindow* FindTopLevelWindow(wxWindow* window);
// Moves the window (size kept) so that it stands centred over the parent.
void WindowCenterOnParent(wxWindow* window, wxWindow* parent);

// Whether the keyboard focus of the window's top-level window lies on a
// control that is drawn on the screen (false when no control has it).
bool HasDrawnFocus(wxWindow* window);
// Whether it lies on a drawn control inside the window (or the window itself).
bool HasDrawnFocusIn(wxWindow* window);
// Gives the keyboard to the window's first control in its tab order (the
// order of its children, as Tab goes) that is drawn and takes the keyboard;
// false, the keyboard left where it was, when the window is not drawn or
// holds no such control.
bool FocusFirstControl(wxWindow* window);

// Whenever a control inside `rows` (the panel of rows the scrolled window
// shows) takes the keyboard, the window scrolls so that the control's row
// (the control with every child of `rows` beside it) is in view whole.
// wxWidgets' own scrolling to the focus passes over a panel of a scrolled
// window.
void KeepFocusedRowInView(wxScrolledWindow* scroll, wxWindow* rows);

// While a modal run disables the other top-level windows, GTK takes their
// keyboard away; this notes where each shown top-level window had it and,
// when destroyed, gives it back to that control in every window whose
// keyboard is then on nothing drawn, as long as the control is still drawn
// and takes the keyboard.
class CKeyboardKeeper {
public:
    CKeyboardKeeper();
    ~CKeyboardKeeper();
    CKeyboardKeeper(CKeyboardKeeper const&) = delete;
    CKeyboardKeeper& operator=(CKeyboardKeeper const&) = delete;

private:
    struct SPlace;
    SPlace* m_places;
};

// While it lives, no window inside `window` takes the keyboard: GTK holds
// the window insensitive (unless it was already), while wxWidgets still
// sees it enabled, so that the windows built inside it keep their places
// in the Tab order. wxGTK gives a page that a notebook selects the
// keyboard, also the first page of a notebook built from a resource; pages
// built inside a notebook would take it from the control the user has, into
// windows not shown, whose focus GTK then tells wxWidgets only in part
// ("lost focus even though it didn't have it").
class CNoKeyboardWhileBuilding {
public:
    explicit CNoKeyboardWhileBuilding(wxWindow* window);
    ~CNoKeyboardWhileBuilding();
    CNoKeyboardWhileBuilding(CNoKeyboardWhileBuilding const&) = delete;
    CNoKeyboardWhileBuilding& operator=(CNoKeyboardWhileBuilding const&) = delete;

private:
    GtkWidget* m_widget;
};

// GTK leaves a scrolled window's overlay scrollbars tied to its scroll
// positions when the window is unrealized without being destroyed (taken out
// of its top-level window, as wxWidgets does before destroying it); a scroll
// then shows and fades scrollbars that are gone (criticals, and again from a
// timer two seconds later). Once called, every scrolled window gives up its
// overlay scrollbars while it is unrealized and takes them back when it is
// realized again. Safe to call more than once.
void KeepOverlayScrollbarsWithTheirWindows();

// For a control whose own look does not show the keyboard focus: while the
// keyboard is in the control, a frame in the selection colour fills the
// margin of `width` pixels that the parent leaves round `framed` (the
// control, or the window that holds it).
void ShowFocusFrame(wxWindow* framed, wxWindow* control, int width);

// A list that gets the keyboard without a current row (the row the arrows
// move from and Return activates) makes one current: the row `preferred`
// gives (when given and it gives a row), else the first selected, else the
// first; the selection stays as it is. Return on a current row that is not
// selected does what a double click on it does: it alone selected, then
// activated.
void KeepCurrentRow(wxListCtrl* list, std::function<long()> const& preferred = nullptr);

// Dispatches the pending events until none is left; never waits for new
// ones. Meanwhile a key typed into a top-level window whose keyboard is on a
// widget not realized yet (a control of a page built into a hidden notebook,
// which wxWidgets gives the keyboard as it selects the page) stops at the
// window: GTK could hand it to no such widget and complains of each one.
// Which widget has the keyboard is left as it is.
void DispatchPendingEvents();

// Gives the window the tool tip without showing it where the pointer rests:
// GTK shows a changed tip at once under a pointer that has not moved, so
// that a tip of a page that has gone stays on the screen. A tip shown now is
// hidden; the new one shows once the pointer moves over the window. The
// same tip again changes nothing.
void SetToolTipQuietly(wxWindow* window, wxString const& tip);

// The folder a file dialog opens in: the first of the folders that exists,
// else the user's documents folder, else the home folder; never the
// process's current folder.
wxString DialogFolder(std::initializer_list<wxString> folders);

// Modifier keys as they are held at the moment of the call.
bool IsShiftKeyDown();
bool IsAltKeyDown();
bool IsCtrlKeyDown();

// Tests: bits of value 1 (Shift), 2 (Alt) and 4 (Ctrl) answer the three
// functions above in place of the keyboard; -1 gives the keyboard back.
void SetKeyStateOverride(int keys);

} // namespace graphics

#endif
