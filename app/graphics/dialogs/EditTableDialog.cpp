/*
 * Runs a modal table editor: it builds menus, toolbar, side buttons and a column list around one
 * table control, lets the user edit there, and writes the result to the caller's table on OK
 * alone. Setters for background, mask, scale and content ids come first; DoModal then creates the
 * window content, fills the control, fits the width and blocks until OnOk or OnCancel ends the
 * loop. Commands reach the handlers through the event table, and the table control carries out
 * operations, undo and redo. Selection helpers turn the selected cells, or the cursor cell when
 * none is selected, into rectangles, cell lists or operation elements. The control pointer is null
 * until DoModal, so methods that may run earlier test it.
 */
#include "graphics/dialogs/EditTableDialog.h"

#include <algorithm>
#include <set>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/components/GuiUtil.h"
#include "graphics/dialogs/FormattingDialog.h"
#include "graphics/dialogs/TableCtrl.h"
#include "graphics/render/SkinManager.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/OperationHistory.h"
#include "graphics/undo/TableCellOperations.h"
#include "wxutil/ThemeColours.h"
#include "wxutil/WXString.h"

namespace graphics::components {

namespace {

// The first of three default prompts. They are plain functions because Prompts() keeps them as
// function pointers, which can be swapped for others that open no window.
void ShowMessage(wxString const& text, wxString const& caption) {
    wxMessageBox(text, caption, wxOK | wxCENTRE);
}

// Leaves answer untouched when the user cancels. Confirming an empty field returns true with an
// empty string, so a caller has to tell "cleared" from "cancelled" by the return value, not by the
// text.
bool AskText(wxWindow* parent, wxString const& message, wxString const& caption, wxString& answer) {
    wxTextEntryDialog dialog(parent, message, caption, wxString(), wxTextEntryDialogStyle);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return false;
    answer = dialog.GetValue();
    return true;
}

// The attributes go both ways: they preset the dialog and are overwritten with its result on OK.
// After a cancel they still hold what the caller passed in.
bool AskFont(wxWindow* parent, wxRichTextAttr& attributes) {
    CFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT, parent, wxGetTranslation("Formatting"), wxID_ANY,
                             wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    dialog.SetAttributes(attributes);
    if (dialog.ShowModal() != wxID_OK) return false;
    attributes = dialog.GetAttributes();
    return true;
}

// A skin bitmap, or an empty one where the skin has none (tools need one).
wxBitmap SkinBitmapOrBlank(wxString const& name) {
    CSkinManager* skin = CSkinManager::getGlobalInstance().get();
    wxBitmap* bitmap = skin != nullptr ? skin->GetBitmap(name, true) : nullptr;
    // The manager's bitmap is returned by value, so the caller gets its own wxBitmap object and
    // never the pointer. A missing manager, a missing bitmap and an invalid one all fall through
    // to the blank picture.
    if (bitmap != nullptr && bitmap->IsOk()) return *bitmap;
    // A new wxImage is black, and InitAlpha makes it fully opaque, so each of the 256 pixels has
    // to be set to alpha 0. Without the loop the tool would show a black square.
    wxImage blank(16, 16);
    blank.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}

// The menu counterpart of SkinBitmapOrBlank: a menu item can do without a picture, so null is
// passed on here instead of a blank.
wxBitmap* SkinBitmapOrNull(wxString const& name) {
    CSkinManager* skin = CSkinManager::getGlobalInstance().get();
    return skin != nullptr ? skin->GetBitmap(name, true) : nullptr;
}

} // namespace

wxString CEditTableDialog::T(char const* key, char const* text) {
    return wxutil::_wx(key, text);
}

// Hook that DoModal calls with the dialog once its event loop is running. Null means no call. It
// is static, so a hook that stays set applies to each later dialog as well.
void (*CEditTableDialog::s_onShown)(CEditTableDialog*) = nullptr;

CEditTableDialog::SPrompts CEditTableDialog::DefaultPrompts() {
    SPrompts prompts;
    prompts.message = &ShowMessage;
    prompts.text = &AskText;
    prompts.font = &AskFont;
    return prompts;
}

// Returns a reference to one function-local static, filled with the defaults on the first call.
// Assigning to a member through it changes the prompt for every dialog of this class until it is
// set back, for example with DefaultPrompts().
CEditTableDialog::SPrompts& CEditTableDialog::Prompts() {
    static SPrompts prompts = DefaultPrompts();
    return prompts;
}

// One id stands for a command wherever it appears. EVT_MENU catches menu items, toolbar tools and
// accelerator keys, while the side and bottom buttons send button events and need their own
// EVT_BUTTON line for the same handler. A command that gets a new button therefore needs a second
// entry here. EVT_UPDATE_UI also goes by id, so one update handler sets the state of the menu
// item, the tool and the button together.
wxBEGIN_EVENT_TABLE(CEditTableDialog, CModalFrame)
    EVT_MENU(ID_UNDO, CEditTableDialog::OnUndoButtonClick)
    EVT_MENU(ID_REDO, CEditTableDialog::OnRedoButtonClick)
    EVT_UPDATE_UI(ID_UNDO, CEditTableDialog::OnUpdateUndoRedo)
    EVT_UPDATE_UI(ID_REDO, CEditTableDialog::OnUpdateUndoRedo)
    EVT_MENU(ID_SELECT_ALL, CEditTableDialog::OnSelectAll)
    EVT_MENU(ID_INSERT_COLS, CEditTableDialog::OnInsertCols)
    EVT_MENU(ID_INSERT_ROWS, CEditTableDialog::OnInsertRows)
    EVT_MENU(ID_ADD_ROWS, CEditTableDialog::OnAddRows)
    EVT_BUTTON(ID_ADD_ROWS, CEditTableDialog::OnAddRows)
    EVT_MENU(ID_DELETE_COLS, CEditTableDialog::OnDeleteCols)
    EVT_MENU(ID_DELETE_ROWS, CEditTableDialog::OnDeleteRows)
    EVT_BUTTON(ID_DELETE_ROWS, CEditTableDialog::OnDeleteRows)
    EVT_MENU(ID_CLEAR_CELLS, CEditTableDialog::OnDeleteCells)
    EVT_UPDATE_UI(ID_DELETE_COLS, CEditTableDialog::OnUpdateControls)
    EVT_UPDATE_UI(ID_DELETE_ROWS, CEditTableDialog::OnUpdateControls)
    EVT_UPDATE_UI(ID_CLEAR_CELLS, CEditTableDialog::OnUpdateControls)
    EVT_MENU(ID_MOVE_UP, CEditTableDialog::OnMoveUp)
    EVT_BUTTON(ID_MOVE_UP, CEditTableDialog::OnMoveUp)
    EVT_MENU(ID_MOVE_DOWN, CEditTableDialog::OnMoveDown)
    EVT_BUTTON(ID_MOVE_DOWN, CEditTableDialog::OnMoveDown)
    EVT_UPDATE_UI(ID_MOVE_UP, CEditTableDialog::OnUpdateMoveUp)
    EVT_UPDATE_UI(ID_MOVE_DOWN, CEditTableDialog::OnUpdateMoveDown)
    EVT_MENU(ID_ROW_CONTENT_ID, CEditTableDialog::OnEditRowContentId)
    EVT_MENU(ID_COL_CONTENT_ID, CEditTableDialog::OnEditColContentId)
    EVT_MENU(ID_CELL_CONTENT_ID, CEditTableDialog::OnEditCellContentId)
    EVT_CHECKLISTBOX(ID_COLUMNS, CEditTableDialog::OnCheckboxToggle)
    EVT_BUTTON(ID_OK, CEditTableDialog::OnOk)
    EVT_MENU(ID_OK, CEditTableDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, CEditTableDialog::OnCancel)
    EVT_MENU(wxID_CANCEL, CEditTableDialog::OnCancel)
    EVT_MENU(ID_BOLD, CEditTableDialog::OnBold)
    EVT_MENU(ID_ITALIC, CEditTableDialog::OnItalic)
    EVT_MENU(ID_UNDERLINE, CEditTableDialog::OnUnderline)
    EVT_MENU(ID_FONT, CEditTableDialog::OnFont)
    EVT_MENU(ID_ALIGN_LEFT, CEditTableDialog::OnAlignLeft)
    EVT_MENU(ID_ALIGN_CENTRE, CEditTableDialog::OnAlignCentre)
    EVT_MENU(ID_ALIGN_RIGHT, CEditTableDialog::OnAlignRight)
    EVT_COMBOBOX(ID_COLOR, CEditTableDialog::OnChangeColorCombo)
    EVT_UPDATE_UI(ID_BOLD, CEditTableDialog::OnUpdateBold)
    EVT_UPDATE_UI(ID_ITALIC, CEditTableDialog::OnUpdateItalic)
    EVT_UPDATE_UI(ID_UNDERLINE, CEditTableDialog::OnUpdateUnderline)
    EVT_UPDATE_UI(ID_ALIGN_LEFT, CEditTableDialog::OnUpdateAlignLeft)
    EVT_UPDATE_UI(ID_ALIGN_CENTRE, CEditTableDialog::OnUpdateAlignCentre)
    EVT_UPDATE_UI(ID_ALIGN_RIGHT, CEditTableDialog::OnUpdateAlignRight)
    EVT_UPDATE_UI(ID_COLOR, CEditTableDialog::OnUpdateColorCombo)
    EVT_UPDATE_UI(ID_FONT, CEditTableDialog::OnUpdateFormatFont)
wxEND_EVENT_TABLE()

CEditTableDialog::CEditTableDialog(wxWindow* parent)
    : CModalFrame(parent, wxID_ANY, T("graphics.CEditTableDialog.Title", "Table Editor"), wxDefaultPosition,
                  wxSize(600, 500), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxDialogNameStr),
      m_tableCtrl(nullptr), m_colorCombo(nullptr), m_toggleGuard(false), m_showContentIds(false), m_pxPerMmX(1),
      m_pxPerMmY(1), m_editorMode(EditorModePage), m_newRow(nullptr), m_remove(nullptr), m_moveUp(nullptr),
      m_moveDown(nullptr), m_columnList(nullptr) {
    // The scale starts from the screen resolution: 96 pixels per inch give 96 / 25.4, about 3.78
    // pixels per millimetre. A resolution reported as zero or less is replaced by 96, so the
    // factors are always positive. SetPixelsPerMillimetre can override them.
    wxClientDC dc(this);
    wxSize ppi = dc.GetPPI();
    m_pxPerMmX = (ppi.x > 0 ? ppi.x : 96) / 25.4;
    m_pxPerMmY = (ppi.y > 0 ? ppi.y : 96) / 25.4;
}

CEditTableDialog::~CEditTableDialog() = default;

// Stores the two for DoModal, which hands them to the table control. Unlike SetShowContentIds,
// this does not forward to a control that already exists, so it has to be called before DoModal.
// The same holds for the mask.
void CEditTableDialog::SetBackgroundGraphicDocument(CGraphicDocument* document, CGraphicTable* table) {
    m_backgroundDocument = document;
    m_backgroundTable = table;
}

void CEditTableDialog::SetBackgroundMask(CGraphicDocumentMask* mask) {
    m_backgroundMask = mask;
}

// Works at either time: the flag is kept for DoModal, and a control that already exists is told at
// once.
void CEditTableDialog::SetShowContentIds(bool show) {
    m_showContentIds = show;
    if (m_tableCtrl != nullptr) m_tableCtrl->SetShowContentIds(show);
}

// Each axis is checked alone, so a zero or negative value keeps the earlier factor for that axis.
// CreateControls passes the factors to the table control, so a later call no longer reaches it.
void CEditTableDialog::SetPixelsPerMillimetre(double x, double y) {
    if (x > 0) m_pxPerMmX = x;
    if (y > 0) m_pxPerMmY = y;
}

// Widens or narrows the dialog by as much as the table control misses its wanted width, since the
// space beside the control stays the same. With a dialog of 600, a control of 450 and a table of
// 150 mm at 4 pixels per mm, 680 pixels are wanted, 230 more than there are, which gives 830. A
// table of 300 mm would give 1430 and is cut to 1024; the lower bound is 600.
int CEditTableDialog::FitWidth(int dialogWidth, int controlWidth, double tableWidth, double pxPerMm) {
    double wanted = tableWidth * pxPerMm + 80;
    int width = static_cast<int>(dialogWidth + (wanted - controlWidth));
    return std::min(1024, std::max(600, width));
}

// ------------------------------------------------------------------ window content

void CEditTableDialog::AddTool(wxToolBar* toolBar, int id, wxBitmap const& bitmap, wxString const& tooltip,
                               bool toggle) {
    // The label stays empty, so the tooltip is the text that names the tool. A null disabled
    // bitmap lets wxWidgets grey the normal one itself. Toggle tools are check items, which lets
    // the update handlers show them pressed.
    toolBar->AddTool(id, wxString(), wxutil::ToolPicture(bitmap), wxNullBitmap,
                     toggle ? wxITEM_CHECK : wxITEM_NORMAL, tooltip, wxString());
}

// Reads m_editorMode and the pixel factors, so both must be set before the call. It also sets
// m_tableCtrl, which DoModal takes as the sign that this dialog has already been run.
void CEditTableDialog::CreateControls() {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    auto* menuBar = new wxMenuBar();
    auto* edit = new wxMenu();
    AppendMenuItem(edit, ID_UNDO, T("graphics.CEditTableDialog.Undo", "Undo"), "Ctrl+Z",
                   SkinBitmapOrNull("16x16_Undo.png"));
    AppendMenuItem(edit, ID_REDO, T("graphics.CEditTableDialog.Redo", "Redo"), "Ctrl+Y",
                   SkinBitmapOrNull("16x16_Redo.png"));
    edit->AppendSeparator();
    AppendMenuItem(edit, ID_SELECT_ALL, T("graphics.CEditTableDialog.SelectAll", "Select A&ll"), "Ctrl+A", nullptr);
    menuBar->Append(edit, T("graphics.CEditTableDialog.Edit", "&Edit"));

    auto* format = new wxMenu();
    AppendCheckItem(format, ID_BOLD, T("graphics.CEditTableDialog.Bold", "&Bold"), "Ctrl+B");
    AppendCheckItem(format, ID_ITALIC, T("graphics.CEditTableDialog.Italic", "&Italic"), "Ctrl+I");
    AppendCheckItem(format, ID_UNDERLINE, T("graphics.CEditTableDialog.Underline", "&Underline"), "Ctrl+U");
    format->AppendSeparator();
    AppendCheckItem(format, ID_ALIGN_LEFT, T("graphics.CEditTableDialog.LeftAlign", "L&eft Align"), wxString());
    AppendCheckItem(format, ID_ALIGN_RIGHT, T("graphics.CEditTableDialog.RightAlign", "&Right Align"), wxString());
    AppendCheckItem(format, ID_ALIGN_CENTRE, T("graphics.CEditTableDialog.CenterAlign", "&Center"), wxString());
    format->AppendSeparator();
    AppendMenuItem(format, ID_FONT, T("graphics.CEditTableDialog.Font", "&Font..."), SkinBitmapOrNull("16x16_font.png"));
    menuBar->Append(format, T("graphics.CEditTableDialog.Format", "F&ormat"));

    auto* table = new wxMenu();
    AppendMenuItem(table, ID_INSERT_COLS, T("graphics.CEditTableDialog.InsertCol", "&Insert Columns"),
                   SkinBitmapOrNull("16x16_insert_col.png"));
    AppendMenuItem(table, ID_INSERT_ROWS, T("graphics.CEditTableDialog.InsertRow", "&Insert Row"),
                   SkinBitmapOrNull("16x16_insert_row.png"));
    AppendMenuItem(table, ID_ADD_ROWS, T("graphics.CEditTableDialog.AddRow", "&Add Row"), "Insert",
                   SkinBitmapOrNull("16x16_add_row.png"));
    table->AppendSeparator();
    AppendMenuItem(table, ID_DELETE_COLS, T("graphics.CEditTableDialog.DeleteCol", "&Delete Column(s)"), "Ctrl+C",
                   SkinBitmapOrNull("16x16_delete_col.png"));
    AppendMenuItem(table, ID_DELETE_ROWS, T("graphics.CEditTableDialog.DeleteRow", "&Delete Row(s)"), "Delete",
                   SkinBitmapOrNull("16x16_delete_row.png"));
    AppendMenuItem(table, ID_CLEAR_CELLS, T("graphics.CEditTableDialog.DeleteCells", "&Clear Cell(s)"),
                   SkinBitmapOrNull("16x16_clear_content.png"));
    table->AppendSeparator();
    AppendMenuItem(table, ID_MOVE_UP, T("graphics.CEditTableDialog.MoveRowUp", "Move Row up"),
                   SkinBitmapOrNull("16x16_up.png"));
    AppendMenuItem(table, ID_MOVE_DOWN, T("graphics.CEditTableDialog.MoveRowDown", "Move Row down"),
                   SkinBitmapOrNull("16x16_Down.png"));
    // The content id commands are offered in theme mode alone. Their handlers stay in the event
    // table in the other modes, but no menu item leads to them.
    if (m_editorMode == EditorModeTheme) {
        table->AppendSeparator();
        AppendMenuItem(table, ID_CELL_CONTENT_ID,
                       T("graphics.CEditTableDialog.EditCellContentId", "Edit Cell(s) content Id(s)"));
        AppendMenuItem(table, ID_COL_CONTENT_ID,
                       T("graphics.CEditTableDialog.EditColContentId", "Edit Columns(s) content Id(s)"));
        AppendMenuItem(table, ID_ROW_CONTENT_ID,
                       T("graphics.CEditTableDialog.EditRowContentId", "Edit Row(s) content Id(s)"));
    }
    menuBar->Append(table, T("graphics.CEditTableDialog.Table", "&Table"));
    SetMenuBar(menuBar);

    // The tools reuse the ids of the menu items, so clicks and state updates need no entries of
    // their own in the event table.
    wxToolBar* tools = CreateToolBar();
    AddTool(tools, ID_UNDO, SkinBitmapOrBlank("16x16_Undo.png"), T("graphics.CEditTableDialog.ToolUndo", "Undo"),
            false);
    AddTool(tools, ID_REDO, SkinBitmapOrBlank("16x16_Redo.png"), T("graphics.CEditTableDialog.ToolRedo", "Redo"),
            false);
    tools->AddSeparator();
    AddTool(tools, ID_BOLD, SkinBitmapOrBlank("16x16_bold.png"), T("graphics.CEditTableDialog.ToolBold", "Bold"), true);
    AddTool(tools, ID_ITALIC, SkinBitmapOrBlank("16x16_italic.png"),
            T("graphics.CEditTableDialog.ToolItalic", "Italic"), true);
    AddTool(tools, ID_UNDERLINE, SkinBitmapOrBlank("16x16_underline.png"),
            T("graphics.CEditTableDialog.ToolUnderline", "Underline"), true);
    tools->AddSeparator();
    AddTool(tools, ID_ALIGN_LEFT, SkinBitmapOrBlank("16x16_align_left.png"),
            T("graphics.CEditTableDialog.ToolAlignLeft", "Align Left"), true);
    AddTool(tools, ID_ALIGN_CENTRE, SkinBitmapOrBlank("16x16_align_center.png"),
            T("graphics.CEditTableDialog.ToolAlignCenter", "Center"), true);
    AddTool(tools, ID_ALIGN_RIGHT, SkinBitmapOrBlank("16x16_align_right.png"),
            T("graphics.CEditTableDialog.ToolAlignRight", "Align Right"), true);
    tools->AddSeparator();
    AddTool(tools, ID_FONT, SkinBitmapOrBlank("16x16_font.png"), T("graphics.CEditTableDialog.ToolFont", "Font"),
            false);
    // The combo box is a child of the toolbar, not of the dialog. Its selection event still
    // arrives here because command events travel up through the parents.
    m_colorCombo = new CColorComboBox(tools, ID_COLOR, wxDefaultPosition, wxSize(100, -1));
    m_colorCombo->Enable(true);
    tools->AddControl(m_colorCombo);
    tools->AddSeparator();
    AddTool(tools, ID_INSERT_COLS, SkinBitmapOrBlank("16x16_insert_col.png"),
            T("graphics.CEditTableDialog.ToolInsertCol", "Insert columns"), false);
    AddTool(tools, ID_INSERT_ROWS, SkinBitmapOrBlank("16x16_insert_row.png"),
            T("graphics.CEditTableDialog.ToolInsertRow", "Insert rows"), false);
    AddTool(tools, ID_ADD_ROWS, SkinBitmapOrBlank("16x16_add_row.png"),
            T("graphics.CEditTableDialog.ToolAddRow", "Add rows"), false);
    tools->AddSeparator();
    AddTool(tools, ID_DELETE_COLS, SkinBitmapOrBlank("16x16_delete_col.png"),
            T("graphics.CEditTableDialog.ToolDeleteCol", "Delete columns"), false);
    AddTool(tools, ID_DELETE_ROWS, SkinBitmapOrBlank("16x16_delete_row.png"),
            T("graphics.CEditTableDialog.ToolDeleteRow", "Delete rows"), false);
    AddTool(tools, ID_CLEAR_CELLS, SkinBitmapOrBlank("16x16_clear_content.png"),
            T("graphics.CEditTableDialog.ToolClearCells", "Clear cells"), false);
    // Has to follow the last AddTool and AddControl: wxWidgets lays out the tools added so far
    // when this is called.
    tools->Realize();

    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // From this point the methods that test m_tableCtrl for null do real work. The scale is handed
    // over before any table is set.
    m_tableCtrl = new CTableCtrl(this, ID_TABLE);
    m_tableCtrl->SetPixelsPerMillimetre(m_pxPerMmX, m_pxPerMmY);
    top->Add(m_tableCtrl, 1, wxEXPAND | wxALL, 5);
    auto* side = new wxBoxSizer(wxVERTICAL);
    m_newRow = new wxButton(this, ID_ADD_ROWS, T("graphics.CEditTableDialog.NewRow", "New Row"));
    m_remove = new wxButton(this, ID_DELETE_ROWS, T("graphics.CEditTableDialog.Remove", "Remove"));
    m_moveUp = new wxButton(this, ID_MOVE_UP, T("graphics.CEditTableDialog.MoveUp", "Move Up"));
    m_moveDown = new wxButton(this, ID_MOVE_DOWN, T("graphics.CEditTableDialog.MoveDown", "Move Down"));
    side->Add(m_newRow, 0, wxEXPAND | wxALL, 5);
    side->Add(m_remove, 0, wxEXPAND | wxALL, 5);
    side->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
              wxEXPAND | wxALL, 5);
    side->Add(m_moveUp, 0, wxEXPAND | wxALL, 5);
    side->Add(m_moveDown, 0, wxEXPAND | wxALL, 5);
    // A spacer with proportion 1 takes up the free height and pushes the column list to the lower
    // end of the side column.
    side->Add(10, 10, 1);
    // The same list is captioned with opposite meanings: in theme mode it names hidden columns,
    // otherwise visible ones. Code that reads or sets the check marks has to take the mode into
    // account.
    wxString label = m_editorMode == EditorModeTheme
                         ? T("graphics.CEditTableDialog.HiddenColumns", "Hidden Columns:")
                         : T("graphics.CEditTableDialog.VisibleColumns", "Visible Columns:");
    side->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL, 5);
    m_columnList = new wxCheckListBox(this, ID_COLUMNS);
    side->Add(m_columnList, 0, wxTOP | wxRIGHT | wxBOTTOM, 5);
    top->Add(side, 0, wxEXPAND);
    body->Add(top, 1, wxEXPAND | wxALL, 5);
    body->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_OK, T("graphics.CEditTableDialog.Ok", "&Ok")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, T("graphics.CEditTableDialog.Cancel", "&Cancel")), 0, wxALL, 5);
    body->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(body);
    Layout();
}

// ------------------------------------------------------------------ the run

bool CEditTableDialog::DoModal(EditorMode mode, CGraphicTable* table) {
    // A dialog object serves for one run: a second call finds the control in place and returns
    // false, as does a null table. The caller cannot tell these cases from a cancel by the result.
    if (table == nullptr || m_tableCtrl != nullptr) return false;
    // Escape cancels; Ctrl+Enter and Alt+S confirm. Accelerators arrive as menu events, which is
    // why ID_OK and wxID_CANCEL have EVT_MENU lines besides those for the buttons.
    wxAcceleratorEntry entries[3];
    entries[0].Set(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL);
    entries[1].Set(wxACCEL_CTRL, WXK_RETURN, ID_OK);
    entries[2].Set(wxACCEL_ALT, 'S', ID_OK);
    SetAcceleratorTable(wxAcceleratorTable(3, entries));
    // Must come before CreateControls, which picks the content id menu items and the caption of
    // the column list by the mode.
    m_editorMode = mode;
    CreateControls();

    m_tableCtrl->SetShowContentIds(m_showContentIds);
    m_tableCtrl->SetBackgroundGraphicDocument(m_backgroundDocument.get(), m_backgroundTable.get());
    m_tableCtrl->SetBackgroundMask(m_backgroundMask.get());
    m_tableCtrl->SetTable(*table);
    m_tableCtrl->SetEditorMode(mode);

    // Needs the table already set, for its width, and the Layout at the end of CreateControls, for
    // the control's real width. Earlier, FitWidth would compute from sizes that mean nothing.
    int width = FitWidth(GetSize().x, m_tableCtrl->GetSize().x, m_tableCtrl->GetTable()->GetSize().width, m_pxPerMmX);
    // With wxSIZE_USE_EXISTING the two -1 values keep the position; only the width changes. The
    // Layout that follows gives the new width to the controls.
    SetSize(-1, -1, width, GetSize().y, wxSIZE_USE_EXISTING);
    Layout();

    UpdateColumnsCheckListbox();
    Centre(wxBOTH);
    // Comes after the resizing, so that the table is laid out for the control's final size.
    m_tableCtrl->LayoutTable();
    // Asks for the command states now instead of at the first idle time, so the window does not
    // open with stale ones. Without the recurse flag a call covers just the window it is made on,
    // hence the separate calls for the button and the combo box.
    UpdateWindowUI(wxUPDATE_UI_NONE);
    m_moveUp->UpdateWindowUI(wxUPDATE_UI_NONE);
    m_colorCombo->UpdateWindowUI(wxUPDATE_UI_NONE);
    {
        // Calls the colour handler directly with a hand-made event, so the combo box has its state
        // before the window shows. The enabled state is applied only if the handler set one;
        // otherwise the Enable(true) from CreateControls stands.
        wxUpdateUIEvent update(ID_COLOR);
        update.SetEventObject(m_colorCombo);
        OnUpdateColorCombo(update);
        if (update.GetSetEnabled()) m_colorCombo->Enable(update.GetEnabled());
    }

    // CallAfter queues the call until events are processed, which happens inside ShowModal; a
    // direct call here would run before the dialog is shown. The hook is tested again in the
    // lambda because it may have been cleared in between.
    if (s_onShown != nullptr) CallAfter([this]() {
            if (s_onShown != nullptr) s_onShown(this);
        });
    // Blocks until OnOk or OnCancel calls EndModal. The edited table is assigned to the caller's
    // only for ID_OK, so any other result brings no changes over.
    int result = ShowModal();
    if (result == ID_OK) table->Assign(m_tableCtrl->GetTable());
    return result == ID_OK;
}

// ------------------------------------------------------------------ selection

bool CEditTableDialog::IsCellSelected(int col, int row) const {
    return m_tableCtrl != nullptr && m_tableCtrl->IsCellSelected(col, row);
}

// The bounding box of the selection in cells, with x as column and y as row. Cells (1,0) and (3,2)
// give x 1, y 0, width 3, height 3: nine cells, including ones that are not selected. A caller
// that must touch selected cells alone should use GetSelectedGraphicCells. The result is empty
// only when there is no table control.
wxRect CEditTableDialog::GetSelectedRect() const {
    wxRect r(0, 0, 0, 0);
    if (m_tableCtrl == nullptr) return r;
    for (int row = 0; row < m_tableCtrl->GetRowCount(); ++row) {
        for (int col = 0; col < m_tableCtrl->GetColCount(); ++col) {
            if (!m_tableCtrl->IsCellSelected(col, row)) continue;
            if (r.width > 0 && r.Contains(col, row)) continue;
            // The first selected cell starts the box; a union with the initial empty rectangle at
            // (0,0) is avoided.
            if (r.width == 0 || r.height == 0)
                r = wxRect(col, row, 1, 1);
            else
                r.Union(wxRect(col, row, 1, 1));
        }
    }
    // Without a selection the cursor cell counts as selected, so commands work on it without the
    // user marking anything.
    if (r.width == 0) return wxRect(m_tableCtrl->GetTableCursorCol(), m_tableCtrl->GetTableCursorRow(), 1, 1);
    return r;
}

// Lists the cells row by row, from left to right. With nothing selected it falls back to the
// cursor cell, as GetSelectedRect does, but the list can still be empty: without a control,
// without rows, or when the cursor has no cell. Callers have to allow for that.
std::vector<zuvo::P<CGraphicTable::CCell>> CEditTableDialog::GetSelectedGraphicCells() const {
    std::vector<zuvo::P<CGraphicTable::CCell>> cells;
    if (m_tableCtrl == nullptr) return cells;
    for (int row = 0; row < m_tableCtrl->GetRowCount(); ++row) {
        for (int col = 0; col < m_tableCtrl->GetColCount(); ++col) {
            if (m_tableCtrl->IsCellSelected(col, row)) cells.push_back(m_tableCtrl->GetCell(col, row));
        }
    }
    if (cells.empty() && m_tableCtrl->GetRowCount() > 0) {
        zuvo::P<CGraphicTable::CCell> cell = m_tableCtrl->GetTableCursorCell();
        if (!cell.isNull()) cells.push_back(cell);
    }
    return cells;
}

// The three flags choose what is added: the cells, their rows, their columns, or a mix. A row or
// column is added once however many of its cells are selected. A block of 2 columns and 3 rows
// with all flags set adds 6 cells, 2 columns and 3 rows. The loop uses m_tableCtrl without a test
// because the cell list is empty when there is no control.
void CEditTableDialog::AddSelectedTableObjectsToOperation(COperationGraphicTableObject* operation, bool cells,
                                                          bool rows, bool cols) const {
    if (operation == nullptr) return;
    std::set<int> colsAdded;
    std::set<int> rowsAdded;
    for (zuvo::P<CGraphicTable::CCell> const& cell : GetSelectedGraphicCells()) {
        if (cells) operation->AddElement(cell.get());
        // insert(...).second is true just for the first cell seen in a column, which keeps later
        // cells from adding that column again.
        if (cols && colsAdded.insert(cell->GetCol()).second)
            operation->AddElement(m_tableCtrl->GetCol(cell->GetCol()).get());
        if (rows && rowsAdded.insert(cell->GetRow()).second)
            operation->AddElement(m_tableCtrl->GetRow(cell->GetRow()).get());
    }
}

// Goes through the table control because that is also where Undo and Redo are called. Before
// DoModal has created the control it returns false and leaves the operation alone.
bool CEditTableDialog::PerformOperation(COperationGraphicTableObject* operation) {
    return m_tableCtrl != nullptr && m_tableCtrl->PerformOperation(operation);
}

// Uses the replaceable prompt instead of wxMessageBox, so a swapped-in message function receives
// these texts too.
void CEditTableDialog::Information(wxString const& text) {
    Prompts().message(text, T("graphics.CStandAloneWizard.Information", "Information"));
}

// ------------------------------------------------------------------ undo and redo

void CEditTableDialog::OnUndoButtonClick(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    m_tableCtrl->Undo();
    // Undo can change the columns behind the list's back, so the list is brought up to date
    // afterwards. Redo does the same.
    UpdateColumnsCheckListbox();
}

void CEditTableDialog::OnRedoButtonClick(wxCommandEvent&) {
    if (m_tableCtrl == nullptr) return;
    m_tableCtrl->Redo();
    UpdateColumnsCheckListbox();
}

// Serves both commands; the event's id decides which operation is looked up. With nothing to undo
// or redo, the command is disabled and shows its plain name.
void CEditTableDialog::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
    if (m_tableCtrl == nullptr) return;
    bool const undo = event.GetId() == ID_UNDO;
    zuvo::P<COperation> operation = undo ? m_tableCtrl->GetUndoOperation() : m_tableCtrl->GetRedoOperation();
    event.Enable(!operation.isNull());
    wxString text;
    if (!operation.isNull()) {
        text = undo ? CFormatString(T("graphics.CEditTableDialog.UndoName", "Undo: %UNDONAME%"), "UNDONAME",
                                    operation->GetName())
                    : CFormatString(T("graphics.CEditTableDialog.RedoName", "Redo: %REDONAME%"), "REDONAME",
                                    operation->GetName());
    } else {
        text = undo ? T("graphics.CEditTableDialog.UndoMenu", "Undo") : T("graphics.CEditTableDialog.RedoMenu", "Redo");
    }
    // SetText replaces the whole menu text, and in wxWidgets the part after the tab is the
    // shortcut, so it has to be appended each time. An operation named "Clear" gives "Undo:
    // Clear", then the tab and "Ctrl+Z", if the text is untranslated.
    event.SetText(text + (undo ? "\tCtrl+Z" : "\tCtrl+Y"));
}

// ------------------------------------------------------------------ OK and Cancel

void CEditTableDialog::OnOk(wxCommandEvent&) {
    // DoModal compares the result with ID_OK before it assigns the table, so the two places must
    // keep using the same id.
    EndModal(ID_OK);
}

// Reached from the Cancel button and, through the accelerator table, from Escape. That is why the
// event is first checked against an open menu: otherwise closing a menu with the key would end the
// dialog and drop the edits.
void CEditTableDialog::OnCancel(wxCommandEvent& event) {
    // Escape in an open menu closes the menu alone.
    if (LeaveEscapeToMenu(event)) return;
    EndModal(wxID_CANCEL);
}

} // namespace graphics::components
