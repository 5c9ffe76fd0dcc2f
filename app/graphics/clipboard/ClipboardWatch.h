// What the system clipboard (the CLIPBOARD selection) offers to paste, kept
// for the update-UI passes so that they never ask the X server. The state is
// asked afresh when a menu opens or a context menu is built (Refresh), and
// when the clipboard's owner changes: the formats are then asked without
// waiting and arrive as wxEVT_CLIPBOARD_CHANGED. GUI thread only.
#ifndef GRAPHICS_CLIPBOARD_CLIPBOARDWATCH_H
#define GRAPHICS_CLIPBOARD_CLIPBOARDWATCH_H

#include <wx/event.h>

class wxClipboardEvent;

namespace graphics::components {

class CClipboardWatch : public wxEvtHandler {
public:
    // The one watch of the process, made (and asked once) on first use.
    static CClipboardWatch* Get();

    // Asks the clipboard's three questions now.
    void Refresh();
    // Asks for the clipboard's formats without waiting; a request made while
    // one is out is sent when the answer has come.
    void RequestRefresh();

    bool HasBitmap() const { return m_bitmap; }
    bool HasText() const { return m_text; }
    bool HasGraphicDocument() const { return m_document; }
    // A bitmap, a text or a document of the own format.
    bool HasPasteData() const { return m_bitmap || m_text || m_document; }
    // Whether owner changes of the clipboard reach the watch.
    bool IsWatching() const { return m_watching; }
    // How often the state was taken (asked or received); for tests.
    int GetUpdateCount() const { return m_updates; }

    // Called when the clipboard's owner changed.
    void OwnerChanged();

private:
    CClipboardWatch();
    void OnClipboardChanged(wxClipboardEvent& event);

    bool m_bitmap = false;
    bool m_text = false;
    bool m_document = false;
    bool m_watching = false;
    bool m_waiting = false;
    bool m_again = false;
    int m_updates = 0;
};

} // namespace graphics::components

#endif
