// Draws a bitmap stretched into a rectangle with its borders kept at their
// size (a nine-part image).
#ifndef GRAPHICS_RENDER_IMAGEPAINTER_H
#define GRAPHICS_RENDER_IMAGEPAINTER_H

#include "graphics/geometry/Geometry.h"
#include "zuvo/core/Object.h"

class wxBitmap;

namespace graphics {

class TEffectGraphicsContext;

class CImagePainter : public virtual zuvo::CObject {
public:
    // Margins in the bitmap's pixels and in the destination's units alike.
    // All margins 0: the whole bitmap stretched into the destination.
    // Otherwise the corners are drawn at their size, the top and bottom edges
    // stretched across, the left and right edges down and the centre both ways.
    void paintScaledMultipartImage(TEffectGraphicsContext* context, SRect const& destination, wxBitmap const& bitmap,
                                   SMargins const& margins);
};

} // namespace graphics

#endif
