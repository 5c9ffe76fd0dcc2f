// Packed RGBA pixel formats: construction, masks, comparison and text form.
#include <gtest/gtest.h>

#include "imaging_support.h"
#include "zuvo/gui/imaging/PixelFormat.h"

using namespace zuvo;
using namespace zuvo::gui;
using imagingtest::utf8;

namespace {

// The tests build packed formats from explicit numbers, arrays or masks and check what the
// getters, comparisons and text form give back. This helper reads each component twice, by index
// and by name, so the index order red, green, blue, alpha is held to the named getters. Its arrays
// keep bit counts and offsets apart, while the constructor with nine numbers takes them as pairs.
void expectFormat(IRGBAPixelFormat const& f, int bpp, int const (&bits)[4], int const (&offsets)[4]) {
    EXPECT_EQ(bpp, f.getBitsPerPixel());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(bits[c], f.getBits(c)) << "component " << c;
        EXPECT_EQ(offsets[c], f.getOffset(c)) << "component " << c;
    }
    EXPECT_EQ(bits[0], f.getRedBits());
    EXPECT_EQ(bits[1], f.getGreenBits());
    EXPECT_EQ(bits[2], f.getBlueBits());
    EXPECT_EQ(bits[3], f.getAlphaBits());
    EXPECT_EQ(offsets[0], f.getRedOffset());
    EXPECT_EQ(offsets[1], f.getGreenOffset());
    EXPECT_EQ(offsets[2], f.getBlueOffset());
    EXPECT_EQ(offsets[3], f.getAlphaOffset());
}

TEST(PixelFormat, ComponentFromMask) {
    struct SCase {
        unsigned int mask;
        int bits;
        int offset;
    };
    // The offset is the lowest set bit and the width is the run of ones starting there: 0x7C00 has
    // bits 10 to 14 set, giving 5 bits at 10. A second run above a gap does not count, so
    // 0x0FF0F000 gives 4 bits at 12. An empty mask gives 0 and 0.
    SCase const cases[] = {
        {0x00FF0000u, 8, 16}, {0xFF000000u, 8, 24}, {0x7C00u, 5, 10}, {0x0F0Fu, 4, 0}, {0u, 0, 0},
        {0x1u, 1, 0},         {0x80000000u, 1, 31}, {0xFFFFFFFFu, 32, 0}, {0x0FF0F000u, 4, 12},
    };
    for (SCase const& c : cases) {
        // Neither -1 is an expected result, so both outputs must be written even for the zero
        // mask.
        int bits = -1;
        int offset = -1;
        CRGBAPixelFormat::calcComponentInfoFromMask(bits, offset, c.mask);
        EXPECT_EQ(c.bits, bits) << std::hex << c.mask;
        EXPECT_EQ(c.offset, offset) << std::hex << c.mask;
    }
}

TEST(PixelFormat, ConstructorsKeepTheirValues) {
    int const bits[4] = {5, 6, 5, 0};
    // Alpha has no bits here, yet its offset of 16 must be kept as given.
    int const offsets[4] = {11, 5, 0, 16};
    expectFormat(CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 16), 16, bits, offsets);
    expectFormat(CRGBAPixelFormat(16, bits, offsets), 16, bits, offsets);

    int const maskBits[4] = {8, 8, 8, 8};
    int const maskOffsets[4] = {16, 8, 0, 24};
    // The masks come in the order red, green, blue, alpha; 0x00FF0000 becomes 8 bits at 16.
    expectFormat(CRGBAPixelFormat(32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u), 32, maskBits,
                 maskOffsets);

    int const zero[4] = {0, 0, 0, 0};
    expectFormat(CRGBAPixelFormat(), 0, zero, zero);
}

TEST(PixelFormat, CopiesCompareEqual) {
    CRGBAPixelFormat const source(24, 8, 16, 8, 8, 8, 0, 0, 24);
    IRGBAPixelFormat const& asInterface = source;
    CRGBAPixelFormat const copied(asInterface);
    CRGBAPixelFormat const copyConstructed(source);
    CRGBAPixelFormat assigned;
    // The default format must differ first, or the equality after the assignment would prove
    // nothing.
    EXPECT_NE(assigned, source);
    assigned = asInterface;
    EXPECT_EQ(copied, source);
    EXPECT_EQ(copyConstructed, source);
    EXPECT_EQ(assigned, source);
    // A copy is an object of its own.
    P<CRGBAPixelFormat> heap = newObj<CRGBAPixelFormat>(source);
    // The reference count belongs to the object and not to its value: copying neither carries it
    // over nor raises the source's.
    EXPECT_EQ(1, heap->getRefCount());
    EXPECT_EQ(1, source.getRefCount());
}

TEST(PixelFormat, EveryFieldTakesPartInEquality) {
    CRGBAPixelFormat const base(32, 8, 16, 8, 8, 8, 0, 0, 0);
    EXPECT_TRUE(base == CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 0));
    EXPECT_FALSE(base != CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 0));
    // Each entry differs from the base in exactly one constructor argument, taken in order from
    // the bits per pixel to the alpha offset, so a field left out of the comparison shows up as
    // one failing entry.
    CRGBAPixelFormat const others[] = {
        CRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0), CRGBAPixelFormat(32, 7, 16, 8, 8, 8, 0, 0, 0),
        CRGBAPixelFormat(32, 8, 17, 8, 8, 8, 0, 0, 0), CRGBAPixelFormat(32, 8, 16, 7, 8, 8, 0, 0, 0),
        CRGBAPixelFormat(32, 8, 16, 8, 9, 8, 0, 0, 0), CRGBAPixelFormat(32, 8, 16, 8, 8, 7, 0, 0, 0),
        CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 1, 0, 0), CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 0),
        // An absent alpha still compares by its offset.
        CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24),
    };
    for (CRGBAPixelFormat const& other : others) {
        EXPECT_FALSE(base == other) << utf8(other.toString());
        EXPECT_TRUE(base != other) << utf8(other.toString());
    }
}

TEST(PixelFormat, AnotherKindOfFormatIsUnequal) {
    P<imagingtest::CForeignPixelFormat> foreign = newObj<imagingtest::CForeignPixelFormat>();
    CRGBAPixelFormat const rgba;
    // The RGBA format is the left operand, so its own operators must cope with a format of another
    // class.
    EXPECT_FALSE(rgba == *foreign);
    EXPECT_TRUE(rgba != *foreign);
    // The comparison gives back the reference it held.
    EXPECT_EQ(1, foreign->getRefCount());
}

TEST(PixelFormat, TextForm) {
    EXPECT_EQ("RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 bits at 24)",
              utf8(CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24).toString()));
    EXPECT_EQ("RGBA pixel format (bpp: 0, r: 0 bits at 0, g:0 bits at 0, b:0 bits at 0, a:0 bits at 0)",
              utf8(CRGBAPixelFormat().toString()));
    // The masks are printed as the bits and offsets derived from them: 0x03E0 reads as 5 bits at
    // 5, 0x8000 as 1 bits at 15.
    EXPECT_EQ("RGBA pixel format (bpp: 16, r: 5 bits at 10, g:5 bits at 5, b:5 bits at 0, a:1 bits at 15)",
              utf8(CRGBAPixelFormat(16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u).toString()));
    // Negative numbers pass through the constructor unchanged and are printed as they are; nothing
    // is clamped or refused.
    EXPECT_EQ("RGBA pixel format (bpp: -1, r: -2 bits at 123, g:0 bits at 0, b:0 bits at 0, a:0 bits at 0)",
              utf8(CRGBAPixelFormat(-1, -2, 123, 0, 0, 0, 0, 0, 0).toString()));
}

} // namespace
