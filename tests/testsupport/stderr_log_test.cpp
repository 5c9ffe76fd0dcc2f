// wxWidgets' log of a test program: standard error from the start, also
// after wxWidgets has started and ended, where it deletes the active log so
// that its application makes the next one (a GUI application's shows boxes).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

bool LogsToStderr() {
    return dynamic_cast<wxLogStderr*>(wxLog::GetActiveTarget()) != nullptr;
}

TEST(StderrLog, StaysWhileWxWidgetsStartsAndEnds) {
    EXPECT_TRUE(LogsToStderr());
    wxApp::SetInstance(new wxApp());
    int argc = 1;
    char name[] = "test_testsupport";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) {
        if (wxAppConsole* app = wxAppConsole::GetInstance()) {
            wxApp::SetInstance(nullptr);
            delete app;
        }
        GTEST_SKIP() << "no display";
    }
    EXPECT_TRUE(LogsToStderr());
    ::testing::internal::CaptureStderr();
    wxLogError("the error %d", 124);
    wxLog::FlushActive();
    std::string const written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, written.find("the error 124")) << written;
    // A log of the test's own keeps its place.
    {
        wxLogBuffer own;
        wxLog* const previous = wxLog::SetActiveTarget(&own);
        EXPECT_TRUE(dynamic_cast<wxLogStderr*>(previous) != nullptr);
        EXPECT_EQ(&own, wxLog::GetActiveTarget());
        wxLog::SetActiveTarget(previous);
    }
    wxEntryCleanup();
    EXPECT_TRUE(LogsToStderr());
}

} // namespace
