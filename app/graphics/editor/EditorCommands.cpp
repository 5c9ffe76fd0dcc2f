// The editor's command routing: the event table, the texts of the commands
// and the update-UI rules that enable them.
#include <wx/menu.h>
#include <wx/timer.h>

#include "graphics/clipboard/ClipboardWatch.h"
#include "graphics/editor/Editor.h"
#include "graphics/elements/Tags.h"
#include "graphics/text/FormatString.h"
#include "graphics/undo/Operation.h"
#include "graphics/undo/OperationHistory.h"
#include "wxutil/WXString.h"
#include "zuvo/values/StringLocalizer.h"

namespace graphics::components {

// Searched before the view's table, which gets what is not bound here. The
// arrange range is bound when the editor is constructed.
wxBEGIN_EVENT_TABLE(CEditor, CView)
    EVT_MENU(ID_EDITOR_CONTROL_CLICKED, CEditor::OnGraphicControlClicked)
    EVT_MENU(ID_EDITOR_SELECT_ALL, CEditor::OnSelectAllClick)
    EVT_UPDATE_UI(ID_EDITOR_SELECT_ALL, CEditor::OnUpdateHasItems)
    EVT_MENU(ID_EDITOR_UNDO, CEditor::OnUndoButtonClick)
    EVT_UPDATE_UI(ID_EDITOR_UNDO, CEditor::OnUpdateUndoRedo)
    EVT_MENU(ID_EDITOR_REDO, CEditor::OnRedoButtonClick)
    EVT_UPDATE_UI(ID_EDITOR_REDO, CEditor::OnUpdateUndoRedo)
    EVT_MENU(ID_EDITOR_EDIT, CEditor::OnSelectionEdit)
    EVT_UPDATE_UI(ID_EDITOR_EDIT, CEditor::OnUpdateHasOneSelection)
    EVT_MENU(ID_EDITOR_CLEAR, CEditor::OnSelectionClear)
    EVT_UPDATE_UI(ID_EDITOR_CLEAR, CEditor::OnUpdateHasSelection)
    EVT_TIMER(ID_EDITOR_DRAG_TIMER, CEditor::OnDragTimer)
    EVT_MENU(ID_EDITOR_USE_AS_BACKGROUND, CEditor::OnUseAsBackground)
    EVT_MENU(ID_EDITOR_EDIT_BACKGROUND, CEditor::OnEditBackground)
    EVT_UPDATE_UI(ID_EDITOR_EDIT_BACKGROUND, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU(ID_EDITOR_CLEAR_BACKGROUND, CEditor::OnClearBackground)
    EVT_UPDATE_UI(ID_EDITOR_CLEAR_BACKGROUND, CEditor::OnUpdateClearBackground)
    EVT_MENU(ID_EDITOR_DELETE, CEditor::OnSelectionDelete)
    EVT_UPDATE_UI(ID_EDITOR_DELETE, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_CUT, CEditor::OnSelectionCut)
    EVT_UPDATE_UI(ID_EDITOR_CUT, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_COPY, CEditor::OnSelectionCopy)
    EVT_UPDATE_UI(ID_EDITOR_COPY, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_PASTE, CEditor::OnSelectionPaste)
    EVT_UPDATE_UI(ID_EDITOR_PASTE, CEditor::OnUpdatePaste)
    EVT_MENU(ID_EDITOR_PASTE_AND_RESIZE, CEditor::OnSelectionPasteAndResize)
    EVT_MENU(ID_EDITOR_DUPLICATE, CEditor::OnSelectionDuplicate)
    EVT_UPDATE_UI(ID_EDITOR_DUPLICATE, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_TO_FRONT, CEditor::OnSelectionToFront)
    EVT_UPDATE_UI(ID_EDITOR_TO_FRONT, CEditor::OnUpdateToFrontBack)
    EVT_MENU(ID_EDITOR_TO_BACK, CEditor::OnSelectionToBack)
    EVT_UPDATE_UI(ID_EDITOR_TO_BACK, CEditor::OnUpdateToFrontBack)
    EVT_BUTTON(ID_EDITOR_ADD_TEXT, CEditor::OnAddText)
    EVT_MENU(ID_EDITOR_ADD_TEXT, CEditor::OnAddText)
    EVT_UPDATE_UI(ID_EDITOR_ADD_TEXT, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU(ID_EDITOR_ADD_TEXT_CIRCLE, CEditor::OnAddTextCircle)
    EVT_UPDATE_UI(ID_EDITOR_ADD_TEXT_CIRCLE, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU(ID_EDITOR_TRANSPARENT_HIT, CEditor::OnTransparentHitTest)
    EVT_BUTTON(ID_EDITOR_ADD_TABLE, CEditor::OnAddTable)
    EVT_MENU(ID_EDITOR_ADD_TABLE, CEditor::OnAddTable)
    EVT_UPDATE_UI(ID_EDITOR_ADD_TABLE, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU(ID_EDITOR_ROTATE_LEFT, CEditor::OnRotateLeft)
    EVT_UPDATE_UI(ID_EDITOR_ROTATE_LEFT, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_MIRROR_X, CEditor::OnMirrorX)
    EVT_UPDATE_UI(ID_EDITOR_MIRROR_X, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_MIRROR_Y, CEditor::OnMirrorY)
    EVT_UPDATE_UI(ID_EDITOR_MIRROR_Y, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_IMAGE_FIT_TO_BITMAP, CEditor::OnImageFitToBitmap)
    EVT_MENU(ID_EDITOR_EDIT_CONTENT_ID, CEditor::OnEditContentId)
    EVT_MENU(ID_EDITOR_ROTATE_RIGHT, CEditor::OnRotateRight)
    EVT_UPDATE_UI(ID_EDITOR_ROTATE_RIGHT, CEditor::OnUpdateHasSelection)
    EVT_BUTTON(ID_EDITOR_ADD_IMAGE, CEditor::OnAddImage)
    EVT_MENU(ID_EDITOR_ADD_IMAGE, CEditor::OnAddImage)
    EVT_UPDATE_UI(ID_EDITOR_ADD_IMAGE, CEditor::OnUpdateIsNotReadonly)
    EVT_BUTTON(ID_EDITOR_ADD_SHAPE, CEditor::OnAddShape)
    EVT_MENU(ID_EDITOR_ADD_SHAPE, CEditor::OnAddShape)
    EVT_UPDATE_UI(ID_EDITOR_ADD_SHAPE, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU(ID_EDITOR_ZOOM_SELECTION, CEditor::OnZoomSelectionClick)
    EVT_UPDATE_UI(ID_EDITOR_ZOOM_SELECTION, CEditor::OnUpdateHasSelection)
    EVT_MENU(ID_EDITOR_GROUP, CEditor::OnGroupSelection)
    EVT_MENU(ID_EDITOR_UNGROUP, CEditor::OnUngroupSelection)
    EVT_MENU(ID_EDITOR_MOVE_RESIZE, CEditor::OnMoveResizeDialog)
    EVT_MENU_RANGE(ID_EDITOR_TEXT_FIELD_FIRST, ID_EDITOR_TEXT_FIELD_LAST, CEditor::OnTextFieldClick)
    EVT_UPDATE_UI_RANGE(ID_EDITOR_TEXT_FIELD_FIRST, ID_EDITOR_TEXT_FIELD_LAST, CEditor::OnUpdateIsNotReadonly)
    EVT_MENU_RANGE(ID_EDITOR_ASSIGN_TO_FIRST, ID_EDITOR_ASSIGN_TO_LAST, CEditor::OnAssignToClick)
    EVT_MOUSE_CAPTURE_LOST(CEditor::OnMouseCaptureLost)
    EVT_KEY_DOWN(CEditor::OnKeyDown)
    EVT_KEY_UP(CEditor::OnKeyUp)
    EVT_CHAR(CEditor::OnKeyUp)
    EVT_SET_FOCUS(CEditor::OnFocusChanged)
    EVT_KILL_FOCUS(CEditor::OnFocusChanged)
wxEND_EVENT_TABLE()

namespace {

// One row of the command texts: the id GetTextForID searches for, the English text and the key.
// Both pointers refer to string literals, so a row owns nothing and can be copied freely.
struct SCommandText {
    int id;
    char const* text;
    // The localizer gets this key together with the English text. Changing a key cuts the command
    // off from the translations stored under the old one.
    char const* key;
};

// The commands with a text of the editor's own.
SCommandText const CommandTexts[] = {
    {ID_EDITOR_SELECT_ALL, "Select all", "graphics.CEditor.SelectAll"},
    {ID_EDITOR_UNDO, "Undo", "graphics.CEditor.Undo"},
    {ID_EDITOR_REDO, "Redo", "graphics.CEditor.Redo"},
    {ID_EDITOR_EDIT, "Edit", "graphics.CEditor.Edit"},
    {ID_EDITOR_CLEAR, "Clear", "graphics.CEditor.Clear"},
    {ID_EDITOR_EDIT_BACKGROUND, "&Load Background", "graphics.CEditor.EditBackground"},
    {ID_EDITOR_CLEAR_BACKGROUND, "&Clear Background", "graphics.CEditor.ClearBackground"},
    {ID_EDITOR_DELETE, "Delete", "graphics.CEditor.Delete"},
    {ID_EDITOR_CUT, "Cut", "graphics.CEditor.Cut"},
    {ID_EDITOR_COPY, "Copy", "graphics.CEditor.Copy"},
    {ID_EDITOR_PASTE, "Paste", "graphics.CEditor.Paste"},
    {ID_EDITOR_DUPLICATE, "Duplicate", "graphics.CEditor.Duplicate"},
    {ID_EDITOR_TO_FRONT, "Send to front", "graphics.CEditor.ToFront"},
    {ID_EDITOR_TO_BACK, "Send to back", "graphics.CEditor.ToBack"},
    {ID_EDITOR_ADD_TEXT, "Text", "graphics.CEditor.AddText"},
    {ID_EDITOR_ADD_TEXT_CIRCLE, "Circular Text", "graphics.CEditor.AddTextCircle"},
    // The element kind's own key: translating the kind renames the command.
    {ID_EDITOR_ADD_TABLE, "Table", "graphics.GraphicElementType.Table"},
    {ID_EDITOR_ROTATE_LEFT, "Rotate Left", "graphics.CEditor.RotateLeft"},
    {ID_EDITOR_MIRROR_X, "Flip vertical", "graphics.CEditor.MirrorX"},
    {ID_EDITOR_MIRROR_Y, "Flip horizontal", "graphics.CEditor.MirrorY"},
    {ID_EDITOR_ROTATE_RIGHT, "Rotate Right", "graphics.CEditor.RotateRight"},
    {ID_EDITOR_ADD_IMAGE, "Image", "graphics.CEditor.AddImage"},
    {ID_EDITOR_ADD_SHAPE, "Shape", "graphics.CEditor.AddShape"},
    {ID_EDITOR_ZOOM_SELECTION, "Zoom selection", "graphics.CEditor.ZoomElement"},
};

} // namespace

// Searches the rows from the top and takes the first with this id, so a second row for the same id
// would have no effect. The search is linear, which is enough for a table this short. With the
// English text in use, ID_EDITOR_CUT and the accelerator "Ctrl+X" give "Cut", a tab and "Ctrl+X".
wxString CEditor::GetTextForID(int id, wxString accelerator) {
    wxString text;
    bool found = false;
    for (SCommandText const& entry : CommandTexts) {
        if (entry.id != id) continue;
        auto& localizer = zuvo::IStringLocalizer::getGlobalInstance();
        // Looked up at each call and not when the table is built, so the text comes from the
        // localizer as it is now. The table itself holds plain literals and needs no localizer
        // during static initialization.
        text = wxutil::toWXString(localizer->getLocalString(zuvo::String(entry.key), zuvo::String(entry.text)));
        found = true;
        break;
    }
    // The accelerator is handed on untouched, because the base class composes the whole text for
    // its own ids. Appending it here as well could show it twice.
    if (!found) return CView::GetTextForID(id, accelerator);
    // wxWidgets reads what follows the tab in a menu text as the accelerator. Without one the tab
    // is left out too, so the text stays usable as a plain label.
    if (!accelerator.empty()) text << "\t" << accelerator;
    return text;
}

// ------------------------------------------------------------------ update-UI

void CEditor::OnUpdateIsNotReadonly(wxUpdateUIEvent& event) {
    // The rule of the commands that need no selection, such as adding a text, a table, an image or
    // a shape: they only need a page to put something on.
    event.Enable(GetGraphicDocument() != nullptr && !m_bReadOnly);
}

// A selection is enough, so the document is not asked for. Copy follows this rule like cut and
// delete, which means that a read-only editor does not offer it either.
void CEditor::OnUpdateHasSelection(wxUpdateUIEvent& event) {
    event.Enable(!m_bReadOnly && !m_selection.empty());
}

// Exactly one element, not at least one: EditSelectedElement returns at once for any other count,
// so the command would do nothing with two elements selected.
void CEditor::OnUpdateHasOneSelection(wxUpdateUIEvent& event) {
    event.Enable(!m_bReadOnly && m_selection.size() == 1);
}

// Select all is offered only when the page holds something to select. The null test has to stand
// before GetItemCount, since the editor can be without a document.
void CEditor::OnUpdateHasItems(wxUpdateUIEvent& event) {
    zuvo::P<CGraphicDocument> document = GetGraphicDocument();
    event.Enable(!m_bReadOnly && document != nullptr && document->GetItemCount() > 0);
}

// Changing the order needs at least one element that is not selected. With three items on the
// page, two selected enable the commands, while three selected disable them, because there is
// nothing left to move in front of or behind.
void CEditor::OnUpdateToFrontBack(wxUpdateUIEvent& event) {
    zuvo::P<CGraphicDocument> document = GetGraphicDocument();
    // Converted to int so that the comparison below is made with signed numbers, as the item count
    // is used elsewhere in the editor.
    int const selected = static_cast<int>(m_selection.size());
    event.Enable(!m_bReadOnly && selected > 0 && document != nullptr && document->GetItemCount() > selected);
}

// Depends on the page's content and not on the selection: the command works on elements found by
// their tag, so nothing has to be selected.
void CEditor::OnUpdateClearBackground(wxUpdateUIEvent& event) {
    zuvo::P<CGraphicDocument> document = GetGraphicDocument();
    event.Enable(document != nullptr && !m_bReadOnly && document->HasItemWithTag(sTag_Background));
}

// The clipboard is asked last, only when the page could take an element at all. The answer comes
// from the clipboard watch, which OnMenuOpen refreshes when a menu opens.
void CEditor::OnUpdatePaste(wxUpdateUIEvent& event) {
    event.Enable(GetGraphicDocument() != nullptr && !m_bReadOnly && CClipboardWatch::Get()->HasPasteData());
}

// Serves both commands and tells them apart by the event's id, so any id other than undo is
// treated as redo. wxWidgets sends these events again and again, in idle time and for opening
// menus, so the handler only reads the history and performs nothing.
void CEditor::OnUpdateUndoRedo(wxUpdateUIEvent& event) {
    bool const undo = event.GetId() == ID_EDITOR_UNDO;
    // Null when there is nothing to undo or redo. This one pointer decides both the label and
    // whether the command is enabled.
    zuvo::P<COperation> op = undo ? m_pHistory->GetUndoOperation() : m_pHistory->GetRedoOperation();
    wxString label;
    if (op != nullptr) {
        // An operation named "Change Text" gives "Undo: Change Text". The variable's name between
        // the percent signs must be the one passed to ReplaceVar below, in translations too, or
        // the name is not filled in.
        CFormatString text(undo ? wxutil::_wx("graphics.CEditor.UndoName", "Undo: %UNDONAME%")
                                : wxutil::_wx("graphics.CEditor.RedoName", "Redo: %REDONAME%"));
        text.ReplaceVar(undo ? "UNDONAME" : "REDONAME", op->GetName());
        label = text;
    } else {
        // The plain word replaces a label left from an earlier operation, which would otherwise go
        // on naming something that can no longer be undone.
        label = undo ? wxutil::_wx("graphics.CEditor.UndoMenu", "Undo") : wxutil::_wx("graphics.CEditor.RedoMenu", "Redo");
    }
    // SetText replaces the whole text of the entry, so the accelerator has to be added again each
    // time or it would vanish from the menu with the first update.
    label << (undo ? "\tCtrl+Z" : "\tCtrl+Y");
    event.SetText(label);
    // The label is set before this and regardless of it, so a read-only editor still names the
    // operation but shows the command disabled.
    event.Enable(GetGraphicDocument() != nullptr && !m_bReadOnly && op != nullptr);
}

// Brings the clipboard watch up to date when a menu opens, so that OnUpdatePaste judges by what
// the clipboard holds now and not by an earlier look.
void CEditor::OnMenuOpen(wxMenuEvent& event) {
    CClipboardWatch::Get()->Refresh();
    // Without Skip the event would end here, and other handlers of opening menus would not see it.
    event.Skip();
}

} // namespace graphics::components
