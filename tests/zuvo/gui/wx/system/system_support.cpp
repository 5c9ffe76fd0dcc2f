/*
 * Waits, starts programs and answers dialogs for the window system tests. A wait runs a nested wx
 * event loop whose timer checks the condition and leaves the loop, so timers and events of the
 * system under test keep running meanwhile. Programs are started through the timeout command and
 * waited for without an event loop, so wx handles nothing until they end. The dialog hook sits in
 * wx's own hook list from its construction to its destruction and acts on modal dialogs opened in
 * between.
 */
#include "system_support.h"

#include <chrono>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <stdexcept>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

// POSIX leaves this declaration to the program. Handing it to the spawn call gives the child the
// test's own environment, including PATH and the display.
extern char** environ;

namespace systest {

namespace {

// Checks the condition on every tick and ends its loop when it holds or the
// time is up.
class CLoopChecker : public wxTimer {
public:
    // The deadline is fixed here on the steady clock, so a change of the system time cannot
    // shorten or lengthen the wait.
    CLoopChecker(wxGUIEventLoop& loop, std::function<bool()> const& condition, int timeoutMillis)
        : m_loop(loop), m_condition(condition),
          m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis)) {}

    void Notify() override {
        // A further tick can arrive after the loop was told to exit but before it has ended; it
        // must not evaluate the condition or call Exit again.
        if (m_done) return;
        // The condition comes before the clock, so one that holds on a late tick still counts as
        // met.
        if (m_condition()) {
            met = true;
        } else if (std::chrono::steady_clock::now() < m_end) {
            return;
        }
        m_done = true;
        m_loop.Exit();
    }

    bool met = false;

private:
    wxGUIEventLoop& m_loop;
    std::function<bool()> m_condition;
    std::chrono::steady_clock::time_point m_end;
    bool m_done = false;
};

} // namespace

bool runLoopUntil(std::function<bool()> const& condition, int timeoutMillis) {
    // Without this an already true condition would still start a loop and wait for the first tick.
    if (condition()) return true;
    wxGUIEventLoop loop;
    // Declared after the loop it refers to, so it is destroyed first and its reference stays
    // valid.
    CLoopChecker checker(loop, condition, timeoutMillis);
    checker.Start(5);
    loop.Run();
    checker.Stop();
    return checker.met;
}

int runProgram(std::vector<std::string> const& args) {
    // The program becomes an argument of timeout, which ends it after 20 seconds. A missing
    // program therefore comes back as an exit code of timeout, while -1 means that timeout itself
    // did not start or did not exit normally.
    std::vector<std::string> all = {"timeout", "20"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of the list, which must not change from here until the
    // spawn call has returned.
    for (auto& arg : all) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool hasProgram(std::string const& name) {
    char const* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The test includes equality so that an empty last entry is still visited. For
    // "/usr/bin:/bin", 13 characters long, the starts are 0 and 9, and the next one, 14, ends the
    // search.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string const candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void CCountingWorker::work() {
    if (action) action();
    // A failing step is counted too, before the throw, so a test can wait on the number of steps
    // without caring which of them failed.
    if (throwsLeft > 0) {
        --throwsLeft;
        ++steps;
        throw std::runtime_error("worker failed");
    }
    ++steps;
}

CDialogAnswerer::CDialogAnswerer(int answer) : answer(answer) {
    Register();
}

CDialogAnswerer::~CDialogAnswerer() {
    Unregister();
}

int CDialogAnswerer::Enter(wxDialog* dialog) {
    ++count;
    // Cleared first, so that a dialog which is no message dialog does not keep style and texts of
    // an earlier one.
    last = SShownDialog();
    last.shown = true;
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        last.style = message->GetMessageDialogStyle();
        last.title = message->GetTitle().ToStdString(wxConvUTF8);
        last.message = message->GetMessage().ToStdString(wxConvUTF8);
    }
    last.parent = dialog->GetParent();
    // An id other than wxID_NONE makes wx skip showing the dialog and return the id as the result
    // of ShowModal.
    return answer;
}

void CDialogAnswerer::Exit(wxDialog*) {}

zuvo::P<zuvo::gui::wx::CWindowSystem> makeSystem() {
    zuvo::P<zuvo::gui::wx::CWindowSystem> system = zuvo::newObj<zuvo::gui::wx::CWindowSystem>();
    system->addDefaultFactories();
    return system;
}

} // namespace systest
