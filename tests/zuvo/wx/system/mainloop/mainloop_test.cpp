// The system's own loop inside the application's running main loop, where
// wxWidgets' Dispatch() serves the event turns.
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "zuvo/services/System.h"

using namespace zuvo;

namespace {

class CFunctionAction : public CObject, public virtual IAction {
public:
    explicit CFunctionAction(std::function<void()> function) : m_function(std::move(function)) {}
    void performAction() override { m_function(); }

private:
    std::function<void()> m_function;
};

PT<IAction> action(std::function<void()> function) {
    return newObj<CFunctionAction>(std::move(function));
}

} // namespace

TEST(SystemInMainLoop, EndOfTheRunningLoopSignalsExit) {
    P<ISystem>& system = ISystem::getGlobalInstance();
    bool inner = false;
    bool returned = false;
    // Inside the main loop, a work step runs the system's own loop; an action of
    // a later step ends the running main loop: Dispatch() reports it, and the
    // system's loop ends on the exit signal.
    system->postAction(action([&] {
        system->postAction(action([&] {
            inner = true;
            wxTheApp->GetMainLoop()->ScheduleExit(0);
        }));
        system->workLoop();
        returned = true;
    }));
    wxTheApp->OnRun();
    EXPECT_TRUE(inner);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(system->isExitSignalled());
}
