// The program with a walk through its windows, for the walk test: the real
// start-up over the folders that ship beside it. Once the main window shows,
// a timer steps through the wizard's pages, the editor with a text (and its
// Font Settings), a shape, an image and a table, a disc, the format editor,
// the template editor, the print page with two prints, Settings, Help (also
// with an opener that fails) and About (Return and a failing link); the text
// editor opened again beside the first and the table editor (place, tools);
// File > Open project with a file that is no project, then the keyboard;
// at the end Save as template by a double click, the keyboard on the editor
// page (Tab round it, a theme, F10) and File > Open from the editor page (a
// project, a file that is no project) with keys after it; the mouse wheel
// over the first page's targets; Escape in the text and table editors'
// menus; a picture the program does not read; the theme editor within the
// screen, also maximised.
// At every stop it saves a screenshot
// and notes what it finds wrong: a tool without its picture, a tool bar or
// control smaller than it needs or of no size, a cut list entry, an empty
// menu, German words, "for Mac", a text that reads less than 4.5:1 or a
// tool's picture less than 3:1 against its background on the screenshot.
// Then it quits.
//   WALK_REPORT  the notes: "stop <name>", "FAIL <stop>: ...", "note ...",
//                "walk done" at the end
//   WALK_SHOTS   the folder of the screenshots (<stop>.png)
//   WALK_OPENS   the folder where the recording xdg-open leaves its calls
//   WALK_MODE    "designer": the theme designer's program, through the theme
//                editor's pages, in place of the main program; "keyboard":
//                the whole job with keys alone, from the first page to a PDF
//                (targets, tracks, theme, text, picture, save, open, print),
//                noting where the keyboard is after each page change and
//                dialog and any mouse event GTK saw
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define WALK_SANITIZED 1
#endif

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/vlbox.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include "graphics/components/Button.h"
#include "graphics/components/FrameExtents.h"
#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/dialogs/EditTableDialog.h"
#include "graphics/dialogs/EditTextDialog.h"
#include "graphics/dialogs/RichTextCtrl.h"
#include "graphics/editor/Editor.h"
#include "graphics/model/DocumentMask.h"
#include "graphics/model/GraphicDocument.h"
#include "graphics/model/GraphicImage.h"
#include "graphics/model/GraphicShape.h"
#include "graphics/model/GraphicTable.h"
#include "graphics/model/GraphicText.h"
#include "graphics/view/TableCtrl.h"
#include "graphics/view/View.h"
#include "slv/AboutDialog.h"
#include "slv/App.h"
#include "slv/Content.h"
#include "slv/SelectLanguageDialog.h"
#include "slv/Start.h"
#include "slv/StatusFrame.h"
#include "slv/acquire/AcquireImageDialog.h"
#include "slv/content/ContentPanel.h"
#include "slv/designer/TemplateFrame.h"
#include "slv/designer/ThemeFrame.h"
#include "slv/document/ItemBase.h"
#include "slv/editor/EditorPanel.h"
#include "slv/format/SheetItemFormat.h"
#include "slv/formateditor/FormatEditorWizard.h"
#include "slv/formateditor/FormatsDialog.h"
#include "slv/pages/DesignItemPages.h"
#include "slv/pages/EditorPanelItem.h"
#include "slv/pages/PrettyMenu.h"
#include "slv/pages/TargetPanel.h"
#include "slv/pages/WhatNextPanel.h"
#include "slv/print/PrintPanel.h"
#include "slv/print/PrintoutCorrectionDialog.h"
#include "slv/print/Printout.h"
#include "slv/project/Project.h"
#include "slv/theme/Template.h"
#include "slv/theme/Theme.h"
#include "slv/theme/ThemeItem.h"
#include "slv/theme/ThemeList.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardPage.h"

#include "slv/print/GtkPrintDialogAnswer.h"
#include "support/focus_window.h"
#include "support/x11_windows.h"
// Last: Xlib's macros (None, Status) would clash with the names above.
#include <gdk/gdkx.h>
#undef FocusIn
#undef FocusOut

namespace {

using graphics::components::CEditor;

std::string U(wxString const& text) {
    return text.utf8_string();
}

std::string Env(char const* name) {
    char const* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// ---------------------------------------------------------------- the report

std::ofstream& Report() {
    static std::ofstream report(Env("WALK_REPORT"), std::ios::app);
    return report;
}

std::string& CurrentStop() {
    static std::string stop = "start";
    return stop;
}

void Note(std::string const& line) {
    Report() << line << '\n';
    Report().flush();
}

void Finding(std::string const& text) {
    Note("FAIL " + CurrentStop() + ": " + text);
}

std::string SizeText(wxSize const& size) {
    return std::to_string(size.x) + "x" + std::to_string(size.y);
}

// ---------------------------------------------------------------- texts

// Words that only German texts use.
bool LooksGerman(wxString const& text) {
    static std::set<std::string> const words = {
        "und",     "nicht",    "oder",   "fehler",   "meldung", "datei",      "dateien", "bitte",
        "hilfe",   "beenden",  "abbrechen", "speichern", "öffnen", "schließen", "drucken", "vorschau",
        "unbekannt", "unbekannter", "wurde", "werden", "ist",   "sind",       "für",     "mit",
        "der",     "die",      "das",    "einstellungen", "seite", "neues", "bearbeiten", "löschen"};
    wxString word;
    auto check = [&](wxString const& w) { return !w.empty() && words.count(U(w.Lower())) > 0; };
    for (wxUniChar c : text) {
        wxString const one(c);
        if (one.find_first_of(wxString::FromUTF8("äöüÄÖÜß")) != wxString::npos) return true;
        if (wxIsalpha(c)) {
            word += c;
            continue;
        }
        if (check(word)) return true;
        word.clear();
    }
    return check(word);
}

void CheckText(wxString const& text, std::string const& what) {
    if (text.Lower().Contains("for mac")) Finding(what + " says \"for Mac\": " + U(text));
    if (LooksGerman(text)) Finding(what + " is German: " + U(text));
}

// ---------------------------------------------------------------- windows

std::string Describe(wxWindow* window) {
    std::string kind = window->GetClassInfo() != nullptr ? U(window->GetClassInfo()->GetClassName()) : "window";
    wxString label = window->GetLabel();
    label.Replace("\n", " ");
    std::string const name = U(window->GetName());
    return kind + " '" + U(label.Left(40)) + "' (" + name + ")";
}

// The smallest size the toolkit lets the window's widget have, through GTK
// (0x0 when it cannot tell).
wxSize NativeMinimum(wxWindow* window) {
    int width = 0, height = 0;
    x11test::MinimumSizeOfWidget(window->GetHandle(), width, height);
    return wxSize(width, height);
}

// A control smaller than its content needs, or reaching out of its parent.
void CheckControl(wxWindow* window) {
    int const slack = 2;
    wxSize const size = window->GetSize();
    // Whatever a window is, on the screen it has room.
    if (!window->IsTopLevel() && (size.x <= 0 || size.y <= 0)) {
        Finding(Describe(window) + " is " + SizeText(size));
        return;
    }
    // Sliders, gauges and spin and scroll buttons have nothing to measure but
    // what the theme needs to draw them.
    if (dynamic_cast<wxSlider*>(window) != nullptr || dynamic_cast<wxGauge*>(window) != nullptr ||
        dynamic_cast<wxSpinButton*>(window) != nullptr || dynamic_cast<wxScrollBar*>(window) != nullptr) {
        wxSize const least = NativeMinimum(window);
        if (size.x + slack < least.x || size.y + slack < least.y)
            Finding(Describe(window) + " is " + SizeText(size) + " but needs " + SizeText(least));
    }
    bool width = true;
    if (auto* text = dynamic_cast<wxStaticText*>(window)) {
        if (text->GetWindowStyle() & wxST_ELLIPSIZE_MASK) return;
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
        if (edit->IsMultiLine()) return;
        width = false;
    } else if (dynamic_cast<wxToolBar*>(window) != nullptr || dynamic_cast<wxNotebook*>(window) != nullptr) {
        // Tools and tabs past the width hide behind arrows: they count too.
    } else if (dynamic_cast<wxButton*>(window) == nullptr && dynamic_cast<wxCheckBox*>(window) == nullptr &&
               dynamic_cast<wxRadioButton*>(window) == nullptr && dynamic_cast<wxSpinCtrl*>(window) == nullptr &&
               dynamic_cast<wxSpinCtrlDouble*>(window) == nullptr && dynamic_cast<wxChoice*>(window) == nullptr &&
               dynamic_cast<wxComboBox*>(window) == nullptr && dynamic_cast<wxHyperlinkCtrl*>(window) == nullptr &&
               dynamic_cast<wxToggleButton*>(window) == nullptr) {
        return;
    }
    wxSize best = window->GetBestSize();
    // A list field shows the entry chosen whole (its longest entries may be
    // outside names, as papers are, that it need not show whole).
    if (auto* combo = dynamic_cast<wxComboBox*>(window))
        best.x = combo->GetSizeFromTextSize(window->GetTextExtent(combo->GetValue()).x).x;
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        best.x = choice->GetSizeFromTextSize(window->GetTextExtent(choice->GetStringSelection()).x).x;
    // A button given its height shows its label whole in less than the theme's padding.
    else if (auto* button = dynamic_cast<wxButton*>(window); button != nullptr && !button->GetLabel().empty())
        best.y = std::min(best.y, window->GetTextExtent(button->GetLabel()).y + 4);
    if ((width && size.x + slack < best.x) || size.y + slack < best.y)
        Finding(Describe(window) + " is " + SizeText(size) + " but needs " + SizeText(best));
    wxWindow* parent = window->GetParent();
    if (parent == nullptr || window->IsTopLevel() || dynamic_cast<wxScrollHelper*>(parent) != nullptr) return;
    wxRect const rect = window->GetRect();
    wxSize const room = parent->GetClientSize();
    if (rect.GetRight() >= room.x + slack || rect.GetBottom() >= room.y + slack || rect.x < -slack || rect.y < -slack)
        Finding(Describe(window) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
                SizeText(rect.GetSize()) + " reaches out of its parent's " + SizeText(room));
}

// Whether the program ships the graphics engine's pictures (the tools of the
// editor and of the text dialog among them).
bool ShipsGraphics() {
    return wxDirExists(slv::CApp::getGlobalInstance()->GetAppPath().GetFullPath() + "skins/graphics");
}

// Whether anything of the picture can be seen.
bool Visible(wxBitmap const& bitmap) {
    wxImage const image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0) continue;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
                continue;
            return true;
        }
    return false;
}

void CheckToolBar(wxToolBar* bar, std::string const& where) {
    int tools = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool->IsButton()) continue;
        ++tools;
        CheckText(tool->GetShortHelp(), "tool");
        wxBitmap const bitmap = tool->GetNormalBitmap();
        if (!bitmap.IsOk() || bitmap.GetWidth() < 8 || bitmap.GetHeight() < 8 ||
            (ShipsGraphics() && !Visible(bitmap)))
            Finding("tool '" + U(tool->GetShortHelp()) + "' of " + where + " has no picture");
    }
    Note("note " + CurrentStop() + ": tool bar of " + where + " with " + std::to_string(tools) + " tools, " +
         SizeText(bar->GetSize()) + " of " + SizeText(bar->GetBestSize()));
}

void CheckMenu(wxMenu* menu, std::string const& where) {
    if (menu->GetMenuItemCount() == 0) Finding("menu " + where + " is empty");
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        wxString const label = item->GetItemLabelText();
        if (label.empty()) Finding("menu " + where + " has an entry without text");
        CheckText(label, "menu entry");
        if (wxMenu* sub = item->GetSubMenu()) CheckMenu(sub, where + "/" + U(label));
    }
}

void CheckTree(wxWindow* window) {
    if (!window->IsShown()) return;
    CheckText(window->GetLabel(), Describe(window));
    if (wxToolTip* tip = window->GetToolTip()) CheckText(tip->GetTip(), "tool tip");
    if (auto* list = dynamic_cast<wxGenericListCtrl*>(window)) {
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            if (list->GetColumn(c, column)) CheckText(column.GetText(), "list column");
        }
        if (!list->IsVirtual())
            for (int r = 0; r < list->GetItemCount(); ++r) CheckText(list->GetItemText(r), "list row");
    }
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window)) {
        for (unsigned int i = 0; i < items->GetCount(); ++i) CheckText(items->GetString(i), "list entry");
    }
    if (auto* book = dynamic_cast<wxNotebook*>(window)) {
        for (size_t i = 0; i < book->GetPageCount(); ++i) CheckText(book->GetPageText(i), "tab");
    }
    if (window->IsShownOnScreen()) CheckControl(window);
    if (auto* view = dynamic_cast<graphics::components::CView*>(window)) {
        if (view->IsShownOnScreen() && view->GetShowHint() && !view->GetHint().empty() &&
            view->GetHintWidth() > view->GetClientSize().x)
            Finding("the hint '" + U(view->GetHint()) + "' needs " + std::to_string(view->GetHintWidth()) +
                    " pixels of " + std::to_string(view->GetClientSize().x));
    }
    if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
        if (bar->IsShownOnScreen()) CheckToolBar(bar, top != nullptr ? U(top->GetTitle()) : std::string("?"));
    }
    for (wxWindow* child : window->GetChildren()) CheckTree(child);
}

// Everything shown on the screen.
void Inspect() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top == nullptr || !top->IsShown()) continue;
        CheckText(top->GetTitle(), "window title");
        if (auto* frame = dynamic_cast<wxFrame*>(top)) {
            if (wxMenuBar* bar = frame->GetMenuBar()) {
                for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
                    CheckText(bar->GetMenuLabelText(i), "menu");
                    CheckMenu(bar->GetMenu(i), U(bar->GetMenuLabelText(i)));
                }
            }
        }
        CheckTree(top);
    }
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* top = static_cast<GtkWidget*>(each->data);
        if (!gtk_widget_get_visible(top) || gtk_window_get_window_type(GTK_WINDOW(top)) != GTK_WINDOW_TOPLEVEL)
            continue;
        char const* title = gtk_window_get_title(GTK_WINDOW(top));
        for (std::string const& shared : x11test::SharedMnemonics(top))
            Finding(shared + " in '" + (title != nullptr ? title : "") +
                    "' (a letter of several controls only moves the keyboard)");
    }
    g_list_free(toplevels);
}

// The whole screen as it stands, as <stop>.png.
void Shot() {
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown()) top->Update();
    // What was drawn has reached the X server before another client reads it.
    gdk_display_sync(gdk_display_get_default());
    std::string const file = Env("WALK_SHOTS") + "/" + CurrentStop() + ".png";
    std::string const command = "import -window root '" + file + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) Finding("no screenshot " + file);
}

template <class T> T* Shown() {
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown())
            if (T* found = dynamic_cast<T*>(top)) return found;
    return nullptr;
}

// Ends the shown window of that kind; none after a time-out: the steps after
// it report what is missing.
template <class T> void EndShown(int code) {
    if (T* shown = Shown<T>()) shown->EndModal(code);
}

// A child of the shown window of that kind by its id; null without one.
template <class T> wxWindow* InShown(int id) {
    T* shown = Shown<T>();
    return shown != nullptr ? shown->FindWindow(id) : nullptr;
}

// The X window of a shown top-level window, through GTK.
unsigned long XWindowOf(wxWindow* window) {
    return x11test::XWindowOfWidget(window->GetHandle());
}

bool XdoTool(std::string const& arguments) {
    // Bounded: a --sync waits for good for a window that never comes.
    return std::system(("timeout 120 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Gives the shown window the keyboard and waits until the X server has it
// there, asked again while a loaded window manager takes its time; noted
// when it does not come.
void GiveKeyboard(wxWindow* window) {
    unsigned long const id = window != nullptr ? XWindowOf(window) : 0;
    if (testsupport::FocusWindow(id)) return;
    Finding("the keyboard did not come to " +
            (window != nullptr ? "'" + U(window->GetLabel()) + "'" : std::string("a window not shown")));
}

// What the walk handed to the event loop and the program has not finished:
// the actions queued, and for each one running the top-level windows that
// were visible as it started.
struct SInFlight {
    int queued = 0;
    std::vector<std::vector<GtkWidget*>> running;
};

SInFlight& InFlight() {
    static SInFlight inFlight;
    return inFlight;
}

std::vector<GtkWidget*> VisibleToplevels() {
    std::vector<GtkWidget*> visible;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* widget = static_cast<GtkWidget*>(each->data);
        if (gtk_widget_get_visible(widget)) visible.push_back(widget);
    }
    g_list_free(toplevels);
    return visible;
}

// The stack of the walk's tick on the standard error: the loops it runs in,
// nested in what.
void PrintStack() {
#ifdef WALK_SANITIZED
    __sanitizer_print_stack_trace();
#else
    void* frames[100];
    backtrace_symbols_fd(frames, backtrace(frames, 100), 2);
#endif
}

// The walk's last tick, in seconds of the steady clock, and the thread it runs on.
std::atomic<long long> LastTick{0};
pthread_t WalkThread;
std::atomic<bool> StackPrinted{false};

long long SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PrintStackOnSignal(int) {
    PrintStack();
    StackPrinted = true;
}

// When the tick has not run for fifteen minutes, the walk's thread is stuck
// where no loop runs (its steps give up after ten): the report says so, the
// stack of that thread goes to the standard error, and the walker ends, so
// that the test shows where rather than being ended without a word.
void StartStallWatch() {
    WalkThread = pthread_self();
    LastTick = SteadySeconds();
    signal(SIGUSR2, &PrintStackOnSignal);
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            if (SteadySeconds() - LastTick < 15 * 60) continue;
            Note("FAIL " + CurrentStop() + ": the walk's tick did not run for fifteen minutes, stack on the standard error");
            std::fprintf(stderr, "walk stack of a stalled walk:\n");
            pthread_kill(WalkThread, SIGUSR2);
            for (int wait = 0; wait < 600 && !StackPrinted; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::fflush(stderr);
            std::_Exit(3);
        }
    }).detach();
}

// How long a step may wait for its condition: a drawing of the main window
// under the sanitizers takes a minute on two cores beside other loads.
std::chrono::seconds StepCeiling() {
    return std::chrono::seconds(600);
}

// Whether the program is still at an action the walk handed it: queued, or
// running without having opened a window (a box, a menu, a dialog) that
// waits for the user. The program dispatches events within some actions
// (a list filled, a page entered); the walk's ticks come then too, and must
// not take a page half entered for the page shown.
bool ProgramAtWork() {
    SInFlight const& inFlight = InFlight();
    if (inFlight.queued == 0) return false;
    if (inFlight.running.empty()) return true;
    std::vector<GtkWidget*> const& before = inFlight.running.back();
    for (GtkWidget* widget : VisibleToplevels())
        if (std::find(before.begin(), before.end(), widget) == before.end()) return false;
    return true;
}

// Runs the action from the event loop, as a user's command comes (a modal
// window it opens runs there, not in the walk's step); the walk waits until
// it has returned or waits for the user.
void Deliver(std::function<void()> action) {
    ++InFlight().queued;
    wxTheApp->CallAfter([action = std::move(action)] {
        SInFlight& inFlight = InFlight();
        inFlight.running.push_back(VisibleToplevels());
        try {
            action();
        } catch (...) {
            inFlight.running.pop_back();
            --inFlight.queued;
            throw;
        }
        inFlight.running.pop_back();
        --inFlight.queued;
    });
}

// A command event to the window's handler, delivered from the event loop;
// nothing if the window has gone by then.
void Deliver(wxWindow* target, wxEventType type, int id) {
    if (target == nullptr) return;
    wxWeakRef<wxWindow> weak(target);
    Deliver([weak, type, id] {
        if (!weak) return;
        wxCommandEvent event(type, id);
        event.SetEventObject(weak.get());
        weak->GetEventHandler()->ProcessEvent(event);
    });
}

// A click on the button.
void Press(wxWindow* button) {
    if (button != nullptr) Deliver(button, wxEVT_BUTTON, button->GetId());
}

void Command(wxWindow* target, int id) {
    Deliver(target, wxEVT_MENU, id);
}

slv::CStandAloneWizard* Wizard() {
    return slv::CApp::getGlobalInstance()->GetWizard();
}

wxFrame* Frame() {
    return Wizard() != nullptr ? dynamic_cast<wxFrame*>(Wizard()->GetWizardWindow()) : nullptr;
}

slv::CEditorPanel* EditorPage() {
    return Wizard() != nullptr ? dynamic_cast<slv::CEditorPanel*>(Wizard()->GetCurrentWizardPage()) : nullptr;
}

int LineCount(wxRichTextBuffer* buffer) {
    int lines = 0;
    for (wxRichTextObject* child : buffer->GetChildren())
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(child)) lines += static_cast<int>(paragraph->GetLines().size());
    return lines;
}

int ParagraphCount(wxRichTextBuffer* buffer) {
    int count = 0;
    for (wxRichTextObject* child : buffer->GetChildren())
        if (dynamic_cast<wxRichTextParagraph*>(child) != nullptr) ++count;
    return count;
}

// ---------------------------------------------------------------- message boxes

// Message boxes are answered, and noted: the walk shows none but the
// question at the end.
class CBoxes : public wxModalDialogHook {
public:
    CBoxes() { Register(); }
    ~CBoxes() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) return wxID_NONE;
        std::string const text = U(box->GetTitle()) + ": " + U(box->GetMessage());
        CheckText(box->GetTitle(), "box title");
        CheckText(box->GetMessage(), "box text");
        if (expected > 0) {
            // Shown, for the step that waits for it to look at it and close it.
            --expected;
            Note("note " + CurrentStop() + ": expected box " + text);
            seen.push_back(text);
            open = box;
            return wxID_NONE;
        }
        if (quitting) {
            Note("note " + CurrentStop() + ": box " + text);
            return wxID_NO;
        }
        Finding("box " + text);
        return wxID_OK;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == open) open = nullptr;
    }
    bool quitting = false;
    // Boxes a step waits for; the texts of those that came; the one showing.
    int expected = 0;
    std::vector<std::string> seen;
    wxMessageDialog* open = nullptr;
};

// The colour chooser while it runs: GTK's own dialog, in no list of
// wxWidgets' windows.
class CColourChooser : public wxModalDialogHook {
public:
    CColourChooser() { Register(); }
    ~CColourChooser() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<wxColourDialog*>(dialog)) shown = chooser;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == shown) shown = nullptr;
    }
    wxColourDialog* shown = nullptr;
};

// GTK's file chooser of a wx file dialog while it runs.
class CFileChooser : public wxModalDialogHook {
public:
    CFileChooser() { Register(); }
    ~CFileChooser() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) shown = chooser;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == shown) shown = nullptr;
    }
    wxFileDialog* shown = nullptr;
};

// ---------------------------------------------------------------- editor windows on the screen

// Where a shown top-level window lies on the screen, as the X server has it
// (its client area), and its tool bar: how wide it is, how wide it needs to
// be, and how many of its items GTK put behind the overflow arrow.
struct SWindowLook {
    wxRect screen;
    int barWidth = 0;
    int barNeeds = 0;
    int hiddenTools = 0;
};

wxRect RealScreenRect(wxWindow* top) {
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* window = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (window == nullptr) return wxRect();
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

int HiddenTools(wxToolBar* bar) {
    GtkWidget* widget = bar->GetHandle();
    if (widget == nullptr || !GTK_IS_TOOLBAR(widget)) return 0;
    GtkToolbar* toolbar = GTK_TOOLBAR(widget);
    int hidden = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
        auto* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
        if (gtk_widget_get_visible(item) && !gtk_widget_get_child_visible(item)) ++hidden;
    }
    return hidden;
}

SWindowLook LookOf(wxFrame* frame) {
    SWindowLook look;
    if (frame == nullptr) return look;
    look.screen = RealScreenRect(frame);
    if (wxToolBar* bar = frame->GetToolBar()) {
        look.barWidth = bar->GetSize().x;
        look.barNeeds = bar->GetBestSize().x;
        look.hiddenTools = HiddenTools(bar);
    }
    return look;
}

std::string RectText(wxRect const& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + SizeText(rect.GetSize());
}

// Every tool in view: none behind the overflow arrow, the bar as wide as it needs.
void CheckToolsInView(SWindowLook const& look, std::string const& what) {
    if (look.hiddenTools > 0)
        Finding(what + " hides " + std::to_string(look.hiddenTools) + " tools behind the tool bar's arrow");
    if (look.barWidth + 2 < look.barNeeds)
        Finding(what + "'s tool bar is " + std::to_string(look.barWidth) + " wide but needs " +
                std::to_string(look.barNeeds));
}

// Centred over the main window, as far as the screen lets it be.
void CheckCentred(wxRect const& window, std::string const& what) {
    wxRect const main = RealScreenRect(Frame());
    wxRect const display = wxGetClientDisplayRect();
    auto centred = [](int at, int size, int over, int overSize, int low, int high) {
        int const wanted = std::max(low, std::min(over + (overSize - size) / 2, high - size));
        return std::abs(at - wanted) <= 40;
    };
    if (window.IsEmpty() || !centred(window.x, window.width, main.x, main.width, display.x, display.GetRight()) ||
        !centred(window.y, window.height, main.y, main.height, display.y, display.GetBottom()))
        Finding(what + " lies at " + RectText(window) + ", not centred over the main window at " + RectText(main));
}

// ---------------------------------------------------------------- contrast

// How light a colour looks to the eye (relative luminance of sRGB).
double Luminance(unsigned char red, unsigned char green, unsigned char blue) {
    auto linear = [](unsigned char c) {
        double const v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double ContrastOf(double one, double other) {
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

std::string Hex(unsigned long rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06lX", rgb & 0xFFFFFF);
    return text;
}

// What a part of the screen shows: its commonest colour is the background,
// the pixel that differs most from it the ink (text, a tick, a picture).
struct SInk {
    bool found = false;
    unsigned long background = 0;
    unsigned long ink = 0;
    double ratio = 1.0;
};

SInk InkIn(wxImage const& shot, wxRect rect, unsigned long const* background = nullptr) {
    SInk result;
    rect.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
    if (rect.IsEmpty()) return result;
    unsigned char const* data = shot.GetData();
    auto at = [&](int x, int y) {
        unsigned char const* p = data + 3 * (static_cast<size_t>(y) * shot.GetWidth() + x);
        return (static_cast<unsigned long>(p[0]) << 16) | (static_cast<unsigned long>(p[1]) << 8) | p[2];
    };
    auto luminance = [](unsigned long rgb) { return Luminance(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); };
    if (background != nullptr) {
        result.background = *background;
    } else {
        std::unordered_map<unsigned long, int> counts;
        int most = 0;
        for (int y = rect.y; y < rect.GetBottom() + 1; ++y)
            for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
                int const count = ++counts[at(x, y)];
                if (count > most) {
                    most = count;
                    result.background = at(x, y);
                }
            }
    }
    double const back = luminance(result.background);
    result.ink = result.background;
    for (int y = rect.y; y < rect.GetBottom() + 1; ++y)
        for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
            double const ratio = ContrastOf(luminance(at(x, y)), back);
            if (ratio > result.ratio) {
                result.ratio = ratio;
                result.ink = at(x, y);
            }
        }
    result.found = true;
    return result;
}

std::string RatioText(SInk const& ink) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f:1", ink.ratio);
    return std::string(text) + " (" + Hex(ink.ink) + " on " + Hex(ink.background) + ")";
}

// The widget's rectangle on the screen, cut to what its parents show of it.
wxRect ShownScreenRect(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* window = top != nullptr ? gtk_widget_get_window(top) : nullptr;
    if (window == nullptr) return wxRect();
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    wxRect rect;
    for (GtkWidget* w = widget; w != nullptr && w != top; w = gtk_widget_get_parent(w)) {
        int x = 0, y = 0;
        if (!gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y)) return wxRect();
        wxRect const here(originX + x, originY + y, gtk_widget_get_allocated_width(w),
                          gtk_widget_get_allocated_height(w));
        rect = w == widget ? here : rect.Intersect(here);
        if (rect.IsEmpty()) return rect;
    }
    return rect;
}

// The GTK tool bar in the widget or below it.
GtkToolbar* FindGtkToolbar(GtkWidget* widget);

// GTK's own dialogs (printing, files, colours) are drawn by the theme alone:
// the program sets none of their colours.
bool IsGtkDialog(GtkWidget* top) {
    std::string const type = G_OBJECT_TYPE_NAME(top);
    return type == "GtkPrintUnixDialog" || type == "GtkFileChooserDialog" || type == "GtkColorChooserDialog";
}

// Texts at least 4.5:1 against their background, pictures of tools at least
// 3:1, in the screenshot of the stop; only what no other window covers.
class CContrastCheck {
public:
    explicit CContrastCheck(wxImage const& shot) : m_shot(shot) {}

    void CheckWindow(GtkWidget* top) {
        if (IsGtkDialog(top)) return;
        m_above = x11test::ShownWindowsAbove(x11test::XWindowOfWidget(top));
        Walk(top);
    }
    void CheckWxWindow(wxWindow* window) {
        GtkWidget* top = window->GetHandle();
        m_above = x11test::ShownWindowsAbove(x11test::XWindowOfWidget(top));
        WalkWx(window);
    }

private:
    bool Covered(wxRect const& rect) const {
        for (x11test::SScreenRect const& above : m_above)
            if (rect.Intersects(wxRect(above.x, above.y, above.width, above.height))) return true;
        return false;
    }

    void Text(wxRect const& rect, wxString const& text, std::string const& where) {
        wxString shown = text;
        shown.Trim(true).Trim(false);
        if (shown.empty() || rect.width < 4 || rect.height < 6 || Covered(rect)) return;
        SInk const ink = InkIn(m_shot, rect);
        if (ink.found && ink.ratio < 4.5)
            Finding("the text '" + U(shown.Left(40)) + "' " + where + " reads " + RatioText(ink));
    }

    static void Visit(GtkWidget* widget, gpointer self) { static_cast<CContrastCheck*>(self)->Walk(widget); }

    // GTK's labels: the program's texts, tabs, check boxes, buttons, menus,
    // links and boxes.
    void Walk(GtkWidget* widget) {
        if (!gtk_widget_is_drawable(widget) || !gtk_widget_get_child_visible(widget)) return;
        // The theme's mark of the menu entry that is open or under the
        // pointer is its own.
        if (GTK_IS_MENU_ITEM(widget) &&
            (gtk_widget_get_state_flags(widget) & (GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_SELECTED)) != 0)
            return;
        if (GTK_IS_LABEL(widget) && gtk_widget_is_sensitive(widget)) {
            // A disabled text may be faint.
            Text(ShownScreenRect(widget), wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(widget))),
                 std::string("in a ") + G_OBJECT_TYPE_NAME(gtk_widget_get_parent(widget)));
        }
        if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &CContrastCheck::Visit, this);
    }

    // Every enabled tool's picture stands out of the bar.
    void Tools(wxToolBar* bar) {
        GtkToolbar* toolbar = FindGtkToolbar(bar->GetHandle());
        if (toolbar == nullptr) return;
        wxRect const barRect = ShownScreenRect(GTK_WIDGET(toolbar));
        if (barRect.IsEmpty() || Covered(barRect)) return;
        SInk const back = InkIn(m_shot, barRect);
        for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
            GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, i));
            wxToolBarToolBase const* tool = bar->GetToolByPos(i);
            if (tool == nullptr || !tool->IsButton() || !gtk_widget_is_drawable(item) ||
                !gtk_widget_get_child_visible(item) || !gtk_widget_is_sensitive(item))
                continue;
            SInk const ink = InkIn(m_shot, ShownScreenRect(item), &back.background);
            if (ink.found && ink.ratio < 3.0)
                Finding("the picture of the tool '" + U(tool->GetShortHelp()) + "' shows " + RatioText(ink));
        }
    }

    wxRect OnScreen(wxWindow* window, wxRect const& client) {
        return wxRect(window->ClientToScreen(client.GetTopLeft()), client.GetSize());
    }

    // The program's own drawn windows: their texts where they draw them; and
    // its tool bars.
    void WalkWx(wxWindow* window) {
        if (!window->IsShownOnScreen()) return;
        std::string const where = "in " + Describe(window);
        if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
            Tools(bar);
        } else if (auto* button = dynamic_cast<graphics::components::CButton*>(window)) {
            if (button->IsEnabled() && !button->GetText().empty())
                Text(OnScreen(button, wxRect(button->GetLabelPosition(), button->GetTextExtent(button->GetText()))),
                     button->GetText(), where);
        } else if (auto* rich = dynamic_cast<wxRichTextCtrl*>(window)) {
            Text(OnScreen(rich, wxRect(rich->GetClientSize())), rich->GetValue(), where);
        } else if (auto* box = dynamic_cast<wxVListBox*>(window)) {
            // The entries in view, the chosen one too.
            for (size_t n = box->GetVisibleBegin(); n < box->GetVisibleEnd() && n < box->GetItemCount(); ++n)
                Text(OnScreen(box, box->GetItemRect(n).Intersect(wxRect(box->GetClientSize()))),
                     "entry " + std::to_string(n), where);
        } else if (auto* menu = dynamic_cast<slv::CPrettyMenu*>(window)) {
            for (int i = 0; i < menu->GetItemCount(); ++i) {
                zuvo::P<slv::CPrettyMenuItem> item = menu->GetItem(i);
                if (item->IsSeparator() || item.get() == menu->GetMouseItem()) continue;
                // The texts right of the picture.
                wxRect rect = item->GetCachedRect();
                int const picture = item->GetBitmap() != nullptr && item->GetBitmap()->IsOk()
                                        ? item->GetBitmap()->GetWidth() + 4
                                        : 0;
                rect.x += picture;
                rect.width -= picture;
                Text(OnScreen(menu, rect), item->GetTitle(), where);
            }
        } else if (auto* table = dynamic_cast<graphics::components::CTableCtrl*>(window)) {
            int const left = static_cast<int>(table->GetLeftRulerWidth()) + 2;
            Text(OnScreen(table, wxRect(left, 1, table->GetClientSize().x - left - 1,
                                        static_cast<int>(table->GetTopRulerHeight()) - 1)),
                 "column heads", where);
        } else if (auto* view = dynamic_cast<graphics::components::CView*>(window)) {
            if (view->GetShowRulers())
                Text(OnScreen(view, wxRect(21, 0, view->GetClientSize().x - 21, 20)), "ruler", where);
        } else if (auto* list = dynamic_cast<wxGenericListCtrl*>(window)) {
            for (long i = 0; i < list->GetItemCount(); ++i) {
                wxRect rect;
                // A chosen row has the theme's own pair of selection colours.
                if (list->GetItemState(i, wxLIST_STATE_SELECTED) != 0 || list->GetItemText(i).empty() ||
                    !list->GetItemRect(i, rect, wxLIST_RECT_LABEL))
                    continue;
                Text(OnScreen(list, rect.Intersect(wxRect(list->GetClientSize()))), list->GetItemText(i), where);
            }
        }
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel()) WalkWx(child);
    }

    wxImage const& m_shot;
    std::vector<x11test::SScreenRect> m_above;
};

// The screenshot of the stop, judged: every shown window of GTK's (the
// program's windows, its boxes and menus) and the program's drawn windows.
void CheckContrast() {
    wxImage const shot(wxString::FromUTF8(Env("WALK_SHOTS") + "/" + CurrentStop() + ".png"), wxBITMAP_TYPE_PNG);
    if (!shot.IsOk()) {
        Finding("no screenshot to judge the contrast of");
        return;
    }
    CContrastCheck check(shot);
    GList* tops = gtk_window_list_toplevels();
    for (GList* top = tops; top != nullptr; top = top->next) check.CheckWindow(GTK_WIDGET(top->data));
    g_list_free(tops);
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown()) check.CheckWxWindow(top);
}

// ---------------------------------------------------------------- settling

char const DrawCount[] = "walk-draws";

// The last structure events the X server sent of each window, for a report
// of a window that is not drawn.
std::unordered_map<unsigned long, std::vector<std::string>>& StructureEvents() {
    static std::unordered_map<unsigned long, std::vector<std::string>> events;
    return events;
}

GdkFilterReturn NoteStructureEvent(GdkXEvent* native, GdkEvent*, gpointer) {
    auto const* event = static_cast<XEvent const*>(native);
    std::string text;
    unsigned long window = 0;
    switch (event->type) {
    case ConfigureNotify:
        window = event->xconfigure.window;
        text = "configure " + std::to_string(event->xconfigure.width) + "x" + std::to_string(event->xconfigure.height) +
               (event->xconfigure.send_event ? " sent" : "");
        break;
    case MapNotify:
        window = event->xmap.window;
        text = "map";
        break;
    case UnmapNotify:
        window = event->xunmap.window;
        text = "unmap";
        break;
    case ReparentNotify:
        window = event->xreparent.window;
        text = "reparent";
        break;
    case ClientMessage:
        window = event->xclient.window;
        text = "message";
        break;
    default:
        return GDK_FILTER_CONTINUE;
    }
    auto const at = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count();
    std::vector<std::string>& list = StructureEvents()[window];
    list.push_back(text + " @" + std::to_string(at % 1000000));
    if (list.size() > 8) list.erase(list.begin());
    return GDK_FILTER_CONTINUE;
}

char const ConfigureCount[] = "walk-configures";

gboolean CountConfigure(GtkWidget* widget, GdkEvent*, gpointer) {
    if (auto* count = static_cast<int*>(g_object_get_data(G_OBJECT(widget), ConfigureCount))) ++*count;
    return FALSE;
}

gboolean CountDraw(GtkWidget* widget, cairo_t*, gpointer) {
    if (auto* count = static_cast<int*>(g_object_get_data(G_OBJECT(widget), DrawCount))) ++*count;
    return FALSE;
}

// The times GTK has drawn the top-level widget since it was first asked. A
// frame of its clock is no such proof: GTK skips the drawing of a window
// whose updates are frozen (while the window manager has yet to answer a
// change of size) and still ends the frame.
int& DrawsOf(GtkWidget* widget) {
    auto* count = static_cast<int*>(g_object_get_data(G_OBJECT(widget), DrawCount));
    if (count == nullptr) {
        count = new int(0);
        g_object_set_data_full(G_OBJECT(widget), DrawCount, count,
                               [](gpointer draws) { delete static_cast<int*>(draws); });
        g_signal_connect(widget, "draw", G_CALLBACK(CountDraw), nullptr);
        g_object_set_data_full(G_OBJECT(widget), ConfigureCount, new int(0),
                               [](gpointer configures) { delete static_cast<int*>(configures); });
        g_signal_connect(widget, "configure-event", G_CALLBACK(CountConfigure), nullptr);
        static bool filtering = false;
        if (!filtering) gdk_window_add_filter(nullptr, NoteStructureEvent, nullptr);
        filtering = true;
    }
    return *count;
}

// Whether the top-level widget is drawn to the screen (not off it).
bool DrawnOnScreen(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    return window != nullptr && gdk_window_get_window_type(window) != GDK_WINDOW_OFFSCREEN;
}

// Whether the X server shows the top-level widget: GDK heard it mapped, and
// it is viewable, which it is only once a window manager has mapped the
// frame round it too. Only then does the server expose it for painting.
bool Mapped(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr) return false;
    if (!DrawnOnScreen(widget)) return true;
    GdkWindowState const state = gdk_window_get_state(window);
    if ((state & GDK_WINDOW_STATE_WITHDRAWN) != 0) return false;
    // Iconified: mapped as far as the walk goes.
    return (state & GDK_WINDOW_STATE_ICONIFIED) != 0 || x11test::IsOnScreen(widget);
}

// The top-level widgets on the screen or on their way there: the shown
// windows of wxWidgets (which may show one late) and GTK's own (menus, GTK's
// dialogs).
std::vector<GtkWidget*> ShownToplevels() {
    std::vector<GtkWidget*> shown;
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown() && top->GetHandle() != nullptr) shown.push_back(top->GetHandle());
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* each = toplevels; each != nullptr; each = each->next) {
        auto* widget = static_cast<GtkWidget*>(each->data);
        if (gtk_widget_get_visible(widget) && std::find(shown.begin(), shown.end(), widget) == shown.end())
            shown.push_back(widget);
    }
    g_list_free(toplevels);
    return shown;
}

// Rounds of one drawing of every shown window: each round has every window
// drawn again whole and ends when each has been. GTK lays out and draws what
// was changed before in that drawing. Then the X server is asked whether it
// has sent anything more (an exposure, a new size) still to be handled.
class CSettling {
public:
    ~CSettling() { Release(); }

    bool Done() {
        // A change of page dispatches pending events (a preview built), the
        // walk's timer among them: the page is not in place before it ends.
        if (Wizard() != nullptr && Wizard()->IsRebuilding()) return Waiting("the wizard changing its page");
        std::vector<GtkWidget*> const shown = ShownToplevels();
        for (GtkWidget* widget : shown)
            if (!Mapped(widget)) return Waiting("a window not yet on the screen: " + Describe(widget));
        if (!m_waiting.empty()) {
            // A window hidden meanwhile is drawn no more.
            for (auto const& waiting : m_waiting)
                if (gtk_widget_get_visible(waiting.widget) && DrawsOf(waiting.widget) <= waiting.draws) {
                    Waiting("a window not drawn again: " + Describe(waiting.widget) + Frozen(waiting));
                    m_notDrawn = waiting.widget;
                    return false;
                }
            Release();
            ++m_round;
        }
        if (m_round >= 2) {
            gdk_display_sync(gdk_display_get_default());
            bool const pending = wxTheApp->HasPendingEvents();
            GdkEvent* next = gdk_event_peek();
            XEvent const* server = QueuedWork();
            m_round = 0;
            if (!pending && next == nullptr && server == nullptr) return true;
            std::string what = "events pending in the program";
            if (next != nullptr) {
                GEnumClass* types = G_ENUM_CLASS(g_type_class_ref(GDK_TYPE_EVENT_TYPE));
                GEnumValue const* type = g_enum_get_value(types, next->type);
                what = std::string("event queued: ") + (type != nullptr ? type->value_nick : "?") +
                       DescribeWindow(next->any.window);
                g_type_class_unref(types);
                gdk_event_free(next);
            } else if (server != nullptr) {
                what = "X event " + std::to_string(server->type) + " queued" +
                       DescribeWindow(gdk_x11_window_lookup_for_display(gdk_display_get_default(),
                                                                        server->xany.window));
            }
            return Waiting(what);
        }
        for (GtkWidget* widget : shown) {
            if (!DrawnOnScreen(widget)) continue;
            g_object_ref(widget);
            m_waiting.push_back({widget, DrawsOf(widget), FrameOf(widget)});
            gtk_widget_queue_draw(widget);
        }
        if (m_waiting.empty()) ++m_round;
        return false;
    }

    // What the last round waited for, for a time-out's report; for a window
    // not drawn, also what holds its drawing back.
    std::string Why() const {
        for (auto const& waiting : m_waiting)
            if (waiting.widget == m_notDrawn) return m_why + HeldBack(waiting.widget);
        return m_why;
    }

private:
    struct SWaiting {
        GtkWidget* widget;
        int draws;
        gint64 frame;
    };

    void Release() {
        for (auto const& waiting : m_waiting) g_object_unref(waiting.widget);
        m_waiting.clear();
    }

    static gint64 FrameOf(GtkWidget* widget) {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
        return clock != nullptr ? gdk_frame_clock_get_frame_counter(clock) : -1;
    }
    // Why a window may not draw: its frame clock stands still, or GDK still
    // waits for the server to confirm a size it asked for (GDK draws no
    // top-level window until then).
    static std::string Frozen(SWaiting const& waiting) {
        GdkWindow* window = gtk_widget_get_window(waiting.widget);
        if (window == nullptr) return " (no window)";
        std::string text = " (frames since asked: " + std::to_string(FrameOf(waiting.widget) - waiting.frame) +
                           "; GDK size " + std::to_string(gdk_window_get_width(window)) + "x" +
                           std::to_string(gdk_window_get_height(window));
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (GDK_IS_X11_WINDOW(window) &&
            XGetGeometry(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &root, &x, &y, &width, &height,
                         &border, &depth))
            text += ", X size " + std::to_string(width) + "x" + std::to_string(height);
        if (auto* configures = static_cast<int*>(g_object_get_data(G_OBJECT(waiting.widget), ConfigureCount)))
            text += "; configure events " + std::to_string(*configures);
        if (GDK_IS_X11_WINDOW(window)) {
            text += "; X events:";
            for (std::string const& event : StructureEvents()[GDK_WINDOW_XID(window)]) text += " " + event;
        }
        auto const now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch()).count();
        text += "; now @" + std::to_string(now % 1000000);
        return text + ")";
    }

    bool Waiting(std::string why) {
        m_why = std::move(why);
        m_notDrawn = nullptr;
        return false;
    }
    // The windows in the top-level window that wxWidgets keeps frozen (the
    // outermost of each frozen branch).
    static std::string FrozenIn(wxWindow* window) {
        if (window->IsFrozen())
            return "; frozen by wxWidgets: " + wxString(window->GetClassInfo()->GetClassName()).ToStdString() +
                   " \"" + window->GetName().ToStdString() + "\"";
        std::string text;
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel()) text += FrozenIn(child);
        return text;
    }
    // What holds a top-level window's drawing back: windows in it frozen by
    // wxWidgets, and what GDK holds.
    static std::string HeldBack(GtkWidget* widget) {
        std::string text;
        for (wxWindow* top : wxTopLevelWindows)
            if (top->GetHandle() == widget) text += FrozenIn(top);
        std::string const gdk = x11test::DrawingHeldBack(widget);
        return text + "; GDK: " + (gdk.empty() ? "nothing holds it back" : gdk);
    }
    // The first event Xlib holds that asks the program for work. The answers
    // to its own drawing ask for none: cairo's shared-memory uploads end in a
    // completion event, a copy of an area in a no-exposure.
    static XEvent const* QueuedWork() {
        struct SScan {
            int completion = -1;
            bool found = false;
            XEvent event;
        };
        static SScan scan;
        Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        int opcode = 0, error = 0;
        scan = SScan();
        if (!XQueryExtension(x, "MIT-SHM", &opcode, &scan.completion, &error)) scan.completion = -1;
        if (XPending(x) == 0) return nullptr;
        XEvent ignored;
        // The predicate sees every queued event and takes none.
        XCheckIfEvent(
            x, &ignored,
            [](Display*, XEvent* event, XPointer arg) -> Bool {
                auto* s = reinterpret_cast<SScan*>(arg);
                if (!s->found && event->type != NoExpose && event->type != s->completion) {
                    s->event = *event;
                    s->found = true;
                }
                return False;
            },
            reinterpret_cast<XPointer>(&scan));
        return scan.found ? &scan.event : nullptr;
    }
    static std::string DescribeWindow(GdkWindow* window) {
        gpointer data = nullptr;
        if (window != nullptr) gdk_window_get_user_data(window, &data);
        if (data == nullptr || !GTK_IS_WIDGET(data)) return std::string();
        return " on " + std::string(G_OBJECT_TYPE_NAME(data)) + " in " +
               Describe(gtk_widget_get_toplevel(GTK_WIDGET(data)));
    }
    static std::string Describe(GtkWidget* widget) {
        char const* title = GTK_IS_WINDOW(widget) ? gtk_window_get_title(GTK_WINDOW(widget)) : nullptr;
        return std::string(G_OBJECT_TYPE_NAME(widget)) + " \"" + (title != nullptr ? title : "") + "\"";
    }

    std::vector<SWaiting> m_waiting;
    int m_round = 0;
    std::string m_why;
    GtkWidget* m_notDrawn = nullptr;
};

// ---------------------------------------------------------------- the walk

// WALK_MODE=designer: the theme designer's program in place of the main one.
bool DesignerMode() {
    return Env("WALK_MODE") == "designer";
}

// WALK_MODE=keyboard: the whole job by the keyboard alone.
bool KeyboardMode() {
    return Env("WALK_MODE") == "keyboard";
}

class CWalk : public wxEvtHandler {
public:
    CWalk() {
        // Screenshots show each widget in its state, never halfway through
        // GTK's fade from one state to the next.
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
        m_timer.SetOwner(this);
        Bind(wxEVT_TIMER, &CWalk::OnTick, this);
        if (DesignerMode()) BuildDesignerSteps();
        else if (KeyboardMode()) BuildKeyboardSteps();
        else BuildSteps();
        m_started = std::chrono::steady_clock::now();
        // Each step is asked again at once: the steps wait for conditions.
        m_timer.Start(10);
    }

private:
    struct SStep {
        std::string name;
        std::function<bool()> run;
        // What the step still waits for, when it can say.
        std::function<std::string()> why;
    };

    void Add(std::string const& name, std::function<bool()> run, std::function<std::string()> why = {}) {
        m_steps.push_back({name, std::move(run), std::move(why)});
    }
    void Do(std::string const& name, std::function<void()> action) {
        Add(name, [action] {
            action();
            return true;
        });
    }
    // Until every shown window is on the screen and has painted two frames
    // asked for after its last change (the second paints what the first one's
    // layout changed), with no event queued.
    void Settle(std::string const& name = "settle") {
        auto settling = std::make_shared<CSettling>();
        Add(name, [settling] { return settling->Done(); }, [settling] { return settling->Why(); });
    }
    // A stop: settled, inspected, photographed.
    void Stop(std::string const& name) {
        // Tools and menu items take their state first, as idle time would
        // give it them: the screenshot shows the state the checks then read.
        Do("the windows' states", [] {
            for (wxWindow* top : wxTopLevelWindows)
                if (top->IsShown()) top->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        });
        // Named, as the stop is named only once settled.
        Settle("settle for stop " + name);
        Do("stop " + name, [name] {
            CurrentStop() = name;
            Note("stop " + name);
            Inspect();
            Shot();
            CheckContrast();
        });
    }
    void WaitFor(std::string const& name, std::function<bool()> condition) { Add(name, std::move(condition)); }

    void OnTick(wxTimerEvent&) {
        LastTick = SteadySeconds();
        if (m_busy || m_index >= m_steps.size()) return;
        auto const now = std::chrono::steady_clock::now();
        if (ProgramAtWork() && now - m_started <= StepCeiling()) return;
        m_busy = true;
        bool done = false;
        try {
            done = m_steps[m_index].run();
        } catch (std::exception const& error) {
            Finding("step '" + m_steps[m_index].name + "' threw: " + error.what());
            done = true;
        }
        if (!done && now - m_started > StepCeiling()) {
            std::string const why = m_steps[m_index].why ? m_steps[m_index].why() : std::string();
            Finding("step '" + m_steps[m_index].name + "' timed out" + (why.empty() ? "" : " (" + why + ")") +
                    " at main loop depth " + std::to_string(g_main_depth()) + ", stack on the standard error");
            std::fprintf(stderr, "walk stack at the time-out of '%s':\n", m_steps[m_index].name.c_str());
            PrintStack();
            // Steps after a time-out mostly wait for what the lost step
            // should have brought, ten minutes each: a second time-out ends
            // the walk, so that the test reports it before its own limit.
            if (++m_timeOuts >= 2) {
                Note("FAIL " + CurrentStop() + ": the walk ends after " + std::to_string(m_timeOuts) +
                     " steps timed out");
                std::fflush(stderr);
                std::_Exit(3);
            }
            // Whatever is open modally goes, so that the walk can go on.
            for (wxWindow* top : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxDialog*>(top))
                    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
                if (auto* frame = dynamic_cast<graphics::components::CModalFrame*>(top))
                    if (frame->IsShown()) frame->EndModal(wxID_CANCEL);
            }
            done = true;
        }
        if (done) {
            ++m_index;
            m_started = now;
        }
        if (m_index >= m_steps.size()) m_timer.Stop();
        m_busy = false;
    }

    void BuildSteps();
    // The editor windows of templates and themes.
    void BuildDesignerSteps();
    void AddTemplateEditorSteps();
    template <class EditorFrame> void AddEditorPageSteps(std::string const& prefix);
    // The text dialog's Font Settings with its colour chooser.
    void AddFontSteps();
    // The shape dialog's transparency, slid by the mouse, and what it gave.
    void AddTransparencySteps();
    void AddTransparencyCheck();
    void AddHelpFailureSteps();
    void AddPrintSteps();
    // File > Open of a file that is no template or theme, through the file
    // chooser: one box names it; the editor keeps its document.
    template <class EditorFrame>
    void AddBrokenFileSteps(std::string const& stop, std::string const& file, std::string const& kind);
    // In the shown file chooser: until the file (the path) holds the choice, then open it.
    void AddChosenAndOpenSteps(std::string const& file, std::string const& path);
    // The theme editor's tools as it starts, on an item page and on the
    // general page again.
    void AddThemeToolStartSteps();
    void AddThemeToolPageSteps();
    // The text editor opened again looks as the first one did; the table
    // editor likewise has its place and every tool.
    void AddTextDialogAgainSteps();
    void AddTableDialogSteps();
    // The keyboard after the box about a file that is no project.
    void AddNoProjectSteps();
    // Return in the About box presses OK; a link whose opener fails says so.
    void AddAboutSteps();
    // Save as template opened by a double click on its What-next entry: the
    // name field has the keyboard.
    void AddSaveTemplateDoubleClickSteps();
    // The editor page entered by the program: the keyboard in it, Tab round
    // its controls, each showing its focus, and back; a theme chosen with
    // the arrows and applied with Return; F10.
    void AddEditorKeyboardSteps();
    // File > Open project from the editor page with the keyboard in the
    // editor, a project and then a file that is no project: keys work after
    // each without a click, and the failed open leaves the page as it was.
    void AddOpenFromEditorSteps();
    // Tab until the keyboard is in the window (a control of it).
    void AddTabIntoSteps(std::string const& what, std::function<wxWindow*()> window);
    // Ctrl+O, the file's name typed into the file chooser, Return.
    void AddOpenByKeyboardSteps(std::string const& file);
    // The keyboard in a drawn control of the current page, then Tab and F10
    // work without a click.
    void AddKeysWorkSteps(std::string const& what);
    // Mouse-wheel steps over the first page's list of targets.
    void AddTargetWheelSteps();
    // Escape in the text and table editors' menus opened by a click: the
    // menu closes, the editor stays with its change; Escape then cancels.
    void AddTextMenuEscapeSteps();
    void AddTableMenuEscapeSteps();
    template <class Dialog> void AddMenuEscapeSteps(std::string const& what, std::string const& stop,
                                                    std::function<bool(Dialog*)> kept);
    // A new picture for the image that is no picture the program reads.
    void AddRefusedPictureSteps();
    // The theme editor within the screen, also maximised.
    void AddScreenFitSteps();
    // The whole job by the keyboard alone, from the first page to a PDF:
    // the targets, two tracks, a theme, a text, a picture, save, open again,
    // print; on the way the save question Quit asks, F10 in the text editor
    // and F1 after it, and where the keyboard is after each page change and
    // dialog.
    void BuildKeyboardSteps();
    // Presses the key again, each time once the keyboard (the focus the
    // function gives) has moved, until the condition holds (at most MostTabs
    // times).
    void AddKeyUntilSteps(std::string const& what, std::string const& key, std::function<GtkWidget*()> focus,
                          std::function<bool()> reached);
    // Presses the key until the condition holds, again after a long while
    // should a loaded display lose it (for keys that open and close).
    void AddKeyForSteps(std::string const& what, std::string const& key, std::function<bool()> reached);
    // In the file chooser that shows: the path typed into its location, Return.
    void AddTypeIntoChooserSteps(std::string const& what, std::string const& path);
    // Where the keyboard is on the page shown: on a drawn control in it; and,
    // when given, on that control.
    void AddKeyboardOnPageSteps(std::string const& what, std::function<wxWindow*()> control);

    std::vector<SStep> m_steps;
    size_t m_index = 0;
    wxTimer m_timer;
    bool m_busy = false;
    int m_timeOuts = 0;
    std::chrono::steady_clock::time_point m_started;
    CBoxes m_boxes;
    CColourChooser m_colourChooser;
    CFileChooser m_fileChooser;
    SWindowLook m_firstTextDialog;
    bool m_menuOpened = false;
    int m_elements = 0;
    int m_editorPageIndex = -1;
};

// The format editor's page in view (its window id says its kind).
int FormatEditorPage(slv::CFormatEditorWizard* editor) {
    for (wxWindow* child : editor->GetChildren())
        if (child->IsShown() && child->GetId() >= 10001 && child->GetId() <= 10004) return child->GetId();
    return 0;
}

int PageIndexOf(std::function<bool(slv::CWizard::CWizardPageInfo*)> const& test) {
    for (int i = 0; i < Wizard()->GetPageInfoCount(); ++i)
        if (test(Wizard()->GetPageInfo(i))) return i;
    return -1;
}

bool IsEditorOf(slv::CWizard::CWizardPageInfo* info, slv::ItemType type) {
    auto* page = dynamic_cast<slv::CEditorPanel*>(info->page);
    if (page == nullptr || !page->GetItemBase()) return false;
    zuvo::P<slv::CSheetItemFormat> format = page->GetItemBase()->GetFormat();
    return format && format->GetType() == type;
}

void TypeText(graphics::components::CEditTextDialog* dialog, wxString const& text, int points) {
    if (dialog == nullptr) return;
    graphics::components::CRichTextCtrl* editor = dialog->GetEditor();
    editor->SetValue(text);
    wxRichTextAttr size;
    size.SetFontSize(points);
    editor->SetStyle(wxRichTextRange(0, editor->GetLastPosition()), size);
}

zuvo::P<graphics::CGraphicElement> LastElement() {
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr) return nullptr;
    zuvo::P<graphics::CGraphicDocument> document = page->GetEditor()->GetGraphicDocument();
    if (!document || document->GetItemCount() == 0) return nullptr;
    return document->GetItem(document->GetItemCount() - 1);
}

int ElementCount() {
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr || !page->GetEditor()->GetGraphicDocument()) return 0;
    return page->GetEditor()->GetGraphicDocument()->GetItemCount();
}

// The last element is a text whose lines break only where its paragraphs do.
void CheckNewText(std::string const& what) {
    auto* text = dynamic_cast<graphics::CGraphicText*>(LastElement().get());
    if (text == nullptr || text->GetRichTextBuffer() == nullptr) {
        Finding(what + ": no text was inserted");
        return;
    }
    int const lines = LineCount(text->GetRichTextBuffer());
    int const paragraphs = ParagraphCount(text->GetRichTextBuffer());
    if (lines != paragraphs)
        Finding(what + " '" + U(text->GetRawText()) + "' breaks into " + std::to_string(lines) + " lines in a box of " +
                std::to_string(text->GetSize().width) + " mm");
    if (text->GetOverflow()) Finding(what + " is taller than its box");
}

void CWalk::BuildSteps() {
    WaitFor("main window", [] {
        wxFrame* frame = Frame();
        return frame != nullptr && frame->IsShownOnScreen() && Wizard()->GetCurrentPage() == 0;
    });
    Do("watch the menus", [this] { Frame()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
                                         m_menuOpened = true;
                                         e.Skip();
                                     }); });
    Stop("01-target");
    AddTargetWheelSteps();

    // Settings by the keyboard: the menu opens and its first entry is the language.
    Do("focus", [] { GiveKeyboard(Frame()); });
    Settle();
    Do("open Settings", [] { XdoTool("key alt+s"); });
    WaitFor("Settings open", [this] { return m_menuOpened; });
    Settle();
    Do("stop 02-settings-menu", [] {
        CurrentStop() = "02-settings-menu";
        Note("stop 02-settings-menu");
        Shot();
        CheckContrast();
    });
    Do("choose the first entry", [] { XdoTool("key Return"); });
    WaitFor("language dialog", [] { return Shown<slv::CSelectLanguageDialog>() != nullptr; });
    Stop("03-language");
    Do("close the language dialog", [] { EndShown<slv::CSelectLanguageDialog>(wxID_CANCEL); });
    WaitFor("language dialog closed", [] { return Shown<slv::CSelectLanguageDialog>() == nullptr; });

    // About.
    Do("About", [] { Command(Frame(), wxID_ABOUT); });
    WaitFor("About box", [] { return Shown<slv::CAboutDialog>() != nullptr; });
    Stop("04-about");
    Do("close About", [] { EndShown<slv::CAboutDialog>(wxID_OK); });
    WaitFor("About closed", [] { return Shown<slv::CAboutDialog>() == nullptr; });
    AddAboutSteps();

    // Help of the target page, through F1's command.
    Do("Help", [] { Command(Frame(), 11499); });
    WaitFor("help opened", [] {
        std::error_code ignored;
        for (auto const& entry : std::filesystem::directory_iterator(Env("WALK_OPENS"), ignored)) {
            std::ifstream in(entry.path());
            std::string const call((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (call.find("slv_target.htm") != std::string::npos) {
                Note("note help: " + call);
                return true;
            }
        }
        return false;
    });
    AddHelpFailureSteps();
    AddNoProjectSteps();

    // The format editor: a new jewel-case format, every page kind.
    Do("paper formats", [] { Command(Frame(), 11001 + slv::TargetTypeJewelCase); });
    WaitFor("formats dialog", [] { return Shown<slv::CFormatsDialog>() != nullptr; });
    Stop("05-formats");
    Do("add a format", [] { Press(InShown<slv::CFormatsDialog>(XRCID("AddButton"))); });
    WaitFor("format editor", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        return editor != nullptr && FormatEditorPage(editor) == 10001;
    });
    Stop("06-format-sheet");
    Do("name the format", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        if (auto* name = dynamic_cast<wxTextCtrl*>(editor->FindWindow(XRCID("NameTextCtrl2")))) name->SetValue("Walk");
        Press(editor->FindWindow(XRCID("NextButton")));
    });
    WaitFor("items page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10002; });
    Stop("07-format-items");
    Do("tick the front", [] {
        slv::CFormatEditorWizard* editor = Shown<slv::CFormatEditorWizard>();
        if (auto* box = dynamic_cast<wxCheckBox*>(editor->FindWindow(XRCID("JewelCaseFrontCheckbox")))) {
            box->SetValue(true);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            event.SetInt(1);
            box->GetEventHandler()->ProcessEvent(event);
        }
        Press(editor->FindWindow(XRCID("NextButton")));
    });
    WaitFor("measures page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10003; });
    Stop("08-format-measures");
    Do("on", [] { Press(InShown<slv::CFormatEditorWizard>(XRCID("NextButton"))); });
    WaitFor("finished page", [] { return FormatEditorPage(Shown<slv::CFormatEditorWizard>()) == 10004; });
    Stop("09-format-finished");
    Do("leave the format editor", [] { EndShown<slv::CFormatEditorWizard>(wxID_CANCEL); });
    WaitFor("format editor closed", [] { return Shown<slv::CFormatEditorWizard>() == nullptr; });
    Do("close the formats", [] { EndShown<slv::CFormatsDialog>(wxID_CANCEL); });
    WaitFor("formats closed", [] { return Shown<slv::CFormatsDialog>() == nullptr; });

    // A jewel case and a disc, with three tracks.
    Do("choose the targets", [] {
        slv::CTargetPanel* page = Wizard()->GetTargetPage();
        for (char const* name : {"JewelCaseCheckbox", "DiscCheckbox"}) {
            auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(XRCID(name)));
            if (box == nullptr || box->GetValue()) continue;
            box->SetValue(true);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            event.SetInt(1);
            box->GetEventHandler()->ProcessEvent(event);
        }
        zuvo::P<slv::CContent> content = Wizard()->GetProject()->GetContent();
        content->SetTitle("Midnight Sessions");
        char const* const titles[] = {"Midnight Train", "Harbour Lights", "Slow Morning Rain"};
        for (int i = 0; i < 3; ++i) {
            zuvo::P<slv::CContentItem> item = slv::CContentItem::NewInstance(slv::ContentTypeAudio);
            item->SetTitle(titles[i]);
            item->SetPerformer("The Walkers");
            item->SetDuration(200 + 37 * i);
            content->AddItem(item.get());
        }
    });
    Stop("10-targets-chosen");
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("content page", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetContentPage(); });
    Stop("11-content");
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("editor page", [] { return EditorPage() != nullptr && EditorPage()->GetEditor() != nullptr; });
    Stop("12-editor");
    Do("the editor's tools", [] {
        // With the program's own pictures the editor's tools join the tool bar.
        int tools = 0;
        wxToolBar* bar = Wizard()->GetToolBar();
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
            if (bar->GetToolByPos(static_cast<int>(i))->IsButton()) ++tools;
        Note("note 12-editor: " + std::to_string(tools) + " tools on the editor page");
        if (ShipsGraphics() && tools <= 3) Finding("the editor page's tool bar holds only the project tools");
    });

    // A text typed at 24 points.
    Do("new text", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog", [] { return Shown<graphics::components::CEditTextDialog>() != nullptr; });
    Do("type", [] { TypeText(Shown<graphics::components::CEditTextDialog>(), "Midnight Sessions", 24); });
    Stop("13-text-dialog");
    Do("the first text dialog's place and tools", [this] {
        m_firstTextDialog = LookOf(Shown<graphics::components::CEditTextDialog>());
        CheckToolsInView(m_firstTextDialog, "the text editor");
        CheckCentred(m_firstTextDialog.screen, "the text editor");
    });
    AddFontSteps();
    Do("OK", [] { EndShown<graphics::components::CEditTextDialog>(wxID_OK); });
    WaitFor("text inserted", [this] { return ElementCount() == m_elements + 1; });
    Settle();
    Do("check the text", [] { CheckNewText("the new title"); });
    AddTextDialogAgainSteps();
    AddTextMenuEscapeSteps();

    // A shape.
    Do("new shape", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_SHAPE);
    });
    WaitFor("shape dialog", [] { return Shown<graphics::components::CEditShapeDialog>() != nullptr; });
    Stop("14-shape-dialog");
    AddTransparencySteps();
    Do("OK", [] { EndShown<graphics::components::CEditShapeDialog>(wxID_OK); });
    WaitFor("shape inserted", [this] { return ElementCount() == m_elements + 1; });
    AddTransparencyCheck();

    // An image from the program's images, else one of its own.
    Do("new image", [] {
        wxImage picture;
        wxString const folder = slv::CApp::getGlobalInstance()->GetDefautImagePath().GetFullPath();
        wxArrayString files;
        if (wxDirExists(folder)) wxDir::GetAllFiles(folder, &files, "*.png", wxDIR_FILES);
        if (!files.empty()) picture.LoadFile(files[0]);
        if (!picture.IsOk()) {
            picture.Create(160, 120);
            picture.SetRGB(wxRect(0, 0, 160, 120), 40, 90, 160);
            picture.SetRGB(wxRect(40, 30, 80, 60), 240, 200, 60);
        }
        wxBitmap bitmap(picture);
        EditorPage()->GetEditor()->AddNewImage(-1, -1, true, &bitmap);
    });

    // The table of contents of the three tracks.
    Do("new table of contents", [this] {
        m_elements = ElementCount();
        Command(Frame(), slv::ID_EDITORPANEL_TABLE_CONTENT);
    });
    WaitFor("table inserted", [this] { return ElementCount() == m_elements + 1; });
    Stop("15-editor-elements");
    Do("check the table", [] {
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (table == nullptr) {
            Finding("no table of contents was inserted");
            return;
        }
        if (table->GetRowCount() != 4) Finding("the table of contents has " + std::to_string(table->GetRowCount()) + " rows");
        if (table->GetLayoutSize().height > table->GetSize().height + 0.01)
            Finding("the table of contents shows " + std::to_string(table->GetSize().height) + " mm of " +
                    std::to_string(table->GetLayoutSize().height));
        for (int c = 0; c < table->GetColCount(); ++c) {
            wxRichTextBuffer* header = table->GetCell(c, 0)->GetRichTextBuffer();
            if (table->GetCol(c)->GetVisible() && header != nullptr && LineCount(header) > ParagraphCount(header))
                Finding("the header '" + U(table->GetCell(c, 0)->GetRawText()) + "' is broken");
        }
    });
    AddTableDialogSteps();
    AddTableMenuEscapeSteps();
    AddRefusedPictureSteps();

    // A title on the disc lands in its ring.
    Do("to the disc", [] {
        int const disc = PageIndexOf([](slv::CWizard::CWizardPageInfo* info) { return IsEditorOf(info, slv::ItemTypeDisc); });
        if (disc < 0) {
            Finding("no disc page");
            return;
        }
        Deliver([disc] { Wizard()->SetCurrentPage(disc, false); });
    });
    WaitFor("disc page", [] {
        slv::CEditorPanel* page = EditorPage();
        return page != nullptr && page->GetItemBase() && page->GetItemBase()->GetFormat() &&
               page->GetItemBase()->GetFormat()->GetType() == slv::ItemTypeDisc;
    });
    Do("new disc title", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog", [] { return Shown<graphics::components::CEditTextDialog>() != nullptr; });
    Do("type", [] { TypeText(Shown<graphics::components::CEditTextDialog>(), "Midnight", 24); });
    Do("OK", [] { EndShown<graphics::components::CEditTextDialog>(wxID_OK); });
    WaitFor("text inserted", [this] { return ElementCount() == m_elements + 1; });
    Stop("16-disc");
    Do("check the disc title", [] {
        CheckNewText("the disc's title");
        zuvo::P<graphics::CGraphicElement> text = LastElement();
        zuvo::P<graphics::CGraphicDocumentMask> mask = EditorPage()->GetEditor()->GetGraphicMask();
        if (text && mask && !mask->Shows(text->GetCenter()))
            Finding("the disc's title is not on the printable ring");
    });

    AddTemplateEditorSteps();

    // The print page and the last page.
    Do("to the print page", [] { Deliver([] { Wizard()->GotoPrintPage(); }); });
    WaitFor("print page", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetPrintPage(); });
    Stop("17-print");
    AddPrintSteps();
    Do("next", [] { Deliver([] { Wizard()->NextPage(); }); });
    WaitFor("what next", [] { return Wizard()->GetCurrentWizardPage() == Wizard()->GetWhatNextPage(); });
    Stop("18-what-next");
    AddSaveTemplateDoubleClickSteps();
    AddEditorKeyboardSteps();
    AddOpenFromEditorSteps();

    Do("quit", [this] {
        Note("walk done");
        m_boxes.quitting = true;
        Deliver([] { Wizard()->QuitWizard(); });
    });
}

// ---------------------------------------------------------------- template and theme editors

// The editor window's own tool bar: shown above the item pages at its full
// height, the New, Open and Save tools first, the page's tools after them
// (their pictures are looked at with every tool bar shown).
void CheckEditorToolBar(wxFrame* frame, wxNotebook* book) {
    wxToolBar* bar = frame->wxFrame::GetToolBar();
    if (bar == nullptr || !bar->IsShownOnScreen()) {
        Finding("the editor window shows no tool bar");
        return;
    }
    if (bar->GetSize().y + 2 < bar->GetBestSize().y)
        Finding("the editor's tool bar is " + SizeText(bar->GetSize()) + " but needs " + SizeText(bar->GetBestSize()));
    if (book != nullptr && book->GetScreenRect().GetTop() <= bar->GetScreenRect().GetBottom())
        Finding("the editor's tool bar lies under its item pages");
    int const first[] = {slv::CThemeFrame::ID_FRAME_NEW, slv::CThemeFrame::ID_FRAME_OPEN,
                         slv::CThemeFrame::ID_FRAME_SAVE};
    int buttons = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (i < 3 && tool->GetId() != first[i])
            Finding("the editor's tool " + std::to_string(i) + " is " + std::to_string(tool->GetId()));
        if (tool->IsButton()) ++buttons;
    }
    if (buttons <= 3) Finding("the editor's tool bar holds " + std::to_string(buttons) + " tools, none of the page's");
}

template <class EditorFrame> EditorFrame* ShownEditor() {
    EditorFrame* frame = Shown<EditorFrame>();
    return frame != nullptr && frame->IsShownOnScreen() && frame->GetNotebook() != nullptr ? frame : nullptr;
}

// One item page of each kind, in the notebook's order: "<prefix>-<kind>".
template <class EditorFrame> void CWalk::AddEditorPageSteps(std::string const& prefix) {
    for (int kind = slv::ItemTypeDVDCase; kind <= slv::ItemTypeBluRayCase; ++kind) {
        auto const type = static_cast<slv::ItemType>(kind);
        std::string const name = prefix + "-" + U(slv::ItemTypeToXml(type));
        auto page = std::make_shared<wxWindow*>(nullptr);
        Do("to the page " + name, [type, page, name] {
            EditorFrame* frame = ShownEditor<EditorFrame>();
            *page = nullptr;
            if (frame == nullptr) return;
            for (auto* editor : frame->GetEditors()) {
                if (editor->GetItem().isNull() || editor->GetItem()->GetType() != type) continue;
                *page = editor;
                break;
            }
            if (*page == nullptr) {
                Finding("no page for " + name);
                return;
            }
            wxNotebook* book = frame->GetNotebook();
            int const index = book->FindPage(*page);
            Deliver([book, index] { book->SetSelection(index); });
        });
        WaitFor(name, [page] {
            EditorFrame* frame = ShownEditor<EditorFrame>();
            return *page == nullptr ||
                   (frame != nullptr && frame->GetCurrentEditor() == *page && (*page)->IsShownOnScreen());
        });
        Stop(name);
        Do("the tool bar of " + name, [] {
            if (EditorFrame* frame = ShownEditor<EditorFrame>()) CheckEditorToolBar(frame, frame->GetNotebook());
        });
    }
}

// The template editor, as the editor page's "Create a new Template" runs it.
void CWalk::AddTemplateEditorSteps() {
    Do("new template", [] { Command(Frame(), slv::CEditorPanelItem::ID_CREATE_TEMPLATE); });
    WaitFor("template editor", [] { return ShownEditor<slv::CTemplateFrame>() != nullptr; });
    AddEditorPageSteps<slv::CTemplateFrame>("31-template-editor");
    AddBrokenFileSteps<slv::CTemplateFrame>("33-template-editor-broken-file", "broken.slvtpl", "template");
    Do("close the template editor", [] {
        slv::CTemplateFrame* frame = Shown<slv::CTemplateFrame>();
        if (frame != nullptr) Deliver([frame] { frame->Close(false); });
    });
    WaitFor("template editor closed", [] { return Shown<slv::CTemplateFrame>() == nullptr; });
}

// The theme designer: the theme editor is the main window.
void CWalk::BuildDesignerSteps() {
    WaitFor("theme editor", [] { return ShownEditor<slv::CThemeFrame>() != nullptr; });
    Stop("30-theme-editor-general");
    AddScreenFitSteps();
    Do("the tool bar of the general page", [] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame != nullptr) CheckEditorToolBar(frame, frame->GetNotebook());
    });
    AddThemeToolStartSteps();
    AddEditorPageSteps<slv::CThemeFrame>("30-theme-editor");
    AddThemeToolPageSteps();
    AddBrokenFileSteps<slv::CThemeFrame>("32-theme-editor-broken-file", "broken.slvtheme", "theme");
    // New builds the pages again; the tools stay.
    auto theme = std::make_shared<slv::CTheme*>(nullptr);
    Do("new theme", [theme] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame == nullptr) return;
        *theme = frame->GetTheme().get();
        Command(frame, slv::CThemeFrame::ID_FRAME_NEW);
    });
    WaitFor("new theme shown", [theme] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        return frame != nullptr && frame->GetTheme().get() != *theme && frame->GetNotebook()->IsShownOnScreen();
    });
    Stop("30-theme-editor-new");
    Do("the tool bar of the new theme", [] {
        slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
        if (frame != nullptr) CheckEditorToolBar(frame, frame->GetNotebook());
    });
    Do("quit", [this] {
        Note("walk done");
        m_boxes.quitting = true;
        slv::CThemeFrame* frame = Shown<slv::CThemeFrame>();
        if (frame != nullptr) Deliver([frame] { frame->Close(false); });
    });
}

// ---------------------------------------------------------------- editor tools and broken files

zuvo::CObject* DocumentOf(slv::CThemeFrame* frame) {
    return frame->GetTheme().get();
}

zuvo::CObject* DocumentOf(slv::CTemplateFrame* frame) {
    return frame->GetTemplate().get();
}

// The GTK tool bar in the widget or below it.
GtkToolbar* FindGtkToolbar(GtkWidget* widget) {
    GtkWidget* found = x11test::FirstWidgetOfType(widget, GTK_TYPE_TOOLBAR);
    return found != nullptr ? GTK_TOOLBAR(found) : nullptr;
}

// Tools GTK put behind the tool bar's overflow arrow, by their short help.
std::vector<std::string> ToolsOutOfView(wxToolBar* bar) {
    std::vector<std::string> hidden;
    GtkToolbar* toolbar = FindGtkToolbar(static_cast<GtkWidget*>(bar->GetHandle()));
    if (toolbar == nullptr) return {"(no GTK tool bar)"};
    for (int i = 0; i < gtk_toolbar_get_n_items(toolbar); ++i) {
        GtkToolItem* item = gtk_toolbar_get_nth_item(toolbar, i);
        if (!gtk_widget_get_visible(GTK_WIDGET(item)) || gtk_widget_get_child_visible(GTK_WIDGET(item))) continue;
        // GTK holds the bar's tools in the bar's order.
        hidden.push_back(i < static_cast<int>(bar->GetToolsCount()) ? U(bar->GetToolByPos(i)->GetShortHelp())
                                                                   : "tool " + std::to_string(i));
    }
    return hidden;
}

// The theme editor's tools as they show: New, Open and Save always enabled;
// the item pages' tools disabled on the general page, none hidden.
void CheckThemeTools(bool generalPage) {
    slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
    wxToolBar* bar = frame != nullptr ? frame->wxFrame::GetToolBar() : nullptr;
    if (bar == nullptr) {
        Finding("the theme editor shows no tool bar");
        return;
    }
    for (std::string const& tool : ToolsOutOfView(bar)) Finding("the tool '" + tool + "' is behind the overflow arrow");
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase const* tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool->IsButton()) continue;
        bool const own = i < 3;
        if (own && !tool->IsEnabled()) Finding("the tool '" + U(tool->GetShortHelp()) + "' is disabled");
        if (!own && generalPage && tool->IsEnabled())
            Finding("the tool '" + U(tool->GetShortHelp()) + "' is enabled on the general page");
    }
    if (generalPage) return;
    // A fresh item page: zooming works, mirroring wants a selection.
    if (!bar->GetToolEnabled(graphics::components::ID_VIEW_ZOOM_PLUS))
        Finding("zooming in is disabled on an item page");
    if (bar->GetToolEnabled(graphics::components::ID_EDITOR_MIRROR_X))
        Finding("mirroring is enabled on an item page without a selection");
}

void CWalk::AddThemeToolStartSteps() {
    Do("the tools at the start", [] { CheckThemeTools(true); });
}

void CWalk::AddThemeToolPageSteps() {
    for (int page : {1, 0}) {
        Do("to the page " + std::to_string(page), [page] {
            if (slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>())
                Deliver([frame, page] { frame->GetNotebook()->SetSelection(page); });
        });
        WaitFor("page " + std::to_string(page), [page] {
            slv::CThemeFrame* frame = ShownEditor<slv::CThemeFrame>();
            return frame == nullptr || frame->GetNotebook()->GetSelection() == page;
        });
        Settle();
        Do("the tools on the page " + std::to_string(page), [page] { CheckThemeTools(page == 0); });
    }
}

void CWalk::AddChosenAndOpenSteps(std::string const& file, std::string const& path) {
    WaitFor("open " + file, [this, path] {
        if (m_fileChooser.shown == nullptr) return true;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        bool const done = chosen != nullptr && path == chosen;
        g_free(chosen);
        // The folder is read after the choice: its first row may take the
        // selection then, so the file is chosen again until it holds, and
        // opened at once, before the loop runs again.
        if (!done) gtk_file_chooser_select_filename(chooser, path.c_str());
        else gtk_dialog_response(GTK_DIALOG(m_fileChooser.shown->GetHandle()), GTK_RESPONSE_ACCEPT);
        return done;
    });
}

template <class EditorFrame>
void CWalk::AddBrokenFileSteps(std::string const& stop, std::string const& file, std::string const& kind) {
    std::string const path = (std::filesystem::current_path() / file).string();
    auto before = std::make_shared<zuvo::CObject*>(nullptr);
    auto title = std::make_shared<wxString>();
    Do("File > Open", [this, path, before, title] {
        std::ofstream(path) << "no zip at all";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        EditorFrame* frame = ShownEditor<EditorFrame>();
        if (frame == nullptr) return;
        *before = DocumentOf(frame);
        *title = frame->GetTitle();
        Command(frame, EditorFrame::ID_FRAME_OPEN);
    });
    WaitFor("the file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Do("choose " + file, [this, path] {
        // No chooser after a time-out: the steps after it report what is missing.
        if (m_fileChooser.shown == nullptr) return;
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle()), path.c_str());
    });
    AddChosenAndOpenSteps(file, path);
    WaitFor("the box about " + file, [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop(stop);
    Do("check and close the box", [this, path, kind] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find("\"" + path + "\" cannot be opened as a " + kind + ": it is no zip file") == std::string::npos)
            Finding("the box does not say why " + path + " did not open: " + text);
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the editor as it was", [this, before, title, file] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about " + file);
        m_boxes.expected = 0;
        EditorFrame* frame = ShownEditor<EditorFrame>();
        if (frame == nullptr) {
            Finding("the editor went with " + file);
            return;
        }
        if (DocumentOf(frame) != *before) Finding("the editor's document changed with " + file);
        if (frame->GetTitle() != *title) Finding("the editor's title became '" + U(frame->GetTitle()) + "'");
    });
}

// ---------------------------------------------------------------- font settings, transparency

void CWalk::AddFontSteps() {
    Do("Font Settings", [] {
        Command(Shown<graphics::components::CEditTextDialog>(), graphics::components::CEditTextDialog::ID_FONT);
    });
    WaitFor("Font Settings open", [] { return Shown<wxRichTextFormattingDialog>() != nullptr; });
    Stop("40-font-settings");
    Do("effects of the new text", [] {
        // The text names no effect: every effect box is off, none undetermined.
        wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>();
        if (dialog == nullptr) return;
        for (int id : {wxRichTextFontPage::ID_RICHTEXTFONTPAGE_STRIKETHROUGHCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_CAPSCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SMALLCAPSCTRL,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUPERSCRIPT,
                       wxRichTextFontPage::ID_RICHTEXTFONTPAGE_SUBSCRIPT}) {
            auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
            if (box == nullptr)
                Finding("Font Settings have no effect box " + std::to_string(id));
            else if (box->Get3StateValue() != wxCHK_UNCHECKED)
                Finding("the effect box '" + U(box->GetLabel()) + "' of a text without effects is not off");
        }
    });
    Do("colour chooser", [] {
        // A click on the colour swatch opens the chooser.
        wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>();
        wxWindow* swatch =
            dialog != nullptr ? dialog->FindWindow(wxRichTextFontPage::ID_RICHTEXTFONTPAGE_COLOURCTRL) : nullptr;
        if (swatch == nullptr) {
            Finding("Font Settings have no colour swatch");
            return;
        }
        auto* click = new wxMouseEvent(wxEVT_LEFT_DOWN);
        click->SetEventObject(swatch);
        click->SetId(swatch->GetId());
        swatch->GetEventHandler()->QueueEvent(click);
    });
    WaitFor("colour chooser open", [this] {
        return m_colourChooser.shown != nullptr && XWindowOf(m_colourChooser.shown) != 0;
    });
    Stop("41-font-colour");
    Do("close the colour chooser", [this] {
        if (m_colourChooser.shown != nullptr) m_colourChooser.shown->EndModal(wxID_CANCEL);
    });
    WaitFor("colour chooser closed", [this] { return m_colourChooser.shown == nullptr; });
    Do("close Font Settings", [] {
        if (wxRichTextFormattingDialog* dialog = Shown<wxRichTextFormattingDialog>()) dialog->EndModal(wxID_CANCEL);
    });
    WaitFor("Font Settings closed", [] { return Shown<wxRichTextFormattingDialog>() == nullptr; });
}

// The shape dialog's transparency slider (the one that goes to 255).
wxSlider* TransparencySlider() {
    wxDialog* dialog = Shown<graphics::components::CEditShapeDialog>();
    if (dialog == nullptr) return nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* slider = dynamic_cast<wxSlider*>(child); slider != nullptr && slider->GetMax() == 255) return slider;
    return nullptr;
}

void CWalk::AddTransparencySteps() {
    Do("rounded rectangle", [] {
        // Its corner radius row joins the dialog's rows.
        wxDialog* dialog = Shown<graphics::components::CEditShapeDialog>();
        auto* radio = dialog != nullptr ? dynamic_cast<wxRadioButton*>(dialog->FindWindow(1001)) : nullptr;
        if (radio == nullptr) {
            Finding("the shape dialog has no rounded rectangle");
            return;
        }
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    });
    Settle();
    Do("slide the transparency", [] {
        wxSlider* slider = TransparencySlider();
        if (slider == nullptr || !slider->IsShownOnScreen()) {
            Finding("the shape dialog shows no transparency slider");
            return;
        }
        // A click three quarters along the slider, as a user gives it.
        wxRect const rect = slider->GetScreenRect();
        XdoTool("mousemove --sync " + std::to_string(rect.x + rect.width * 3 / 4) + " " +
                std::to_string(rect.y + rect.height / 2) + " click 1");
    });
    WaitFor("transparency set", [] {
        wxSlider* slider = TransparencySlider();
        return slider == nullptr || slider->GetValue() > 0;
    });
    Stop("42-shape-transparency");
}

void CWalk::AddTransparencyCheck() {
    Do("check the shape's transparency", [] {
        auto* shape = dynamic_cast<graphics::CGraphicShape*>(LastElement().get());
        if (shape == nullptr)
            Finding("no shape was inserted");
        else if (!shape->GetBrush().IsOk() || shape->GetBrush().GetColour().Alpha() == 255)
            Finding("the transparency slid in the shape dialog did not reach the shape");
    });
}

// Help > Contents while the opener fails (a desktop without a browser): one
// error box names the page that could not be opened; it is photographed and
// closed.
void CWalk::AddHelpFailureSteps() {
    Do("let the next opening fail", [this] {
        std::ofstream(Env("WALK_OPENS") + ".fail") << "fail\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    Do("Help > Contents", [] { Command(Frame(), 11499); });
    WaitFor("the box about the help page", [this] {
        return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0;
    });
    Stop("50-help-failed");
    Do("check and close the box", [this] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find("slv_target.htm") == std::string::npos || text.find("No program could open") == std::string::npos)
            Finding("the box does not name the help page: " + text);
        if (std::filesystem::exists(Env("WALK_OPENS") + ".fail")) Finding("the opener was not started");
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("one box", [this] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the help page");
        m_boxes.expected = 0;
    });
}

// ---------------------------------------------------------------- second openings, keyboard, About

// Every later text editor of the session opens where the first did, with
// every tool in view.
void CWalk::AddTextDialogAgainSteps() {
    Do("the text editor again", [] { Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT); });
    WaitFor("text dialog again", [] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        return dialog != nullptr && XWindowOf(dialog) != 0;
    });
    Stop("19-text-dialog-again");
    Do("compare it with the first", [this] {
        SWindowLook const look = LookOf(Shown<graphics::components::CEditTextDialog>());
        CheckToolsInView(look, "the text editor opened again");
        // wxWidgets learns the frame's size from dialogs and frames alike,
        // whose frames differ by the bottom edge (4 pixels): a few pixels
        // are no other place.
        SWindowLook const& first = m_firstTextDialog;
        int const slack = 8;
        if (std::abs(look.screen.x - first.screen.x) > slack || std::abs(look.screen.y - first.screen.y) > slack ||
            std::abs(look.screen.width - first.screen.width) > slack ||
            std::abs(look.screen.height - first.screen.height) > slack)
            Finding("the text editor opened again lies at " + RectText(look.screen) + ", the first at " +
                    RectText(first.screen));
    });
    Do("cancel it", [] { EndShown<graphics::components::CEditTextDialog>(wxID_CANCEL); });
    WaitFor("text dialog closed", [] { return Shown<graphics::components::CEditTextDialog>() == nullptr; });
}

// The table editor of the table just inserted: centred, every tool in view.
void CWalk::AddTableDialogSteps() {
    Do("edit the table", [] {
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        zuvo::P<graphics::CGraphicElement> table = LastElement();
        if (editor == nullptr || dynamic_cast<graphics::CGraphicTable*>(table.get()) == nullptr) {
            Finding("no table to edit");
            return;
        }
        editor->ClearSelections(false);
        editor->AddSelection(table.get(), true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    WaitFor("table dialog", [] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        return dialog != nullptr && XWindowOf(dialog) != 0;
    });
    Stop("19-table-dialog");
    Do("its place and tools", [] {
        SWindowLook const look = LookOf(Shown<graphics::components::CEditTableDialog>());
        CheckToolsInView(look, "the table editor");
        CheckCentred(look.screen, "the table editor");
    });
    Do("cancel it", [] { EndShown<graphics::components::CEditTableDialog>(wxID_CANCEL); });
    WaitFor("table dialog closed", [] { return Shown<graphics::components::CEditTableDialog>() == nullptr; });
}

// File > Open project (Ctrl+O) with a file that is no project, typed into
// the file dialog: the box says so and is closed with Return; then the main
// window takes keys without a click (Alt+S opens its Settings menu).
void CWalk::AddNoProjectSteps() {
    std::string const file = (std::filesystem::current_path() / "no-project.slvprj").string();
    Do("a file that is no project", [this, file] {
        std::ofstream(file) << "This is no project.\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    Do("Ctrl+O", [] {
        GiveKeyboard(Frame());
        XdoTool("key ctrl+o");
    });
    WaitFor("the file dialog", [this] {
        return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0;
    });
    Settle();
    Do("type the file's name", [this, file] {
        GiveKeyboard(m_fileChooser.shown);
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + file + "'");
    });
    Settle();
    Do("open it", [] { XdoTool("key Return"); });
    WaitFor("the box about the file", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("51-no-project");
    Do("check the box and press Return", [this, file] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(file) == std::string::npos || text.find("cannot be opened as a project") == std::string::npos)
            Finding("the box does not say that the file is no project: " + text);
        XdoTool("key Return");
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("Alt+S without a click", [this] {
        // A focus on a widget that is not realized takes every key (with a
        // GTK critical each).
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(Frame()->GetHandle()));
        if (focus != nullptr && !gtk_widget_get_realized(focus))
            Finding(std::string("the main window's keyboard focus is on a hidden ") + G_OBJECT_TYPE_NAME(focus));
        m_boxes.expected = 0;
        m_menuOpened = false;
        XdoTool("key alt+s");
    });
    WaitFor("Settings open by the keyboard", [this] { return m_menuOpened; });
    Settle();
    Do("close the menu", [] { XdoTool("key Escape"); });
    Settle();
}

// The number of openings the recording opener has noted.
int OpeningCount() {
    int count = 0;
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator(Env("WALK_OPENS"), ignored))
        if (entry.path().extension() != ".part") ++count;
    return count;
}

// Whether an opener the program started still runs (the program starts it
// before the click or key that asks for it has been handled).
bool OpenerRuns() {
    std::error_code ignored;
    for (auto const& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::string const pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        size_t const end = line.rfind(')');
        int parent = 0;
        if (end == std::string::npos || std::sscanf(line.c_str() + end + 1, " %*c %d", &parent) != 1 ||
            parent != getpid())
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string const arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        if (arguments.find("xdg-open") != std::string::npos) return true;
    }
    return false;
}

wxHyperlinkCtrl* AboutLink() {
    slv::CAboutDialog* box = Shown<slv::CAboutDialog>();
    return box != nullptr ? dynamic_cast<wxHyperlinkCtrl*>(wxWindow::FindWindowByName("QuilloryHyperlink", box))
                          : nullptr;
}

// Return in the About box presses OK and opens nothing. A click on a link
// whose opener fails gives one box naming the address.
void CWalk::AddAboutSteps() {
    auto opened = std::make_shared<int>(0);
    auto aboutShown = [] {
        slv::CAboutDialog* box = Shown<slv::CAboutDialog>();
        return box != nullptr && XWindowOf(box) != 0;
    };
    Do("About for the keyboard", [opened] {
        *opened = OpeningCount();
        Command(Frame(), wxID_ABOUT);
    });
    WaitFor("About box shown", aboutShown);
    Settle();
    Do("Return", [] {
        GiveKeyboard(Shown<slv::CAboutDialog>());
        XdoTool("key Return");
    });
    WaitFor("About closed by Return", [] { return Shown<slv::CAboutDialog>() == nullptr; });
    // An opener the key started has written its opening once it ended.
    WaitFor("no opener runs", [] { return !OpenerRuns(); });
    Settle();
    Do("nothing opened", [opened] {
        if (OpeningCount() != *opened) Finding("Return in the About box opened a page");
    });

    auto address = std::make_shared<std::string>();
    Do("About for its link", [] { Command(Frame(), wxID_ABOUT); });
    WaitFor("About box shown again", aboutShown);
    Settle();
    Do("click the maker's link while the opener fails", [this, opened, address] {
        wxHyperlinkCtrl* link = AboutLink();
        if (link == nullptr) {
            Finding("the About box has no link to the maker");
            return;
        }
        *address = U(link->GetURL());
        *opened = OpeningCount();
        std::ofstream(Env("WALK_OPENS") + ".fail") << "fail\n";
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        wxRect const rect = link->GetScreenRect();
        XdoTool("mousemove --sync " + std::to_string(rect.x + rect.width / 2) + " " +
                std::to_string(rect.y + rect.height / 2) + " click 1");
    });
    WaitFor("the box about the link", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("52-about-link-failed");
    Do("check and close the box", [this, address] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(*address) == std::string::npos || text.find("No program could open") == std::string::npos)
            Finding("the box does not name the link: " + text);
        if (std::filesystem::exists(Env("WALK_OPENS") + ".fail")) Finding("the opener was not started");
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    WaitFor("no opener runs", [] { return !OpenerRuns(); });
    Settle();
    Do("one box, one opening", [this, opened] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the link");
        if (OpeningCount() != *opened) Finding("the link was opened by a second opener");
        m_boxes.expected = 0;
        if (slv::CAboutDialog* box = Shown<slv::CAboutDialog>()) box->EndModal(wxID_OK);
    });
    WaitFor("About closed", [] { return Shown<slv::CAboutDialog>() == nullptr; });
}

// ---------------------------------------------------------------- wheel, menus, pictures, screen

void CWalk::AddTargetWheelSteps() {
    auto list = [] {
        slv::CTargetPanel* page = Wizard()->GetTargetPage();
        return page != nullptr ? dynamic_cast<wxScrolledWindow*>(page->FindWindow(XRCID("TargetsScroll"))) : nullptr;
    };
    Do("the wheel down over the targets", [list] {
        wxScrolledWindow* targets = list();
        if (targets == nullptr) {
            Finding("the first page has no list of targets");
            return;
        }
        wxRect const rect = targets->GetScreenRect();
        XdoTool("mousemove " + std::to_string(rect.x + rect.width / 2) + " " + std::to_string(rect.y + rect.height / 2));
        XdoTool("click --repeat 8 --delay 60 5");
    });
    WaitFor("the targets scrolled down", [list] { return list() == nullptr || list()->GetViewStart().y > 0; });
    Stop("80-targets-wheel");
    Do("the wheel up", [] { XdoTool("click --repeat 8 --delay 60 4"); });
    WaitFor("the targets scrolled up", [list] { return list() == nullptr || list()->GetViewStart().y == 0; });
}

// Opens the index-th menu of the frame by a click on its title, again every
// thirty seconds until it shows (a second click on the way closes it again).
std::function<bool()> OpenMenuByClick(std::function<graphics::components::CModalFrame*()> frame, int index) {
    auto clicked = std::make_shared<std::chrono::steady_clock::time_point>();
    return [frame, index, clicked] {
        graphics::components::CModalFrame* shown = frame();
        if (shown == nullptr || shown->IsMenuOpen()) return true;
        auto const now = std::chrono::steady_clock::now();
        int x = 0, y = 0, width = 0, height = 0;
        if (now - *clicked > std::chrono::seconds(30) && shown->GetMenuBar() != nullptr &&
            x11test::MenuTitleOnScreen(shown->GetMenuBar()->GetHandle(), index, x, y, width, height)) {
            *clicked = now;
            XdoTool("mousemove " + std::to_string(x + width / 2) + " " + std::to_string(y + height / 2) + " click 1");
        }
        return false;
    };
}

// The shown dialog of that class on the screen and active: the window
// manager is asked to activate it (again every two seconds) until it is.
template <class Dialog> std::function<bool()> ActiveOnScreen() {
    auto asked = std::make_shared<std::chrono::steady_clock::time_point>();
    return [asked] {
        Dialog* dialog = Shown<Dialog>();
        if (dialog == nullptr || !x11test::IsOnScreen(dialog->GetHandle())) return false;
        if (dialog->IsActive()) return true;
        auto const now = std::chrono::steady_clock::now();
        if (now - *asked > std::chrono::seconds(2)) {
            *asked = now;
            XdoTool("windowactivate --sync " + std::to_string(XWindowOf(dialog)));
        }
        return false;
    };
}

template <class Dialog>
void CWalk::AddMenuEscapeSteps(std::string const& what, std::string const& stop, std::function<bool(Dialog*)> kept) {
    auto shown = [] { return Shown<Dialog>(); };
    WaitFor("the " + what + " takes clicks", ActiveOnScreen<Dialog>());
    Settle();
    // The Format menu, the bar's second.
    WaitFor("the " + what + "'s Format menu", OpenMenuByClick(shown, 1));
    Stop(stop + "-open");
    Do("Escape in the menu", [] { XdoTool("key Escape"); });
    WaitFor("the " + what + "'s menu closed", [] {
        Dialog* dialog = Shown<Dialog>();
        return dialog == nullptr || !dialog->IsMenuOpen();
    });
    Settle();
    Stop(stop + "-escaped");
    Do("the " + what + " as it was", [what, kept] {
        Dialog* dialog = Shown<Dialog>();
        if (dialog == nullptr) Finding("Escape in the " + what + "'s menu closed the " + what);
        else if (!kept(dialog)) Finding("Escape in the " + what + "'s menu lost its change");
        if (dialog != nullptr) XdoTool("key Escape");
    });
    WaitFor("the " + what + " cancelled by Escape", [] { return Shown<Dialog>() == nullptr; });
}

void CWalk::AddTextMenuEscapeSteps() {
    std::string const text = "Kept through the menu";
    Do("the text editor for its menu", [this] {
        m_elements = ElementCount();
        Command(Frame(), graphics::components::ID_EDITOR_ADD_TEXT);
    });
    WaitFor("text dialog for its menu", ActiveOnScreen<graphics::components::CEditTextDialog>());
    Settle();
    Do("type into it", [text] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        GiveKeyboard(dialog);
        XdoTool("type --delay 10 '" + text + "'");
    });
    // The text, whatever empty lines the new text's paragraphs give it.
    auto typed = [text](graphics::components::CEditTextDialog* dialog) {
        return U(dialog->GetEditor()->GetValue().Strip(wxString::both)) == text;
    };
    WaitFor("the text typed", [typed] {
        auto* dialog = Shown<graphics::components::CEditTextDialog>();
        return dialog == nullptr || typed(dialog);
    });
    AddMenuEscapeSteps<graphics::components::CEditTextDialog>("text editor", "81-text-menu-escape", typed);
    Do("no text inserted", [this] {
        if (ElementCount() != m_elements) Finding("the text editor cancelled by Escape inserted a text");
    });
}

void CWalk::AddTableMenuEscapeSteps() {
    auto rows = std::make_shared<int>(0);
    Do("the table editor for its menu", [rows] {
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (editor == nullptr || table == nullptr) {
            Finding("no table to edit");
            return;
        }
        *rows = table->GetRowCount();
        editor->ClearSelections(false);
        editor->AddSelection(table, true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    WaitFor("table dialog for its menu", ActiveOnScreen<graphics::components::CEditTableDialog>());
    Do("add a row", [] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        Command(dialog, graphics::components::CEditTableDialog::ID_ADD_ROWS);
    });
    WaitFor("the row added", [rows] {
        auto* dialog = Shown<graphics::components::CEditTableDialog>();
        return dialog == nullptr || dialog->GetTableCtrl()->GetTable()->GetRowCount() == *rows + 1;
    });
    AddMenuEscapeSteps<graphics::components::CEditTableDialog>(
        "table editor", "82-table-menu-escape", [rows](graphics::components::CEditTableDialog* dialog) {
            return dialog->GetTableCtrl()->GetTable()->GetRowCount() == *rows + 1;
        });
    Do("the table as it was", [rows] {
        auto* table = dynamic_cast<graphics::CGraphicTable*>(LastElement().get());
        if (table == nullptr || table->GetRowCount() != *rows)
            Finding("the table editor cancelled by Escape changed the table");
    });
}

// The page's first image element.
graphics::CGraphicImage* FirstImage() {
    slv::CEditorPanel* page = EditorPage();
    if (page == nullptr || page->GetEditor() == nullptr) return nullptr;
    zuvo::P<graphics::CGraphicDocument> document = page->GetEditor()->GetGraphicDocument();
    for (int i = 0; document && i < document->GetItemCount(); ++i)
        if (auto* image = dynamic_cast<graphics::CGraphicImage*>(document->GetItem(i).get())) return image;
    return nullptr;
}

void CWalk::AddRefusedPictureSteps() {
    std::string const path = (std::filesystem::current_path() / "photo.webp").string();
    auto before = std::make_shared<wxBitmap const*>(nullptr);
    Do("a new picture for the image", [this, path, before] {
        // The start of a WebP picture, which the program does not read.
        std::ofstream(path, std::ios::binary) << std::string("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20);
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        CEditor* editor = EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr;
        graphics::CGraphicImage* image = FirstImage();
        if (editor == nullptr || image == nullptr) {
            Finding("no image to give a new picture");
            return;
        }
        *before = image->GetBitmap();
        editor->ClearSelections(false);
        editor->AddSelection(image, true);
        Command(Frame(), graphics::components::ID_EDITOR_EDIT);
    });
    WaitFor("the picture's file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Do("all files", [this] {
        // The first filter shows the kinds the program reads; the user picks
        // "All files" to see the WebP picture.
        if (m_fileChooser.shown == nullptr) return;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        if (g_slist_length(filters) > 1)
            gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, 1)));
        g_slist_free(filters);
    });
    AddChosenAndOpenSteps("photo.webp", path);
    WaitFor("the box about photo.webp", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("83-picture-refused");
    Do("check and close the box", [this, path] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find("The image could'nt be loaded.") == std::string::npos ||
            text.find("\"" + path + "\" is no picture the program can read (PNG, JPEG, GIF, BMP or TIFF).") ==
                std::string::npos)
            Finding("the box does not name the refused picture with why: " + text);
        if (m_boxes.open != nullptr) gtk_dialog_response(GTK_DIALOG(m_boxes.open->GetHandle()), GTK_RESPONSE_OK);
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the image as it was", [this, before] {
        if (m_boxes.seen.size() != 1) Finding(std::to_string(m_boxes.seen.size()) + " boxes about the picture");
        m_boxes.expected = 0;
        graphics::CGraphicImage* image = FirstImage();
        if (image == nullptr || image->GetBitmap() != *before) Finding("the refused picture changed the image");
    });
}

// The frame with the window manager's border lies in the display's work area,
// and every control shown in it on the display.
void CheckWithinScreen(wxTopLevelWindow* frame) {
    wxRect const area = wxGetClientDisplayRect();
    GdkWindow* window = gtk_widget_get_window(frame->GetHandle());
    GdkRectangle outer = {0, 0, 0, 0};
    if (window != nullptr) gdk_window_get_frame_extents(window, &outer);
    wxRect const framed(outer.x, outer.y, outer.width, outer.height);
    if (framed.IsEmpty() || !area.Contains(framed))
        Finding("the window with its border lies at " + RectText(framed) + ", not within the screen's " +
                RectText(area) + (frame->IsMaximized() ? " (maximised)" : ""));
    wxRect const screen(wxPoint(0, 0), wxGetDisplaySize());
    std::function<void(wxWindow*)> check = [&](wxWindow* control) {
        if (!control->IsShownOnScreen()) return;
        wxRect const rect = control->GetScreenRect();
        if (!rect.IsEmpty() && !screen.Contains(rect))
            Finding(Describe(control) + " lies at " + RectText(rect) + ", out of the screen");
        // What scrolls may lie beyond its window.
        if (dynamic_cast<wxScrollHelper*>(control) != nullptr) return;
        for (wxWindow* child : control->GetChildren())
            if (!child->IsTopLevel()) check(child);
    };
    for (wxWindow* child : frame->GetChildren())
        if (!child->IsTopLevel()) check(child);
}

void CWalk::AddScreenFitSteps() {
    auto frame = [] { return ShownEditor<slv::CThemeFrame>(); };
    // The window manager's border is known once it framed the window; the
    // frame is fitted to the screen then.
    WaitFor("the theme editor framed", [frame] {
        return frame() == nullptr || graphics::components::KnowsFrameExtents(frame());
    });
    Settle();
    Do("the theme editor within the screen", [frame] {
        Note("note screen " + RectText(wxGetClientDisplayRect()));
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    Do("maximise", [frame] {
        if (slv::CThemeFrame* shown = frame()) shown->Maximize(true);
    });
    WaitFor("maximised", [frame] { return frame() == nullptr || frame()->IsMaximized(); });
    Stop("84-theme-editor-maximised");
    Do("the maximised theme editor within the screen", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    // An item page: its canvas with its scroll bars.
    Do("to an item page", [frame] {
        if (slv::CThemeFrame* shown = frame()) Deliver([shown] { shown->GetNotebook()->SetSelection(1); });
    });
    WaitFor("the item page", [frame] { return frame() == nullptr || frame()->GetCurrentEditor() != nullptr; });
    Stop("85-theme-editor-maximised-item");
    Do("the maximised item page within the screen", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
    Do("back to the general page, not maximised", [frame] {
        if (slv::CThemeFrame* shown = frame()) {
            shown->Maximize(false);
            Deliver([shown] { shown->GetNotebook()->SetSelection(0); });
        }
    });
    WaitFor("not maximised", [frame] {
        return frame() == nullptr || (!frame()->IsMaximized() && frame()->GetNotebook()->GetSelection() == 0);
    });
    Settle();
    Do("the theme editor within the screen again", [frame] {
        if (slv::CThemeFrame* shown = frame()) CheckWithinScreen(shown);
    });
}

// ---------------------------------------------------------------- printing

std::filesystem::path PrintOutput(char const* name) {
    return std::filesystem::current_path() / name;
}

bool IsFilled(std::filesystem::path const& file) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored) && std::filesystem::file_size(file, ignored) > 0;
}

// The print job of the first sheet has ended (its button is enabled again)
// with the file written. The printer adjustment that comes first is
// confirmed.
bool PrintEnded(std::filesystem::path const& file) {
    if (auto* adjustment = Shown<slv::CPrintoutCorrectionDialog>()) {
        if (adjustment->IsModal()) adjustment->EndModal(wxID_OK);
        return false;
    }
    std::vector<wxButton*> const& buttons = Wizard()->GetPrintPage()->GetPrintButtons();
    return !buttons.empty() && buttons.front()->IsEnabled() && IsFilled(file);
}

// Two prints of the first sheet in one session, both through GTK's print
// dialog: the first to a file of the user's name, the second as its dialog
// offers, which is the first's choice.
void CWalk::AddPrintSteps() {
    std::filesystem::path const file = PrintOutput("walk-print.pdf");
    std::filesystem::path const first = PrintOutput("walk-print-first.pdf");
    std::string const uri = "file://" + file.string();
    Do("print the first sheet", [file, first] {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        std::filesystem::remove(first, ignored);
        Command(Wizard()->GetPrintPage(), slv::CPrintPanel::ID_PRINT_SHEET_FIRST);
    });
    WaitFor("print dialog", [] { return printtest::ShownPrintDialog() != nullptr; });
    // A step that timed out leaves the walk going on without the dialog.
    Do("print to a file", [uri] {
        if (GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog()) printtest::ChooseFile(dialog, uri, 1);
    });
    WaitFor("file printer chosen", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && printtest::SelectedPrinter(dialog) == "Print to File";
    });
    Stop("60-print-dialog");
    Do("print", [] {
        if (GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog()) printtest::AnswerDialog(dialog, true);
    });
    WaitFor("printer adjustment", [] { return Shown<slv::CPrintoutCorrectionDialog>() != nullptr; });
    Stop("61-print-adjustment");
    WaitFor("printed", [file] { return PrintEnded(file); });
    Do("keep the first print", [file, first] {
        std::error_code failed;
        std::filesystem::rename(file, first, failed);
        if (failed) Finding("the first print " + file.string() + " cannot be moved: " + failed.message());
    });

    Do("print the first sheet again", [] { Command(Wizard()->GetPrintPage(), slv::CPrintPanel::ID_PRINT_SHEET_FIRST); });
    WaitFor("print dialog with its printer", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && !printtest::SelectedPrinter(dialog).empty();
    });
    Stop("62-print-dialog-again");
    Do("check what it offers", [uri] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        if (dialog == nullptr) return;
        printtest::SPrintDialogOffer const offer = printtest::OfferOf(dialog);
        if (offer.printer != "Print to File") Finding("the second print dialog offers the printer '" + offer.printer + "'");
        if (offer.outputUri != uri) Finding("the second print dialog offers the file '" + offer.outputUri + "'");
        printtest::AnswerDialog(dialog, true);
    });
    WaitFor("printed again", [file] { return PrintEnded(file); });
    Do("both prints", [file, first] {
        for (std::filesystem::path const& print : {first, file})
            if (!IsFilled(print)) Finding("no print in " + print.string());
    });
}

// ---------------------------------------------------------------- the keyboard on the pages

// The deepest window under root whose widget is, or holds, the GTK widget.
wxWindow* WindowOfWidget(wxWindow* root, GtkWidget* widget) {
    GtkWidget* own = root != nullptr ? root->GetHandle() : nullptr;
    if (own == nullptr || widget == nullptr || (own != widget && !gtk_widget_is_ancestor(widget, own))) return nullptr;
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (wxWindow* found = WindowOfWidget(child, widget)) return found;
    }
    return root;
}

// GTK's keyboard focus in the main window.
GtkWidget* MainFocus() {
    wxFrame* frame = Frame();
    return frame != nullptr ? gtk_window_get_focus(GTK_WINDOW(frame->GetHandle())) : nullptr;
}

std::string FocusText(GtkWidget* focus) {
    if (focus == nullptr) return "nothing";
    std::string text = G_OBJECT_TYPE_NAME(focus);
    if (!gtk_widget_get_mapped(focus)) text += " (not drawn)";
    if (wxWindow* window = WindowOfWidget(Frame(), focus)) text += " of " + Describe(window);
    return text;
}

// Whether the keyboard is in the window or a control inside it.
bool FocusIn(wxWindow* window) {
    GtkWidget* focus = MainFocus();
    GtkWidget* own = window != nullptr ? window->GetHandle() : nullptr;
    return focus != nullptr && own != nullptr && (focus == own || gtk_widget_is_ancestor(focus, own));
}

// After a change of page the keyboard is in a drawn control of the page now
// shown: a focus on a control that is not drawn takes every key (with a GTK
// critical each) and gives the user a dead keyboard.
void CheckKeyboardOnPage(std::string const& what) {
    GtkWidget* focus = MainFocus();
    if (focus == nullptr || !gtk_widget_get_mapped(focus))
        Finding(what + ": the keyboard is on " + FocusText(focus));
    else if (!FocusIn(Wizard()->GetCurrentWizardPage()))
        Finding(what + ": the keyboard is on " + FocusText(focus) + ", outside the page shown");
}

// The pixels of a part of the screen, row by row.
std::vector<unsigned char> ScreenPixels(wxRect const& rect) {
    std::vector<unsigned char> pixels;
    if (rect.IsEmpty()) return pixels;
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y, rect.width,
                                                 rect.height);
    if (shot == nullptr) return pixels;
    int const stride = gdk_pixbuf_get_rowstride(shot);
    int const row = rect.width * gdk_pixbuf_get_n_channels(shot);
    guchar const* data = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < rect.height; ++y) pixels.insert(pixels.end(), data + y * stride, data + y * stride + row);
    g_object_unref(shot);
    return pixels;
}

// Whether anything differs between two shots of the screen part `whole`
// inside its part `part`.
bool Differs(std::vector<unsigned char> const& one, std::vector<unsigned char> const& other, wxRect const& whole,
             wxRect part) {
    part.Intersect(whole);
    if (one.size() != other.size() || one.empty() || part.IsEmpty()) return false;
    size_t const channels = one.size() / (static_cast<size_t>(whole.width) * whole.height);
    for (int y = part.y; y < part.GetBottom() + 1; ++y) {
        size_t const start = ((y - whole.y) * static_cast<size_t>(whole.width) + (part.x - whole.x)) * channels;
        if (!std::equal(one.begin() + start, one.begin() + start + part.width * channels, other.begin() + start))
            return true;
    }
    return false;
}

// One Tab after another round the editor page: where each lands, and
// whether the screen changed there.
struct STabRound {
    std::vector<GtkWidget*> seen;
    std::vector<unsigned char> before;
    GtkWidget* from = nullptr;
    wxRect frame;
    std::chrono::steady_clock::time_point pressedAt;
    // The window's drawings when a drawing after the move was asked; -1
    // before that.
    int drawsAsked = -1;
    bool pressed = false;
    bool themes = false;
};

// The index of the first editor page, -1 when there is none.
int FirstEditorPage() {
    return PageIndexOf(
        [](slv::CWizard::CWizardPageInfo* info) { return dynamic_cast<slv::CEditorPanel*>(info->page) != nullptr; });
}

int const MostTabs = 40;
// The time a key has at most to move the keyboard and show where it went
// before it is taken as lost and pressed again: long, as a key pressed again
// while the first is still on its way moves twice.
bool InTabTime(std::chrono::steady_clock::time_point pressed) {
    return std::chrono::steady_clock::now() - pressed < std::chrono::seconds(120);
}

void CWalk::AddTabIntoSteps(std::string const& what, std::function<wxWindow*()> window) {
    // Tabs sent, the keyboard's place before the last one, when it was sent.
    struct STabs {
        int count = 0;
        GtkWidget* before = nullptr;
        std::chrono::steady_clock::time_point pressedAt;
        std::chrono::steady_clock::time_point firstAt;
    };
    auto tabs = std::make_shared<STabs>();
    Do("the main window has the keyboard", [tabs] {
        *tabs = STabs();
        GiveKeyboard(Frame());
    });
    Settle();
    WaitFor("Tab into " + what, [this, tabs, window, what] {
        if (FocusIn(window())) return true;
        if (tabs->count > 0 && std::chrono::steady_clock::now() - tabs->firstAt > 2 * StepCeiling()) {
            Finding(std::to_string(tabs->count) + " Tabs in twice a step's time do not reach " + what);
            return true;
        }
        GtkWidget* focus = MainFocus();
        // The next Tab only once the last one has moved the keyboard.
        if (tabs->count > 0 && focus == tabs->before && InTabTime(tabs->pressedAt)) return false;
        // Each Tab has the step's time anew.
        m_started = std::chrono::steady_clock::now();
        if (++tabs->count > MostTabs) {
            Finding(std::to_string(MostTabs) + " Tabs do not reach " + what);
            return true;
        }
        tabs->before = focus;
        tabs->pressedAt = std::chrono::steady_clock::now();
        if (tabs->count == 1) tabs->firstAt = tabs->pressedAt;
        XdoTool("key Tab");
        return false;
    });
}

void CWalk::AddOpenByKeyboardSteps(std::string const& file) {
    Do("Ctrl+O", [this] {
        m_fileChooser.shown = nullptr;
        XdoTool("key ctrl+o");
    });
    WaitFor("the file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    Do("type the name of " + file, [this, file] {
        GiveKeyboard(m_fileChooser.shown);
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + file + "'");
    });
    Settle();
    Do("open it", [] { XdoTool("key Return"); });
}

void CWalk::AddKeysWorkSteps(std::string const& what) {
    auto focus = std::make_shared<GtkWidget*>(nullptr);
    Do("the keyboard " + what, [what, focus] {
        CheckKeyboardOnPage(what);
        *focus = MainFocus();
        XdoTool("key Tab");
    });
    WaitFor("Tab went on " + what, [focus] {
        GtkWidget* now = MainFocus();
        return now != nullptr && now != *focus && gtk_widget_get_mapped(now);
    });
    Do("F10 " + what, [this] {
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
        for (int i = 0; i < menu->GetItemCount(); ++i)
            if (menu->GetItem(i)->GetId() == slv::CWhatNextPanel::ID_SAVE_TEMPLATE) entry = menu->GetItem(i);
        if (!entry) {
            Finding("What next has no Save as template");
            return;
        }
        wxRect const rect = entry->GetCachedRect();
        wxPoint const at = menu->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        m_fileChooser.shown = nullptr;
        GiveKeyboard(Frame());
        XdoTool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                " click --repeat 2 --delay 300 1");
    });
    WaitFor("the template's file chooser",
            [this] { return m_fileChooser.shown != nullptr && XWindowOf(m_fileChooser.shown) != 0; });
    Settle();
    Do("type a name", [this] {
        if (m_fileChooser.shown != nullptr) XdoTool("type --delay 20 walk");
    });
    Settle();
    Stop("53-save-template-double-click");
    Do("the name field took it", [this] {
        if (m_fileChooser.shown == nullptr) return;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(m_fileChooser.shown->GetHandle());
        gchar* name = gtk_file_chooser_get_current_name(chooser);
        std::string const typed = name != nullptr ? name : "";
        g_free(name);
        if (typed != "walk.slvtpl")
            Finding("typed into the template's file chooser, its name field holds '" + typed + "'");
        gtk_dialog_response(GTK_DIALOG(m_fileChooser.shown->GetHandle()), GTK_RESPONSE_CANCEL);
    });
    WaitFor("the template's file chooser closed", [this] { return m_fileChooser.shown == nullptr; });
    Settle();
}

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
        if (r.drawsAsked < 0) {
            r.drawsAsked = DrawsOf(top);
            gtk_widget_queue_draw(top);
            return false;
        }
        if (DrawsOf(top) <= r.drawsAsked && InTabTime(r.pressedAt)) return false;
        gdk_display_sync(gdk_display_get_default());
        wxWindow* window = WindowOfWidget(Frame(), focus);
        std::string const which = "Tab " + std::to_string(r.seen.size() + 1);
        if (focus == nullptr || !gtk_widget_get_mapped(focus) || window == nullptr) {
            Finding(which + " on the editor page puts the keyboard on " + FocusText(focus));
        } else if (!Differs(r.before, ScreenPixels(r.frame), r.frame, window->GetScreenRect().Inflate(3))) {
            if (InTabTime(r.pressedAt)) {
                r.drawsAsked = -1;
                return false;
            }
            std::string why;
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
        if (r.seen.size() > 1 && focus == r.seen.front()) return true;
        if (r.seen.size() < static_cast<size_t>(MostTabs)) return false;
        Finding(std::to_string(MostTabs) + " Tabs do not come back to " + FocusText(r.seen.front()));
        return true;
    });
    Do("the themes list was on the way", [round] {
        if (!round->themes) Finding("Tab round the editor page does not reach the themes list");
    });
    Stop("54-editor-keyboard");

    // A theme by the keyboard: the arrows choose, Return applies.
    auto chosen = std::make_shared<long>(-1);
    Do("a theme by the keyboard", [] { CurrentStop() = "55-theme-by-keyboard"; });
    AddTabIntoSteps("the themes list", [] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        return page != nullptr ? static_cast<wxWindow*>(page->GetThemeList()) : nullptr;
    });
    Do("Down in the themes list", [] { XdoTool("key Down"); });
    Settle();
    Do("a theme chosen", [chosen] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        *chosen = page != nullptr ? page->GetThemeList()->GetFirstSelected() : -1;
        if (*chosen < 0) Finding("Down in the themes list chooses no theme");
        else XdoTool("key Return");
    });
    WaitFor("the theme applied", [chosen] {
        auto* page = dynamic_cast<slv::CEditorPanelItem*>(EditorPage());
        return *chosen < 0 || (page != nullptr && page->GetThemeList()->GetCheckedRow() == *chosen);
    });
    Settle();
    Stop("55-theme-by-keyboard");
    AddKeysWorkSteps("on the editor page after the theme");
}

void CWalk::AddOpenFromEditorSteps() {
    std::string const project = (std::filesystem::current_path() / "walk-project.slvprj").string();
    std::string const other = (std::filesystem::current_path() / "no-project-either.slvprj").string();
    Do("keep the design as a project", [project] {
        CurrentStop() = "56-open-from-editor";
        if (!Wizard()->SaveProjectFile(wxFileName(wxString::FromUTF8(project))))
            Finding("the walk's project was not saved as " + project);
    });
    AddTabIntoSteps("the editor", [] { return EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr; });
    AddOpenByKeyboardSteps(project);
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
        std::ofstream(other) << "This is no project either.\n";
        int const index = FirstEditorPage();
        m_editorPageIndex = index;
        if (index >= 0) Deliver([index] { Wizard()->SetCurrentPage(index, false); });
        else Finding("the opened project has no editor page");
    });
    WaitFor("the editor page again", [] { return EditorPage() != nullptr && EditorPage()->IsShownOnScreen(); });
    Do("note the page", [this, before] {
        *before = {EditorPage(), EditorPage()->GetEditor()->GetGraphicDocument().get()};
        Wizard()->GetProject()->SetModified(false);
        m_boxes.expected = 1;
        m_boxes.seen.clear();
    });
    AddTabIntoSteps("the editor", [] { return EditorPage() != nullptr ? EditorPage()->GetEditor() : nullptr; });
    AddOpenByKeyboardSteps(other);
    WaitFor("the box about the file", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("57-no-project-from-editor");
    Do("close the box with Return", [this, other] {
        std::string const text = m_boxes.seen.empty() ? std::string() : m_boxes.seen.back();
        if (text.find(other) == std::string::npos || text.find("cannot be opened as a project") == std::string::npos)
            Finding("the box does not say that the file is no project: " + text);
        XdoTool("key Return");
    });
    WaitFor("the box closed", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the editor page as it was", [this, before] {
        m_boxes.expected = 0;
        if (Wizard()->GetCurrentPage() != m_editorPageIndex || EditorPage() != before->first)
            Finding("after the file that is no project the page " + std::to_string(Wizard()->GetCurrentPage()) +
                    " is shown, not the editor page " + std::to_string(m_editorPageIndex));
        else if (EditorPage()->GetEditor()->GetGraphicDocument().get() != before->second)
            Finding("after the file that is no project the editor shows another design");
    });
    AddKeysWorkSteps("after a file that is no project, opened from the editor page");
}

// ---------------------------------------------------------------- the whole job by the keyboard

// Mouse buttons and wheels GTK has seen in any window of the program.
int& MouseEvents() {
    static int count = 0;
    return count;
}

gboolean CountMouseEvent(GSignalInvocationHint*, guint, GValue const*, gpointer) {
    ++MouseEvents();
    return TRUE;
}

void WatchTheMouse() {
    g_type_class_ref(GTK_TYPE_WIDGET);
    for (char const* signal : {"button-press-event", "button-release-event", "scroll-event"})
        g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, CountMouseEvent, nullptr, nullptr);
}

// GTK's keyboard focus in the window's top-level window.
GtkWidget* KeyboardOf(wxWindow* window) {
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) ? gtk_window_get_focus(GTK_WINDOW(widget)) : nullptr;
}

// Whether the keyboard is on a drawn control in the window (or the window).
bool KeyboardIn(wxWindow* window) {
    GtkWidget* focus = KeyboardOf(window);
    GtkWidget* own = window != nullptr ? window->GetHandle() : nullptr;
    return focus != nullptr && own != nullptr && gtk_widget_get_mapped(focus) &&
           (focus == own || gtk_widget_is_ancestor(focus, own));
}

// A GTK label without its mnemonic marks ("_Cancel" shows as "Cancel").
std::string TextOfLabel(char const* label) {
    std::string text;
    for (char const* c = label != nullptr ? label : ""; *c != '\0'; ++c)
        if (*c != '_') text += *c;
    return text;
}

wxWindow* NamedIn(wxWindow* parent, char const* name) {
    return parent != nullptr ? parent->FindWindow(XRCID(name)) : nullptr;
}

slv::CContentPanel* ContentPage() {
    return Wizard()->GetCurrentWizardPage() == Wizard()->GetContentPage() ? Wizard()->GetContentPage() : nullptr;
}

// The control of the list of targets that has the keyboard lies in the
// list's view whole.
void CheckTargetInView() {
    slv::CTargetPanel* page = Wizard()->GetTargetPage();
    auto* list = dynamic_cast<wxScrolledWindow*>(NamedIn(page, "TargetsScroll"));
    wxWindow* focused = WindowOfWidget(Frame(), MainFocus());
    if (list == nullptr || focused == nullptr || !list->IsDescendant(focused)) return;
    wxRect const view(list->ClientToScreen(wxPoint(0, 0)), list->GetClientSize());
    if (!view.Contains(focused->GetScreenRect()))
        Finding("the keyboard is on " + Describe(focused) + " at " + RectText(focused->GetScreenRect()) +
                ", out of the list's view " + RectText(view));
}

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
        if (reached()) return true;
        // Each press that moves the keyboard starts the step's time again:
        // presses that keep moving it elsewhere end after twice its time.
        if (keys->count > 0 && std::chrono::steady_clock::now() - keys->firstAt > 2 * StepCeiling()) {
            Finding(std::to_string(keys->count) + " presses of " + key + " in twice a step's time do not reach " +
                    what);
            return true;
        }
        GtkWidget* focus = focusOf();
        if (keys->count > 0 && focus == keys->before && InTabTime(keys->pressedAt)) return false;
        m_started = std::chrono::steady_clock::now();
        if (++keys->count > MostTabs) {
            Finding(std::to_string(MostTabs) + " presses of " + key + " do not reach " + what);
            return true;
        }
        keys->before = focus;
        keys->pressedAt = std::chrono::steady_clock::now();
        if (keys->count == 1) keys->firstAt = keys->pressedAt;
        XdoTool("key --clearmodifiers " + key);
        return false;
    });
}

void CWalk::AddKeyForSteps(std::string const& what, std::string const& key, std::function<bool()> reached) {
    auto pressed = std::make_shared<std::chrono::steady_clock::time_point>();
    Do("start " + what, [pressed] { *pressed = std::chrono::steady_clock::time_point(); });
    WaitFor(what, [pressed, key, reached] {
        if (reached()) return true;
        auto const now = std::chrono::steady_clock::now();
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
        XdoTool("key --clearmodifiers ctrl+l");
        XdoTool("type --delay 10 '" + path + "'");
    });
    Settle();
    Do("Return in the file chooser", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the file chooser closed", [this] { return m_fileChooser.shown == nullptr; });
}

void CWalk::AddKeyboardOnPageSteps(std::string const& what, std::function<wxWindow*()> control) {
    Settle();
    Do("the keyboard " + what, [what, control] {
        CheckKeyboardOnPage(what);
        wxWindow* wanted = control ? control() : nullptr;
        if (control && (wanted == nullptr || !KeyboardIn(wanted)))
            Finding(what + ": the keyboard is on " + FocusText(MainFocus()) + ", not on " +
                    (wanted != nullptr ? Describe(wanted) : std::string("the page's first control")));
    });
}

void CWalk::BuildKeyboardSteps() {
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
        WatchTheMouse();
        Frame()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
            m_menuOpened = true;
            e.Skip();
        });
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
        return KeyboardIn(NamedIn(Wizard()->GetTargetPage(), "PrintPrinterRadioButton")) ||
               KeyboardIn(NamedIn(Wizard()->GetTargetPage(), "PrintOthersRadioButton"));
    });
    Stop("k02-targets-last-row");
    AddKeyUntilSteps("Tab to Next", "Tab", frame, [next] { return KeyboardIn(next()); });
    Do("Return on Next", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the content page", [] { return ContentPage() != nullptr && ContentPage()->IsShownOnScreen(); });
    AddKeyboardOnPageSteps("on the content page after Return on Next",
                           [] { return NamedIn(Wizard()->GetContentPage(), "TitleTextCtrl"); });
    Stop("k03-content");

    // The title, and two tracks through "New Row" by its letter.
    Do("the title", [] {
        XdoTool("key --clearmodifiers ctrl+a");
        XdoTool("type --delay 10 'Midnight Sessions'");
    });
    char const* const tracks[][3] = {{"Midnight Train", "The Walkers", "3:20"},
                                     {"Harbour Lights", "The Walkers", "4:05"}};
    for (int t = 0; t < 2; ++t) {
        std::string const number = std::to_string(t + 1);
        Do("Alt+W on New Row " + number, [] { XdoTool("key --clearmodifiers alt+w"); });
        WaitFor("row " + number, [t] {
            slv::CContentPanel* page = ContentPage();
            return page == nullptr ||
                   (page->GetGrid()->GetNumberRows() == t + 1 && page->GetGrid()->IsCellEditControlShown());
        });
        Settle();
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
    WaitFor("the Tab moved the keyboard", [beforeTab] { return MainFocus() != *beforeTab; });
    Do("the Tab stayed on the page", [] {
        if (KeyboardIn(Wizard()->GetQuitButton())) Finding("one Tab after the page change reaches Quit");
        else CheckKeyboardOnPage("one Tab after the page change");
    });
    AddKeyUntilSteps("Tab to Quit", "Tab", frame, [] { return KeyboardIn(Wizard()->GetQuitButton()); });
    Do("Space on Quit", [this] {
        m_boxes.expected = 1;
        m_boxes.seen.clear();
        XdoTool("key --clearmodifiers space");
    });
    WaitFor("the save question", [this] { return m_boxes.open != nullptr && XWindowOf(m_boxes.open) != 0; });
    Stop("k06-save-question");
    Do("Return in the save question", [this] {
        GtkWidget* box = m_boxes.open->GetHandle();
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(box));
        GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        if (focus == nullptr || focus != cancel)
            Finding("the save question has the keyboard on " +
                    std::string(focus != nullptr && GTK_IS_BUTTON(focus)
                                    ? "'" + TextOfLabel(gtk_button_get_label(GTK_BUTTON(focus))) + "'"
                                    : (focus != nullptr ? G_OBJECT_TYPE_NAME(focus) : "nothing")) +
                    ", not on Cancel");
        XdoTool("key --clearmodifiers Return");
    });
    WaitFor("the save question answered", [this] { return m_boxes.open == nullptr; });
    Settle();
    Do("the work kept", [this] {
        m_boxes.expected = 0;
        if (m_boxes.seen.size() != 1 || m_boxes.seen.back().find("have not been saved") == std::string::npos)
            Finding("Space on Quit did not ask the save question");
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
        m_elements = ElementCount();
        XdoTool("key --clearmodifiers ctrl+t");
    });
    WaitFor("the text editor", ActiveOnScreen<CEditTextDialog>());
    Settle();
    Do("type the text", [] { XdoTool("type --delay 10 'Midnight Sessions'"); });
    WaitFor("the text typed", [] {
        CEditTextDialog* dialog = Shown<CEditTextDialog>();
        return dialog == nullptr || U(dialog->GetEditor()->GetValue()).find("Midnight Sessions") != std::string::npos;
    });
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
        if (Shown<CEditTextDialog>() == nullptr) Finding("Escape in the text editor's menu closed the editor");
        XdoTool("key --clearmodifiers ctrl+Return");
    });
    WaitFor("the text landed",
            [this] { return Shown<CEditTextDialog>() == nullptr && ElementCount() == m_elements + 1; });
    AddKeyboardOnPageSteps("after the text editor", nullptr);
    Stop("k09-text");
    auto openings = std::make_shared<int>(0);
    Do("F1", [openings] {
        *openings = OpeningCount();
        XdoTool("key --clearmodifiers F1");
    });
    WaitFor("the editor's help", [openings] {
        if (OpeningCount() <= *openings) return false;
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
        m_elements = ElementCount();
        m_menuOpened = false;
        XdoTool("key --clearmodifiers alt+i");
    });
    WaitFor("the Insert menu", [this] { return m_menuOpened; });
    Settle();
    // Text, Circular Text, Image, Shape, Table, Table of Contents, Acquire.
    Do("down to Acquire > Image", [] {
        XdoTool("key --clearmodifiers --delay 60 Down Down Down Down Down Down Right");
    });
    Settle();
    Do("Return on Image", [] { XdoTool("key --clearmodifiers Return"); });
    WaitFor("the picture's dialog", ActiveOnScreen<slv::CAcquireImageDialog>());
    Settle();
    Do("Alt+F", [this] {
        m_fileChooser.shown = nullptr;
        XdoTool("key --clearmodifiers alt+f");
    });
    AddTypeIntoChooserSteps("the picture", picture);
    WaitFor("the picture taken", [] {
        slv::CAcquireImageDialog* dialog = Shown<slv::CAcquireImageDialog>();
        wxWindow* ready = NamedIn(dialog, "ReadyButton");
        return dialog == nullptr || (ready != nullptr && ready->IsEnabled());
    });
    Do("the keyboard in the picture's dialog", [] {
        slv::CAcquireImageDialog* dialog = Shown<slv::CAcquireImageDialog>();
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
        XdoTool("key --clearmodifiers ctrl+a");
        XdoTool("type --delay 10 '" + project + "'");
    });
    Settle();
    Do("Return in the save dialog", [] { XdoTool("key --clearmodifiers Return"); });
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
    WaitFor("opened again", [project] {
        return Shown<slv::CStatusFrame>() == nullptr && U(Wizard()->GetProject()->GetFileName()) == project &&
               Wizard()->GetCurrentPage() == 0;
    });
    AddKeyboardOnPageSteps("after the project opened",
                           [] { return NamedIn(Wizard()->GetTargetPage(), "DVDCheckbox"); });
    Stop("k12-opened-again");
    Do("the design came back", [] {
        zuvo::P<slv::CContent> content = Wizard()->GetProject()->GetContent();
        if (content->GetItemCount() != 2)
            Finding("the opened project has " + std::to_string(content->GetItemCount()) + " tracks");
    });

    // Page by page to the print page, by Next: Alt+N (round the buttons of
    // that letter) and Return.
    struct SToPrint {
        int from = -1;
        GtkWidget* before = nullptr;
        int presses = 0;
        std::chrono::steady_clock::time_point pressedAt;
    };
    auto toPrint = std::make_shared<SToPrint>();
    WaitFor("to the print page", [this, toPrint, next] {
        SToPrint& p = *toPrint;
        if (Wizard()->IsRebuilding()) return false;
        if (Wizard()->GetCurrentWizardPage() == Wizard()->GetPrintPage()) return true;
        if (p.from >= 0) {
            // Return was pressed: the next page, once it is shown.
            if (Wizard()->GetCurrentPage() == p.from && InTabTime(p.pressedAt)) return false;
            if (ProgramAtWork()) return false;
            m_started = std::chrono::steady_clock::now();
            CheckKeyboardOnPage("after Return on Next");
            if (KeyboardIn(next())) Finding("after Return on Next the keyboard stays on Next");
            p.from = -1;
            return false;
        }
        GtkWidget* focus = MainFocus();
        if (KeyboardIn(next())) {
            p.from = Wizard()->GetCurrentPage();
            p.pressedAt = std::chrono::steady_clock::now();
            XdoTool("key --clearmodifiers Return");
            return false;
        }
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
        return buttons.empty() ? nullptr : static_cast<wxWindow*>(buttons.front());
    });
    Stop("k13-print-page");

    // Print the first sheet: Return on its button; in GTK's dialog the
    // printer by its name and Return; the printer adjustment by Return.
    auto pdfs = std::make_shared<std::set<std::string>>();
    Do("Return on Print", [pdfs, home] {
        std::error_code ignored;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(home, ignored))
            if (entry.path().extension() == ".pdf") pdfs->insert(entry.path().string());
        XdoTool("key --clearmodifiers Return");
    });
    WaitFor("GTK's print dialog", [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr && x11test::IsOnScreen(GTK_WIDGET(dialog));
    });
    Settle();
    // Tab to the list of printers, Down to "Print to File", Return.
    auto const printFocus = [] {
        GtkPrintUnixDialog* dialog = printtest::ShownPrintDialog();
        return dialog != nullptr ? gtk_window_get_focus(GTK_WINDOW(dialog)) : nullptr;
    };
    AddKeyUntilSteps("Tab to the printers", "Tab", printFocus, [printFocus] {
        GtkWidget* focus = printFocus();
        return printtest::ShownPrintDialog() == nullptr || (focus != nullptr && GTK_IS_TREE_VIEW(focus));
    });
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
        if (auto* adjustment = Shown<slv::CPrintoutCorrectionDialog>())
            GiveKeyboard(adjustment);
        XdoTool("key --clearmodifiers Return");
    });
    auto pdf = std::make_shared<std::string>();
    WaitFor("the PDF", [pdfs, pdf, home] {
        if (Shown<slv::CPrintoutCorrectionDialog>() != nullptr) return false;
        std::vector<wxButton*> const& buttons = Wizard()->GetPrintPage()->GetPrintButtons();
        if (buttons.empty() || !buttons.front()->IsEnabled()) return false;
        std::error_code ignored;
        for (auto const& entry : std::filesystem::recursive_directory_iterator(home, ignored)) {
            if (entry.path().extension() != ".pdf" || pdfs->count(entry.path().string()) > 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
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
        if (MouseEvents() != 0) Finding(std::to_string(MouseEvents()) + " mouse events reached the program");
    });

    auto quitAt = std::make_shared<std::chrono::steady_clock::time_point>();
    Do("quit by Ctrl+Q", [this, quitAt] {
        Note("walk done");
        m_boxes.quitting = true;
        *quitAt = std::chrono::steady_clock::now();
        XdoTool("key --clearmodifiers ctrl+q");
    });
    // The main loop ends with the key; else the walk ends it.
    WaitFor("the end", [quitAt] {
        if (InTabTime(*quitAt)) return false;
        Finding("Ctrl+Q did not end the program");
        Deliver([] { Wizard()->QuitWizard(); });
        return true;
    });
}

// Starts the walk on the first idle time after the main window was made and
// ends it with that window.
class CStarter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (m_walk == nullptr && !m_done && event.GetEventType() == wxEVT_IDLE && wxTheApp != nullptr &&
            DesignerMode() && Shown<slv::CThemeFrame>() != nullptr) {
            m_frame = Shown<slv::CThemeFrame>();
            m_walk.reset(new CWalk());
        } else if (m_walk == nullptr && !m_done && event.GetEventType() == wxEVT_IDLE && wxTheApp != nullptr &&
                   !DesignerMode() && slv::CApp::getGlobalInstance()->GetWizard() != nullptr) {
            m_frame = Frame();
            m_walk.reset(new CWalk());
        } else if (m_walk != nullptr && event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == m_frame) {
            m_walk.reset();
            m_done = true;
        }
        return Event_Skip;
    }
    void End() { m_walk.reset(); }

private:
    std::unique_ptr<CWalk> m_walk;
    wxObject* m_frame = nullptr;
    bool m_done = false;
};

} // namespace

// GLib's messages as GLib prints them; a toolkit critical or warning also
// with the stack that logged it (the first few), for the test to show.
void LogWithStack(gchar const* domain, GLogLevelFlags level, gchar const* message, gpointer data) {
    g_log_default_handler(domain, level, message, data);
    static int stacks = 0;
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) == 0 || stacks >= 3) return;
    ++stacks;
    std::fprintf(stderr, "walk stack at a toolkit complaint after stop %s:\n", CurrentStop().c_str());
    PrintStack();
}

int main(int argc, char** argv) {
    Note("start");
    g_log_set_default_handler(&LogWithStack, nullptr);
    StartStallWatch();
    CStarter starter;
    wxEvtHandler::AddFilter(&starter);
    std::wstring const line = slv::JoinArguments(argc, argv);
    int const status = DesignerMode() ? SLV_StartVedizEviruruv(line.c_str()) : SLV_StartSleeveForge(line.c_str());
    wxEvtHandler::RemoveFilter(&starter);
    starter.End();
    Note("end " + std::to_string(status));
    return status;
}
