#include "minihtml/Style.h"

#include <cstring>

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/Image.h"
#include "zuvo/gui/imaging/RGBAImage.h"

namespace minihtml {

namespace {

// A picture narrower or lower than this is repeated into a larger tile first,
// so that a page is not painted pixel by pixel.
constexpr int SmallSide = 16;
// The side the larger tile reaches at least.
constexpr int TileSide = 64;

// The image repeated across (and down) into one tile of the same pixels; null
// when it needs none or is no RGBA image.
zuvo::P<zuvo::gui::IImage> repeatedTile(zuvo::gui::IImage const& image, bool across, bool down) {
    zuvo::CSize const size = image.getSize();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    int const columns = across && size.width < SmallSide ? (TileSide + size.width - 1) / size.width : 1;
    int const rows = down && size.height < SmallSide ? (TileSide + size.height - 1) / size.height : 1;
    if (columns == 1 && rows == 1) return nullptr;
    zuvo::PCT<zuvo::gui::IPixelFormat> preferred = image.getPreferredScanFormat();
    zuvo::gui::IRGBAPixelFormat const* format = zuvo::tryCast<zuvo::gui::IRGBAPixelFormat>(preferred.get());
    if (!format) return nullptr;
    zuvo::P<zuvo::gui::CRGBAImage> source = zuvo::newObj<zuvo::gui::CRGBAImage>(image, *format);
    zuvo::P<zuvo::gui::CRGBAImage> tile =
        zuvo::newObj<zuvo::gui::CRGBAImage>(zuvo::CSize(size.width * columns, size.height * rows), *format);
    size_t const line = static_cast<size_t>(size.width) * static_cast<size_t>((format->getBitsPerPixel() + 7) / 8);
    for (int y = 0; y < size.height * rows; ++y) {
        unsigned char const* from = source->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y % size.height) *
                                                                          source->getLineDistance();
        unsigned char* to = tile->getFirstLineRGBAData() + static_cast<std::ptrdiff_t>(y) * tile->getLineDistance();
        for (int x = 0; x < columns; ++x) std::memcpy(to + line * static_cast<size_t>(x), from, line);
    }
    tile->setOpaque(image.isOpaque());
    return zuvo::P<zuvo::gui::IImage>(tile);
}

} // namespace

CStyle::CStyle() : backgroundImageURL(""), backgroundRepeat(Repeat) {}

CStyle::~CStyle() {}

zuvo::PT<zuvo::gui::IImage> CStyle::getBackgroundImage() const {
    return zuvo::PT<zuvo::gui::IImage>(backgroundImage.get());
}

void CStyle::setBackgroundImage(zuvo::gui::IImage* image) {
    zuvo::P<zuvo::gui::IImage> keep(image);
    backgroundImage = keep;
    backgroundTile = nullptr;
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
    if (backgroundRepeat == NoRepeat) {
        draw.drawImageScaled(rect, *backgroundImage);
        return;
    }
    if (backgroundRepeat != Repeat && backgroundRepeat != RepeatX && backgroundRepeat != RepeatY) return;
    // A small picture goes in larger tiles of itself, made once per mode.
    if (!backgroundTile || backgroundTileRepeat != backgroundRepeat) {
        backgroundTile = repeatedTile(*backgroundImage, backgroundRepeat != RepeatY, backgroundRepeat != RepeatX);
        if (!backgroundTile) backgroundTile = backgroundImage;
        backgroundTileRepeat = backgroundRepeat;
    }
    zuvo::gui::IImage const& image = *backgroundTile;
    zuvo::CSize const tileSize = image.getSize();
    long long const tw = tileSize.width;
    long long const th = tileSize.height;
    auto tile = [&](long long x, long long y) {
        draw.drawImageScaled(zuvo::CRect(static_cast<int>(x), static_cast<int>(y), tileSize.width, tileSize.height),
                             image);
    };
    switch (backgroundRepeat) {
    case Repeat:
        for (long long y = top; y < bottom; y += th) {
            for (long long x = left; x < right; x += tw) tile(x, y);
        }
        break;
    case RepeatX:
        for (long long x = left; x < right; x += tw) tile(x, top);
        break;
    case RepeatY:
        for (long long y = top; y < bottom; y += th) tile(left, y);
        break;
    default:
        break;
    }
}

} // namespace minihtml
