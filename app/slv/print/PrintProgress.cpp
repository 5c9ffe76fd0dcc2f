/*
 * Keeps the user informed while a print runs and lets them stop it. The print reports its progress
 * through PageStarted, PicturesDone and PageWriting, which store the numbers, and calls Answer,
 * which opens the status window once the delay is over, refreshes it through Tell and dispatches
 * pending events. The result of Answer tells the print whether to go on. Show disables the other
 * windows and blocks their closing; Done takes all of that back and also runs from the destructor.
 */
#include "slv/print/PrintProgress.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "graphics/text/FormatString.h"
#include "slv/AppWindowHost.h"
#include "slv/SkinManager.h"
#include "slv/StatusFrame.h"
#include "wxutil/WXString.h"

namespace slv {

namespace {

// The steps of the bar over the whole print.
constexpr int BarSteps = 1000;

// One delay shared by all progress objects. As a function-local static it is built on first use,
// whatever the order of static initialisation.
std::chrono::milliseconds& ShowAfter() {
    static std::chrono::milliseconds after(250);
    return after;
}

} // namespace

std::chrono::milliseconds CPrintProgress::GetShowAfter() {
    return ShowAfter();
}

void CPrintProgress::SetShowAfter(std::chrono::milliseconds after) {
    ShowAfter() = after;
}

CPrintProgress::CPrintProgress(wxWindow* parent) : m_parent(parent) {}

CPrintProgress::~CPrintProgress() {
    Done();
}

// A second call finds an empty list and null pointers and changes nothing, so the destructor may
// follow an explicit call. The stop signal is kept, so IsStopped still answers afterwards.
void CPrintProgress::Done() {
    m_done = true;
    // The references are weak: a window destroyed during the print reads as null here and is
    // skipped.
    for (wxWeakRef<wxWindow> const& window : m_guarded)
        if (window) window->Unbind(wxEVT_CLOSE_WINDOW, &CPrintProgress::OnClose, this);
    m_guarded.clear();
    // The other windows are enabled again before the status window goes, so that the focus has a
    // window of the program to return to.
    m_disabler.reset();
    if (m_frame != nullptr) {
        m_frame->Hide();
        m_frame->Destroy();
        m_frame = nullptr;
    }
}

void CPrintProgress::OnClose(wxCloseEvent& event) {
    // No window goes while a print draws from it.
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

void CPrintProgress::PageStarted(int page, int pages, int pictures) {
    // The delay counts from the first page, not from construction, so time spent before printing
    // does not bring the window up.
    if (!m_begun) {
        m_begun = true;
        m_started = std::chrono::steady_clock::now();
    }
    m_page = page;
    // A page number above the count raises the count: page 3 of 2 is shown as 3 of 3.
    m_pages = std::max(pages, page);
    m_pictures = std::max(0, pictures);
    m_picturesDone = 0;
    m_writing = false;
    if (m_frame != nullptr) Tell();
}

// Only stores the number, held between 0 and the page's pictures; the next Answer or PageWriting
// shows it.
void CPrintProgress::PicturesDone(int done) {
    m_picturesDone = std::min(std::max(0, done), m_pictures);
}

void CPrintProgress::PageWriting() {
    m_writing = true;
    if (m_frame != nullptr) Tell();
}

// The signal exists only from Show on, so until then the answer is false.
bool CPrintProgress::IsStopped() const {
    return m_stop && m_stop->isSet();
}

bool CPrintProgress::Answer() {
    if (m_done || !m_begun) return !IsStopped();
    if (m_frame == nullptr) {
        // Within the delay no events are dispatched either; a short print runs through without a
        // window.
        if (std::chrono::steady_clock::now() - m_started < ShowAfter()) return true;
        Show();
    }
    Tell();
    // A print started outside a running loop (GTK's own dialog, a test)
    // still dispatches the pending events.
    std::unique_ptr<wxGUIEventLoop> loop;
    // Declared after the loop so that it is destroyed first: the previous active loop is restored
    // before the temporary one is deleted.
    std::unique_ptr<wxEventLoopActivator> active;
    if (wxEventLoopBase::GetActive() == nullptr) {
        loop.reset(new wxGUIEventLoop());
        active.reset(new wxEventLoopActivator(loop.get()));
    }
    GetAppWindowHost().ProcessMessages();
    // Asked after the dispatch, so a click on the stop button handled just now already counts.
    return !IsStopped();
}

void CPrintProgress::Show() {
    wxWindow* parent = m_parent != nullptr ? wxGetTopLevelParent(m_parent) : nullptr;
    if (parent == nullptr) parent = GetAppWindowHost().GetMainWindow();
    m_frame = new CStatusFrame(parent, true, true);
    if (wxBitmap* bitmap = CSkinManager::Get()->GetBitmap(BITMAP_24X24_SAVE, true)) m_frame->SetBitmap(*bitmap);
    if (wxWindow* button = m_frame->FindWindow(XRCID("AbortButton")))
        button->SetLabel(wxutil::_wx("slv.CPrintProgress.Stop", "&Stop printing"));
    m_stop = m_frame->GetSignal();
    m_frame->InitProgress(BarSteps);
    // The text must be in place before Fit, which sizes the window by its content.
    Tell();
    m_frame->Fit();
    m_frame->Centre(wxBOTH);
    m_frame->Show(true);
    // Only the status window takes input; the others still draw.
    m_disabler.reset(new wxWindowDisabler(m_frame));
    for (wxWindow* window : wxTopLevelWindows) {
        if (window == m_frame) continue;
        window->Bind(wxEVT_CLOSE_WINDOW, &CPrintProgress::OnClose, this);
        m_guarded.emplace_back(window);
    }
}

// The first case that holds picks the text: a requested stop hides the page state, and writing
// hides the picture count.
void CPrintProgress::Tell() {
    if (m_frame == nullptr) return;
    wxString text;
    if (IsStopped()) {
        text = wxutil::_wx("slv.CPrintProgress.Stopping", "Stopping the print...");
    } else if (m_writing) {
        text = wxutil::_wx("slv.CPrintProgress.Writing", "Printing page %PAGE% of %PAGES%: handing it to the printer...");
    } else if (m_pictures > 0) {
        text = wxutil::_wx("slv.CPrintProgress.Pictures",
                           "Printing page %PAGE% of %PAGES%: %DONE% of %PICTURES% pictures done");
    } else {
        text = wxutil::_wx("slv.CPrintProgress.Page", "Printing page %PAGE% of %PAGES%...");
    }
    graphics::CFormatString shown(text);
    shown.ReplaceVar("PAGE", m_page);
    shown.ReplaceVar("PAGES", m_pages);
    shown.ReplaceVar("DONE", m_picturesDone);
    shown.ReplaceVar("PICTURES", m_pictures);
    // Answer may come here many times with the same numbers; an unchanged text is not set again
    // and costs no new layout.
    if (shown != m_text) {
        m_text = shown;
        m_frame->SetText(m_text);
        // A longer text widens the window; it never narrows while it shows.
        wxSize const best = m_frame->GetBestSize();
        wxSize const size = m_frame->GetSize();
        if (best.x > size.x || best.y > size.y) m_frame->SetSize(std::max(best.x, size.x), std::max(best.y, size.y));
    }
    // A page's share of the bar: its pictures as they are done, its writing
    // the last tenth.
    double page = 0;
    if (m_writing)
        page = 0.9;
    else if (m_pictures > 0)
        page = 0.9 * m_picturesDone / m_pictures;
    // Pages before the current one count in full. On page 2 of 4 with 5 of 10 pictures done, page
    // is 0.45, whole is 1.45 / 4 = 0.3625 and the bar stands at 362 of 1000.
    double const whole = m_pages > 0 ? (m_page - 1 + page) / m_pages : 0;
    m_frame->Progress(static_cast<int>(std::floor(std::min(1.0, std::max(0.0, whole)) * BarSteps)));
}

} // namespace slv
