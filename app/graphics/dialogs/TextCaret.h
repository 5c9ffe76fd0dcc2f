// The caret of the rich-text editor, drawn by the editor's own paint: it
// blinks as the desktop's text fields do (GTK's cursor settings: whether it
// blinks, the length of a blink, and the seconds after the last move or
// showing at which it stays on and stops), so that an untouched editor wakes
// nothing. Its refreshes ask for a paint of its rectangle alone, never from
// inside a paint. GUI thread only.
#ifndef GRAPHICS_DIALOGS_TEXTCARET_H
#define GRAPHICS_DIALOGS_TEXTCARET_H

// wx/caret.h needs wxWindow whole.
#include <wx/window.h>

#include <wx/caret.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

class wxDC;

namespace graphics::components {

class CTextCaret : public wxCaret {
public:
    CTextCaret(wxWindow* window, int width, int height);
    ~CTextCaret() override;

    // Draws it, where it is shown and in its on phase, with the window's
    // scroll origin prepared on the context; hollow while the window has
    // not the focus.
    void Draw(wxDC& dc, wxColour const& colour);
    // Refreshes are held back while a paint runs; a move meanwhile refreshes
    // where the caret was once the paint is over.
    void BeginPaint();
    void EndPaint();

    // Whether its blink timer runs.
    bool IsBlinking() const { return m_timer.IsRunning(); }
    // Whether it is shown and in its on phase.
    bool IsOn() const { return IsVisible() && m_on; }

    void OnSetFocus() override;
    void OnKillFocus() override;

protected:
    void DoShow() override;
    void DoHide() override;
    void DoMove() override;
    void DoSize() override;

private:
    // wxRichTextCtrl takes its caret for the one it makes and, idle or
    // scrolled, reads and sets that one's "needs update" flag, the fourth
    // member after wxCaret's (two ints and a bool before it): kept here at
    // that place, it means what it means there. Scrolled, the control hides
    // the caret and sets it; at its next idle time it places the caret,
    // clears it and shows the caret again.
    int m_xOldOfControl = -1;
    int m_yOldOfControl = -1;
    bool m_focusOfControl = true;
    bool m_needsUpdate = false;

    class CBlinkTimer : public wxTimer {
    public:
        explicit CBlinkTimer(CTextCaret* caret) : m_caret(caret) {}
        void Notify() override { m_caret->Blink(); }

    private:
        CTextCaret* m_caret;
    };

    // Starts blinking afresh, on, from now.
    void Restart();
    void Blink();
    void RefreshAt(wxRect const& rect);
    wxRect Rect() const { return wxRect(GetPosition(), GetSize()); }

    CBlinkTimer m_timer;
    bool m_on = true;
    bool m_focused = true;
    bool m_painting = false;
    // Where it was drawn last, to be refreshed when it moves.
    wxRect m_drawn;
    wxRect m_pending;
    wxLongLong m_since;
};

} // namespace graphics::components

#endif
