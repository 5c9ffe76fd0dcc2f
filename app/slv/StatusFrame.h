// The small window shown while long work runs on the GUI thread: a picture, a
// line of text, optionally a progress bar and an abort button that raises a
// signal the work looks at. The window never stops the work itself.
#ifndef SLV_STATUSFRAME_H
#define SLV_STATUSFRAME_H

#include <chrono>

#include <wx/frame.h>

#include "zuvo/core/Signal.h"

class wxButton;
class wxGauge;
class wxStaticBitmap;
class wxStaticText;

namespace slv {

class CStatusFrame : public wxFrame {
public:
    // Built from the resource "slv.StatusFrame" and centred. The progress bar
    // shows only with showProgress; the abort button and its signal exist
    // only with offerAbort. Controls missing from the resource are left out.
    CStatusFrame(wxWindow* parent, bool showProgress, bool offerAbort);
    ~CStatusFrame() override;

    // Shows the window and returns once the screen shows it drawn (at most
    // after DrawnWithin), the other windows' pending drawing done as well:
    // work that follows at once on the GUI thread would otherwise leave an
    // empty frame on the screen, and what a window that has just gone (a
    // question answered) covered, undrawn. True when it was drawn in time.
    bool ShowDrawn();
    static constexpr std::chrono::milliseconds DrawnWithin{2000};

    // Both lay the frame out again.
    void SetText(wxString const& text);
    void SetBitmap(wxBitmap const& bitmap);
    // Range steps, value 0, and the bar shown.
    void InitProgress(int steps);
    void Progress(int step);
    // Sets the step and repaints the window, without dispatching events, at
    // most once in CWorkProgress::Interval: the bar moves, and work of many
    // thousand steps is not held up by drawing it.
    void ProgressDrawn(int step);
    // Range and value 0; the bar stays shown.
    void DoneProgress();
    // Shows the bar moving without a known end (a length that is not known);
    // InitProgress ends it.
    void PulseProgress();
    bool IsPulsing() const { return m_pulsing; }
    // The abort signal; null when no abort was offered.
    zuvo::P<zuvo::ISignal> GetSignal();

protected:
    // Sets the signal; the window stays open and the button enabled.
    void OnAbortButtonClick(wxCommandEvent& event);
    // The window goes with its work, deleted by its owner: a close the
    // window manager asks for is refused.
    void OnClose(wxCloseEvent& event);

private:
    wxStaticText* m_pStatusLabel;
    wxStaticBitmap* m_pStatusBitmap;
    wxButton* m_pAbortButton;
    wxGauge* m_pProgressBar;
    zuvo::P<zuvo::ISignal> m_pAbortSignal;
    bool m_pulsing = false;
    std::chrono::steady_clock::time_point m_drawn;

    wxDECLARE_EVENT_TABLE();
};

} // namespace slv

#endif
