/*
 * Creates the item kinds, carries their measures through copying and XML, and supplies the drawing
 * that kinds share. A sheet picks the class with NewInstance, whose constructor sets the kind's
 * default measures, and then loads or assigns the stored ones over them. The drawing methods add
 * shapes to a target the caller passes in; they return false for a null target and draw a plain
 * rectangular item unless a kind overrides them. GetBoundingRect is the common base of mask,
 * collision shape, overlap guide and content box.
 */
#include "slv/format/SheetItemFormat.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/xml/xml.h>

#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicLines.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/text/XmlProperty.h"
#include "graphics/view/GraphicControl.h"
#include "graphics/view/GraphicHandle.h"
#include "slv/format/FormatPens.h"
#include "slv/format/SheetItemFormats.h"
#include "wxutil/WXString.h"

namespace slv {

namespace formatpens {

wxPen GuidePen() {
    return wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_DOT);
}

wxPen CutMarkPen() {
    return wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
}

wxBrush DarkFill() {
    return wxBrush(wxColour(170, 170, 170), wxBRUSHSTYLE_SOLID);
}

wxBrush LightFill() {
    return wxBrush(wxColour(200, 200, 200), wxBRUSHSTYLE_SOLID);
}

// The same value serves for red, green and blue: 0 is black, 255 is white.
wxBrush Solid(unsigned char grey) {
    return wxBrush(wxColour(grey, grey, grey), wxBRUSHSTYLE_SOLID);
}

} // namespace formatpens

using namespace formatpens;

// Every measure starts at zero; the constructors of the kinds then set those that differ.
CSheetItemFormat::CSheetItemFormat()
    : m_topDistance(0), m_leftDistance(0), m_innerDiameter(0), m_width(0), m_height(0), m_widthFold(0),
      m_backgroundOverlap(0), m_folded(false) {}

CSheetItemFormat::~CSheetItemFormat() = default;

// The new item holds its kind's default measures, which SaveToXml compares with. The switch has no
// default branch, so a value matching no case falls through to the throw.
zuvo::PT<CSheetItemFormat> CSheetItemFormat::NewInstance(ItemType type) {
    switch (type) {
    case ItemTypeDVDCase: return zuvo::newObj<CSheetItemFormatDVDCase>();
    case ItemTypeBooklet: return zuvo::newObj<CSheetItemFormatBooklet>();
    case ItemTypeSlimCase: return zuvo::newObj<CSheetItemFormatSlimCase>();
    case ItemTypeJewelCaseFront: return zuvo::newObj<CSheetItemFormatJewelCaseFront>();
    case ItemTypeJewelCaseBack: return zuvo::newObj<CSheetItemFormatJewelCaseBack>();
    case ItemTypeDisc: return zuvo::newObj<CSheetItemFormatDisc>();
    case ItemTypeBluRayCase: return zuvo::newObj<CSheetItemFormatBluRayCase>();
    }
    throw wxutil::CWXError("CSheetItemFormat.NewInstance unknwown type");
}

bool CSheetItemFormat::IsFoldable() const {
    ItemType const type = GetType();
    return type == ItemTypeBooklet || type == ItemTypeSlimCase || type == ItemTypeJewelCaseFront;
}

bool CSheetItemFormat::IsFolded() const {
    return IsFoldable() && m_folded;
}

// A 110 by 180 item with an overlap of 3 gives a rectangle at (-3, -3), 116 wide and 186 high.
graphics::SRect CSheetItemFormat::GetBoundingRect() const {
    double const o = m_backgroundOverlap;
    return graphics::SRect(-o, -o, m_width + 2 * o, m_height + 2 * o);
}

bool CSheetItemFormat::IsEqual(CSheetItemFormat const* other) const {
    return other != nullptr && GetType() == other->GetType() && m_folded == other->m_folded;
}

// The kind is fixed by the class, so a source of another kind passes on its measures and folded
// flag, and this item stays what it is.
void CSheetItemFormat::Assign(CSheetItemFormat const* source) {
    if (source == nullptr || source == this) return;
    m_topDistance = source->m_topDistance;
    m_leftDistance = source->m_leftDistance;
    m_width = source->m_width;
    m_height = source->m_height;
    m_widthFold = source->m_widthFold;
    m_folded = source->m_folded;
    m_innerDiameter = source->m_innerDiameter;
    m_backgroundOverlap = source->m_backgroundOverlap;
}

wxString CSheetItemFormat::GetDisplayName() const {
    wxString name = ItemTypeToStr(GetType());
    if (m_folded) name << "," << wxutil::_wx("slv.CSheetFormat.Folded", "Folded");
    return name;
}

// The type is not read here, because the sheet needs it earlier to choose the class.
void CSheetItemFormat::LoadFromXml(wxXmlNode* node) {
    if (node == nullptr) return;
    graphics::GetXmlProperty(node, "top-distance", &m_topDistance);
    graphics::GetXmlProperty(node, "left-distance", &m_leftDistance);
    graphics::GetXmlProperty(node, "inner-diameter", &m_innerDiameter);
    graphics::GetXmlProperty(node, "width-fold", &m_widthFold);
    graphics::GetXmlProperty(node, "width", &m_width);
    graphics::GetXmlProperty(node, "height", &m_height);
    graphics::GetXmlProperty(node, "folded", &m_folded);
    graphics::GetXmlProperty(node, "background-overlap", &m_backgroundOverlap);
}

void CSheetItemFormat::SaveToXml(wxXmlNode* node) const {
    if (node == nullptr) return;
    // A zero measure whose kind's default is not zero is written as well, so
    // that reading it back does not bring the default back.
    zuvo::P<CSheetItemFormat> const defaults = NewInstance(GetType());
    graphics::SetXmlProperty(node, "top-distance", m_topDistance);
    graphics::SetXmlProperty(node, "left-distance", m_leftDistance);
    graphics::SetXmlProperty(node, "width", m_width);
    graphics::SetXmlProperty(node, "height", m_height);
    // A disc starts with an inner diameter of 41, so a disc set to 0 must say so in the file. A
    // booklet starts with 0 and can leave the attribute out.
    if (!graphics::IsZero(m_innerDiameter)) {
        graphics::SetXmlProperty(node, "inner-diameter", m_innerDiameter);
    } else if (!graphics::IsZero(defaults->m_innerDiameter)) {
        graphics::SetXmlProperty(node, "inner-diameter", 0.0);
    }
    if (!graphics::IsZero(m_widthFold)) {
        graphics::SetXmlProperty(node, "width-fold", m_widthFold);
    } else if (!graphics::IsZero(defaults->m_widthFold)) {
        graphics::SetXmlProperty(node, "width-fold", 0.0);
    }
    // Left out when false, because a newly made item is not folded.
    if (m_folded) graphics::SetXmlProperty(node, "folded", true);
    graphics::SetXmlProperty(node, "background-overlap", m_backgroundOverlap);
}

// One white rectangle that includes the overlap, so the background may run past the cut line.
bool CSheetItemFormat::GetPreviewMask(graphics::CGraphicDocumentMask* target, SSheetItemPreviewSettings) {
    if (target == nullptr) return false;
    target->Add(zuvo::newObj<graphics::CGraphicRectangle>(GetBoundingRect(), *wxTRANSPARENT_PEN, *wxWHITE_BRUSH).get());
    return true;
}

bool CSheetItemFormat::GetPreviewOverlay(graphics::CGraphicDocument*, SSheetItemPreviewSettings) {
    return false;
}

// Each corner gets two lines along the edges that meet there, and each side one mark around its
// middle: with a height of 180 it runs from 85 to 95. The fold marks run both ways along the edge
// and outwards, with no line into the item. Kinds with more folds call this first and add their
// own marks.
bool CSheetItemFormat::GetCutMarks(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    double const w = m_width;
    double const h = m_height;
    AddCutMark(target, 0, 0, false, false, true, true);
    AddCutMark(target, w, 0, true, false, false, true);
    AddCutMark(target, w, h, true, true, false, false);
    AddCutMark(target, 0, h, false, true, true, false);
    AddCutMark(target, 0, h / 2, false, true, false, true);
    AddCutMark(target, w, h / 2, false, true, false, true);
    if (m_folded) {
        AddCutMark(target, w / 2, 0, true, true, true, false);
        AddCutMark(target, w / 2, h, true, false, true, true);
    }
    return true;
}

bool CSheetItemFormat::GetAreas(graphics::components::CGraphicControls* target) {
    if (target == nullptr) return false;
    graphics::CUpdateBracket bracket(*target);
    // The first area equals the bounding rectangle, given by its corners. In a folded item, back
    // and front divide that same rectangle at the fold width and so take in the overlap too.
    double const o = m_backgroundOverlap;
    AddArea(target, -o, -o, m_width + o, m_height + o, wxutil::_wx("slv.CSheetItemFormat.Background", "Background"),
            sTag_Background);
    if (m_folded) {
        AddArea(target, -o, -o, m_widthFold, m_height + o, wxutil::_wx("slv.CSheetItemFormat.Back", "Back"), sTag_Back);
        AddArea(target, m_widthFold, -o, m_width + o, m_height + o,
                wxutil::_wx("slv.CSheetItemFormat.Front", "Front"), sTag_Front);
    }
    target->SetContentBox(GetBoundingRect());
    return true;
}

// The shape is only there to be measured, so both pen and brush are transparent.
bool CSheetItemFormat::GetCollision(graphics::CGraphicDocument* target) {
    if (target == nullptr) return false;
    target->Add(
        zuvo::newObj<graphics::CGraphicRectangle>(GetBoundingRect(), *wxTRANSPARENT_PEN, *wxTRANSPARENT_BRUSH).get());
    return true;
}

// Decided by the fold width alone; the folded flag is not consulted.
int CSheetItemFormat::GetFoldCount() {
    return graphics::IsZero(m_widthFold) ? 0 : 1;
}

// The strip from the left edge to the fold, whatever the index. The jewel case back uses it for
// its left flap.
graphics::SRect CSheetItemFormat::GetFoldRect(int) {
    return graphics::SRect(0, 0, m_widthFold, m_height);
}

void CSheetItemFormat::AddArea(graphics::components::CGraphicControls* target, double x1, double y1, double x2,
                               double y2, wxString const& hint, wxString const& name) {
    if (target == nullptr) return;
    // SRect takes a size, not a second corner: the corners (145, 0) and (151, 118) become a
    // rectangle 6 wide and 118 high.
    zuvo::P<graphics::components::CGraphicHotspot> spot =
        zuvo::newObj<graphics::components::CGraphicHotspot>(graphics::SRect(x1, y1, x2 - x1, y2 - y1));
    spot->SetName(name);
    if (!name.empty()) spot->SetTag(name);
    spot->SetHint(hint);
    target->Add(spot.get());
}

void CSheetItemFormat::AddCutMark(graphics::CGraphicDocument* target, double x, double y, bool left, bool up,
                                  bool right, bool down) {
    if (target == nullptr) return;
    double const length = 5;
    graphics::SPoint const from(x, y);
    auto line = [&](double toX, double toY) {
        target->Add(
            zuvo::newObj<graphics::CGraphicLine>(from, graphics::SPoint(toX, toY), CutMarkPen(), 0.2).get());
    };
    // Y grows downwards, so up subtracts the length and down adds it.
    if (left) line(x - length, y);
    if (up) line(x, y - length);
    if (right) line(x + length, y);
    if (down) line(x, y + length);
}

void CSheetItemFormat::AddOverlapGuide(graphics::CGraphicDocument* target) const {
    // With no overlap the guide would lie exactly on the item's own outline.
    if (target == nullptr || graphics::IsZero(m_backgroundOverlap)) return;
    target->Add(zuvo::newObj<graphics::CGraphicRectangle>(GetBoundingRect(), GuidePen(), *wxTRANSPARENT_BRUSH).get());
}

} // namespace slv
