#include "graphics/elements/DocumentBitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/render/Bitmaps.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ViewContext.h"

namespace graphics {

namespace {

// Every document through its mask (when it has one), in order.
void PaintAll(SViewContext const& context, int count, zuvo::P<CGraphicDocument>* documents,
              zuvo::P<CGraphicDocumentMask>* masks) {
    for (int i = 0; i < count; ++i) {
        CGraphicDocument* document = documents[i].get();
        if (document == nullptr) continue;
        CGraphicDocumentMask* mask = masks != nullptr ? masks[i].get() : nullptr;
        if (mask != nullptr)
            document->PaintMaskedTo(context, mask);
        else
            document->PaintTo(context);
    }
}

wxBitmap* Transparent(int width, int height) {
    wxImage image(width, height, true);
    image.SetAlpha();
    std::fill(image.GetAlpha(), image.GetAlpha() + static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return new wxBitmap(image);
}

} // namespace

wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, SRect source, int count,
                                           zuvo::P<CGraphicDocument>* documents,
                                           zuvo::P<CGraphicDocumentMask>* masks, bool centre, SPoint offset) {
    int const width = ToDeviceCoord(size.width);
    int const height = ToDeviceCoord(size.height);
    if (width < 1 || height < 1) return new wxBitmap();
    double const scale = std::min((size.width - 2) / source.width, (size.height - 2) / source.height);
    if (count < 1 || documents == nullptr || source.width == 0 || source.height == 0 || !std::isfinite(scale))
        return Transparent(width, height);

    // A document point p lands at offset + centring + scale · (p − source's top left).
    CMatrixStack transform;
    transform.Push(Translate(offset));
    if (centre) {
        SRect content;
        bool first = true;
        for (int i = 0; i < count; ++i) {
            if (documents[i].isNull()) continue;
            if (first) content = documents[i]->GetContentBox();
            else content.Union(documents[i]->GetContentBox());
            first = false;
        }
        transform.Push(Translate(size.width / 2 - scale * content.width / 2, size.height / 2 - scale * content.height / 2));
    }
    transform.Push(Scale(scale, scale));
    transform.Push(Translate(-source.x, -source.y));

    wxBitmap colour(width, height, 24);
    wxBitmap alpha(width, height, 24);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(colour);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        SViewContext context(&dc, nullptr);
        context.matrix = transform;
        context.clientRect = SRect(0, 0, size.width, size.height);
        context.viewRect = context.clientRect;
        context.viewTarget = ViewTargetView;
        PaintAll(context, count, documents, masks);
        dc.SelectObject(wxNullBitmap);

        // The same again in white on black: the coverage becomes the alpha.
        TEffectDC<wxMemoryDC, wxBitmap&> coverage(alpha);
        coverage.SetBackground(*wxBLACK_BRUSH);
        coverage.Clear();
        coverage.SetAlphaMode(true);
        SViewContext covered = context;
        covered.dc = &coverage;
        PaintAll(covered, count, documents, masks);
        coverage.SelectObject(wxNullBitmap);
    }
    return CreateBitmapWithAlpha(colour, alpha, 255);
}

wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, SRect source, zuvo::P<CGraphicDocument> document,
                                           zuvo::P<CGraphicDocumentMask> mask, bool centre, SPoint offset) {
    zuvo::P<CGraphicDocument> documents[1] = {document};
    zuvo::P<CGraphicDocumentMask> masks[1] = {mask};
    return CreateBitmapFromGraphicDocuments(size, source, 1, documents, masks, centre, offset);
}

wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, zuvo::P<CGraphicDocument> document,
                                           zuvo::P<CGraphicDocumentMask> mask, bool centre, SPoint offset) {
    SRect const source = document.isNull() ? SRect() : document->GetContentBox();
    return CreateBitmapFromGraphicDocuments(size, source, document, mask, centre, offset);
}

} // namespace graphics
