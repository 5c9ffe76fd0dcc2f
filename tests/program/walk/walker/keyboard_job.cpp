// The walk by the keyboard alone (WALK_MODE "keyboard"): the whole job from
// the first page to a PDF, noting where the keyboard is after each page
// change and dialog and any mouse event GTK saw.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/editor/Editor.h"
#include "slv/Content.h"
#include "slv/StatusFrame.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/content/ContentPanel.h"
#include "slv/editor/EditorPanel.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/pages/TargetPanel.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "slv/project/Project.h"
#include "slv/theme/ThemeList.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardPage.h"
#include "slv/print/GtkPrintDialogAnswer.h"
#include "support/x11_windows.h"

#include "walker.h"

namespace walk {

// ---------------------------------------------------------------- the whole job by the keyboard

namespace {

// Mouse buttons and wheels GTK has seen in any window of the program.
int& MouseEvents() {
    // A static inside the function gives the hook and the last step the same counter, which starts
    // at 0 before the first use.
    static int count = 0;
    return count;
}

// An emission hook stays connected only as long as it returns TRUE; with FALSE it would be removed
// after the first event and the count would stop at 1.
gboolean CountMouseEvent(GSignalInvocationHint*, guint, GValue const*, gpointer) {
    ++MouseEvents();
    return TRUE;
}

void WatchTheMouse() {
    // The signals of a class exist once the class is initialised, and the lookup below would give
    // 0 before that. The reference is kept, so the class stays.
    g_type_class_ref(GTK_TYPE_WIDGET);
    // A hook on the widget type hears the signal from every widget, dialogs of GTK included. An
    // event offered to a control and then to its parents is counted more than once, so only zero
    // or not zero has a meaning, not the number.
    for (char const* signal : {"button-press-event", "button-release-event", "scroll-event"})
        g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, CountMouseEvent, nullptr, nullptr);
}

// GTK's keyboard focus in the window's top-level window.
GtkWidget* KeyboardOf(wxWindow* window) {
    // Goes up to the window's own top-level, so it also works for a control in a dialog, where
    // MainFocus would give the focus of the main window. Null at any stage gives null.
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) ? gtk_window_get_focus(GTK_WINDOW(widget)) : nullptr;
}

// Whether the keyboard is on a drawn control in the window (or the window).
bool KeyboardIn(wxWindow* window) {
    // Stricter than FocusIn in two ways: the focus must be mapped, and it is read from the
    // window's own top-level. An undrawn control with the focus therefore counts as not reached.
    GtkWidget* focus = KeyboardOf(window);
    GtkWidget* own = window != nullptr ? window->GetHandle() : nullptr;
    return focus != nullptr && own != nullptr && gtk_widget_get_mapped(focus) &&
           (focus == own || gtk_widget_is_ancestor(focus, own));
}

// A GTK label without its mnemonic marks ("_Cancel" shows as "Cancel").
std::string TextOfLabel(char const* label) {
    std::string text;
    // A null label, which a button without text may have, is read as empty.
    for (char const* c = label != nullptr ? label : ""; *c != '\0'; ++c)
        if (*c != '_') text += *c;
    return text;
}

// Finds a control by its XRC name at any depth below parent. A null parent gives null, so a page
// or dialog that is gone needs no test by the caller.
wxWindow* NamedIn(wxWindow* parent, char const* name) {
    return parent != nullptr ? parent->FindWindow(XRCID(name)) : nullptr;
}

slv::CContentPanel* ContentPage() {
    // Null as long as another page is shown, although the wizard may already have a content page.
    // Waits can thus use it as the test for having arrived.
    return Wizard()->GetCurrentWizardPage() == Wizard()->GetContentPage() ? Wizard()->GetContentPage() : nullptr;
}

// The control of the list of targets that has the keyboard lies in the
// list's view whole.
void CheckTargetInView() {
    slv::CTargetPanel* page = Wizard()->GetTargetPage();
    auto* list = dynamic_cast<wxScrolledWindow*>(NamedIn(page, "TargetsScroll"));
    wxWindow* focused = WindowOfWidget(Frame(), MainFocus());
    // No finding when the list is missing or the keyboard is elsewhere, as this also runs at looks
    // where Tab has not reached the list or has left it.
    if (list == nullptr || focused == nullptr || !list->IsDescendant(focused)) return;
    wxRect const view(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
    // A row that is partly cut fails too, since the view must contain the control's whole
    // rectangle.
    if (!view.Contains(focused->GetScreenRect()))
        Finding("the keyboard is on " + Describe(focused) + " at " + RectText(focused->GetScreenRect()) +
                ", out of the list's view " + RectText(view));
}

} // namespace

// The general form of AddTabIntoSteps: the caller gives the key, a function for the focus to watch
// and one for the goal. A separate focus function lets it work in windows that wx does not know,
// such as GTK's print dialog. The goal is asked at each look, so callers can put checks of the way
// into it.
void CWalk::AddKeyUntilSteps(std::string const& what, std::string const& key, std::function<GtkWidget*()> focusOf,
                             std::function<bool()> reached) {
    struct SKeys {
        int count = 0;
        GtkWidget* before = nullptr;
        std::chrono::steady_clock::time_point pressedAt;
        std::chrono::steady_clock::time_point firstAt;
    };
    auto keys = std::make_shared<SKeys>();
    Do("start " + what, [keys] { *keys = SKeys(); });
    WaitFor(what, [this, keys, key, focusOf, reached, what] {
        // Asked before the first press, so a goal already met sends no key.
        if (reached()) return true;
        // Each press that moves the keyboard starts the step's time again:
        // presses that keep moving it elsewhere end after twice its time.
        if (keys->count > 0 && std::chrono::steady_clock::now() - keys->firstAt > 2 * StepCeiling()) {
            Finding(std::to_string(keys->count) + " presses of " + key + " in twice a step's time do not reach " +
                    what);
            return true;
        }
        GtkWidget* focus = focusOf();
        // The next key waits until the last one has moved the focus or its 120 seconds are over.
        // Without this, slow drawing would let several keys pile up and carry the keyboard past
        // the goal.
        if (keys->count > 0 && focus == keys->before && InTabTime(keys->pressedAt)) return false;
        m_started = std::chrono::steady_clock::now();
        if (++keys->count > MostTabs) {
            Finding(std::to_string(MostTabs) + " presses of " + key + " do not reach " + what);
            return true;
        }
        keys->before = focus;
        keys->pressedAt = std::chrono::steady_clock::now();
        // Set at the first press only; the limit for the whole search is measured from here, while
        // pressedAt follows each key.
        if (keys->count == 1) keys->firstAt = keys->pressedAt;
        // With --clearmodifiers a modifier still held from an earlier key combination does not
        // change this one.
        XdoTool("key --clearmodifiers " + key);
        return false;
    });
}

// For keys whose effect does not show in the focus, such as opening or closing a menu. The key is
// repeated by time alone, and the step's time is not renewed, so a goal that stays out of reach
// ends with the step's own limit.
void CWalk::AddKeyForSteps(std::string const& what, std::string const& key, std::function<bool()> reached) {
    auto pressed = std::make_shared<std::chrono::steady_clock::time_point>();
    // A zero time point counts as a press long ago, so no separate flag is needed for the first
    // press.
    Do("start " + what, [pressed] { *pressed = std::chrono::steady_clock::time_point(); });
    WaitFor(what, [pressed, key, reached] {
        if (reached()) return true;
        auto const now = std::chrono::steady_clock::now();
        // Pressing again earlier could undo the effect, as a second F10 may close the menu the
        // first one is still opening.
        if (now - *pressed > std::chrono::seconds(120)) {
            *pressed = now;
            XdoTool("key --clearmodifiers " + key);
        }
        return false;
    });
}

void CWalk::AddTypeIntoChooserSteps(std::string const& what, std::string const& path) {
    WaitFor("the file chooser for " + what,
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    Do("type the path of " + what, [this, path] {
        if (m_fileChooser.shown == nullptr) return;
        GiveKeyboard(m_fileChooser.shown);
        // Ctrl+L opens the chooser's location field, so the path typed next is taken as a whole
        // and not as a search in the folder shown.
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + path + "'");
    });
    Settle();
    Do("Return in the file chooser", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the file chooser closed", [this] { return m_fileChooser.shown == nullptr; });
}

// The control is optional. With an empty function only the general rule is checked, that the
// keyboard is on something drawn in the page; with one, the keyboard must be in exactly that
// control.
void CWalk::AddKeyboardOnPageSteps(std::string const& what, std::function<wxWindow*()> control) {
    Settle();
    Do("the keyboard " + what, [what, control] {
        CheckKeyboardOnPage(what);
        // An empty function must not be called, as that throws. A function that gives null is
        // something else: the expected control is missing, and that is a finding.
        wxWindow* wanted = control ? control() : nullptr;
        if (control && (wanted == nullptr || !KeyboardIn(wanted)))
            Finding(what + ": the keyboard is on " + FocusText(MainFocus()) + ", not on " +
                    (wanted != nullptr ? Describe(wanted) : std::string("the page's first control")));
    });
}

// Each part leaves the program in the state the next one needs: targets, content, editor, saving
// and opening again, printing. Keys go to whatever has the keyboard, so a step that ends with it
// in the wrong place makes the later ones fail too.
void CWalk::BuildKeyboardSteps() {
    // Full paths, so the choosers find the files from any folder. The same directory is later
    // searched for the printed PDF.
    std::string const home = std::filesystem::current_path().string();
    std::string const project = home + "/keyboard.slvprj";
    std::string const picture = home + "/keyboard-picture.png";
    auto const frame = [] { return MainFocus(); };
    auto const next = [] { return static_cast<wxWindow*>(Wizard()->GetNextButton()); };

    WaitFor("main window", [] {
        wxFrame* shown = Frame();
        return shown != nullptr && shown->IsShownOnScreen() && Wizard()->GetCurrentPage() == 0;
    });
    Do("watch", [this, picture] {
        // Watching starts before the first key, so the count checked at the end covers the whole
        // job.
        WatchTheMouse();
        // Sets the flag the wait for the Insert menu relies on. Skip lets the program's own
        // handling of the menu go on.
        Frame()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
            m_menuOpened = true;
            e.Skip();
        });
        // A picture of known size made on the spot: 160 by 120 in one colour, with a block of 80
        // by 60 in another. The block starts at (40, 30), which leaves equal margins on all sides.
        wxImage image(160, 120);
        image.SetRGB(wxRect(0, 0, 160, 120), 40, 90, 160);
        image.SetRGB(wxRect(40, 30, 80, 60), 240, 200, 60);
        image.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_PNG);
        // The keyboard goes to the program's window as to any window a user
        // starts: no click.
        GiveKeyboard(Frame());
    });
    AddKeyboardOnPageSteps("at the start", [] { return NamedIn(Wizard()->GetTargetPage(), "DVDCheckbox"); });
    Stop("k01-start");

    // The targets: Tab down to each box, Space; every row in view on the way.
    for (char const* box : {"JewelCaseCheckbox", "DiscCheckbox"}) {
        std::string const name = box;
        auto const target = [name] { return NamedIn(Wizard()->GetTargetPage(), name.c_str()); };
        // The check of the view sits in the goal function, so it runs at every look on the way and
        // not just at the end.
        AddKeyUntilSteps("Tab to " + name, "Tab", frame, [target] {
            CheckTargetInView();
            return KeyboardIn(target());
        });
        Do("Space on " + name, [] { XdoTool("key --clearmodifiers space"); });
        WaitFor(name + " ticked", [target] {
            auto* check = dynamic_cast<wxCheckBox*>(target());
            return check == nullptr || check->GetValue();
        });
    }
    // On to the list's last row and back: every row comes into view.
    AddKeyUntilSteps("Tab to the last row", "Tab", frame, [] {
        CheckTargetInView();
        // Tab stops at one button of a radio group, the chosen one, so either of the two can be
        // the row's stop.
        return KeyboardIn(NamedIn(Wizard()->GetTargetPage(), "PrintPrinterRadioButton")) ||
               KeyboardIn(NamedIn(Wizard()->GetTargetPage(), "PrintOthersRadioButton"));
    });
    Stop("k02-targets-last-row");
    // Goes on from the last row, so it also shows that Tab leads out of the list again.
    AddKeyUntilSteps("Tab to Next", "Tab", frame, [next] { return KeyboardIn(next()); });
    Do("Return on Next", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the content page", [] { return ContentPage() != nullptr && ContentPage()->IsShownOnScreen(); });
    AddKeyboardOnPageSteps("on the content page after Return on Next",
                           [] { return NamedIn(Wizard()->GetContentPage(), "TitleTextCtrl"); });
    Stop("k03-content");

    // The title, and two tracks through "New Row" by its letter.
    Do("the title", [] {
        // Ctrl+A selects what the field holds, so the typed title replaces it and is not added to
        // it.
        XdoTool("key --clearmodifiers ctrl+a");
        XdoTool("type --delay 10 'Midnight Sessions'");
    });
    // One row per track, in the order of the grid's columns. The first two are compared with the
    // grid later; the third is only typed.
    char const* const tracks[][3] = {{"Midnight Train", "The Walkers", "3:20"},
                                     {"Harbour Lights", "The Walkers", "4:05"}};
    for (int t = 0; t < 2; ++t) {
        std::string const number = std::to_string(t + 1);
        Do("Alt+W on New Row " + number, [] { XdoTool("key --clearmodifiers alt+w"); });
        // The row count alone is not enough: until the cell's editor is open, typed letters would
        // go elsewhere. For the second track t is 1, so 2 rows are awaited, which takes for
        // granted that the list began empty.
        WaitFor("row " + number, [t] {
            slv::CContentPanel* page = ContentPage();
            return page == nullptr ||
                   (page->GetGrid()->GetNumberRows() == t + 1 && page->GetGrid()->IsCellEditControlShown());
        });
        Settle();
        // Copied into a vector that the steps hold by value, as the table is a local of this
        // method and is gone when the steps run.
        std::vector<std::string> const fields(tracks[t], tracks[t] + 3);
        Do("type track " + number, [fields] {
            XdoTool("key --clearmodifiers ctrl+a");
            XdoTool("type --delay 10 '" + fields[0] + "'");
            XdoTool("key --clearmodifiers Tab");
            XdoTool("type --delay 10 '" + fields[1] + "'");
            XdoTool("key --clearmodifiers Tab");
            XdoTool("type --delay 10 '" + fields[2] + "'");
            XdoTool("key --clearmodifiers Return");
        });
        // The grid keeps the old value while a cell is being edited, so the editor has to be
        // closed before the cells are read.
        WaitFor("track " + number + " in the list", [t, fields] {
            slv::CContentPanel* page = ContentPage();
            if (page == nullptr) return true;
            wxGrid* grid = page->GetGrid();
            return !grid->IsCellEditControlShown() && U(grid->GetCellValue(t, 0)) == fields[0] &&
                   U(grid->GetCellValue(t, 1)) == fields[1];
        });
    }
    Stop("k04-tracks");
    Do("Alt+N on Next from the tracks", [] { XdoTool("key --clearmodifiers alt+n"); });
    WaitFor("the editor page", [] { return EditorPage() != nullptr && EditorPage()->IsShownOnScreen(); });
    // The editor itself is the control expected to have the keyboard on this page. The cast gives
    // both branches the type wxWindow*.
    AddKeyboardOnPageSteps("on the editor page after Alt+N on Next", [] {
        return EditorPage() != nullptr ? static_cast<wxWindow*>(EditorPage()->GetEditor()) : nullptr;
    });
    Stop("k05-editor");

    // One Tab stays in the page; Tab on to Quit, Space: the save question,
    // whose Return keeps the work.
    auto const beforeTab = std::make_shared<GtkWidget*>(nullptr);
    Do("one Tab", [beforeTab] {
        *beforeTab = MainFocus();
        XdoTool("key --clearmodifiers Tab");
    });
    // The focus must differ before the next step judges it; otherwise a slow Tab would be checked
    // at its old place and pass.
    WaitFor("the Tab moved the keyboard", [beforeTab] { return MainFocus() != *beforeTab; });
    // Quit lies outside the page and is named by itself, as Space there would start to end the
    // program. Any other place outside the page is left to the general check.
    Do("the Tab stayed on the page", [] {
        if (KeyboardIn(Wizard()->GetQuitButton())) Finding("one Tab after the page change reaches Quit");
        else CheckKeyboardOnPage("one Tab after the page change");
    });
    AddKeyUntilSteps("Tab to Quit", "Tab", frame, [] { return KeyboardIn(Wizard()->GetQuitButton()); });
    Do("Space on Quit", [this] {
        // One box is announced and the list emptied before the key, so the later test can demand
        // exactly one box with the right text.
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        XdoTool("key --clearmodifiers space");
    });
    WaitFor("the save question", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("k06-save-question");
    Do("Return in the save question", [this] {
        GtkWidget* box = m_boxes.open->GetHandle();
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(box));
        // The button is found by its response, not by its label, so the comparison does not depend
        // on the wording or the language.
        GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        if (focus == nullptr || focus != cancel)
            Finding("the save question has the keyboard on " +
                    std::string(focus != nullptr && GTK_IS_BUTTON(focus)
                                    ? "'" + TextOfLabel(gtk_button_get_label(GTK_BUTTON(focus))) + "'"
                                    : (focus != nullptr ? G_OBJECT_TYPE_NAME(focus) : "nothing")) +
                    ", not on Cancel");
        // Return answers with the button that has the keyboard. It is sent even after a finding,
        // as the box has to close for the walk to go on.
        XdoTool("key --clearmodifiers Return");
    });
    WaitFor("the save question answered", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the work kept", [this] {
        m_boxes.expected = 0;
        if (m_boxes.seen.size() != 1 || m_boxes.seen.back().find("have not been saved") == std::string::npos)
            Finding("Space on Quit did not ask the save question");
        // The project must still count as changed: neither saved nor dropped by the answer.
        if (!Wizard()->GetProject()->GetModified()) Finding("Return in the save question gave the changes up");
        // Where it was: on Quit.
        if (!KeyboardIn(Wizard()->GetQuitButton()))
            Finding("after the save question the keyboard is on " + FocusText(MainFocus()) + ", not on Quit");
    });

    // A theme: Tab to the list, Down, Return.
    auto chosen = std::make_shared<long>(-1);
    AddKeyUntilSteps("Tab to the themes", "Tab", frame, [] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        return page != nullptr && KeyboardIn(page->GetThemeList());
    });
    Do("Down in the themes", [] { XdoTool("key --clearmodifiers Down"); });
    Settle();
    // The chosen row is noted before Return, so the next step can compare it with the row that
    // gets the check mark.
    Do("Return on the theme", [chosen] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        *chosen = page != nullptr ? page->GetThemeList()->GetFirstSelected() : -1;
        if (*chosen < 0) Finding("Down in the themes list chooses no theme");
        else XdoTool("key --clearmodifiers Return");
    });
    WaitFor("the theme applied", [chosen] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        return *chosen < 0 || (page != nullptr && page->GetThemeList()->GetCheckedRow() == *chosen);
    });
    Stop("k07-theme");

    // A text: Ctrl+T, typed; F10 opens the editor's menu bar, Escape closes
    // it; Ctrl+Return lands it. Then the keyboard is back on the page, and
    // F1 opens the page's help.
    using graphics::components::CEditTextDialog;
    Do("Ctrl+T", [this] {
        // The number of elements before the text; the text has landed when there is exactly one
        // more.
        m_elements = ElementCount();
        XdoTool("key --clearmodifiers ctrl+t");
    });
    WaitFor("the text editor", ActiveOnScreen<CEditTextDialog>());
    Settle();
    Do("type the text", [] { XdoTool("type --delay 10 'Midnight Sessions'"); });
    // The letters arrive one by one, 10 ms apart, so 17 of them take at least about 0.2 seconds.
    // Going on sooner could send F10 into the middle of the typing.
    WaitFor("the text typed", [] {
        CEditTextDialog* dialog = Shown<CEditTextDialog>();
        return dialog == nullptr || U(dialog->GetEditor()->GetValue()).find("Midnight Sessions") != std::string::npos;
    });
    // Here the dialog itself tells whether its menu is open, so the key is repeated by time and
    // not by a change of focus.
    AddKeyForSteps("F10 in the text editor", "F10", [] {
        CEditTextDialog* dialog = Shown<CEditTextDialog>();
        return dialog == nullptr || dialog->IsMenuOpen();
    });
    Stop("k08-text-editor-f10");
    AddKeyForSteps("Escape in its menu", "Escape", [] {
        CEditTextDialog* dialog = Shown<CEditTextDialog>();
        return dialog == nullptr || !dialog->IsMenuOpen();
    });
    Settle();
    Do("Ctrl+Return", [] {
        // The wait above also ends when the dialog is gone, so this tells a closed menu from an
        // editor that Escape closed altogether.
        if (Shown<CEditTextDialog>() == nullptr) Finding("Escape in the text editor's menu closed the editor");
        XdoTool("key --clearmodifiers ctrl+Return");
    });
    // Both conditions are needed: a dialog that was cancelled would close too, but would leave the
    // number of elements unchanged.
    WaitFor("the text landed",
            [this] { return Shown<CEditTextDialog>() == nullptr && ElementCount() == m_elements + 1; });
    AddKeyboardOnPageSteps("after the text editor", nullptr);
    Stop("k09-text");
    auto openings = std::make_shared<int>(0);
    Do("F1", [openings] {
        *openings = OpeningCount();
        XdoTool("key --clearmodifiers F1");
    });
    // The count is asked first, so the files are read only after something new was opened. Each
    // file in the directory is searched for the page's name; one that is still being written is
    // read again at the next look.
    WaitFor("the editor's help", [openings] {
        if (OpeningCount() <= *openings) return false;
        // With an error code a directory that cannot be read gives an empty loop instead of an
        // exception, and the wait goes on.
        std::error_code ignored;
        for (auto const& entry : std::filesystem::directory_iterator(Env("WALK_OPENS"), ignored)) {
            std::ifstream in(entry.path());
            std::string const call((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (call.find("slv_editor.htm") != std::string::npos) return true;
        }
        return false;
    });

    // A picture: Insert > Acquire > Image, From File, the path, Ready.
    Do("Alt+I", [this] {
        // The elements are counted again, as the text has been added since, and the menu flag is
        // cleared because the menu opened here has to set it anew.
        m_elements = ElementCount();
        m_menuOpened = false;
        XdoTool("key --clearmodifiers alt+i");
    });
    WaitFor("the Insert menu", [this] { return m_menuOpened; });
    Settle();
    // Text, Circular Text, Image, Shape, Table, Table of Contents, Acquire.
    Do("down to Acquire > Image", [] {
        // The first entry is current when the menu opens. Six times Down goes over Circular Text,
        // Image, Shape, Table and Table of Contents to Acquire, and Right opens its submenu at
        // Image. A new entry above Acquire needs one more Down.
        XdoTool("key --clearmodifiers --delay 60 Down Down Down Down Down Down Right");
    });
    Settle();
    Do("Return on Image", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the picture's dialog", ActiveOnScreen<slv::CAcquireImageDialog>());
    Settle();
    Do("Alt+F", [this] {
        // AddTypeIntoChooserSteps starts by waiting for this pointer, so an old value would end
        // its wait before the new chooser is there.
        m_fileChooser.shown = nullptr;
        XdoTool("key --clearmodifiers alt+f");
    });
    AddTypeIntoChooserSteps("the picture", picture);
    // The Ready button is enabled once the dialog has a picture; Alt+R before that would do
    // nothing.
    WaitFor("the picture taken", [] {
        slv::CAcquireImageDialog* dialog = Shown<slv::CAcquireImageDialog>();
        wxWindow* ready = NamedIn(dialog, "ReadyButton");
        return dialog == nullptr || (ready != nullptr && ready->IsEnabled());
    });
    Do("the keyboard in the picture's dialog", [] {
        slv::CAcquireImageDialog* dialog = Shown<slv::CAcquireImageDialog>();
        // Read from the dialog's own top-level, as the main window keeps a focus of its own behind
        // it.
        GtkWidget* focus = KeyboardOf(dialog);
        if (dialog != nullptr && (focus == nullptr || !gtk_widget_get_mapped(focus)))
            Finding("after the file chooser the picture's dialog has the keyboard on nothing drawn");
    });
    Stop("k10-picture-dialog");
    Do("Alt+R", [] { XdoTool("key --clearmodifiers alt+r"); });
    WaitFor("the picture landed", [this] {
        return Shown<slv::CAcquireImageDialog>() == nullptr && ElementCount() == m_elements + 1;
    });
    AddKeyboardOnPageSteps("after the picture's dialog", nullptr);
    Stop("k11-picture");

    // Save, then open it again.
    Do("Ctrl+S", [this, project] {
        // A file left from an earlier run would make the test for a filled file pass too soon, and
        // could bring up a question about replacing it. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(project);
        m_fileChooser.shown = nullptr;
        XdoTool("key --clearmodifiers ctrl+s");
    });
    WaitFor("the save dialog",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    Do("type the project's name", [this, project] {
        if (m_fileChooser.shown == nullptr) return;
        GiveKeyboard(m_fileChooser.shown);
        // A save dialog already has a name field with a proposed name. Ctrl+A selects it, so the
        // full path replaces it.
        XdoTool("key --clearmodifiers ctrl+a");
        XdoTool("type --delay 10 '" + project + "'");
    });
    Settle();
    Do("Return in the save dialog", [] { XdoTool("key --clearmodifiers Return"); });
    // The save is done only when all of these hold: the windows are gone, the project counts as
    // unchanged under the new name, and the file has contents.
    WaitFor("saved", [this, project] {
        return m_fileChooser.shown == nullptr && Shown<slv::CStatusFrame>() == nullptr &&
               !Wizard()->GetProject()->GetModified() && U(Wizard()->GetProject()->GetFileName()) == project &&
               IsFilled(project);
    });
    AddKeyboardOnPageSteps("after the save", nullptr);
    Do("Ctrl+O", [this] {
        m_fileChooser.shown = nullptr;
        XdoTool("key --clearmodifiers ctrl+o");
    });
    AddTypeIntoChooserSteps("the project", project);
    // The name alone proves nothing, since the project had it before opening. The first page does,
    // as the keys were sent from the editor page.
    WaitFor("opened again", [project] {
        return Shown<slv::CStatusFrame>() == nullptr && U(Wizard()->GetProject()->GetFileName()) == project &&
               Wizard()->GetCurrentPage() == 0;
    });
    AddKeyboardOnPageSteps("after the project opened",
                           [] { return NamedIn(Wizard()->GetTargetPage(), "DVDCheckbox"); });
    Stop("k12-opened-again");
    Do("the design came back", [] {
        zuvo::P<slv::CContent> content = Wizard()->GetProject()->GetContent();
        // Two tracks were typed and saved, so two must come back.
        if (content->GetItemCount() != 2)
            Finding("the opened project has " + std::to_string(content->GetItemCount()) + " tracks");
    });

    // Page by page to the print page, by Next: Alt+N (round the buttons of
    // that letter) and Return.
    struct SToPrint {
        // The page on which Return was pressed on Next, or -1 when no Return is under way. It
        // decides which half of the wait below runs.
        int from = -1;
        GtkWidget* before = nullptr;
        // Counts the presses of Alt+N over the whole way to the print page; it is not set back at
        // a new page.
        int presses = 0;
        std::chrono::steady_clock::time_point pressedAt;
    };
    auto toPrint = std::make_shared<SToPrint>();
    // Two stages take turns. Alt+N is pressed until the keyboard is on Next, then Return, and the
    // step waits until another page is shown and checks the keyboard there. It does not matter how
    // many pages lie between.
    WaitFor("to the print page", [this, toPrint, next] {
        SToPrint& p = *toPrint;
        // Asked before everything else, as the current page is not a firm answer while the pages
        // are being rebuilt.
        if (Wizard()->IsRebuilding()) return false;
        if (Wizard()->GetCurrentWizardPage() == Wizard()->GetPrintPage()) return true;
        if (p.from >= 0) {
            // Return was pressed: the next page, once it is shown.
            if (Wizard()->GetCurrentPage() == p.from && InTabTime(p.pressedAt)) return false;
            // The new page may be current while the program is still busy; the keyboard is judged
            // only once that is over.
            if (ProgramAtWork()) return false;
            m_started = std::chrono::steady_clock::now();
            CheckKeyboardOnPage("after Return on Next");
            // The page has changed, so the keyboard belongs in the page. Left on Next, a second
            // Return would skip the page unseen.
            if (KeyboardIn(next())) Finding("after Return on Next the keyboard stays on Next");
            p.from = -1;
            return false;
        }
        GtkWidget* focus = MainFocus();
        // Tested before another Alt+N, which would carry the keyboard on to the next button with
        // the same letter.
        if (KeyboardIn(next())) {
            p.from = Wizard()->GetCurrentPage();
            p.pressedAt = std::chrono::steady_clock::now();
            XdoTool("key --clearmodifiers Return");
            return false;
        }
        // The letter is shared by several buttons, so each press may move the keyboard just one of
        // them further; the next waits for that move.
        if (p.presses > 0 && focus == p.before && InTabTime(p.pressedAt)) return false;
        if (++p.presses > 3 * MostTabs) {
            Finding("Alt+N and Return do not reach the print page");
            return true;
        }
        p.before = focus;
        p.pressedAt = std::chrono::steady_clock::now();
        XdoTool("key --clearmodifiers alt+n");
        return false;
    });
    AddKeyboardOnPageSteps("on the print page", [] {
        std::vector<wxButton*> const& buttons = Wizard()->GetPrintPage()->GetPrintButtons();
        // The first sheet's button should have the keyboard. An empty list gives null, which
        // AddKeyboardOnPageSteps reports.
        return buttons.empty() ? nullptr : static_cast<wxWindow*>(buttons.front());
    });
    Stop("k13-print-page");

    // Print the first sheet: Return on its button; in GTK's dialog the
    // printer by its name and Return; the printer adjustment by Return.
    auto pdfs = std::make_shared<std::set<std::string>>();
    Do("Return on Print", [pdfs, home] {
        // The PDFs already there are noted before printing, so the later search can tell the new
        // one. The error code turns an unreadable directory into an early end of the loop.
        std::error_code ignored;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(home, ignored))
            if (entry.path().extension() == ".pdf") pdfs->insert(entry.path().string());
        XdoTool("key --clearmodifiers Return");
    });
    // Being known is not enough: the dialog must be on the screen before keys are sent to it.
    WaitFor("GTK's print dialog", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && x11test::IsOnScreen(GTK_WIDGET(dialog));
    });
    Settle();
    // Tab to the list of printers, Down to "Print to File", Return.
    auto const printFocus = [] {
        // The dialog belongs to GTK and has no wx window, so KeyboardOf cannot be used and the
        // focus is read from the GTK window.
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr ? gtk_window_get_focus(GTK_WINDOW(dialog)) : nullptr;
    };
    // The list of printers is a tree view, and the search ends at the first one that Tab reaches.
    // It also ends if the dialog is gone.
    AddKeyUntilSteps("Tab to the printers", "Tab", printFocus, [printFocus] {
        GtkWidget* focus = printFocus();
        return printtest::ShownPrintDialog() == nullptr || (focus != nullptr && GTK_IS_TREE_VIEW(focus));
    });
    // Down changes the row but leaves the focus on the same list, so AddKeyUntilSteps takes the
    // key as still on its way. If one Down does not reach the entry, the next follows only after
    // 120 seconds.
    AddKeyUntilSteps("Down to Print to File", "Down", printFocus, [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog == nullptr || printtest::SelectedPrinter(dialog) == "Print to File";
    });
    Stop("k14-print-dialog");
    Do("Return in the print dialog", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the printer adjustment", [] {
        auto* adjustment = Shown<slv::CPrintoutCorrectionDialog>();
        return adjustment != nullptr && x11test::IsOnScreen(adjustment->GetHandle());
    });
    Settle();
    Do("Return on the adjustment", [] {
        // The dialog is given the keyboard before Return, as keys go to the active window and the
        // print dialog has just closed.
        if (auto* adjustment = Shown<slv::CPrintoutCorrectionDialog>())
            GiveKeyboard(adjustment);
        XdoTool("key --clearmodifiers Return");
    });
    auto pdf = std::make_shared<std::string>();
    // The file is looked for only after the dialog is gone and the print button is enabled again,
    // so that a file is not taken while printing still goes on.
    WaitFor("the PDF", [pdfs, pdf, home] {
        if (Shown<slv::CPrintoutCorrectionDialog>() != nullptr) return false;
        std::vector<wxButton*> const& buttons = Wizard()->GetPrintPage()->GetPrintButtons();
        if (buttons.empty() || !buttons.front()->IsEnabled()) return false;
        std::error_code ignored;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(home, ignored)) {
            if (entry.path().extension() != ".pdf" || pdfs->count(entry.path().string()) > 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // Filled with zeros, so a file with fewer than five bytes does not match and is tried
            // again at the next look. The string is made with its length, as the bytes may contain
            // zeros.
            char head[5] = {};
            in.read(head, 5);
            if (std::string(head, 5) == "%PDF-") {
                *pdf = entry.path().string();
                return true;
            }
        }
        return false;
    });
    AddKeyboardOnPageSteps("after printing", nullptr);
    Stop("k15-printed");
    Do("no mouse", [pdf] {
        Note("note k15-printed: " + *pdf);
        // The proof for the whole job: a single button or wheel event in any window of the program
        // since the first step is a finding.
        if (MouseEvents() != 0) Finding(std::to_string(MouseEvents()) + " mouse events reached the program");
    });

    auto quitAt = std::make_shared<std::chrono::steady_clock::time_point>();
    Do("quit by Ctrl+Q", [this, quitAt] {
        Note("walk done");
        // Set before the key goes out, so it already holds when the program begins to close.
        m_boxes.quitting = true;
        *quitAt = std::chrono::steady_clock::now();
        XdoTool("key --clearmodifiers ctrl+q");
    });
    // The main loop ends with the key; else the walk ends it.
    WaitFor("the end", [quitAt] {
        // In the good case the program ends during this wait and the lines below do not run. After
        // 120 seconds the key counts as failed, and the walk quits the wizard itself so that the
        // run still comes to an end.
        if (InTabTime(*quitAt)) return false;
        Finding("Ctrl+Q did not end the program");
        Deliver([] { Wizard()->QuitWizard(); });
        return true;
    });
}

} // namespace walk
