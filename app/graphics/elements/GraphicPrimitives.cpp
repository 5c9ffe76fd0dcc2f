/*
 * Paints the plain shapes, which are described by a centre and a size in document units. Painting
 * maps that rectangle through the context's matrix and turns it into whole device units just
 * before drawing. The constructors with arguments build on the default ones, which clear the state
 * bits and set the default pens and brushes where a kind has them. Rectangle and circle add their
 * pens and brushes to what the base class copies in Assign.
 */
#include "graphics/elements/GraphicPrimitives.h"

#include <cmath>

#include <wx/dc.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

namespace {

// State bits that the default constructors of all four kinds take out of what the base class set.
int const simpleKindCleared = GraphicStateBase | GraphicStateEnabled;

// The element's rectangle mapped to the device.
SRect DeviceRect(SViewContext const& context, SPoint center, SSize size) {
    // The rectangle is built about the centre, not from a corner, and is returned unrounded;
    // callers round it where they need whole edges.
    return context.matrix * SRect(center, size);
}

void DrawRect(wxDC& dc, SRect const& r) {
    dc.DrawRectangle(ToDeviceCoord(r.x), ToDeviceCoord(r.y), ToDeviceCoord(r.width), ToDeviceCoord(r.height));
}

} // namespace

// ------------------------------------------------------------------ rectangle

CGraphicRectangle::CGraphicRectangle() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    m_states &= ~simpleKindCleared;
}

CGraphicRectangle::CGraphicRectangle(SPoint position, SSize size, wxPen const& pen, wxBrush const& brush)
    : CGraphicRectangle() {
    // The size goes first: the element stores its centre, which follows from a corner only once
    // the size is known. A size of 40 by 20 at (10, 10) puts the centre at (30, 20).
    SetSize(size);
    SetPosition(position);
    m_pen = pen;
    m_brush = brush;
}

CGraphicRectangle::CGraphicRectangle(SRect rect, wxPen const& pen, wxBrush const& brush) : CGraphicRectangle() {
    // Centre and size are written directly, without going through the setters as the constructor
    // above does.
    m_size = rect.GetSize();
    m_center = rect.GetCenter();
    m_pen = pen;
    m_brush = brush;
}

void CGraphicRectangle::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    SRect d = DeviceRect(context, m_center, GetSize()).RoundScreen();
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    DrawRect(dc, d);
}

void CGraphicRectangle::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    if (CGraphicRectangle* other = dynamic_cast<CGraphicRectangle*>(source)) {
        m_pen = other->m_pen;
        m_brush = other->m_brush;
    }
}

// ------------------------------------------------------------------ circle

CGraphicCircle::CGraphicCircle() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH), m_penWidthMM(0) {
    m_states &= ~simpleKindCleared;
}

// A millimetre width of 0 makes the outline use the pen's own pixel width.
CGraphicCircle::CGraphicCircle(SPoint center, double diameter, wxPen const& pen, wxBrush const& brush)
    : CGraphicCircle(center, diameter, pen, brush, 0) {}

CGraphicCircle::CGraphicCircle(SPoint center, double diameter, wxPen const& pen, wxBrush const& brush,
                               double penWidthMM)
    : CGraphicCircle() {
    m_size = SSize(diameter, diameter);
    m_center = center;
    m_pen = pen;
    m_brush = brush;
    m_penWidthMM = penWidthMM;
}

void CGraphicCircle::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    SRect d = DeviceRect(context, m_center, GetSize());
    dc.SetPen(GetMMPen(dc, m_pen, m_penWidthMM));
    dc.SetBrush(m_brush);
    // Only the mapped width counts, and the radius is made whole before it is doubled, so the
    // drawn diameter is even: a width of 24 gives 24, while 25 gives 24 or 26.
    int r = ToDeviceCoord(0.5 * d.width);
    SPoint c = d.GetCenter();
    // Placed from the rounded centre, with the same radius to each side, so the circle stays
    // symmetrical about that point.
    dc.DrawEllipse(ToDeviceCoord(c.x) - r, ToDeviceCoord(c.y) - r, 2 * r, 2 * r);
}

bool CGraphicCircle::HitTest(int x, int y) {
    // Takes document coordinates. With a diameter of 10, a point 4 from the centre hits and one
    // exactly 5 away does not.
    return (SPoint(x, y) - m_center).Length() < GetDiameter() / 2;
}

void CGraphicCircle::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    if (CGraphicCircle* other = dynamic_cast<CGraphicCircle*>(source)) {
        m_pen = other->m_pen;
        m_brush = other->m_brush;
        m_penWidthMM = other->m_penWidthMM;
    }
}

void CGraphicCircle::SetDiameter(double diameter) {
    // Both sides are set, which keeps the box square although painting and hit testing use the
    // width alone.
    SetSize(SSize(diameter, diameter));
}

// ------------------------------------------------------------------ point

CGraphicPoint::CGraphicPoint() : m_pen(*wxBLACK_PEN), m_penWidthMM(0) {
    m_states &= ~simpleKindCleared;
}

CGraphicPoint::CGraphicPoint(SPoint center) : CGraphicPoint() {
    // Only the centre is set; the size stays as the base class left it.
    m_center = center;
}

void CGraphicPoint::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
}

void CGraphicPoint::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
}

// ------------------------------------------------------------------ paper

CGraphicPaper::CGraphicPaper() {
    m_states &= ~simpleKindCleared;
}

CGraphicPaper::CGraphicPaper(SRect rect) : CGraphicPaper() {
    m_size = rect.GetSize();
    m_center = rect.GetCenter();
}

void CGraphicPaper::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    // Rounded once here, so that the sheet and its shadow are worked out from the same edges.
    SRect d = DeviceRect(context, m_center, GetSize()).RoundScreen();
    dc.SetPen(wxPen(wxColour(100, 100, 100, 255), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(240, 240, 240, 255), wxBRUSHSTYLE_SOLID));
    DrawRect(dc, d);
    // The shadow, just outside the bottom and right edges.
    dc.SetPen(*wxBLACK_PEN);
    // One past the sheet's last column, as a rectangle drawn at x with a width ends at x + width -
    // 1. A sheet at (10, 10) of 100 by 50 covers columns 10 to 109 and rows 10 to 59, so the
    // shadow runs along column 110 and row 60.
    int right = ToDeviceCoord(d.x + d.width);
    int bottom = ToDeviceCoord(d.y + d.height);
    // wxDC leaves out a line's end point, hence the + 1: with those numbers this line runs from 12
    // to 110 and paints the corner that the next line, ending at row 59, leaves open.
    dc.DrawLine(ToDeviceCoord(d.x + 2), bottom, ToDeviceCoord(d.x + d.width + 1), bottom);
    dc.DrawLine(right, ToDeviceCoord(d.y + 1), right, bottom);
}

} // namespace graphics
