// The nine-part painter: the calls it makes on a surface, in order, and what
// they paint on an image surface where corners meet.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing_support.h"
#include "zuvo/gui/imaging/ImagePainter.h"
#include "zuvo/gui/support/RecordingDraw.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace drawingtest;

namespace {

using Log = std::vector<std::string>;

Log paint(CSize const& imageSize, CRect const& dest, CMargins const& margins) {
    Log log;
    gui_test::CRecordingDraw draw(&log, CRect(0, 0, 1000, 1000));
    P<CRGBAImage> image = newObj<CRGBAImage>(imageSize, imagingtest::bgra32());
    CImagePainter painter;
    painter.paintScaledMultipartImage(draw, dest, *image, margins);
    return log;
}

} // namespace

TEST(ImagePainter, CallsOfTheTable) {
    struct SCase {
        char const* name;
        CSize image;
        CRect dest;
        CMargins margins;
        Log calls;
    };
    SCase const cases[] = {
        {"own size: one plain draw", CSize(30, 30), CRect(0, 0, 30, 30), CMargins(10, 10, 10, 10),
         {"draw:drawImage(0,0,-)"}},
        {"nine parts",
         CSize(30, 30),
         CRect(0, 0, 100, 50),
         CMargins(10, 10, 10, 10),
         {"draw:drawImage(0,0,0,0,10,10)", "draw:drawImage(90,0,20,0,10,10)", "draw:drawImage(90,40,20,20,10,10)",
          "draw:drawImage(0,40,0,20,10,10)", "draw:drawImageScaled(0,10,10,30,0,10,10,10)",
          "draw:drawImageScaled(90,10,10,30,20,10,10,10)", "draw:drawImageScaled(10,0,80,10,10,0,10,10)",
          "draw:drawImageScaled(10,40,80,10,10,20,10,10)", "draw:drawImageScaled(10,10,80,30,10,10,10,10)"}},
        {"uneven margins, moved destination",
         CSize(20, 16),
         CRect(5, 7, 40, 30),
         CMargins(2, 3, 4, 5),
         {"draw:drawImage(5,7,0,0,2,3)", "draw:drawImage(41,7,16,0,4,3)", "draw:drawImage(41,32,16,11,4,5)",
          "draw:drawImage(5,32,0,11,2,5)", "draw:drawImageScaled(5,10,2,22,0,3,2,8)",
          "draw:drawImageScaled(41,10,4,22,16,3,4,8)", "draw:drawImageScaled(7,7,34,3,2,0,14,3)",
          "draw:drawImageScaled(7,32,34,5,2,11,14,5)", "draw:drawImageScaled(7,10,34,22,2,3,14,8)"}},
        {"zero margins: the middle only", CSize(30, 30), CRect(0, 0, 100, 50), CMargins(0, 0, 0, 0),
         {"draw:drawImageScaled(0,0,100,50,0,0,30,30)"}},
        {"narrower than left + right: no top, bottom or middle",
         CSize(30, 30),
         CRect(0, 0, 15, 50),
         CMargins(10, 10, 10, 10),
         {"draw:drawImage(0,0,0,0,10,10)", "draw:drawImage(5,0,20,0,10,10)", "draw:drawImage(5,40,20,20,10,10)",
          "draw:drawImage(0,40,0,20,10,10)", "draw:drawImageScaled(0,10,10,30,0,10,10,10)",
          "draw:drawImageScaled(5,10,10,30,20,10,10,10)"}},
        {"margins larger than the image, at its own size", CSize(30, 30), CRect(3, 4, 30, 30),
         CMargins(40, 40, 40, 40), {"draw:drawImage(3,4,-)"}},
        {"margins larger than the image, other size: only parts with pixels to take",
         CSize(30, 30),
         CRect(0, 0, 100, 100),
         CMargins(40, 0, 0, 0),
         {"draw:drawImageScaled(0,0,40,100,0,0,40,30)"}},
    };
    for (SCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.calls, paint(c.image, c.dest, c.margins));
    }
}

TEST(ImagePainter, CornersDrawnLaterShowWhereTheyMeet) {
    // Each 2 x 2 corner of a 6 x 6 image has its own colour.
    uint32_t const tl = argb(255, 255, 0, 0), tr = argb(255, 0, 255, 0), br = argb(255, 0, 0, 255),
                   bl = argb(255, 255, 255, 0), mid = argb(255, 9, 9, 9);
    Words words;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool const left = x < 2, right = x >= 4, top = y < 2, bottom = y >= 4;
            words.push_back(top && left ? tl : top && right ? tr : bottom && right ? br : bottom && left ? bl : mid);
        }
    }
    P<CRGBAImage> image = imageOf(6, 6, words);
    // Three wide and three high: every pair of corners overlaps in one column or row.
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(3, 3));
    CImagePainter painter;
    painter.paintScaledMultipartImage(*draw, CRect(0, 0, 3, 3), *image, CMargins(2, 2, 2, 2));
    Words const out = wordsOf(*draw);
    EXPECT_EQ(tl, at(out, 3, 0, 0));
    EXPECT_EQ(tr, at(out, 3, 1, 0)) << "top right over top left";
    EXPECT_EQ(tr, at(out, 3, 2, 0));
    EXPECT_EQ(bl, at(out, 3, 0, 2));
    EXPECT_EQ(bl, at(out, 3, 1, 2)) << "bottom left over bottom right";
    EXPECT_EQ(br, at(out, 3, 2, 2));
    EXPECT_EQ(bl, at(out, 3, 0, 1)) << "bottom left over top left";
    EXPECT_EQ(br, at(out, 3, 2, 1)) << "bottom right over top right";
    EXPECT_EQ(bl, at(out, 3, 1, 1));
}

TEST(ImagePainter, CornersKeepTheirPixelsAndTheMiddleFills) {
    P<CRGBAImage> image = patternImage(9, 7);
    Words const source = wordsOf(*image);
    P<CImageDraw> draw = newObj<CImageDraw>(CSize(30, 20));
    CImagePainter painter;
    painter.paintScaledMultipartImage(*draw, CRect(0, 0, 30, 20), *image, CMargins(3, 2, 2, 3));
    Words const out = wordsOf(*draw);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(at(source, 9, x, y), at(out, 30, x, y));
        for (int x = 0; x < 2; ++x) EXPECT_EQ(at(source, 9, 7 + x, y), at(out, 30, 28 + x, y));
    }
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(at(source, 9, x, 4 + y), at(out, 30, x, 17 + y));
        for (int x = 0; x < 2; ++x) EXPECT_EQ(at(source, 9, 7 + x, 4 + y), at(out, 30, 28 + x, 17 + y));
    }
    for (uint32_t w : out) EXPECT_EQ(255u, w >> 24) << "no pixel left out";
    // The left edge keeps its columns: each of its pixels comes from those columns of the image.
    for (int y = 2; y < 17; ++y) {
        EXPECT_EQ(at(source, 9, 0, 2) & 0xFF0000, at(out, 30, 0, y) & 0xFF0000) << "red depends on x only";
    }
}
