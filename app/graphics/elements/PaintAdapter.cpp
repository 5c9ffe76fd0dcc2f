/*
 * Maps points through a matrix, rounds them to device pixels and passes them to a wxDC that must
 * outlive the adapter. CPaintToDC only builds the matrix that places a source frame on an element;
 * the drawing stays in the base class.
 */
#include "graphics/elements/PaintAdapter.h"

#include <algorithm>

#include <wx/dc.h>

#include "graphics/elements/GraphicBase.h"

namespace graphics {

CPaintMatrixDC::CPaintMatrixDC(wxDC& dc, CMatrix const& matrix) : m_matrix(matrix), m_dc(&dc) {}

CPaintMatrixDC::~CPaintMatrixDC() = default;

void CPaintMatrixDC::SetPen(wxPen const& pen) {
    m_dc->SetPen(pen);
}

void CPaintMatrixDC::SetBrush(wxBrush const& brush) {
    m_dc->SetBrush(brush);
}

void CPaintMatrixDC::SetLogicalFunction(int function) {
    m_dc->SetLogicalFunction(static_cast<wxRasterOperationMode>(function));
}

void CPaintMatrixDC::DrawLine(double x1, double y1, double x2, double y2) {
    SPoint from = (m_matrix * SPoint(x1, y1)).RoundScreen();
    SPoint to = (m_matrix * SPoint(x2, y2)).RoundScreen();
    m_dc->DrawLine(static_cast<wxCoord>(from.x), static_cast<wxCoord>(from.y), static_cast<wxCoord>(to.x),
                   static_cast<wxCoord>(to.y));
}

void CPaintMatrixDC::DrawLine(SPoint const& from, SPoint const& to) {
    DrawLine(from.x, from.y, to.x, to.y);
}

void CPaintMatrixDC::DrawRectangle(int x, int y, int width, int height) {
    SPoint p1 = (m_matrix * SPoint(x, y)).RoundScreen();
    // The size comes from the two rounded corners, so adjoining rectangles meet without a gap: at
    // scale 1.5, x 1 to 2 becomes 1 to 3 and x 2 to 3 becomes 3 to 4. Adding as double keeps a
    // large x + width from overflowing int.
    SPoint p2 = (m_matrix * SPoint(static_cast<double>(x) + width, static_cast<double>(y) + height)).RoundScreen();
    m_dc->DrawRectangle(static_cast<wxCoord>(p1.x), static_cast<wxCoord>(p1.y),
                        static_cast<wxCoord>(std::max(0.0, p2.x - p1.x)), static_cast<wxCoord>(std::max(0.0, p2.y - p1.y)));
}

// MakeMatrix has to be static: it runs before the base class is constructed.
CPaintToDC::CPaintToDC(wxDC& dc, CMatrix const& outer, double rotationDegrees, bool mirrorX, bool mirrorY,
                       SRect const& destination, SRect const& source)
    : CPaintMatrixDC(dc, MakeMatrix(outer, rotationDegrees, mirrorX, mirrorY, destination, source)) {}

CPaintToDC::CPaintToDC(wxDC& dc, CMatrix const& outer, CGraphicBase const* element, SRect const& destination,
                       SRect const& source)
    : CPaintToDC(dc, outer, element ? element->GetRotation() : 0, element && element->GetMirror(AxisTypeX),
                 element && element->GetMirror(AxisTypeY), destination, source) {}

CMatrix CPaintToDC::MakeMatrix(CMatrix const& outer, double rotationDegrees, bool mirrorX, bool mirrorY,
                               SRect const& destination, SRect const& source) {
    // The matrix pushed last acts on a point first. With source centre (50, 20), destination
    // centre (200, 100), mirrorY, no rotation and an identity outer matrix, (60, 20) becomes (10,
    // 0), then (-10, 0), then (190, 100).
    CMatrixStack stack;
    stack.Push(outer);
    stack.Push(Translate(destination.GetCenter()));
    stack.Push(Rotate(DegreeToRadian(rotationDegrees)));
    stack.Push(Scale(mirrorY ? -1 : 1, mirrorX ? -1 : 1));
    stack.Push(Translate(-source.GetCenter()));
    return stack;
}

} // namespace graphics
