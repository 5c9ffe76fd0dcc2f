/*
 * Supplies icons for element kinds from the skin's bitmaps, and for shapes by drawing a real shape
 * element. The element lookup hands shapes over to the shape functions, which build a one-element
 * document, render it to a bitmap and keep it in the skin's cache under a text key. The 16-pixel
 * variant is the general one with a fixed size.
 */
#include "graphics/elements/ElementIcons.h"

#include <wx/bitmap.h>

#include "graphics/elements/DocumentBitmap.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/FreeForm.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/render/SkinManager.h"

namespace graphics {

wxBitmap* GetSmallBitmapForGraphicElementType(CSkinManager& skin, GraphicElementType type) {
    switch (type) {
    case GraphicTypeImage: return skin.GetBitmap(BITMAP_16X16_IMAGE, true);
    case GraphicTypeText:
    case GraphicTypeTextCircle: return skin.GetBitmap(BITMAP_16X16_TEXT, true);
    case GraphicTypeTable: return skin.GetBitmap(BITMAP_16X16_TABLE, true);
    case GraphicTypeRectangle: return skin.GetBitmap(BITMAP_16X16_RECTANGLE, true);
    case GraphicTypeShape:
        return GetSmallBitmapForGraphicShapeType(skin, CGraphicShape::ShapeTypeRoundedRectangle, nullptr);
    default: return skin.GetBitmap(BITMAP_16X16_FIT, true);
    }
}

wxBitmap* GetBitmapForGraphicShapeType(CSkinManager& skin, int width, int height, CGraphicShape::ShapeType type,
                                       CFreeForm* freeForm) {
    // The key holds all that the drawing varies by. Type value 3 at 16 by 16 with the star form
    // gives "CGraphicShape.ShapeType.3,16,16,freeform.star"; without the name, two free forms of
    // equal type and size would share one icon.
    wxString key = wxString::Format("CGraphicShape.ShapeType.%d,%d,%d", static_cast<int>(type), width, height);
    if (freeForm != nullptr) key += "," + freeForm->GetName();
    if (wxBitmap* cached = skin.Cached(key)) return cached;
    // The pixel numbers serve as document units.
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicShape> shape =
        zuvo::newObj<CGraphicShape>(SRect(0, 0, width, height), *wxBLACK_PEN, *wxWHITE_BRUSH);
    shape->SetShape(type);
    shape->SetFreeForm(freeForm);
    document->Add(shape);
    wxBitmap* bitmap = CreateBitmapFromGraphicDocuments(SSize(width, height), document, nullptr, true, SPoint(0, 0));
    // Stored under the key looked up above, so the next equal request returns before any document
    // is built.
    skin.Store(key, bitmap);
    return bitmap;
}

wxBitmap* GetSmallBitmapForGraphicShapeType(CSkinManager& skin, CGraphicShape::ShapeType type, CFreeForm* freeForm) {
    return GetBitmapForGraphicShapeType(skin, 16, 16, type, freeForm);
}

} // namespace graphics
