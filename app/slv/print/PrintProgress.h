// How a print goes, as the user sees it: once a print has drawn for a
// quarter of a second, a status window names the page being printed and,
// while a page's pictures are drawn, how many of them are done, with a bar
// over the whole print and a button that stops it. Meanwhile the program's
// windows answer: they repaint and move, only the status window takes input
// and no window closes. GUI thread only.
#ifndef SLV_PRINT_PRINTPROGRESS_H
#define SLV_PRINT_PRINTPROGRESS_H

#include <chrono>
#include <memory>
#include <vector>

#include <wx/string.h>
#include <wx/weakref.h>

#include "slv/print/PrintJob.h"
#include "zuvo/core/Signal.h"

class wxCloseEvent;
class wxWindow;
class wxWindowDisabler;

namespace slv {

class CStatusFrame;

class CPrintProgress : public IPrintProgress {
public:
    // The status window's parent; null: the application's main window.
    explicit CPrintProgress(wxWindow* parent);
    ~CPrintProgress() override;
    CPrintProgress(CPrintProgress const&) = delete;
    CPrintProgress& operator=(CPrintProgress const&) = delete;

    void PageStarted(int page, int pages, int pictures) override;
    void PicturesDone(int done) override;
    void PageWriting() override;
    // Dispatches the pending events, the status window shown once the print
    // has run for ShowAfter.
    bool Answer() override;
    bool IsStopped() const override;

    // The status window; null until it shows and once the print is done.
    CStatusFrame* GetFrame() const { return m_frame; }
    // The text it shows.
    wxString const& GetText() const { return m_text; }
    // Ends the window (the print is done); it shows no more.
    void Done();

    // How long a print runs before its status window shows; tests set 0 to
    // see it at once.
    static std::chrono::milliseconds GetShowAfter();
    static void SetShowAfter(std::chrono::milliseconds after);

private:
    void Show();
    void Tell();
    void OnClose(wxCloseEvent& event);

    wxWindow* m_parent;
    CStatusFrame* m_frame = nullptr;
    zuvo::P<zuvo::ISignal> m_stop;
    std::unique_ptr<wxWindowDisabler> m_disabler;
    std::vector<wxWeakRef<wxWindow>> m_guarded;
    std::chrono::steady_clock::time_point m_started;
    bool m_begun = false;
    bool m_done = false;
    int m_page = 0;
    int m_pages = 0;
    int m_pictures = 0;
    int m_picturesDone = 0;
    bool m_writing = false;
    wxString m_text;
};

} // namespace slv

#endif
