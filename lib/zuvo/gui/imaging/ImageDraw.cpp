/*
 * Draws images into a 32-bit image in memory, with an origin, a stack of clip rectangles and an
 * opacity. Both image methods cut the source to the image, move the destination by the origin, cut
 * it to the clip and hand what is left to a blit that applies the opacity. Clip rectangles are
 * kept in surface coordinates, with the origin already added, and m_clip equals the top of the
 * stack between calls. Text, shapes, icons and saved states have no effect here.
 */
#include "zuvo/gui/imaging/ImageDraw.h"

#include <cstddef>
#include <cstdint>

#include "zuvo/core/String.h"
#include "zuvo/services/RectTests.h"
#include "zuvo/gui/drawing/Font.h"
#include "zuvo/gui/imaging/RGBA32ImageTools.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/ScalingImageScan.h"

namespace zuvo {
namespace gui {

namespace {

// 32 bits a pixel: blue, green, red, alpha in memory.
CRGBAPixelFormat drawFormat() {
    // The target is made in this format and sources are scanned in it, so both sides of a blit
    // have the same layout and the 4 bytes per pixel in the address sums hold.
    return CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24);
}

// Opacity held to 0 ... 1; NaN counts as 0.
double clampOpacity(double opacity) {
    if (!(opacity > 0.0)) return 0.0;
    return opacity < 1.0 ? opacity : 1.0;
}

// The source rectangle (the whole image without one) cut to the image.
CRect sourceRect(IImage const& image, TConstOptArg<CRect> source) {
    CSize const size = image.getSize();
    CRect const bounds(0, 0, size.width, size.height);
    if (source.isNone()) return bounds;
    return source->calcIntersection(bounds);
}

} // namespace

// The bottom entry of the clip stack is the whole image. Later clips are intersections with it,
// which keeps the blits inside the pixel memory.
CImageDraw::CImageDraw(CSize const& size)
    : m_origin(0, 0), m_size(size), m_absoluteOpacity(1.0), m_opacityByte(255), m_baseOpacity(1.0),
      m_relativeOpacity(1.0), m_color(CColor::Black), m_clip(0, 0, size.width, size.height), m_clipStack(10) {
    m_clipStack.setCount(1);
    m_clipStack[0] = m_clip;
    P<CRGBAImage> image = newObj<CRGBAImage>(size, drawFormat());
    // Opacity 1 also marks the image opaque, a flag that is passed to each blit.
    image->initData(CColor::Black, 1.0);
    m_image = image;
}

CImageDraw::~CImageDraw() {}

// Hands out the live image and not a copy, so later drawing shows in it.
P<IImage> CImageDraw::getImage() const {
    return P<IImage>(m_image.get());
}

PT<IRGBAImage> CImageDraw::getRGBAImage() {
    return PT<IRGBAImage>(m_image.get());
}

PCT<IRGBAImage> CImageDraw::getRGBAImage() const {
    return PCT<IRGBAImage>(m_image.get());
}

// ---------------------------------------------------------------- images

void CImageDraw::drawImage(CPoint const& point, IImage const& image, TConstOptArg<CRect> source) {
    if (m_opacityByte == 0) return;
    CRect s = sourceRect(image, source);
    if (isEmptyRect(s)) return;
    // What the cut took off the source's left and top moves the destination.
    long long px = point.x;
    long long py = point.y;
    // With a source of x -5 and width 20 on an image 100 wide, the cut leaves x 0 and width 15,
    // and px grows by 5, so the remaining pixels land where they would have without the cut.
    if (!source.isNone()) {
        px += static_cast<long long>(s.x) - source->x;
        py += static_cast<long long>(s.y) - source->y;
    }
    if (isEmptyRect(m_clip)) return;
    long long const dx = px + m_origin.x;
    long long const dy = py + m_origin.y;
    // A destination that lies wholly outside the int range cannot meet the clip.
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return;
    CRect const d(static_cast<int>(dx), static_cast<int>(dy), s.width, s.height);
    CRect const i = d.calcIntersection(m_clip);
    if (isEmptyRect(i)) return;
    // The clip's cut is carried back to the source. With d.x at -3 and a clip starting at 0, i.x
    // is 0 and s.x moves 3 to the right, so the scan starts at the first visible pixel.
    s.x += i.x - d.x;
    s.y += i.y - d.y;
    s.width = i.width;
    s.height = i.height;

    // The line distance can be negative, so the offset is computed in a signed type, wide enough
    // not to overflow as an int product might.
    unsigned char* target = m_image->getFirstLineRGBAData() +
                            static_cast<std::ptrdiff_t>(m_image->getLineDistance()) * i.y +
                            static_cast<std::ptrdiff_t>(4) * i.x;
    P<IImageScan> scan = image.startScan(drawFormat(), &s, nullptr);
    CRGBA32ImageTools::blit(target, m_image->getLineDistance(), *scan, 0, i.width, i.height, m_absoluteOpacity,
                            m_image->isOpaque(), image.isOpaque());
}

// The part of the source that lies inside the image is stretched over the whole destination;
// unlike in drawImage, the cut does not move the destination.
void CImageDraw::drawImageScaled(CRect const& dest, IImage const& image, TConstOptArg<CRect> source) {
    if (m_opacityByte == 0) return;
    CRect const s = sourceRect(image, source);
    if (isEmptyRect(s)) return;
    // Equal sizes need no scaling. The rectangle s is already cut to the image, so drawImage cuts
    // nothing more and adds no shift to the point.
    if (s.width == dest.width && s.height == dest.height) {
        drawImage(CPoint(dest.x, dest.y), image, &s);
        return;
    }
    if (isEmptyRect(m_clip)) return;
    long long const dx = static_cast<long long>(dest.x) + m_origin.x;
    long long const dy = static_cast<long long>(dest.y) + m_origin.y;
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) return;
    CRect const d(static_cast<int>(dx), static_cast<int>(dy), dest.width, dest.height);
    CRect const i = d.calcIntersection(m_clip);
    if (isEmptyRect(i)) return;

    P<IImageScan> sourceScan = image.startScan(drawFormat(), &s, nullptr);
    // The scan is scaled to the full destination and not to its visible part, so the scale stays
    // the same however much the clip hides.
    P<IImageScan> scan = newObj<CScalingImageScan>(sourceScan.get(), CSize(dest.width, dest.height));
    // Lines hidden above the clip are passed over here: with d.y at -4 and i.y at 0, four scaled
    // lines are skipped. Hidden columns on the left are left to the blit, through its i.x - d.x
    // argument.
    scan->skipLines(i.y - d.y);
    unsigned char* target = m_image->getFirstLineRGBAData() +
                            static_cast<std::ptrdiff_t>(m_image->getLineDistance()) * i.y +
                            static_cast<std::ptrdiff_t>(4) * i.x;
    CRGBA32ImageTools::blit(target, m_image->getLineDistance(), *scan, i.x - d.x, i.width, i.height,
                            m_absoluteOpacity, m_image->isOpaque(), image.isOpaque());
}

// ---------------------------------------------------------------- colour, opacity, font

void CImageDraw::setColor(CColor const& color) {
    m_color = color;
}

CColor CImageDraw::getColor() const {
    return m_color;
}

void CImageDraw::setOpacity(double opacity) {
    m_relativeOpacity = clampOpacity(opacity);
    setAbsoluteOpacity(m_relativeOpacity * m_baseOpacity);
}

double CImageDraw::getOpacity() const {
    return m_relativeOpacity;
}

// Factors accumulate in the base opacity, apart from the value that getOpacity reports. With both
// at 1, setOpacity(0.5) and then a factor of 0.5 give an absolute opacity of 0.25, while
// getOpacity still returns 0.5. Each product is held to 0 ... 1, so once the base is 0 no later
// factor raises it.
void CImageDraw::changeBaseOpacity(double factor) {
    m_baseOpacity = clampOpacity(m_baseOpacity * factor);
    setAbsoluteOpacity(m_baseOpacity * m_relativeOpacity);
}

void CImageDraw::setAbsoluteOpacity(double opacity) {
    m_absoluteOpacity = opacity;
    // The blits hold the opacity to 0 ... 1, so the byte that says whether
    // anything is drawn is taken from the held value.
    m_opacityByte = static_cast<int>(255.0 * clampOpacity(opacity));
}

void CImageDraw::setFont(IFont* font) {
    m_font = font;
}

P<IFont> CImageDraw::getFont() const {
    return m_font;
}

// ---------------------------------------------------------------- origin and clip

void CImageDraw::moveOrigin(CPoint const& offset) {
    m_origin.x += offset.x;
    m_origin.y += offset.y;
}

// Can only narrow the clip, since the new rectangle is cut to the current one. An empty result is
// pushed as well, so each push still has its matching pop.
void CImageDraw::pushClipRect(CRect const& rect) {
    CRect const moved(rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height);
    m_clip = m_clip.calcIntersection(moved);
    int const n = m_clipStack.count;
    m_clipStack.setCount(n + 1);
    m_clipStack[n] = m_clip;
}

void CImageDraw::popClipRect() {
    // The bottom entry is never popped, so surplus pops do nothing and getClipRect has an entry to
    // read.
    if (m_clipStack.count < 2) return;
    m_clipStack.setCount(m_clipStack.count - 1);
    setClipRect(m_clipStack[m_clipStack.count - 1]);
}

void CImageDraw::replaceTopClipRect(CRect const& rect) {
    int const n = m_clipStack.count;
    if (n < 2) {
        pushClipRect(rect);
        return;
    }
    CRect const moved(rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height);
    // Cuts against the entry below the top, so the clip may grow again. With origin 0, a bottom of
    // 100 by 100 and a top of 50 by 50, both at (0, 0), a rectangle at (40, 40) of 40 by 40 is
    // kept whole, where a push would leave 10 by 10.
    m_clipStack[n - 1] = m_clipStack[n - 2].calcIntersection(moved);
    setClipRect(m_clipStack[n - 1]);
}

// Translates back with the present origin, which may differ from the one at the push: a clip
// pushed at x 10 with origin 0 reads as x 0 after the origin moves by 10.
CRect CImageDraw::getClipRect() const {
    CRect const& top = m_clipStack[m_clipStack.count - 1];
    return CRect(top.x - m_origin.x, top.y - m_origin.y, top.width, top.height);
}

// Changes only the working copy; the callers have already brought the stack to the same rectangle.
void CImageDraw::setClipRect(CRect const& rect) {
    m_clip = rect;
}

// ---------------------------------------------------------------- inert on this surface

PT<IDrawState> CImageDraw::saveState() {
    return nullptr;
}

void CImageDraw::restoreState(IDrawState&) {}

// The result is -1 whatever the text or the font set, so it must not be added up as a width.
int CImageDraw::getTextWidth(String const&) {
    return -1;
}

CSize CImageDraw::getTextSize(String const&) {
    return CSize(-1, -1);
}

void CImageDraw::drawPoint(CPoint const&) {}

void CImageDraw::drawLine(CPoint const&, CPoint const&) {}

void CImageDraw::drawRect(CRect const&) {}

void CImageDraw::fillRect(CRect const&) {}

void CImageDraw::drawOval(CRect const&, int) {}

void CImageDraw::fillOval(CRect const&) {}

void CImageDraw::drawText(CPoint const&, String const&) {}

void CImageDraw::drawTextIntoRect(CRect const&, String const&, double, double, bool) {}

void CImageDraw::drawIcon(CPoint const&, IIcon const&) {}

void CImageDraw::flush() {}

} // namespace gui
} // namespace zuvo
