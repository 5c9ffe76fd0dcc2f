#include "minihtml/Style.h"

#include "zuvo/gui/Draw.h"
#include "zuvo/gui/Image.h"

namespace minihtml {

CStyle::CStyle() : backgroundImageURL(""), backgroundRepeat(Repeat) {}

CStyle::~CStyle() {}

zuvo::PT<zuvo::gui::IImage> CStyle::getBackgroundImage() const {
    return zuvo::PT<zuvo::gui::IImage>(backgroundImage.get());
}

void CStyle::setBackgroundImage(zuvo::gui::IImage* image) {
    zuvo::P<zuvo::gui::IImage> keep(image);
    backgroundImage = keep;
}

void CStyle::deliverImage(zuvo::String const& url, zuvo::gui::IImage* image, zuvo::IBase*, bool& repaint) {
    if (!(url == backgroundImageURL)) return;
    setBackgroundImage(image);
    repaint = true;
}

void CStyle::paint(zuvo::gui::IDraw& draw, zuvo::CRect rect) {
    if (!backgroundImage) return;
    zuvo::CSize const size = backgroundImage->getSize();
    // 64-bit positions: a tile never steps past the end of int.
    long long const w = size.width;
    long long const h = size.height;
    long long const left = rect.x;
    long long const top = rect.y;
    long long const right = left + rect.width;
    long long const bottom = top + rect.height;
    draw.pushClipRect(rect);
    struct SPop {
        zuvo::gui::IDraw& draw;
        ~SPop() noexcept(false) { draw.popClipRect(); }
    } pop{draw};
    if (w <= 0 || h <= 0) return;
    zuvo::gui::IImage const& image = *backgroundImage;
    auto tile = [&](long long x, long long y) {
        draw.drawImageScaled(zuvo::CRect(static_cast<int>(x), static_cast<int>(y), size.width, size.height), image);
    };
    switch (backgroundRepeat) {
    case Repeat:
        for (long long y = top; y < bottom; y += h) {
            for (long long x = left; x < right; x += w) tile(x, y);
        }
        break;
    case RepeatX:
        for (long long x = left; x < right; x += w) tile(x, top);
        break;
    case RepeatY:
        for (long long y = top; y < bottom; y += h) tile(left, y);
        break;
    case NoRepeat:
        draw.drawImageScaled(rect, image);
        break;
    default:
        break;
    }
}

} // namespace minihtml
