// The rich-text formatting dialog of the text and table dialogs: wxWidgets'
// own, with the font page's fields as large as their texts and the theme
// need, and the effect boxes showing the effects of the whole range read.
#ifndef GRAPHICS_DIALOGS_FORMATTINGDIALOG_H
#define GRAPHICS_DIALOGS_FORMATTINGDIALOG_H

#include <wx/checkbox.h>
#include <wx/richtext/richtextformatdlg.h>

namespace graphics::components {

class CFormattingDialog : public wxRichTextFormattingDialog {
public:
    CFormattingDialog(long pages, wxWindow* parent, wxString const& title, wxWindowID id = wxID_ANY,
                      wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxDefaultSize,
                      long style = wxDEFAULT_DIALOG_STYLE);

    // The common style of the range; an effect box shows the effect as on
    // throughout, off throughout (also where the text never names it) or
    // mixed.
    bool GetStyle(wxRichTextCtrl* ctrl, wxRichTextRange const& range) override;
    bool TransferDataToWindow() override;

    // The text effects the font page shows, in the order of its boxes.
    enum { EffectCount = 5 };

private:
    // Gives each control of a page a letter of its own beside the dialog's
    // buttons: wxWidgets' pages mark some letters twice.
    void SpreadPagesLetters();
    // Widens and heightens the font page's controls that wxWidgets sizes in
    // fixed pixels, and fits the dialog around them.
    void FitFontPage();
    // Lays the dialog out again around the page's new minimum size.
    void Refit(wxWindow* page);

    // The state of each effect's box, read from the text by GetStyle.
    wxCheckBoxState m_states[EffectCount];
    bool m_haveStates;
};

} // namespace graphics::components

#endif
