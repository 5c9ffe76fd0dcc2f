// The page style: tiling the background image by the repeat mode, and the
// delivery of its image.
#include <gtest/gtest.h>

#include "minihtml/support.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/support/RecordingDraw.h"

using namespace htmltest;

namespace {

// Paints a style over the area from 10,20 to 110,70 of a recording surface and returns the logged
// calls, so the tests compare calls and not pixels. The mode comes in as an int, which lets a test
// pass a number outside the enumeration, such as 7.
std::vector<std::string> paintWith(int repeat, int imageWidth, int imageHeight) {
    std::vector<std::string> log;
    P<gui_test::CRecordingDraw> draw = newObj<gui_test::CRecordingDraw>(&log, CRect(0, 0, 500, 500));
    P<CStyle> style = newObj<CStyle>();
    style->setBackgroundRepeat(static_cast<CStyle::BackgroundRepeat>(repeat));
    style->setBackgroundImage(makeImage(imageWidth, imageHeight).get());
    style->paint(*draw, CRect(10, 20, 100, 50));
    // Each pushed clip must have been popped again, whichever mode or image size the caller chose.
    EXPECT_EQ(0, draw->clipDepth);
    return log;
}

// Builds the log line that one drawn tile leaves. The default size is that of the 30 x 20 picture;
// a stretched or larger picture gives its own.
std::string tile(int x, int y, int w = 30, int h = 20) {
    return "draw:drawImageScaled(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h) + ",-)";
}

} // namespace

TEST(PageStyle, TilesByRepeatModeInOneClip) {
    std::string const push = "draw:pushClipRect(10,20,100,50)";
    std::string const pop = "draw:popClipRect";
    std::vector<std::string> repeat = {push};
    // The last column runs from 100 to 130 and the last row from 60 to 80, past the area's ends at
    // 110 and 70, so the clip has to cut them. The comparison also fixes the order: row by row,
    // left to right.
    for (int y : {20, 40, 60}) {
        for (int x : {10, 40, 70, 100}) repeat.push_back(tile(x, y));
    }
    repeat.push_back(pop);
    EXPECT_EQ(repeat, paintWith(CStyle::Repeat, 30, 20));
    EXPECT_EQ((std::vector<std::string>{push, tile(10, 20), tile(40, 20), tile(70, 20), tile(100, 20), pop}),
              paintWith(CStyle::RepeatX, 30, 20));
    EXPECT_EQ((std::vector<std::string>{push, tile(10, 20), tile(10, 40), tile(10, 60), pop}),
              paintWith(CStyle::RepeatY, 30, 20));
    // Without repeating, the 30 x 20 picture is stretched to the area's 100 x 50.
    EXPECT_EQ((std::vector<std::string>{push, tile(10, 20, 100, 50), pop}), paintWith(CStyle::NoRepeat, 30, 20));
    // A number that is no known mode draws nothing, but still opens and closes the clip.
    EXPECT_EQ((std::vector<std::string>{push, pop}), paintWith(7, 30, 20));
    // A larger image: one tile at the corner.
    EXPECT_EQ((std::vector<std::string>{push, tile(10, 20, 300, 200), pop}), paintWith(CStyle::Repeat, 300, 200));
    // No area: no tile, whatever the mode.
    for (int mode : {0, 1, 2, 3}) {
        // A size of zero would give a tiling loop a step of zero, so both directions are tried.
        EXPECT_EQ((std::vector<std::string>{push, pop}), paintWith(mode, 0, 20));
        EXPECT_EQ((std::vector<std::string>{push, pop}), paintWith(mode, 30, 0));
    }
}

TEST(PageStyle, WithoutImageLeavesTheSurfaceAlone) {
    std::vector<std::string> log;
    P<gui_test::CRecordingDraw> draw = newObj<gui_test::CRecordingDraw>(&log, CRect(0, 0, 50, 50));
    P<CStyle> style = newObj<CStyle>();
    // With no image even the clip is left out, unlike an image without area, which still logs a
    // push and a pop.
    style->paint(*draw, CRect(0, 0, 50, 50));
    EXPECT_TRUE(log.empty());
}

TEST(PageStyle, DeliveryTakesOnlyItsOwnURL) {
    P<CStyle> style = newObj<CStyle>();
    style->setBackgroundImageURL(String("A.png"));
    P<gui::IImage> image = makeImage(3, 3);
    bool repaint = false;
    // The two names differ only in case, which is enough to refuse the image: the flag stays false
    // and no image is held.
    style->deliverImage(String("a.png"), image.get(), style.get(), repaint);
    EXPECT_FALSE(repaint);
    EXPECT_TRUE(style->getBackgroundImage().isNull());
    style->deliverImage(String("A.png"), image.get(), nullptr, repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(image.get(), style->getBackgroundImage().get());
    // The held image delivered again stays alive.
    gui::IImage* raw = image.get();
    // The test gives up its own reference, so the style's has to keep the image alive. A delivery
    // that released the held image before taking the new one would destroy the very object it was
    // handed.
    image = nullptr;
    // The previous delivery left the flag true; without the reset the next check would pass even
    // if nothing set it.
    repaint = false;
    style->deliverImage(String("A.png"), raw, nullptr, repaint);
    EXPECT_TRUE(repaint);
    EXPECT_EQ(CSize(3, 3), style->getBackgroundImage()->getSize());
    // A failed load drops it.
    repaint = false;
    style->deliverImage(String("A.png"), nullptr, nullptr, repaint);
    EXPECT_TRUE(repaint);
    EXPECT_TRUE(style->getBackgroundImage().isNull());
}

TEST(PageStyle, BodyStyleIsSetAndItsImageRequested) {
    SHtml html;
    // Has to be in place before the load, because the request is made during it.
    html.images->image = makeImage(4, 4);
    ASSERT_TRUE(html.load("<html><body style=\"background-image: url(bg.png); background-repeat: repeat-y\">x"
                          "</body></html>"));
    P<CStyle> style = html.control->getStyle();
    ASSERT_TRUE(style);
    EXPECT_EQ(CStyle::RepeatY, style->getBackgroundRepeat());
    EXPECT_EQ((std::vector<std::string>{"bg.png(style)"}), html.images->log);
    // A null element tells the style's request from one made for an element of the flow.
    EXPECT_EQ(nullptr, html.images->requests[0].element);
    // Delivered from within the request, through the control.
    ASSERT_TRUE(style->getBackgroundImage());
    EXPECT_EQ(CSize(4, 4), style->getBackgroundImage()->getSize());
    // The next document has no style.
    ASSERT_TRUE(html.load("<html><body>y</body></html>"));
    EXPECT_FALSE(html.control->getStyle());
}

namespace {

// A picture of distinct, partly translucent pixels (bytes blue, green, red,
// alpha).
P<gui::IImage> pattern(int width, int height) {
    P<gui::CRGBAImage> image =
        newObj<gui::CRGBAImage>(CSize(width, height), gui::CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    for (int y = 0; y < height; ++y) {
        // Rows are found by the image's line distance, which may be larger than four bytes times
        // the width.
        unsigned char* line = image->getFirstLineRGBAData() + y * image->getLineDistance();
        for (int x = 0; x < width; ++x) {
            // In a 3 x 2 picture no two pixels are alike, so a shifted tile shows: pixel 2,1 holds
            // blue 87, green 93, red 33 and alpha 255. From x = 7 on, the blue value passes 255
            // and wraps.
            line[4 * x] = static_cast<unsigned char>(40 * x + 7);
            line[4 * x + 1] = static_cast<unsigned char>(90 * y + 3);
            line[4 * x + 2] = static_cast<unsigned char>(11 * (x + y));
            line[4 * x + 3] = static_cast<unsigned char>((x + y) % 2 ? 255 : 128);
        }
    }
    return P<gui::IImage>(image);
}

// Copies the visible bytes of each row and leaves out any padding at its end, so two surfaces
// compare equal exactly when their pixels do.
std::string pixels(gui::CImageDraw& draw) {
    P<gui::IRGBAImage> image = draw.getRGBAImage();
    std::string bytes;
    for (int y = 0; y < image->getSize().height; ++y) {
        unsigned char const* line = image->getFirstLineRGBAData() + y * image->getLineDistance();
        bytes.append(reinterpret_cast<char const*>(line), static_cast<size_t>(image->getSize().width) * 4);
    }
    return bytes;
}

} // namespace

TEST(PageStyle, ASmallPictureIsPaintedInLargerTilesOfTheSamePixels) {
    // A 1 x 1 picture over 500 x 500: a few dozen tiles, not 250,000.
    std::vector<std::string> log;
    P<gui_test::CRecordingDraw> recording = newObj<gui_test::CRecordingDraw>(&log, CRect(0, 0, 500, 500));
    P<CStyle> style = newObj<CStyle>();
    style->setBackgroundImage(makeImage(1, 1).get());
    style->paint(*recording, CRect(0, 0, 500, 500));
    // The push and the pop take two entries, which leaves at most 64 draws; three entries mean
    // that at least one tile was drawn.
    EXPECT_LE(log.size(), 66u);
    EXPECT_GE(log.size(), 3u);
    // The pixels are those of the picture drawn tile by tile, in every mode.
    P<gui::IImage> const picture = pattern(3, 2);
    // The 90 x 60 area holds exactly 30 columns of 3 pixels and 30 rows of 2. Its corner lies on
    // no multiple of the picture's size, so tiles aligned to the surface's corner instead of the
    // area's would give other pixels.
    CRect const rect(5, 7, 90, 60);
    for (int mode : {CStyle::Repeat, CStyle::RepeatX, CStyle::RepeatY}) {
        SCOPED_TRACE(mode);
        P<gui::CImageDraw> painted = newObj<gui::CImageDraw>(CSize(100, 70));
        P<CStyle> tiled = newObj<CStyle>();
        tiled->setBackgroundRepeat(static_cast<CStyle::BackgroundRepeat>(mode));
        tiled->setBackgroundImage(picture.get());
        tiled->paint(*painted, rect);
        // The reference draws the picture itself once at each place. Half of its pixels are
        // translucent, so tiles that overlap on the painted surface would blend twice and differ.
        P<gui::CImageDraw> expected = newObj<gui::CImageDraw>(CSize(100, 70));
        expected->pushClipRect(rect);
        int const rows = mode == CStyle::RepeatX ? 1 : 30;
        int const columns = mode == CStyle::RepeatY ? 1 : 30;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) expected->drawImage(CPoint(5 + 3 * x, 7 + 2 * y), *picture);
        }
        expected->popClipRect();
        // Compared as a bool, so that a mismatch doesn't print two strings of 28,000 bytes each.
        EXPECT_TRUE(pixels(*painted) == pixels(*expected));
    }
}
