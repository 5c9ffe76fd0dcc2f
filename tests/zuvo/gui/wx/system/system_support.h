// What the window system tests share: waits that run the event loop, workers
// that count and act, and answering message dialogs through the modal hook.
#ifndef TESTS_ZUVO_GUI_WX_SYSTEM_SYSTEM_SUPPORT_H
#define TESTS_ZUVO_GUI_WX_SYSTEM_SYSTEM_SUPPORT_H

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <wx/modalhook.h>

#include "zuvo/services/WorkerManager.h"
#include "zuvo/gui/wx/WXWindowSystem.h"

#include "zuvo/gui/wx/wx_support.h"

namespace systest {

using namespace wxtest;

// Runs an event loop until the condition holds (checked every few
// milliseconds by a timer of the loop); false when it did not within the time.
bool runLoopUntil(std::function<bool()> const& condition, int timeoutMillis = 5000);

// Runs the program with the arguments (searched in PATH), bounded to 20
// seconds, and waits for it; its exit code, or -1.
int runProgram(std::vector<std::string> const& args);
bool hasProgram(std::string const& name);

// A worker that counts its steps, states an interval and may act or throw.
class CCountingWorker : public CObject, public virtual IWorker {
public:
    explicit CCountingWorker(int interval = 0) : interval(interval) {}

    void work() override;
    long long getLastWorkTime() const override { return 0; }
    int getPreferredWorkInterval() const override { return interval; }
    void onAddedToWorkerManager(IWorkerManager*) override {}
    void onRemovingFromWorkerManager(IWorkerManager*) override {}

    int interval;
    std::atomic<int> steps{0};
    // Run at each step before it is counted as done.
    std::function<void()> action;
    // Steps still to end with an exception.
    int throwsLeft = 0;
};

// What a message dialog looked like when it was about to be shown.
struct SShownDialog {
    bool shown = false;
    long style = 0;
    std::string title;
    std::string message;
    wxWindow* parent = nullptr;
};

// Answers every message dialog with an id instead of showing it, and notes
// what it saw. Registered for its life.
class CDialogAnswerer : public wxModalDialogHook {
public:
    explicit CDialogAnswerer(int answer);
    ~CDialogAnswerer() override;

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    int answer;
    int count = 0;
    SShownDialog last;
};

// A window system made for one test, with its default factories.
zuvo::P<zuvo::gui::wx::CWindowSystem> makeSystem();

} // namespace systest

#endif
