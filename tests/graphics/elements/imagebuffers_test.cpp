#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicImage.h"
#include "graphics/elements/ImageTools.h"
#include "graphics/elements/ModelFakes.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/geometry/Units.h"
#include "graphics/pictures/Picture.h"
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

// ------------------------------------------------------------------ buffers

TEST(ImageBuffers, APictureFarLargerThanItsAreaIsDrawnFromABufferOfTwiceThatSize) {
    // 100 × 75 mm at 2 pixels per mm: 200 × 150 device pixels.
    zuvo::P<CGraphicImage> image = NewImage(SRect(10, 7.5, 100, 75), Filled(4000, 3000, wxColour(200, 30, 30)));
    CCanvas canvas(300, 230);
    SViewContext context = canvas.Context(Scale(2, 2));
    image->PaintTo(context);
    EXPECT_EQ(1, image->GetBufferBuildCount());
    wxBitmap const* buffer = image->GetBuffer(&canvas, false);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(400, buffer->GetWidth());
    EXPECT_EQ(300, buffer->GetHeight());
    // Painting again at the same zoom builds nothing.
    image->PaintTo(context);
    EXPECT_EQ(1, image->GetBufferBuildCount());
    wxImage painted = canvas.Image();
    SaveOutput(painted, "buffer-at-zoom-2");
    EXPECT_EQ("200,30,30", Pixel(painted, 120, 90));
    EXPECT_EQ("255,255,255", Pixel(painted, 10, 90));
    // 250 × 187.5 pixels: a 500 × 375 buffer takes the place of the other.
    context.matrix = Scale(2.5, 2.5);
    image->PaintTo(context);
    EXPECT_EQ(2, image->GetBufferBuildCount());
    buffer = image->GetBuffer(&canvas, false);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(500, buffer->GetWidth());
    EXPECT_EQ(375, buffer->GetHeight());
}

TEST(ImageBuffers, APictureLessThanTwiceItsAreaIsDrawnDirectly) {
    struct SCase {
        int width;
        int height;
        bool buffered;
    };
    // 200 × 150 pixels covered, twice that is 400 × 300.
    for (SCase c : {SCase{300, 200, false}, SCase{500, 100, true}, SCase{100, 400, true}, SCase{399, 299, false},
                    SCase{400, 299, true}}) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(10, 7.5, 100, 75), Filled(c.width, c.height, *wxBLUE));
        CCanvas canvas(250, 180);
        image->PaintTo(canvas.Context(Scale(2, 2)));
        EXPECT_EQ(c.buffered ? 1 : 0, image->GetBufferBuildCount()) << c.width << "x" << c.height;
        EXPECT_EQ(c.buffered, image->GetBuffer(&canvas, false) != nullptr);
        EXPECT_EQ("0,0,255", Pixel(canvas.Image(), 120, 90)) << c.width << "x" << c.height;
    }
}

TEST(ImageBuffers, ScreenAndPrintingKeepBuffersOfTheirOwn) {
    zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 50, 50), Filled(1000, 1000, *wxRED));
    CCanvas canvas(120, 120);
    SViewContext screen = canvas.Context();
    SViewContext printing = screen;
    printing.printing = true;
    SViewContext otherView = screen;
    int otherOwner = 0;
    otherView.owner = &otherOwner;
    image->PaintTo(screen);
    image->PaintTo(printing);
    image->PaintTo(otherView);
    image->PaintTo(screen);
    EXPECT_EQ(3, image->GetBufferBuildCount());
    EXPECT_NE(nullptr, image->GetBuffer(&canvas, false));
    EXPECT_NE(nullptr, image->GetBuffer(&canvas, true));
    EXPECT_NE(nullptr, image->GetBuffer(&otherOwner, false));
    EXPECT_NE(image->GetBuffer(&canvas, false), image->GetBuffer(&canvas, true));
}

TEST(ImageBuffers, ChangingTheLookDropsTheBuffers) {
    auto painted = [](std::function<void(CGraphicImage&)> change) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 50, 50), Filled(1000, 1000, *wxRED));
        CCanvas canvas(60, 60);
        image->PaintTo(canvas.Context());
        change(*image);
        return image->GetBuffer(&canvas, false) != nullptr;
    };
    EXPECT_TRUE(painted([](CGraphicImage&) {}));
    EXPECT_FALSE(painted([](CGraphicImage& i) { i.SetRotation(90); }));
    EXPECT_FALSE(painted([](CGraphicImage& i) { i.SetMirror(AxisTypeX, true); }));
    EXPECT_FALSE(painted([](CGraphicImage& i) { i.SetColoured(false); }));
    EXPECT_FALSE(painted([](CGraphicImage& i) { i.SetBitmap(Filled(2, 2, *wxBLUE)); }));
    // Size and position need no invalidation: the size check catches them.
    EXPECT_TRUE(painted([](CGraphicImage& i) { i.SetSize(SSize(10, 10)); }));
}

TEST(ImageBuffers, AnImageThatIsNotColouredIsGreyOnBothPaths) {
    for (int size : {1000, 20}) {
        zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 50, 50), Filled(size, size, wxColour(255, 0, 0)));
        image->SetColoured(false);
        CCanvas canvas(60, 60);
        image->PaintTo(canvas.Context());
        EXPECT_EQ(size == 1000 ? 1 : 0, image->GetBufferBuildCount());
        EXPECT_EQ("76,76,76", Pixel(canvas.Image(), 25, 25)) << size;
    }
}
// The mean difference of one channel between the painted area and the
// reference, and the share of channels off by more than 40 (edges a pixel
// apart), a margin of 3 pixels at the edges left out.
void Compare(wxImage const& painted, wxImage const& reference, double& mean, double& far) {
    long long sum = 0;
    long long count = 0;
    long long farCount = 0;
    for (int y = 3; y < reference.GetHeight() - 3; ++y) {
        for (int x = 3; x < reference.GetWidth() - 3; ++x) {
            int d[3] = {painted.GetRed(x, y) - reference.GetRed(x, y), painted.GetGreen(x, y) - reference.GetGreen(x, y),
                        painted.GetBlue(x, y) - reference.GetBlue(x, y)};
            for (int v : d) {
                sum += std::abs(v);
                if (std::abs(v) > 40) ++farCount;
                ++count;
            }
        }
    }
    mean = static_cast<double>(sum) / static_cast<double>(count);
    far = static_cast<double>(farCount) / static_cast<double>(count);
}

TEST(ImageBuffers, EachZoomStepPaintsThePictureTheFullBitmapScaledWouldShow) {
    // 100 × 75 mm; the zooms give small copies and areas drawn from halved levels.
    for (wxSize size : {wxSize(2400, 1800), wxSize(2401, 1799)}) {
        wxImage const photo = PhotoLike(size.x, size.y);
        zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 100, 75), wxBitmap(photo));
        CCanvas canvas(620, 470);
        int builds = 0;
        for (double zoom : {2.0, 6.0, 4.5, 3.0, 6.0, 2.0, 4.5}) {
            SViewContext context = canvas.Context(Scale(zoom, zoom));
            canvas.dc().Clear();
            image->PaintTo(context);
            int const width = static_cast<int>(std::lround(100 * zoom));
            int const height = static_cast<int>(std::lround(75 * zoom));
            wxImage const reference = photo.Scale(width, height, wxIMAGE_QUALITY_HIGH);
            double mean = 0;
            double far = 0;
            Compare(canvas.Image(), reference, mean, far);
            EXPECT_LT(mean, 3.0) << size.x << " at " << zoom;
            EXPECT_LT(far, 0.03) << size.x << " at " << zoom;
            // Once more at the same zoom: nothing new is made.
            builds = image->GetBufferBuildCount();
            image->PaintTo(context);
            EXPECT_EQ(builds, image->GetBufferBuildCount()) << zoom;
        }
        // The small copies (zoom 2 and 3: 400 × 300 and 600 × 450) are made
        // once while the cache holds them; the halved levels once per picture.
        EXPECT_EQ(2, image->GetBufferBuildCount());
        EXPECT_EQ(1, image->GetLevelBuildCount());
        SaveOutput(canvas.Image(), "zoom-steps-" + std::to_string(size.x));
    }
}

// Elements that show one picture (the pictures of a file are decoded once
// for all the elements naming them) share its halved levels: the first to
// paint makes them, the others paint the same from them; a grey element
// paints from them too, greying what it draws, while another picture of the
// same pixels makes its own, and an element given new pixels leaves the
// others' levels as they were.
TEST(ImageBuffers, ElementsShowingOnePictureShareItsLevels) {
    wxImage const photo = PhotoLike(2400, 1800);
    wxBitmap const shared(photo);
    zuvo::P<CGraphicImage> first = NewImage(SRect(0, 0, 100, 75), shared);
    zuvo::P<CGraphicImage> second = NewImage(SRect(0, 0, 100, 75), shared);
    zuvo::P<CGraphicImage> grey = NewImage(SRect(0, 0, 100, 75), shared);
    grey->SetColoured(false);
    zuvo::P<CGraphicImage> other = NewImage(SRect(0, 0, 100, 75), wxBitmap(photo));
    CCanvas canvas(620, 470);
    SViewContext const context = canvas.Context(Scale(6, 6));
    auto painted = [&canvas, &context](CGraphicImage& image) {
        canvas.dc().Clear();
        image.PaintTo(context);
        return canvas.Image();
    };
    wxImage const byFirst = painted(*first);
    wxImage const bySecond = painted(*second);
    EXPECT_EQ(1, first->GetLevelBuildCount());
    EXPECT_EQ(0, second->GetLevelBuildCount());
    double mean = 0;
    double far = 0;
    Compare(bySecond, byFirst, mean, far);
    EXPECT_EQ(0.0, mean);
    wxImage const byGrey = painted(*grey);
    painted(*other);
    EXPECT_EQ(0, grey->GetLevelBuildCount());
    EXPECT_EQ(1, other->GetLevelBuildCount());
    for (wxPoint at : {wxPoint(100, 100), wxPoint(300, 225), wxPoint(550, 400)}) {
        EXPECT_EQ(byGrey.GetRed(at.x, at.y), byGrey.GetGreen(at.x, at.y)) << at.x;
        EXPECT_EQ(byGrey.GetRed(at.x, at.y), byGrey.GetBlue(at.x, at.y)) << at.x;
        int const luma = (299 * byFirst.GetRed(at.x, at.y) + 587 * byFirst.GetGreen(at.x, at.y) +
                          114 * byFirst.GetBlue(at.x, at.y) + 500) / 1000;
        EXPECT_NEAR(luma, byGrey.GetRed(at.x, at.y), 2) << at.x;
    }
    // New pixels for the first: the second keeps the levels it paints from.
    first->SetBitmap(Filled(2400, 1800, *wxRED));
    wxImage const redFirst = painted(*first);
    EXPECT_EQ(2, first->GetLevelBuildCount());
    EXPECT_EQ(255, redFirst.GetRed(300, 225));
    EXPECT_EQ(0, redFirst.GetGreen(300, 225));
    Compare(painted(*second), byFirst, mean, far);
    EXPECT_EQ(0.0, mean);
    EXPECT_EQ(0, second->GetLevelBuildCount());
}

// Elements that show one picture at one size draw one copy: the first to
// paint makes it, the others paint the same from it; an element of another
// size, or of other pixels alike, makes its own.
TEST(ImageBuffers, ElementsShowingOnePictureAtOneSizeShareOneCopy) {
    wxImage const photo = PhotoLike(1200, 900);
    wxBitmap const shared(photo);
    CCanvas canvas(220, 170);
    SViewContext const context = canvas.Context(Scale(2, 2));
    auto painted = [&canvas, &context](CGraphicImage& image) {
        canvas.dc().Clear();
        image.PaintTo(context);
        return canvas.Image();
    };
    std::vector<zuvo::P<CGraphicImage>> same;
    for (int n = 0; n < 20; ++n) same.push_back(NewImage(SRect(5, 5, 100, 75), shared));
    wxImage const first = painted(*same.front());
    EXPECT_EQ(1, same.front()->GetBufferBuildCount());
    wxBitmap const* copy = same.front()->GetBuffer(&canvas, false);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxSize(400, 300), copy->GetSize());
    for (auto const& image : same) {
        wxImage const again = painted(*image);
        EXPECT_EQ(image == same.front() ? 1 : 0, image->GetBufferBuildCount());
        EXPECT_EQ(copy, image->GetBuffer(&canvas, false));
        EXPECT_EQ(0, std::memcmp(first.GetData(), again.GetData(), static_cast<size_t>(220 * 170 * 3)));
    }
    zuvo::P<CGraphicImage> own = NewImage(SRect(5, 5, 100, 75), wxBitmap(photo));
    wxImage const byOwn = painted(*own);
    EXPECT_EQ(1, own->GetBufferBuildCount());
    EXPECT_NE(copy, own->GetBuffer(&canvas, false));
    EXPECT_EQ(0, std::memcmp(first.GetData(), byOwn.GetData(), static_cast<size_t>(220 * 170 * 3)));
    zuvo::P<CGraphicImage> larger = NewImage(SRect(5, 5, 100, 76), shared);
    painted(*larger);
    EXPECT_EQ(1, larger->GetBufferBuildCount());
}

// A coloured picture's first halved level is read from the bitmap where it
// lies: the copy drawn from it is the picture's image halved (each pixel the
// rounded mean of four, alpha too) and scaled, as from a full-size copy.
TEST(ImageBuffers, TheFirstHalvingReadsTheBitmapInPlaceAlphaIncluded) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "alpha" : "no alpha");
        wxImage photo = PhotoLike(1024, 768);
        if (alpha) {
            photo.SetAlpha();
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) photo.SetAlpha(x, y, static_cast<unsigned char>((x * 3 + y) % 256));
        }
        wxImage half(512, 384, false);
        if (alpha) half.SetAlpha();
        for (int y = 0; y < 384; ++y) {
            for (int x = 0; x < 512; ++x) {
                auto mean = [&](std::function<int(int, int)> const& at) {
                    return static_cast<unsigned char>(
                        (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) >>
                        2);
                };
                half.SetRGB(x, y, mean([&](int u, int v) { return photo.GetRed(u, v); }),
                            mean([&](int u, int v) { return photo.GetGreen(u, v); }),
                            mean([&](int u, int v) { return photo.GetBlue(u, v); }));
                if (alpha) half.SetAlpha(x, y, mean([&](int u, int v) { return photo.GetAlpha(u, v); }));
            }
        }
        wxImage const expected = half.Scale(400, 300, wxIMAGE_QUALITY_NORMAL);
        zuvo::P<CGraphicImage> image = NewImage(SRect(0, 0, 100, 75), wxBitmap(photo));
        CCanvas canvas(220, 170);
        image->PaintTo(canvas.Context(Scale(2, 2)));
        wxBitmap const* copy = image->GetBuffer(&canvas, false);
        ASSERT_NE(nullptr, copy);
        wxImage const drawn = copy->ConvertToImage();
        ASSERT_EQ(wxSize(400, 300), drawn.GetSize());
        EXPECT_EQ(0, std::memcmp(expected.GetData(), drawn.GetData(), size_t(400) * 300 * 3));
        ASSERT_EQ(alpha, drawn.HasAlpha());
        if (alpha) {
            EXPECT_EQ(0, std::memcmp(expected.GetAlpha(), drawn.GetAlpha(), size_t(400) * 300));
        }
    }
}

// However many elements show a picture at sizes of their own, its copies
// take no more than its share of the cache: the elements beyond draw the
// nearest level, smoothed, which shows the picture as a copy would, and
// painting them all again makes nothing (each copy was made again at every
// paint once the cache was full). Another picture still finds room, and the
// copies of pixels no element shows leave the cache.
TEST(ImageBuffers, TheCopiesOfOnePictureAtManySizesStayWithinItsShareOfTheCache) {
    wxImage const photo = PhotoLike(1600, 1200);
    wxBitmap const shared(photo);
    CCanvas canvas(240, 170);
    SViewContext const context = canvas.Context(Scale(2, 2));
    auto painted = [&canvas, &context](CGraphicImage& image) {
        canvas.dc().Clear();
        image.PaintTo(context);
        return canvas.Image();
    };
    std::vector<zuvo::P<CGraphicImage>> images;
    long long copies = 0;
    // From 100 mm wide, a quarter more each, at 2 pixels a millimetre: copies
    // of 400 × 300, 401 × 300 and on, no two alike, until they would take
    // more than the whole cache.
    for (int n = 0; copies <= CGraphicImage::GetCopyCachePixelLimit(); ++n) {
        images.push_back(NewImage(SRect(5, 5, 100 + n * 0.25, 75), shared));
        copies += (400LL + n) * 300;
    }
    ASSERT_GT(copies, CGraphicImage::GetCopyCachePixelLimit());
    ASSERT_LT(CGraphicImage::GetPictureCopyPixelLimit(), CGraphicImage::GetCopyCachePixelLimit());
    int built = 0;
    for (auto const& image : images) {
        wxImage const shown = painted(*image);
        built += image->GetBufferBuildCount();
        EXPECT_LE(CGraphicImage::GetCopyPixelsOf(*image->GetPicture()), CGraphicImage::GetPictureCopyPixelLimit());
        EXPECT_EQ(image->GetBufferBuildCount() == 1, image->GetBuffer(&canvas, false) != nullptr);
        // A copy or a level, it shows the picture.
        int const width = static_cast<int>(std::lround(image->GetSize().width * 2));
        wxImage const reference = photo.Scale(width, 150, wxIMAGE_QUALITY_HIGH);
        wxImage placed(240, 170, false);
        placed.SetRGB(wxRect(0, 0, 240, 170), 255, 255, 255);
        placed.Paste(reference, 10, 10);
        double mean = 0;
        double far = 0;
        Compare(shown.GetSubImage(wxRect(10, 10, 220, 150)), placed.GetSubImage(wxRect(10, 10, 220, 150)), mean,
                far);
        EXPECT_LT(mean, 3.0) << image->GetSize().width;
        EXPECT_LT(far, 0.03) << image->GetSize().width;
    }
    EXPECT_GT(built, 0);
    EXPECT_LT(built, static_cast<int>(images.size()));
    EXPECT_EQ(0, images.back()->GetBufferBuildCount());
    EXPECT_EQ(nullptr, images.back()->GetBuffer(&canvas, false));
    for (auto const& image : images) painted(*image);
    int again = 0;
    for (auto const& image : images) again += image->GetBufferBuildCount();
    EXPECT_EQ(built, again);
    zuvo::P<CGraphicImage> other = NewImage(SRect(5, 5, 100, 75), wxBitmap(photo));
    painted(*other);
    EXPECT_EQ(1, other->GetBufferBuildCount());
    EXPECT_NE(nullptr, other->GetBuffer(&canvas, false));
    // The copies of pixels no element shows any more leave the cache.
    long long const held = CGraphicImage::GetCopyCachePixels();
    images.clear();
    EXPECT_LT(CGraphicImage::GetCopyCachePixels(), held);
}

// A grey element makes neither a grey picture of the full size nor levels of
// its own: it greys the copy it draws, or the level, at that size, from the
// coloured levels (made once, and shared with a coloured element). What the
// cache keeps of the picture's levels, coloured and grey, stays within it,
// and within a third of the picture's pixels. Small copies, levels, the
// picture itself: all grey, as the coloured element shows them in grey.
TEST(ImageBuffers, AGreyElementGreysWhatItDrawsAtThatSize) {
    // More pixels than a level kept ready to draw.
    wxImage const photo = PhotoLike(4200, 2100);
    wxBitmap const shared(photo);
    zuvo::P<CGraphicImage> coloured = NewImage(SRect(0, 0, 100, 50), shared);
    zuvo::P<CGraphicImage> grey = NewImage(SRect(0, 0, 100, 50), shared);
    grey->SetColoured(false);
    CCanvas canvas(620, 470);
    long long const before = CGraphicImage::GetCopyCachePixels();
    // Zoom 2: a grey copy; 6: a grey level; 30: the picture itself, greyed
    // where the device shows it.
    for (double zoom : {2.0, 6.0, 30.0}) {
        SViewContext const context = canvas.Context(Scale(zoom, zoom));
        canvas.dc().Clear();
        coloured->PaintTo(context);
        wxImage const inColour = canvas.Image();
        canvas.dc().Clear();
        grey->PaintTo(context);
        wxImage const inGrey = canvas.Image();
        for (wxPoint at : {wxPoint(20, 20), wxPoint(150, 80), wxPoint(190, 95)}) {
            int const luma = (299 * inColour.GetRed(at.x, at.y) + 587 * inColour.GetGreen(at.x, at.y) +
                              114 * inColour.GetBlue(at.x, at.y) + 500) / 1000;
            EXPECT_EQ(inGrey.GetRed(at.x, at.y), inGrey.GetGreen(at.x, at.y)) << zoom;
            EXPECT_EQ(inGrey.GetRed(at.x, at.y), inGrey.GetBlue(at.x, at.y)) << zoom;
            EXPECT_NEAR(luma, inGrey.GetRed(at.x, at.y), 3) << zoom << " at " << at.x;
        }
        EXPECT_LE(CGraphicImage::GetCopyCachePixels(), CGraphicImage::GetCopyCachePixelLimit());
        EXPECT_LT(CGraphicImage::GetCopyCachePixels() - before, 4200LL * 2100 / 3) << zoom;
    }
    EXPECT_GE(coloured->GetLevelBuildCount(), 1);
    EXPECT_EQ(0, grey->GetLevelBuildCount());
    EXPECT_EQ(1, grey->GetBufferBuildCount());
}

// Printing many elements of one picture at sizes of their own at a
// printer's resolution draws the levels that cover them: no copy of the
// printer's size is made for each (each one the whole picture scaled again),
// and what the page shows is the picture.
TEST(ImageBuffers, PrintingDrawsTheLevelsThatCoverEachSize) {
    wxImage const photo = PhotoLike(2400, 1800);
    wxBitmap const shared(photo);
    CCanvas canvas(700, 520);
    SViewContext context = canvas.Context(Scale(10, 10));
    context.printing = true;
    std::vector<zuvo::P<CGraphicImage>> images;
    for (int n = 0; n < 40; ++n) images.push_back(NewImage(SRect(1, 1, 50 + n * 0.4, 37.5 + n * 0.3), shared));
    for (auto const& image : images) {
        canvas.dc().Clear();
        image->PaintTo(context);
        EXPECT_EQ(0, image->GetBufferBuildCount());
        EXPECT_EQ(nullptr, image->GetBuffer(&canvas, true));
    }
    // The last: 65.6 × 49.2 mm.
    wxImage const reference = photo.Scale(656, 492, wxIMAGE_QUALITY_HIGH);
    double mean = 0;
    double far = 0;
    Compare(canvas.Image().GetSubImage(wxRect(10, 10, 650, 486)), reference.GetSubImage(wxRect(0, 0, 650, 486)), mean,
            far);
    EXPECT_LT(mean, 3.0);
    EXPECT_LT(far, 0.03);
}

// A page of forty distinct pictures of 1000 x 1000 from their bytes, each
// drawn 20 mm wide at the editor's zoom: together their decoded pixels pass
// what the cache holds, the levels the paint draws do not. Painted again and
// with the pointer moved over them, nothing is decoded again.
TEST(ImageBuffers, ManyLargePicturesOnAPageStayCachedAtTheLevelsPaintsDraw) {
    zuvo::P<CGraphicDocument> page = zuvo::newObj<CGraphicDocument>();
    std::vector<zuvo::P<CGraphicImage>> images;
    for (int n = 0; n < 40; ++n) {
        wxImage picture(1000, 1000);
        picture.SetRGB(wxRect(0, 0, 1000, 1000), static_cast<unsigned char>(n * 6), 90,
                       static_cast<unsigned char>(250 - n * 6));
        picture.SetRGB(wxRect(0, n * 20, 1000, 20), 255, 255, 0);
        wxMemoryOutputStream out;
        ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_PNG));
        auto bytes = std::make_shared<std::vector<char>>(out.GetSize());
        out.CopyTo(bytes->data(), bytes->size());
        zuvo::P<CGraphicImage> image =
            zuvo::newObj<CGraphicImage>(SRect(2 + (n % 8) * 22.0, 2 + (n / 8) * 22.0, 20, 20), wxBitmap(1, 1));
        image->SetPicture(CPicture::OfBytes(bytes));
        ASSERT_FALSE(image->IsEmpty());
        page->Add(image.get());
        images.push_back(image);
    }
    auto decodes = [&images] {
        int count = 0;
        for (auto const& image : images) count += image->GetPicture()->GetDecodeCount();
        return count;
    };
    CCanvas canvas(720, 460);
    SViewContext context = canvas.Context(Scale(4, 4));
    context.viewTarget = ViewTargetEditor;
    page->PaintTo(context);
    int const first = decodes();
    EXPECT_GE(first, 40);
    wxImage const painted = canvas.Image();
    EXPECT_EQ(0, painted.GetRed(8 + 40, 8 + 60));
    canvas.dc().Clear();
    page->PaintTo(context);
    EXPECT_EQ(first, decodes());
    for (int n = 0; n < 40; ++n) {
        SPoint const at(12 + (n % 8) * 22.0, 12 + (n / 8) * 22.0);
        page->GetNonTransparentElementAtPosition(static_cast<int>(at.x), static_cast<int>(at.y), context, ~0);
    }
    canvas.dc().Clear();
    page->PaintTo(context);
    EXPECT_EQ(first, decodes());
}

// A print job draws each picture from one form made for it while it keeps
// it, and keeps a bounded count of pixels of them beside the one it drew
// last: one drawn again after many others is made again.
TEST(ImageBuffers, APrintKeepsTheFormsOfItsPicturesWithinABound) {
    CGraphicsBitmapCache job;
    CGraphicsBitmapCache::CScope scope(job);
    CCanvas canvas(400, 300);
    SViewContext context = canvas.Context(Scale(20, 20));
    context.printing = true;
    std::vector<zuvo::P<CGraphicImage>> images;
    long long const each = 1024LL * 1024;
    for (int n = 0; n < 24; ++n) {
        images.push_back(NewImage(SRect(0, 0, 60, 60),
                                  Filled(1024, 1024, wxColour(static_cast<unsigned char>(n * 10), 40, 200))));
        canvas.dc().Clear();
        images.back()->PaintTo(context);
        EXPECT_LE(job.GetPixels(), CGraphicsBitmapCache::PixelLimit + each);
    }
    EXPECT_EQ(24, job.GetMadeCount());
    EXPECT_GT(24 * each, CGraphicsBitmapCache::PixelLimit);
    // The last drawn again: from what was kept.
    canvas.dc().Clear();
    images.back()->PaintTo(context);
    EXPECT_EQ(24, job.GetMadeCount());
    // The first: made again, and drawn as it was.
    canvas.dc().Clear();
    images.front()->PaintTo(context);
    EXPECT_EQ(25, job.GetMadeCount());
    wxImage const printed = canvas.Image();
    EXPECT_EQ("0,40,200", Pixel(printed, 150, 120));
}

// Elements of one picture in two sizes, drawn in turn by a print: its forms
// together pass the bound, and stay while it is the picture drawn last, each
// made once (a form made again is another image the page holds).
TEST(ImageBuffers, APrintKeepsTheFormsOfThePictureItDrewLast) {
    CGraphicsBitmapCache job;
    CGraphicsBitmapCache::CScope scope(job);
    CCanvas canvas(400, 300);
    SViewContext context = canvas.Context(Scale(20, 20));
    context.printing = true;
    wxBitmap const picture = Filled(4096, 4096, wxColour(30, 120, 60));
    zuvo::P<CGraphicImage> const large = NewImage(SRect(0, 0, 300, 300), picture);
    zuvo::P<CGraphicImage> const small = NewImage(SRect(0, 0, 50, 50), picture);
    for (int turn = 0; turn < 3; ++turn) {
        for (CGraphicImage* image : {large.get(), small.get()}) {
            canvas.dc().Clear();
            image->PaintTo(context);
        }
    }
    EXPECT_GT(job.GetPixels(), CGraphicsBitmapCache::PixelLimit);
    EXPECT_EQ(2, job.GetMadeCount());
    EXPECT_EQ("30,120,60", Pixel(canvas.Image(), 150, 120));
}

} // namespace
