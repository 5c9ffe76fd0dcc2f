/*
 * Renders a mask's elements onto black, turns the result into a wxMask, and uses that to limit
 * where a document's painting reaches the target DC. PaintMaskedTo gets the bitmap from
 * GetMaskedBitmap, fills its colours with a copy of the target plus the document, then blits it
 * back through the mask. The mask is cached between calls, while each masked paint overwrites the
 * colours. A change to the elements arrives through OnElementsChanged, which drops the cache.
 * Shows answers the same question for a single point from the elements' brushes, without
 * rendering.
 */
#include "graphics/elements/DocumentMask.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

namespace {

// The device area of the context in whole pixels.
bool DeviceSize(SViewContext const& context, int& width, int& height) {
    width = ToDeviceCoord(context.clientRect.width);
    height = ToDeviceCoord(context.clientRect.height);
    return width > 0 && height > 0;
}

} // namespace

CGraphicDocumentMask::CGraphicDocumentMask() = default;

CGraphicDocumentMask::~CGraphicDocumentMask() = default;

bool CGraphicDocumentMask::Shows(SPoint const& point) const {
    int const x = static_cast<int>(std::lround(point.x));
    int const y = static_cast<int>(std::lround(point.y));
    // Walks from the back because later items lie on top. A black circle over a white rectangle
    // hides the point; a circle with a transparent brush is passed over and the rectangle decides.
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
        auto* element = dynamic_cast<CGraphicElement*>(item->get());
        if (element == nullptr || !element->HitTest(x, y)) continue;
        wxBrush brush;
        if (auto* circle = dynamic_cast<CGraphicCircle*>(element)) brush = circle->GetBrush();
        else if (auto* rectangle = dynamic_cast<CGraphicRectangle*>(element)) brush = rectangle->GetBrush();
        else return true;
        if (!brush.IsOk() || brush.IsTransparent()) continue;
        wxColour const colour = brush.GetColour();
        // One non-zero channel is enough: (0, 0, 1) shows, as it also differs from the pure black
        // that GetMaskedBitmap cuts away.
        return colour.Red() != 0 || colour.Green() != 0 || colour.Blue() != 0;
    }
    return false;
}

void CGraphicDocumentMask::Add(CGraphicElement* element) {
    if (element == nullptr) return;
    AppendItem(element);
    // Runs after the append, so bounds and rendering computed from here on include the new
    // element.
    OnElementsChanged(element);
}

void CGraphicDocumentMask::OnElementsChanged(CGraphicBase* element) {
    m_maskBitmap.reset();
    // The rectangle is the key of the rendering: a stale one would keep a
    // rendering made for another view.
    CGraphicContainer::OnElementsChanged(element);
}

wxBitmap* CGraphicDocumentMask::GetMaskedBitmap(SViewContext const& context) {
    int width = 0, height = 0;
    bool const hasPixels = DeviceSize(context, width, height);
    SRect const deviceRect = (context.matrix * GetBoundingRect()).RoundScreen();
    // A hit needs the same pixel size and the same place on the device. Scrolling or zooming moves
    // the device rectangle and so forces a new rendering.
    if (m_maskBitmap && m_maskBitmap->GetWidth() == width && m_maskBitmap->GetHeight() == height &&
        m_maskBitmapRect.Equal(deviceRect, 0.1))
        return m_maskBitmap.get();
    m_maskBitmap.reset();
    m_maskBitmapRect = deviceRect;
    if (!hasPixels) return nullptr;
    m_maskBitmap.reset(new wxBitmap(width, height, 24));

    // Painted on black; anything the elements leave black is cut away.
    wxBitmap shape(width, height, 24);
    {
        wxMemoryDC dc(shape);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        SViewContext painting = context;
        painting.dc = &dc;
        painting.owner = this;
        PaintTo(painting);
        // The bitmap must be out of the DC before wxMask reads it; wxWidgets does not allow a
        // selected bitmap to be used that way.
        dc.SelectObject(wxNullBitmap);
    }
    // Pixels still black become the masked-out part. The bitmap takes ownership of the wxMask, so
    // it is not deleted here.
    m_maskBitmap->SetMask(new wxMask(shape, wxColour(0, 0, 0, 255)));
    return m_maskBitmap.get();
}

void CGraphicDocument::PaintMaskedTo(SViewContext const& context, CGraphicDocumentMask* mask) {
    // Without a mask, or with an empty one, the whole document is painted directly. This differs
    // from a mask whose elements are all black, which lets nothing through.
    if (mask == nullptr || mask->IsEmpty()) {
        PaintTo(context);
        return;
    }
    int width = 0, height = 0;
    if (context.dc == nullptr || !DeviceSize(context, width, height)) return;
    wxBitmap* bitmap = mask->GetMaskedBitmap(context);
    if (bitmap == nullptr) return;
    {
        TEffectDC<wxMemoryDC, wxBitmap&> painted(*bitmap);
        // It stands in for the target's device.
        painted.SetResolution(context.dc->GetResolution());
        // The target's alpha mode and its fixed pen and brush are carried over, so the document
        // looks as if it were painted on the target directly.
        if (IEffectDC* target = dynamic_cast<IEffectDC*>(context.dc)) {
            painted.SetAlphaMode(target->GetAlphaMode());
            if (target->HasFixedPen() && target->GetFixedPen() != nullptr) painted.SetPen(*target->GetFixedPen());
            if (target->HasFixedBrush() && target->GetFixedBrush() != nullptr)
                painted.SetBrush(*target->GetFixedBrush());
        }
        // The document is painted over what the target shows.
        painted.Blit(0, 0, width, height, context.dc, 0, 0, wxCOPY);
        SViewContext painting = context;
        painting.dc = &painted;
        painting.owner = this;
        PaintTo(painting);
        // Released before the second DC selects it, as a bitmap can be selected into only one DC
        // at a time.
        painted.SelectObject(wxNullBitmap);
    }
    // Back through the mask: outside it the target keeps its pixels.
    wxMemoryDC source(*bitmap);
    // The last argument turns on the bitmap's mask; without it the copy would cover the full width
    // by height.
    context.dc->Blit(0, 0, width, height, &source, 0, 0, wxCOPY, true);
    source.SelectObject(wxNullBitmap);
}

} // namespace graphics
