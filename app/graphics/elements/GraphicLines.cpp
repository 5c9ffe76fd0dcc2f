/*
 * Draws lines, arrows and dimension lines from two end points kept in document coordinates and
 * mapped through the context's matrix at each paint. SetLine and SetDimension derive the centre
 * and size from the points, store the points and then call Changed. Constructors that take points,
 * and ApplyMatrix, go through these setters, so box and points stay in step. Loading a line is the
 * exception: it fills the points directly and relies on the common part for the box.
 */
#include "graphics/elements/GraphicLines.h"

#include <wx/dc.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/XmlProperty.h"

namespace graphics {

namespace {

// State bits that the constructors of all three kinds take out of what the base class set.
int const lineKindCleared = GraphicStateBase | GraphicStateEnabled;

// Coordinates become whole device units only here, so callers can compute with fractions up to the
// last step.
void DrawLine(wxDC& dc, SPoint const& a, SPoint const& b) {
    dc.DrawLine(ToDeviceCoord(a.x), ToDeviceCoord(a.y), ToDeviceCoord(b.x), ToDeviceCoord(b.y));
}

} // namespace

// ------------------------------------------------------------------ line

CGraphicLine::CGraphicLine() : m_pen(*wxBLACK_PEN), m_penWidthMM(0) {
    m_states &= ~lineKindCleared;
}

CGraphicLine::CGraphicLine(SPoint start, SPoint end, wxPen const& pen) : CGraphicLine() {
    SetLine(start, end);
    m_pen = pen;
}

CGraphicLine::CGraphicLine(SPoint start, SPoint end, wxPen const& pen, double penWidthMM) : CGraphicLine() {
    m_penWidthMM = penWidthMM;
    SetLine(start, end);
    m_pen = pen;
}

void CGraphicLine::SetLine(SPoint start, SPoint end) {
    // The order of the points is kept in the sign of the size: from (10, 5) to (4, 9) the centre
    // is (7, 7) and the size (-6, 4).
    SRect r(start, end);
    SetCenter(r.GetCenter());
    SetSize(r.GetSize());
    m_start = start;
    m_end = end;
    // Comes last, when centre, size and both points agree again.
    Changed();
}

void CGraphicLine::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    // A width in millimetres is turned into a pen for this device; a width of 0 leaves the pen's
    // own pixel width.
    dc.SetPen(GetMMPen(dc, m_pen, m_penWidthMM));
    DrawLine(dc, context.matrix * m_start, context.matrix * m_end);
}

void CGraphicLine::ApplyMatrix(CMatrix const& matrix) {
    // Mapping the points and setting them anew recomputes the box from the result, instead of
    // mapping centre and size separately.
    SetLine(matrix * m_start, matrix * m_end);
}

void CGraphicLine::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    if (CGraphicLine* other = dynamic_cast<CGraphicLine*>(source)) {
        m_pen = other->m_pen;
        SetLine(other->m_start, other->m_end);
        m_penWidthMM = other->m_penWidthMM;
    }
}

void CGraphicLine::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    SetXmlProperty(node, "start", m_start);
    SetXmlProperty(node, "end", m_end);
}

void CGraphicLine::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    // Centre and size come from the common part.
    GetXmlProperty(node, "start", &m_start);
    // Like the start, read straight into the member: SetLine is not called, so the box is not
    // recomputed and Changed is not called here.
    GetXmlProperty(node, "end", &m_end);
}

// ------------------------------------------------------------------ arrow

CGraphicArrow::CGraphicArrow() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    m_states &= ~lineKindCleared;
}

CGraphicArrow::CGraphicArrow(SPoint start, SPoint end, wxPen const& pen, wxBrush const& brush) : CGraphicArrow() {
    SetLine(start, end);
    m_pen = pen;
    m_brush = brush;
}

void CGraphicArrow::SetLine(SPoint start, SPoint end) {
    SRect r(start, end);
    SetCenter(r.GetCenter());
    SetSize(r.GetSize());
    m_start = start;
    m_end = end;
    Changed();
}

void CGraphicArrow::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    // Rounded before the head is computed, so that shaft and head start from the same device
    // point.
    SPoint a = (context.matrix * m_start).RoundScreen();
    SPoint b = (context.matrix * m_end).RoundScreen();
    // Device units, not scaled by the matrix: the head stays 8 long and 10 wide at every zoom.
    PaintArrowTo(*context.dc, a, b, 8.0, 5.0);
}

void CGraphicArrow::GetArrowHead(SPoint from, SPoint to, double headLength, double headHalfWidth,
                                 wxPoint corners[3]) {
    // n points from the tip back along the shaft and u lies across it. From (0, 0) to (20, 0) with
    // length 8 and half width 5, n is (-1, 0), back is (12, 0), and the corners are the tip (20,
    // 0) and two points 5 to either side of (12, 0).
    SPoint n = Normalize(from - to);
    SPoint u = UpRight(n);
    SPoint back = to + n * headLength;
    SPoint const points[3] = {to, back - u * headHalfWidth, back + u * headHalfWidth};
    for (int i = 0; i < 3; ++i) corners[i] = wxPoint(ToDeviceCoord(points[i].x), ToDeviceCoord(points[i].y));
}

void CGraphicArrow::PaintArrowTo(wxDC& dc, SPoint from, SPoint to, double headLength, double headHalfWidth) {
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    DrawLine(dc, from, to);
    wxPoint corners[3];
    GetArrowHead(from, to, headLength, headHalfWidth, corners);
    // Drawn after the shaft, so the filled head covers the shaft's end.
    dc.DrawPolygon(3, corners, 0, 0, wxODDEVEN_RULE);
}

void CGraphicArrow::ApplyMatrix(CMatrix const& matrix) {
    SetLine(matrix * m_start, matrix * m_end);
}

// ------------------------------------------------------------------ dimension

CGraphicDimension::CGraphicDimension() : m_pen(*wxBLACK_PEN) {
    m_states &= ~lineKindCleared;
}

void CGraphicDimension::SetDimension(SPoint start, SPoint end) {
    SRect r(start, end);
    SetCenter(r.GetCenter());
    // The extra unit keeps the box from being flat: from (0, 0) to (50, 0) the size is 51 by 1.
    SetSize(SSize(r.width + 1, r.height + 1));
    m_start = start;
    m_end = end;
    Changed();
}

void CGraphicDimension::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    wxDC& dc = *context.dc;
    dc.SetPen(m_pen);
    SPoint a = context.matrix * m_start;
    SPoint b = context.matrix * m_end;
    DrawLine(dc, a, b);
    // An exact comparison after mapping: a line that is even slightly slanted takes the other
    // branch and gets upright ticks, not ticks square to it.
    if (a.x == b.x) {
        // Vertical: the ticks lie across it, horizontally.
        double s = 3 * context.matrix.GetScaleY();
        DrawLine(dc, SPoint(a.x - s, a.y), SPoint(a.x + s, a.y));
        DrawLine(dc, SPoint(b.x - s, b.y), SPoint(b.x + s, b.y));
    } else {
        // The ticks reach 3 document units to each side and so grow with the zoom, unlike the
        // arrow's head: at a scale of 2, s is 6 and a tick is 12 long.
        double s = 3 * context.matrix.GetScaleX();
        DrawLine(dc, SPoint(a.x, a.y - s), SPoint(a.x, a.y + s));
        DrawLine(dc, SPoint(b.x, b.y - s), SPoint(b.x, b.y + s));
    }
}

void CGraphicDimension::ApplyMatrix(CMatrix const& matrix) {
    // The size is derived from the mapped points each time, so the added unit does not pile up
    // over repeated calls.
    SetDimension(matrix * m_start, matrix * m_end);
}

} // namespace graphics
