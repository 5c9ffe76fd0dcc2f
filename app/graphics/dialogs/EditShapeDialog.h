// The dialog in which one shape element is edited: kind, outline and fill
// colours (or a two-colour gradient), one transparency for both, and the
// corner radius of a rounded rectangle, with a live preview among the page's
// other elements.
#ifndef GRAPHICS_DIALOGS_EDITSHAPEDIALOG_H
#define GRAPHICS_DIALOGS_EDITSHAPEDIALOG_H

#include <wx/dialog.h>

#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicShape.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioButton;
class wxScrollEvent;
class wxSlider;
class wxStaticBitmap;
class wxStaticText;

// The layout: controls and sizers with placeholder texts.
class CEditShapeDialogBaseFB : public wxDialog {
public:
    CEditShapeDialogBaseFB(wxWindow* parent, int id = wxID_ANY, wxString const& title = wxEmptyString,
                           wxPoint const& pos = wxDefaultPosition, wxSize const& size = wxSize(576, 390),
                           long style = wxDEFAULT_DIALOG_STYLE);
    ~CEditShapeDialogBaseFB() override;

protected:
    wxRadioButton* m_pRectangleRadio;
    wxRadioButton* m_pRoundedRectangleRadio;
    wxRadioButton* m_pEllipseRadio;
    wxRadioButton* m_pStarRadio;
    wxRadioButton* m_pTrapezeRadio;
    wxRadioButton* m_pParallelogramRadio;
    wxRadioButton* m_pTriangleRadio;
    // Selected when no kind is: GTK cannot uncheck a whole radio group.
    wxRadioButton* m_pNoKindRadio;
    wxStaticBitmap* m_pIcons[7];
    wxStaticText* m_pChangePenLabel;
    wxPanel* m_pPenPanel;
    wxCheckBox* m_pNoPenCheckbox;
    wxStaticText* m_pChangeBrushLabel;
    wxPanel* m_pBrushPanel;
    wxCheckBox* m_pNoBrushCheckbox;
    wxStaticText* m_pTransparencyLabel;
    wxSlider* m_pTransparencySlider;
    wxStaticText* m_pTransparencyValueLabel;
    wxStaticText* m_pCornerRadiusLabel;
    wxSlider* m_pCornerRadiusSlider;
    wxStaticText* m_pCornerRadiusValueLabel;
    wxPanel* m_pPreviewPanel;
    wxButton* m_pOKButton;
    wxButton* m_pAbortButton;
};

namespace graphics::components {

class CColorComboBox;
class CView;

class CEditShapeDialog : public CEditShapeDialogBaseFB {
public:
    CEditShapeDialog(CGraphicShape* shape, wxWindow* parent);
    ~CEditShapeDialog() override;

    bool Show(bool show = true) override;

    CView* GetView() const { return m_pView; }
    // Adds the document's elements to the preview, the edited shape replaced
    // by the preview copy. Once per document, back to front, before DoModal.
    void AddGraphicDocument(CGraphicDocument* document);
    // True when confirmed; only then has the shape the edited properties.
    bool DoModal(CGraphicShape* shape);
    void Load(CGraphicShape* shape);
    void Save(CGraphicShape* shape);
    void UpdatePreview();
    void UpdateLabel();
    void UpdateVisibleControls();

    // One shape of the kind drawn black on white into a bitmap of the size.
    static wxBitmap* GetShapeBitmap(SSize size, CGraphicShape::ShapeType kind, CFreeForm* freeForm);

    void OnChangeShape(wxCommandEvent& event);
    void OnTransparencySlider(wxScrollEvent& event);
    void OnNoPenBrushCheckbox(wxCommandEvent& event);
    void OnChangeColorCombo(wxCommandEvent& event);
    void OnChangeBrushStartCombo(wxCommandEvent& event);

protected:
    void RepaintPreview();

    CView* m_pView;
    CColorComboBox* m_pPenColorCombo;
    CColorComboBox* m_pBrushStartCombo;
    CColorComboBox* m_pBrushEndCombo;
    zuvo::P<CGraphicShape> m_pPreviewShape;
    zuvo::P<CFreeFormStar> m_pFreeFormStar;
    zuvo::P<CFreeFormTrapeze> m_pFreeFormTrapeze;
    zuvo::P<CFreeFormTriangle> m_pFreeFormTriangle;
    zuvo::P<CFreeFormParallelogram> m_pFreeFormParallelogram;
    zuvo::P<CGraphicDocument> m_pPreviewDocument;
    zuvo::P<CGraphicShape> m_pShape;
    bool m_bUpdating;
    bool m_bPreviewShapeAdded;
    // No radio matched the loaded shape; Save keeps its kind and free form.
    bool m_bNoKindChosen;

private:
    wxDECLARE_EVENT_TABLE();
};

} // namespace graphics::components

#endif
