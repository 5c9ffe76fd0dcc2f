// The dialog in which the user types the position and size of a rectangle on
// the page, in the user's unit (centimetres or inches).
#ifndef GRAPHICS_DIALOGS_MOVERESIZEDIALOG_H
#define GRAPHICS_DIALOGS_MOVERESIZEDIALOG_H

#include <wx/dialog.h>

#include "graphics/geometry/Geometry.h"

class wxButton;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// The layout: controls and sizers with placeholder texts.
class CMoveResizeDialogBaseFB : public wxDialog {
public:
    CMoveResizeDialogBaseFB(wxWindow* parent, int id, wxString const& title, wxPoint const& pos, wxSize const& size,
                            long style);
    ~CMoveResizeDialogBaseFB() override;

protected:
    wxStaticText* m_pHeaderLabel;
    wxStaticText* m_pLeftLabelTitle;
    wxTextCtrl* m_pLeftText;
    wxStaticText* m_pLeftLabel;
    wxStaticText* m_pTopLabelTitle;
    wxTextCtrl* m_pTopText;
    wxStaticText* m_pTopLabel;
    wxStaticText* m_pWidthLabelTitle;
    wxTextCtrl* m_pWidthText;
    wxStaticText* m_pWidthLabel;
    wxStaticText* m_pHeightLabelTitle;
    wxTextCtrl* m_pHeightText;
    wxStaticText* m_pHeightLabel;
    wxStaticLine* m_pStaticLine;
    wxButton* m_pOkButton;
    wxButton* m_pAbortButton;
};

namespace graphics::components {

class CMoveResizeDialog : public CMoveResizeDialogBaseFB {
public:
    explicit CMoveResizeDialog(wxWindow* parent);

    // Shows the rectangle, runs modally; only OK writes the fields back (true).
    bool DoModal(SRect& rect);
    void Load(SRect& rect);
    // Fields that are no number give 0; values are clamped to 0..999 in the shown unit.
    void Save(SRect& rect);

    // For tests and callers that drive the fields.
    wxTextCtrl* GetField(int row) const;
    wxStaticText* GetUnitLabel(int row) const;
    wxStaticText* GetHeaderLabel() const { return m_pHeaderLabel; }
};

} // namespace graphics::components

#endif
