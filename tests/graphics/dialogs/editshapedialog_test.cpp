// The shape dialog: texts and size, what Load shows and Save stores for kinds,
// corner radius, colours, gradient and transparency, the preview document,
// and the ways out that keep the shape.

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "graphics/components/ColorComboBox.h"
#include "graphics/dialogs/DialogTools.h"
#include "graphics/dialogs/EditShapeDialog.h"
#include "graphics/view/View.h"

using namespace graphics;
using graphics::components::CEditShapeDialog;

namespace {

// The dialog with its controls in reach.
class CShapeDialog : public CEditShapeDialog {
public:
    using CEditShapeDialog::CEditShapeDialog;
    using CEditShapeDialog::m_pAbortButton;
    using CEditShapeDialog::m_pBrushEndCombo;
    using CEditShapeDialog::m_pBrushStartCombo;
    using CEditShapeDialog::m_pCornerRadiusLabel;
    using CEditShapeDialog::m_pCornerRadiusSlider;
    using CEditShapeDialog::m_pCornerRadiusValueLabel;
    using CEditShapeDialog::m_pEllipseRadio;
    using CEditShapeDialog::m_pNoBrushCheckbox;
    using CEditShapeDialog::m_pNoPenCheckbox;
    using CEditShapeDialog::m_pOKButton;
    using CEditShapeDialog::m_pParallelogramRadio;
    using CEditShapeDialog::m_pPenColorCombo;
    using CEditShapeDialog::m_pPreviewDocument;
    using CEditShapeDialog::m_pPreviewShape;
    using CEditShapeDialog::m_pRectangleRadio;
    using CEditShapeDialog::m_pRoundedRectangleRadio;
    using CEditShapeDialog::m_pStarRadio;
    using CEditShapeDialog::m_pTransparencySlider;
    using CEditShapeDialog::m_pTransparencyValueLabel;
    using CEditShapeDialog::m_pTrapezeRadio;
    using CEditShapeDialog::m_pTriangleRadio;

    // The order here fixes the radio numbers used throughout the tests: 0 rectangle, 1 rounded
    // rectangle, 2 ellipse, 3 star, 4 trapeze, 5 parallelogram, 6 triangle. The index must lie in
    // 0 to 6.
    wxRadioButton* Radio(int index) const {
        wxRadioButton* const radios[] = {m_pRectangleRadio, m_pRoundedRectangleRadio, m_pEllipseRadio, m_pStarRadio,
                                         m_pTrapezeRadio,   m_pParallelogramRadio,    m_pTriangleRadio};
        return radios[index];
    }
    // Returns the number of the first radio that is set, in the order of Radio, or -1 when none
    // is. The test with unknown free forms relies on -1.
    int SelectedRadio() const {
        for (int i = 0; i < 7; ++i)
            if (Radio(i)->GetValue()) return i;
        return -1;
    }
    // SetValue changes the control without sending an event, so the dialog's handler would not
    // run. The event is therefore built by hand and sent after the value is set, since a handler
    // may read the control.
    void Select(wxRadioButton* radio) {
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // Same pattern as Select: the colour goes into the combo first, then the event carries the
    // selection that resulted from it.
    void Pick(components::CColorComboBox* combo, wxColour const& colour) {
        combo->SetColor(colour);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(combo->GetSelection());
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // Plays a drag of the thumb. The position goes both into the slider and into the event, so a
    // handler sees the same value whichever it reads.
    void Slide(int value) {
        m_pTransparencySlider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, m_pTransparencySlider->GetId(), value);
        event.SetEventObject(m_pTransparencySlider);
        m_pTransparencySlider->GetEventHandler()->ProcessEvent(event);
    }
    // The box gets its new state before the event is sent; the event's int repeats that state as 1
    // or 0, as a real click would.
    void Tick(wxCheckBox* box, bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
};

// Builds the common starting shape: an opaque blue pen of width 2 and an opaque red brush. The
// radius is stored for any kind, also for those that are not rounded rectangles.
zuvo::P<CGraphicShape> Shape(CGraphicShape::ShapeType kind, double radius = 0) {
    zuvo::P<CGraphicShape> shape =
        zuvo::newObj<CGraphicShape>(SRect(10, 10, 40, 30), wxPen(wxColour(0, 0, 255), 2), wxBrush(*wxRED));
    shape->SetShape(kind);
    shape->SetCornerRadius(radius);
    return shape;
}

// Ends the dialog's life with Destroy, the way wxWidgets wants top-level windows deleted. The
// tests declare the shape before this object, so the shape outlives the call to Destroy.
struct SShapeDialog {
    explicit SShapeDialog(CGraphicShape* shape) : dialog(new CShapeDialog(shape, nullptr)) {}
    ~SShapeDialog() { dialog->Destroy(); }
    CShapeDialog* dialog;
};

TEST(EditShapeDialog, HasItsTitleSizeAndTexts) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    SShapeDialog d(shape.get());
    EXPECT_EQ("Edit shape", d.dialog->GetTitle());
    // 576 x 390, or as large as the theme's controls need.
    wxSize const least = d.dialog->ClientToWindowSize(d.dialog->GetSizer()->GetMinSize());
    // The larger value wins for width and height separately: controls that need 600 x 350 would
    // make 600 x 390 the expected size.
    EXPECT_EQ(wxSize(std::max(576, least.x), std::max(390, least.y)), d.dialog->GetSize());
    EXPECT_EQ("OK", d.dialog->m_pOKButton->GetLabel());
    EXPECT_EQ("Abort", d.dialog->m_pAbortButton->GetLabel());
    EXPECT_EQ("No pen", d.dialog->m_pNoPenCheckbox->GetLabel());
    EXPECT_EQ("No brush", d.dialog->m_pNoBrushCheckbox->GetLabel());
    EXPECT_EQ(20, d.dialog->m_pCornerRadiusSlider->GetMax());
    EXPECT_EQ(255, d.dialog->m_pTransparencySlider->GetMax());
    // The view for the preview must exist right after construction; Load has not been called here.
    EXPECT_NE(nullptr, d.dialog->GetView());
}

TEST(EditShapeDialog, CornerRadiusIsTruncatedAndItsRowShowsOnlyForRoundedRectangles) {
    // One kind with the number of its radio and whether the radius row is to be seen.
    struct SCase {
        CGraphicShape::ShapeType kind;
        int radio;
        bool rowShown;
    } const cases[] = {{CGraphicShape::ShapeTypeRoundedRectangle, 1, true},
                       {CGraphicShape::ShapeTypeEllipse, 2, false},
                       {CGraphicShape::ShapeTypeRectangle, 0, false}};
    for (SCase const& c : cases) {
        // 7.9 tells truncation from rounding: truncated it is 7, rounded it would be 8.
        zuvo::P<CGraphicShape> shape = Shape(c.kind, 7.9);
        SShapeDialog d(shape.get());
        d.dialog->Load(shape.get());
        EXPECT_EQ(c.radio, d.dialog->SelectedRadio());
        // The radius reaches the slider for the ellipse and the rectangle too, although their row
        // is hidden.
        EXPECT_EQ(7, d.dialog->m_pCornerRadiusSlider->GetValue());
        EXPECT_EQ("7", d.dialog->m_pCornerRadiusValueLabel->GetLabel());
        EXPECT_EQ(c.rowShown, d.dialog->m_pCornerRadiusSlider->IsShown()) << c.radio;
        EXPECT_EQ(c.rowShown, d.dialog->m_pCornerRadiusLabel->IsShown()) << c.radio;
        d.dialog->Save(shape.get());
        // Save writes the slider's whole number back, so the fraction is lost even if the user
        // changed nothing: 7.9 comes back as 7, also for a kind whose row was hidden.
        EXPECT_DOUBLE_EQ(7, shape->GetCornerRadius());
        EXPECT_EQ(c.kind, shape->GetShape());
    }
}

// One dialog goes through all the kinds in turn, so a leftover of the previous choice, such as a
// visible radius row or an old free form, would show up.
TEST(EditShapeDialog, ChoosingAKindShowsTheRadiusRowAndSetsTheFreeForm) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    SShapeDialog d(shape.get());
    d.dialog->Load(shape.get());
    d.dialog->Select(d.dialog->m_pRoundedRectangleRadio);
    EXPECT_TRUE(d.dialog->m_pCornerRadiusSlider->IsShown());
    // The preview shape changes with the click itself; Save has not been called yet.
    EXPECT_EQ(CGraphicShape::ShapeTypeRoundedRectangle, d.dialog->m_pPreviewShape->GetShape());
    struct SCase {
        int radio;
        char const* name;
    } const cases[] = {{3, "freeform.star"},
                       {4, "freeform.trapeze"},
                       {5, "freeform.parallelogram"},
                       {6, "freeform.triangle"}};
    // The four free form kinds share one shape type and are told apart by the name of their free
    // form. Case 3, for example, must store ShapeTypeFreeForm with the name freeform.star.
    for (SCase const& c : cases) {
        d.dialog->Select(d.dialog->Radio(c.radio));
        EXPECT_FALSE(d.dialog->m_pCornerRadiusSlider->IsShown());
        d.dialog->Save(shape.get());
        EXPECT_EQ(CGraphicShape::ShapeTypeFreeForm, shape->GetShape());
        // An ASSERT, because the next check goes through the pointer.
        ASSERT_FALSE(shape->GetFreeForm().isNull());
        EXPECT_EQ(c.name, shape->GetFreeForm()->GetName());
        // And back: the free form of a loaded shape selects its radio.
        d.dialog->Load(shape.get());
        // The same dialog loads the shape it has just saved, so the name written by Save must be
        // one that Load recognises.
        EXPECT_EQ(c.radio, d.dialog->SelectedRadio());
    }
    // Leaving the free forms must also drop the stored free form. Otherwise the ellipse would
    // still carry the triangle from the last case.
    d.dialog->Select(d.dialog->m_pEllipseRadio);
    d.dialog->Save(shape.get());
    EXPECT_EQ(CGraphicShape::ShapeTypeEllipse, shape->GetShape());
    EXPECT_TRUE(shape->GetFreeForm().isNull());
}

// Covers two free form shapes that fit no radio: one whose free form has a name the dialog does
// not know, and one with no free form at all.
TEST(EditShapeDialog, AnUnknownFreeFormOpensWithNoKindAndKeepsItsKind) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeFreeForm);
    // The object is a star by class and gets a foreign name. That no radio is selected for it
    // shows that the name decides, not the class.
    zuvo::P<CFreeForm> unknown = zuvo::newObj<CFreeFormStar>();
    unknown->SetName("freeform.unknown");
    shape->SetFreeForm(unknown.get());
    zuvo::P<CGraphicShape> without = Shape(CGraphicShape::ShapeTypeFreeForm);
    for (CGraphicShape* s : {shape.get(), without.get()}) {
        // Holds a reference to the free form from before, so that the comparison after Save is
        // against a living object. For the second shape it is null.
        zuvo::P<CFreeForm> before = s->GetFreeForm();
        SShapeDialog d(s);
        d.dialog->Load(s);
        EXPECT_EQ(-1, d.dialog->SelectedRadio());
        EXPECT_FALSE(d.dialog->m_pCornerRadiusSlider->IsShown());
        d.dialog->Save(s);
        EXPECT_EQ(CGraphicShape::ShapeTypeFreeForm, s->GetShape());
        // Compares pointers: with no radio selected, Save must leave the very same free form in
        // place, and null must stay null.
        EXPECT_EQ(before.get(), s->GetFreeForm().get());
        // Choosing a kind then counts.
        d.dialog->Select(d.dialog->m_pRectangleRadio);
        // Once a radio is chosen the protection ends: the kind is replaced and the free form is
        // cleared.
        d.dialog->Save(s);
        EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, s->GetShape());
        EXPECT_TRUE(s->GetFreeForm().isNull());
    }
}

// The dialog has one slider for two colours. It is filled from the brush, and Save writes its
// value into the pen as well.
TEST(EditShapeDialog, TransparencyIsSharedByPenAndBrush) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    shape->SetBrush(wxBrush(wxColour(10, 20, 30, 128)));
    // The pen's alpha of 7 differs from the brush's 128 on purpose, so the checks can tell which
    // of the two the slider follows.
    shape->SetPen(wxPen(wxColour(1, 2, 3, 7), 3));
    SShapeDialog d(shape.get());
    d.dialog->Load(shape.get());
    // The slider counts transparency, the colour stores opacity: 255 - 128 = 127.
    EXPECT_EQ(127, d.dialog->m_pTransparencySlider->GetValue());
    // 127 of 255 is 49.8 percent, and the label cuts the fraction off.
    EXPECT_EQ("49 %", d.dialog->m_pTransparencyValueLabel->GetLabel());
    d.dialog->Save(shape.get());
    EXPECT_EQ(wxColour(10, 20, 30, 128), shape->GetBrush().GetColour());
    // The pen takes over the brush's alpha of 128 and loses its own 7, even though the slider was
    // not moved. Its colour and width stay.
    EXPECT_EQ(wxColour(1, 2, 3, 128), shape->GetPen().GetColour());
    EXPECT_EQ(3, shape->GetPen().GetWidth());

    struct SCase {
        int value;
        char const* label;
    } const cases[] = {{0, "0 %"}, {128, "50 %"}, {255, "100 %"}};
    // Both ends and the middle: 128 of 255 is 50.2 percent, shown as 50, and leaves an alpha of
    // 127. The preview must follow at once, without Save.
    for (SCase const& c : cases) {
        d.dialog->Slide(c.value);
        EXPECT_EQ(c.label, d.dialog->m_pTransparencyValueLabel->GetLabel());
        EXPECT_EQ(255 - c.value, d.dialog->m_pPreviewShape->GetBrush().GetColour().Alpha()) << c.value;
        EXPECT_EQ(255 - c.value, d.dialog->m_pPreviewShape->GetPen().GetColour().Alpha()) << c.value;
    }
}

TEST(EditShapeDialog, AFillColourClearsTheGradientAndADifferentEndColourMakesOne) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    // Starts with a checkerboard gradient, so that the linear type found later can only come from
    // a newly made gradient.
    shape->SetGradient(SGradient(*wxRED, *wxGREEN, GradientTypeCheckerboard));
    SShapeDialog d(shape.get());
    d.dialog->Load(shape.get());
    EXPECT_EQ(*wxRED, d.dialog->m_pBrushStartCombo->GetColor());
    EXPECT_EQ(*wxGREEN, d.dialog->m_pBrushEndCombo->GetColor());

    wxColour const yellow(255, 255, 0);
    d.dialog->Pick(d.dialog->m_pBrushStartCombo, yellow);
    // Picking a start colour also sets the end colour to it. With both ends equal there is nothing
    // to blend, and the gradient becomes invalid.
    EXPECT_EQ(yellow, d.dialog->m_pBrushEndCombo->GetColor());
    EXPECT_FALSE(d.dialog->m_pPreviewShape->GetGradient().valid);

    // Now the end differs from the start, which makes a gradient again. It runs from the yellow
    // picked before to blue and is linear, not the checkerboard of the loaded shape.
    d.dialog->Pick(d.dialog->m_pBrushEndCombo, *wxBLUE);
    SGradient gradient = d.dialog->m_pPreviewShape->GetGradient();
    EXPECT_TRUE(gradient.valid);
    EXPECT_EQ(GradientTypeLinear, gradient.type);
    EXPECT_EQ(yellow, gradient.start);
    EXPECT_EQ(*wxBLUE, gradient.end);

    d.dialog->Tick(d.dialog->m_pNoBrushCheckbox, true);
    // Ticking the box removes the gradient as well; a valid one left behind would contradict the
    // transparent brush.
    EXPECT_FALSE(d.dialog->m_pPreviewShape->GetGradient().valid);
    EXPECT_EQ(wxBRUSHSTYLE_TRANSPARENT, d.dialog->m_pPreviewShape->GetBrush().GetStyle());
    // Just the style turns transparent. The brush keeps the start colour, so the choice is not
    // lost with the tick.
    EXPECT_EQ(yellow, d.dialog->m_pPreviewShape->GetBrush().GetColour());
}

TEST(EditShapeDialog, AnEmptyPenOpensUntickedAndBecomesSolidOfWidthZero) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    // A default wxPen is not the same as a transparent one: it has no data at all and IsOk is
    // false. Load has to cope with it.
    shape->SetPen(wxPen());
    SShapeDialog d(shape.get());
    d.dialog->Load(shape.get());
    // A missing pen does not count as "No pen"; the tick stands for the transparent style alone,
    // as the last check of this test shows.
    EXPECT_FALSE(d.dialog->m_pNoPenCheckbox->GetValue());
    EXPECT_FALSE(d.dialog->m_pPenColorCombo->GetColor().IsOk());
    d.dialog->Save(shape.get());
    // An ASSERT, because asking an invalid pen for its style or width is an error in wxWidgets.
    ASSERT_TRUE(shape->GetPen().IsOk());
    EXPECT_EQ(wxPENSTYLE_SOLID, shape->GetPen().GetStyle());
    // There was no pen to take a width from, so the saved one gets 0.
    EXPECT_EQ(0, shape->GetPen().GetWidth());

    // The counterpart: a valid pen with the transparent style does tick the box. The dialog is
    // loaded a second time here, so the tick must follow the new shape.
    shape->SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_TRANSPARENT));
    d.dialog->Load(shape.get());
    EXPECT_TRUE(d.dialog->m_pNoPenCheckbox->GetValue());
}

TEST(EditShapeDialog, ThePreviewHoldsTheCopyAtTheShapesPlace) {
    zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle);
    zuvo::P<CGraphicShape> below = Shape(CGraphicShape::ShapeTypeEllipse);
    zuvo::P<CGraphicShape> above = Shape(CGraphicShape::ShapeTypeEllipse);
    // The shape lies between two others, so the order of drawing can be checked on both sides of
    // it.
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    page->Add(below.get());
    page->Add(shape.get());
    page->Add(above.get());
    // A second document that contains an element of the first one again. It must be appended, not
    // merged away as a duplicate.
    zuvo::P<CGraphicDocument> overlay = zuvo::newObj<CGraphicDocument>();
    overlay->Add(below.get());
    SShapeDialog d(shape.get());
    d.dialog->AddGraphicDocument(page.get());
    d.dialog->AddGraphicDocument(overlay.get());
    zuvo::P<CGraphicDocument> preview = d.dialog->m_pPreviewDocument;
    // Three elements of the page and one of the overlay. The indexes below need all four to be
    // there.
    ASSERT_EQ(4, preview->GetItemCount());
    EXPECT_EQ(below.get(), preview->GetItem(0).get());
    // The editable copy stands at index 1, where the page has the original, so it is covered and
    // covers as on the page.
    EXPECT_EQ(d.dialog->m_pPreviewShape.get(), preview->GetItem(1).get());
    EXPECT_EQ(above.get(), preview->GetItem(2).get());
    EXPECT_EQ(below.get(), preview->GetItem(3).get());
    // The original itself must not be in the preview, or it would be drawn along with the copy and
    // hide changes.
    EXPECT_EQ(-1, preview->GetIndexOfElement(shape.get()));
}

TEST(EditShapeDialog, DrawsAShapeOfAKindIntoABitmap) {
    // Declared outside the cases because the table stores a bare pointer to it.
    zuvo::P<CFreeForm> star = zuvo::newObj<CFreeFormStar>();
    struct SCase {
        CGraphicShape::ShapeType kind;
        CFreeForm* freeForm;
    } const cases[] = {{CGraphicShape::ShapeTypeEllipse, nullptr}, {CGraphicShape::ShapeTypeFreeForm, star.get()}};
    for (SCase const& c : cases) {
        // The function hands over a bitmap allocated with new, which the unique_ptr deletes at the
        // end of the pass.
        std::unique_ptr<wxBitmap> bitmap(CEditShapeDialog::GetShapeBitmap(SSize(40, 40), c.kind, c.freeForm));
        ASSERT_NE(nullptr, bitmap);
        ASSERT_TRUE(bitmap->IsOk());
        EXPECT_EQ(wxSize(40, 40), bitmap->GetSize());
        wxImage image = bitmap->ConvertToImage();
        // Counts pixels with little red that are mostly opaque. The alpha test matters: a fully
        // transparent pixel can have the colour black and would otherwise count as drawn.
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (image.GetRed(x, y) < 64 && (!image.HasAlpha() || image.GetAlpha(x, y) > 128)) ++dark;
        // More than 20 of the 1600 pixels must be dark. That proves an outline was drawn without
        // tying the test to exact pixels.
        EXPECT_GT(dark, 20) << c.kind;
    }
}

// Runs DoModal on the copy; the step ends the dialog.
bool RunModal(CShapeDialog* dialog, CGraphicShape* shape, std::function<void()> step, bool* ran) {
    // Has to exist before DoModal, which does not return until the dialog is closed; the step runs
    // in the meantime. The second callback ends the dialog without storing.
    dialogtest::CModalScript script(dialog, std::move(step), [dialog] { dialog->EndModal(wxID_ABORT); });
    bool result = dialog->DoModal(shape);
    *ran = script.Ran() && !script.TimedOut();
    return result;
}

TEST(EditShapeDialog, OkStoresAndEveryOtherWayOutKeepsTheShape) {
    dialogtest::CPointerLock lock;
    for (int how = 0; how < 4; ++how) {
        // The dialog is opened for one shape and run on a copy of it, so the checks can tell which
        // of the two OK writes to.
        zuvo::P<CGraphicShape> shape = Shape(CGraphicShape::ShapeTypeRectangle, 3);
        zuvo::P<CGraphicShape> copy = zuvo::newObj<CGraphicShape>();
        copy->Assign(shape.get());
        SShapeDialog d(shape.get());
        bool ran = false;
        bool result = RunModal(
            d.dialog, copy.get(),
            [&] {
                // Not in any added document: the copy is on top.
                EXPECT_EQ(d.dialog->m_pPreviewShape.get(), d.dialog->m_pPreviewDocument->GetItem(0).get());
                // Kind and transparency both change before each way out, so a way that stores by
                // mistake shows in two values.
                d.dialog->Select(d.dialog->m_pEllipseRadio);
                d.dialog->Slide(255);
                // The four ways out: 0 the OK button, 1 the Abort button, which sends wxID_CANCEL,
                // 2 the Escape key, 3 closing the window.
                if (how == 0) {
                    dialogtest::Settle(10);
                    EXPECT_TRUE(dialogtest::Screenshot(d.dialog, "edit-shape").IsOk());
                    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                    click.SetEventObject(d.dialog->m_pOKButton);
                    d.dialog->m_pOKButton->GetEventHandler()->ProcessEvent(click);
                } else if (how == 1) {
                    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                    click.SetEventObject(d.dialog->m_pAbortButton);
                    d.dialog->m_pAbortButton->GetEventHandler()->ProcessEvent(click);
                } else if (how == 2) {
                    // wxWidgets offers a key to the dialog as a char hook event before the focused
                    // control gets it, so this one is sent to the dialog itself.
                    wxKeyEvent key(wxEVT_CHAR_HOOK);
                    key.m_keyCode = WXK_ESCAPE;
                    key.SetEventObject(d.dialog);
                    d.dialog->GetEventHandler()->ProcessEvent(key);
                } else {
                    d.dialog->Close();
                }
            },
            &ran);
        EXPECT_TRUE(ran) << how;
        // DoModal returns true for OK alone.
        EXPECT_EQ(how == 0, result) << how;
        if (how == 0) {
            EXPECT_EQ(CGraphicShape::ShapeTypeEllipse, copy->GetShape());
            // The slider stood at 255, so the alpha is 255 - 255 = 0.
            EXPECT_EQ(0, copy->GetBrush().GetColour().Alpha());
        } else {
            EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, copy->GetShape()) << how;
            EXPECT_EQ(255, copy->GetBrush().GetColour().Alpha()) << how;
        }
        // The shape the dialog was opened for is never touched.
        EXPECT_EQ(CGraphicShape::ShapeTypeRectangle, shape->GetShape());
    }
}

TEST(EditShapeDialog, TheTransparencySliderHasRoomAndAClickOnItSetsTheTransparency) {
    // The click below goes through the display server rather than through a made-up event, which
    // needs the tool.
    if (graphicstest::runTool({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
    dialogtest::CPointerLock lock;
    // The rectangle hides the radius row and the rounded rectangle shows it, so the layout is
    // checked with and without that row.
    for (CGraphicShape::ShapeType kind : {CGraphicShape::ShapeTypeRectangle, CGraphicShape::ShapeTypeRoundedRectangle}) {
        zuvo::P<CGraphicShape> shape = Shape(kind, 3);
        zuvo::P<CGraphicShape> copy = zuvo::newObj<CGraphicShape>();
        copy->Assign(shape.get());
        SShapeDialog d(shape.get());
        wxSlider* slider = d.dialog->m_pTransparencySlider;
        bool ran = false;
        bool result = RunModal(
            d.dialog, copy.get(),
            [&] {
                // The window must really be on the screen before its position is used; a click
                // sent too early would land elsewhere.
                dialogtest::Until([&] { return x11test::IsOnScreen(d.dialog->GetHandle()); });
                dialogtest::Settle(10);
                EXPECT_TRUE(dialogtest::Screenshot(d.dialog, "edit-shape-" + std::to_string(kind)).IsOk());
                // Both sliders as large as GTK needs, their texts whole.
                for (wxSlider* s : {slider, d.dialog->m_pCornerRadiusSlider}) {
                    // A hidden slider has no layout to judge. This passes over the radius slider
                    // in the rectangle case.
                    if (!s->IsShown()) continue;
                    wxSize const least = dialogtest::NativeMinimum(s);
                    // Without a real minimum size the two comparisons below would hold for any
                    // slider.
                    EXPECT_GT(least.y, 0);
                    EXPECT_GE(s->GetSize().x, least.x) << kind;
                    EXPECT_GE(s->GetSize().y, least.y) << kind;
                }
                for (wxStaticText* label : {d.dialog->m_pTransparencyValueLabel, d.dialog->m_pCornerRadiusValueLabel}) {
                    if (!label->IsShown()) continue;
                    // A label narrower than its best size would cut its text.
                    EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << kind;
                    EXPECT_GE(label->GetSize().y, label->GetBestSize().y) << kind;
                }
                // A click three quarters along the slider moves it there.
                wxRect const rect = slider->GetScreenRect();
                graphicstest::runTool({"xdotool", "mousemove", "--sync", std::to_string(rect.x + rect.width * 3 / 4),
                                       std::to_string(rect.y + rect.height / 2), "click", "1"});
                // The click arrives through the event loop, so the value is waited for. Any value
                // above 0 will do, since the exact one depends on the theme.
                EXPECT_TRUE(dialogtest::Until([&] { return slider->GetValue() > 0; })) << kind;
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(d.dialog->m_pOKButton);
                d.dialog->m_pOKButton->GetEventHandler()->ProcessEvent(click);
            },
            &ran);
        EXPECT_TRUE(ran) << kind;
        EXPECT_TRUE(result) << kind;
        // The dialog has ended but is destroyed only when d goes out of scope, so its slider can
        // still be read.
        EXPECT_GT(slider->GetValue(), 0) << kind;
        // Compares the stored alpha with whatever value the click gave: a slider at 190 must leave
        // 65 in brush and pen.
        EXPECT_EQ(255 - slider->GetValue(), copy->GetBrush().GetColour().Alpha()) << kind;
        EXPECT_EQ(255 - slider->GetValue(), copy->GetPen().GetColour().Alpha()) << kind;
    }
}

} // namespace
