// The modal window in which one table element is edited: a table control over
// a picture of the page, menus and a tool bar for rows, columns, cells, undo
// and text formatting, row buttons, the list of columns shown (or, in the
// theme editor, hidden by the theme) and OK and Cancel. Everything is done on
// a copy; OK copies it back into the caller's table.
#ifndef GRAPHICS_DIALOGS_EDITTABLEDIALOG_H
#define GRAPHICS_DIALOGS_EDITTABLEDIALOG_H

#include <vector>

#include <wx/gdicmn.h>

#include "graphics/components/ModalFrame.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicTable.h"
#include "graphics/geometry/Types.h"

class wxButton;
class wxCheckListBox;
class wxRichTextAttr;
class wxToolBar;
class wxUpdateUIEvent;

namespace graphics::components {

class CColorComboBox;
class COperationGraphicTableObject;
class CTableCtrl;

class CEditTableDialog : public CModalFrame {
public:
    enum : int {
        ID_MOVE_UP = 500,
        ID_MOVE_DOWN = 501,
        ID_BOLD = 6099,
        ID_ITALIC = 6100,
        ID_UNDERLINE = 6101,
        ID_FONT = 6102,
        ID_ALIGN_LEFT = 6103,
        ID_ALIGN_CENTRE = 6104,
        ID_ALIGN_RIGHT = 6105,
        ID_TABLE = 6106,
        ID_OK = 6108,
        ID_COLOR = 6109,
        ID_SELECT_ALL = 6111,
        ID_UNDO = 6112,
        ID_REDO = 6113,
        ID_INSERT_COLS = 6114,
        ID_INSERT_ROWS = 6115,
        ID_DELETE_COLS = 6116,
        ID_DELETE_ROWS = 6117,
        ID_CLEAR_CELLS = 6118,
        ID_ADD_ROWS = 6119,
        ID_ROW_CONTENT_ID = 6120,
        ID_COL_CONTENT_ID = 6121,
        ID_CELL_CONTENT_ID = 6122,
        ID_COLUMNS = 6123
    };

    // The outside asks of the dialog, replaceable (tests answer them).
    struct SPrompts {
        // A message under a caption.
        void (*message)(wxString const& text, wxString const& caption);
        // A text asked for; false when cancelled.
        bool (*text)(wxWindow* parent, wxString const& message, wxString const& caption, wxString& answer);
        // The font page of the formatting dialog on the attributes; false when cancelled.
        bool (*font)(wxWindow* parent, wxRichTextAttr& attributes);
    };
    static SPrompts& Prompts();
    static SPrompts DefaultPrompts();

    explicit CEditTableDialog(wxWindow* parent);
    ~CEditTableDialog() override;

    void SetBackgroundGraphicDocument(CGraphicDocument* document, CGraphicTable* table);
    zuvo::P<CGraphicDocument> GetBackgroundGraphicDocument() const { return m_backgroundDocument; }
    void SetBackgroundMask(CGraphicDocumentMask* mask);
    zuvo::P<CGraphicDocumentMask> GetBackgroundMask() const { return m_backgroundMask; }
    void SetShowContentIds(bool show);
    bool GetShowContentIds() const { return m_showContentIds; }
    // In place of the measured resolution (before DoModal).
    void SetPixelsPerMillimetre(double x, double y);
    // The dialog width that fits a table of that width (millimetres, visible
    // columns) into the control: within 600 to 1024 pixels.
    static int FitWidth(int dialogWidth, int controlWidth, double tableWidth, double pxPerMm);

    // Builds the controls, edits a copy of the table modally and on OK copies
    // it back; true exactly then. Once per dialog object.
    bool DoModal(EditorMode mode, CGraphicTable* table);
    // Called by DoModal once the window is shown, before the modal loop (for
    // tests); null calls nothing.
    static void (*s_onShown)(CEditTableDialog* dialog);

    CTableCtrl* GetTableCtrl() const { return m_tableCtrl; }
    CColorComboBox* GetColorComboBox() const { return m_colorCombo; }
    wxCheckListBox* GetColumnList() const { return m_columnList; }
    EditorMode GetEditorMode() const { return m_editorMode; }

    // The bounding block of the selected cells (x column, y row, counted in
    // cells); the cursor cell when none is selected.
    wxRect GetSelectedRect() const;
    // The selected cells row by row; else the cursor cell (none without rows).
    std::vector<zuvo::P<CGraphicTable::CCell>> GetSelectedGraphicCells() const;
    void AddSelectedTableObjectsToOperation(COperationGraphicTableObject* operation, bool cells, bool rows,
                                            bool cols) const;
    bool PerformOperation(COperationGraphicTableObject* operation);
    bool IsCellSelected(int col, int row) const;
    bool IsEditorShown() const { return false; }
    void MoveRow(int from, int to);
    void EditContentId(bool cols, bool rows, bool cells);
    void UpdateColumnsCheckListbox();
    void AddTool(wxToolBar* toolBar, int id, wxBitmap const& bitmap, wxString const& tooltip, bool toggle);
    void CreateControls();

    // Formatting of the acted-on cells.
    bool GetSelectedStyle(wxRichTextAttr& attributes) const;
    bool IsSelectionBold() const;
    bool IsSelectionItalic() const;
    bool IsSelectionUnderline() const;
    bool IsSelectionAligned(int alignment) const;
    bool SetSelectedStyle(wxRichTextAttr const& style, int flags);
    bool ApplyAlignmentToSelection(int alignment);

    // Command handlers (public for the event table and tests).
    void OnUndoButtonClick(wxCommandEvent& event);
    void OnRedoButtonClick(wxCommandEvent& event);
    void OnUpdateUndoRedo(wxUpdateUIEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnInsertCols(wxCommandEvent& event);
    void OnInsertRows(wxCommandEvent& event);
    void OnAddRows(wxCommandEvent& event);
    void OnDeleteCols(wxCommandEvent& event);
    void OnDeleteRows(wxCommandEvent& event);
    void OnDeleteCells(wxCommandEvent& event);
    void OnUpdateControls(wxUpdateUIEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnUpdateMoveUp(wxUpdateUIEvent& event);
    void OnUpdateMoveDown(wxUpdateUIEvent& event);
    void OnEditRowContentId(wxCommandEvent& event);
    void OnEditColContentId(wxCommandEvent& event);
    void OnEditCellContentId(wxCommandEvent& event);
    void OnCheckboxToggle(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnBold(wxCommandEvent& event);
    void OnItalic(wxCommandEvent& event);
    void OnUnderline(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnAlignLeft(wxCommandEvent& event);
    void OnAlignCentre(wxCommandEvent& event);
    void OnAlignRight(wxCommandEvent& event);
    void OnChangeColorCombo(wxCommandEvent& event);
    void OnUpdateBold(wxUpdateUIEvent& event);
    void OnUpdateItalic(wxUpdateUIEvent& event);
    void OnUpdateUnderline(wxUpdateUIEvent& event);
    void OnUpdateAlignLeft(wxUpdateUIEvent& event);
    void OnUpdateAlignCentre(wxUpdateUIEvent& event);
    void OnUpdateAlignRight(wxUpdateUIEvent& event);
    void OnUpdateColorCombo(wxUpdateUIEvent& event);
    void OnUpdateFormatFont(wxUpdateUIEvent& event);

private:
    void Information(wxString const& text);
    // The dialog's text of the key, in the program's language.
    static wxString T(char const* key, char const* text);

    CTableCtrl* m_tableCtrl;
    CColorComboBox* m_colorCombo;
    bool m_toggleGuard;
    bool m_showContentIds;
    double m_pxPerMmX;
    double m_pxPerMmY;
    EditorMode m_editorMode;
    wxButton* m_newRow;
    wxButton* m_remove;
    wxButton* m_moveUp;
    wxButton* m_moveDown;
    wxCheckListBox* m_columnList;
    zuvo::P<CGraphicDocument> m_backgroundDocument;
    zuvo::P<CGraphicTable> m_backgroundTable;
    zuvo::P<CGraphicDocumentMask> m_backgroundMask;

    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
