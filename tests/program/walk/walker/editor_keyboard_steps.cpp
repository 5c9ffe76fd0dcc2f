// The walk's steps with the keyboard on the pages: Tab round the editor page,
// Save as template by a double click, File > Open from the editor page, and
// keys working after each without a click.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "graphics/components/Button.h"
#include "graphics/components/FrameExtents.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/GraphicDocument.h"
#include "slv/StatusFrame.h"
#include "slv/content/ContentPanel.h"
#include "slv/editor/EditorPanel.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/pages/PrettyMenu.h"
#include "slv/pages/TargetPanel.h"
#include "slv/pages/WhatNextPanel.h"
#include "slv/project/Project.h"
#include "slv/theme/ThemeList.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardPage.h"

#include "walker.h"

namespace walk {

// ---------------------------------------------------------------- the keyboard on the pages

// The deepest window under root whose widget is, or holds, the GTK widget.
wxWindow* WindowOfWidget(wxWindow* root, GtkWidget* widget) {
    // Containment is judged by GTK's widget tree, not by wx's: a root whose own widget neither is
    // the widget nor holds it ends the search on this branch. A null root, a window without a
    // handle and a null widget all give null.
    GtkWidget* own = root != nullptr ? root->GetHandle() : nullptr;
    if (own == nullptr || widget == nullptr || (own != widget && !gtk_widget_is_ancestor(widget, own))) return nullptr;
    for (wxWindow* child : root->GetChildren()) {
        // A dialog can be a wx child of the frame, but its GTK window is a top-level of its own,
        // so its widgets do not belong to root.
        if (child->IsTopLevel()) continue;
        if (wxWindow* found = WindowOfWidget(child, widget)) return found;
    }
    // No child claims the widget, so root is the closest window. The GTK parts inside a composite
    // control are thus reported as that control.
    return root;
}

// GTK's keyboard focus in the main window.
GtkWidget* MainFocus() {
    wxFrame* frame = Frame();
    // GTK remembers a focus widget for each window, even while the window is not the active one. A
    // result here therefore does not prove that keys reach the program; GiveKeyboard comes before
    // the first key for that reason.
    return frame != nullptr ? gtk_window_get_focus(GTK_WINDOW(frame->GetHandle())) : nullptr;
}

// Made for findings and notes, so it takes any focus, null included. The text is the GTK type
// name, then a mark if the widget is not mapped, then the wx window found by WindowOfWidget when
// there is one.
std::string FocusText(GtkWidget* focus) {
    if (focus == nullptr) return "nothing";
    std::string text = G_OBJECT_TYPE_NAME(focus);
    if (!gtk_widget_get_mapped(focus)) text += " (not drawn)";
    if (wxWindow* window = WindowOfWidget(Frame(), focus)) text += " of " + Describe(window);
    return text;
}

namespace {

// Whether the keyboard is in the window or a control inside it.
bool FocusIn(wxWindow* window) {
    // A null window gives false, so callers can pass a page or list that may not exist. Whether
    // the focus is drawn is not asked here; CheckKeyboardOnPage tests that before it calls this.
    GtkWidget* focus = MainFocus();
    GtkWidget* own = window != nullptr ? window->GetHandle() : nullptr;
    return focus != nullptr && own != nullptr && (focus == own || gtk_widget_is_ancestor(focus, own));
}

} // namespace

// After a change of page the keyboard is in a drawn control of the page now
// shown: a focus on a control that is not drawn takes every key (with a GTK
// critical each) and gives the user a dead keyboard.
void CheckKeyboardOnPage(std::string const& what) {
    GtkWidget* focus = MainFocus();
    // The undrawn focus is tested first and the two cases exclude each other, so one call reports
    // one finding at most: no focus or an undrawn one, else a drawn one outside the current page.
    if (focus == nullptr || !gtk_widget_get_mapped(focus))
        Finding(what + ": the keyboard is on " + FocusText(focus));
    else if (!FocusIn(Wizard()->GetCurrentWizardPage()))
        Finding(what + ": the keyboard is on " + FocusText(focus) + ", outside the page shown");
}

namespace {

// The pixels of a part of the screen, row by row.
std::vector<unsigned char> ScreenPixels(wxRect const& rect) {
    // The empty vector stands for a failed shot as well as for an empty rectangle. Differs reads
    // it as "no difference", so a failed shot makes the Tab round look again instead of passing.
    std::vector<unsigned char> pixels;
    if (rect.IsEmpty()) return pixels;
    // The shot is taken from the root window, so it holds what is really on the screen, with
    // anything that covers the program's window, and rect has to be in the root window's
    // coordinates.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y, rect.width,
                                                 rect.height);
    if (shot == nullptr) return pixels;
    int const stride = gdk_pixbuf_get_rowstride(shot);
    // Rows in a pixbuf may be padded, so the stride can be more than the bytes in use. With 5
    // pixels of 3 channels a row uses 15 bytes while the stride may be 16; copying just the 15
    // keeps the result tight, as the offsets in Differs need.
    int const row = rect.width * gdk_pixbuf_get_n_channels(shot);
    guchar const* data = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < rect.height; ++y) pixels.insert(pixels.end(), data + y * stride, data + y * stride + row);
    // The pixbuf is a new reference that belongs to the caller. It can go only now, as data points
    // into it.
    g_object_unref(shot);
    return pixels;
}

// Whether anything differs between two shots of the screen part `whole`
// inside its part `part`.
bool Differs(std::vector<unsigned char> const& one, std::vector<unsigned char> const& other, wxRect const& whole,
             wxRect part) {
    // Offsets below are counted from the corner of whole, so a part that reaches beyond it, such
    // as a control grown at the window's edge, has to be cut first or the reads would leave the
    // buffers.
    part.Intersect(whole);
    if (one.size() != other.size() || one.empty() || part.IsEmpty()) return false;
    // The channel count is won back from the size: 15000 bytes for 100 by 50 pixels make 3
    // channels. The division cannot be by zero, since an empty whole leaves part empty and has
    // returned above.
    size_t const channels = one.size() / (static_cast<size_t>(whole.width) * whole.height);
    // GetBottom is the last row inside the rectangle, hence the + 1: a part at y 10 with height 4
    // is compared in rows 10 to 13.
    for (int y = part.y; y < part.GetBottom() + 1; ++y) {
        // Example: whole at (100, 50) and 200 wide, part at (110, 52), 3 channels. The first row
        // starts at (2 * 200 + 10) * 3 = byte 1230.
        size_t const start = ((y - whole.y) * static_cast<size_t>(whole.width) + (part.x - whole.x)) * channels;
        if (!std::equal(one.begin() + start, one.begin() + start + part.width * channels, other.begin() + start))
            return true;
    }
    return false;
}

// One Tab after another round the editor page: where each lands, and
// whether the screen changed there.
struct STabRound {
    // The widgets in the order Tab reached them. The size gives the number of the Tab under way,
    // and the round is closed when the newest entry equals the first.
    std::vector<GtkWidget*> seen;
    // The screen just before the key. It stays the same through all looks at one Tab, so each
    // later shot is compared with the state before the move.
    std::vector<unsigned char> before;
    // The focus before the key; a focus that differs from it shows that the Tab has arrived.
    GtkWidget* from = nullptr;
    // The rectangle both shots of one Tab use. It is read anew for each Tab, and Differs needs it
    // to turn screen positions into offsets.
    wxRect frame;
    std::chrono::steady_clock::time_point pressedAt;
    // The window's drawings when a drawing after the move was asked; -1
    // before that.
    int drawsAsked = -1;
    // True from the key until its landing has been judged. False makes the next look take a new
    // shot and press Tab.
    bool pressed = false;
    // Once set it stays set, since the list may be reached at any Tab of the round.
    bool themes = false;
};

// The index of the first editor page, -1 when there is none.
int FirstEditorPage() {
    // An editor page is known by its type, not by a fixed position, as the pages before it may
    // differ from project to project.
    return PageIndexOf(
        [](slv::CWizard::CWizardPageInfo* info) { return dynamic_cast<slv::CEditorPanel*>(info->page) != nullptr; });
}

} // namespace

// The time a key has at most to move the keyboard and show where it went
// before it is taken as lost and pressed again: long, as a key pressed again
// while the first is still on its way moves twice.
bool InTabTime(std::chrono::steady_clock::time_point pressed) {
    return std::chrono::steady_clock::now() - pressed < std::chrono::seconds(120);
}

// Presses Tab until the keyboard is in the window. The window comes as a function and is asked at
// each look, because the control may not exist yet when the steps are put together. The wait ends
// when the window is reached, when the total time is over or when the Tabs are used up; the last
// two leave a finding and let the walk go on.
void CWalk::AddTabIntoSteps(std::string const& what, std::function<wxWindow*()> window) {
    // Tabs sent, the keyboard's place before the last one, when it was sent.
    struct STabs {
        int count = 0;
        GtkWidget* before = nullptr;
        std::chrono::steady_clock::time_point pressedAt;
        std::chrono::steady_clock::time_point firstAt;
    };
    // Both functions below hold a share of the state, which has to outlive this method and carry
    // the count from one look to the next.
    auto tabs = std::make_shared<STabs>();
    Do("the main window has the keyboard", [tabs] {
        *tabs = STabs();
        GiveKeyboard(Frame());
    });
    Settle();
    WaitFor("Tab into " + what, [this, tabs, window, what] {
        // Asked before any key, so a keyboard that is already in the window costs no Tab.
        if (FocusIn(window())) return true;
        // Every Tab starts the step's time again, so the step's own limit cannot stop a keyboard
        // that keeps moving elsewhere. This limit runs from the first Tab and is not renewed.
        if (tabs->count > 0 && std::chrono::steady_clock::now() - tabs->firstAt > 2 * StepCeiling()) {
            Finding(std::to_string(tabs->count) + " Tabs in twice a step's time do not reach " + what);
            return true;
        }
        GtkWidget* focus = MainFocus();
        // The next Tab only once the last one has moved the keyboard.
        if (tabs->count > 0 && focus == tabs->before && InTabTime(tabs->pressedAt)) return false;
        // Each Tab has the step's time anew.
        m_started = std::chrono::steady_clock::now();
        // The count goes up before the test, so exactly MostTabs keys are sent. With a limit of 3
        // the looks numbered 1, 2 and 3 press Tab and the fourth reports.
        if (++tabs->count > MostTabs) {
            Finding(std::to_string(MostTabs) + " Tabs do not reach " + what);
            return true;
        }
        // The place and time are noted before the key goes out; noted afterwards, the focus might
        // already be the new one and the Tab would seem lost.
        tabs->before = focus;
        tabs->pressedAt = std::chrono::steady_clock::now();
        if (tabs->count == 1) tabs->firstAt = tabs->pressedAt;
        XdoTool("key Tab");
        return false;
    });
}

// Ends with Return and does not wait for a result: the caller knows whether a project or a message
// box should follow and waits for that.
void CWalk::AddOpenByKeyboardSteps(std::string const& file) {
    Do("Ctrl+O", [this] {
        // Cleared before the key, or a chooser noted earlier would satisfy the wait below at once.
        m_fileChooser.shown = nullptr;
        XdoTool("key ctrl+o");
    });
    // The chooser can be known to the program before it has an X window, and keys sent by then
    // would go to whatever had the keyboard before.
    WaitFor("the file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    Do("type the name of " + file, [this, file] {
        GiveKeyboard(m_fileChooser.shown);
        // Ctrl+L opens the location field of GTK's file chooser, which takes a full path whatever
        // folder is shown.
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + file + "'");
    });
    Settle();
    Do("open it", [] { XdoTool("key Return"); });
}

// Two proofs that keys work without a click: Tab must move the keyboard to another drawn control,
// and F10 must open a menu. The text in what is put behind each step's name and into the findings,
// so it should read as a place or time.
void CWalk::AddKeysWorkSteps(std::string const& what) {
    auto focus = std::make_shared<GtkWidget*>(nullptr);
    Do("the keyboard " + what, [what, focus] {
        CheckKeyboardOnPage(what);
        *focus = MainFocus();
        XdoTool("key Tab");
    });
    // There is no finding here; a Tab that is lost, or that lands on an undrawn control, shows as
    // a wait that does not end.
    WaitFor("Tab went on " + what, [focus] {
        GtkWidget* now = MainFocus();
        return now != nullptr && now != *focus && gtk_widget_get_mapped(now);
    });
    Do("F10 " + what, [this] {
        // The flag is set when a menu opens and is not taken back by closing it, so it has to be
        // cleared before each key that should open one.
        m_menuOpened = false;
        XdoTool("key F10");
    });
    WaitFor("a menu opened by F10 " + what, [this] { return m_menuOpened; });
    Settle();
    Do("close the menu", [] { XdoTool("key Escape"); });
    Settle();
}

void CWalk::AddSaveTemplateDoubleClickSteps() {
    Do("double-click Save as template", [this] {
        CurrentStop() = "53-save-template-double-click";
        slv::CPrettyMenu* menu = Wizard()->GetWhatNextPage()->GetPrettyMenu();
        zuvo::P<slv::CPrettyMenuItem> entry;
        // The entry is looked up by its id, so its place in the menu may change.
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->GetId() == slv::CWhatNextPanel::ID_SAVE_TEMPLATE) entry = menu->GetItem(i);
        if (!entry) {
            Finding("What next has no Save as template");
            return;
        }
        // The rectangle is in the menu's own coordinates. The click goes to its middle, so an
        // entry at (10, 40) of 100 by 20 is hit at (60, 50), which ClientToScreen then moves to
        // the screen.
        wxRect const rect = entry->GetCachedRect();
        wxPoint const at = menu->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        m_fileChooser.shown = nullptr;
        GiveKeyboard(Frame());
        // With --sync the clicks wait until the pointer has arrived. They are 300 ms apart, which
        // is within GTK's default of 400 ms for a double click; a longer delay would make two
        // single clicks.
        XdoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                " click --repeat 2 --delay 300 1");
    });
    WaitFor("the template's file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    // GiveKeyboard is left out here, unlike in the other chooser steps: the letters have to reach
    // the name field by themselves, which is what the later check looks at.
    Do("type a name", [this] {
        if (m_fileChooser.shown != nullptr) XdoTool("type --delay 20 walk");
    });
    Settle();
    Stop("53-save-template-double-click");
    Do("the name field took it", [this] {
        if (m_fileChooser.shown == nullptr) return;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        // The name is a newly allocated string that the caller frees, so it is copied first. A
        // null name reads as empty and becomes a finding.
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        std::string const typed = name != nullptr ? name : "";
        g_free(name);
        // Just the four letters "walk" were typed, so the extension must already have been in the
        // field and must have survived the typing.
        if (typed != "walk.slvtpl")
            Finding("typed into the template's file chooser, its name field holds '" + typed + "'");
        // Cancel ends the chooser without writing a template, and the next step waits until it is
        // gone.
        gtk_dialog_response(GTK_DIALOG(m_fileChooser.shown->GetHandle()), GTK_RESPONSE_CANCEL);
    });
    WaitFor("the template's file chooser closed", [this] { return m_fileChooser.shown == nullptr; });
    Settle();
}

// Three parts that build on each other: one full round of Tab with a proof on the screen for each
// stop, then the themes list entered twice without a current row, once for Return and once for
// Down, and last the general check that keys still work.
void CWalk::AddEditorKeyboardSteps() {
    Do("to the first editor page", [this] {
        CurrentStop() = "54-editor-keyboard";
        m_editorPageIndex = FirstEditorPage();
        if (m_editorPageIndex < 0) {
            Finding("no editor page");
            return;
        }
        int const index = m_editorPageIndex;
        Deliver([index] { Wizard()->SetCurrentPage(index, false); });
    });
    WaitFor("the editor page shown", [] { return EditorPage() != nullptr && EditorPage()->IsShownOnScreen(); });
    Settle();
    Do("the keyboard on the editor page", [] {
        GiveKeyboard(Frame());
        CheckKeyboardOnPage("the editor page entered by the program");
    });

    auto round = std::make_shared<STabRound>();
    // One Tab takes several looks, and the fields of round tell the stage: press the key, wait for
    // the focus to move, ask for a drawing, wait for it, then compare the screen. Returning false
    // means "look again", not failure.
    WaitFor("Tab round the editor page", [this, round] {
        STabRound& r = *round;
        GtkWidget* focus = MainFocus();
        if (!r.pressed) {
            r.frame = RealScreenRect(Frame());
            r.before = ScreenPixels(r.frame);
            r.from = focus;
            XdoTool("key Tab");
            r.pressed = true;
            r.pressedAt = std::chrono::steady_clock::now();
            r.drawsAsked = -1;
            return false;
        }
        // The keyboard moves and its focus is drawn in their own time: the
        // screen is looked at once the window has been drawn since the move.
        if (focus == r.from && InTabTime(r.pressedAt)) return false;
        GtkWidget* top = Frame()->GetHandle();
        // The focus has moved, so the number of drawings is noted and a new one asked for. If 41
        // is noted here, the comparison waits for 42, a drawing that surely came after the move.
        if (r.drawsAsked < 0) {
            r.drawsAsked = DrawsOf(top);
            gtk_widget_queue_draw(top);
            return false;
        }
        // If no drawing comes within the key's time the step goes on and compares anyway, so that
        // it ends with a finding and not in an endless wait.
        if (DrawsOf(top) <= r.drawsAsked && InTabTime(r.pressedAt)) return false;
        // Waits until the X server has handled what was sent to it, as the shot is read from the
        // server's screen.
        gdk_display_sync(gdk_display_get_default());
        wxWindow* window = WindowOfWidget(Frame(), focus);
        std::string const which = "Tab " + std::to_string(r.seen.size() + 1);
        if (focus == nullptr || !gtk_widget_get_mapped(focus) || window == nullptr) {
            Finding(which + " on the editor page puts the keyboard on " + FocusText(focus));
        } else if (!Differs(r.before, ScreenPixels(r.frame), r.frame, window->GetScreenRect().Inflate(3))) {
            // Nothing has changed yet in the control's rectangle, grown by 3 pixels for a focus
            // mark drawn around it. While there is time, -1 asks for one more drawing and the
            // comparison is made again with the same earlier shot.
            if (InTabTime(r.pressedAt)) {
                r.drawsAsked = -1;
                return false;
            }
            std::string why;
            // Two states in which GTK may draw no focus mark at all; they are added to the finding
            // to tell them from a control that lacks one.
            if (!gtk_window_is_active(GTK_WINDOW(top))) why += " (its window is not the active one)";
            if (!gtk_window_get_focus_visible(GTK_WINDOW(top))) why += " (its window shows no focus)";
            Finding(which + " puts the keyboard on " + FocusText(focus) + " and nothing on the screen shows it" + why);
        }
        r.pressed = false;
        // Each Tab has the step's time anew.
        m_started = std::chrono::steady_clock::now();
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        if (page != nullptr && FocusIn(page->GetThemeList())) r.themes = true;
        Note("note 54-editor-keyboard: " + which + " to " + FocusText(focus));
        r.seen.push_back(focus);
        // The first stop equals itself, so at least two are needed. Stops A, B, C, A end the round
        // at the fourth Tab. The round is measured from the first stop, not from where the
        // keyboard was before it.
        if (r.seen.size() > 1 && focus == r.seen.front()) return true;
        if (r.seen.size() < static_cast<size_t>(MostTabs)) return false;
        Finding(std::to_string(MostTabs) + " Tabs do not come back to " + FocusText(r.seen.front()));
        return true;
    });
    Do("the themes list was on the way", [round] {
        if (!round->themes) Finding("Tab round the editor page does not reach the themes list");
    });
    Stop("54-editor-keyboard");

    // A theme by the keyboard: the arrows choose, Return applies. The list
    // is made as a page shows it with no theme of its own (no row current,
    // none selected), twice: a row is current once the list has the
    // keyboard, Return there applies it, as a double click would, opening
    // nothing, and Down moves from it.
    auto chosen = std::make_shared<long>(-1);
    // These counters are shared between steps: activated goes up in the handler bound below,
    // opened holds the number of openings before Return, and current holds the row before Down.
    auto activated = std::make_shared<int>(0);
    auto opened = std::make_shared<int>(0);
    auto current = std::make_shared<long>(-1);
    // Asked anew at each use and not kept, so a step gets the list of the page shown now, or null
    // when that page has none.
    auto themeList = []() -> slv::CThemeList* {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        return page != nullptr ? page->GetThemeList() : nullptr;
    };
    // In a list control the current row (focused) and the chosen row (selected) are separate
    // states. The result is -1 both for no current row and for no list.
    auto currentRow = [themeList] {
        return themeList() != nullptr ? themeList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) : -1L;
    };
    // Called twice below, and each call adds the whole series of steps again, so that Return and
    // Down both start from a list that has just received the keyboard.
    auto withoutCurrentRow = [this, themeList, currentRow] {
        Do("the themes list without a current row", [themeList, currentRow] {
            slv::CThemeList* list = themeList();
            if (list == nullptr) return;
            // The mask names both states and the new value is 0, so each row loses both.
            for (long row = 0; row < list->GetItemCount(); ++row)
                list->SetItemState(row, 0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
            if (currentRow() >= 0) Finding("the themes list keeps a current row it was told to give up");
            // The list has to receive the keyboard afresh, so if it is there already it first has
            // to leave. The wait after this makes sure of it before Tab goes round to the list
            // again.
            if (FocusIn(list)) XdoTool("key Tab");
        });
        WaitFor("the keyboard off the themes list", [themeList] { return !FocusIn(themeList()); });
        AddTabIntoSteps("the themes list", themeList);
        Do("a current row at the list's first keyboard", [currentRow] {
            if (currentRow() < 0) Finding("the themes list has the keyboard and no current row");
        });
    };
    Do("a theme by the keyboard", [activated, themeList] {
        CurrentStop() = "55-theme-by-keyboard";
        if (themeList() == nullptr) return;
        // Skip passes the event on, so the list's own handling still applies the theme while the
        // activation is counted. The handler holds its own share of the counter, which therefore
        // lives as long as the binding.
        themeList()->Bind(wxEVT_LIST_ITEM_ACTIVATED, [activated](wxListEvent& event) {
            ++*activated;
            event.Skip();
        });
    });
    withoutCurrentRow();
    Do("Return at the themes list's first keyboard", [activated, opened] {
        *activated = 0;
        *opened = OpeningCount();
        XdoTool("key Return");
    });
    // Wrong outcomes end the wait too, such as an opened file or a dialog, so that the next step
    // can say which of them happened.
    WaitFor("Return did what a double click does", [activated, opened] {
        return *activated > 0 || OpeningCount() != *opened || Shown<wxDialog>() != nullptr;
    });
    Settle();
    Do("the theme applied, nothing opened", [activated, opened, themeList] {
        // Exactly one is right: 0 means that Return led elsewhere, and 2 that it was handled
        // twice.
        if (*activated != 1) Finding("Return in the themes list activated " + std::to_string(*activated) + " rows");
        if (OpeningCount() != *opened) Finding("Return in the themes list opened something (Help?)");
        if (!FocusIn(themeList())) Finding("after Return the keyboard is on " + FocusText(MainFocus()));
    });
    withoutCurrentRow();
    Do("Down at the themes list's first keyboard", [current, currentRow] {
        *current = currentRow();
        XdoTool("key Down");
    });
    Settle();
    Do("a theme chosen", [chosen, current, currentRow, themeList] {
        *chosen = themeList() != nullptr ? themeList()->GetFirstSelected() : -1;
        // Return is sent only if a row is chosen and the current row has moved; otherwise it could
        // apply the old row and hide the failure of Down.
        if (*chosen < 0) Finding("Down in the themes list chooses no theme");
        else if (currentRow() == *current) Finding("Down at the themes list's first keyboard moves nothing");
        else XdoTool("key Return");
    });
    // Without a chosen theme the finding has been made and there is nothing to wait for. Otherwise
    // the checked row, which marks the theme in use, must become the chosen one.
    WaitFor("the theme applied", [chosen, themeList] {
        return *chosen < 0 || (themeList() != nullptr && themeList()->GetCheckedRow() == *chosen);
    });
    Settle();
    Stop("55-theme-by-keyboard");
    AddKeysWorkSteps("on the editor page after the theme");
}

// Opens two files from the editor page by the keyboard alone: a real project, which must lead to
// the first page, and a text file, which must leave page and design as they were. The project is
// written by the walk itself, so it needs no file from outside.
void CWalk::AddOpenFromEditorSteps() {
    std::string const project = (std::filesystem::current_path() / "walk-project.slvprj").string();
    std::string const other = (std::filesystem::current_path() / "no-project-either.slvprj").string();
    Do("keep the design as a project", [project] {
        CurrentStop() = "56-open-from-editor";
        if (!Wizard()->SaveProjectFile(wxFileName(wxString::FromUTF8(project))))
            Finding("the walk's project was not saved as " + project);
    });
    // The keyboard is put into the editor itself, so that Ctrl+O is pressed where a control could
    // keep the key for itself.
    AddTabIntoSteps("the editor", [] { return EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr; });
    AddOpenByKeyboardSteps(project);
    // The first page is the telling condition: the walk was on the editor page, so page 0 shows
    // that the project was loaded and not just that the chooser closed.
    WaitFor("the project opened", [this, project] {
        return m_fileChooser.shown == nullptr && Shown<slv::CStatusFrame>() == nullptr &&
               U(Wizard()->GetProject()->GetFileName()) == project && Wizard()->GetCurrentPage() == 0;
    });
    Settle();
    Stop("56-open-from-editor");
    AddKeysWorkSteps("after a project opened from the editor page");

    // A file that is no project: the editor page stays as it was.
    auto before = std::make_shared<std::pair<wxWindow*, graphics::CGraphicDocument*>>();
    Do("back to the editor page", [this, other] {
        CurrentStop() = "57-no-project-from-editor";
        // The stream is a temporary and closes at the end of the statement, so the text is in the
        // file before any later step opens it.
        std::ofstream(other) << "This is no project either.\n";
        int const index = FirstEditorPage();
        m_editorPageIndex = index;
        if (index >= 0) Deliver([index] { Wizard()->SetCurrentPage(index, false); });
        else Finding("the opened project has no editor page");
    });
    WaitFor("the editor page again", [] { return EditorPage() != nullptr && EditorPage()->IsShownOnScreen(); });
    Do("note the page", [this, before] {
        *before = {EditorPage(), EditorPage()->GetEditor()->GetGraphicDocument().get()};
        // With unsaved changes a question about saving could come first, and just one box is
        // expected here. Clearing the list makes its last entry the text of that box.
        Wizard()->GetProject()->SetModified(false);
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    AddTabIntoSteps("the editor", [] { return EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr; });
    AddOpenByKeyboardSteps(other);
    WaitFor("the box about the file", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("57-no-project-from-editor");
    Do("close the box with Return", [this, other] {
        // Calling back on an empty list is undefined, so a box without a noted text is read as
        // empty and leads to the finding.
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(other) == std::string::npos || text.find("cannot be opened as a project") == std::string::npos)
            Finding("the box does not say that the file is no project: " + text);
        XdoTool("key Return");
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the editor page as it was", [this, before] {
        m_boxes.expected = 0;
        // Both index and window are compared, since rebuilt pages could show a new editor page at
        // the old index. The noted pointers are only compared, not followed.
        if (Wizard()->GetCurrentPage() != m_editorPageIndex || EditorPage() != before->first)
            Finding("after the file that is no project the page " + std::to_string(Wizard()->GetCurrentPage()) +
                    " is shown, not the editor page " + std::to_string(m_editorPageIndex));
        else if (EditorPage()->GetEditor()->GetGraphicDocument().get() != before->second)
            Finding("after the file that is no project the editor shows another design");
    });
    AddKeysWorkSteps("after a file that is no project, opened from the editor page");
}

// ---------------------------------------------------------------- a low screen

namespace {

// Whether the whole of the window shows inside each window that holds it,
// up to its top-level window.
bool ShowsWhole(wxWindow* window) {
    // Each holder has to be asked, not just the nearest: a button can lie whole in its panel while
    // the scrolled window around the panel shows a part of it. With a client area of 520 rows, a
    // button at 500 with height 30 is cut.
    wxRect const rect = window->GetScreenRect();
    for (wxWindow* holder = window->GetParent(); holder != nullptr; holder = holder->GetParent()) {
        // The client area leaves out borders and scroll bars, so a control hidden behind these
        // does not count as shown.
        wxRect const client(holder->ClientToScreen(wxPoint(0, 0)), holder->GetClientSize());
        if (!client.Contains(rect)) return false;
        // The top-level window is still tested before the loop ends. What lies above it is the
        // owner of a dialog, which need not contain it.
        if (holder->IsTopLevel()) break;
    }
    return true;
}

} // namespace

// A short walk through the target, content and editor pages on a low screen. Each page is measured
// against the screen after it has settled, and on the editor page the column of buttons must be
// reachable by scrolling.
void CWalk::BuildSmallScreenSteps() {
    WaitFor("main window", [] {
        wxFrame* frame = Frame();
        return frame != nullptr && frame->IsShownOnScreen() && Wizard()->GetCurrentPage() == 0 &&
               graphics::components::KnowsFrameExtents(frame);
    });
    Settle();
    Do("the target page within the screen", [] {
        Note("note screen " + RectText(wxGetClientDisplayRect()));
        CheckWithinScreen(Frame());
    });
    Stop("90-small-target");
    Do("a DVD case", [] {
        auto* box = dynamic_cast<wxCheckBox*>(Wizard()->GetTargetPage()->FindWindow(XRCID("DVDCheckbox")));
        if (box == nullptr) return Finding("no DVD case to choose");
        // SetValue changes the box without sending an event, so the event is made by hand; the
        // page would otherwise not learn of the choice. SetInt(1) is what the handler reads as
        // "checked".
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(1);
        box->GetEventHandler()->ProcessEvent(event);
    });
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("content page", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetContentPage(); });
    Settle();
    Do("the content page within the screen", [] { CheckWithinScreen(Frame()); });
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("editor page", [] { return EditorPage() != nullptr && EditorPage()->GetEditor() != nullptr; });
    Settle();
    Do("the editor page within the screen", [] {
        CheckWithinScreen(Frame());
        // Each button of the column shows whole, or lies in a window that
        // shows whole and scrolls over it.
        for (graphics::components::CButton* button : EditorPage()->GetButtons()) {
            if (!button->IsShown()) Finding("the button '" + U(button->GetText()) + "' is hidden");
            if (ShowsWhole(button)) continue;
            wxWindow* scroller = button->GetParent();
            // The nearest scrolled window above the button is the one that can bring it into view.
            // If the search runs out of parents, scroller is null and the cut button is a finding.
            while (scroller != nullptr && dynamic_cast<wxScrolledWindow*>(scroller) == nullptr)
                scroller = scroller->GetParent();
            if (scroller == nullptr || !ShowsWhole(scroller))
                Finding("the button '" + U(button->GetText()) + "' at " + RectText(button->GetScreenRect()) +
                        " is cut and nothing scrolls it into view");
        }
    });
    Stop("91-small-editor");
    // The wheel over the column brings its last button into view.
    auto last = [] {
        // Null when there is no editor page or no button; the steps that use it then end without
        // doing anything.
        slv::CEditorPanel* page = EditorPage();
        return page != nullptr && !page->GetButtons().empty() ? page->GetButtons().back() : nullptr;
    };
    auto wheels = std::make_shared<int>(0);
    Do("the pointer over the column", [last] {
        if (last() == nullptr) return;
        // The last button may itself be out of view, so the pointer goes to the middle of the
        // window two levels above it.
        wxRect const rect = last()->GetParent()->GetParent()->GetScreenRect();
        XdoTool("mousemove " + std::to_string(rect.x + rect.width / 2) + " " + std::to_string(rect.y + rect.height / 2));
    });
    Settle();
    WaitFor("the wheel shows the last button whole", [last, wheels] {
        if (last() == nullptr || ShowsWhole(last())) return true;
        // Twenty turns are sent, and the look after the twentieth reports if the button is still
        // cut.
        if (++*wheels > 20) {
            Finding("20 turns of the wheel over the column do not show its last button, at " +
                    RectText(last()->GetScreenRect()));
            return true;
        }
        // Button 5 is a turn of the wheel downwards in X.
        XdoTool("click 5");
        return false;
    });
    Settle();
    Stop("92-small-editor-last-button");
    Do("quit", [this] {
        Note("walk done");
        m_boxes.quitting = true;
        Deliver([] { Wizard()->QuitWizard(); });
    });
}

} // namespace walk
