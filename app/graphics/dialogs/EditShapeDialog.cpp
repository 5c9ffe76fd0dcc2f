/*
 * Edits a shape's kind, colours, transparency and corner radius beside a live preview. The base
 * class lays out the controls; the derived class adds texts, icons, colour combos and the view.
 * DoModal copies the shape into a preview shape, Load fills the controls from it, and each change
 * goes through Save into the preview shape; the caller's shape is written after OK. While
 * m_bUpdating is set, the handlers ignore events that come from code setting the controls.
 * AddGraphicDocument has to run before DoModal if the preview is to show the shape among its
 * neighbours.
 */
#include "graphics/dialogs/EditShapeDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/elements/DocumentBitmap.h"
#include "graphics/elements/ElementIcons.h"
#include "graphics/render/SkinManager.h"
#include "graphics/view/View.h"
#include "wxutil/WXString.h"

namespace {

// The seven kind ids must stay consecutive and in the order of the radio buttons: the base
// constructor counts up from ID_RECTANGLE (index 3 gives 1003, the star), and the event table
// catches them as one range.
enum : int {
    ID_RECTANGLE = 1000,
    ID_ROUNDED_RECTANGLE = 1001,
    ID_ELLIPSE = 1002,
    ID_STAR = 1003,
    ID_TRAPEZE = 1004,
    ID_PARALLELOGRAM = 1005,
    ID_TRIANGLE = 1006,
    ID_NO_PEN = 1007,
    ID_NO_BRUSH = 1008,
    ID_BRUSH_START = 1100,
    ID_BRUSH_END = 1101,
    ID_PEN_COLOUR = 1102
};

// The panel comes with a vertical sizer, so the derived class can add its own controls through
// GetSizer().
wxPanel* ColumnPanel(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    return panel;
}

// Validity, red, green, blue and alpha all equal.
bool SameColour(wxColour const& a, wxColour const& b) {
    if (a.IsOk() != b.IsOk()) return false;
    // Two invalid colours count as equal, and their components are not read.
    if (!a.IsOk()) return true;
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha();
}

// An invalid colour turns into black with the given alpha, so the result is valid either way.
wxColour WithAlpha(wxColour const& colour, unsigned char alpha) {
    if (!colour.IsOk()) return wxColour(0, 0, 0, alpha);
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), alpha);
}

} // namespace

CEditShapeDialogBaseFB::CEditShapeDialogBaseFB(wxWindow* parent, int id, wxString const& title, wxPoint const& pos,
                                               wxSize const& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);

    auto* kinds = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxHORIZONTAL);
    // Pointers to the members, so that one loop can create and store the buttons. This order, the
    // names below, the ids and m_pIcons all share one index.
    wxRadioButton** radios[] = {&m_pRectangleRadio, &m_pRoundedRectangleRadio, &m_pEllipseRadio, &m_pStarRadio,
                                &m_pTrapezeRadio,   &m_pParallelogramRadio,    &m_pTriangleRadio};
    char const* names[] = {"m_pRectangleRadio", "m_pRoundedRectangleRadio", "m_pEllipseRadio", "m_pStarRadio",
                           "m_pTrapezeRadio",   "m_pParallelogramRadio",    "m_pTriangleRadio"};
    for (int i = 0; i < 7; ++i) {
        auto* cell = new wxBoxSizer(wxVERTICAL);
        *radios[i] = new wxRadioButton(this, ID_RECTANGLE + i, names[i]);
        cell->Add(*radios[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
        m_pIcons[i] = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(40, 40));
        m_pIcons[i]->SetMinSize(wxSize(40, 40));
        cell->Add(m_pIcons[i], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);
        kinds->Add(cell, 1, wxEXPAND, 0);
    }
    // Belongs to the same radio group as the seven above, being created right after them without
    // wxRB_GROUP. Load switches it on to leave all the visible ones off; its automatic id is
    // outside the range of kind ids, so it triggers no change of shape.
    m_pNoKindRadio = new wxRadioButton(this, wxID_ANY, wxEmptyString);
    m_pNoKindRadio->Hide();
    left->Add(kinds, 0, wxEXPAND | wxALL, 5);

    auto* colours = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
    // Three columns: label, control, value text. The grid fills cell by cell, so the empty items
    // below matter: after the pen panel one closes the row and the next skips the label column,
    // which puts the check box under the panel. Dropping one would shift everything after it.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    auto label = [&](char const* name) {
        auto* text = new wxStaticText(this, wxID_ANY, name);
        text->Wrap(-1);
        return text;
    };
    m_pChangePenLabel = label("m_pChangePenLabel");
    grid->Add(m_pChangePenLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_pPenPanel = ColumnPanel(this);
    grid->Add(m_pPenPanel, 1, wxEXPAND | wxALL, 2);
    grid->Add(0, 0);
    grid->Add(0, 0);
    m_pNoPenCheckbox = new wxCheckBox(this, ID_NO_PEN, "m_pNoPenCheckbox");
    grid->Add(m_pNoPenCheckbox, 0, wxALL, 2);
    grid->Add(0, 0);
    m_pChangeBrushLabel = label("m_pChangeBrushLabel");
    grid->Add(m_pChangeBrushLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_pBrushPanel = ColumnPanel(this);
    grid->Add(m_pBrushPanel, 1, wxEXPAND | wxALL, 2);
    grid->Add(0, 0);
    grid->Add(0, 0);
    m_pNoBrushCheckbox = new wxCheckBox(this, ID_NO_BRUSH, "m_pNoBrushCheckbox");
    grid->Add(m_pNoBrushCheckbox, 0, wxALL, 2);
    grid->Add(0, 4);
    grid->Add(0, 0);
    grid->Add(0, 0);
    grid->Add(0, 0);
    m_pTransparencyLabel = label("m_pTransparencyLabel");
    grid->Add(m_pTransparencyLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // Start value and range are provisional; the derived constructor sets the range and Load the
    // value.
    m_pTransparencySlider = new wxSlider(this, wxID_ANY, 50, 0, 100);
    m_pTransparencySlider->SetMinSize(wxSize(120, -1));
    grid->Add(m_pTransparencySlider, 0, wxEXPAND | wxALL, 2);
    m_pTransparencyValueLabel = label("m_pTransparencyValueLabel");
    grid->Add(m_pTransparencyValueLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_pCornerRadiusLabel = label("m_pCornerRadiusLabel");
    grid->Add(m_pCornerRadiusLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_pCornerRadiusSlider = new wxSlider(this, wxID_ANY, 50, 0, 100);
    m_pCornerRadiusSlider->SetMinSize(wxSize(120, -1));
    grid->Add(m_pCornerRadiusSlider, 0, wxEXPAND | wxALL, 2);
    m_pCornerRadiusValueLabel = label("m_pCornerRadiusValueLabel");
    grid->Add(m_pCornerRadiusValueLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    colours->Add(grid, 1, wxEXPAND, 0);
    left->Add(colours, 3, wxEXPAND | wxALL, 5);

    top->Add(left, 2, wxEXPAND, 0);
    m_pPreviewPanel = ColumnPanel(this);
    top->Add(m_pPreviewPanel, 1, wxEXPAND | wxALL, 5);
    main->Add(top, 1, wxEXPAND, 0);

    main->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxEXPAND, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer takes the free width and pushes both buttons to the right.
    buttons->Add(0, 0, 1, wxEXPAND, 0);
    // With the ids wxID_OK and wxID_CANCEL, wxDialog itself ends the modal run, so the event table
    // needs no entry for either button.
    m_pOKButton = new wxButton(this, wxID_OK, "m_pOKButton");
    buttons->Add(m_pOKButton, 0, wxALL, 5);
    m_pAbortButton = new wxButton(this, wxID_CANCEL, "m_pAbortButton");
    buttons->Add(m_pAbortButton, 0, wxALL, 5);
    main->Add(buttons, 0, wxEXPAND, 0);

    SetSizer(main);
    Layout();
}

CEditShapeDialogBaseFB::~CEditShapeDialogBaseFB() {}

namespace graphics::components {

// The scroll entry takes wxID_ANY and so serves both sliders, the corner radius too. The brush's
// start colour has a handler of its own because it also changes the end colour.
wxBEGIN_EVENT_TABLE(CEditShapeDialog, wxDialog)
    EVT_COMMAND_SCROLL(wxID_ANY, CEditShapeDialog::OnTransparencySlider)
    EVT_CHECKBOX(ID_NO_PEN, CEditShapeDialog::OnNoPenBrushCheckbox)
    EVT_CHECKBOX(ID_NO_BRUSH, CEditShapeDialog::OnNoPenBrushCheckbox)
    EVT_COMMAND_RANGE(ID_RECTANGLE, ID_TRIANGLE, wxEVT_RADIOBUTTON, CEditShapeDialog::OnChangeShape)
    EVT_COMBOBOX(ID_BRUSH_START, CEditShapeDialog::OnChangeBrushStartCombo)
    EVT_COMBOBOX(ID_BRUSH_END, CEditShapeDialog::OnChangeColorCombo)
    EVT_COMBOBOX(ID_PEN_COLOUR, CEditShapeDialog::OnChangeColorCombo)
wxEND_EVENT_TABLE()

CEditShapeDialog::CEditShapeDialog(CGraphicShape* shape, wxWindow* parent)
    : CEditShapeDialogBaseFB(parent), m_pView(nullptr), m_pPenColorCombo(nullptr), m_pBrushStartCombo(nullptr),
      m_pBrushEndCombo(nullptr), m_bUpdating(false), m_bPreviewShapeAdded(false), m_bNoKindChosen(false) {
    SetTitle(wxutil::_wx("CEditShapeDialog.Title", "Edit shape"));

    // A child of the preview panel, so wxWidgets destroys it together with the dialog.
    m_pView = new CView(m_pPreviewPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pPreviewPanel->GetSizer()->Add(m_pView, 1, wxEXPAND | wxALL, 5);
    m_pPreviewPanel->Layout();

    // The icon below each button shows its kind, so the buttons carry no text.
    for (wxRadioButton* radio : {m_pRectangleRadio, m_pRoundedRectangleRadio, m_pEllipseRadio, m_pStarRadio,
                                 m_pTrapezeRadio, m_pParallelogramRadio, m_pTriangleRadio})
        radio->SetLabel(wxEmptyString);
    m_pOKButton->SetLabel(wxutil::_wx("CEditShapeDialog.OK", "OK"));
    m_pAbortButton->SetLabel(wxutil::_wx("CEditShapeDialog.Abort", "Abort"));
    m_pChangePenLabel->SetLabel(wxutil::_wx("CEditShapeDialog.Pen", "Pen:"));
    m_pNoPenCheckbox->SetLabel(wxutil::_wx("CEditShapeDialog.NoPen", "No pen"));
    m_pChangeBrushLabel->SetLabel(wxutil::_wx("CEditShapeDialog.Brush", "Brush:"));
    m_pNoBrushCheckbox->SetLabel(wxutil::_wx("CEditShapeDialog.NoBrush", "No brush"));
    m_pTransparencyLabel->SetLabel(wxutil::_wx("CEditShapeDialog.Transparency", "Transparency:"));
    m_pCornerRadiusLabel->SetLabel(wxutil::_wx("CEditShapeDialog.CornerRadius", "Corner radius:"));

    // Load sets the values later and relies on these ranges. Transparency spans 0 to 255 so that
    // 255 minus the slider value is a valid alpha byte.
    m_pCornerRadiusSlider->SetRange(0, 20);
    m_pTransparencySlider->SetRange(0, 255);

    wxSize iconSize = m_pIcons[0]->GetSize();
    int width = iconSize.x > 0 ? iconSize.x : 40;
    int height = iconSize.y > 0 ? iconSize.y : 40;

    // These four objects serve three times: the icons are drawn from them, Load recognises a
    // shape's free form by their names, and Save hands them to the edited shape.
    m_pFreeFormStar = zuvo::newObj<CFreeFormStar>();
    m_pFreeFormTrapeze = zuvo::newObj<CFreeFormTrapeze>();
    m_pFreeFormTriangle = zuvo::newObj<CFreeFormTriangle>();
    m_pFreeFormParallelogram = zuvo::newObj<CFreeFormParallelogram>();

    // Must follow the order of m_pIcons, with the parallelogram before the triangle; otherwise an
    // icon ends up under the wrong button.
    struct SKind {
        CGraphicShape::ShapeType type;
        CFreeForm* freeForm;
    } const kinds[] = {{CGraphicShape::ShapeTypeRectangle, nullptr},
                       {CGraphicShape::ShapeTypeRoundedRectangle, nullptr},
                       {CGraphicShape::ShapeTypeEllipse, nullptr},
                       {CGraphicShape::ShapeTypeFreeForm, m_pFreeFormStar.get()},
                       {CGraphicShape::ShapeTypeFreeForm, m_pFreeFormTrapeze.get()},
                       {CGraphicShape::ShapeTypeFreeForm, m_pFreeFormParallelogram.get()},
                       {CGraphicShape::ShapeTypeFreeForm, m_pFreeFormTriangle.get()}};
    CSkinManager& skin = *CSkinManager::getGlobalInstance();
    for (int i = 0; i < 7; ++i) {
        wxBitmap* icon = GetBitmapForGraphicShapeType(skin, width, height, kinds[i].type, kinds[i].freeForm);
        // Without a usable bitmap the field stays blank, and its button still works.
        if (icon != nullptr && icon->IsOk()) m_pIcons[i]->SetBitmap(*icon);
    }

    // The combos are children of panels, not of the dialog, but their selection events are command
    // events and climb to the dialog's event table.
    m_pPenColorCombo = new CColorComboBox(m_pPenPanel, ID_PEN_COLOUR);
    m_pPenPanel->GetSizer()->Add(m_pPenColorCombo, 0, wxEXPAND, 0);
    m_pBrushStartCombo = new CColorComboBox(m_pBrushPanel, ID_BRUSH_START);
    m_pBrushPanel->GetSizer()->Add(m_pBrushStartCombo, 0, wxEXPAND, 0);
    m_pBrushPanel->GetSizer()->Add(0, 5);
    m_pBrushEndCombo = new CColorComboBox(m_pBrushPanel, ID_BRUSH_END);
    m_pBrushPanel->GetSizer()->Add(m_pBrushEndCombo, 0, wxEXPAND, 0);

    // The value texts keep room for their widest values.
    m_pTransparencyValueLabel->SetMinSize(m_pTransparencyValueLabel->GetTextExtent("100 %"));
    m_pCornerRadiusValueLabel->SetMinSize(m_pCornerRadiusValueLabel->GetTextExtent("20"));
    // The theme's controls may need more than the initial size: the dialog
    // holds every row, the corner radius's too, at their full height.
    wxSize const least = ClientToWindowSize(GetSizer()->GetMinSize());
    // Measured while the corner radius row is still visible, since a sizer leaves hidden items out
    // of its minimum. The row can therefore appear later without the dialog having to grow.
    SetMinSize(least);
    // Grows each side where needed and shrinks neither: 500 by 300 with a minimum of 420 by 360
    // becomes 500 by 360.
    SetSize(wxSize(std::max(GetSize().x, least.x), std::max(GetSize().y, least.y)));
    Layout();
    UpdateLabel();

    // Kept so that AddGraphicDocument can tell the edited shape from the other elements.
    m_pShape = shape;
    m_pPreviewDocument = zuvo::newObj<CGraphicDocument>();
    m_bPreviewShapeAdded = false;
    m_pPreviewShape = zuvo::newObj<CGraphicShape>();
}

CEditShapeDialog::~CEditShapeDialog() {}

bool CEditShapeDialog::Show(bool show) { return wxDialog::Show(show); }

// Builds the preview's surroundings in the document's order, with the preview shape in the place
// of the edited one: A, shape, B becomes A, preview shape, B. May be called for several documents
// in turn; the flag lets the preview shape in once.
void CEditShapeDialog::AddGraphicDocument(CGraphicDocument* document) {
    if (document == nullptr) return;
    for (int i = 0; i < document->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = document->GetItem(i);
        if (element.isNull()) continue;
        // Compares addresses, not contents, so an identical twin of the shape is treated as an
        // ordinary neighbour.
        if (element.get() == static_cast<CGraphicElement*>(m_pShape.get())) {
            if (!m_bPreviewShapeAdded) m_pPreviewDocument->Add(m_pPreviewShape.get());
            m_bPreviewShapeAdded = true;
        } else {
            m_pPreviewDocument->Add(element.get());
        }
    }
}

// Answers true when the user confirmed and the shape was written; after a cancel the shape has not
// been saved to. The shape must not be null, as Load reads from it directly.
bool CEditShapeDialog::DoModal(CGraphicShape* shape) {
    m_pPreviewShape->Assign(shape);
    // If no added document contained the shape, the preview shape goes in now, after whatever is
    // already there.
    if (!m_bPreviewShapeAdded) m_pPreviewDocument->Add(m_pPreviewShape.get());
    m_bPreviewShapeAdded = true;
    m_pView->SetGraphicDocument(m_pPreviewDocument.get());
    Load(shape);
    Centre(wxBOTH);
    if (ShowModal() != wxID_OK) return false;
    // ShowModal hides the dialog but does not destroy it, so the controls can still be read here.
    Save(shape);
    return true;
}

void CEditShapeDialog::Load(CGraphicShape* shape) {
    // Setting controls one by one could otherwise trigger a Save that mixes new values with old
    // ones.
    m_bUpdating = true;
    m_pView->SetLookAtRect(shape->GetBoundingRect());

    CGraphicShape::ShapeType kind = shape->GetShape();
    zuvo::P<CFreeForm> freeForm = shape->GetFreeForm();
    wxString freeFormName = freeForm.isNull() ? wxString() : freeForm->GetName();
    // A shape of the free-form kind without a free form matches none of the buttons.
    bool const isFreeForm = kind == CGraphicShape::ShapeTypeFreeForm && !freeForm.isNull();
    struct SRadio {
        wxRadioButton* radio;
        bool on;
    } const radios[] = {
        {m_pRectangleRadio, kind == CGraphicShape::ShapeTypeRectangle},
        {m_pRoundedRectangleRadio, kind == CGraphicShape::ShapeTypeRoundedRectangle},
        {m_pEllipseRadio, kind == CGraphicShape::ShapeTypeEllipse},
        {m_pStarRadio, isFreeForm && freeFormName == m_pFreeFormStar->GetName()},
        {m_pTrapezeRadio, isFreeForm && freeFormName == m_pFreeFormTrapeze->GetName()},
        {m_pParallelogramRadio, isFreeForm && freeFormName == m_pFreeFormParallelogram->GetName()},
        {m_pTriangleRadio, isFreeForm && freeFormName == m_pFreeFormTriangle->GetName()}};
    // Assume no match until one is found. A free form with a name other than the four known ones
    // leaves the flag set, and Save then keeps the shape's kind and form as they are.
    m_bNoKindChosen = true;
    for (SRadio const& r : radios) {
        if (r.on) m_bNoKindChosen = false;
        r.radio->SetValue(r.on);
    }
    if (m_bNoKindChosen) m_pNoKindRadio->SetValue(true);

    m_pCornerRadiusSlider->SetValue(static_cast<int>(shape->GetCornerRadius()));

    wxBrush brush = shape->GetBrush();
    wxPen pen = shape->GetPen();
    SGradient gradient = shape->GetGradient();
    m_pNoPenCheckbox->SetValue(pen.IsOk() && pen.GetStyle() == wxPENSTYLE_TRANSPARENT);
    m_pNoBrushCheckbox->SetValue(brush.IsOk() && brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT);
    m_pPenColorCombo->SetColor(pen.IsOk() ? pen.GetColour() : wxNullColour);
    wxColour brushColour = brush.IsOk() ? brush.GetColour() : wxNullColour;
    // Without a gradient both combos get the brush colour; Save finds them equal and again writes
    // no gradient.
    if (gradient.valid) {
        m_pBrushStartCombo->SetColor(gradient.start);
        m_pBrushEndCombo->SetColor(gradient.end);
    } else {
        m_pBrushStartCombo->SetColor(brushColour);
        m_pBrushEndCombo->SetColor(brushColour);
    }
    // One slider stands for the whole shape and starts from the brush's alpha; the pen's is not
    // read. Alpha 200 puts it at 55, and an invalid colour counts as opaque, which gives 0.
    int alpha = brushColour.IsOk() ? brushColour.Alpha() : 255;
    m_pTransparencySlider->SetValue(255 - alpha);

    UpdateLabel();
    // Called directly because the handlers are still blocked; the radio buttons and
    // m_bNoKindChosen must be settled by now.
    Save(m_pPreviewShape.get());
    RepaintPreview();
    UpdateVisibleControls();
    m_bUpdating = false;
}

// Writes the controls into the given shape: the preview shape on each change, the caller's after
// OK. What has no control here, such as the pen width, is taken from the shape itself.
void CEditShapeDialog::Save(CGraphicShape* shape) {
    if (!m_bNoKindChosen) {
        struct SKind {
            wxRadioButton* radio;
            CGraphicShape::ShapeType type;
            CFreeForm* freeForm;
        } const kinds[] = {{m_pRectangleRadio, CGraphicShape::ShapeTypeRectangle, nullptr},
                           {m_pRoundedRectangleRadio, CGraphicShape::ShapeTypeRoundedRectangle, nullptr},
                           {m_pEllipseRadio, CGraphicShape::ShapeTypeEllipse, nullptr},
                           {m_pStarRadio, CGraphicShape::ShapeTypeFreeForm, m_pFreeFormStar.get()},
                           {m_pTrapezeRadio, CGraphicShape::ShapeTypeFreeForm, m_pFreeFormTrapeze.get()},
                           {m_pTriangleRadio, CGraphicShape::ShapeTypeFreeForm, m_pFreeFormTriangle.get()},
                           {m_pParallelogramRadio, CGraphicShape::ShapeTypeFreeForm, m_pFreeFormParallelogram.get()}};
        for (SKind const& k : kinds) {
            if (!k.radio->GetValue()) continue;
            shape->SetShape(k.type);
            if (k.freeForm != nullptr) shape->SetFreeForm(k.freeForm);
            break;
        }
    }
    // Changing from a star to a rectangle must not leave the star behind. An unrecognised free
    // form passes this test and keeps its form.
    if (shape->GetShape() != CGraphicShape::ShapeTypeFreeForm) shape->SetFreeForm(nullptr);

    shape->SetCornerRadius(m_pCornerRadiusSlider->GetValue());

    // The inverse of Load: slider 55 gives alpha 200, used for brush, pen and both gradient
    // colours.
    unsigned char const alpha = static_cast<unsigned char>(255 - m_pTransparencySlider->GetValue());
    wxColour const start = m_pBrushStartCombo->GetColor();
    wxColour const end = m_pBrushEndCombo->GetColor();
    wxColour const penColour = m_pPenColorCombo->GetColor();
    wxPen const currentPen = shape->GetPen();

    bool const noBrush = m_pNoBrushCheckbox->GetValue();
    // Switching the brush off changes its style but keeps the colour in it, so the next Load can
    // show that colour again. The pen below works the same way.
    shape->SetBrush(wxBrush(WithAlpha(start, alpha), noBrush ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID));
    int const penWidth = currentPen.IsOk() ? currentPen.GetWidth() : 0;
    shape->SetPen(wxPen(WithAlpha(penColour, alpha), penWidth,
                        m_pNoPenCheckbox->GetValue() ? wxPENSTYLE_TRANSPARENT : wxPENSTYLE_SOLID));

    // Equal colours make a plain fill, which the brush already describes, and a brush that is
    // switched off has no gradient to draw.
    if (SameColour(start, end) || noBrush)
        shape->SetGradient(SGradient());
    else
        shape->SetGradient(SGradient(WithAlpha(start, alpha), WithAlpha(end, alpha), static_cast<GradientType>(0)));
}

void CEditShapeDialog::RepaintPreview() { m_pView->Refresh(true); }

// Touches the preview shape alone, so a cancel has nothing to undo. Saving comes first, so that
// the repaint finds the new values.
void CEditShapeDialog::UpdatePreview() {
    Save(m_pPreviewShape.get());
    RepaintPreview();
}

void CEditShapeDialog::UpdateLabel() {
    // The fraction is cut off: 128 gives 50.29 and shows 50. The factor is slightly above 100/255,
    // so the slider's end, 255, gives 100.2 and reliably shows 100.
    int const percent = static_cast<int>(m_pTransparencySlider->GetValue() * 0.3929273084479371);
    m_pTransparencyValueLabel->SetLabel(wxString::Format("%d", percent) + " %");
    m_pCornerRadiusValueLabel->SetLabel(wxString::Format("%d", m_pCornerRadiusSlider->GetValue()));
}

// The corner radius matters to the rounded rectangle, so its row is hidden for the other kinds;
// Layout then closes or reopens the gap.
void CEditShapeDialog::UpdateVisibleControls() {
    bool const show = !m_bNoKindChosen && m_pRoundedRectangleRadio->GetValue();
    m_pCornerRadiusLabel->Show(show);
    m_pCornerRadiusSlider->Show(show);
    m_pCornerRadiusValueLabel->Show(show);
    Layout();
}

// Draws a sample 100 by 100 units in size, black on white, through a temporary document and
// renders that at the wanted size. For kinds other than free forms the last argument may be null.
wxBitmap* CEditShapeDialog::GetShapeBitmap(SSize size, CGraphicShape::ShapeType kind, CFreeForm* freeForm) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicShape> shape =
        zuvo::newObj<CGraphicShape>(SRect(0, 0, 100, 100), *wxBLACK_PEN, *wxWHITE_BRUSH);
    if (freeForm != nullptr) shape->SetFreeForm(freeForm);
    shape->SetShape(kind);
    document->Add(shape.get());
    return CreateBitmapFromGraphicDocuments(size, document, zuvo::P<CGraphicDocumentMask>(), false, SPoint(0, 0));
}

void CEditShapeDialog::OnChangeShape(wxCommandEvent&) {
    if (m_bUpdating) return;
    // Has to come before both calls: each reads the flag, and Save would skip the newly chosen
    // kind while it is set.
    m_bNoKindChosen = false;
    UpdateVisibleControls();
    UpdatePreview();
}

void CEditShapeDialog::OnTransparencySlider(wxScrollEvent&) {
    if (m_bUpdating) return;
    // Either slider may have moved, so both value texts are refreshed.
    UpdateLabel();
    UpdatePreview();
}

void CEditShapeDialog::OnNoPenBrushCheckbox(wxCommandEvent&) {
    if (m_bUpdating) return;
    UpdatePreview();
}

void CEditShapeDialog::OnChangeColorCombo(wxCommandEvent&) {
    if (m_bUpdating) return;
    UpdatePreview();
}

// A new start colour is copied to the end colour, which turns a gradient into a plain fill: red to
// blue with green picked becomes green throughout until another end colour is chosen.
void CEditShapeDialog::OnChangeBrushStartCombo(wxCommandEvent&) {
    if (m_bUpdating) return;
    // Keeps a change event from the end combo, should one arrive, from saving a second time;
    // UpdatePreview does not test the flag and runs regardless.
    m_bUpdating = true;
    m_pBrushEndCombo->SetColor(m_pBrushStartCombo->GetColor());
    UpdatePreview();
    m_bUpdating = false;
}

} // namespace graphics::components
