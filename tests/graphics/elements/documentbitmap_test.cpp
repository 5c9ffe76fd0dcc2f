/*
 * Each test builds small documents of exactly placed blocks, has CreateBitmapFromGraphicDocuments
 * render them, and checks single pixels and the box of covered ones. CBlock gives pixel-exact
 * edges and records the context it was painted with, so the tests can also tell how rendering
 * reached it. The returned bitmap goes through Rendered, which takes it over and turns it into an
 * image for Covered and Opaque. In these cases the fit leaves one pixel free on each side: a
 * bitmap of 102 pixels shows 100 millimetres at one pixel each.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "graphics/elements/DocumentBitmap.h"
#include "graphics/elements/DocumentMask.h"
#include "graphics/elements/GraphicDocument.h"
#include "graphics/elements/GraphicPrimitives.h"
#include "graphics/geometry/Matrix.h"
#include "graphics/graphics_test_tools.h"
#include "graphics/render/ViewContext.h"

using namespace graphics;

namespace {

// A filled box whose device corners are the mapped corners rounded to the
// nearest pixel, drawn without outline, so that its pixels are exact.
class CBlock : public CGraphicElement {
public:
    // Keeps the box as centre and size, the base class's own fields, from which PaintTo builds the
    // rectangle again.
    CBlock(SRect const& rect, wxColour const& colour) : colour(colour) {
        m_center = rect.GetCenter();
        m_size = rect.GetSize();
    }
    GraphicElementType GetType() const override { return GraphicTypeRectangle; }
    wxString GetTypeName() const override { return wxString(); }
    void PaintTo(SViewContext const& context) override {
        SRect const r(m_center, m_size);
        SPoint const a = context.matrix * r.GetTopLeft();
        SPoint const b = context.matrix * r.GetBottomRight();
        // Both corners are rounded on their own and the size is their difference. Blocks that
        // share an edge, such as one ending and one starting at x = 10, therefore meet without gap
        // or overlap at whatever scale.
        int x = static_cast<int>(std::lround(a.x)), y = static_cast<int>(std::lround(a.y));
        context.dc->SetPen(*wxTRANSPARENT_PEN);
        context.dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        context.dc->DrawRectangle(x, y, static_cast<int>(std::lround(b.x)) - x, static_cast<int>(std::lround(b.y)) - y);
        // One entry per painting, so the length of the vectors is also the number of times the
        // block was painted.
        owners.push_back(context.owner);
        targets.push_back(context.viewTarget);
    }
    wxColour colour;
    std::vector<void const*> owners;
    std::vector<int> targets;
};

// Makes a document with a single block. With a block pointer given, the caller also gets the
// element itself, to read its records after rendering.
zuvo::P<CGraphicDocument> Document(SRect const& rect, wxColour const& colour, zuvo::P<CBlock>* block = nullptr) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CBlock> made = zuvo::newObj<CBlock>(rect, colour);
    document->Add(made);
    if (block != nullptr) *block = made;
    return document;
}

wxImage Rendered(wxBitmap* bitmap, std::string const& name) {
    // Takes ownership at once, so the bitmap is freed on each way out. A null or invalid bitmap
    // becomes an invalid image, which the caller's check of IsOk then catches.
    std::unique_ptr<wxBitmap> owned(bitmap);
    if (bitmap == nullptr || !bitmap->IsOk()) return wxImage();
    wxImage image = bitmap->ConvertToImage();
    graphicstest::saveTestOutput(image, "document-bitmap", name);
    return image;
}

// The box of the pixels with any alpha.
graphicstest::SInkBox Covered(wxImage const& image) {
    // Starts from the empty box of SInkBox, which stays empty if no pixel is covered. The edges
    // are inclusive: left 1 and right 100 mean 100 columns. The image must have an alpha channel,
    // since GetAlpha is asked for each pixel.
    graphicstest::SInkBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetAlpha(x, y) == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Demands full alpha and the exact colour, so a blended edge pixel does not pass.
bool Opaque(wxImage const& image, int x, int y, wxColour const& colour) {
    return image.GetAlpha(x, y) == 255 && image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

wxColour const bitmapRed(200, 20, 20);
wxColour const green(20, 160, 20);

TEST(DocumentBitmap, TheContentBoxIsFittedAndCentred) {
    zuvo::P<CBlock> block;
    zuvo::P<CGraphicDocument> document = Document(SRect(0, 0, 100, 50), bitmapRed, &block);
    // The 100 × 50 box fits the width at scale 1, leaving columns 1 to 100. The height is centred:
    // (102 - 50) / 2 = 26, so the rows run from 26 to 75.
    wxImage image = Rendered(CreateBitmapFromGraphicDocuments(SSize(102, 102), document, nullptr, true, SPoint(0, 0)),
                             "centred");
    ASSERT_TRUE(image.IsOk());
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(102, image.GetWidth());
    EXPECT_EQ(102, image.GetHeight());
    graphicstest::SInkBox covered = Covered(image);
    EXPECT_EQ(1, covered.left);
    EXPECT_EQ(100, covered.right);
    EXPECT_EQ(26, covered.top);
    EXPECT_EQ(75, covered.bottom);
    EXPECT_TRUE(Opaque(image, 1, 26, bitmapRed));
    EXPECT_TRUE(Opaque(image, 100, 75, bitmapRed));
    EXPECT_EQ(0, image.GetAlpha(0, 26));
    EXPECT_EQ(0, image.GetAlpha(101, 101));
    // Off-screen: no owner, view target 0, painted once per pass.
    ASSERT_EQ(2u, block->owners.size());
    EXPECT_EQ(nullptr, block->owners[0]);
    EXPECT_EQ(0, block->targets[0]);
}

TEST(DocumentBitmap, UncentredItStartsAtTheOffset) {
    zuvo::P<CGraphicDocument> document = Document(SRect(0, 0, 100, 50), bitmapRed);
    // At scale 1 the block starts at pixel (5, 7). Its right edge would be column 104 but the
    // bitmap ends at 101, while the bottom, 7 + 50 - 1 = 56, still fits.
    wxImage image = Rendered(CreateBitmapFromGraphicDocuments(SSize(102, 102), document, nullptr, false, SPoint(5, 7)),
                             "offset");
    ASSERT_TRUE(image.IsOk());
    graphicstest::SInkBox covered = Covered(image);
    EXPECT_EQ(5, covered.left);
    EXPECT_EQ(7, covered.top);
    EXPECT_EQ(101, covered.right);
    EXPECT_EQ(56, covered.bottom);
}

TEST(DocumentBitmap, TheSourceRectangleChoosesThePartShown) {
    zuvo::P<CGraphicDocument> document = zuvo::newObj<CGraphicDocument>();
    document->Add(zuvo::newObj<CBlock>(SRect(0, 0, 10, 10), bitmapRed));
    document->Add(zuvo::newObj<CBlock>(SRect(10, 0, 10, 10), green));
    // Only the right block, 2 pixels per millimetre.
    wxImage image = Rendered(
        CreateBitmapFromGraphicDocuments(SSize(22, 22), SRect(10, 0, 10, 10), document, nullptr, false, SPoint(0, 0)),
        "source");
    ASSERT_TRUE(image.IsOk());
    // The source's corner (10, 0) lands on pixel (0, 0). Ten millimetres at 2 pixels each fill
    // pixels 0 to 19, so (21, 21) stays transparent, and no red from the left block shows.
    EXPECT_TRUE(Opaque(image, 0, 0, green));
    EXPECT_TRUE(Opaque(image, 19, 19, green));
    EXPECT_EQ(0, image.GetAlpha(21, 21));
}

TEST(DocumentBitmap, UnpaintedPixelsAreTransparent) {
    zuvo::P<CGraphicDocument> empty = zuvo::newObj<CGraphicDocument>();
    zuvo::P<CGraphicDocument> hidden = Document(SRect(0, 0, 40, 40), bitmapRed);
    hidden->SetAllVisible(false);
    struct SCase {
        char const* name;
        zuvo::P<CGraphicDocument> document;
        SRect source;
    };
    // Nothing visible and a source without width or height, which gives no scale to fit by, end
    // alike: a bitmap of the requested size with no pixel covered.
    for (SCase const& c : {SCase{"empty", empty, SRect(0, 0, 40, 40)}, SCase{"hidden", hidden, SRect(0, 0, 40, 40)},
                           SCase{"no width", hidden, SRect(0, 0, 0, 40)}, SCase{"no height", hidden, SRect(0, 0, 40, 0)}}) {
        SCOPED_TRACE(c.name);
        wxImage image =
            Rendered(CreateBitmapFromGraphicDocuments(SSize(30, 20), c.source, c.document, nullptr, true, SPoint(0, 0)),
                     std::string("transparent-") + c.name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(30, image.GetWidth());
        EXPECT_EQ(20, image.GetHeight());
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_TRUE(Covered(image).empty());
    }
    // Half a pixel of width leaves no bitmap to make. The result is then an object that is not Ok
    // rather than null, and the caller still has to delete it.
    std::unique_ptr<wxBitmap> none(CreateBitmapFromGraphicDocuments(SSize(0.5, 20), empty, nullptr, true, SPoint()));
    ASSERT_NE(nullptr, none.get());
    EXPECT_FALSE(none->IsOk());
}

TEST(DocumentBitmap, AMaskClipsOnlyItsOwnDocument) {
    // Left half red under a green page masked to a circle in the middle.
    zuvo::P<CGraphicDocument> documents[2] = {Document(SRect(0, 0, 50, 100), bitmapRed),
                                              Document(SRect(0, 0, 100, 100), green)};
    // The first entry stays null, which leaves the first document unmasked.
    zuvo::P<CGraphicDocumentMask> masks[2];
    masks[1] = zuvo::newObj<CGraphicDocumentMask>();
    // The circle has diameter 40. With the offset of one pixel its centre is pixel (51, 51) and it
    // reaches from about 31 to 71, so 40 and 62 lie inside and 75 outside.
    masks[1]->Add(zuvo::newObj<CGraphicCircle>(SPoint(50, 50), 40, *wxWHITE_PEN, *wxWHITE_BRUSH));
    wxImage image = Rendered(CreateBitmapFromGraphicDocuments(SSize(102, 102), SRect(0, 0, 100, 100), 2, documents,
                                                              masks, false, SPoint(1, 1)),
                             "masked-second");
    ASSERT_TRUE(image.IsOk());
    // Red shows here although the green page above covers the same place, because the green one is
    // cut to its circle. On the right half, outside the circle, neither document leaves anything.
    EXPECT_TRUE(Opaque(image, 10, 10, bitmapRed));
    EXPECT_TRUE(Opaque(image, 10, 90, bitmapRed));
    EXPECT_TRUE(Opaque(image, 51, 51, green));
    EXPECT_TRUE(Opaque(image, 40, 51, green));
    EXPECT_TRUE(Opaque(image, 62, 51, green));
    EXPECT_EQ(0, image.GetAlpha(90, 10));
    EXPECT_EQ(0, image.GetAlpha(90, 90));
    EXPECT_EQ(0, image.GetAlpha(75, 51));
}

TEST(DocumentBitmap, CentringTakesTheUnionOfTheDocuments) {
    zuvo::P<CGraphicDocument> documents[2] = {Document(SRect(0, 0, 20, 20), bitmapRed),
                                              Document(SRect(80, 0, 20, 20), green)};
    zuvo::P<CGraphicDocumentMask> masks[2];
    // The source rectangle of 100 × 100 sets the scale, but centring goes by what the documents
    // cover: (102 - 20) / 2 = 41 for the top row.
    wxImage image = Rendered(CreateBitmapFromGraphicDocuments(SSize(102, 102), SRect(0, 0, 100, 100), 2, documents,
                                                              masks, true, SPoint(0, 0)),
                             "union");
    ASSERT_TRUE(image.IsOk());
    // The union is 100 × 20 at one pixel per millimetre, centred: rows 41 to 60.
    graphicstest::SInkBox covered = Covered(image);
    EXPECT_EQ(1, covered.left);
    EXPECT_EQ(100, covered.right);
    EXPECT_EQ(41, covered.top);
    EXPECT_EQ(60, covered.bottom);
    EXPECT_TRUE(Opaque(image, 1, 41, bitmapRed));
    EXPECT_TRUE(Opaque(image, 100, 60, green));
    // Row 50 is within the covered rows; the pixel is clear because it lies in the gap between the
    // blocks, from 20 to 80 millimetres.
    EXPECT_EQ(0, image.GetAlpha(50, 50));
}

} // namespace
