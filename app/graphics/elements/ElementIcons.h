// The icons of element kinds and shapes: the skin's bitmaps, and shapes drawn
// by the elements themselves, kept in the skin's cache.
#ifndef GRAPHICS_ELEMENTS_ELEMENTICONS_H
#define GRAPHICS_ELEMENTS_ELEMENTICONS_H

#include "graphics/elements/GraphicElement.h"
#include "graphics/elements/GraphicShape.h"

class wxBitmap;

namespace graphics {

class CFreeForm;
class CSkinManager;

// The 16 × 16 icon of an element kind ("16x16_Fit.png" for kinds without
// one; the drawn rounded rectangle for shapes).
wxBitmap* GetSmallBitmapForGraphicElementType(CSkinManager& skin, GraphicElementType type);
// A shape of the kind (and free form, null allowed) drawn black on white,
// fitted and centred inside a one-pixel border of a transparent bitmap of
// width × height pixels; one per kind, size and free-form name.
wxBitmap* GetBitmapForGraphicShapeType(CSkinManager& skin, int width, int height, CGraphicShape::ShapeType type,
                                       CFreeForm* freeForm);
// The same at 16 × 16.
wxBitmap* GetSmallBitmapForGraphicShapeType(CSkinManager& skin, CGraphicShape::ShapeType type, CFreeForm* freeForm);

} // namespace graphics

#endif
