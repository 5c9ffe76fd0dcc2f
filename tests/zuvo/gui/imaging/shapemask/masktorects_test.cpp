// Shape masks of given bytes and their division into rectangles: worked
// examples, the order of the result, and random masks against the region
// wxWidgets builds from the same mask.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/region.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zuvo/services/Math.h"
#include "zuvo/gui/imaging/MaskToRects.h"
#include "zuvo/gui/imaging/WindowShapeMask.h"

using namespace zuvo;
using namespace zuvo::gui;

namespace {

// Rows of '0' and '1' (any other digit is stored as itself).
std::vector<unsigned char> bytesOf(std::vector<std::string> const& rows) {
    // Subtracting '0' leaves the digit itself as the byte, so "70" gives the bytes 7 and 0. The
    // rows are joined without gaps, the row-by-row layout in which a mask reads its data.
    std::vector<unsigned char> bytes;
    for (std::string const& row : rows) {
        for (char c : row) bytes.push_back(static_cast<unsigned char>(c - '0'));
    }
    return bytes;
}

// The width is taken from the first row alone, so all rows must have the same length; a shorter
// one would shift the following pixels. The bytes are local and end with this call, which works
// because the mask keeps its own copy.
P<CWindowShapeMask> maskOf(std::vector<std::string> const& rows) {
    std::vector<unsigned char> bytes = bytesOf(rows);
    CSize size(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    return newObj<CWindowShapeMask>(size, bytes.data());
}

std::string rectText(CRect const& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + ")";
}

// The rectangles are joined in the divider's order, so comparing the text checks the order as well
// as the rectangles.
std::string rectsOf(CMaskToRects const& divider) {
    std::string out;
    for (int i = 0; i < divider.getRectCount(); ++i) out += rectText(divider.getRect(i));
    return out;
}

// The mask is a temporary that lives only until initRects returns. The rectangles are read after
// that, so they must not depend on the mask.
std::string divide(std::vector<std::string> const& rows) {
    P<CMaskToRects> divider = newObj<CMaskToRects>();
    divider->initRects(*maskOf(rows));
    return rectsOf(*divider);
}

struct SDivisionCase {
    char const* name;
    std::vector<std::string> rows;
    char const* rects;
};

TEST(MaskToRectsTest, DividesIntoSortedRectangles) {
    // In "steps" column 0 is set in rows 0 and 1, column 1 in rows 0 to 2, column 2 in rows 1 and
    // 2 and column 3 in row 2: four different runs, so four strips. In "cross" columns 1 and 2
    // have the same run and join into (1,0,2,3), while the arms at columns 0 and 3 stay single
    // pixels.
    SDivisionCase const cases[] = {
        {"steps", {"1100", "1110", "0111"}, "(0,0,1,2)(1,0,1,3)(2,1,1,2)(3,2,1,1)"},
        {"cross", {"0110", "1111", "0110"}, "(1,0,2,3)(0,1,1,1)(3,1,1,1)"},
        {"bars", {"11", "00", "11"}, "(0,0,2,1)(0,2,2,1)"},
        {"all set", {"111", "111"}, "(0,0,3,2)"},
        {"none set", {"000", "000"}, ""},
        // Higher comes first even when it lies further right.
        {"top edge first", {"001", "100"}, "(2,0,1,1)(0,1,1,1)"},
        {"one pixel", {"1"}, "(0,0,1,1)"},
        {"any non-zero byte", {"70", "09"}, "(0,0,1,1)(1,1,1,1)"},
        {"identical columns", {"0110", "0000", "0110", "0110"}, "(1,0,2,1)(1,2,2,2)"},
        {"full run beside a strip", {"1110", "1101"}, "(0,0,2,2)(2,0,1,1)(3,1,1,1)"},
    };
    for (SDivisionCase const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rects, divide(c.rows));
    }
}

TEST(MaskToRectsTest, MasksWithoutPixelsGiveNoRectangles) {
    // An extent of zero or less in either axis is enough. The mask still reports the size it was
    // given, but its data pointer is null, so users of a mask must check for that.
    for (CSize size : {CSize(0, 3), CSize(3, 0), CSize(-2, 4), CSize(0, 0)}) {
        SCOPED_TRACE(rectText(CRect(0, 0, size.width, size.height)));
        unsigned char const ones[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        P<CWindowShapeMask> mask = newObj<CWindowShapeMask>(size, ones);
        EXPECT_EQ(size, mask->getSize());
        EXPECT_EQ(nullptr, mask->getMaskData());
        P<CMaskToRects> divider = newObj<CMaskToRects>();
        // The divider is filled first, so the count of 0 below shows that an empty mask also
        // discards the earlier result.
        divider->initRects(*maskOf({"11", "11"}));
        divider->initRects(*mask);
        EXPECT_EQ(0, divider->getRectCount());
    }
}

TEST(MaskToRectsTest, EachDivisionReplacesTheLastAndClearEmptiesIt) {
    P<CMaskToRects> divider = newObj<CMaskToRects>();
    // Three rectangles are followed by one, so anything left over from the longer result would
    // show up in the text.
    divider->initRects(*maskOf({"101", "010"}));
    EXPECT_EQ("(0,0,1,1)(2,0,1,1)(1,1,1,1)", rectsOf(*divider));
    divider->initRects(*maskOf({"11"}));
    EXPECT_EQ("(0,0,2,1)", rectsOf(*divider));
    // Clearing leaves the divider usable: the next initRects starts from an empty list.
    divider->clear();
    EXPECT_EQ(0, divider->getRectCount());
    divider->initRects(*maskOf({"01"}));
    EXPECT_EQ("(1,0,1,1)", rectsOf(*divider));
}

// Only the position counts. The last case compares a 1x1 with a 7x7 rectangle at (2,3) and expects
// 0, and the first puts y 1 before y 2 although its x is larger.
TEST(MaskToRectsTest, ComparesByTopEdgeThenLeftEdge) {
    struct SCase {
        CRect a;
        CRect b;
        int expected;
    } const cases[] = {
        {CRect(5, 1, 1, 1), CRect(0, 2, 9, 9), -1},
        {CRect(0, 2, 1, 1), CRect(5, 1, 1, 1), 1},
        {CRect(1, 3, 1, 1), CRect(2, 3, 1, 1), -1},
        {CRect(2, 3, 1, 1), CRect(1, 3, 1, 1), 1},
        {CRect(2, 3, 1, 1), CRect(2, 3, 7, 7), 0},
    };
    for (SCase c : cases) {
        SCOPED_TRACE(rectText(c.a) + rectText(c.b));
        EXPECT_EQ(c.expected, CMaskToRects::sortRectCompare(c.a, c.b, nullptr));
    }
}

TEST(WindowShapeMaskTest, CopiesKeepTheBytesAndNeverAdapt) {
    std::vector<unsigned char> bytes = bytesOf({"1201", "0010"});
    P<CWindowShapeMask> mask = newObj<CWindowShapeMask>(CSize(4, 2), bytes.data());
    // Changing the source after construction shows that the mask holds a copy.
    bytes[0] = 0;
    EXPECT_EQ(1, mask->getMaskData()[0]);
    // A set pixel keeps its own value; it is not reduced to 1.
    EXPECT_EQ(2, mask->getMaskData()[1]);

    P<CWindowShapeMask> copy = newObj<CWindowShapeMask>(*mask);
    // Seen through the interface, the mask cannot bind to the plain copy constructor, so this copy
    // is made from what the interface offers.
    IWindowShapeMask const& asInterface = *mask;
    P<CWindowShapeMask> fromInterface = newObj<CWindowShapeMask>(asInterface);
    for (CWindowShapeMask* m : {mask.get(), copy.get(), fromInterface.get()}) {
        EXPECT_EQ(CSize(4, 2), m->getSize());
        EXPECT_EQ(std::vector<unsigned char>(mask->getMaskData(), mask->getMaskData() + 8),
                  std::vector<unsigned char>(m->getMaskData(), m->getMaskData() + 8));
        // The answer is false for another size and for the mask's own size alike, and the size
        // stays 4x2 after both calls.
        EXPECT_FALSE(m->adaptToWindowSize(CSize(40, 20)));
        EXPECT_FALSE(m->adaptToWindowSize(CSize(4, 2)));
        EXPECT_EQ(CSize(4, 2), m->getSize());
    }
    // Equal contents are not enough: each copy must have a buffer of its own, or it would depend
    // on the life of the original.
    EXPECT_NE(mask->getMaskData(), copy->getMaskData());
    EXPECT_NE(mask->getMaskData(), fromInterface->getMaskData());

    // Without data the mask has its size and no set pixel.
    P<CWindowShapeMask> blank = newObj<CWindowShapeMask>(CSize(3, 2), static_cast<unsigned char const*>(nullptr));
    ASSERT_NE(nullptr, blank->getMaskData());
    // The size 3x2 needs six bytes, and each must read as zero.
    EXPECT_EQ(std::vector<unsigned char>(6, 0),
              std::vector<unsigned char>(blank->getMaskData(), blank->getMaskData() + 6));
}

// Random masks, from sparse noise to dense blocks, against the region that
// wxWidgets makes from the mask as a bitmap with a transparent colour.
TEST(MaskToRectsTest, RandomMasksCoverExactlyTheRegionOfWxWidgets) {
    const int width = 64;
    const int height = 48;
    // The fixed seed draws the same masks in every run, so the round number in a failure is enough
    // to find its mask again.
    CMersenneTwisterRandomNumberGenerator random(20240611u);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        std::vector<unsigned char> bytes(static_cast<size_t>(width * height), 0);
        // The density runs from 1 to 9. In the noise rounds a pixel is set when a draw from 0 to 9
        // lies below it, so about 10 to 90 percent of the pixels are set.
        unsigned int density = 1 + random.generateUInt32() % 9;
        if (round % 2 == 0) {
            for (unsigned char& b : bytes) b = random.generateUInt32() % 10 < density ? 1 : 0;
        } else {
            // Blocks: the shapes a real outline has.
            for (int block = 0; block < 12; ++block) {
                // The remainder is unsigned; the cast back to int keeps the sums and comparisons
                // below in signed arithmetic.
                int x0 = static_cast<int>(random.generateUInt32() % width);
                int y0 = static_cast<int>(random.generateUInt32() % height);
                int w = 1 + static_cast<int>(random.generateUInt32() % 30);
                int h = 1 + static_cast<int>(random.generateUInt32() % 20);
                // Blocks 3, 7 and 11 write zeros and so cut holes and notches into the blocks
                // drawn before them.
                unsigned char value = block % 4 == 3 ? 0 : 1;
                // Blocks may start near the right or lower edge, so they are cut off there instead
                // of running into the next row or past the buffer.
                for (int y = y0; y < y0 + h && y < height; ++y) {
                    for (int x = x0; x < x0 + w && x < width; ++x) bytes[static_cast<size_t>(y * width + x)] = value;
                }
            }
        }
        P<CWindowShapeMask> mask = newObj<CWindowShapeMask>(CSize(width, height), bytes.data());
        P<CMaskToRects> divider = newObj<CMaskToRects>();
        divider->initRects(*mask);

        // Counts how many rectangles cover each pixel. A count above 1 means an overlap.
        std::vector<int> cover(bytes.size(), 0);
        long area = 0;
        for (int i = 0; i < divider->getRectCount(); ++i) {
            CRect r = divider->getRect(i);
            // This must stop the test rather than only report, because the rectangle is used below
            // to index the cover array.
            ASSERT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width &&
                        r.y + r.height <= height)
                << rectText(r);
            if (i > 0) {
                CRect previous = divider->getRect(i - 1);
                EXPECT_LE(CMaskToRects::sortRectCompare(previous, r, nullptr), 0);
            }
            area += static_cast<long>(r.width) * r.height;
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x) ++cover[static_cast<size_t>(y * width + x)];
            }
        }
        long set = 0;
        for (unsigned char b : bytes) set += b ? 1 : 0;
        // Equal areas alone could hide an overlap that makes up for a gap; the comparison pixel by
        // pixel below rules that out.
        EXPECT_EQ(set, area);

        wxImage image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Set pixels become white and the others black, since the region is built with
                // black as the transparent colour and leaves those pixels out.
                unsigned char v = bytes[static_cast<size_t>(y * width + x)] ? 255 : 0;
                image.SetRGB(x, y, v, v, v);
            }
        }
        wxBitmap bitmap(image);
        wxRegion region(bitmap, *wxBLACK);
        int mismatches = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int covered = cover[static_cast<size_t>(y * width + x)];
                bool inRegion = region.Contains(x, y) == wxInRegion;
                // A pixel counts as wrong when it is covered twice or when cover and region
                // disagree. The sum gives one message a round instead of up to 3072.
                if (covered > 1 || (covered == 1) != inRegion) ++mismatches;
            }
        }
        EXPECT_EQ(0, mismatches);
    }
}

} // namespace
