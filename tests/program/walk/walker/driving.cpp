// How the walk drives the program: its actions handed to the event loop as a
// user's would come, keys by xdotool, the tick that runs its steps (with the
// watch that reports a stalled walk), and the settling before a stop, when
// every shown window has been drawn and nothing is queued.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define WALK_SANITIZED 1
#endif

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include "graphics/components/ModalFrame.h"
#include "slv/App.h"
#include "slv/editor/EditorPanel.h"
#include "slv/wizard/StandAloneWizard.h"
#include "slv/wizard/WizardPage.h"
#include "support/focus_window.h"
#include "support/x11_windows.h"

#include "walker.h"
// Last: Xlib's macros (None, Status) would clash with the names above.
#include <gdk/gdkx.h>

namespace walk {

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

// ---------------------------------------------------------------- settling

namespace {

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

} // namespace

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

namespace {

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

} // namespace

void CWalk::Settle(std::string const& name) {
    auto settling = std::make_shared<CSettling>();
    Add(name, [settling] { return settling->Done(); }, [settling] { return settling->Why(); });
}

void CWalk::OnTick(wxTimerEvent&) {
    LastTick = SteadySeconds();
    // The next tick comes a period after this one ends. GLib times a
    // repeating timer from the start of the loop's round: a tick that took
    // longer than the period (on a loaded machine) had the timer due again at
    // once, every round, and the sources below its priority, GTK's drawing
    // among them, never ran.
    struct SNextTick {
        wxTimer& timer;
        ~SNextTick() {
            if (timer.IsRunning()) timer.Start(2);
        }
    } nextTick{m_timer};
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

} // namespace walk
