/*
 * Keeps a small progress window visible during work that holds up the main loop. Its controls are
 * looked up in the loaded resource and may be missing, so the methods test their pointers first.
 * ShowDrawn gets the window onto the screen before the work begins, and ProgressDrawn repaints it
 * from within the work at a limited rate. The abort button stops nothing itself: it sets the
 * signal that GetSignal hands to the working code.
 */
#include "slv/StatusFrame.h"

#include <poll.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "slv/AppWindowHost.h"
#include "slv/WorkProgress.h"

namespace slv {

wxBEGIN_EVENT_TABLE(CStatusFrame, wxFrame)
    EVT_BUTTON(XRCID("AbortButton"), CStatusFrame::OnAbortButtonClick)
    EVT_CLOSE(CStatusFrame::OnClose)
wxEND_EVENT_TABLE()

CStatusFrame::CStatusFrame(wxWindow* parent, bool showProgress, bool offerAbort)
    : m_pStatusLabel(nullptr), m_pStatusBitmap(nullptr), m_pAbortButton(nullptr), m_pProgressBar(nullptr) {
    if (!wxXmlResource::Get()->LoadFrame(this, parent, "slv.StatusFrame")) {
        // Without its resource the window is an empty frame of the same kind.
        Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 80),
               wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW);
    }
    Centre(wxBOTH);
    // wxDynamicCast gives null both for a missing control and for one of another class, so a
    // changed resource costs a control, not a crash.
    m_pStatusLabel = wxDynamicCast(FindWindow(XRCID("StatusLabel")), wxStaticText);
    m_pStatusBitmap = wxDynamicCast(FindWindow(XRCID("StatusBitmap")), wxStaticBitmap);
    m_pProgressBar = wxDynamicCast(FindWindow(XRCID("ProgressBar")), wxGauge);
    m_pAbortButton = wxDynamicCast(FindWindow(XRCID("AbortButton")), wxButton);
    if (m_pProgressBar != nullptr) m_pProgressBar->Show(showProgress);
    if (m_pAbortButton != nullptr) {
        m_pAbortButton->Enable(offerAbort);
        m_pAbortButton->Show(offerAbort);
    }
    // Made only when aborting is offered; otherwise GetSignal returns a null pointer.
    if (offerAbort) m_pAbortSignal = zuvo::ISignalFactory::getGlobalInstance()->createSignal();
    Layout();
}

CStatusFrame::~CStatusFrame() {
    m_pAbortSignal = nullptr;
}

bool CStatusFrame::ShowDrawn() {
    Show(true);
    GtkWidget* widget = GetHandle();
    // Inside another dispatch nothing would be drawn meanwhile.
    wxEventLoopBase* const active = wxEventLoopBase::GetActive();
    // The window has been shown even when this returns false; false only says that no drawing was
    // seen.
    if (widget == nullptr || (active != nullptr && active->IsYielding())) return false;
    bool drawn = false;
    // The plus sign turns the lambda into a plain function pointer, which the G_CALLBACK cast
    // needs.
    auto const noteDrawn = +[](GtkWidget*, cairo_t*, gpointer data) -> gboolean {
        *static_cast<bool*>(data) = true;
        // FALSE lets the remaining handlers of the signal run.
        return FALSE;
    };
    // Connected after the default handler, so the flag is set once the widget's own drawing has
    // run.
    gulong const handler = g_signal_connect_after(widget, "draw", G_CALLBACK(noteDrawn), &drawn);
    // The window manager maps the window in its own time: between the
    // dispatches, the wait is for the display's next event.
    GdkDisplay* display = gtk_widget_get_display(widget);
    int const connection =
        GDK_IS_X11_DISPLAY(display) ? ConnectionNumber(gdk_x11_display_get_xdisplay(display)) : -1;
    auto const end = std::chrono::steady_clock::now() + DrawnWithin;
    while (true) {
        GetAppWindowHost().ProcessDrawing();
        // Tested after the dispatch, so at least one round runs however short DrawnWithin is.
        if (drawn || std::chrono::steady_clock::now() >= end) break;
        if (connection >= 0) {
            pollfd wait = {connection, POLLIN, 0};
            ::poll(&wait, 1, 10);
        }
    }
    // The handler writes to drawn, a local variable, so it must be gone before this method
    // returns.
    g_signal_handler_disconnect(widget, handler);
    // What the others were told to draw by then (what this window or a
    // window gone covered) is drawn too, now: GTK would draw it at its next
    // frame, after the work.
    gdk_display_sync(display);
    GetAppWindowHost().ProcessDrawing();
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown()) window->Update();
    // Sends the drawing requests out now, as the work that follows may not return to the main loop
    // for a while.
    gdk_display_flush(display);
    return drawn;
}

void CStatusFrame::SetText(wxString const& text) {
    if (m_pStatusLabel != nullptr) m_pStatusLabel->SetLabel(text);
    Layout();
}

void CStatusFrame::SetBitmap(wxBitmap const& bitmap) {
    if (m_pStatusBitmap != nullptr) m_pStatusBitmap->SetBitmap(bitmap);
    Layout();
}

void CStatusFrame::InitProgress(int steps) {
    // Ends the pulsing state even when there is no bar to reset.
    m_pulsing = false;
    if (m_pProgressBar == nullptr) return;
    m_pProgressBar->SetRange(steps);
    m_pProgressBar->SetValue(0);
    m_pProgressBar->Show(true);
}

void CStatusFrame::Progress(int step) {
    if (m_pProgressBar != nullptr) m_pProgressBar->SetValue(step);
}

void CStatusFrame::ProgressDrawn(int step) {
    Progress(step);
    auto const now = std::chrono::steady_clock::now();
    // The bar already has its new value, so steps that come too soon are not lost: the next
    // repaint shows the latest one.
    if (now - m_drawn < CWorkProgress::Interval) return;
    Update();
    m_drawn = now;
}

void CStatusFrame::DoneProgress() {
    if (m_pProgressBar == nullptr) return;
    m_pProgressBar->SetRange(0);
    m_pProgressBar->SetValue(0);
}

void CStatusFrame::PulseProgress() {
    m_pulsing = true;
    if (m_pProgressBar == nullptr) return;
    m_pProgressBar->Show(true);
    m_pProgressBar->Pulse();
}

zuvo::P<zuvo::ISignal> CStatusFrame::GetSignal() {
    return m_pAbortSignal;
}

void CStatusFrame::OnAbortButtonClick(wxCommandEvent&) {
    if (!m_pAbortSignal.isNull()) m_pAbortSignal->set();
}

void CStatusFrame::OnClose(wxCloseEvent& event) {
    // The user cannot close the window while the work runs. A forced close cannot be refused, and
    // Skip passes it on to the default handling, which destroys the frame.
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

} // namespace slv
