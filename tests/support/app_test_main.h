// Hooks of the program's test entry (app_test_main.cpp). A test folder that
// needs set-up of its own defines them in one of its sources; both do nothing
// by default.
#ifndef TESTS_SUPPORT_APP_TEST_MAIN_H
#define TESTS_SUPPORT_APP_TEST_MAIN_H

namespace apptest {

// Runs first, before anything asks for a global service: registers creation
// functions (a test clock, the program's localizer).
void beforeStart();
// Runs after the tests and wxWidgets have ended: removes what the tests left.
void afterRun();

} // namespace apptest

#endif
