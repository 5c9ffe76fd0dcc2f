// Documents rendered off-screen into a bitmap with an alpha channel: each
// document (through its mask, when it has one) scaled uniformly into the
// bitmap, with at least one pixel free at the sides of the tighter fit.
// Pixels that nothing paints come out fully transparent.
#ifndef GRAPHICS_ELEMENTS_DOCUMENTBITMAP_H
#define GRAPHICS_ELEMENTS_DOCUMENTBITMAP_H

#include "graphics/geometry/Geometry.h"
#include "zuvo/core/Object.h"

class wxBitmap;

namespace graphics {

class CGraphicDocument;
class CGraphicDocumentMask;

// size: pixels (truncated); source: the document area shown, millimetres;
// documents and masks: count entries each, a mask may be null; centre: the
// union of the documents' content boxes is centred in the bitmap; offset:
// pixels added to every point. The caller owns the result; a size below one
// pixel gives a bitmap that is not valid, a source without width or height a
// fully transparent one.
wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, SRect source, int count,
                                           zuvo::P<CGraphicDocument>* documents,
                                           zuvo::P<CGraphicDocumentMask>* masks, bool centre, SPoint offset);
wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, SRect source, zuvo::P<CGraphicDocument> document,
                                           zuvo::P<CGraphicDocumentMask> mask, bool centre, SPoint offset);
// The document's content box as the source.
wxBitmap* CreateBitmapFromGraphicDocuments(SSize size, zuvo::P<CGraphicDocument> document,
                                           zuvo::P<CGraphicDocumentMask> mask, bool centre, SPoint offset);

} // namespace graphics

#endif
