/*
 * Gives each kind of item its default measures and its own drawing, over the rectangular behaviour
 * of the base class. Cases with a spine place it in the middle, the jewel case back has a flap at
 * each side, single pages have one optional fold line, and the disc is built from concentric
 * circles. Previews use filled shapes, overlays only outlines and guides. Cut marks and areas of
 * the cases start with the base class's version and add the parts around the folds, while the disc
 * replaces the cut marks altogether. The measures are read anew at each call, so changed values
 * show in the next drawing.
 */
#include "slv/format/SheetItemFormats.h"

#include <string>

#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/view/GraphicControl.h"
#include "slv/format/FormatPens.h"
#include "wxutil/WXString.h"

namespace slv {

using namespace formatpens;
using graphics::SPoint;
using graphics::SRect;
using graphics::SSize;

namespace {

void AddRect(graphics::CGraphicDocument* target, SRect const& rect, wxPen const& pen, wxBrush const& brush) {
    target->Add(zuvo::newObj<graphics::CGraphicRectangle>(rect, pen, brush).get());
}

void AddLine(graphics::CGraphicDocument* target, SPoint from, SPoint to, wxPen const& pen) {
    target->Add(zuvo::newObj<graphics::CGraphicLine>(from, to, pen).get());
}

// The size is a diameter, so callers pass the item's width as it is, without halving it.
void AddCircle(graphics::CGraphicDocument* target, SPoint centre, double diameter, wxPen const& pen,
               wxBrush const& brush) {
    target->Add(zuvo::newObj<graphics::CGraphicCircle>(centre, diameter, pen, brush).get());
}

} // namespace

// DVD and Blu-ray case

CSheetItemFormatDVDCase::CSheetItemFormatDVDCase() {
    // The spine takes 16 of the 273, which leaves 128.5 each for back and front.
    SetWidth(273);
    SetHeight(183);
    SetWidthFold(16);
}

// The whole sheet goes in before the spine, since its solid fill covers the full width and would
// hide a spine added earlier. Mode 1 only swaps the fills; the shapes stay the same.
bool CSheetItemFormatDVDCase::GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    bool const light = settings.mode == 1;
    AddRect(target, SRect(0, 0, w, h), *wxBLACK_PEN, light ? Solid(255) : LightFill());
    // Centred: with the default measures the spine starts at 136.5 - 8 = 128.5 and ends at 144.5.
    AddRect(target, SRect(w / 2 - f / 2, 0, f, h), *wxBLACK_PEN, light ? Solid(230) : DarkFill());
    AddOverlapGuide(target);
    return true;
}

// The brushes are transparent so that the outline and the spine guide do not cover what lies
// beneath.
bool CSheetItemFormatDVDCase::GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    AddRect(target, SRect(0, 0, w, h), *wxBLACK_PEN, *wxTRANSPARENT_BRUSH);
    AddRect(target, SRect(w / 2 - f / 2, 0, f, h), GuidePen(), *wxTRANSPARENT_BRUSH);
    return true;
}

bool CSheetItemFormatDVDCase::GetCutMarks(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    // The base class marks the corners and the middle of the sides; only the two spine edges are
    // left to add.
    CSheetItemFormat::GetCutMarks(target);
    double const h = GetHeight();
    double const s1 = GetWidth() / 2 - GetWidthFold() / 2;
    double const s2 = GetWidth() / 2 + GetWidthFold() / 2;
    // At the top the marks point up and at the bottom down, so that no line runs into the printed
    // panels.
    AddCutMark(target, s1, 0, true, true, true, false);
    AddCutMark(target, s2, 0, true, true, true, false);
    AddCutMark(target, s1, h, true, false, true, true);
    AddCutMark(target, s2, h, true, false, true, true);
    return true;
}

bool CSheetItemFormatDVDCase::GetAreas(graphics::components::CGraphicControls* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    // Adds the background area first; the three panels then lie on top of it and stop at the cut
    // line, without the overlap.
    CSheetItemFormat::GetAreas(target);
    double const w = GetWidth();
    double const h = GetHeight();
    double const s1 = w / 2 - GetWidthFold() / 2;
    double const s2 = w / 2 + GetWidthFold() / 2;
    std::string const prefix = HintKeyPrefix();
    // The translation key is the kind's prefix plus a suffix, so kinds can share this method and
    // still have hints of their own. The lambda refers to the local prefix and must not outlive
    // this call.
    auto hint = [&prefix](char const* suffix, char const* text) {
        return wxutil::_wx(zuvo::String((prefix + suffix).c_str()), text);
    };
    AddArea(target, 0, 0, s1, h, hint(".Back", "Back"), sTag_Back);
    AddArea(target, s1, 0, s2, h, hint(".Fold", "Spine"), sTag_Spine);
    AddArea(target, s2, 0, w, h, hint(".Front", "Front"), sTag_Front);
    return true;
}

int CSheetItemFormatDVDCase::GetFoldCount() {
    return graphics::IsZero(GetWidthFold()) ? 0 : 1;
}

// Overridden because the base class measures its fold from the left edge, while the spine lies in
// the middle. By default this is the strip at 128.5, 16 wide and 183 high.
SRect CSheetItemFormatDVDCase::GetFoldRect(int) {
    return SRect(GetWidth() / 2 - GetWidthFold() / 2, 0, GetWidthFold(), GetHeight());
}

CSheetItemFormatBluRayCase::CSheetItemFormatBluRayCase() {
    // A spine of 10 in the middle of 270 leaves 130 on either side, so it spans 130 to 140.
    SetWidth(270);
    SetHeight(150);
    SetWidthFold(10);
}

// Jewel case back

CSheetItemFormatJewelCaseBack::CSheetItemFormatJewelCaseBack() {
    // The fold width is that of one flap and counts twice: of 151, the body keeps 139, from 6 to
    // 145.
    SetWidth(151);
    SetHeight(118);
    SetWidthFold(6);
}

bool CSheetItemFormatJewelCaseBack::GetPreview(graphics::CGraphicDocument* target,
                                               SSheetItemPreviewSettings settings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    AddRect(target, SRect(0, 0, w, h), *wxBLACK_PEN, settings.mode == 1 ? Solid(255) : LightFill());
    // Both guides stop 1 mm short of the top and bottom edges; those of the overlay run the full
    // height.
    AddLine(target, SPoint(f, h - 1), SPoint(f, 1), GuidePen());
    AddLine(target, SPoint(w - f, h - 1), SPoint(w - f, 1), GuidePen());
    AddOverlapGuide(target);
    return true;
}

// Draws the two fold guides only; unlike the DVD case and the single pages, it adds no outline.
bool CSheetItemFormatJewelCaseBack::GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    AddLine(target, SPoint(f, h), SPoint(f, 0), GuidePen());
    AddLine(target, SPoint(w - f, h), SPoint(w - f, 0), GuidePen());
    return true;
}

bool CSheetItemFormatJewelCaseBack::GetCutMarks(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    CSheetItemFormat::GetCutMarks(target);
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    // Two fold lines, each marked at top and bottom, by default at 6 and 145. As on the spine, the
    // marks point away from the item.
    AddCutMark(target, f, 0, true, true, true, false);
    AddCutMark(target, w - f, 0, true, true, true, false);
    AddCutMark(target, f, h, true, false, true, true);
    AddCutMark(target, w - f, h, true, false, true, true);
    return true;
}

bool CSheetItemFormatJewelCaseBack::GetAreas(graphics::components::CGraphicControls* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    CSheetItemFormat::GetAreas(target);
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    // The three areas share their borders, so they cover the width without a gap: 0 to 6, 6 to 145
    // and 145 to 151.
    AddArea(target, 0, 0, f, h, wxutil::_wx("slv.CSheetItemFormatDVDCase.LeftFold", "Left Fold"), sTag_FoldLeft);
    AddArea(target, f, 0, w - f, h, wxutil::_wx("slv.CSheetItemFormatDVDCase.Body", "Body"), sTag_Body);
    AddArea(target, w - f, 0, w, h, wxutil::_wx("slv.CSheetItemFormatDVDCase.RightFold", "Right Fold"),
            sTag_FoldRight);
    return true;
}

// Two flaps share one width, so there are either both folds or none. Valid indexes for GetFoldRect
// are then 0 for the left and 1 for the right.
int CSheetItemFormatJewelCaseBack::GetFoldCount() {
    return graphics::IsZero(GetWidthFold()) ? 0 : 2;
}

SRect CSheetItemFormatJewelCaseBack::GetFoldRect(int index) {
    // The right flap starts at 151 - 6 = 145 by default. Any index other than 1 gives the left
    // flap.
    if (index == 1) return SRect(GetWidth() - GetWidthFold(), 0, GetWidthFold(), GetHeight());
    return CSheetItemFormat::GetFoldRect(index);
}

// Single pages: jewel case front, slim case, booklet

CSheetItemFormatSinglePage::CSheetItemFormatSinglePage(bool darkPage) : m_darkPage(darkPage) {}

bool CSheetItemFormatSinglePage::GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    // The page's own shade and the mode together choose among four greys: a dark page gets 230 in
    // mode 1 and DarkFill otherwise, a light one 255 or LightFill.
    wxBrush const fill = m_darkPage ? (settings.mode == 1 ? Solid(230) : DarkFill())
                                    : (settings.mode == 1 ? Solid(255) : LightFill());
    AddRect(target, SRect(0, 0, w, h), *wxBLACK_PEN, fill);
    // The fold line needs the folded flag and stands at the fold width. The constructors of these
    // kinds leave that width at zero, so a folded format has to bring its own or the line falls on
    // the left edge.
    if (GetFolded()) AddLine(target, SPoint(f, h - 1), SPoint(f, 1), GuidePen());
    AddOverlapGuide(target);
    return true;
}

bool CSheetItemFormatSinglePage::GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    double const h = GetHeight();
    double const f = GetWidthFold();
    AddRect(target, SRect(0, 0, w, h), *wxBLACK_PEN, *wxTRANSPARENT_BRUSH);
    if (GetFolded()) AddLine(target, SPoint(f, h - 1), SPoint(f, 1), GuidePen());
    return true;
}

CSheetItemFormatJewelCaseFront::CSheetItemFormatJewelCaseFront() : CSheetItemFormatSinglePage(true) {
    SetWidth(121);
    SetHeight(121);
}

CSheetItemFormatSlimCase::CSheetItemFormatSlimCase() : CSheetItemFormatSinglePage(true) {
    SetWidth(121);
    SetHeight(121);
}

// The one single page that is drawn light, and the only one that is not square by default.
CSheetItemFormatBooklet::CSheetItemFormatBooklet() : CSheetItemFormatSinglePage(false) {
    SetWidth(110);
    SetHeight(180);
}

// Disc

CSheetItemFormatDisc::CSheetItemFormatDisc() {
    // The printable ring between the two circles is (117 - 41) / 2 = 38 mm wide.
    SetWidth(117);
    SetHeight(117);
    SetInnerDiameter(41);
}

bool CSheetItemFormatDisc::GetPreview(graphics::CGraphicDocument* target, SSheetItemPreviewSettings settings) {
    // Without an outer or inner diameter there is no ring to draw, so nothing is added and the
    // caller gets false.
    if (target == nullptr || graphics::IsZero(GetWidth()) || graphics::IsZero(GetInnerDiameter())) return false;
    double const w = GetWidth();
    double const d = GetInnerDiameter();
    double const o = GetBackgroundOverlap();
    // The width is the diameter, so it also gives the centre in both directions: 58.5 for a disc
    // of 117.
    SPoint const c(w / 2, w / 2);
    bool const light = settings.mode == 1;
    // From the largest to the smallest circle, because each has a solid fill that would cover the
    // smaller ones inside it.
    AddCircle(target, c, w, *wxBLACK_PEN, light ? Solid(255) : DarkFill());
    AddCircle(target, c, d, *wxBLACK_PEN, light ? Solid(230) : LightFill());
    AddCircle(target, c, 15, *wxBLACK_PEN, Solid(255));
    // The overlap is added to the diameter, not to the radius: with 3, the outer guide of a 117
    // disc is 120 across, 1.5 mm beyond the edge on each side.
    if (!graphics::IsZero(o)) {
        SPoint const middle(w / 2, GetHeight() / 2);
        AddCircle(target, middle, w + o, GuidePen(), *wxTRANSPARENT_BRUSH);
        AddCircle(target, middle, d - o + 1, GuidePen(), *wxTRANSPARENT_BRUSH);
    }
    return true;
}

bool CSheetItemFormatDisc::GetPreviewMask(graphics::CGraphicDocumentMask* target, SSheetItemPreviewSettings) {
    if (target == nullptr || graphics::IsZero(GetWidth()) || graphics::IsZero(GetHeight())) return false;
    double const w = GetWidth();
    double const o = GetBackgroundOverlap();
    SPoint const c(w / 2, w / 2);
    // White first, then black over its middle; the other way round the white would hide the hole.
    // With an overlap of 3 the default disc leaves a white ring from 38 to 120 across, 1.5 mm past
    // both cut lines.
    target->Add(zuvo::newObj<graphics::CGraphicCircle>(c, w + o, *wxWHITE_PEN, Solid(255)).get());
    target->Add(
        zuvo::newObj<graphics::CGraphicCircle>(c, GetInnerDiameter() - o, *wxBLACK_PEN, *wxBLACK_BRUSH).get());
    return true;
}

// The same three circles as in the preview, but unfilled, so their order does not matter here.
bool CSheetItemFormatDisc::GetPreviewOverlay(graphics::CGraphicDocument* target, SSheetItemPreviewSettings) {
    if (target == nullptr || graphics::IsZero(GetWidth()) || graphics::IsZero(GetInnerDiameter())) return false;
    double const w = GetWidth();
    SPoint const c(w / 2, w / 2);
    AddCircle(target, c, w, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH);
    AddCircle(target, c, GetInnerDiameter(), *wxBLACK_PEN, *wxTRANSPARENT_BRUSH);
    AddCircle(target, c, 15, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH);
    return true;
}

// A round item has no corners to mark, so the base class is not called: the two cut lines
// themselves are drawn as dotted circles.
bool CSheetItemFormatDisc::GetCutMarks(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    double const w = GetWidth();
    SPoint const c(w / 2, w / 2);
    target->Add(zuvo::newObj<graphics::CGraphicCircle>(c, w, GuidePen(), *wxTRANSPARENT_BRUSH, 0.2).get());
    target->Add(
        zuvo::newObj<graphics::CGraphicCircle>(c, GetInnerDiameter(), GuidePen(), *wxTRANSPARENT_BRUSH, 0.2).get());
    return true;
}

// A circle in place of the base class's rectangle, so the corners around the disc are not part of
// its shape. The inner hole is not left out.
bool CSheetItemFormatDisc::GetCollision(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    SPoint const middle(GetWidth() / 2, GetHeight() / 2);
    AddCircle(target, middle, GetWidth() + GetBackgroundOverlap(), *wxTRANSPARENT_PEN, *wxTRANSPARENT_BRUSH);
    return true;
}

} // namespace slv
