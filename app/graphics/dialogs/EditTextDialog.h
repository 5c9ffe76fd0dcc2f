// The modal frame in which the rich text of a text element or a table cell is
// edited: a rich-text editor, optional menu bar and toolbar of editing and
// formatting commands, OK and Cancel. The caller's buffer is rewritten only
// when the edit is accepted.
#ifndef GRAPHICS_DIALOGS_EDITTEXTDIALOG_H
#define GRAPHICS_DIALOGS_EDITTEXTDIALOG_H

#include "graphics/components/ModalFrame.h"
#include "graphics/components/ProcessEventHandler.h"
#include "graphics/geometry/Types.h"

class wxButton;
class wxRichTextBuffer;
class wxTextUrlEvent;
class wxToolBar;

namespace graphics::components {

class CColorComboBox;
class CColorEvent;
class CColorPicker;
class CRichTextCtrl;

class CEditTextDialog : public CModalFrame {
public:
    // Command ids of the dialog's own commands.
    enum : int {
        ID_BOLD = 1200,
        ID_ITALIC = 1201,
        ID_UNDERLINE = 1202,
        ID_FONT = 1203,
        ID_PARAGRAPH = 1204,
        ID_FORMAT = 1205,
        ID_INSERT_SYMBOL = 1206,
        ID_INSERT_URL = 1207,
        ID_ALIGN_LEFT = 1208,
        ID_ALIGN_CENTRE = 1209,
        ID_ALIGN_RIGHT = 1210,
        ID_INDENT_MORE = 1211,
        ID_INDENT_LESS = 1212,
        ID_PARAGRAPH_SPACING_MORE = 1213,
        ID_PARAGRAPH_SPACING_LESS = 1214,
        ID_LINE_SPACING_HALF = 1215,
        ID_LINE_SPACING_DOUBLE = 1216,
        ID_LINE_SPACING_SINGLE = 1217,
        ID_EDITOR = 1231,
        ID_OK = 1234,
        ID_COLOR_COMBO = 1235,
        ID_COLOR_PICKER = 1236
    };

    CEditTextDialog(wxWindow* parent, long style, bool withMenuBar, bool withToolBar);
    ~CEditTextDialog() override;

    void CreateControls(bool withMenuBar, bool withToolBar);
    void AddTool(wxToolBar* toolBar, int id, wxBitmap const& bitmap, wxString tooltip, bool toggle);

    // Edits the buffer modally; rect is the screen rectangle of the edited
    // text (width 0: none), the key (may be null) is typed into the editor
    // first. True after the buffer was rewritten; false leaves it untouched.
    bool DoModal(EditorMode mode, wxRichTextBuffer* buffer, wxRect const& rect, wxKeyEvent* startingKey);
    bool DoModal(EditorMode mode, wxRichTextBuffer* buffer, wxRect const& rect);
    bool DoModal(EditorMode mode, wxRichTextBuffer* buffer);

    void SetContentId(wxString const& id) { m_contentId = id; }
    wxString GetContentId() const { return m_contentId; }

    // Hands the key to the editor as if typed there.
    void StartingKey(wxKeyEvent& key);
    CRichTextCtrl* GetEditor() const { return m_pEditor; }

    // Command events go to the focused control first.
    bool ProcessEvent(wxEvent& event) override;

    void OnBold(wxCommandEvent& event);
    void OnItalic(wxCommandEvent& event);
    void OnUnderline(wxCommandEvent& event);
    void OnAlignLeft(wxCommandEvent& event);
    void OnAlignCentre(wxCommandEvent& event);
    void OnAlignRight(wxCommandEvent& event);
    void OnIndentMore(wxCommandEvent& event);
    void OnIndentLess(wxCommandEvent& event);
    void OnParagraphSpacingMore(wxCommandEvent& event);
    void OnParagraphSpacingLess(wxCommandEvent& event);
    void OnLineSpacingSingle(wxCommandEvent& event);
    void OnLineSpacingHalf(wxCommandEvent& event);
    void OnLineSpacingDouble(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnFormat(wxCommandEvent& event);
    void OnParagraph(wxCommandEvent& event);
    void OnInsertSymbol(wxCommandEvent& event);
    void OnInsertURL(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnChangeColorCombo(wxCommandEvent& event);
    void OnChangeColorPicker(CColorEvent& event);
    void OnURL(wxTextUrlEvent& event);
    void OnClose(wxCloseEvent& event);

    void OnUpdateBold(wxUpdateUIEvent& event);
    void OnUpdateItalic(wxUpdateUIEvent& event);
    void OnUpdateUnderline(wxUpdateUIEvent& event);
    void OnUpdateAlignLeft(wxUpdateUIEvent& event);
    void OnUpdateAlignCentre(wxUpdateUIEvent& event);
    void OnUpdateAlignRight(wxUpdateUIEvent& event);
    void OnUpdateFormatFont(wxUpdateUIEvent& event);
    void OnUpdateFormat(wxUpdateUIEvent& event);

private:
    // One paragraph command: reads the attribute at the insertion point and
    // applies the change to the selection (or the insertion point).
    void ChangeParagraph(long flag, int command);
    void ShowFormattingDialog(long pages, wxString const& title, int applyFlags, bool ownRange);
    void ApplyTextColour(wxColour const& colour);

    CRichTextCtrl* m_pEditor;
    wxButton* m_pOkButton;
    CColorComboBox* m_pColorCombo;
    CColorPicker* m_pColorPicker;
    wxString m_contentId;
    CProcessEventHandler m_eventForwarder;
    bool m_bColorLock;

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
