/*
 * Edits a rectangle's position and size through four text fields. The base constructor builds all
 * controls and sizers with placeholder texts, which the derived constructor and Load then replace.
 * DoModal ties the steps together: Load puts the rectangle into the fields, the modal loop runs,
 * and Save reads the fields back after OK. Formatting and parsing of the numbers is left to the
 * unit helper functions.
 */
#include "graphics/dialogs/MoveResizeDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "graphics/geometry/Units.h"
#include "wxutil/WXString.h"

CMoveResizeDialogBaseFB::CMoveResizeDialogBaseFB(wxWindow* parent, int id, wxString const& title, wxPoint const& pos,
                                                 wxSize const& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(0, 4, 0, 0, 0);

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_pHeaderLabel = new wxStaticText(this, wxID_ANY, "m_pHeaderLabel");
    m_pHeaderLabel->Wrap(-1);
    header->Add(m_pHeaderLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The empty stretching item takes the row's spare width, so the label keeps to the left.
    header->Add(0, 0, 1, wxEXPAND, 0);
    main->Add(header, 0, wxEXPAND, 0);

    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    // Title, field and unit are taken by reference because this call is what sets the member
    // pointers. Exactly three items are added per call, one for each grid column; another item
    // would push all later rows out of step.
    auto row = [&](wxStaticText*& title, wxTextCtrl*& field, wxStaticText*& unit, char const* titleName,
                   char const* unitName) {
        title = new wxStaticText(this, wxID_ANY, titleName);
        title->Wrap(-1);
        grid->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL, 0);
        unit = new wxStaticText(this, wxID_ANY, unitName);
        unit->Wrap(-1);
        grid->Add(unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // The order of these calls gives the rows from top to bottom and also the tab order, since
    // wxWidgets tabs through controls in the order of their creation.
    row(m_pLeftLabelTitle, m_pLeftText, m_pLeftLabel, "m_pLeftLabelTitle", "m_pLeftLabel");
    row(m_pTopLabelTitle, m_pTopText, m_pTopLabel, "m_pTopLabelTitle", "m_pTopLabel");
    row(m_pWidthLabelTitle, m_pWidthText, m_pWidthLabel, "m_pWidthLabelTitle", "m_pWidthLabel");
    row(m_pHeightLabelTitle, m_pHeightText, m_pHeightLabel, "m_pHeightLabelTitle", "m_pHeightLabel");
    // Proportion 1 gives spare height to the grid, which keeps the line and the buttons at the
    // bottom.
    main->Add(grid, 1, wxEXPAND, 0);

    m_pStaticLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    main->Add(m_pStaticLine, 0, wxEXPAND, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(0, 0, 1, wxEXPAND, 0);
    // With the stock ids wxID_OK and wxID_CANCEL, wxDialog ends the modal loop by itself, so no
    // handlers are bound here.
    m_pOkButton = new wxButton(this, wxID_OK, "m_pOkButton");
    buttons->Add(m_pOkButton, 0, wxALL, 5);
    m_pAbortButton = new wxButton(this, wxID_CANCEL, "m_pAbortButton");
    buttons->Add(m_pAbortButton, 0, wxALL, 5);
    main->Add(buttons, 0, wxEXPAND, 0);

    SetSizer(main);
    Layout();
}

CMoveResizeDialogBaseFB::~CMoveResizeDialogBaseFB() {}

namespace graphics::components {

CMoveResizeDialog::CMoveResizeDialog(wxWindow* parent)
    : CMoveResizeDialogBaseFB(parent, -1, "CMoveResizeDialogBaseFB", wxDefaultPosition, wxSize(359, 191),
                              wxDEFAULT_DIALOG_STYLE) {
    SetTitle(wxutil::_wx("CMoveResizeDialog.Title", "Move or Resize"));
    m_pOkButton->SetLabel(wxutil::_wx("CMoveResizeDialog.OK", "OK"));
    m_pAbortButton->SetLabel(wxutil::_wx("CMoveResizeDialog.Abort", "Abort"));
    m_pHeaderLabel->SetLabel(wxutil::_wx("CMoveResizeDialog.DefinePositionAndSize", "Define position and size"));
    m_pLeftLabelTitle->SetLabel(wxutil::_wx("CMoveResizeDialog.Left", "Left:"));
    m_pTopLabelTitle->SetLabel(wxutil::_wx("CMoveResizeDialog.Top", "Top:"));
    m_pWidthLabelTitle->SetLabel(wxutil::_wx("CMoveResizeDialog.Width", "Width:"));
    m_pHeightLabelTitle->SetLabel(wxutil::_wx("CMoveResizeDialog.Height", "Height:"));
}

wxTextCtrl* CMoveResizeDialog::GetField(int row) const {
    // Same row order as in GetUnitLabel: 0 left, 1 top, 2 width, 3 height. Another row gives null.
    wxTextCtrl* const fields[] = {m_pLeftText, m_pTopText, m_pWidthText, m_pHeightText};
    return row >= 0 && row < 4 ? fields[row] : nullptr;
}

wxStaticText* CMoveResizeDialog::GetUnitLabel(int row) const {
    wxStaticText* const labels[] = {m_pLeftLabel, m_pTopLabel, m_pWidthLabel, m_pHeightLabel};
    return row >= 0 && row < 4 ? labels[row] : nullptr;
}

void CMoveResizeDialog::Load(SRect& rect) {
    SetMMValueToTextCtrl(rect.x, m_pLeftText, m_pLeftLabel);
    SetMMValueToTextCtrl(rect.y, m_pTopText, m_pTopLabel);
    SetMMValueToTextCtrl(rect.width, m_pWidthText, m_pWidthLabel);
    SetMMValueToTextCtrl(rect.height, m_pHeightText, m_pHeightLabel);
    // The unit in full ("inches", not the short inch mark).
    for (wxStaticText* label : {m_pLeftLabel, m_pTopLabel, m_pWidthLabel, m_pHeightLabel})
        label->SetLabel(MMExtensionToStr(false));
    // The new unit texts differ in width from the old ones, so the sizers have to place the
    // controls again.
    Layout();
}

void CMoveResizeDialog::Save(SRect& rect) {
    // Each value is read back from its field's text, also where the user changed nothing.
    rect.x = GetMMValueFromTextCtrl(m_pLeftText, 0.0, 999.0);
    rect.y = GetMMValueFromTextCtrl(m_pTopText, 0.0, 999.0);
    rect.width = GetMMValueFromTextCtrl(m_pWidthText, 0.0, 999.0);
    rect.height = GetMMValueFromTextCtrl(m_pHeightText, 0.0, 999.0);
}

bool CMoveResizeDialog::DoModal(SRect& rect) {
    Load(rect);
    // Leaving before Save keeps the caller's rectangle as it was.
    if (ShowModal() != wxID_OK) return false;
    Save(rect);
    return true;
}

} // namespace graphics::components
