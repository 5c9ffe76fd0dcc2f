// RGBA images: memory layout, fill, opacity, opaque flag, mirroring, copies
// and scans.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <new>

#include <gtest/gtest.h>

#include "imaging_support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/drawing/Color.h"
#include "zuvo/gui/imaging/RGBAImageScan.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace imagingtest;

namespace {

// Gives a format for each pixel size from 1 to 4 bytes; any other number also yields the 4-byte
// one. The 2-byte format is given by component masks instead of widths and offsets.
CRGBAPixelFormat formatOfBytes(int n) {
    switch (n) {
    case 1:
        return alpha8();
    case 2:
        return CRGBAPixelFormat(16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u);
    case 3:
        return rgb24();
    default:
        return bgra32();
    }
}

TEST(RGBAImage, LineDistanceAndBlock) {
    P<CRGBAImage> packed = newObj<CRGBAImage>(CSize(5, 4), rgb24(), 0);
    EXPECT_EQ(15, packed->getLineDistance());
    EXPECT_EQ(60, packed->getRGBADataBlockBytes());
    EXPECT_EQ(packed->getRGBADataBlock(), packed->getFirstLineRGBAData());
    EXPECT_FALSE(packed->isOpaque());
    EXPECT_EQ(CSize(5, 4), packed->getSize());

    P<CRGBAImage> padded = newObj<CRGBAImage>(CSize(5, 4), rgb24(), 16);
    EXPECT_EQ(16, padded->getLineDistance());
    // Every line is counted at its full distance, the last one included: 4 * 16, not 3 * 16 + 15.
    EXPECT_EQ(64, padded->getRGBADataBlockBytes());
    EXPECT_EQ(padded->getRGBADataBlock(), padded->getFirstLineRGBAData());
    P<CRGBAImageScan> scan = newObj<CRGBAImageScan>(padded.get(), nil);
    ASSERT_TRUE(scan->nextLine());
    // The pointer may be kept across nextLine because this scan points into the image. The step of
    // 16 includes the padding, while getLineBytes reports only the 15 bytes of pixels.
    unsigned char const* line0 = scan->getLineData(0);
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(16, scan->getLineData(0) - line0);
    EXPECT_EQ(15, scan->getLineBytes(0));
}

TEST(RGBAImage, NegativeLineDistanceStartsAtTheLastLineOfTheBlock) {
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(4, 4), bgra32(), -16);
    EXPECT_EQ(-16, image->getLineDistance());
    EXPECT_EQ(64, image->getRGBADataBlockBytes());
    EXPECT_EQ(image->getRGBADataBlock() + 48, image->getFirstLineRGBAData());
}

TEST(RGBAImage, FlipVertTurnsTheLineOrderAndTwiceRestoresIt) {
    Lines const lines = {spread({1, 2}, 4), spread({3, 4}, 4), spread({5, 6}, 4)};
    P<CRGBAImage> image = imageFromLines(lines, bgra32());
    unsigned char* const first = image->getFirstLineRGBAData();
    image->flipVert();
    EXPECT_EQ(-8, image->getLineDistance());
    EXPECT_EQ(first + 16, image->getFirstLineRGBAData());
    EXPECT_EQ(first, image->getRGBADataBlock());
    for (int y = 0; y < 3; ++y) EXPECT_EQ(lines[2 - y], imageLine(*image, y));
    image->flipVert();
    EXPECT_EQ(8, image->getLineDistance());
    EXPECT_EQ(first, image->getFirstLineRGBAData());
    for (int y = 0; y < 3; ++y) EXPECT_EQ(lines[y], imageLine(*image, y));
}

TEST(RGBAImage, FlipHorzReversesEveryLine) {
    for (int n = 1; n <= 4; ++n) {
        for (int width = 1; width <= 5; ++width) {
            // Two lines with a spare byte after each, which must stay.
            int const distance = width * n + 1;
            P<CRGBAImage> image = newObj<CRGBAImage>(CSize(width, 2), formatOfBytes(n), distance);
            unsigned char* block = image->getRGBADataBlock();
            // The largest block has 2 * 21 = 42 bytes, so the values stay distinct and any
            // misplaced byte can be told apart.
            for (int i = 0; i < image->getRGBADataBlockBytes(); ++i) block[i] = static_cast<unsigned char>(i + 1);
            Bytes const before(block, block + image->getRGBADataBlockBytes());
            image->flipHorz();
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < width; ++x) {
                    for (int k = 0; k < n; ++k) {
                        EXPECT_EQ(before[y * distance + (width - 1 - x) * n + k], block[y * distance + x * n + k])
                            << "bytes " << n << " width " << width << " line " << y << " pixel " << x;
                    }
                }
                EXPECT_EQ(before[y * distance + width * n], block[y * distance + width * n]);
            }
            EXPECT_EQ(distance, image->getLineDistance());
        }
    }
}

// With no pixels there is no block, so each call below has to cope with a null pointer. The image
// stays opaque even after an opacity of 0.5, because it has no pixel that could be transparent.
TEST(RGBAImage, EmptyImagesHaveNoBlockAndAreOpaque) {
    CSize const sizes[] = {CSize(0, 5), CSize(5, 0), CSize(0, 0)};
    for (CSize const& size : sizes) {
        P<CRGBAImage> image = newObj<CRGBAImage>(size, bgra32(), 0);
        EXPECT_EQ(nullptr, image->getRGBADataBlock());
        EXPECT_EQ(0, image->getRGBADataBlockBytes());
        image->flipHorz();
        image->flipVert();
        image->initData(CColor::Red, 0.5);
        image->initOpacityValues(0.5);
        image->updateOpaque();
        EXPECT_TRUE(image->isOpaque());
        P<IImageScan> scan = image->startScan(bgra32());
        // The number of lines follows the height alone: a 0 by 5 image still delivers five lines,
        // each without bytes, and a 5 by 0 image none.
        EXPECT_EQ(size.height, static_cast<int>(readAll(*scan).size()));
    }
}

TEST(RGBAImage, InitDataWritesTheColourInTheFormat) {
    struct SCase {
        CRGBAPixelFormat format;
        CColor color;
        double opacity;
        Bytes pixel;
        bool opaque;
    };
    // Opacity 0.5 gives 127.5, cut to 127. The opaque flag follows the opacity even where the
    // format has no alpha, as the 0.25 row shows. In the 1-bit alpha format red is 31 << 10 plus
    // 0x8000, so 0xFC00. Green 0x80 becomes 16 there, giving 0x021F with blue, whereas the scan
    // converter narrows 128 to 15; expected values cannot be carried from one to the other. An
    // opacity that is not a number counts as 0.
    SCase const cases[] = {
        {bgra32(), CColor::Red, 1.0, {0x00, 0x00, 0xFF, 0xFF}, true},
        {rgba32(), CColor::Red, 1.0, {0xFF, 0x00, 0x00, 0xFF}, true},
        {bgra32(), CColor(0x12, 0x34, 0x56), 0.5, {0x56, 0x34, 0x12, 127}, false},
        {rgb24(), CColor(0x12, 0x34, 0x56), 0.25, {0x12, 0x34, 0x56}, false},
        {rgb24(), CColor::White, 1.0, {0xFF, 0xFF, 0xFF}, true},
        // 5-bit components: 255 becomes 31; 1-bit alpha.
        {CRGBAPixelFormat(16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u), CColor::Red, 1.0, {0x00, 0xFC}, true},
        {CRGBAPixelFormat(16, 0x7C00u, 0x03E0u, 0x001Fu, 0x8000u), CColor(0, 0x80, 0xFF), 0.0, {0x1F, 0x02}, false},
        {alpha8(), CColor::White, 0.5, {127}, false},
        // The opacity is held to 0 ... 1.
        {bgra32(), CColor::Blue, 1.7, {0xFF, 0x00, 0x00, 0xFF}, true},
        {bgra32(), CColor::Blue, -0.2, {0xFF, 0x00, 0x00, 0x00}, false},
        {bgra32(), CColor::Blue, std::nan(""), {0xFF, 0x00, 0x00, 0x00}, false},
    };
    for (SCase const& c : cases) {
        P<CRGBAImage> image = newObj<CRGBAImage>(CSize(3, 2), c.format, 0);
        image->initData(c.color, c.opacity);
        EXPECT_EQ(c.opaque, image->isOpaque()) << utf8(c.format.toString()) << " " << c.opacity;
        // Each of the six pixels is compared, so a fill that stops short or misses a line is
        // noticed.
        for (int y = 0; y < 2; ++y) {
            Bytes const line = imageLine(*image, y);
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(c.pixel, Bytes(line.begin() + x * c.pixel.size(), line.begin() + (x + 1) * c.pixel.size()))
                    << utf8(c.format.toString()) << " " << c.opacity;
            }
        }
    }
}

TEST(RGBAImage, InitOpacityValuesSetsAlphaAndKeepsColours) {
    struct SCase {
        double opacity;
        unsigned char alpha;
        bool opaque;
    };
    // The factor is held to 0 ... 1 and the product is cut, not rounded: 0.999 * 255 = 254.7 gives
    // 254, which is not opaque.
    SCase const cases[] = {{0.5, 127, false}, {1.0, 255, true}, {1.5, 255, true}, {0.0, 0, false},
                           {-1.0, 0, false},  {0.999, 254, false}};
    for (SCase const& c : cases) {
        Lines const lines = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
        // The call changes the image in place, so every case starts from fresh pixels.
        P<CRGBAImage> image = imageFromLines(lines, bgra32());
        image->initOpacityValues(c.opacity);
        EXPECT_EQ(c.opaque, image->isOpaque()) << c.opacity;
        for (int y = 0; y < 2; ++y) {
            Bytes expected = lines[y];
            // Alpha is the last byte of each 4-byte pixel; the other six bytes of the line have to
            // stay as they were.
            expected[3] = expected[7] = c.alpha;
            EXPECT_EQ(expected, imageLine(*image, y)) << c.opacity;
        }
    }
    // A 4-bit alpha in the middle of a 16-bit pixel.
    CRGBAPixelFormat const argb4444(16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u);
    // In the first format alpha is the top four bits, in this one the lowest four. Half of 15 is
    // cut to 7, so 0x1234 becomes 0x7234 and 0x123F becomes 0x1237. The neighbouring colour bits
    // share the byte with alpha and must survive.
    CRGBAPixelFormat const rgba4444(16, 0xF000u, 0x0F00u, 0x00F0u, 0x000Fu);
    P<CRGBAImage> high = imageFromLines({{0x34, 0x12}}, argb4444);
    high->initOpacityValues(0.5);
    EXPECT_EQ((Bytes{0x34, 0x72}), imageLine(*high, 0));
    P<CRGBAImage> low = imageFromLines({{0x3F, 0x12}}, rgba4444);
    low->initOpacityValues(0.5);
    EXPECT_EQ((Bytes{0x37, 0x12}), imageLine(*low, 0));
}

TEST(RGBAImage, UpdateOpaqueLooksForAnyPixelWithoutFullAlpha) {
    for (CRGBAPixelFormat const& format : {bgra32(), rgba32()}) {
        Lines lines = {spread({255, 255, 255}, 4), spread({255, 255, 255}, 4)};
        P<CRGBAImage> full = imageFromLines(lines, format);
        full->updateOpaque();
        EXPECT_TRUE(full->isOpaque());
        // This is the alpha of the last pixel of the last line, one below full, so the search has
        // to reach the very end of the data.
        lines[1][2 * 4 + 3] = 254;
        P<CRGBAImage> one = imageFromLines(lines, format);
        // The flag is set first so that updateOpaque has to clear it; a call that only ever sets
        // the flag would fail here.
        one->setOpaque(true);
        one->updateOpaque();
        EXPECT_FALSE(one->isOpaque());
        // The colour bytes do not count.
        lines = {{0, 0, 0, 255}};
        P<CRGBAImage> dark = imageFromLines(lines, format);
        dark->updateOpaque();
        EXPECT_TRUE(dark->isOpaque());
    }
    // 3-byte pixels with alpha in the top byte, 2-byte and 1-byte ones.
    CRGBAPixelFormat const rgb16a8(24, 0x001Fu, 0x07E0u, 0xF800u, 0xFF0000u);
    P<CRGBAImage> three = imageFromLines({{0, 0, 255, 1, 2, 255}}, rgb16a8);
    three->updateOpaque();
    EXPECT_TRUE(three->isOpaque());
    // Every bit of the mask has to be set in every pixel. The first pixel is 0xFF0000, so its
    // alpha is full but the added bit 0 is clear, which is enough for false.
    EXPECT_FALSE(CRGBAImage::isDataOpaque3(three->getFirstLineRGBAData(), CSize(2, 1), 6, 0xFF0000u | 0x1u));
    // The pixels are 0xF000 and 0xE000. The second has alpha 14 of 15, so the image is not opaque.
    P<CRGBAImage> two = imageFromLines({{0x00, 0xF0, 0x00, 0xE0}}, CRGBAPixelFormat(16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u));
    two->updateOpaque();
    EXPECT_FALSE(two->isOpaque());
    P<CRGBAImage> one = imageFromLines({{255, 255, 255}}, alpha8());
    one->updateOpaque();
    EXPECT_TRUE(one->isOpaque());
}

TEST(RGBAImage, UpdateOpaqueWithoutAlphaReadsNoPixel) {
    // Pixel memory that cannot be read: any access ends the test program.
    long const page = sysconf(_SC_PAGESIZE);
    // Without any access right the page turns a single read into a crash. The constructor must
    // leave the pixels alone as well, since it is given this memory.
    void* memory = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, memory);
    {
        // Four lines of 4-byte pixels fill the page exactly: 4096 / 16 = 256 pixels a line.
        int const width = static_cast<int>(page / 4 / 4);
        P<CRGBAImage> image = newObj<CRGBAImage>(static_cast<unsigned char*>(memory), CSize(width, 4),
                                                 CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 24), 0, false);
        image->updateOpaque();
        // The answer comes from the format alone: without alpha bits no pixel can be transparent.
        EXPECT_TRUE(image->isOpaque());
    }
    // The image lives in the inner block so that it is gone before its memory is unmapped.
    munmap(memory, static_cast<size_t>(page));
}

TEST(RGBAImage, CallersMemory) {
    unsigned char own[2 * 2 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    {
        unsigned char* memory = own;
        P<CRGBAImage> image = newObj<CRGBAImage>(memory, CSize(2, 2), rgb24(), 0, false);
        EXPECT_EQ(own, image->getRGBADataBlock());
        EXPECT_EQ((Bytes{7, 8, 9, 10, 11, 12}), imageLine(*image, 1));
        image->flipHorz();
    }
    // Still the caller's (AddressSanitizer reports a bad free otherwise).
    EXPECT_EQ(4, own[0]);

    // Handed over: the image frees it, also when it goes unused.
    unsigned char* handed = new unsigned char[16];
    P<CRGBAImage> taken = newObj<CRGBAImage>(handed, CSize(2, 2), bgra32(), 0, true);
    EXPECT_EQ(handed, taken->getRGBADataBlock());
    taken = nullptr;
    // An empty image has no use for the block and reports none, but it was handed over all the
    // same and has to be freed. The caller keeps no pointer with which to do it.
    P<CRGBAImage> unused = newObj<CRGBAImage>(new unsigned char[4], CSize(0, 1), bgra32(), 0, true);
    EXPECT_EQ(nullptr, unused->getRGBADataBlock());

    // No memory given: a new block.
    P<CRGBAImage> fresh = newObj<CRGBAImage>(static_cast<unsigned char*>(nullptr), CSize(2, 2), bgra32(), 0, false);
    // The last argument speaks only of memory that was passed in. A block the image allocates
    // itself is its own to free, even though false is given here.
    ASSERT_NE(nullptr, fresh->getRGBADataBlock());
    fresh->initData(CColor::Green, 1.0);
}

TEST(RGBAImage, RefusesSizesItCannotHold) {
    EXPECT_THROW(newObj<CRGBAImage>(CSize(-1, 4), bgra32(), 0), CInvalidArgError);
    EXPECT_THROW(newObj<CRGBAImage>(CSize(4, -1), bgra32(), 0), CInvalidArgError);
    // Lines would overlap.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(4, 4), bgra32(), 15), CInvalidArgError);
    // The sign only gives the direction, so -15 is as short as 15 for lines of 4 * 4 = 16 bytes.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(4, 4), bgra32(), -15), CInvalidArgError);
    // A handed-over block is freed when the set-up fails (no leak is reported).
    EXPECT_THROW(newObj<CRGBAImage>(new unsigned char[64], CSize(4, 4), bgra32(), 8, true), CInvalidArgError);
    // More than 2^31 - 1 bytes fails as an allocation, before allocating.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(70000, 70000), bgra32(), 0), std::bad_alloc);
    // Three lines of 2^30 bytes exceed the limit although one pixel needs only 4 bytes, so the
    // distance has to enter the check and not just the width.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(1, 3), bgra32(), -(1 << 30)), std::bad_alloc);
    // One line alone is 2^30 * 4 = 2^32 bytes, which would wrap to 0 in 32 bits. The size has to
    // be worked out in a wider type or checked before multiplying.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(1 << 30, 1), bgra32(), 0), std::bad_alloc);
    // The smallest int has no positive counterpart, so its absolute value cannot be formed in an
    // int. It is refused even at height 0, where no block would be needed.
    EXPECT_THROW(newObj<CRGBAImage>(CSize(1, 0), bgra32(), std::numeric_limits<int>::min()), std::bad_alloc);
}

TEST(RGBAImage, ScanInTheOwnFormatReadsInPlace) {
    Lines const lines = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    P<CRGBAImage> image = imageFromLines(lines, rgb24());
    PCT<IPixelFormat> preferred = image->getPreferredScanFormat();
    // The preferred format is the very object the image holds, not merely an equal one.
    EXPECT_EQ(static_cast<IPixelFormat const*>(image->getRGBAPixelFormat().get()), preferred.get());
    P<IImageScan> scan = image->startScan(*preferred);
    ASSERT_NE(nullptr, dynamic_cast<CRGBAImageScan*>(scan.get()));
    ASSERT_TRUE(scan->nextLine());
    // Equal addresses show that the scan hands out the image's own memory, so a line it returns is
    // valid only as long as the image's block.
    EXPECT_EQ(image->getFirstLineRGBAData(), scan->getLineData(0));
    // One line has already been taken, and without going back readAll would miss it.
    scan->reset();
    EXPECT_EQ(lines, readAll(*scan));

    CRect const corner(1, 1, 1, 1);
    P<IImageScan> part = image->tryStartScan(rgb24(), &corner);
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ((Lines{{10, 11, 12}}), readAll(*part));
}

TEST(RGBAImage, ScanInAnotherFormatConverts) {
    P<CRGBAImage> image = imageFromLines({{1, 2, 3, 4, 5, 6}}, rgb24());
    P<IImageScan> scan = image->startScan(bgra32());
    EXPECT_EQ(nullptr, dynamic_cast<CRGBAImageScan*>(scan.get()));
    // The scan reports the format it delivers, not the one the image is stored in.
    EXPECT_EQ(bgra32(), *scan->getPixelFormat());
    EXPECT_EQ((Lines{{3, 2, 1, 255, 6, 5, 4, 255}}), readAll(*scan));

    // A manager of the caller's: without factories it has no converter.
    P<CImageScanConverterManager> empty = newObj<CImageScanConverterManager>();
    // The same request succeeded above when no manager was passed. A manager given by the caller
    // is used alone, with no falling back to another when it has no converter.
    EXPECT_TRUE(image->tryStartScan(bgra32(), nil, empty).isNull());
    EXPECT_THROW(image->startScan(bgra32(), nil, empty), CImageConversionError);
    // The own format needs no manager.
    EXPECT_FALSE(image->tryStartScan(rgb24(), nil, empty).isNull());

    // Formats no converter takes.
    CRGBAPixelFormat const wide(64, 16, 0, 16, 16, 16, 32, 16, 48);
    EXPECT_TRUE(image->tryStartScan(wide).isNull());
    EXPECT_THROW(image->startScan(wide), CImageConversionError);
    P<CForeignPixelFormat> foreign = newObj<CForeignPixelFormat>();
    EXPECT_TRUE(image->tryStartScan(*foreign).isNull());
}

TEST(RGBAImage, CopyOfAnImageInAnotherFormat) {
    P<CRGBAImage> source = imageFromLines({{1, 2, 3, 40, 5, 6, 7, 80}, {9, 10, 11, 120, 13, 14, 15, 160}}, bgra32());
    // Flipping makes memory order and line order differ, so a copy that took the block as it lies
    // would come out upside down.
    source->flipVert();
    P<CRGBAImage> copy = newObj<CRGBAImage>(*source, rgb24(), 0);
    EXPECT_EQ(CSize(2, 2), copy->getSize());
    EXPECT_EQ(rgb24(), *copy->getRGBAPixelFormat());
    EXPECT_EQ((Bytes{11, 10, 9, 15, 14, 13}), imageLine(*copy, 0));
    EXPECT_EQ((Bytes{3, 2, 1, 7, 6, 5}), imageLine(*copy, 1));
    // The target has no alpha, and updateOpaque would call it opaque. The copy does not work the
    // flag out from the new format.
    EXPECT_FALSE(copy->isOpaque());

    // The distance of -8 fits lines of 2 * 4 bytes stored bottom-up. Only the logical order is
    // compared, since where the lines lie may differ between the two images.
    P<CRGBAImage> same = newObj<CRGBAImage>(*source, bgra32(), -8);
    EXPECT_EQ(imageLine(*source, 0), imageLine(*same, 0));
    EXPECT_EQ(imageLine(*source, 1), imageLine(*same, 1));

    EXPECT_THROW(newObj<CRGBAImage>(*source, CRGBAPixelFormat(40, 8, 0, 8, 8, 8, 16, 8, 24), 0),
                 CImageConversionError);
}

TEST(RGBAImage, ImageFromAScanAlwaysGoesThroughTheConverter) {
    P<CRGBAImage> source = imageFromLines({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}},
                                          CRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0));
    CRect const column(1, 1, 1, 2);
    P<IImageScan> scan = source->startScan(rgb24(), &column);
    P<CRGBAImage> image = newObj<CRGBAImage>(scan.get(), bgra32(), 0);
    EXPECT_EQ(CSize(1, 2), image->getSize());
    EXPECT_EQ((Bytes{12, 11, 10, 255}), imageLine(*image, 0));
    EXPECT_EQ((Bytes{18, 17, 16, 255}), imageLine(*image, 1));

    // A scan of another kind of format: no converter, no image.
    P<CForeignPixelFormat> foreign = newObj<CForeignPixelFormat>();
    P<CListScan> list = newObj<CListScan>(Lines{{1}}, 1, foreign.get());
    EXPECT_THROW(newObj<CRGBAImage>(list.get(), bgra32(), 0), CImageConversionError);
    // The cast picks the overload that takes a scan. A missing scan is a wrong argument, unlike
    // the conversion error for a scan whose format no converter accepts.
    EXPECT_THROW(newObj<CRGBAImage>(static_cast<IImageScan*>(nullptr), bgra32(), 0), CInvalidArgError);
}

TEST(RGBAImage, FillingFromAScanCopiesNoMoreThanALine) {
    // A scan that delivers longer lines than the image holds and too few of them.
    P<CRGBAPixelFormat> format = newObj<CRGBAPixelFormat>(alpha8());
    P<CListScan> list = newObj<CListScan>(Lines{{1, 2, 3, 4, 5, 6, 7, 8}}, 8, format.get());
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(4, 3), alpha8(), 0);
    image->initData(*list, true);
    EXPECT_EQ((Bytes{1, 2, 3, 4}), imageLine(*image, 0));
    EXPECT_EQ((Bytes{1, 2, 3, 4}), imageLine(*image, 2));
}

TEST(RGBAImage, UserDataAndNativeImageSlots) {
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(1, 1), bgra32(), 0);
    P<CRGBAImage> native = newObj<CRGBAImage>(CSize(1, 1), bgra32(), 0);
    P<CRGBAPixelFormat> data = newObj<CRGBAPixelFormat>();
    EXPECT_TRUE(image->getUserData().isNull());
    EXPECT_TRUE(image->getNativeImage().isNull());
    image->setUserData(data);
    IImage const& constImage = *image;
    // The native image can be set through a const reference, so attaching one does not need write
    // access to the image.
    constImage.setNativeImage(native);
    // Both slots hold a reference of their own. Setting null releases the user data, and
    // destroying the image releases the native one.
    EXPECT_EQ(2, data->getRefCount());
    EXPECT_EQ(2, native->getRefCount());
    EXPECT_EQ(static_cast<IBase*>(data.get()), image->getUserData().get());
    EXPECT_EQ(static_cast<IImage*>(native.get()), image->getNativeImage().get());
    // Pixel changes leave the native image alone.
    image->initData(CColor::Black, 1.0);
    // Whoever attached the native image has to replace it after changing pixels, because the image
    // does not drop an outdated one.
    EXPECT_EQ(static_cast<IImage*>(native.get()), image->getNativeImage().get());
    image->setUserData(nullptr);
    EXPECT_EQ(1, data->getRefCount());
    image = nullptr;
    EXPECT_EQ(1, native->getRefCount());
}

} // namespace
