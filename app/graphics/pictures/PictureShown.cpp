#include "graphics/pictures/PictureShown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureCover.h"
#include "graphics/pictures/PictureLevels.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/PrintedPictures.h"

namespace graphics {

namespace {

// Copies are made up to this many pixels; a larger one is served by the
// nearest level.
long long const maxCopyPixels = 1LL << 19;

// Levels of at most MaxKeptLevelPixels are kept ready to draw. A larger one
// is drawn on the screen in the part the device shows; a print draws the
// finest level of at most this many pixels (a page holds what it draws until
// it is done), kept ready to draw while the print lasts.
long long const maxPrintedPixels = 1LL << 24;

// The part of a level of that size drawn stretched into rect (before the
// element's own turn, `own`) that lands in the part of the device drawn, a
// few pixels more for the smoothing; false when none of it does.
bool ShownPart(wxRect const& drawn, wxGraphicsMatrix own, SRect const& rect, wxSize const& size, wxRect& part) {
    if (drawn.IsEmpty() || rect.width <= 0 || rect.height <= 0) return false;
    own.Invert();
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    double const x0 = drawn.x, y0 = drawn.y, x1 = drawn.x + drawn.width, y1 = drawn.y + drawn.height;
    for (wxPoint2DDouble corner : {wxPoint2DDouble(x0, y0), wxPoint2DDouble(x1, y0), wxPoint2DDouble(x0, y1),
                                   wxPoint2DDouble(x1, y1)}) {
        own.TransformPoint(&corner.m_x, &corner.m_y);
        left = std::min(left, corner.m_x);
        top = std::min(top, corner.m_y);
        right = std::max(right, corner.m_x);
        bottom = std::max(bottom, corner.m_y);
    }
    double const sx = size.x / rect.width;
    double const sy = size.y / rect.height;
    int const px0 = std::max(0, static_cast<int>(std::floor((left - rect.x) * sx)) - 2);
    int const py0 = std::max(0, static_cast<int>(std::floor((top - rect.y) * sy)) - 2);
    int const px1 = std::min(size.x, static_cast<int>(std::ceil((right - rect.x) * sx)) + 2);
    int const py1 = std::min(size.y, static_cast<int>(std::ceil((bottom - rect.y) * sy)) + 2);
    if (px1 <= px0 || py1 <= py0) return false;
    part = wxRect(px0, py0, px1 - px0, py1 - py0);
    return true;
}

CCopyCache::Key CopyKey(uint64_t picture, void const* painter, bool printing, int width, int height, bool coloured) {
    return CCopyCache::Key(picture, painter, printing, width, height, 0, 0, coloured ? CachedCopy : CachedGreyCopy);
}

long long PixelsOf(wxSize const& size) {
    return static_cast<long long>(size.x) * size.y;
}

} // namespace

wxImage CPictureShown::LevelImage(CPicture const& picture, int level) {
    bool const kept = Copies().Peek(CCopyCache::Key(picture.GetId(), nullptr, false, level, 0, 0, 0, CachedLevel));
    if (!kept && !(level == 0 && picture.GetPixels().IsOk())) ++m_levelBuilds;
    return picture.GetLevel(level);
}

int CPictureShown::PrintedLevel(CPicture const& picture, int level) {
    while (level + 1 < picture.GetLevelCount() && PixelsOf(picture.GetLevelSize(level)) > maxPrintedPixels) ++level;
    return level;
}

wxSize CPictureShown::AloneForm(CPicture const& picture, double width, double height) {
    wxSize const size = picture.GetSize();
    // Of twice the area at least: its own pixels.
    if (2 * width > size.x && 2 * height > size.y) return size;
    int const w = ToDeviceCoord(2 * width);
    int const h = ToDeviceCoord(2 * height);
    if (w >= 1 && h >= 1 && static_cast<long long>(w) * h <= maxCopyPixels) return wxSize(w, h);
    // Else the level covering the area, of at most the pixels a print draws.
    int level = picture.LevelCovering(std::max(1, (w + 1) / 2), std::max(1, (h + 1) / 2));
    while (level + 1 < picture.GetLevelCount() && PixelsOf(picture.GetLevelSize(level)) > maxPrintedPixels) ++level;
    return picture.GetLevelSize(level);
}

wxSize CPictureShown::PrintedForm(CPicture const& picture, SPictureAsk const& ask) {
    CPrintedPictures* const page = ask.printing ? CPrintedPictures::Active() : nullptr;
    if (page == nullptr || !picture.Decodes()) return wxSize();
    double const width = std::fabs(ask.rect.width);
    double const height = std::fabs(ask.rect.height);
    return page->FormSize(picture.GetId(), picture.GetSize(), width, height, AloneForm(picture, width, height));
}

int CPictureShown::PrintedStep(CPicture const& picture, SPictureAsk const& ask) {
    wxSize const size = picture.GetSize();
    int coarsest = 1;
    if (ask.printing) {
        wxSize const form = PrintedForm(picture, ask);
        if (form.x > 0 && form.y > 0) {
            while (size.x / coarsest > form.x || size.y / coarsest > form.y) coarsest *= 2;
        } else {
            while (static_cast<long long>(size.x / coarsest) * (size.y / coarsest) > maxPrintedPixels) coarsest *= 2;
        }
    }
    return coarsest;
}

wxImage CPictureShown::PrintedFormImage(CPicture const& picture, wxSize const& form, bool coloured) {
    int const level = picture.LevelCovering(form.x, form.y);
    // A level costly to decode is decoded aside while the print lets the
    // program's windows answer.
    if (CPrintedPictures* page = CPrintedPictures::Active())
        if (page->CanWait() && picture.GetDecodeCost(level) > AsideDecodePixels && picture.DecodeAside(level))
            page->WaitUntil([&picture] { return !picture.IsDecodingAside(); });
    wxImage image = LevelImage(picture, level);
    if (!image.IsOk()) return image;
    if (image.GetSize() != form) image = ScaledDown(image, form);
    return coloured ? image : GreyImage(image);
}

int CPictureShown::LevelToPaint(CPicture const& picture, SPictureAsk const& ask) const {
    // A print draws the form the page gives it, made of the level covering it.
    wxSize const form = PrintedForm(picture, ask);
    if (form.x > 0 && form.y > 0) return picture.LevelCovering(form.x, form.y);
    SRect const& twice = ask.twice;
    wxSize const size = picture.GetSize();
    bool const direct = twice.width > size.x && twice.height > size.y;
    int level = direct ? 0 : picture.LevelCovering(ToDeviceCoord(twice.width), ToDeviceCoord(twice.height));
    if (ask.printing) return PrintedLevel(picture, level);
    // A level too large to keep is drawn in parts: the finest kept one is
    // looked at instead.
    while (level + 1 < picture.GetLevelCount() && PixelsOf(picture.GetLevelSize(level)) > MaxKeptLevelPixels) ++level;
    return level;
}

long long CPictureShown::PaintDecodeCost(CPicture const& picture, SPictureAsk const& ask, int* decoded) const {
    // What is drawn: a copy of twice the size, made of the level that covers
    // it, else the level covering the area, or the picture.
    SRect const& twice = ask.twice;
    int const width = ToDeviceCoord(twice.width);
    int const height = ToDeviceCoord(twice.height);
    wxSize const size = picture.GetSize();
    if (decoded != nullptr) *decoded = 0;
    if (twice.width > size.x && twice.height > size.y) return picture.GetDecodeCost(0);
    if (width < 1 || height < 1) return 0;
    if (Copies().Peek(CopyKey(picture.GetId(), ask.painter, ask.printing, width, height, ask.coloured))) return 0;
    int level = static_cast<long long>(width) * height <= maxCopyPixels
                    ? picture.LevelCovering(width, height)
                    : picture.LevelCovering((width + 1) / 2, (height + 1) / 2);
    while (level + 1 < picture.GetLevelCount() && PixelsOf(picture.GetLevelSize(level)) > MaxKeptLevelPixels) ++level;
    if (decoded != nullptr) *decoded = level;
    return picture.GetDecodeCost(level);
}

wxImage CPictureShown::PointedLevel(CPicture const& picture, int width, int height) {
    int at = picture.LevelCovering(width, height);
    while (at + 1 < picture.GetLevelCount() &&
           static_cast<long long>(picture.GetLevelSize(at).x) * picture.GetLevelSize(at).y > MaxKeptLevelPixels)
        ++at;
    return LevelImage(picture, at);
}

wxGraphicsBitmap CPictureShown::LevelDrawn(CPicture const& picture, int level, bool coloured,
                                           wxGraphicsRenderer& renderer, bool printing) {
    // Shared by every painter: a level is the same wherever it is drawn.
    CCopyCache::Key const key(picture.GetId(), nullptr, false, level, 0, 0, 0,
                              coloured ? CachedDrawnLevel : CachedGreyLevel);
    SCachedPicture const* kept = Copies().Take(key);
    if (kept != nullptr && kept->renderer == &renderer) return kept->drawn;
    SCachedPicture ready;
    wxBitmap const& pixels = picture.GetPixels();
    if (coloured && level == 0 && pixels.IsOk()) {
        ready.drawn = renderer.CreateBitmap(pixels);
    } else {
        wxImage const image = LevelImage(picture, level);
        if (!image.IsOk()) return wxGraphicsBitmap();
        ready.drawn = renderer.CreateBitmapFromImage(coloured ? image : GreyImage(image));
    }
    ready.renderer = &renderer;
    long long const size = PixelsOf(picture.GetLevelSize(level));
    if (size <= (printing ? maxPrintedPixels : MaxKeptLevelPixels)) Copies().Put(key, ready, size);
    return ready.drawn;
}

std::shared_ptr<wxBitmap> CPictureShown::BuildBuffer(CPicture const& picture, int width, int height, bool coloured) {
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > maxCopyPixels) return nullptr;
    // Scaled from the smallest level that still covers the size, it shows
    // what a copy scaled from the full picture shows; greyed at that size.
    wxImage image = LevelImage(picture, picture.LevelCovering(width, height));
    if (!image.IsOk()) return nullptr;
    if (image.GetWidth() != width || image.GetHeight() != height) {
        image = image.Scale(width, height, wxIMAGE_QUALITY_NORMAL);
    }
    if (!coloured) image = GreyImage(image);
    ++m_bufferBuilds;
    return std::make_shared<wxBitmap>(image);
}

std::shared_ptr<wxBitmap> CPictureShown::BufferOfSize(CPicture const& picture, SPictureAsk const& ask, int width,
                                                      int height) {
    auto const painterKey = std::make_pair(ask.painter, ask.printing);
    CCopyCache::Key const key = CopyKey(picture.GetId(), ask.painter, ask.printing, width, height, ask.coloured);
    std::shared_ptr<wxBitmap> buffer;
    if (SCachedPicture const* kept = Copies().Take(key)) buffer = kept->copy;
    if (!buffer) {
        long long const pixels = static_cast<long long>(width) * height;
        // A large copy would cost more than drawing a level saves, and the
        // copies of one picture at many sizes would push each other out.
        if (pixels <= maxCopyPixels && Copies().GetCopyPixelsOf(picture.GetId()) + pixels <= PictureCopyPixels)
            buffer = BuildBuffer(picture, width, height, ask.coloured);
        if (!buffer) {
            m_buffers.erase(painterKey);
            return nullptr;
        }
        SCachedPicture copy;
        copy.copy = buffer;
        Copies().Put(key, copy, pixels);
    }
    m_buffers[painterKey] = wxSize(width, height);
    return buffer;
}

wxBitmap const* CPictureShown::GetBuffer(CPicture const& picture, void const* painter, bool printing,
                                         bool coloured) const {
    auto const drawn = m_buffers.find(std::make_pair(painter, printing));
    if (drawn == m_buffers.end()) return nullptr;
    SCachedPicture const* kept =
        Copies().Peek(CopyKey(picture.GetId(), painter, printing, drawn->second.x, drawn->second.y, coloured));
    return kept != nullptr ? kept->copy.get() : nullptr;
}

SPictureDraw CPictureShown::Choose(CPicture const& picture, SPictureAsk const& ask) {
    SPictureDraw what;
    // A paint that may go on later leaves a picture costlier to decode than
    // a good part of a paint to the worker and draws it once it is decoded.
    if (ask.mayGoOn) {
        int level = 0;
        if (PaintDecodeCost(picture, ask, &level) > AsideDecodePixels && picture.DecodeAside(level)) {
            what.aside = true;
            return what;
        }
    }
    SRect const& twice = ask.twice;
    int width = ToDeviceCoord(twice.width);
    int height = ToDeviceCoord(twice.height);
    wxSize const size = picture.GetSize();
    bool direct = twice.width > size.x && twice.height > size.y;
    if (ask.printing && PrintedForm(picture, ask).x > 0) {
        // The page gives the form: no copy of the painter's.
        DrawPicture(picture, ask, nullptr, 0, what);
    } else if (!direct && width >= 1 && height >= 1) {
        std::shared_ptr<wxBitmap> const copy = BufferOfSize(picture, ask, width, height);
        // Without a copy, the level that covers the area itself.
        DrawPicture(picture, ask, copy, copy ? 0 : picture.LevelCovering((width + 1) / 2, (height + 1) / 2), what);
    } else if (direct) {
        m_buffers.erase(std::make_pair(ask.painter, ask.printing));
        DrawPicture(picture, ask, nullptr, 0, what);
    }
    return what;
}

void CPictureShown::DrawPicture(CPicture const& picture, SPictureAsk const& ask, std::shared_ptr<wxBitmap> const& copy,
                                int level, SPictureDraw& what) {
    SPictureDevice device;
    if (!ask.open || !ask.open(device)) return;
    SRect const rect = ask.rect.RoundScreen();
    bool const smoothed = device.smoothed;
    wxGraphicsContext* const native = device.native;
    wxGraphicsRenderer* const renderer = device.renderer;
    wxBitmap bitmap;
    wxGraphicsBitmap drawn;
    wxSize size;
    SRect target = rect;
    // A print's job holds what it draws; the screen draws nothing of it.
    CGraphicsBitmapCache* const job = ask.printing ? CGraphicsBitmapCache::Active() : nullptr;
    wxSize const form = copy ? wxSize() : PrintedForm(picture, ask);
    if (form.x > 0 && form.y > 0) {
        // The form the page gives the picture, made once for all its
        // elements, labels and pages while the job keeps it.
        bool const coloured = ask.coloured;
        auto const make = [this, &picture, form, coloured] { return PrintedFormImage(picture, form, coloured); };
        size = form;
        level = picture.LevelCovering(form.x, form.y);
        if (smoothed && job != nullptr) {
            drawn = job->Get(*native, CGraphicsBitmapCache::Key(picture.GetId(), -1, form.x, form.y, coloured), make);
            if (drawn.IsNull()) return;
        } else {
            wxImage const image = make();
            if (!image.IsOk()) return;
            if (smoothed) drawn = renderer->CreateBitmapFromImage(image);
            else bitmap = wxBitmap(image);
        }
    } else if (copy) {
        bitmap = *copy;
    } else {
        if (ask.printing) level = PrintedLevel(picture, level);
        size = picture.GetLevelSize(level);
        bool const coloured = ask.coloured;
        wxBitmap const& pixels = picture.GetPixels();
        wxRect shown;
        if (!ask.printing && PixelsOf(size) > MaxKeptLevelPixels && ask.units == GraphicUnitsMillimetres) {
            wxRect drawnPart;
            device.dc->GetClippingBox(drawnPart);
            if (device.shown != nullptr) drawnPart.Intersect(device.shown->GetBox());
            if (!ShownPart(drawnPart, device.own, rect, size, shown)) return;
        }
        if (!shown.IsEmpty()) {
            // The part of the level the device shows (in whole blocks),
            // decoded for the paint and kept while the cache has room.
            wxImage const part = picture.GetLevelPart(level, shown);
            if (!part.IsOk()) return;
            bitmap = wxBitmap(coloured ? part : GreyImage(part));
            double const sx = rect.width / size.x;
            double const sy = rect.height / size.y;
            target = SRect(rect.x + shown.x * sx, rect.y + shown.y * sy, shown.width * sx, shown.height * sy);
        } else if (level == 0 && coloured && pixels.IsOk() && (!smoothed || job != nullptr)) {
            bitmap = pixels;
        } else if (smoothed && job != nullptr) {
            // A print job draws each level of a picture from one form, made
            // once for all its labels and pages, whatever the cache drops.
            int const at = level;
            drawn = job->Get(*native, CGraphicsBitmapCache::Key(picture.GetId(), at, 0, 0, coloured),
                             [this, &picture, at, coloured] {
                                 wxImage const image = LevelImage(picture, at);
                                 return coloured || !image.IsOk() ? image : GreyImage(image);
                             });
            if (drawn.IsNull()) return;
        } else if (smoothed) {
            drawn = LevelDrawn(picture, level, coloured, *renderer, ask.printing);
            if (drawn.IsNull()) return;
        } else {
            wxImage const image = LevelImage(picture, level);
            if (!image.IsOk()) return;
            bitmap = wxBitmap(coloured ? image : GreyImage(image));
        }
    }
    if (smoothed) {
        if (drawn.IsNull() && !bitmap.IsOk()) return;
        if (drawn.IsNull()) {
            // A print job draws a picture shown on several labels from one form.
            drawn = job != nullptr ? job->Get(*native, bitmap, picture.GetId()) : native->CreateBitmap(bitmap);
            size = bitmap.GetSize();
        }
        // Of a picture of one colour (with alpha) every copy and level is.
        unsigned char rgba[4];
        what.uniform = picture.GetCover(level).IsUniform(rgba);
    }
    what.draws = true;
    what.drawn = drawn;
    what.size = size;
    what.bitmap = bitmap;
    what.target = target;
}

} // namespace graphics
