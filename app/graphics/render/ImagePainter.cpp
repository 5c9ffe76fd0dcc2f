/*
 * Draws a bitmap as a frame and a centre: source and destination are each cut into border pieces
 * and an inner piece, and each source piece is stretched into the destination piece of the same
 * index. The borders go first and the inner piece last, through DrawPiece, which skips a piece
 * with no area in the source or the destination. Margins that leave the destination unchanged take
 * a shorter way, drawing the bitmap whole without converting it to an image.
 */
#include "graphics/render/ImagePainter.h"

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"

namespace graphics {

namespace {

// The piece of the picture, held to the picture's bounds; empty when nothing is left.
wxRect SourcePiece(SRect const& piece, wxImage const& image) {
    wxRect r(ToDeviceCoord(piece.x), ToDeviceCoord(piece.y), ToDeviceCoord(piece.width), ToDeviceCoord(piece.height));
    if (r.width <= 0 || r.height <= 0) return wxRect();
    return r.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
}

void DrawPiece(TEffectGraphicsContext* context, wxImage const& image, SRect const& source, SRect const& destination) {
    if (destination.width <= 0 || destination.height <= 0) return;
    // GetSubImage needs a rectangle inside the image, so the piece is clipped before it is cut
    // out.
    wxRect r = SourcePiece(source, image);
    if (r.IsEmpty()) return;
    context->DrawBitmap(wxBitmap(image.GetSubImage(r)), destination.x, destination.y, destination.width,
                        destination.height);
}

} // namespace

void CImagePainter::paintScaledMultipartImage(TEffectGraphicsContext* context, SRect const& destination,
                                              wxBitmap const& bitmap, SMargins const& margins) {
    if (context == nullptr || !bitmap.IsOk()) return;
    SRect innerDestination(destination.x + margins.left, destination.y + margins.top,
                           destination.width - margins.right - margins.left,
                           destination.height - margins.top - margins.bottom);
    if (innerDestination == destination) {
        context->DrawBitmap(bitmap, destination.x, destination.y, destination.width, destination.height);
        return;
    }
    SRect source(0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    // With a 30 x 30 bitmap, all margins 10 and a 100 x 50 destination, the inner source is 10 x
    // 10 and is stretched to 80 x 30.
    SRect innerSource(margins.left, margins.top, source.width - margins.right - margins.left,
                      source.height - margins.top - margins.bottom);
    wxImage image = bitmap.ConvertToImage();
    std::vector<SRect> sources = source.Subtract(innerSource);
    std::vector<SRect> destinations = destination.Subtract(innerDestination);
    // Pairing is by index, so it relies on Subtract giving both lists in the same order; the
    // smaller size keeps the index within both.
    size_t count = std::min(sources.size(), destinations.size());
    for (size_t i = 0; i < count; ++i) DrawPiece(context, image, sources[i], destinations[i]);
    DrawPiece(context, image, innerSource, innerDestination);
}

} // namespace graphics
