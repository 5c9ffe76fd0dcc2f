#include "graphics/clipboard/ClipboardWatch.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "graphics/clipboard/Clipboard.h"

namespace graphics::components {

namespace {

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer data) {
    if (wxTheApp == nullptr) return;
    static_cast<CClipboardWatch*>(data)->OwnerChanged();
}

// The toolkit reports every new owner of the CLIPBOARD selection.
bool WatchOwnerChanges(CClipboardWatch* watch) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (clipboard == nullptr) return false;
    return g_signal_connect(clipboard, "owner-change", G_CALLBACK(&OnOwnerChange), watch) != 0;
}

CClipboardWatch* s_watch = nullptr;

} // namespace

CClipboardWatch::CClipboardWatch() {
    Bind(wxEVT_CLIPBOARD_CHANGED, &CClipboardWatch::OnClipboardChanged, this);
}

CClipboardWatch* CClipboardWatch::Get() {
    if (s_watch == nullptr) {
        // Lives to the end of the process: the toolkit keeps its address.
        s_watch = new CClipboardWatch();
        s_watch->m_watching = WatchOwnerChanges(s_watch);
        s_watch->Refresh();
    }
    return s_watch;
}

void CClipboardWatch::Refresh() {
    CClipboard* clipboard = CClipboard::Get();
    m_bitmap = clipboard->BitmapDataAvailable();
    // Other programs on X11 often offer their text as UTF-8 only.
    m_text = clipboard->TextDataAvailable() || clipboard->DataAvailable(wxDataFormat(wxDF_UNICODETEXT));
    m_document = clipboard->GraphicDocumentDataAvailable();
    ++m_updates;
}

void CClipboardWatch::OwnerChanged() {
    // Not from inside the toolkit's signal.
    CallAfter([this]() { RequestRefresh(); });
}

void CClipboardWatch::RequestRefresh() {
    if (m_waiting) {
        m_again = true;
        return;
    }
    wxTheClipboard->UsePrimarySelection(false);
    m_waiting = wxTheClipboard->IsSupportedAsync(this);
    // Someone else waits for an answer: ask directly instead.
    if (!m_waiting) Refresh();
}

void CClipboardWatch::OnClipboardChanged(wxClipboardEvent& event) {
    m_waiting = false;
    m_bitmap = false;
    for (wxDataFormat const& format : PictureFormats()) m_bitmap = m_bitmap || event.SupportsFormat(format);
    m_text = event.SupportsFormat(wxDataFormat(wxDF_UNICODETEXT)) || event.SupportsFormat(wxDataFormat(wxDF_TEXT));
    m_document = event.SupportsFormat(wxDataFormat(GraphicDocumentFormatName));
    ++m_updates;
    if (m_again) {
        m_again = false;
        RequestRefresh();
    }
}

} // namespace graphics::components
