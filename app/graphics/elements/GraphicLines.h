// Elements defined by two end points: line, arrow and dimension line. The
// points are the real geometry; centre and size follow them when they are set.
// Rotation and mirroring are not painted.
#ifndef GRAPHICS_ELEMENTS_GRAPHICLINES_H
#define GRAPHICS_ELEMENTS_GRAPHICLINES_H

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/elements/GraphicElement.h"

class wxDC;

namespace graphics {

// A straight line; its points are kept in XML, its pen is not.
class CGraphicLine : public CGraphicElement {
public:
    CGraphicLine();
    CGraphicLine(SPoint start, SPoint end, wxPen const& pen);
    CGraphicLine(SPoint start, SPoint end, wxPen const& pen, double penWidthMM);

    void PaintTo(SViewContext const& context) override;
    // Maps both points; the element's rotation stays.
    void ApplyMatrix(CMatrix const& matrix) override;
    void Assign(CGraphicBase* source) override;
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeLine; }
    wxString GetTypeName() const override { return wxString(); }

    // Centre and size follow the points (the size signed); tells the listeners.
    void SetLine(SPoint start, SPoint end);
    SPoint GetStart() const { return m_start; }
    SPoint GetEnd() const { return m_end; }
    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }
    // Stroke width on the page; 0 draws with the pen's own pixel width.
    void SetPenWidthMM(double width) { m_penWidthMM = width; }
    double GetPenWidthMM() const { return m_penWidthMM; }

private:
    SPoint m_start;
    SPoint m_end;
    wxPen m_pen;
    double m_penWidthMM;
};

// A line with a filled triangular head at its end, of a fixed size in pixels.
// Only the common XML part is kept: read back, both points are at the origin.
class CGraphicArrow : public CGraphicElement {
public:
    CGraphicArrow();
    CGraphicArrow(SPoint start, SPoint end, wxPen const& pen, wxBrush const& brush);

    void PaintTo(SViewContext const& context) override;
    void ApplyMatrix(CMatrix const& matrix) override;
    GraphicElementType GetType() const override { return GraphicTypeArrow; }
    wxString GetTypeName() const override { return wxString(); }

    void SetLine(SPoint start, SPoint end);
    SPoint GetStart() const { return m_start; }
    SPoint GetEnd() const { return m_end; }
    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }
    void SetBrush(wxBrush const& brush) { m_brush = brush; }
    wxBrush GetBrush() const { return m_brush; }

    // Draws an arrow in device coordinates with the element's pen and brush.
    void PaintArrowTo(wxDC& dc, SPoint from, SPoint to, double headLength, double headHalfWidth);
    // The head's corners in whole pixels: the tip, then the two back corners.
    static void GetArrowHead(SPoint from, SPoint to, double headLength, double headHalfWidth, wxPoint corners[3]);

private:
    SPoint m_start;
    SPoint m_end;
    wxPen m_pen;
    wxBrush m_brush;
};

// A dimension line with a short tick across each end; it draws no text.
// Only the common XML part is kept.
class CGraphicDimension : public CGraphicElement {
public:
    CGraphicDimension();

    void PaintTo(SViewContext const& context) override;
    void ApplyMatrix(CMatrix const& matrix) override;
    GraphicElementType GetType() const override { return GraphicTypeDimension; }
    wxString GetTypeName() const override { return wxString(); }

    // As a line's, with the size one larger both ways.
    void SetDimension(SPoint start, SPoint end);
    SPoint GetStart() const { return m_start; }
    SPoint GetEnd() const { return m_end; }
    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }

private:
    wxPen m_pen;
    SPoint m_start;
    SPoint m_end;
};

} // namespace graphics

#endif
