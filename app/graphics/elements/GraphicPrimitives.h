// The simple element kinds: rectangle, circle, point and the paper sheet.
// They store nothing in XML beyond the common part, so pens, brushes and pen
// widths come back as the defaults. Rotation and mirroring are not painted.
#ifndef GRAPHICS_ELEMENTS_GRAPHICPRIMITIVES_H
#define GRAPHICS_ELEMENTS_GRAPHICPRIMITIVES_H

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/elements/GraphicElement.h"

namespace graphics {

// An axis-aligned rectangle with an outline and a fill.
class CGraphicRectangle : public CGraphicElement {
public:
    CGraphicRectangle();
    // position: the top-left corner.
    CGraphicRectangle(SPoint position, SSize size, wxPen const& pen, wxBrush const& brush);
    CGraphicRectangle(SRect rect, wxPen const& pen, wxBrush const& brush);

    void PaintTo(SViewContext const& context) override;
    void Assign(CGraphicBase* source) override;
    GraphicElementType GetType() const override { return GraphicTypeRectangle; }
    wxString GetTypeName() const override { return wxString(); }

    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }
    void SetBrush(wxBrush const& brush) { m_brush = brush; }
    wxBrush GetBrush() const { return m_brush; }

private:
    wxPen m_pen;
    wxBrush m_brush;
};

// A circle about its centre; the diameter is the width, the height plays no part.
class CGraphicCircle : public CGraphicElement {
public:
    CGraphicCircle();
    CGraphicCircle(SPoint center, double diameter, wxPen const& pen, wxBrush const& brush);
    CGraphicCircle(SPoint center, double diameter, wxPen const& pen, wxBrush const& brush, double penWidthMM);

    void PaintTo(SViewContext const& context) override;
    // Nearer to the centre than half the diameter; the rim does not hit.
    bool HitTest(int x, int y) override;
    void Assign(CGraphicBase* source) override;
    GraphicElementType GetType() const override { return GraphicTypeCircle; }
    wxString GetTypeName() const override { return wxString(); }

    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }
    void SetBrush(wxBrush const& brush) { m_brush = brush; }
    wxBrush GetBrush() const { return m_brush; }
    // Outline width on the page; 0 draws with the pen's own pixel width.
    void SetPenWidthMM(double width) { m_penWidthMM = width; }
    double GetPenWidthMM() const { return m_penWidthMM; }
    double GetDiameter() const { return GetSize().width; }
    // Tells the listeners.
    void SetDiameter(double diameter);

private:
    wxPen m_pen;
    wxBrush m_brush;
    double m_penWidthMM;
};

// An invisible marker with a position and no extent; the corners of free forms.
class CGraphicPoint : public CGraphicElement {
public:
    CGraphicPoint();
    explicit CGraphicPoint(SPoint center);

    void PaintTo(SViewContext const&) override {}
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypePoint; }
    wxString GetTypeName() const override { return wxString(); }

    // Kept for bulk pen changes; not painted.
    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxPen GetPen() const { return m_pen; }
    void SetPenWidthMM(double width) { m_penWidthMM = width; }
    double GetPenWidthMM() const { return m_penWidthMM; }

private:
    wxPen m_pen;
    double m_penWidthMM;
};

// A sheet of paper: light grey with a darker border and a shadow line along
// its bottom and right edges.
class CGraphicPaper : public CGraphicElement {
public:
    CGraphicPaper();
    explicit CGraphicPaper(SRect rect);

    void PaintTo(SViewContext const& context) override;
    GraphicElementType GetType() const override { return GraphicTypePaper; }
    wxString GetTypeName() const override { return wxString(); }
};

} // namespace graphics

#endif
