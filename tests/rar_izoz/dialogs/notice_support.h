// What the tests of the new-update notice share: the notice with its fields in
// reach, a stepped clock and timers that tick by hand, and answers to the
// message boxes of an update that leave every other modal window alone.
#ifndef RAR_IZOZ_TESTS_DIALOGS_NOTICE_SUPPORT_H
#define RAR_IZOZ_TESTS_DIALOGS_NOTICE_SUPPORT_H

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "dialogs_support.h"
#include "rar_izoz/gui/NewUpdateWindow.h"
#include "rar_izoz/updates/MessageProcessor.h"
#include "zuvo/gui/support/FakeTimerManager.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/services/Timer.h"

// After the services' headers: it defines the macro "_".
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace dialogtest {

// The notice with what it keeps in reach.
class CNotice : public rar_izoz::CNewUpdateWindow {
public:
    using CNewUpdateWindow::CNewUpdateWindow;
    zuvo::gui::IModalFrameWindow* frame() { return m_pFrame.get(); }
    rar_izoz::CMessageProcessor* processor() { return m_pMessageProcessor.get(); }
    zuvo::ITimer* timer() { return m_pTimer.get(); }
    double target() const { return m_dTargetOpacity; }
    int result() const { return m_nResult; }
    zuvo::gui::IWindow* ownerField() { return m_pOwnerWindow.get(); }
    P<zuvo::gui::IWindow> control(char const* id) { return m_pFrame->findChildWithID(str(id), true); }
    // Runs the notice modally from the show time under a unique title; see
    // runShown.
    int runModal(std::string const& name, long long showTime, std::function<void()> const& action) {
        return runShown(frame(), name, [&] { return doModal(showTime); }, action);
    }
    // The lowest opacity a tick of the fade left the shown notice at: seen at
    // each tick, where a look between ticks may miss a whole fade (a loaded
    // machine can run every tick within one dispatch of pending events).
    double lowestShown = 1.0;
    // The ticks of its timer so far.
    int ticks = 0;
    void onTimer(zuvo::ITimer* timer) override {
        ++ticks;
        CNewUpdateWindow::onTimer(timer);
        if (m_pFrame->isVisible() && m_pFrame->getOpacity() < lowestShown) lowestShown = m_pFrame->getOpacity();
    }
};

// The clock the notice reads, stepped by the test.
class CStepClock : public zuvo::CObject, public virtual zuvo::ITimeManager {
public:
    long long getTimeMillis() const override { return now.load(); }
    std::atomic<long long> now{1700000000000LL};
};

// For its life the process's clock and timers are the test's: timers tick
// only by tick().
struct SSteppedTime {
    SSteppedTime()
        : previousTimers(zuvo::ITimerManager::getGlobalInstance()),
          previousClock(zuvo::ITimeManager::getGlobalInstance()), timers(zuvo::newObj<gui_test::CFakeTimerManager>()),
          clock(zuvo::newObj<CStepClock>()) {
        zuvo::ITimerManager::getGlobalInstance() = timers;
        zuvo::ITimeManager::getGlobalInstance() = clock;
    }
    ~SSteppedTime() {
        zuvo::ITimeManager::getGlobalInstance() = previousClock;
        zuvo::ITimerManager::getGlobalInstance() = previousTimers;
    }
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) timers->tick();
    }
    bool running() const {
        for (gui_test::CFakeTimer* timer : timers->timers) {
            if (timer->running) return true;
        }
        return false;
    }

    P<zuvo::ITimerManager> previousTimers;
    P<zuvo::ITimeManager> previousClock;
    P<gui_test::CFakeTimerManager> timers;
    P<CStepClock> clock;
};

// Answers every message box with the answer and keeps their titles; other
// modal windows run as usual.
class CBoxAnswers : public wxModalDialogHook {
public:
    explicit CBoxAnswers(int answer) : m_answer(answer) { Register(); }
    ~CBoxAnswers() override { Unregister(); }

    std::vector<std::string> titles;
    // Called when a box comes up, before it is answered.
    std::function<void()> onBox;

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<wxMessageDialogBase*>(dialog)) return wxID_NONE;
        titles.push_back(dialog->GetTitle().utf8_string());
        if (onBox) onBox();
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

} // namespace dialogtest

#endif
