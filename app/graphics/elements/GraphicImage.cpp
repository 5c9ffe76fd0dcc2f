#include "graphics/elements/GraphicImage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/region.h>
#include <wx/xml/xml.h>

#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/pictures/PictureCover.h"
#include "graphics/pictures/PictureLevels.h"
#include "graphics/pictures/PictureShown.h"
#include "graphics/render/DrawUtil.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ImagePainter.h"
#include "graphics/render/PrintedPictures.h"
#include "graphics/render/ViewContext.h"
#include "graphics/storage/ResourceStore.h"
#include "wxutil/PictureInput.h"
#include "wxutil/WXString.h"

namespace graphics {

namespace {

// Draws the form ready to draw of a picture of that size stretched into the
// rectangle, smoothed from the nearest pixels: a copy or a level is at most
// twice as large as the area it covers. On a picture of pixels the edges
// stay sharp; a page (PDF, PostScript) would keep a padded copy of the
// picture for every drawing. A form whose pixels are all alike (uniform)
// paints on pixels what its one pixel spread over the rectangle paints, and
// is drawn so, without smoothing a pixel at a time.
void DrawSmoothed(wxGraphicsContext& graphics, wxGraphicsBitmap const& drawn, wxSize const& size,
                  SRect const& rect, bool uniform) {
    cairo_t* const cairo = static_cast<cairo_t*>(graphics.GetNativeContext());
    cairo_surface_t* const surface = static_cast<cairo_surface_t*>(drawn.GetNativeBitmap());
    if (cairo == nullptr || surface == nullptr || size.x < 1 || size.y < 1) return;
    bool const onPixels = cairo_surface_get_type(cairo_get_target(cairo)) == CAIRO_SURFACE_TYPE_IMAGE;
    cairo_surface_t* pixel = nullptr;
    if (uniform && onPixels && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(surface);
        pixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        std::memcpy(cairo_image_surface_get_data(pixel), cairo_image_surface_get_data(surface), 4);
        cairo_surface_mark_dirty(pixel);
    }
    cairo_save(cairo);
    cairo_translate(cairo, rect.x, rect.y);
    cairo_scale(cairo, rect.width / size.x, rect.height / size.y);
    cairo_set_source_surface(cairo, pixel != nullptr ? pixel : surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), pixel != nullptr ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (onPixels) cairo_pattern_set_extend(cairo_get_source(cairo), pixel != nullptr ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_new_path(cairo);
    cairo_rectangle(cairo, 0, 0, size.x, size.y);
    cairo_fill(cairo);
    cairo_restore(cairo);
    if (pixel != nullptr) cairo_surface_destroy(pixel);
}

// Where the picture's pixels land on the device as DrawPicture draws them:
// stretched over rect, mirrored and turned about centre (a multiple of a
// quarter).
struct SPlacement {
    SPlacement(SRect const& into, SPoint const& about, double degrees, bool acrossX, bool acrossY, wxSize const& of)
        : rect(into), centre(about), cosine(std::round(std::cos(DegreeToRadian(degrees)))),
          sine(std::round(std::sin(DegreeToRadian(degrees)))), mirrorX(acrossX), mirrorY(acrossY), size(of) {}

    // The device rectangle a rectangle of the picture's pixels covers.
    SRect Place(wxRect const& pixels) const {
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
        for (int corner = 0; corner < 4; ++corner) {
            double const px = corner % 2 == 0 ? pixels.x : pixels.x + pixels.width;
            double const py = corner / 2 == 0 ? pixels.y : pixels.y + pixels.height;
            double dx = rect.x + px * rect.width / size.x - centre.x;
            double dy = rect.y + py * rect.height / size.y - centre.y;
            if (mirrorX) dx = -dx;
            if (mirrorY) dy = -dy;
            double const x = centre.x + dx * cosine - dy * sine;
            double const y = centre.y + dx * sine + dy * cosine;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        return SRect(left, top, right - left, bottom - top);
    }

    SRect rect;
    SPoint centre;
    double cosine;
    double sine;
    bool mirrorX;
    bool mirrorY;
    wxSize size;
};

// The half sides of the largest rectangle along the axes, centred on a
// rectangle of half sides a and b turned by the angle, that lies inside it.
void InscribedHalves(double a, double b, double radians, double& x, double& y) {
    double const c = std::fabs(std::cos(radians));
    double const s = std::fabs(std::sin(radians));
    // Its corners inside: x c + y s <= a and x s + y c <= b; the most x y
    // lies where one bound alone is met, or where both are.
    x = y = 0;
    auto const take = [&](double cx, double cy) {
        if (cx < 0 || cy < 0 || cx * c + cy * s > a * (1 + 1e-9) || cx * s + cy * c > b * (1 + 1e-9)) return;
        if (cx * cy > x * y) {
            x = cx;
            y = cy;
        }
    };
    if (c > 1e-12 && s > 1e-12) {
        take(a / (2 * c), a / (2 * s));
        take(b / (2 * s), b / (2 * c));
    }
    double const determinant = c * c - s * s;
    if (std::fabs(determinant) > 1e-12) take((a * c - b * s) / determinant, (b * c - a * s) / determinant);
    if (s <= 1e-12) take(a, b);
    if (c <= 1e-12) take(b, a);
}

// Whether the rectangle's sides lie between pixels.
bool IsWhole(SRect const& rect) {
    for (double const side : {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height})
        if (std::fabs(side - std::round(side)) > 1e-9) return false;
    return rect.width >= 1 && rect.height >= 1;
}

// The whole pixels inside the rectangle.
wxRect WholeInside(SRect const& rect) {
    int const left = static_cast<int>(std::ceil(rect.x));
    int const top = static_cast<int>(std::ceil(rect.y));
    int const right = static_cast<int>(std::floor(rect.x + rect.width));
    int const bottom = static_cast<int>(std::floor(rect.y + rect.height));
    return wxRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Whether the context draws onto pixels (a picture in memory), where each
// composition rounds to whole steps, and not onto a page.
bool DrawsOnPixels(wxDC& dc) {
    wxGraphicsContext* const graphics = dc.GetGraphicsContext();
    cairo_t* const cairo = graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    return cairo != nullptr && cairo_surface_get_type(cairo_get_target(cairo)) == CAIRO_SURFACE_TYPE_IMAGE;
}

} // namespace

CGraphicImage::CGraphicImage() {
    m_states |= GraphicStateEnabled | GraphicStateEditable;
}

CGraphicImage::CGraphicImage(SRect rect, wxBitmap const& bitmap) : CGraphicImage() {
    m_picture = CPicture::OfBitmap(bitmap);
    m_size = rect.GetSize();
    m_center = rect.GetCenter();
}

CGraphicImage::~CGraphicImage() = default;

void CGraphicImage::SetRotation(double degrees) {
    CGraphicElement::SetRotation(degrees);
    DropBuffers();
}

void CGraphicImage::SetMirror(AxisType axis, bool mirrored) {
    CGraphicElement::SetMirror(axis, mirrored);
    DropBuffers();
}

void CGraphicImage::SetColoured(bool coloured) {
    CGraphicElement::SetColoured(coloured);
    // Coloured and grey draw from the same levels.
    DropBuffers();
}

void CGraphicImage::SetBitmap(wxBitmap const& bitmap) {
    SetPicture(CPicture::OfBitmap(bitmap));
}

void CGraphicImage::SetPicture(PictureRef const& picture) {
    // Copied first: the argument may be the element's own.
    PictureRef kept = picture;
    m_picture = std::move(kept);
    DropBuffers();
}

wxSize CGraphicImage::GetPictureSize() const {
    return IsEmpty() ? wxSize() : m_picture->GetSize();
}

wxBitmap CGraphicImage::GetWholeBitmap() const {
    return IsEmpty() ? wxBitmap() : m_picture->GetBitmap();
}

void CGraphicImage::Clear() {
    m_picture.reset();
    m_filename.Clear();
    DropBuffers();
}

void CGraphicImage::FitToImage() {
    if (IsEmpty()) return;
    wxSize const size = m_picture->GetSize();
    SetSize(GetFittingSize(GetSize(), SSize(size.x, size.y)));
}

// ------------------------------------------------------------------ painting

void CGraphicImage::DropBuffers() {
    m_shown.DropBuffers();
}

SPictureAsk CGraphicImage::AskOf(SViewContext const& context) const {
    SPictureAsk ask;
    ask.rect = context.matrix * SRect(m_center, m_size);
    ask.twice = context.matrix * SRect(m_center, SSize(2 * m_size.width, 2 * m_size.height));
    ask.painter = context.owner;
    ask.printing = context.printing;
    ask.coloured = GetColoured();
    ask.mayGoOn = context.pass != nullptr && !context.printing;
    ask.units = context.units;
    return ask;
}

void CGraphicImage::NotePrinted(CMatrix const& matrix, CPrintedPictures& page) const {
    if (IsEmpty() || m_picture->IsDamaged() || !GetVisible()) return;
    SRect const rect = matrix * SRect(m_center, m_size);
    double const width = std::fabs(rect.width);
    double const height = std::fabs(rect.height);
    page.Note(m_picture->GetId(), m_picture->GetSize(), width, height,
              CPictureShown::AloneForm(*m_picture, width, height));
}

wxBitmap const* CGraphicImage::GetBuffer(void const* painter, bool printing) const {
    if (!m_picture) return nullptr;
    return m_shown.GetBuffer(*m_picture, painter, printing, GetColoured());
}

long long CGraphicImage::GetCopyCachePixelLimit() {
    return PictureCachePixels;
}

long long CGraphicImage::GetCopyCachePixels() {
    return Copies().GetPixels();
}

long long CGraphicImage::GetPictureCopyPixelLimit() {
    return PictureCopyPixels;
}

long long CGraphicImage::GetCopyPixelsOf(CPicture const& picture) {
    return Copies().GetCopyPixelsOf(picture.GetId());
}

void CGraphicImage::PaintTo(SViewContext const& context) {
    if (context.dc == nullptr) return;
    SBox box = context.matrix * GetRotatedBoundingBox();
    if (!IsEmpty() && !m_picture->IsDamaged()) DrawPicture(context, box.GetBoundingRect().GetCenter());
    context.dc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (context.viewTarget != ViewTargetEditor && context.viewTarget != ViewTargetEditorDesign) return;
    DrawPlaceholder(context, box);
}

bool CGraphicImage::GetPaintedArea(SViewContext const& context, SPaintedArea& area) {
    SBox const box = context.matrix * GetRotatedBoundingBox();
    SRect const bounds = box.GetBoundingRect();
    area = SPaintedArea();
    // The editor's outline, a pen's width about the box.
    area.painted = SRect(bounds.x - 2, bounds.y - 2, bounds.width + 4, bounds.height + 4);
    if (IsEmpty() || m_picture->IsDamaged()) {
        // No picture drawn: at most the editor's outline and prompt, of its
        // box and the pointer over it.
        area.look = {6,
                     IsEmpty() ? 1.0 : 0.0,
                     m_picture ? static_cast<double>(m_picture->GetId()) : 0.0,
                     m_center.x,
                     m_center.y,
                     m_size.width,
                     m_size.height,
                     m_rotation,
                     GetMirror(AxisTypeX) ? 1.0 : 0.0,
                     GetMirror(AxisTypeY) ? 1.0 : 0.0,
                     static_cast<double>(GetStates())};
        return true;
    }
    if (dynamic_cast<wxMemoryDC*>(context.dc) == nullptr) return true;
    if (context.units != GraphicUnitsMillimetres && context.units != GraphicUnitsPixels) return true;
    // Drawn into the rectangle of its size, mirrored and turned about the
    // centre of its box.
    SRect const unrounded = context.matrix * SRect(m_center, m_size);
    SPoint const centre = bounds.GetCenter();
    SPictureAsk const ask = AskOf(context);
    if (DrawsOnPixels(*context.dc)) {
        // Elements that look alike paint alike.
        area.alike = {2,
                      static_cast<double>(m_picture->GetId()),
                      GetColoured() ? 1.0 : 0.0,
                      m_rotation,
                      GetMirror(AxisTypeX) ? 1.0 : 0.0,
                      GetMirror(AxisTypeY) ? 1.0 : 0.0,
                      static_cast<double>(context.units),
                      unrounded.x,
                      unrounded.y,
                      unrounded.width,
                      unrounded.height,
                      centre.x,
                      centre.y,
                      m_scaleMargins.left,
                      m_scaleMargins.top,
                      m_scaleMargins.right,
                      m_scaleMargins.bottom};
        // What it paints on pixels: the same, and nothing of the picture
        // while it is decoded aside.
        area.look = area.alike;
        area.look.push_back(m_picture->IsDecodingAside() ? 1.0 : 0.0);
    }
    // A paint that may go on in a later one counts what decoding costs and
    // leaves the cover of what it has not decoded yet to that decoding.
    if (context.pass != nullptr && !context.printing) {
        if (m_picture->IsDecodingAside()) ++context.pass->waiting;
        area.decodes = m_shown.PaintDecodeCost(*m_picture, ask);
        // Its look changes as it paints where it leaves its picture to the
        // worker then.
        if (area.decodes > AsideDecodePixels) area.changesAsPainted = true;
        if (area.decodes > 0 && !m_picture->IsCoverKnown()) return true;
    }
    // What it draws has at least the least alpha of the picture's pixels
    // that it draws from: its levels and copies are means of its pixels.
    CPictureCover& cover = m_picture->GetCover(m_shown.LevelToPaint(*m_picture, ask));
    int const least = cover.GetLeastAlpha();
    // Covered whole where its sides lie along the device's axes, but for two
    // pixels along its edges: the picture is drawn into whole pixels and
    // turned about its centre, a pixel off at most. Turned otherwise, in the
    // largest rectangle along the axes inside it, two pixels in.
    SPoints const frame = box.GetFrame();
    for (int i = 0; i < 4; ++i) {
        SPoint const& a = frame.points[i];
        SPoint const& b = frame.points[i + 1];
        if (std::fabs(a.x - b.x) <= 1e-6 || std::fabs(a.y - b.y) <= 1e-6) continue;
        SRect const drawn = unrounded.RoundScreen();
        double const radians = DegreeToRadian(m_rotation);
        double x = 0, y = 0;
        InscribedHalves(drawn.width / 2, drawn.height / 2, radians, x, y);
        // Where its centre lands, mirrored and turned about the box's.
        double dx = drawn.GetCenter().x - centre.x;
        double dy = drawn.GetCenter().y - centre.y;
        if (GetMirror(AxisTypeY)) dx = -dx;
        if (GetMirror(AxisTypeX)) dy = -dy;
        SPoint const middle(centre.x + dx * std::cos(radians) - dy * std::sin(radians),
                            centre.y + dx * std::sin(radians) + dy * std::cos(radians));
        wxRect const inside = WholeInside(SRect(middle.x - x + 2, middle.y - y + 2, 2 * x - 4, 2 * y - 4));
        if (least > 0 && !inside.IsEmpty()) {
            SRect const covered(inside.x, inside.y, inside.width, inside.height);
            area.covers.push_back(SPaintedArea::SCover{least, {covered}});
        }
        return true;
    }
    if (bounds.width <= 4 || bounds.height <= 4) return true;
    SRect const inner(bounds.x + 2, bounds.y + 2, bounds.width - 4, bounds.height - 4);
    if (least == 255 || context.units != GraphicUnitsMillimetres) {
        if (least > 0) area.covers.push_back(SPaintedArea::SCover{least, {inner}});
        return true;
    }
    wxSize const size = m_picture->GetSize();
    SPlacement const placement(unrounded.RoundScreen(), centre, m_rotation, GetMirror(AxisTypeY), GetMirror(AxisTypeX),
                               size);
    // One colour everywhere, drawn into whole pixels: every element of that
    // colour paints each of them alike.
    unsigned char rgba[4];
    SRect const turned = placement.Place(wxRect(wxPoint(0, 0), size));
    IEffectDC* const effects = dynamic_cast<IEffectDC*>(context.dc);
    if (!area.alike.empty() && cover.IsUniform(rgba) && (effects == nullptr || !effects->GetAlphaMode()) &&
        IsWhole(turned)) {
        area.painted = turned;
        area.alike = {1, static_cast<double>(rgba[0]), static_cast<double>(rgba[1]), static_cast<double>(rgba[2]),
                      static_cast<double>(rgba[3]), GetColoured() ? 1.0 : 0.0};
        area.alikeAlpha = rgba[3];
        // Its copies and levels are all that one colour.
        area.alikeBeside = true;
    }
    // The cells of the finest grid whose cells are larger than what the
    // smoothing of the level drawn reaches: 8 pixels of the device, 4 of the
    // level a print may draw instead of a finer one.
    double const perPixel = std::min(placement.rect.width / size.x, placement.rect.height / size.y);
    int const coarsest = CPictureShown::PrintedStep(*m_picture, ask);
    int grid = cover.GetGridCount() - 1;
    for (int g = 0; g < cover.GetGridCount(); ++g) {
        int const side = cover.GetCellSide(g);
        if (side * perPixel >= 8 && side >= 4 * coarsest) {
            grid = g;
            break;
        }
    }
    wxRect const within = WholeInside(inner);
    for (SCoverBand const& band : cover.GetBands(grid)) {
        SPaintedArea::SCover covered{band.alpha, {}};
        for (wxRect const& cells : band.rects) {
            // Cells that meet land on whole pixels: no seam between them.
            SRect const placed = placement.Place(cells);
            int const left = static_cast<int>(std::lround(placed.x));
            int const top = static_cast<int>(std::lround(placed.y));
            int const right = static_cast<int>(std::lround(placed.x + placed.width));
            int const bottom = static_cast<int>(std::lround(placed.y + placed.height));
            wxRect const part = wxRect(left, top, right - left, bottom - top).Intersect(within);
            if (!part.IsEmpty()) covered.rects.push_back(SRect(part.x, part.y, part.width, part.height));
        }
        if (!covered.rects.empty()) area.covers.push_back(covered);
    }
    return true;
}

void CGraphicImage::DrawPicture(SViewContext const& context, SPoint const& centre) {
    std::unique_ptr<TEffectDC<wxDC, wxMemoryDC&>> effects;
    zuvo::P<TEffectGraphicsContext> graphics;
    bool smoothed = false;
    wxGraphicsContext* native = nullptr;
    SRect const rect = (context.matrix * SRect(m_center, m_size)).RoundScreen();
    SPictureAsk ask = AskOf(context);
    // Made ready once the picture has something to draw.
    ask.open = [&](SPictureDevice& device) {
        // Elements paint into memory contexts; another context gets no picture.
        wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(context.dc);
        if (memory == nullptr) return false;
        effects.reset(new TEffectDC<wxDC, wxMemoryDC&>(*memory));
        effects->SetGdiPlusMode(true);
        graphics = zuvo::newObj<TEffectGraphicsContext>(effects.get());
        graphics->m_bAlphaMode = effects->GetAlphaMode();
        native = graphics->GetGraphicsContext();
        // What lies above the element hides the rest of it.
        if (native != nullptr && context.shown != nullptr) native->Clip(*context.shown);
        wxGraphicsMatrix transform = graphics->GetTransform();
        if (transform.IsNull()) return false;
        // Mirrored about the centre first, then turned about it.
        wxGraphicsMatrix own = graphics->CreateMatrix(1, 0, 0, 1, 0, 0);
        for (wxGraphicsMatrix* matrix : {&transform, &own}) {
            matrix->Translate(centre.x, centre.y);
            if (std::fabs(m_rotation) > 0.001) matrix->Rotate(DegreeToRadian(m_rotation));
            matrix->Scale(GetMirror(AxisTypeY) ? -1 : 1, GetMirror(AxisTypeX) ? -1 : 1);
            matrix->Translate(-centre.x, -centre.y);
        }
        graphics->SetTransform(transform);
        // Smoothed through cairo from a form kept ready where there is one;
        // the alpha pass and the nine-part painter take bitmaps.
        wxGraphicsRenderer* const renderer = native != nullptr ? native->GetRenderer() : nullptr;
        smoothed = !graphics->m_bAlphaMode && renderer != nullptr &&
                   renderer == wxGraphicsRenderer::GetCairoRenderer() && context.units == GraphicUnitsMillimetres;
        device.native = native;
        device.renderer = renderer;
        device.smoothed = smoothed;
        device.own = own;
        device.dc = memory;
        device.shown = context.shown;
        return true;
    };
    SPictureDraw const what = m_shown.Choose(*m_picture, ask);
    if (what.aside) ++context.pass->waiting;
    if (!what.draws) return;
    if (smoothed) {
        DrawSmoothed(*native, what.drawn, what.size, what.target, what.uniform);
    } else if (what.bitmap.IsOk() && context.units == GraphicUnitsMillimetres) {
        graphics->DrawBitmap(what.bitmap, what.target.x, what.target.y, what.target.width, what.target.height);
    } else if (what.bitmap.IsOk() && context.units == GraphicUnitsPixels) {
        CImagePainter painter;
        painter.paintScaledMultipartImage(graphics.get(), rect, what.bitmap, m_scaleMargins);
    }
    effects->Flush();
}

} // namespace graphics
