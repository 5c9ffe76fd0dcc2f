// The shape element: a rectangle, a rounded rectangle, an ellipse or a free
// form stretched into the element's box, outlined with a pen and filled with a
// brush or a two-colour gradient, drawn through a graphics context and turned
// and mirrored with the element.
#ifndef GRAPHICS_ELEMENTS_GRAPHICSHAPE_H
#define GRAPHICS_ELEMENTS_GRAPHICSHAPE_H

#include <cstdint>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicElement.h"
#include "graphics/geometry/Gradient.h"

namespace graphics {

class CGraphicShape : public CGraphicElement {
public:
    enum ShapeType : int32_t {
        ShapeTypeRectangle = 0,
        ShapeTypeRoundedRectangle = 1,
        ShapeTypeEllipse = 2,
        ShapeTypeFreeForm = 3
    };

    // A black rectangle with a black outline.
    CGraphicShape();
    // Filling the rectangle.
    explicit CGraphicShape(SRect rect);
    CGraphicShape(SRect rect, wxPen const& pen, wxBrush const& brush);
    // position: the top-left corner.
    CGraphicShape(SPoint position, SSize size, wxPen const& pen, wxBrush const& brush);
    ~CGraphicShape() override;

    // The name; else the free form's display name for a free-form shape with
    // one; else the shape type's. Throws wxutil::CWXError for a type outside
    // the enumeration.
    wxString GetDisplayName() const override;
    void PaintTo(SViewContext const& context) override;
    // Its turned box on the device with the pen's reach about it; its look
    // its kind, box, turn, pen, brush or gradient and outline (none for a
    // brush of a bitmap).
    bool GetPaintedArea(SViewContext const& context, SPaintedArea& area) override;
    // The element part; from a shape also pen, pen width, brush, gradient,
    // shape type, corner radius and the same free form.
    void Assign(CGraphicBase* source) override;
    // Throws wxutil::CWXError for a shape type outside the enumeration.
    void SaveToXML(wxXmlNode* node, IResourceOutputStore& store) override;
    // Missing items keep their values; a "shape" that is no type's name
    // throws wxutil::CWXError. A free form of a name nobody knows leaves the
    // shape without one.
    void LoadFromXML(wxXmlNode* node, IResourceInputStore& store) override;
    GraphicElementType GetType() const override { return GraphicTypeShape; }
    wxString GetTypeName() const override { return wxString(); }

    // Paints the shape turned and mirrored about the centre of rect (device units).
    void PaintFreeRotatedTo(SRect const& rect, SViewContext const& context);
    // The free form's vertices stretched into the element's rectangle, in
    // document coordinates, unturned; empty unless this is a free-form shape
    // with a free form whose outline has an extent.
    std::vector<SPoint> GetFreeFormPoints() const;

    // Appearance: no listener is told.
    ShapeType GetShape() const { return m_shape; }
    void SetShape(ShapeType shape) { m_shape = shape; }
    // Millimetres; for rounded rectangles.
    double GetCornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(double radius) { m_cornerRadius = radius; }
    // Millimetres; 0 draws with the pen's own width in pixels. Not stored in files.
    double GetPenWidthMM() const { return m_penWidthMM; }
    void SetPenWidthMM(double width) { m_penWidthMM = width; }
    wxPen GetPen() const { return m_pen; }
    void SetPen(wxPen const& pen) { m_pen = pen; }
    wxBrush GetBrush() const { return m_brush; }
    void SetBrush(wxBrush const& brush) { m_brush = brush; }
    // Fills instead of the brush while valid.
    SGradient GetGradient() const { return m_gradient; }
    void SetGradient(SGradient const& gradient) { m_gradient = gradient; }
    // Shared with whoever else holds it; may be null.
    zuvo::P<CFreeForm> GetFreeForm() const { return m_freeForm; }
    void SetFreeForm(CFreeForm* freeForm) { m_freeForm = freeForm; }

    // The localised display name; throws wxutil::CWXError for another value.
    static wxString ShapeTypeToStr(ShapeType type);
    // Throws wxutil::CWXError("ShapeTypeToXml. Unknwown type") for another value.
    static wxString ShapeTypeToXml(ShapeType type);
    // The type whose XML name equals the text in any case; throws
    // wxutil::CWXError("ShapeTypeFromXml. Unknwown type:<text>") for none.
    static ShapeType ShapeTypeFromXml(wxString const& name);

private:
    wxPen m_pen;
    wxBrush m_brush;
    SGradient m_gradient;
    ShapeType m_shape;
    double m_penWidthMM;
    double m_cornerRadius;
    zuvo::P<CFreeForm> m_freeForm;
};

} // namespace graphics

#endif
