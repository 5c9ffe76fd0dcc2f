// The rich-text editor of the text dialog: a wxRichTextCtrl that loads a whole
// buffer in one step, saves an independent copy through the program's own
// rich-text XML, paints with a halo so that text in the background colour
// stays readable, and pastes another program's picture as the clipboard's
// other readers take it. The function keys, which type nothing, it leaves
// to its window (F10 opens the menu bar). Its caret is drawn by its paint
// and stops blinking a while after the last move, as the desktop's text
// fields do: an untouched editor wakes nothing (CTextCaret).
#ifndef GRAPHICS_DIALOGS_RICHTEXTCTRL_H
#define GRAPHICS_DIALOGS_RICHTEXTCTRL_H

#include <wx/richtext/richtextctrl.h>

namespace graphics::components {

class CRichTextCtrl : public wxRichTextCtrl {
public:
    CRichTextCtrl();
    CRichTextCtrl(wxWindow* parent, int id, wxString const& value, wxPoint const& pos, wxSize const& size, long style,
                  wxValidator const& validator, wxString const& name);
    ~CRichTextCtrl() override;
    bool Create(wxWindow* parent, int id, wxString const& value, wxPoint const& pos, wxSize const& size, long style,
                wxValidator const& validator, wxString const& name);

    // Replaces the content by a copy of the buffer (its style sheet too) and
    // starts afresh: caret at 0, not modified, nothing to undo. Always true.
    bool LoadBuffer(wxRichTextBuffer& buffer);
    // Replaces the buffer's content by a copy of the control's.
    void SaveBuffer(wxRichTextBuffer& buffer);

    // A picture the clipboard holds without text is inserted where the
    // selection was as its own bytes (another program's PNG as it came, the
    // picture of the program's own document of one image as stored),
    // shared as a graphics::CPicture and decoded to the level its layout
    // needs; anything else is pasted as wxWidgets pastes it.
    void Paste() override;

    // Also a picture of a type other programs offer (CClipboard).
    bool CanPaste() const override;

    void OnPaint(wxPaintEvent& event);

    // The caret's blink timer runs (false once it stays on, untouched).
    bool IsCaretBlinking() const;

    bool ProcessEvent(wxEvent& event) override;

private:
    void UseOwnCaret();

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
