// Drawing adapters that map their own coordinates through a matrix onto a
// wxDC in whole device pixels.
#ifndef GRAPHICS_ELEMENTS_PAINTADAPTER_H
#define GRAPHICS_ELEMENTS_PAINTADAPTER_H

#include "graphics/geometry/Matrix.h"
#include "zuvo/core/Object.h"

class wxBrush;
class wxDC;
class wxPen;

namespace graphics {

class CGraphicBase;

class CPaintMatrixDC : public zuvo::CObject {
public:
    // Keeps the drawing context (not owned) and a copy of the matrix.
    CPaintMatrixDC(wxDC& dc, CMatrix const& matrix);
    ~CPaintMatrixDC() override;

    void SetMatrix(CMatrix const& matrix) { m_matrix = matrix; }
    CMatrix GetMatrix() const { return m_matrix; }

    void SetPen(wxPen const& pen);
    void SetBrush(wxBrush const& brush);
    void SetLogicalFunction(int function);

    // Both ends mapped and rounded down to whole pixels.
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawLine(SPoint const& from, SPoint const& to);
    // Only the corners (x, y) and (x + width, y + height) are mapped, so the
    // image is true for matrices without rotation; a mirrored side gets size 0.
    void DrawRectangle(int x, int y, int width, int height);

private:
    CMatrix m_matrix;
    wxDC* m_dc;
};

// Draws in a source frame turned and mirrored about the destination's centre
// as an element is: the source centre goes to the origin, is mirrored (x when
// the element is mirrored on its y axis, y when on its x axis), rotated by the
// element's rotation, moved to the destination centre and mapped by the outer
// matrix.
class CPaintToDC : public CPaintMatrixDC {
public:
    CPaintToDC(wxDC& dc, CMatrix const& outer, double rotationDegrees, bool mirrorX, bool mirrorY,
               SRect const& destination, SRect const& source);
    // Turned and mirrored as the element is (not at all for null).
    CPaintToDC(wxDC& dc, CMatrix const& outer, CGraphicBase const* element, SRect const& destination,
               SRect const& source);

    static CMatrix MakeMatrix(CMatrix const& outer, double rotationDegrees, bool mirrorX, bool mirrorY,
                              SRect const& destination, SRect const& source);
};

} // namespace graphics

#endif
