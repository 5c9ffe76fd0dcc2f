// What the walker's files share: the report and the checks made at each stop,
// how the walk drives the program (actions through the event loop, keys by
// xdotool), the hooks that answer its dialogs, and the walk itself, a list of
// steps that each file adds to by subject.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/colordlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include "graphics/elements/GraphicElement.h"
#include "slv/wizard/StandAloneWizard.h"
#include "support/x11_windows.h"

namespace slv {
class CEditorPanel;
}

namespace walk {

// ---------------------------------------------------------------- the report and the checks (checks.cpp)

std::string U(wxString const& text);
std::string Env(char const* name);
std::string& CurrentStop();
void Note(std::string const& line);
void Finding(std::string const& text);
std::string SizeText(wxSize const& size);
void CheckText(wxString const& text, std::string const& what);
std::string Describe(wxWindow* window);
bool ShipsGraphics();
void Inspect();
wxImage Shot();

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

// ---------------------------------------------------------------- editor windows on the screen (checks.cpp)

// Where a shown top-level window lies on the screen, as the X server has it
// (its client area), and its tool bar: how wide it is, how wide it needs to
// be, and how many of its items GTK put behind the overflow arrow.
struct SWindowLook {
    wxRect screen;
    int barWidth = 0;
    int barNeeds = 0;
    int hiddenTools = 0;
};

wxRect RealScreenRect(wxWindow* top);
SWindowLook LookOf(wxFrame* frame);
std::string RectText(wxRect const& rect);
void CheckToolsInView(SWindowLook const& look, std::string const& what);
void CheckCentred(wxRect const& window, std::string const& what);

// ---------------------------------------------------------------- contrast (contrast.cpp)

GtkToolbar* FindGtkToolbar(GtkWidget* widget);
void CheckContrast(wxImage const& shot);

// ---------------------------------------------------------------- driving the program (driving.cpp)

unsigned long XWindowOf(wxWindow* window);
bool XdoTool(std::string const& arguments);
void GiveKeyboard(wxWindow* window);
void PrintStack();
void StartStallWatch();
std::chrono::seconds StepCeiling();
bool ProgramAtWork();
void Deliver(std::function<void()> action);
void Deliver(wxWindow* target, wxEventType type, int id);
void Press(wxWindow* button);
void Command(wxWindow* target, int id);
slv::CStandAloneWizard* Wizard();
wxFrame* Frame();
slv::CEditorPanel* EditorPage();
int& DrawsOf(GtkWidget* widget);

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

// ---------------------------------------------------------------- what the steps share

// walker.cpp
bool DesignerMode();
bool KeyboardMode();
bool SmallScreenMode();
int PageIndexOf(std::function<bool(slv::CWizard::CWizardPageInfo*)> const& test);
zuvo::P<graphics::CGraphicElement> LastElement();
int ElementCount();
// dialog_steps.cpp
int OpeningCount();
// menu_print_steps.cpp
bool IsFilled(std::filesystem::path const& file);
// designer_steps.cpp
// The frame with the window manager's border lies in the display's work area,
// and every control shown in it on the display (what scrolls may lie beyond
// its scrolled window).
void CheckWithinScreen(wxTopLevelWindow* frame);
// editor_keyboard_steps.cpp
wxWindow* WindowOfWidget(wxWindow* root, GtkWidget* widget);
GtkWidget* MainFocus();
std::string FocusText(GtkWidget* focus);
void CheckKeyboardOnPage(std::string const& what);
int const MostTabs = 40;
bool InTabTime(std::chrono::steady_clock::time_point pressed);

// ---------------------------------------------------------------- the walk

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
        else if (SmallScreenMode()) BuildSmallScreenSteps();
        else BuildSteps();
        m_started = std::chrono::steady_clock::now();
        // Each step is asked again at once: the steps wait for conditions,
        // and one that waits for the program ends a tick after it holds (at
        // 10 ms a tick the walk of every window waited two seconds longer).
        m_timer.Start(2);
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
    void Settle(std::string const& name = "settle");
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
            CheckContrast(Shot());
        });
    }
    void WaitFor(std::string const& name, std::function<bool()> condition) { Add(name, std::move(condition)); }

    void OnTick(wxTimerEvent&);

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
    // The main window on a low screen: the target and content pages and the
    // editor page within the screen, the buttons of its column each shown
    // whole or in a column that scrolls, the wheel bringing the last one
    // into view.
    void BuildSmallScreenSteps();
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

} // namespace walk
