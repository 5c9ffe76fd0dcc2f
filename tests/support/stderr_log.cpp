// Linked into every test program: wxWidgets' log writes to standard error
// for the whole life of the process. The log a GUI application makes for
// itself shows errors in modal boxes, which no one answers in a test: the
// test would hang there, at the latest when wxWidgets ends and flushes it.
#include <wx/log.h>

namespace {

class CStderrLog : public wxLogStderr {
public:
    // wxWidgets deletes the active log when it has started and when it ends,
    // so that its application makes the next one: a new log to standard
    // error takes the place, unless another log already has.
    ~CStderrLog() override {
        wxLog* const active = wxLog::SetActiveTarget(nullptr);
        wxLog::SetActiveTarget(active != nullptr ? active : new CStderrLog());
    }
};

struct SStderrLog {
    SStderrLog() { delete wxLog::SetActiveTarget(new CStderrLog()); }
};

SStderrLog const g_stderrLog;

} // namespace
