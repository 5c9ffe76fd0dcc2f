// Long work on the GUI thread that keeps the program's windows drawn and
// shows in a status window how far it is. The work reports its progress as
// often as it likes (a report costs a clock reading); every few hundredths of
// a second the status window's bar follows and the windows' pending drawing
// goes through (IAppWindowHost::ProcessDrawing), while user input waits for
// the work's end. While the object lives, a close that the window manager
// asks of another top-level window is refused: no window goes under the
// work. The windows stay enabled, so that the keyboard stays where it was.
#ifndef SLV_WORKPROGRESS_H
#define SLV_WORKPROGRESS_H

#include <chrono>
#include <functional>
#include <vector>

#include <wx/weakref.h>

class wxCloseEvent;
class wxWindow;

namespace slv {

class CStatusFrame;

// Told how far a piece of work is: from 0 (begun) to 1 (done).
using ProgressSink = std::function<void(double)>;

class CWorkProgress {
public:
    // The steps of the status window's bar.
    static constexpr int Steps = 1000;
    // The time between two drawings.
    static constexpr std::chrono::milliseconds Interval{40};

    // The frame's bar shows the progress from 0 when measured; with null or
    // unmeasured the windows are only kept drawn. The frame stays the
    // caller's and must outlive this.
    explicit CWorkProgress(CStatusFrame* frame, bool measured = true);
    ~CWorkProgress();
    CWorkProgress(CWorkProgress const&) = delete;
    CWorkProgress& operator=(CWorkProgress const&) = delete;

    // Clamped to 0..1; less than an earlier report changes nothing.
    void Report(double fraction);
    // Shows the progress and lets the drawing through now.
    void Draw();
    // Reports to this object, which must outlive it.
    ProgressSink Sink();
    double GetFraction() const { return m_fraction; }

private:
    // Refuses a close that may be refused.
    void OnClose(wxCloseEvent& event);

    CStatusFrame* m_frame;
    bool m_measured;
    // The windows whose closes are refused.
    std::vector<wxWeakRef<wxWindow>> m_guarded;
    double m_fraction;
    std::chrono::steady_clock::time_point m_drawn;
    bool m_drawing;
};

} // namespace slv

#endif
