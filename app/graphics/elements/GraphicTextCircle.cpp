/*
 * Paints the element's rich text along a circle instead of in lines. The circle is centred on the
 * element and as wide as its shorter side. The text is laid out flat in layout units, then drawn
 * through an effect DC in circle mode, whose transform scales and mirrors it onto the device.
 * Editor views then get an outline and an edit hint, drawn directly on the context's DC.
 */
#include "graphics/elements/GraphicTextCircle.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/richtext/richtextbuffer.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawLabels.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/SkinManager.h"
#include "graphics/render/ViewContext.h"
#include "wxutil/WXString.h"

namespace graphics {

CGraphicTextCircle::CGraphicTextCircle() = default;

void CGraphicTextCircle::PaintTo(SViewContext const& context) {
    CGraphicElement::PaintTo(context);
    if (context.dc == nullptr) return;
    double const diameter = std::min(m_size.width, m_size.height);
    // The square of the circle on the device.
    SRect const square = (context.matrix * SRect(m_center, SSize(diameter, diameter))).RoundScreen();
    wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc);
    // The effect DC wraps a memory DC, so on any other DC the text is skipped while the editor's
    // cues below are still drawn.
    if (m_richText != nullptr && memory != nullptr) {
        std::unique_ptr<TEffectDC<wxDC, wxMemoryDC&>> effects(new TEffectDC<wxDC, wxMemoryDC&>(*memory));
        if (!GetColoured()) effects->SetGreyscaleMode(true);
        double fx = 1, fy = 1;
        GetLayoutFactors(context, fx, fy);
        // The layout factor is divided out here because the layout already contains it. With fy 4,
        // a matrix scale of 2 and a diameter of 50, the layout diameter is 200 and sy is 0.5,
        // which gives 100 pixels, the height of the square.
        double sx = context.matrix.GetScaleX() / fx;
        double sy = context.matrix.GetScaleY() / fy;
        // Mirroring about the X axis flips the vertical scale, and about the Y axis the horizontal
        // one.
        if (GetMirror(AxisTypeX)) sy = -sy;
        if (GetMirror(AxisTypeY)) sx = -sx;
        int const layoutDiameter = ToDeviceCoord(fy * diameter);
        // Wide enough to keep every paragraph on one line; laid out before
        // the transform is set, as for the text element.
        wxRect const box(0, 0, 10000, 10000);
        wxRichTextDrawingContext drawing(m_richText);
        // An unchanged text keeps its earlier layout and is only drawn again.
        if (m_richText->IsDirty()) {
            m_richText->Invalidate(wxRICHTEXT_ALL);
            m_richText->SetMargins(0);
            m_richText->Layout(*effects, drawing, box, box, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        }
        if (wxGraphicsContext* gc = effects->GetGraphicsContext()) {
            // Layout points about the square's centre, scaled; not turned.
            wxGraphicsMatrix transform = gc->GetTransform();
            SPoint const centre = square.GetCenter();
            transform.Translate(centre.x, centre.y);
            transform.Scale(sx, sy);
            gc->SetTransform(transform);
            effects->SetCircleMode(true);
            // The transform has moved the origin to the square's centre, so the circle's centre is
            // zero.
            effects->SetCircleCenter(SPoint(0, 0));
            // The element's rotation enters only here, as the circle's angle: a rotation of 0
            // gives -90 degrees.
            effects->SetCircleAngle(DegreeToRadian(m_rotation - 90));
            effects->SetCircleRadius(layoutDiameter / 2);
            m_richText->Draw(*effects, drawing, m_richText->GetOwnRange(), wxRichTextSelection(), box, 0,
                             wxRICHTEXT_DRAW_IGNORE_CACHE);
        }
        // Scale reset and output flushed before the cues are drawn on the same DC.
        effects->SetUserScale(1, 1);
        effects->Flush();
    }
    // Keeps the outline below from filling the square over the text.
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (!IsEditorView(context)) return;

    wxDC& dc = *context.dc;
    CSkinManager& skin = *CSkinManager::getGlobalInstance();
    if (GetMouseOver() || IsEmpty()) {
        dc.SetPen(wxPen(skin.GetColour(GetMouseOver() ? 1 : 0), 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(ToDeviceCoord(square.x), ToDeviceCoord(square.y), ToDeviceCoord(square.width),
                         ToDeviceCoord(square.height));
    }
    if (IsEmpty()) {
        DCDrawClickMe(dc, wxutil::_wx("graphics.GraphicTextCircle.ClickToEdit", "Double click to edit!"), square,
                      GetMouseOver(), skin.GetBitmap(BITMAP_22X22_CLICK_TEXT, true));
    }
}

} // namespace graphics
