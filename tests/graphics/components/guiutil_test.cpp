#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "graphics/components/Button.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/view/ViewFakes.h"
#include "support/focus_window.h"
#include "support/x11_windows.h"

using namespace graphics;
using graphicstest::Until;

namespace {

// ------------------------------------------------------------------ menus

TEST(GuiMenus, LabelsCarryTheAcceleratorAfterATab) {
    wxMenu menu;
    wxMenuItem* copy = AppendMenuItem(&menu, 10, "Copy", "Ctrl+C", nullptr);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxString("Copy\tCtrl+C"), copy->GetItemLabel());
    EXPECT_EQ(10, copy->GetId());
    EXPECT_EQ(wxITEM_NORMAL, copy->GetKind());
    EXPECT_TRUE(copy->GetHelp().empty());
    EXPECT_EQ(nullptr, copy->GetSubMenu());

    wxMenuItem* paste = AppendMenuItem(&menu, 11, "Paste", "", nullptr);
    EXPECT_EQ(wxString("Paste"), paste->GetItemLabel());
    EXPECT_EQ(wxString("Cut"), AppendMenuItem(&menu, 12, "Cut")->GetItemLabel());

    wxMenuItem* check = AppendCheckItem(&menu, 13, "Rulers", "Ctrl+R");
    EXPECT_EQ(wxString("Rulers\tCtrl+R"), check->GetItemLabel());
    EXPECT_EQ(wxITEM_CHECK, check->GetKind());
    ASSERT_EQ(4u, menu.GetMenuItemCount());
    EXPECT_EQ(check, menu.FindItemByPosition(3));
}

TEST(GuiMenus, BitmapsAreCopiedOntoItems) {
    wxMenu menu;
    wxBitmap bitmap(16, 16);
    wxMenuItem* item = AppendMenuItem(&menu, 20, "Image", &bitmap);
    EXPECT_TRUE(item->GetBitmap().IsOk());
    EXPECT_EQ(16, item->GetBitmap().GetWidth());
    EXPECT_FALSE(AppendMenuItem(&menu, 21, "Plain", static_cast<wxBitmap*>(nullptr))->GetBitmap().IsOk());
}

TEST(GuiMenus, SubMenusHaveTheIdAny) {
    wxMenu menu;
    wxMenu* arrange = new wxMenu;
    AppendMenuItem(arrange, 30, "Center");
    wxMenuItem* item = AppendSubMenu(&menu, arrange, "Arrange", nullptr);
    EXPECT_EQ(-1, item->GetId());
    EXPECT_EQ(arrange, item->GetSubMenu());
    EXPECT_EQ(wxString("Arrange"), item->GetItemLabel());
    wxMenuItem* empty = AppendSubMenu(&menu, new wxMenu, "Empty", nullptr);
    EXPECT_EQ(-1, empty->GetId());
    EXPECT_EQ(2u, menu.GetMenuItemCount());
}

TEST(GuiMenus, OneSeparatorAtATime) {
    wxMenu menu;
    AppendOneMenuSeparator(&menu);
    ASSERT_EQ(1u, menu.GetMenuItemCount());
    EXPECT_TRUE(menu.FindItemByPosition(0)->IsSeparator());
    AppendMenuItem(&menu, 1, "One");
    AppendOneMenuSeparator(&menu);
    AppendOneMenuSeparator(&menu);
    ASSERT_EQ(3u, menu.GetMenuItemCount());
    EXPECT_TRUE(menu.FindItemByPosition(2)->IsSeparator());
    EXPECT_EQ(wxID_SEPARATOR, menu.FindItemByPosition(2)->GetId());
}

// ------------------------------------------------------------------ tool bars and windows

class GuiWindows : public ::testing::Test {
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "tools", wxPoint(100, 100), wxSize(400, 300)); }
    void TearDown() override { delete m_frame; }

    wxFrame* m_frame = nullptr;
};

TEST_F(GuiWindows, ToolButtonsUseTheTextAloneAsShortHelp) {
    wxToolBar* toolBar = m_frame->CreateToolBar();
    wxBitmap bitmap(16, 16);
    wxToolBarToolBase* tool = AppendToolButton(toolBar, 40, "Zoom", "Ctrl++", &bitmap);
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(40, tool->GetId());
    EXPECT_EQ(wxString("Zoom\tCtrl++"), tool->GetLabel());
    EXPECT_EQ(wxString("Zoom"), tool->GetShortHelp());
    EXPECT_TRUE(tool->GetLongHelp().empty());
    EXPECT_EQ(wxITEM_NORMAL, tool->GetKind());
    EXPECT_FALSE(tool->GetDisabledBitmap().IsOk());
    EXPECT_EQ(nullptr, tool->GetClientData());

    wxToolBarToolBase* plain = AppendToolButton(toolBar, 41, "Fit", &bitmap);
    EXPECT_EQ(wxString("Fit"), plain->GetLabel());
    EXPECT_EQ(2u, toolBar->GetToolsCount());
    // A tool needs its bitmap.
    EXPECT_EQ(nullptr, AppendToolButton(toolBar, 42, "None", nullptr));
    EXPECT_EQ(2u, toolBar->GetToolsCount());
}

TEST_F(GuiWindows, TopLevelWindowOfAControl) {
    wxDialog* dialog = new wxDialog(m_frame, wxID_ANY, "dialog");
    wxPanel* panel = new wxPanel(dialog);
    wxButton* button = new wxButton(panel, wxID_ANY, "OK");
    EXPECT_EQ(dialog, FindTopLevelWindow(button));
    EXPECT_EQ(dialog, FindTopLevelWindow(panel));
    EXPECT_EQ(dialog, FindTopLevelWindow(dialog));
    EXPECT_EQ(m_frame, FindTopLevelWindow(m_frame));
    EXPECT_EQ(nullptr, FindTopLevelWindow(nullptr));
}

TEST_F(GuiWindows, CenterOnParentKeepsTheSize) {
    wxDialog* dialog = new wxDialog(m_frame, wxID_ANY, "dialog", wxPoint(0, 0), wxSize(200, 100));
    wxPoint parent = m_frame->GetScreenPosition();
    wxSize parentSize = m_frame->GetSize();
    wxSize size = dialog->GetSize();
    WindowCenterOnParent(dialog, m_frame);
    EXPECT_EQ(size, dialog->GetSize());
    EXPECT_EQ(wxPoint(parent.x + (parentSize.x - size.x) / 2, parent.y + (parentSize.y - size.y) / 2),
              dialog->GetPosition());
    // A child window is placed within its parent.
    wxPanel* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    wxButton* button = new wxButton(panel, wxID_ANY, "OK", wxPoint(0, 0), wxSize(100, 50));
    WindowCenterOnParent(button, panel);
    EXPECT_EQ(wxSize(100, 50), button->GetSize());
    EXPECT_EQ(wxPoint(150, 125), button->GetPosition());
    WindowCenterOnParent(nullptr, m_frame);
    WindowCenterOnParent(button, nullptr);
}

// ------------------------------------------------------------------ keyboard focus

// Whether GTK's keyboard focus of the frame is the window or inside it.
bool KeyboardOn(wxWindow* frame, wxWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
    GtkWidget* own = window->GetHandle();
    return focus != nullptr && (focus == own || gtk_widget_is_ancestor(focus, own));
}

TEST_F(GuiWindows, TheKeyboardGoesToTheFirstDrawnControlThatTakesIt) {
    wxPanel* first = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 90));
    wxButton* ok = new wxButton(first, wxID_ANY, "OK", wxPoint(10, 10));
    wxPanel* second = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 100), wxSize(400, 90));
    new components::CButton(second, wxID_ANY, "Mouse", wxNullBitmap, wxPoint(10, 10), wxSize(80, 40));
    wxButton* next = new wxButton(second, wxID_ANY, "Next", wxPoint(100, 10));
    wxPanel* never = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 200), wxSize(400, 90));
    never->Hide();
    wxButton* undrawn = new wxButton(never, wxID_ANY, "Undrawn", wxPoint(10, 10));
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(ok->GetHandle()) != 0; }, 10000));

    ok->SetFocus();
    EXPECT_TRUE(HasDrawnFocus(m_frame));
    // A control that was never drawn can be given the keyboard; it is no
    // drawn focus, and its window takes none.
    undrawn->SetFocus();
    ASSERT_TRUE(KeyboardOn(m_frame, undrawn));
    EXPECT_FALSE(HasDrawnFocus(m_frame));
    EXPECT_FALSE(FocusFirstControl(never));
    // The first control that takes the keyboard; the button for the mouse
    // is passed by.
    EXPECT_TRUE(FocusFirstControl(second));
    EXPECT_TRUE(KeyboardOn(m_frame, next));
    EXPECT_TRUE(HasDrawnFocus(second));
    // Hiding the window takes the keyboard with it.
    second->Hide();
    EXPECT_FALSE(HasDrawnFocus(m_frame));
    EXPECT_TRUE(FocusFirstControl(first));
    EXPECT_TRUE(KeyboardOn(m_frame, ok));
    EXPECT_FALSE(HasDrawnFocus(nullptr));
    EXPECT_FALSE(FocusFirstControl(nullptr));
}

// The first control is the first in the order Tab goes, the order of the
// children, also before idle time has handed that order to GTK and whatever
// lies higher on the screen.
TEST_F(GuiWindows, TheFirstControlIsTheFirstInTabOrderBeforeIdleTime) {
    wxPanel* page = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 280));
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(page->GetHandle()) != 0; }, 10000));
    // Made now, shown at once: the first child lies below the second.
    wxButton* first = new wxButton(page, wxID_ANY, "First", wxPoint(10, 200));
    wxButton* second = new wxButton(page, wxID_ANY, "Second", wxPoint(10, 10));
    ASSERT_TRUE(gtk_widget_is_drawable(first->GetHandle()));
    second->SetFocus();
    EXPECT_TRUE(FocusFirstControl(page));
    EXPECT_TRUE(KeyboardOn(m_frame, first));
    EXPECT_TRUE(HasDrawnFocusIn(page));
    EXPECT_TRUE(HasDrawnFocusIn(first));
    EXPECT_FALSE(HasDrawnFocusIn(second));
    // The control that has it already keeps it.
    EXPECT_TRUE(FocusFirstControl(page));
    EXPECT_TRUE(KeyboardOn(m_frame, first));
    // A window with nothing to take it leaves the keyboard where it was.
    wxPanel* empty = new wxPanel(page, wxID_ANY, wxPoint(200, 10), wxSize(50, 50));
    new components::CButton(empty, wxID_ANY, "Mouse", wxNullBitmap, wxPoint(0, 0), wxSize(40, 40));
    ASSERT_TRUE(Until([&] { return gtk_widget_is_drawable(empty->GetHandle()) != 0; }, 10000));
    EXPECT_FALSE(FocusFirstControl(empty));
    EXPECT_TRUE(KeyboardOn(m_frame, first));
    EXPECT_FALSE(HasDrawnFocusIn(nullptr));
}

// A window made insensitive loses its keyboard in GTK; the keeper gives it
// back to the control that had it, unless that control has gone or another
// one has the keyboard by then.
TEST_F(GuiWindows, TheKeeperGivesTheKeyboardBackAfterAWindowWasDisabled) {
    wxButton* one = new wxButton(m_frame, wxID_ANY, "One", wxPoint(10, 10));
    wxButton* two = new wxButton(m_frame, wxID_ANY, "Two", wxPoint(10, 60));
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(two->GetHandle()) != 0; }, 10000));
    auto disabled = [this] {
        m_frame->Disable();
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m_frame->GetHandle()));
        m_frame->Enable();
        return focus;
    };

    two->SetFocus();
    ASSERT_TRUE(KeyboardOn(m_frame, two));
    {
        CKeyboardKeeper keeper;
        EXPECT_EQ(disabled(), nullptr) << "GTK kept the keyboard of a disabled window: nothing to give back";
    }
    EXPECT_TRUE(KeyboardOn(m_frame, two));

    // Another control took the keyboard meanwhile: it keeps it.
    {
        CKeyboardKeeper keeper;
        disabled();
        one->SetFocus();
    }
    EXPECT_TRUE(KeyboardOn(m_frame, one));

    // The control went: nothing is given back.
    {
        CKeyboardKeeper keeper;
        disabled();
        one->Destroy();
    }
    EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(m_frame->GetHandle())), nullptr);
}

// Criticals GTK and GDK log while it lives.
class CCriticals {
public:
    CCriticals() {
        for (char const* domain : {"Gtk", "Gdk"})
            m_handlers.emplace_back(domain, g_log_set_handler(domain, G_LOG_LEVEL_CRITICAL, &Count, &m_count));
    }
    ~CCriticals() {
        for (auto const& handler : m_handlers) g_log_remove_handler(handler.first, handler.second);
    }
    int count() const { return m_count; }

private:
    static void Count(gchar const*, GLogLevelFlags, gchar const*, gpointer count) { ++*static_cast<int*>(count); }
    int m_count = 0;
    std::vector<std::pair<char const*, guint>> m_handlers;
};

// A scrolled window taken out of its window (unrealized, not destroyed)
// that scrolls then: GTK would show and fade its overlay scrollbars, which
// are gone by then. Back in the window, it has its overlay again.
TEST_F(GuiWindows, AScrolledWindowOutOfItsWindowScrollsWithoutCriticals) {
    KeepOverlayScrollbarsWithTheirWindows();
    auto* scroll = new wxScrolledWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
    scroll->SetScrollbars(10, 10, 100, 100);
    m_frame->Show();
    GtkWidget* widget = scroll->GetHandle();
    ASSERT_TRUE(GTK_IS_SCROLLED_WINDOW(widget));
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(widget) != 0; }, 10000));
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget));
    g_object_ref(vertical);
    // A scroll while it is shown: the overlay scrollbars show.
    gtk_adjustment_set_value(vertical, 20);
    wxTheApp->Yield(true);
    GtkWidget* parent = gtk_widget_get_parent(widget);
    g_object_ref(widget);
    {
        CCriticals criticals;
        gtk_container_remove(GTK_CONTAINER(parent), widget);
        ASSERT_FALSE(gtk_widget_get_realized(widget));
        gtk_adjustment_set_value(vertical, 40);
        gtk_adjustment_set_value(vertical, 0);
        EXPECT_EQ(criticals.count(), 0);
        gtk_container_add(GTK_CONTAINER(parent), widget);
    }
    g_object_unref(widget);
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(widget) != 0; }, 10000));
    EXPECT_TRUE(gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(widget)));
    {
        CCriticals criticals;
        gtk_adjustment_set_value(vertical, 30);
        scroll->Destroy();
        gtk_adjustment_set_value(vertical, 10);
        EXPECT_EQ(criticals.count(), 0);
    }
    g_object_unref(vertical);
}

// Puts a key event of Escape for the top-level window into GTK's queue, as
// the X server's would come.
void PutEscape(wxWindow* top, GdkEventType type) {
    GdkWindow* window = gtk_widget_get_window(top->GetHandle());
    GdkDisplay* display = gdk_window_get_display(window);
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = GDK_KEY_Escape;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Escape, &keys, &count) &&
        count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gdk_event_put(event);
    gdk_event_free(event);
}

// Keys typed while the pending events are dispatched: with the keyboard on a
// control of a notebook page never shown (not realized), GTK would hand
// them to it and complain of each; they stop at the window. With the
// keyboard on a control drawn, they reach it. The keyboard stays where it
// was either way.
TEST_F(GuiWindows, KeysDispatchedWhileTheKeyboardIsOnAControlNotRealizedStopAtTheWindow) {
    wxPanel* host = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    auto* book = new wxNotebook(host, wxID_ANY, wxPoint(0, 0), wxSize(380, 280));
    wxPanel* front = new wxPanel(book);
    wxPanel* back = new wxPanel(book);
    auto* drawn = new wxTextCtrl(front, wxID_ANY, "drawn", wxPoint(10, 10));
    auto* undrawn = new wxTextCtrl(back, wxID_ANY, "undrawn", wxPoint(10, 10));
    book->AddPage(front, "Front", true);
    book->AddPage(back, "Back", false);
    int keys[2] = {0, 0};
    drawn->Bind(wxEVT_KEY_DOWN, [&keys](wxKeyEvent&) { ++keys[0]; });
    undrawn->Bind(wxEVT_KEY_DOWN, [&keys](wxKeyEvent&) { ++keys[1]; });
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(drawn->GetHandle()) != 0; }, 10000));
    ASSERT_FALSE(gtk_widget_get_realized(undrawn->GetHandle()));
    // The dispatch is for a running event loop, as in the program.
    wxEventLoopGuarantor loop;
    auto typeEscape = [this](std::function<void()> const& dispatch) {
        CCriticals criticals;
        PutEscape(m_frame, GDK_KEY_PRESS);
        PutEscape(m_frame, GDK_KEY_RELEASE);
        dispatch();
        return criticals.count();
    };
    auto plain = [] {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    };

    undrawn->SetFocus();
    ASSERT_TRUE(KeyboardOn(m_frame, undrawn));
    // What GTK does with such keys when nothing stops them.
    EXPECT_GT(typeEscape(plain), 0);
    EXPECT_EQ(typeEscape(DispatchPendingEvents), 0);
    EXPECT_TRUE(KeyboardOn(m_frame, undrawn));
    EXPECT_EQ(keys[1], 0);

    drawn->SetFocus();
    ASSERT_TRUE(KeyboardOn(m_frame, drawn));
    EXPECT_EQ(typeEscape(DispatchPendingEvents), 0);
    EXPECT_EQ(keys[0], 1);
    EXPECT_TRUE(KeyboardOn(m_frame, drawn));
    EXPECT_FALSE(gtk_widget_get_realized(undrawn->GetHandle()));
}

// The colour of a pixel of the window as the screen shows it.
wxColour ScreenColour(wxWindow* window, wxPoint at) {
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gtk_widget_get_window(window->GetHandle()), at.x, at.y, 1, 1);
    if (pixel == nullptr) return wxColour();
    guchar const* data = gdk_pixbuf_get_pixels(pixel);
    wxColour const colour(data[0], data[1], data[2]);
    g_object_unref(pixel);
    return colour;
}

bool NearColour(wxColour const& one, wxColour const& other) {
    return one.IsOk() && other.IsOk() && std::abs(one.Red() - other.Red()) <= 6 &&
           std::abs(one.Green() - other.Green()) <= 6 && std::abs(one.Blue() - other.Blue()) <= 6;
}

TEST_F(GuiWindows, AFrameInTheMarginShowsTheKeyboardInTheControl) {
    wxPanel* host = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    wxListBox* list = new wxListBox(host, wxID_ANY, wxPoint(20, 20), wxSize(200, 120));
    list->Append("One");
    wxButton* away = new wxButton(host, wxID_ANY, "Away", wxPoint(20, 200));
    ShowFocusFrame(list, list, 2);
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return x11test::XWindowOfWidget(m_frame->GetHandle()) != 0 &&
                                   gtk_widget_get_mapped(list->GetHandle()) != 0; }, 10000));
    // Focus events come to an active window only.
    ASSERT_TRUE(testsupport::FocusWindow(x11test::XWindowOfWidget(m_frame->GetHandle())));
    wxColour const highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Points in the margin left, above, right of and below the list.
    auto framed = [&](bool wanted) {
        for (wxPoint at : {wxPoint(18, 80), wxPoint(100, 19), wxPoint(221, 80), wxPoint(100, 141)})
            if (NearColour(ScreenColour(host, at), highlight) != wanted) return false;
        return true;
    };
    away->SetFocus();
    EXPECT_TRUE(Until([&] { return framed(false); }, 10000));
    list->SetFocus();
    EXPECT_TRUE(Until([&] { return framed(true); }, 10000));
    away->SetFocus();
    EXPECT_TRUE(Until([&] { return framed(false); }, 10000));
}

// A list that gets the keyboard has a current row, and Return on a row that
// is current and not selected selects it and activates it.
TEST_F(GuiWindows, AListThatGetsTheKeyboardHasACurrentRowThatReturnActivates) {
    struct SCase {
        char const* what;
        long preferred;  // -2: none given
        long selected;   // -1: none
        long current;    // -1: none before the keyboard
        long expected;
    };
    SCase const cases[] = {
        {"the preferred row", 2, 1, -1, 2},        {"the selected row", -2, 1, -1, 1},
        {"preferred out of range", 7, 1, -1, 1},   {"the first row", -1, -1, -1, 0},
        {"a current row stays current", 2, -1, 1, 1},
    };
    wxPanel* host = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    wxButton* away = new wxButton(host, wxID_ANY, "Away", wxPoint(20, 250));
    m_frame->Show();
    ASSERT_TRUE(Until([&] { return x11test::XWindowOfWidget(m_frame->GetHandle()) != 0; }, 10000));
    ASSERT_TRUE(testsupport::FocusWindow(x11test::XWindowOfWidget(m_frame->GetHandle())));
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = new wxListView(host, wxID_ANY, wxPoint(20, 20), wxSize(300, 200), wxLC_ICON);
        for (int row = 0; row < 4; ++row) list->InsertItem(row, wxString::Format("row %d", row));
        if (c.selected >= 0) list->SetItemState(c.selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        for (long row = 0; row < 4; ++row)
            if (row != c.current) list->SetItemState(row, 0, wxLIST_STATE_FOCUSED);
        if (c.current >= 0) list->SetItemState(c.current, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        long const preferred = c.preferred;
        if (preferred == -2) KeepCurrentRow(list);
        else KeepCurrentRow(list, [preferred] { return preferred; });
        std::vector<long> activated;
        list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent& event) { activated.push_back(event.GetIndex()); });
        ASSERT_TRUE(Until([&] { return gtk_widget_get_mapped(list->GetHandle()) != 0; }, 10000));
        away->SetFocus();
        ASSERT_TRUE(Until([&] { return away->HasFocus(); }, 10000));
        EXPECT_EQ(c.current, list->GetFocusedItem());
        list->SetFocus();
        ASSERT_TRUE(Until([&] { return wxWindow::FindFocus() != nullptr && wxWindow::FindFocus() != away; }, 10000));
        EXPECT_EQ(c.expected, list->GetFocusedItem());
        EXPECT_EQ(c.selected, list->GetFirstSelected());
        // Return with Ctrl activates nothing; Return alone does what a
        // double click on the current row does.
        wxUIActionSimulator input;
        input.Char(WXK_RETURN, wxMOD_CONTROL);
        input.Char(WXK_RETURN);
        EXPECT_TRUE(Until([&] { return !activated.empty(); }, 10000));
        EXPECT_EQ(std::vector<long>{c.expected}, activated);
        EXPECT_EQ(c.expected, list->GetFirstSelected());
        EXPECT_EQ(-1, list->GetNextSelected(c.expected));
        list->Destroy();
    }
}

// ------------------------------------------------------------------ keyboard

// Waits, bounded, until the condition holds.
bool Becomes(std::function<bool()> const& condition, bool wanted) {
    for (int i = 0; i < 200; ++i) {
        if (condition() == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(GuiKeyboard, ModifierKeysAreReadFromTheDisplay) {
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    struct SCase {
        char const* key;
        bool (*down)();
    };
    // The right-hand keys, so that other tests holding the left ones on the
    // same display do not interfere.
    for (SCase c : {SCase{"Shift_R", IsShiftKeyDown}, SCase{"Control_R", IsCtrlKeyDown},
                    SCase{"Alt_R", IsAltKeyDown}}) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keydown", c.key}));
        EXPECT_TRUE(Becomes(c.down, true));
        ASSERT_EQ(0, graphicstest::runTool({"xdotool", "keyup", c.key}));
        EXPECT_TRUE(Becomes(c.down, false));
    }
}

} // namespace
