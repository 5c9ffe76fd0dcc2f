/*
 * Renders the vector drawings of the sheet item kinds into bitmaps and checks single pixels, so
 * that colours and positions are tested as they come out on screen. Each drawing goes into a fresh
 * document, Paint turns that into an image on a chosen background, and At reads a pixel by its
 * place in item millimetres. The background is picked per check so that untouched areas can be
 * told from painted ones. Paint and At share kScale and kMargin and must map points the same way.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "FormatFixtures.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/ViewContext.h"
#include "slv/format/SheetItemFormats.h"

using namespace formattest;
using graphics::CGraphicDocument;
using slv::CSheetItemFormat;

namespace {

// 4 pixels per millimetre, with a margin of 10 mm for the cut marks and the bleed.
constexpr double kScale = 4;
constexpr double kMargin = 10;

// The image covers the item plus the margin on each side: an item of 273 by 183 mm gives (273 +
// 20) * 4 = 1172 by (183 + 20) * 4 = 812 pixels. The matrix moves by the margin before it scales,
// so the item's corner (0, 0) lands on pixel (40, 40).
wxImage Paint(graphics::CGraphicContainer& drawing, CSheetItemFormat const& f, wxColour const& background) {
    int const width = static_cast<int>((f.GetWidth() + 2 * kMargin) * kScale);
    int const height = static_cast<int>((f.GetHeight() + 2 * kMargin) * kScale);
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        graphics::SViewContext context(&dc, nullptr);
        context.matrix = graphics::Scale(kScale, kScale) * graphics::Translate(kMargin, kMargin);
        drawing.PaintTo(context);
        // The bitmap is released from the DC before it is read, since a bitmap still selected into
        // a memory DC should not be used elsewhere.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

// The pixel at the point in item millimetres.
std::string At(wxImage const& image, double x, double y) {
    // The cast cuts off fractions: (2.5, 0) reads pixel (50, 40) and (-5, -5) reads (20, 20),
    // halfway into the margin. Points must stay less than 10 mm outside the item, or they miss the
    // image.
    int const px = static_cast<int>((x + kMargin) * kScale);
    int const py = static_cast<int>((y + kMargin) * kScale);
    return num(image.GetRed(px, py)) + "," + num(image.GetGreen(px, py)) + "," + num(image.GetBlue(px, py));
}

TEST(ItemFormatPainting, EveryKindPaintsItsDrawings) {
    // Indexed by the numeric item type, so the order must follow the enum; the names only go into
    // the output file names.
    char const* const names[] = {"dvd", "booklet", "slim", "jewel-front", "jewel-back", "disc", "bluray"};
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        zuvo::P<CSheetItemFormat> f = CSheetItemFormat::NewInstance(static_cast<slv::ItemType>(type));
        std::string const name = names[type];
        for (int mode : {0, 1}) {
            zuvo::P<CGraphicDocument> preview = zuvo::newObj<CGraphicDocument>();
            ASSERT_TRUE(f->GetPreview(preview.get(), slv::SSheetItemPreviewSettings{mode}));
            wxImage const image = Paint(*preview, *f, *wxBLUE);
            EXPECT_TRUE(graphicstest::saveTestOutput(image, "item-formats", name + "-preview-" + std::to_string(mode)));
            // The item's middle is painted over; outside it the background stays.
            EXPECT_NE("0,0,255", At(image, f->GetWidth() / 2 - 20, f->GetHeight() / 2));
            EXPECT_EQ("0,0,255", At(image, -5, -5));
        }
        zuvo::P<CGraphicDocument> overlay = zuvo::newObj<CGraphicDocument>();
        f->GetPreviewOverlay(overlay.get(), slv::SSheetItemPreviewSettings());
        wxImage const over = Paint(*overlay, *f, *wxWHITE);
        EXPECT_TRUE(graphicstest::saveTestOutput(over, "item-formats", name + "-overlay"));
        EXPECT_FALSE(graphicstest::inkBox(over).empty());

        zuvo::P<CReadableMask> mask = zuvo::newObj<CReadableMask>();
        ASSERT_TRUE(f->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings()));
        wxImage const masked = Paint(*mask, *f, *wxBLACK);
        EXPECT_TRUE(graphicstest::saveTestOutput(masked, "item-formats", name + "-mask"));
        // Taken 30 mm from the middle, not 20 as above: the disc's inner diameter is 41 mm by
        // default, so 20 mm would still lie within its inner circle of radius 20.5.
        EXPECT_EQ("255,255,255", At(masked, f->GetWidth() / 2 - 30, f->GetHeight() / 2));
        EXPECT_EQ("0,0,0", At(masked, -5, -5));

        zuvo::P<CGraphicDocument> cuts = zuvo::newObj<CGraphicDocument>();
        ASSERT_TRUE(f->GetCutMarks(cuts.get()));
        wxImage const cut = Paint(*cuts, *f, *wxWHITE);
        EXPECT_TRUE(graphicstest::saveTestOutput(cut, "item-formats", name + "-cut-marks"));
        EXPECT_FALSE(graphicstest::inkBox(cut).empty());
        if (type != 5) {
            // The top-left corner mark runs 5 mm to the right along the edge.
            EXPECT_EQ("128,128,128", At(cut, 2.5, 0));
            EXPECT_EQ("255,255,255", At(cut, 2.5, 2.5));
        }
    }
}

TEST(ItemFormatPainting, PixelsOfTheDVDAndDiscPreviews) {
    zuvo::P<CSheetItemFormat> dvd = CSheetItemFormat::NewInstance(slv::ItemTypeDVDCase);
    zuvo::P<CGraphicDocument> preview = zuvo::newObj<CGraphicDocument>();
    dvd->GetPreview(preview.get(), slv::SSheetItemPreviewSettings{1});
    wxImage image = Paint(*preview, *dvd, *wxBLUE);
    EXPECT_EQ("255,255,255", At(image, 60, 90));
    EXPECT_EQ("255,255,255", At(image, 200, 90));
    EXPECT_EQ("230,230,230", At(image, 136.5, 90));

    zuvo::P<CSheetItemFormat> disc = CSheetItemFormat::NewInstance(slv::ItemTypeDisc);
    preview = zuvo::newObj<CGraphicDocument>();
    disc->GetPreview(preview.get(), slv::SSheetItemPreviewSettings{0});
    image = Paint(*preview, *disc, *wxBLUE);
    // The disc is 117 mm wide with its centre at (58.5, 58.5). The points lie 48.5, 14 and 0 mm
    // from it, one per ring, while (3, 3) is about 78 mm away and so beyond the radius of 58.5.
    // The centre comes out white, not blue, so the hole is painted too.
    EXPECT_EQ("170,170,170", At(image, 58.5, 10));
    EXPECT_EQ("200,200,200", At(image, 58.5, 44.5));
    EXPECT_EQ("255,255,255", At(image, 58.5, 58.5));
    EXPECT_EQ("0,0,255", At(image, 3, 3));

    zuvo::P<CReadableMask> mask = zuvo::newObj<CReadableMask>();
    disc->GetPreviewMask(mask.get(), slv::SSheetItemPreviewSettings());
    // Blue behind the mask, where the test above uses black, tells the hole that is painted black
    // from the corner that is not painted at all.
    image = Paint(*mask, *disc, *wxBLUE);
    EXPECT_EQ("255,255,255", At(image, 58.5, 10));
    EXPECT_EQ("0,0,0", At(image, 58.5, 58.5));
    EXPECT_EQ("0,0,255", At(image, 3, 3));
}

} // namespace
