/*
 * Draws an outlined, filled shape into a memory context and carries its settings through copying
 * and XML. PaintTo works out the device box and hands it to PaintFreeRotatedTo, which sets
 * transform, pen and brush before it draws by shape type. GetPaintedArea draws nothing but reports
 * the area and the values the picture depends on, so a new setting that changes the painting
 * belongs in both. Free-form outlines reach painting, look and point list through OutlineOf, which
 * guards the divisions by the outline's extent. One name table, indexed by the shape type, serves
 * display, saving and loading.
 */
#include "graphics/elements/GraphicShape.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"
#include "graphics/text/XmlProperty.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// xml is what files hold, so a changed spelling makes ShapeTypeFromXml throw for files saved with
// the old one; key and text serve the display name.
struct SShapeNames {
    char const* xml;
    char const* key;
    char const* text;
};

// Indexed by ShapeType, so the entries must stand in the order of the enumeration: 2 has to find
// the ellipse. A new type needs its entry here as well as a case in PaintFreeRotatedTo.
SShapeNames const shapeNames[] = {
    {"rectangle", "CGraphicShape.ShapeType.Rectangle", "Rectangle"},
    {"rounded-rectangle", "CGraphicShape.ShapeType.RoundedRectangle", "Rounded Rectangle"},
    {"ellipse", "CGraphicShape.ShapeType.Ellipse", "Ellipse"},
    {"free-form", "CGraphicShape.ShapeType.FreeForm", "Free form"},
};

// The bound comes from the table itself, so with four entries 0 to 3 pass. It keeps a value
// outside the enumeration from reading past the table and also ends the search in
// ShapeTypeFromXml.
bool IsShapeType(int type) {
    return type >= 0 && type < static_cast<int>(sizeof(shapeNames) / sizeof(shapeNames[0]));
}

// The coverage grey of a colour: its alpha as (a, a, a), opaque.
wxColour AlphaGrey(wxColour const& colour) {
    // An alpha of 128 gives (128, 128, 128); a colour that is not set covers nothing and gives
    // black.
    int a = colour.IsOk() ? colour.Alpha() : 0;
    return wxColour(a, a, a, 255);
}

// A colour that is not set draws as nothing.
wxColour Usable(wxColour const& colour) {
    return colour.IsOk() ? colour : wxTransparentColour;
}

// The outline's bounding rectangle and its point vertices, in order; false
// when it has no extent to stretch (only a hand-made file gives one).
bool OutlineOf(CFreeForm* freeForm, SRect& bounds, std::vector<SPoint>& vertices) {
    if (freeForm == nullptr) return false;
    zuvo::P<CGraphicDocument> outline = freeForm->GetGraphicDocument();
    if (!outline) return false;
    bounds = outline->GetBoundingRect();
    // Written as a negated comparison so that a size that is not a number fails too; callers
    // divide by both extents.
    if (!(std::fabs(bounds.width) > 0) || !(std::fabs(bounds.height) > 0)) return false;
    for (int i = 0; i < outline->GetItemCount(); ++i) {
        zuvo::P<CGraphicElement> element = outline->GetItem(i);
        if (element->GetType() == GraphicTypePoint) vertices.push_back(element->GetCenter());
    }
    return true;
}

// A colour as it goes into a look: its channels, -1 where it is not set.
void AddColourToLook(std::vector<double>& look, wxColour const& colour) {
    if (!colour.IsOk()) {
        look.push_back(-1);
        return;
    }
    // The packed value is an unsigned 32-bit number, which a double holds exactly and which can
    // never equal the -1 above.
    look.push_back(static_cast<double>(colour.GetRGBA()));
}

} // namespace

// ------------------------------------------------------------------ construction

CGraphicShape::CGraphicShape()
    : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH), m_shape(ShapeTypeRectangle), m_penWidthMM(0),
      m_cornerRadius(5.0) {
    m_states |= GraphicStateEnabled | GraphicStateEditable;
}

CGraphicShape::CGraphicShape(SRect rect) : CGraphicShape() {
    SetSize(rect.GetSize());
    SetCenter(rect.GetCenter());
}

CGraphicShape::CGraphicShape(SRect rect, wxPen const& pen, wxBrush const& brush) : CGraphicShape(rect) {
    m_pen = pen;
    m_brush = brush;
}

CGraphicShape::CGraphicShape(SPoint position, SSize size, wxPen const& pen, wxBrush const& brush)
    : CGraphicShape() {
    SetSize(size);
    SetPosition(position);
    m_pen = pen;
    m_brush = brush;
}

CGraphicShape::~CGraphicShape() = default;

// ------------------------------------------------------------------ names

wxString CGraphicShape::ShapeTypeToStr(ShapeType type) {
    if (!IsShapeType(type)) throw wxutil::CWXError("ShapeTypeToStr. Unknwown type");
    return wxutil::_wx(shapeNames[type].key, shapeNames[type].text);
}

wxString CGraphicShape::ShapeTypeToXml(ShapeType type) {
    if (!IsShapeType(type)) throw wxutil::CWXError("ShapeTypeToXml. Unknwown type");
    return shapeNames[type].xml;
}

CGraphicShape::ShapeType CGraphicShape::ShapeTypeFromXml(wxString const& name) {
    for (int i = 0; IsShapeType(i); ++i) {
        if (name.IsSameAs(shapeNames[i].xml, false)) return static_cast<ShapeType>(i);
    }
    throw wxutil::CWXError("ShapeTypeFromXml. Unknwown type:" + name);
}

wxString CGraphicShape::GetDisplayName() const {
    wxString name = GetName();
    if (!name.empty()) return name;
    if (m_shape == ShapeTypeFreeForm && m_freeForm) return m_freeForm->GetDisplayName();
    return ShapeTypeToStr(m_shape);
}

// ------------------------------------------------------------------ painting

void CGraphicShape::PaintTo(SViewContext const& context) {
    // Turning a box about its centre changes the size of its bounding rectangle but not the
    // centre: 40 by 20 turned by 90 degrees becomes 20 by 40 about the same point. Only that
    // centre is used by the call below.
    SBox box = context.matrix * GetRotatedBoundingBox();
    PaintFreeRotatedTo(box.GetBoundingRect(), context);
}

bool CGraphicShape::GetPaintedArea(SViewContext const& context, SPaintedArea& area) {
    SRect const bounds = (context.matrix * GetRotatedBoundingBox()).GetBoundingRect();
    area = SPaintedArea();
    // The pen's width about the box, and the mitred corners' reach beyond
    // it (cairo's miter limit is 10 widths).
    int penWidth = 1;
    if (context.dc != nullptr) {
        wxPen const pen = GetMMPen(*context.dc, m_pen, m_penWidthMM);
        if (pen.IsOk()) penWidth = std::max(1, pen.GetWidth());
    }
    // A mitre of 10 widths reaches 5 widths from the line's middle, and 2 pixels are added: a
    // 1-pixel pen gives 7, a 4-pixel pen 22.
    double const margin = 5.0 * penWidth + 2;
    area.painted = SRect(bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin, bounds.height + 2 * margin);
    // A brush of a bitmap paints what its bitmap holds: not known.
    wxBrushStyle const brushStyle = m_brush.IsOk() ? m_brush.GetStyle() : wxBRUSHSTYLE_TRANSPARENT;
    if (brushStyle == wxBRUSHSTYLE_STIPPLE || brushStyle == wxBRUSHSTYLE_STIPPLE_MASK ||
        brushStyle == wxBRUSHSTYLE_STIPPLE_MASK_OPAQUE)
        return true;
    std::vector<double>& look = area.look;
    look = {5,
            static_cast<double>(m_shape),
            m_center.x,
            m_center.y,
            m_size.width,
            m_size.height,
            m_rotation,
            GetMirror(AxisTypeX) ? 1.0 : 0.0,
            GetMirror(AxisTypeY) ? 1.0 : 0.0,
            m_penWidthMM,
            m_cornerRadius,
            m_pen.IsOk() ? 1.0 : 0.0};
    if (m_pen.IsOk()) {
        AddColourToLook(look, m_pen.GetColour());
        look.push_back(m_pen.GetWidth());
        look.push_back(static_cast<double>(m_pen.GetStyle()));
        look.push_back(static_cast<double>(m_pen.GetCap()));
        look.push_back(static_cast<double>(m_pen.GetJoin()));
    }
    look.push_back(m_brush.IsOk() ? 1.0 : 0.0);
    if (m_brush.IsOk()) {
        AddColourToLook(look, m_brush.GetColour());
        look.push_back(static_cast<double>(brushStyle));
    }
    look.push_back(m_gradient.valid ? 1.0 : 0.0);
    if (m_gradient.valid) {
        AddColourToLook(look, m_gradient.start);
        AddColourToLook(look, m_gradient.end);
    }
    if (m_shape == ShapeTypeFreeForm) {
        // The outline stretched into the box: its vertices.
        SRect d;
        std::vector<SPoint> vertices;
        bool const outlined = OutlineOf(m_freeForm.get(), d, vertices);
        // -1 tells a missing or flat outline from one that has an extent but no points, which
        // gives 0.
        look.push_back(outlined ? static_cast<double>(vertices.size()) : -1.0);
        if (outlined) {
            for (double value : {d.x, d.y, d.width, d.height}) look.push_back(value);
            for (SPoint const& vertex : vertices) {
                look.push_back(vertex.x);
                look.push_back(vertex.y);
            }
        }
    }
    return true;
}

void CGraphicShape::PaintFreeRotatedTo(SRect const& rect, SViewContext const& context) {
    // Elements paint into memory contexts; another context gets no shape.
    wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc);
    if (memory == nullptr) return;
    // The unturned box in device units. The shape is drawn into it as if upright, and the
    // transform set below does the turning.
    SRect r = context.matrix * SRect(m_center, m_size);
    // Declared before graphics, which receives its pointer, so that it is destroyed after it.
    std::unique_ptr<TEffectDC<wxDC, wxMemoryDC&>> effects(new TEffectDC<wxDC, wxMemoryDC&>(*memory));
    effects->SetGdiPlusMode(true);
    zuvo::P<TEffectGraphicsContext> graphics = zuvo::newObj<TEffectGraphicsContext>(effects.get());
    graphics->m_bAlphaMode = effects->GetAlphaMode();
    wxGraphicsContext* gc = graphics->GetGraphicsContext();
    if (gc == nullptr) return;
    bool alpha = graphics->m_bAlphaMode;

    // Turned and mirrored about the centre of rect, the gradient with it.
    wxGraphicsMatrix m = graphics->CreateMatrix(1, 0, 0, 1, 0, 0);
    // Starts from the context's current transform, so whatever is set there still applies.
    m.Concat(graphics->GetTransform());
    SPoint c = rect.GetCenter();
    // Each call acts on points before those already made, so a point is moved to the origin,
    // mirrored, turned and moved back. Another order would turn a mirrored shape the other way or
    // about a wrong point.
    m.Translate(c.x, c.y);
    if (std::fabs(m_rotation) > 0.001) m.Rotate(DegreeToRadian(m_rotation));
    // Mirroring about the Y axis negates x, hence the crossed axes.
    m.Scale(GetMirror(AxisTypeY) ? -1 : 1, GetMirror(AxisTypeX) ? -1 : 1);
    m.Translate(-c.x, -c.y);
    graphics->SetTransform(m);

    wxPen pen = GetMMPen(*effects, m_pen, m_penWidthMM);
    // pen is a copy, so the greys of an alpha pass never reach m_pen; the same holds for brush
    // below.
    if (alpha && pen.IsOk()) pen.SetColour(AlphaGrey(pen.GetColour()));
    gc->SetPen(pen);

    if (m_gradient.valid) {
        wxColour start = alpha ? AlphaGrey(m_gradient.start) : Usable(m_gradient.start);
        wxColour end = alpha ? AlphaGrey(m_gradient.end) : Usable(m_gradient.end);
        // Runs from the left to the right edge at constant height, in the unturned box; the
        // transform turns it with the shape.
        gc->SetBrush(gc->CreateLinearGradientBrush(r.x, r.y, r.x + r.width, r.y, start, end));
    } else {
        wxBrush brush = m_brush;
        if (alpha && brush.IsOk()) brush.SetColour(AlphaGrey(brush.GetColour()));
        gc->SetBrush(brush);
    }

    switch (m_shape) {
    case ShapeTypeRectangle:
        gc->DrawRectangle(r.x, r.y, r.width, r.height);
        break;
    case ShapeTypeRoundedRectangle: {
        // Millimetres to pixels by the mean of both scales, then capped at half the shorter side:
        // 5 mm at scales 4 and 6 gives 25, which a box of 30 by 80 pixels cuts to 15.
        double radius = m_cornerRadius * (GetScaleX(context.matrix) + GetScaleY(context.matrix)) / 2;
        if (radius > r.width / 2 || radius > r.height / 2) radius = std::min(r.width / 2, r.height / 2);
        gc->DrawRoundedRectangle(r.x, r.y, r.width, r.height, radius);
        break;
    }
    case ShapeTypeEllipse:
        gc->DrawEllipse(r.x, r.y, r.width, r.height);
        break;
    case ShapeTypeFreeForm: {
        SRect d;
        std::vector<SPoint> vertices;
        if (!OutlineOf(m_freeForm.get(), d, vertices) || vertices.empty()) break;
        // OutlineOf has ruled out zero extents. With an outline from x 10, 20 wide, and a box at
        // 100, 60 wide, kx is 3 and a vertex at 20 lands on 130.
        double kx = r.width / d.width;
        double ky = r.height / d.height;
        wxGraphicsPath path = gc->CreatePath();
        for (size_t i = 0; i < vertices.size(); ++i) {
            double x = (vertices[i].x - d.x) * kx + r.x;
            double y = (vertices[i].y - d.y) * ky + r.y;
            if (i == 0) path.MoveToPoint(x, y);
            else path.AddLineToPoint(x, y);
        }
        // By the odd-even rule, an area the outline encloses twice stays unfilled.
        gc->DrawPath(path, wxODDEVEN_RULE);
        break;
    }
    default:
        break;
    }
    effects->Flush();
}

std::vector<SPoint> CGraphicShape::GetFreeFormPoints() const {
    std::vector<SPoint> points;
    SRect d;
    std::vector<SPoint> vertices;
    if (m_shape != ShapeTypeFreeForm || !OutlineOf(m_freeForm.get(), d, vertices)) return points;
    for (SPoint const& p : vertices) {
        points.push_back(SPoint(p.x * m_size.width / d.width + m_center.x, p.y * m_size.height / d.height + m_center.y));
    }
    return points;
}

// ------------------------------------------------------------------ copies and XML

void CGraphicShape::Assign(CGraphicBase* source) {
    CGraphicElement::Assign(source);
    CGraphicShape* other = zuvo::tryCast<CGraphicShape>(static_cast<zuvo::IBase*>(source));
    if (other == nullptr) return;
    m_pen = other->m_pen;
    m_penWidthMM = other->m_penWidthMM;
    m_brush = other->m_brush;
    m_gradient = other->m_gradient;
    m_shape = other->m_shape;
    m_cornerRadius = other->m_cornerRadius;
    m_freeForm = other->m_freeForm;
}

void CGraphicShape::SaveToXML(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::SaveToXML(node, store);
    SetXmlProperty(node, "gradient", m_gradient);
    SetXmlProperty(node, "shape", ShapeTypeToXml(m_shape));
    SetXmlProperty(node, "brush", m_brush);
    SetXmlProperty(node, "pen", m_pen);
    SetXmlProperty(node, "corner-radius", m_cornerRadius);
    // Saved for any shape type, so a form that is set aside while another type is chosen survives
    // in the file.
    if (m_freeForm) {
        wxXmlNode* child = AddXmlChild(node, "free-form");
        if (child != nullptr) m_freeForm->SaveToXML(child, store);
    }
}

void CGraphicShape::LoadFromXML(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::LoadFromXML(node, store);
    GetXmlProperty(node, "gradient", &m_gradient);
    wxString shape;
    // An empty text counts as missing, since ShapeTypeFromXml would throw for it.
    if (GetXmlProperty(node, "shape", &shape) && !shape.empty()) m_shape = ShapeTypeFromXml(shape);
    GetXmlProperty(node, "brush", &m_brush);
    GetXmlProperty(node, "pen", &m_pen);
    GetXmlProperty(node, "corner-radius", &m_cornerRadius);
    wxXmlNode* child = FindXmlChild(node, "free-form");
    if (child == nullptr) return;
    wxString name;
    if (!GetXmlProperty(child, "name", &name) || name.empty()) return;
    // The name picks which form to create; the same node then fills it in.
    m_freeForm = CFreeFormManager::getGlobalInstance()->NewInstance(name);
    if (m_freeForm) m_freeForm->LoadFromXML(child, store);
}

} // namespace graphics
