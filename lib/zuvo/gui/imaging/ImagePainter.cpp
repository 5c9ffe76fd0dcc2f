/*
 * Paints an image into a rectangle by cutting both into a three by three grid with the same
 * margins and drawing each cell from its counterpart. Two helpers drop cells without pixels, so
 * the painting code computes all nine without testing margins or sizes itself.
 */
#include "zuvo/gui/imaging/ImagePainter.h"

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"

namespace zuvo {
namespace gui {

namespace {

// Also false for negative sizes, which arise when the margins together exceed the image or the
// destination.
bool hasPixels(int width, int height) {
    return width >= 1 && height >= 1;
}

void corner(IDraw& draw, CPoint const& at, IImage const& image, CRect const& source) {
    if (hasPixels(source.width, source.height)) draw.drawImage(at, image, &source);
}

void stretched(IDraw& draw, CRect const& dest, IImage const& image, CRect const& source) {
    if (hasPixels(source.width, source.height) && hasPixels(dest.width, dest.height)) {
        draw.drawImageScaled(dest, image, &source);
    }
}

} // namespace

CImagePainter::CImagePainter() {}

CImagePainter::~CImagePainter() {}

void CImagePainter::paintScaledMultipartImage(IDraw& draw, CRect const& dest, IImage const& image,
                                              CMargins const& margins) {
    CSize const size = image.getSize();
    int const w = size.width;
    int const h = size.height;
    int const x = dest.x;
    int const y = dest.y;
    int const dw = dest.width;
    int const dh = dest.height;
    if (dw == w && dh == h) {
        draw.drawImage(CPoint(x, y), image);
        return;
    }
    int const l = margins.left;
    int const t = margins.top;
    int const r = margins.right;
    int const b = margins.bottom;
    int const cw = w - l - r;
    int const ch = h - t - b;
    // A 30 x 30 image with margins of 10 painted into 100 x 50 gives a middle of 80 x 30, filled
    // from the 10 x 10 centre. In a destination 15 wide middleWidth is -5: the parts that stretch
    // horizontally are skipped, and the right corners start at x + 5, covering half of the left
    // ones.
    int const middleWidth = dw - l - r;
    int const middleHeight = dh - t - b;

    corner(draw, CPoint(x, y), image, CRect(0, 0, l, t));
    corner(draw, CPoint(x + dw - r, y), image, CRect(w - r, 0, r, t));
    corner(draw, CPoint(x + dw - r, y + dh - b), image, CRect(w - r, h - b, r, b));
    corner(draw, CPoint(x, y + dh - b), image, CRect(0, h - b, l, b));
    stretched(draw, CRect(x, y + t, l, middleHeight), image, CRect(0, t, l, ch));
    stretched(draw, CRect(x + dw - r, y + t, r, middleHeight), image, CRect(w - r, t, r, ch));
    stretched(draw, CRect(x + l, y, middleWidth, t), image, CRect(l, 0, cw, t));
    stretched(draw, CRect(x + l, y + dh - b, middleWidth, b), image, CRect(l, h - b, cw, b));
    stretched(draw, CRect(x + l, y + t, middleWidth, middleHeight), image, CRect(l, t, cw, ch));
}

} // namespace gui
} // namespace zuvo
