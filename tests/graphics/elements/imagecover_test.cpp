#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <cairo-pdf.h>
#include <cairo.h>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/region.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/ImageTools.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/elements/PaintCover.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/render/Canvas.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/FakeSkin.h"
#include "graphics/render/ViewContext.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::CFakeSkin;
using graphicstest::CScopedSkin;
using graphicstest::Filled;
using graphicstest::NewImage;
using graphicstest::PhotoLike;
using graphicstest::Pixel;
using graphicstest::Quadrants;
using graphicstest::SaveOutput;

namespace {

// ------------------------------------------------------------------ turning and mirroring

TEST(ImagePainting, RotationAndMirrorsTurnThePictureAboutItsCentre) {
    struct SCase {
        char const* name;
        double rotation;
        bool mirrorX;
        bool mirrorY;
        // Top left, top right, bottom left, bottom right.
        char const* quadrants[4];
    };
    SCase const cases[] = {
        {"plain", 0, false, false, {"255,0,0", "0,255,0", "0,0,255", "255,255,0"}},
        {"mirror-x", 0, true, false, {"0,0,255", "255,255,0", "255,0,0", "0,255,0"}},
        {"mirror-y", 0, false, true, {"0,255,0", "255,0,0", "255,255,0", "0,0,255"}},
        {"both mirrors", 0, true, true, {"255,255,0", "0,0,255", "0,255,0", "255,0,0"}},
        {"rotation 90", 90, false, false, {"0,0,255", "255,0,0", "255,255,0", "0,255,0"}},
        // Flipped top to bottom, then turned a quarter clockwise.
        {"rotation 90 mirror-x", 90, true, false, {"255,0,0", "0,0,255", "0,255,0", "255,255,0"}},
    };
    for (SCase const& c : cases) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(30, 30, 40, 40), Quadrants(40, 40));
        image->SetRotation(c.rotation);
        image->SetMirror(AxisTypeX, c.mirrorX);
        image->SetMirror(AxisTypeY, c.mirrorY);
        CCanvas canvas(100, 100);
        image->PaintTo(canvas.Context());
        wxImage painted = canvas.Image();
        SaveOutput(painted, std::string("turned-") + c.name);
        EXPECT_EQ(c.quadrants[0], Pixel(painted, 40, 40)) << c.name;
        EXPECT_EQ(c.quadrants[1], Pixel(painted, 60, 40)) << c.name;
        EXPECT_EQ(c.quadrants[2], Pixel(painted, 40, 60)) << c.name;
        EXPECT_EQ(c.quadrants[3], Pixel(painted, 60, 60)) << c.name;
        EXPECT_EQ("255,255,255", Pixel(painted, 20, 50)) << c.name;
    }
}

TEST(ImagePainting, PixelUnitsDrawThroughTheNinePartPainter) {
    // A black frame of 2 pixels around white, stretched to 40 × 40 pixels.
    wxImage picture(10, 10, false);
    picture.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 0);
    picture.SetRGB(wxRect(2, 2, 6, 6), 255, 255, 255);
    zuvo::P<CGraphicImage> image = NewImage(SRect(10, 10, 39, 39), wxBitmap(picture));
    image->SetScaleMargins(SMargins(2, 2, 2, 2));
    CCanvas canvas(60, 60);
    canvas.dc().SetBackground(wxBrush(wxColour(255, 0, 0)));
    canvas.dc().Clear();
    SViewContext context = canvas.Context();
    context.units = GraphicUnitsPixels;
    image->PaintTo(context);
    wxImage pixels = canvas.Image();
    EXPECT_EQ("0,0,0", Pixel(pixels, 11, 30));
    EXPECT_EQ("255,255,255", Pixel(pixels, 20, 30));
    // Millimetres stretch the frame with the rest.
    CCanvas other(60, 60);
    image->PaintTo(other.Context());
    EXPECT_EQ("0,0,0", Pixel(other.Image(), 15, 30));
    // Any other setting draws no picture.
    CCanvas none(60, 60);
    context = none.Context();
    context.units = static_cast<GraphicUnits>(7);
    image->PaintTo(context);
    EXPECT_EQ("255,255,255", Pixel(none.Image(), 30, 30));
}

TEST(ImagePainting, InAnAlphaPassThePictureIsItsCoverage) {
    zuvo::P<CGraphicImage> image = NewImage(SRect(10, 10, 20, 20), Filled(20, 20, wxColour(0, 0, 90)));
    wxBitmap mask(40, 40, 24);
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(mask);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetAlphaMode(true);
        image->PaintTo(SViewContext(&dc, nullptr));
        dc.SelectObject(wxNullBitmap);
    }
    wxImage pixels = mask.ConvertToImage();
    EXPECT_EQ("255,255,255", Pixel(pixels, 20, 20));
    EXPECT_EQ("0,0,0", Pixel(pixels, 5, 5));
}

// Where an element paints, for a painter to leave out what the part drawn
// does not show: its turned box and a margin for the editor's outline;
// covered but for two pixels along its edges where it lies along the
// device's axes: in millimetres by the cells of its picture (a grid of
// cells of 4 pixels, each 16 x 8 pixels of the device here), each area of
// cells with the least alpha it has, less the cells within a cell of one
// of less alpha; in pixels by its least alpha. Onto pixels, alike with the
// elements of its look, or of its colour for a picture of one colour.
TEST(ImagePainting, APictureAlongTheAxesCoversWhatItsCellsCover) {
    wxImage uniform(20, 20, false);
    uniform.SetRGB(wxRect(0, 0, 20, 20), 200, 30, 30);
    uniform.SetAlpha();
    std::memset(uniform.GetAlpha(), 200, 400);
    wxImage lighter = uniform.Copy();
    lighter.SetAlpha(3, 4, 102);
    wxImage clear = uniform.Copy();
    clear.SetAlpha(7, 7, 0);
    wxImage clearCorner = uniform.Copy();
    clearCorner.SetAlpha(2, 2, 0);
    // Device pixels: the element's box (20, 40) to (100, 80), and within it
    // but for two pixels; the picture is drawn over whole pixels, from (20,
    // 40) to (101, 81).
    wxRect const inset(22, 42, 76, 36);
    auto const less = [&inset](wxRect const& hole) {
        wxRegion region(inset);
        region.Subtract(hole);
        return region;
    };
    struct SCase {
        char const* name;
        wxBitmap bitmap;
        double rotation;
        bool mirrored;
        GraphicUnits units;
        std::vector<std::pair<int, wxRegion>> covers;
        double alike;
    } const cases[] = {
        {"opaque", Filled(20, 20, *wxRED), 0, false, GraphicUnitsMillimetres, {{255, wxRegion(inset)}}, 2},
        {"a quarter turned", Filled(20, 20, *wxRED), 90, false, GraphicUnitsMillimetres,
         {{255, wxRegion(42, 22, 36, 76)}},
         2},
        {"turned 30 degrees", Filled(20, 20, *wxRED), 30, false, GraphicUnitsMillimetres,
         {{255, wxRegion(42, 51, 36, 19)}}, 2},
        {"turned 30 degrees, half clear", wxBitmap(clear), 30, true, GraphicUnitsMillimetres, {}, 2},
        {"one colour", wxBitmap(uniform), 0, false, GraphicUnitsMillimetres, {{200, wxRegion(inset)}}, 1},
        {"one pixel lighter", wxBitmap(lighter), 0, false, GraphicUnitsMillimetres,
         {{200, less(wxRect(20, 40, 32, 25))}, {102, wxRegion(inset)}}, 2},
        {"a clear pixel", wxBitmap(clear), 0, false, GraphicUnitsMillimetres, {{200, less(wxRect(20, 40, 49, 25))}}, 2},
        {"a clear pixel mirrored", wxBitmap(clearCorner), 0, true, GraphicUnitsMillimetres,
         {{200, less(wxRect(68, 40, 32, 16))}}, 2},
        {"a clear pixel in pixels", wxBitmap(clear), 0, false, GraphicUnitsPixels, {}, 2},
        {"one pixel lighter in pixels", wxBitmap(lighter), 0, false, GraphicUnitsPixels, {{102, wxRegion(inset)}}, 2},
        {"empty", wxNullBitmap, 0, false, GraphicUnitsMillimetres, {}, 0},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>(SRect(10, 20, 40, 20), c.bitmap);
        image->SetRotation(c.rotation);
        image->SetMirror(AxisTypeY, c.mirrored);
        CCanvas canvas(200, 200);
        SViewContext context = canvas.Context(Scale(2, 2));
        context.units = c.units;
        SPaintedArea area;
        ASSERT_TRUE(image->GetPaintedArea(context, area));
        SRect const box = (context.matrix * image->GetRotatedBoundingBox()).GetBoundingRect();
        EXPECT_TRUE(area.painted.Contains(box));
        ASSERT_EQ(c.covers.size(), area.covers.size());
        for (size_t n = 0; n < c.covers.size(); ++n) {
            EXPECT_EQ(c.covers[n].first, area.covers[n].alpha) << n;
            wxRegion covered;
            for (SRect const& rect : area.covers[n].rects)
                covered.Union(wxRect(wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height)));
            wxRect const box = covered.GetBox();
            EXPECT_TRUE(covered.IsEqual(c.covers[n].second))
                << n << ": " << box.x << "," << box.y << " " << box.width << "x" << box.height;
        }
        EXPECT_EQ(c.alike, area.alike.empty() ? 0 : area.alike.front());
        // Only one colour paints alike whatever is drawn between.
        EXPECT_EQ(c.alike == 1, area.alikeBeside);
    }
    // On a page (printing): no two look alike.
    wxBitmap page(10, 10, 24);
    zuvo::P<CGraphicImage> image = zuvo::newObj<CGraphicImage>(SRect(10, 20, 40, 20), wxBitmap(uniform));
    CCanvas canvas(200, 200);
    cairo_surface_t* const pdf = cairo_pdf_surface_create_for_stream(nullptr, nullptr, 200, 200);
    cairo_t* const cairo = cairo_create(pdf);
    {
        wxMemoryDC dc(page);
        dc.SetGraphicsContext(wxGraphicsContext::CreateFromNative(cairo));
        SViewContext context(&dc, nullptr);
        context.matrix = Scale(2, 2);
        SPaintedArea area;
        ASSERT_TRUE(image->GetPaintedArea(context, area));
        EXPECT_TRUE(area.alike.empty());
        ASSERT_EQ(1u, area.covers.size());
        EXPECT_EQ(200, area.covers[0].alpha);
        dc.SetGraphicsContext(nullptr);
        dc.SelectObject(wxNullBitmap);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(pdf);
}

// A picture turned otherwise than by a quarter covers, with its least alpha,
// the largest rectangle along the axes inside it, two pixels in: what it
// paints there is its own colour alone, whatever lies beneath; the
// rectangle takes about what such a rectangle may take of it.
TEST(ImagePainting, APictureTurnedByAnyAngleCoversTheRectangleAlongTheAxesInsideIt) {
    for (double rotation : {7.0, 30.0, 45.0, 60.0, 135.0, 200.0, 313.0}) {
        for (bool mirrored : {false, true}) {
            for (SRect const& rect : {SRect(20, 25, 60, 30), SRect(30, 20, 25, 50), SRect(25, 25, 41, 41)}) {
                SCOPED_TRACE(std::to_string(rotation) + (mirrored ? " mirrored " : " ") +
                             std::to_string(rect.width) + "x" + std::to_string(rect.height));
                zuvo::P<CGraphicImage> image = NewImage(rect, Filled(20, 20, *wxRED));
                image->SetRotation(rotation);
                image->SetMirror(AxisTypeY, mirrored);
                CCanvas canvas(250, 250);
                canvas.dc().SetBackground(*wxBLUE_BRUSH);
                canvas.dc().Clear();
                SViewContext context = canvas.Context(Scale(2, 2));
                SPaintedArea area;
                ASSERT_TRUE(image->GetPaintedArea(context, area));
                ASSERT_EQ(1u, area.covers.size());
                EXPECT_EQ(255, area.covers[0].alpha);
                ASSERT_EQ(1u, area.covers[0].rects.size());
                SRect const covered = area.covers[0].rects[0];
                image->PaintTo(context);
                wxImage const painted = canvas.Image();
                int off = 0;
                for (int y = static_cast<int>(covered.y); y < covered.y + covered.height; ++y)
                    for (int x = static_cast<int>(covered.x); x < covered.x + covered.width; ++x)
                        if (Pixel(painted, x, y) != "255,0,0") ++off;
                EXPECT_EQ(0, off);
                // The largest such rectangle of the element's device size
                // (w, h) turned by a, two pixels in (and a pixel for the
                // whole pixels on each side).
                double const a = DegreeToRadian(rotation);
                double const c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
                double const w = 2 * rect.width, h = 2 * rect.height;
                double bw = 0, bh = 0;
                if (std::min(w, h) <= 2 * s * c * std::max(w, h) || std::fabs(s - c) < 1e-9) {
                    double const x = std::min(w, h) / 2;
                    bw = w >= h ? x / s : x / c;
                    bh = w >= h ? x / c : x / s;
                } else {
                    bw = (w * c - h * s) / (c * c - s * s);
                    bh = (h * c - w * s) / (c * c - s * s);
                }
                EXPECT_GE(covered.width, bw - 6);
                EXPECT_GE(covered.height, bh - 6);
                EXPECT_LE(covered.width * covered.height, bw * bh);
            }
        }
    }
}

// A picture of one colour with alpha is drawn from its one pixel spread over
// the element, not smoothed a pixel at a time: what it paints is what the
// smoothing paints. Beside the same picture with one pixel (at its top left
// corner) a step more opaque, which is smoothed, turned by several angles,
// mirrored and grey, at several zooms, over a photo: the same everywhere but
// near where that pixel lands.
TEST(ImagePainting, APictureOfOneColourPaintsWhatSmoothingItPaints) {
    wxImage one(32, 32, false);
    one.SetRGB(wxRect(0, 0, 32, 32), 200, 30, 30);
    one.SetAlpha();
    std::memset(one.GetAlpha(), 64, size_t(32) * 32);
    wxImage almost = one.Copy();
    almost.SetAlpha(0, 0, 65);
    wxBitmap const uniform(one);
    wxBitmap const smoothed(almost);
    for (double zoom : {1.0, 3.0, 7.0}) {
        for (double rotation : {0.0, 7.0, 30.0, 200.0}) {
            for (int look = 0; look < 3; ++look) {
                SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(rotation) + " " + std::to_string(look));
                wxImage painted[2];
                SPoint corner;
                for (int which = 0; which < 2; ++which) {
                    zuvo::P<CGraphicImage> image = NewImage(SRect(8, 6, 30, 22), which == 0 ? uniform : smoothed);
                    image->SetRotation(rotation);
                    image->SetMirror(AxisTypeY, look == 1);
                    image->SetColoured(look != 2);
                    CCanvas canvas(400, 320);
                    wxBitmap const under(PhotoLike(400, 320));
                    canvas.dc().DrawBitmap(under, 0, 0);
                    SViewContext context = canvas.Context(Scale(zoom, zoom));
                    image->PaintTo(context);
                    painted[which] = canvas.Image();
                    // Where the picture's top left corner lands.
                    SRect const rect = (context.matrix * SRect(image->GetCenter(), image->GetSize())).RoundScreen();
                    SPoint const centre = (context.matrix * image->GetRotatedBoundingBox()).GetBoundingRect().GetCenter();
                    double dx = rect.x - centre.x;
                    double const dy = rect.y - centre.y;
                    if (look == 1) dx = -dx;
                    double const a = DegreeToRadian(rotation);
                    corner = SPoint(centre.x + dx * std::cos(a) - dy * std::sin(a),
                                    centre.y + dx * std::sin(a) + dy * std::cos(a));
                }
                double const reach = 3 * zoom * 30 / 32 + 3;
                int differing = 0;
                for (int y = 0; y < 320; ++y)
                    for (int x = 0; x < 400; ++x)
                        if (std::hypot(x - corner.x, y - corner.y) > reach &&
                            Pixel(painted[0], x, y) != Pixel(painted[1], x, y))
                            ++differing;
                EXPECT_EQ(0, differing);
            }
        }
    }
}

// Paints the page through its document, which leaves out what the part
// drawn does not show, what pictures above hide and what repeats what lies
// straight above it, and each of its pictures in order, at several zooms,
// whole and in a part of the device; and how far apart the two come out:
// the pixels off by more than `close` and the most any is off.
struct SLeftOut {
    int differing = 0;
    int most = 0;
    // Of the items, those the document left out in the last paint.
    int leftOut = 0;
};

SLeftOut PaintedBothWays(CGraphicDocument& page, std::vector<zuvo::P<CGraphicImage>> const& images,
                         std::string const& name, double zoom, bool part, int close) {
    CCanvas whole(300, 260);
    CCanvas each(300, 260);
    if (part) {
        whole.dc().SetClippingRegion(40, 30, 150, 120);
        each.dc().SetClippingRegion(40, 30, 150, 120);
    }
    // One painter: both draw the same copies.
    int const painter = 0;
    SViewContext byPageContext = whole.Context(Scale(zoom, zoom));
    SViewContext byEachContext = each.Context(Scale(zoom, zoom));
    byPageContext.owner = byEachContext.owner = &painter;
    page.PaintTo(byPageContext);
    for (auto const& image : images) image->PaintTo(byEachContext);
    SLeftOut result;
    // What the document leaves out, as it finds it.
    wxRect drawn;
    whole.dc().GetClippingBox(drawn);
    CPaintCover cover(drawn);
    for (size_t i = images.size(); i-- > 0;) {
        SPaintedArea area;
        std::unique_ptr<wxRegion> shown;
        if (images[i]->GetPaintedArea(byPageContext, area) && !cover.Add(area, shown)) ++result.leftOut;
    }
    whole.dc().DestroyClippingRegion();
    each.dc().DestroyClippingRegion();
    wxImage const byPage = whole.Image();
    wxImage const byEach = each.Image();
    SaveOutput(byPage, name + "-" + std::to_string(static_cast<int>(zoom)) + (part ? "-part" : ""));
    for (size_t i = 0; i < size_t(300) * 260 * 3; i += 3) {
        int difference = 0;
        for (size_t c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(byPage.GetData()[i + c] - byEach.GetData()[i + c]));
        if (difference > close) ++result.differing;
        result.most = std::max(result.most, difference);
    }
    std::printf("%s, zoom %g%s: %d of %zu pictures left out, %d pixels differ, by %d at most\n", name.c_str(), zoom,
                part ? " in part" : "", result.leftOut, images.size(), result.differing, result.most);
    return result;
}

// A page of many overlapping pictures shows what painting every one of them
// in order shows: turned, mirrored, with alpha, grey, at several zooms and in
// a part of the device, where opaque pictures hide others or a stack of
// half-clear ones does.
TEST(ImagePainting, LeavingOutWhatIsHiddenShowsWhatPaintingEveryPictureShows) {
    wxImage withAlpha = PhotoLike(300, 200);
    withAlpha.SetAlpha();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) withAlpha.SetAlpha(x, y, static_cast<unsigned char>((x + y) % 256));
    wxBitmap const pictures[] = {Quadrants(40, 40), wxBitmap(PhotoLike(600, 400)), Filled(30, 30, *wxBLUE),
                                 wxBitmap(withAlpha)};
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    std::vector<zuvo::P<CGraphicImage>> images;
    for (int n = 0; n < 60; ++n) {
        zuvo::P<CGraphicImage> image = NewImage(
            SRect(5 + (n * 7) % 60, 5 + (n * 11) % 50, 20 + (n * 3) % 30, 15 + (n * 5) % 25), pictures[n % 4]);
        if (n % 5 == 1) image->SetRotation(90);
        if (n % 7 == 2) image->SetRotation(30);
        if (n % 6 == 3) image->SetMirror(AxisTypeX, true);
        if (n % 9 == 4) image->SetColoured(false);
        page->Add(image.get());
        images.push_back(image);
    }
    wxImage halfClear = PhotoLike(200, 150);
    halfClear.SetAlpha();
    std::memset(halfClear.GetAlpha(), 200, size_t(200) * 150);
    wxBitmap const layer(halfClear);
    for (int n = 0; n < 12; ++n) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(10 + n, 10, 40, 30), layer);
        page->Add(image.get());
        images.push_back(image);
    }
    for (double zoom : {1.0, 3.0, 6.0}) {
        for (bool part : {false, true}) {
            // The same but at the smoothed edges of turned pictures that
            // show in part (cairo smooths them a little otherwise within a
            // clip): some dozens of pixels, each close.
            SLeftOut const found = PaintedBothWays(*page, images, "left-out", zoom, part, 3);
            EXPECT_LE(found.differing, 150) << zoom << (part ? " in part" : "");
            EXPECT_LE(found.most, 16) << zoom << (part ? " in part" : "");
            EXPECT_GT(found.leftOut, 0) << zoom << (part ? " in part" : "");
        }
    }
}

// The same where half-clear pictures with a clear pixel in the middle cover
// what lies beneath them but about that pixel, and where stacks of pictures
// nearly clear everywhere repeat what lies above them: a picture of one
// colour at many sizes, a photo again and again in one place, mirrored.
// What lies beneath them (and what the clear pixels let through) still
// shows: such a stack keeps a trace of it however deep. The same to a step
// where none is turned; turned by a quarter, within what the smoothing of
// their edges in a part shown gives.
TEST(ImagePainting, LeavingOutWhatIsCoveredOrRepeatedShowsWhatPaintingEveryPictureShows) {
    wxBitmap const beneath[] = {Quadrants(40, 40), wxBitmap(PhotoLike(120, 90)), Filled(30, 30, *wxBLACK)};
    wxImage clearPixel = PhotoLike(64, 48);
    clearPixel.SetAlpha();
    std::memset(clearPixel.GetAlpha(), 200, size_t(64) * 48);
    clearPixel.SetAlpha(32, 24, 0);
    // Its clear pixel at a corner of cells, whose smoothing reaches into
    // the cells beside it.
    wxImage clearCorner = clearPixel.Copy();
    clearCorner.SetAlpha(32, 24, 200);
    clearCorner.SetAlpha(31, 23, 0);
    wxImage tint(32, 32, false);
    tint.SetRGB(wxRect(0, 0, 32, 32), 240, 240, 250);
    tint.SetAlpha();
    std::memset(tint.GetAlpha(), 8, size_t(32) * 32);
    wxImage faint = PhotoLike(80, 60);
    faint.SetAlpha();
    std::memset(faint.GetAlpha(), 8, size_t(80) * 60);
    wxBitmap const clearPixelPicture(clearPixel);
    wxBitmap const clearCornerPicture(clearCorner);
    wxBitmap const tintPicture(tint);
    wxBitmap const faintPicture(faint);
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "along the axes");
        zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
        std::vector<zuvo::P<CGraphicImage>> images;
        auto const add = [&](zuvo::P<CGraphicImage> const& image) {
            page->Add(image.get());
            images.push_back(image);
        };
        for (int n = 0; n < 12; ++n)
            add(NewImage(SRect(2 + (n * 7) % 40, 2 + (n * 11) % 30, 15 + (n * 3) % 20, 10 + (n * 5) % 15),
                         beneath[n % 3]));
        for (int n = 0; n < 40; ++n) {
            zuvo::P<CGraphicImage> image =
                NewImage(SRect(5 + n % 7, 4 + n % 5, 30 + n % 9, 24 + n % 6), clearPixelPicture);
            if (turned && n % 4 == 1) image->SetRotation(90);
            if (n % 5 == 2) image->SetMirror(AxisTypeY, true);
            if (n % 6 == 3) image->SetColoured(false);
            add(image);
        }
        add(NewImage(SRect(38, 28, 20, 15), Filled(20, 20, *wxBLACK)));
        for (int n = 0; n < 12; ++n) add(NewImage(SRect(38.2, 28.3, 19.4, 14.6), clearCornerPicture));
        for (int n = 0; n < 300; ++n)
            add(NewImage(SRect(20 + n % 5, 15 + n % 3, 10 + n % 17, 8 + n % 13), tintPicture));
        for (int n = 0; n < 300; ++n) {
            zuvo::P<CGraphicImage> image = NewImage(SRect(8.3, 26.1, 21.7, 13.4), faintPicture);
            image->SetMirror(AxisTypeY, true);
            if (turned) image->SetRotation(270);
            add(image);
        }
        for (double zoom : {1.0, 3.0, 6.0}) {
            for (bool part : {false, true}) {
                SLeftOut const found =
                    PaintedBothWays(*page, images, turned ? "turned" : "along", zoom, part, turned ? 3 : 1);
                EXPECT_LE(found.differing, turned ? 150 : 0) << zoom << (part ? " in part" : "");
                EXPECT_LE(found.most, 16) << zoom << (part ? " in part" : "");
                EXPECT_GE(found.leftOut, 45) << zoom << (part ? " in part" : "");
            }
        }
    }
}

// The same where pictures of many sizes are turned by angles of their own:
// opaque photos and half-clear ones hide what lies beneath them in the
// rectangles along the axes inside them, nearly clear ones of one colour
// and photos nearly clear stack over them, mirrored and grey among them.
// Within what the smoothing of turned edges in a part shown gives.
TEST(ImagePainting, LeavingOutBeneathPicturesTurnedByAnyAngleShowsWhatPaintingEveryPictureShows) {
    wxImage halfClear = PhotoLike(90, 60);
    halfClear.SetAlpha();
    std::memset(halfClear.GetAlpha(), 200, size_t(90) * 60);
    wxImage tint(32, 32, false);
    tint.SetRGB(wxRect(0, 0, 32, 32), 240, 240, 250);
    tint.SetAlpha();
    std::memset(tint.GetAlpha(), 8, size_t(32) * 32);
    wxImage faint = PhotoLike(80, 60);
    faint.SetAlpha();
    std::memset(faint.GetAlpha(), 8, size_t(80) * 60);
    wxBitmap const pictures[] = {wxBitmap(PhotoLike(120, 90)), Quadrants(40, 40), wxBitmap(halfClear),
                                 wxBitmap(tint), wxBitmap(faint)};
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    std::vector<zuvo::P<CGraphicImage>> images;
    // Small pictures beneath, then large opaque and half-clear ones, then
    // nearly clear ones.
    for (int n = 0; n < 160; ++n) {
        SRect const rect = n < 30 ? SRect(14 + (n * 7) % 25, 12 + (n * 11) % 18, 5 + n % 7, 4 + n % 5)
                                  : SRect(4 + (n * 7) % 40, 3 + (n * 11) % 30, 22 + (n * 3) % 29, 19 + (n * 5) % 23);
        zuvo::P<CGraphicImage> image = NewImage(rect, pictures[n < 45 ? n % 3 : 3 + n % 2]);
        image->SetRotation(7 + 0.37 * n * 9);
        if (n % 5 == 2) image->SetMirror(AxisTypeY, true);
        if (n % 7 == 3) image->SetMirror(AxisTypeX, true);
        if (n % 6 == 1) image->SetColoured(false);
        page->Add(image.get());
        images.push_back(image);
    }
    for (double zoom : {1.0, 3.0, 6.0}) {
        for (bool part : {false, true}) {
            SLeftOut const found = PaintedBothWays(*page, images, "any-angle", zoom, part, 3);
            EXPECT_LE(found.differing, 150) << zoom << (part ? " in part" : "");
            EXPECT_LE(found.most, 16) << zoom << (part ? " in part" : "");
            EXPECT_GT(found.leftOut, 0) << zoom << (part ? " in part" : "");
        }
    }
}

} // namespace
