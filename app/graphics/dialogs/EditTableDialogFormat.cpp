// The table dialog's formatting of the selected cells: bold, italic,
// underline, alignment, font and colour.
#include "graphics/dialogs/EditTableDialog.h"

#include <wx/richtext/richtextbuffer.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/dialogs/TableCtrl.h"
#include "graphics/undo/TableCellOperations.h"

namespace graphics::components {

// Walks the acted-on cells in order and takes the style at position 0 of the first cell with text
// that yields one. In a mixed selection that one cell therefore speaks for the rest. False means
// that no cell gave a style, for instance because all of them are empty.
bool CEditTableDialog::GetSelectedStyle(wxRichTextAttr& attributes) const {
    for (zuvo::P<CGraphicTable::CCell> const& cell : GetSelectedGraphicCells()) {
        if (cell->IsEmpty()) continue;
        if (cell->GetRichTextBuffer()->GetStyle(0, attributes)) return true;
    }
    return false;
}

// The result of GetSelectedStyle can be ignored here: without a style the fresh attributes carry
// no weight flag, so the answer is no. Italic and underline work the same way.
bool CEditTableDialog::IsSelectionBold() const {
    wxRichTextAttr attributes;
    GetSelectedStyle(attributes);
    return attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
}

bool CEditTableDialog::IsSelectionItalic() const {
    wxRichTextAttr attributes;
    GetSelectedStyle(attributes);
    return attributes.HasFontItalic() && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC;
}

bool CEditTableDialog::IsSelectionUnderline() const {
    wxRichTextAttr attributes;
    GetSelectedStyle(attributes);
    return attributes.HasFontUnderlined() && attributes.GetFontUnderlined();
}

// The alignment travels as a plain int and must hold a wxTextAttrAlignment value, since it is cast
// without a range check.
bool CEditTableDialog::IsSelectionAligned(int alignment) const {
    wxRichTextAttr attributes;
    if (!GetSelectedStyle(attributes)) return false;
    return attributes.HasAlignment() && attributes.GetAlignment() == static_cast<wxTextAttrAlignment>(alignment);
}

// The formatting commands end here. One operation holding the style is filled with the acted-on
// cells only (no rows or columns) and run by the table control. The table becomes dirty only if
// the operation reports success.
bool CEditTableDialog::SetSelectedStyle(wxRichTextAttr const& style, int flags) {
    if (m_tableCtrl == nullptr) return false;
    zuvo::P<COperationGraphicTableCellSetStyle> operation = zuvo::newObj<COperationGraphicTableCellSetStyle>(
        T("graphics.CEditTableDialog.ChangeStyle", "Change style"), style, flags);
    AddSelectedTableObjectsToOperation(operation.get(), true, false, false);
    bool done = m_tableCtrl->PerformOperation(operation.get());
    if (done) m_tableCtrl->SetDirty(true);
    return done;
}

bool CEditTableDialog::ApplyAlignmentToSelection(int alignment) {
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_ALIGNMENT);
    attributes.SetAlignment(static_cast<wxTextAttrAlignment>(alignment));
    return SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_WITH_UNDO);
}

// The current state is read from one cell but the new weight goes to the whole selection. If the
// first cell with text is normal and the second bold, both become bold; a second click then makes
// both normal. The flags name the weight alone, so each cell keeps its own face, size and colour.
void CEditTableDialog::OnBold(wxCommandEvent&) {
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_FONT_WEIGHT);
    attributes.SetFontWeight(IsSelectionBold() ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD);
    SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTableDialog::OnItalic(wxCommandEvent&) {
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_FONT_ITALIC);
    attributes.SetFontStyle(IsSelectionItalic() ? wxFONTSTYLE_NORMAL : wxFONTSTYLE_ITALIC);
    SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTableDialog::OnUnderline(wxCommandEvent&) {
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_FONT_UNDERLINE);
    attributes.SetFontUnderlined(!IsSelectionUnderline());
    SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTableDialog::OnAlignLeft(wxCommandEvent&) {
    ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT);
}

void CEditTableDialog::OnAlignCentre(wxCommandEvent&) {
    ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
}

void CEditTableDialog::OnAlignRight(wxCommandEvent&) {
    ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
    if (m_tableCtrl != nullptr) m_tableCtrl->SetFocus();
}

// The attributes go into the prompt as its starting values and come back as its answer. When no
// cell gave a style, the prompt starts from blank attributes. The focus returns to the table after
// Cancel as well as after OK.
void CEditTableDialog::OnFont(wxCommandEvent&) {
    wxRichTextAttr attributes;
    GetSelectedStyle(attributes);
    if (Prompts().font(this, attributes))
        SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                                         wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    if (m_tableCtrl != nullptr) m_tableCtrl->SetFocus();
}

void CEditTableDialog::OnChangeColorCombo(wxCommandEvent&) {
    // OnUpdateColorCombo raises the guard while it shows a cell's colour in the combo. Without
    // this test, that display could come back as a choice and recolour the whole selection.
    if (m_toggleGuard || m_colorCombo == nullptr) return;
    int selection = m_colorCombo->GetSelection();
    if (selection == wxNOT_FOUND) return;
    // Only entries that carry CColorClientData stand for a colour; choosing another entry changes
    // nothing.
    auto* data = dynamic_cast<CColorClientData*>(m_colorCombo->GetClientObject(static_cast<unsigned>(selection)));
    if (data == nullptr) return;
    wxRichTextAttr attributes;
    attributes.SetFlags(wxTEXT_ATTR_TEXT_COLOUR);
    attributes.SetTextColour(data->GetColor());
    SetSelectedStyle(attributes, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void CEditTableDialog::OnUpdateBold(wxUpdateUIEvent& event) {
    event.Check(IsSelectionBold());
}

void CEditTableDialog::OnUpdateItalic(wxUpdateUIEvent& event) {
    event.Check(IsSelectionItalic());
}

void CEditTableDialog::OnUpdateUnderline(wxUpdateUIEvent& event) {
    event.Check(IsSelectionUnderline());
}

void CEditTableDialog::OnUpdateAlignLeft(wxUpdateUIEvent& event) {
    event.Check(IsSelectionAligned(wxTEXT_ALIGNMENT_LEFT));
}

void CEditTableDialog::OnUpdateAlignCentre(wxUpdateUIEvent& event) {
    event.Check(IsSelectionAligned(wxTEXT_ALIGNMENT_CENTRE));
}

void CEditTableDialog::OnUpdateAlignRight(wxUpdateUIEvent& event) {
    event.Check(IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT));
}

// Copies the colour of the first styled cell into the combo at each update event. Without such a
// cell the combo keeps its last colour and the event disables the control.
void CEditTableDialog::OnUpdateColorCombo(wxUpdateUIEvent& event) {
    wxRichTextAttr attributes;
    bool const found = GetSelectedStyle(attributes);
    if (found && m_colorCombo != nullptr) {
        m_toggleGuard = true;
        m_colorCombo->SetColor(attributes.GetTextColour());
        m_toggleGuard = false;
    }
    event.Enable(found);
}

void CEditTableDialog::OnUpdateFormatFont(wxUpdateUIEvent&) {}

} // namespace graphics::components
