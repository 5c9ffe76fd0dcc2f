/*
 * Checks how CImagePainter cuts a bitmap along its margins and stretches the pieces over a
 * rectangle. Most tests hand it a context that stores the bitmaps and rectangles it is asked to
 * draw, and a source whose colours encode each pixel's position, so a recorded piece shows both
 * where it was cut and where it was to go. The last test paints through a real graphics context
 * into a canvas and reads the pixels back.
 */
#include <vector>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/render/Canvas.h"
#include "graphics/render/EffectDC.h"
#include "graphics/render/ImagePainter.h"

using namespace graphics;
using graphicstest::CCanvas;
using graphicstest::Pixel;

namespace {

// Remembers what it is asked to draw instead of drawing.
class CRecordingContext : public TEffectGraphicsContext {
public:
    CRecordingContext() : TEffectGraphicsContext(nullptr) {}
    void DrawBitmap(wxBitmap const& bitmap, double x, double y, double width, double height) override {
        SCall call;
        // The pixels are copied out during the call, so the record can be read after the painter's
        // bitmap is gone.
        call.image = bitmap.ConvertToImage();
        call.rect = SRect(x, y, width, height);
        calls.push_back(call);
    }
    struct SCall {
        wxImage image;
        SRect rect;
    };
    std::vector<SCall> calls;
};

// 40 × 30, every pixel telling where it came from: red = x, green = y.
wxBitmap Coordinates() {
    // The false skips clearing the new image, since the loop sets each pixel. Both coordinates
    // stay below 40 and so fit a colour byte.
    wxImage image(40, 30, false);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) image.SetRGB(x, y, x, y, 0);
    }
    return wxBitmap(image);
}

TEST(ImagePainter, WithoutMarginsTheWholeBitmapIsStretchedOnce) {
    CRecordingContext context;
    CImagePainter painter;
    painter.paintScaledMultipartImage(&context, SRect(5, 6, 100, 40), Coordinates(), SMargins());
    ASSERT_EQ(1u, context.calls.size());
    EXPECT_TRUE(context.calls[0].rect == SRect(5, 6, 100, 40));
    EXPECT_EQ(wxSize(40, 30), context.calls[0].image.GetSize());
    // Margins below the tolerance count as none.
    context.calls.clear();
    painter.paintScaledMultipartImage(&context, SRect(5, 6, 100, 40), Coordinates(), SMargins(0.0005, 0, 0, 0));
    EXPECT_EQ(1u, context.calls.size());
}

TEST(ImagePainter, MarginsCutNinePiecesAndKeepTheCorners) {
    CRecordingContext context;
    CImagePainter painter;
    // With 10 cut from each side, the 40 × 30 source leaves a centre of 20 × 10 and the 100 × 40
    // target one of 80 × 20. Corners keep their 10 × 10, edges stretch along one axis, the centre
    // along both.
    painter.paintScaledMultipartImage(&context, SRect(0, 0, 100, 40), Coordinates(), SMargins(10, 10, 10, 10));
    ASSERT_EQ(9u, context.calls.size());
    struct SPiece {
        SRect destination;
        wxSize sourceSize;
        int sourceX;
        int sourceY;
    };
    // Corners, top and bottom edges, left and right edges, then the centre.
    SPiece const pieces[] = {
        {SRect(0, 0, 10, 10), wxSize(10, 10), 0, 0},    {SRect(90, 0, 10, 10), wxSize(10, 10), 30, 0},
        {SRect(0, 30, 10, 10), wxSize(10, 10), 0, 20},  {SRect(90, 30, 10, 10), wxSize(10, 10), 30, 20},
        {SRect(10, 0, 80, 10), wxSize(20, 10), 10, 0},  {SRect(10, 30, 80, 10), wxSize(20, 10), 10, 20},
        {SRect(0, 10, 10, 20), wxSize(10, 10), 0, 10},  {SRect(90, 10, 10, 20), wxSize(10, 10), 30, 10},
        {SRect(10, 10, 80, 20), wxSize(20, 10), 10, 10},
    };
    // Pieces are matched by index, so the drawing order counts as well. The top left pixel gives
    // the source position: the ninth piece, cut at column 10 and row 10, must have red 10 and
    // green 10.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(context.calls[i].rect == pieces[i].destination) << i << ": " << context.calls[i].rect.ToStr();
        EXPECT_EQ(pieces[i].sourceSize, context.calls[i].image.GetSize()) << i;
        EXPECT_EQ(pieces[i].sourceX, context.calls[i].image.GetRed(0, 0)) << i;
        EXPECT_EQ(pieces[i].sourceY, context.calls[i].image.GetGreen(0, 0)) << i;
    }
}

TEST(ImagePainter, MarginsWiderThanTheBitmapDrawWhatIsLeft) {
    CRecordingContext context;
    CImagePainter painter;
    // Left and right margins add up to 60 on a source 40 wide. How many pieces remain is left
    // open, but each one drawn must have a width in source and target.
    painter.paintScaledMultipartImage(&context, SRect(0, 0, 100, 40), Coordinates(), SMargins(30, 5, 30, 5));
    EXPECT_FALSE(context.calls.empty());
    for (auto const& call : context.calls) {
        EXPECT_GT(call.image.GetWidth(), 0);
        EXPECT_LE(call.image.GetWidth(), 40);
        EXPECT_GT(call.rect.width, 0);
    }
    // No context or no bitmap: nothing.
    painter.paintScaledMultipartImage(nullptr, SRect(0, 0, 100, 40), Coordinates(), SMargins());
    // Counted after the call with a null context, which has nothing to record and passes by
    // returning.
    size_t before = context.calls.size();
    painter.paintScaledMultipartImage(&context, SRect(0, 0, 100, 40), wxNullBitmap, SMargins());
    EXPECT_EQ(before, context.calls.size());
}

TEST(ImagePainter, DrawsThroughTheGraphicsContextIntoTheBitmap) {
    // Black frame of 2 pixels around a white centre, drawn at four times its size.
    wxImage picture(10, 10, false);
    picture.SetRGB(wxRect(0, 0, 10, 10), 0, 0, 0);
    picture.SetRGB(wxRect(2, 2, 6, 6), 255, 255, 255);
    CCanvas canvas(60, 60);
    canvas.dc().SetBackground(wxBrush(wxColour(255, 0, 0)));
    canvas.dc().Clear();
    {
        TEffectDC<wxDC, wxMemoryDC&> effects(static_cast<wxMemoryDC&>(canvas.dc()));
        zuvo::P<TEffectGraphicsContext> context = zuvo::newObj<TEffectGraphicsContext>(&effects);
        CImagePainter painter;
        painter.paintScaledMultipartImage(context.get(), SRect(10, 10, 40, 40), wxBitmap(picture),
                                          SMargins(2, 2, 2, 2));
    }
    wxImage image = canvas.Image();
    // The frame stays 2 pixels wide; the centre is stretched (its edges are
    // blended by the library's filter).
    EXPECT_EQ("0,0,0", Pixel(image, 10, 30));
    EXPECT_EQ("0,0,0", Pixel(image, 11, 30));
    // The target spans columns 10 to 49. Columns 20 and 30 lie well inside the centre, which
    // starts at 12, away from the blended edge.
    EXPECT_EQ("255,255,255", Pixel(image, 20, 30));
    EXPECT_EQ("255,255,255", Pixel(image, 30, 30));
    EXPECT_EQ("0,0,0", Pixel(image, 48, 30));
    EXPECT_EQ("0,0,0", Pixel(image, 49, 30));
    EXPECT_EQ("255,0,0", Pixel(image, 50, 30));
}

} // namespace
