// The TGA loader: which sources it takes, the two encodings at 24 and 32
// bits against ImageMagick, orientation, run-length packets and refusals.
#include <functional>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/text/Values.h"
#include "zuvo/gui/imaging/TGAImageLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

namespace {

// An 18-byte header, the image ID and colour map given, then the body.
Bytes tga(int type, int depth, int width, int height, int descriptor, Bytes const& body, Bytes const& id = Bytes(),
          int colorMapType = 0, int colorMapLength = 0, int colorMapBits = 0) {
    Bytes file;
    auto u8 = [&](int v) { file += static_cast<char>(v & 0xff); };
    auto u16 = [&](int v) {
        u8(v);
        u8(v >> 8);
    };
    u8(static_cast<int>(id.size()));
    u8(colorMapType);
    u8(type);
    u16(0);
    u16(colorMapLength);
    u8(colorMapBits);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    u8(depth);
    u8(descriptor);
    file += id;
    if (colorMapType != 0) file += Bytes(static_cast<size_t>((colorMapBits + 7) / 8 * colorMapLength), '\x5a');
    file += body;
    return file;
}

// Pixel n of a 32-bit test body: four distinct bytes.
Bytes px(int n) {
    return Bytes{static_cast<char>(n), static_cast<char>(n + 100), static_cast<char>(n + 50), static_cast<char>(255 - n)};
}

P<IValueList> tgaIgnoreExtension(bool value) {
    P<CValueList> options = newObj<CValueList>();
    options->setValue(String("zuvo.gui.CTGAImageLoader.ignoreExtension"), newObj<CBool>(value));
    return options;
}

} // namespace

class TGALoaderTest : public ::testing::Test {
protected:
    P<CTGAImageLoader> loader = newObj<CTGAImageLoader>();
    Bytes twoByTwo = tga(2, 32, 2, 1, 0x20, px(1) + px(2));
};

TEST_F(TGALoaderTest, TakesSourcesByTheEndOfTheirPathOrByTheOption) {
    struct Case {
        char const* uri;
        int option;  // -1 no options, 0 false, 1 true
        bool taken;
    };
    Case const cases[] = {
        {"IMAGE.TGA", -1, true},       {"dir/x.tga", 0, true},  {"x.Tga", -1, true},
        {"x.png", -1, false},          {"x.png", 0, false},     {"x.png", 1, true},
        {"", -1, false},               {"", 1, true},           {"x.tga.png", -1, false},
        {"http://h/p.tga?q=1", -1, true}, {"tga", -1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " option " + std::to_string(c.option));
        P<CMemoryIOStream> stream = memoryStream(twoByTwo, c.uri);
        P<IValueList> options;
        if (c.option >= 0) options = tgaIgnoreExtension(c.option == 1);
        P<IImage> image = loader->tryLoadImage(*stream, options);
        EXPECT_EQ(c.taken, !image.isNull());
        if (!c.taken) { EXPECT_EQ(0, stream->getPosition()) << "a source not taken is not read"; }
        if (image) { EXPECT_EQ(toBGR(Bytes(px(1) + px(2)), true).size(), pixelsOf(image).size()); }
    }
}

TEST_F(TGALoaderTest, UriOperationsTestTheNameBeforeOpening) {
    std::string const file = path("tga-content.png");
    writeFile(file, twoByTwo);
    P<IURI> u = fileURI(file);
    EXPECT_TRUE(loader->tryLoadImage(*u).isNull());
    std::string const text = errorText<CFileFormatNotSupportedError>([&] { loader->loadImage(*u); });
    EXPECT_NE(std::string::npos, text.find("tga-content.png")) << text;
    P<IImage> image = loader->loadImage(*u, tgaIgnoreExtension(true));
    ASSERT_TRUE(image);
    EXPECT_EQ(CSize(2, 1), image->getSize());
    // A missing file with the right name reaches the stream manager's error.
    P<IURI> missing = fileURI(path("missing.tga"));
    EXPECT_THROW(loader->tryLoadImage(*missing), CFileNotFoundError);
}

TEST_F(TGALoaderTest, BothEncodingsAtBothDepthsEqualImageMagick) {
    int const width = 23, height = 7;
    struct Case {
        int depth;
        char const* compress;
        int type;
    };
    Case const cases[] = {{24, "None", 2}, {24, "RLE", 10}, {32, "None", 2}, {32, "RLE", 10}};
    for (Case const& c : cases) {
        std::string const name = "magick" + std::to_string(c.depth) + c.compress + ".tga";
        SCOPED_TRACE(name);
        Bytes const pixels = testPixels(width, height, 7, c.depth == 24);
        std::string const file = convertRaw(name, pixels, width, height,
                                            {"-type", c.depth == 24 ? "TrueColor" : "TrueColorAlpha", "-compress",
                                             c.compress});
        Bytes const bytes = readFile(file);
        ASSERT_GT(bytes.size(), 18u);
        ASSERT_EQ(c.type, bytes[2]) << "fixture type";
        ASSERT_EQ(c.depth, bytes[16]) << "fixture depth";

        P<IImage> image = loader->loadImage(*fileURI(file));
        ASSERT_TRUE(image);
        EXPECT_EQ(CSize(width, height), image->getSize());
        {
            PCT<IRGBAPixelFormat> format = cast<IRGBAImage>(image.get())->getRGBAPixelFormat();
            EXPECT_EQ(c.depth, format->getBitsPerPixel());
            EXPECT_EQ(16, format->getRedOffset());
            EXPECT_EQ(0, format->getBlueOffset());
            EXPECT_EQ(c.depth - 24, format->getAlphaBits());
        }
        // The file is lossless: its pixels are those ImageMagick was given,
        // whatever its version writes around them. Which way up is the
        // writer's: this one stores the top row first under a header that
        // puts the first row at the bottom, and reads its file back so, which
        // a later version may mend. Its reading of the file is a second
        // opinion, where it reads it whole.
        Bytes const given = toBGR(pixels, c.depth == 32);
        size_t const row = given.size() / height;
        Bytes turned;
        for (int y = height - 1; y >= 0; --y) turned += given.substr(static_cast<size_t>(y) * row, row);
        EXPECT_TRUE(pixelsOf(image) == given || pixelsOf(image) == turned);
        Bytes const magick = magickSecondOpinion(file, static_cast<size_t>(width) * height * 4);
        if (!magick.empty()) {
            EXPECT_TRUE(pixelsOf(image) == toBGR(magick, c.depth == 32));
        }
        EXPECT_EQ(c.depth == 24, image->isOpaque());
    }
}

TEST_F(TGALoaderTest, DescriptorBitsOrientTheImage) {
    // Two stored rows of three pixels.
    Bytes const r0 = px(1) + px(2) + px(3), r1 = px(4) + px(5) + px(6);
    Bytes const m0 = px(3) + px(2) + px(1), m1 = px(6) + px(5) + px(4);
    struct Case {
        int descriptor;
        Bytes shown;
    };
    Case const cases[] = {
        {0x00, r1 + r0},  // bottom-up: flipped
        {0x20, r0 + r1},  // top-down: as stored
        {0x10, m1 + m0},  // right to left, bottom-up: mirrored and flipped
        {0x30, m0 + m1},  // right to left, top-down: mirrored
        {0x28, r0 + r1},  // other bits (alpha depth) are ignored
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.descriptor);
        P<IImage> image = loader->tryLoadImage(*memoryStream(tga(2, 32, 3, 2, c.descriptor, r0 + r1), "o.tga"));
        ASSERT_TRUE(image);
        EXPECT_TRUE(pixelsOf(image) == c.shown);
    }
}

TEST_F(TGALoaderTest, RunLengthPacketsCrossRowsAndStopAtTheImageEnd) {
    // 3 x 3 pixels of 24 bits: a run of 4 across the first row's end, a raw
    // packet of 2, then a run of 128 of which 3 fill the image.
    Bytes const a("\x01\x02\x03", 3), b("\x04\x05\x06", 3), c("\x07\x08\x09", 3), d("\x0a\x0b\x0c", 3);
    Bytes body = Bytes(1, '\x83') + a + Bytes(1, '\x01') + b + c + Bytes(1, '\xff') + d;
    Bytes const tail("not read", 8);
    P<CMemoryIOStream> stream = memoryStream(tga(10, 24, 3, 3, 0x20, body + tail), "rle.tga");
    P<IImage> image = loader->tryLoadImage(*stream);
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == a + a + a + a + b + c + d + d + d);
    EXPECT_EQ(static_cast<long long>(18 + body.size()), stream->getPosition());
    EXPECT_TRUE(image->isOpaque());
}

TEST_F(TGALoaderTest, SkipsImageIdAndColourMap) {
    Bytes const body = px(9) + px(8);
    P<IImage> image = loader->tryLoadImage(
        *memoryStream(tga(2, 32, 2, 1, 0x20, body, Bytes("ident", 5), 1, 3, 24), "m.tga"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == body);
}

TEST_F(TGALoaderTest, EmptyImagesReadNoPixels) {
    for (CSize size : {CSize(0, 5), CSize(4, 0), CSize(0, 0)}) {
        P<CMemoryIOStream> stream = memoryStream(tga(10, 32, size.width, size.height, 0, Bytes()), "e.tga");
        P<IImage> image = loader->tryLoadImage(*stream);
        ASSERT_TRUE(image);
        EXPECT_EQ(size, image->getSize());
        EXPECT_EQ(18, stream->getPosition());
    }
}

TEST_F(TGALoaderTest, OpacityFollowsTheAlphaBytes) {
    Bytes opaque = Bytes("\x10\x20\x30\xff\x11\x21\x31\xff", 8), translucent = Bytes("\x10\x20\x30\xff\x11\x21\x31\x80", 8);
    EXPECT_TRUE(loader->tryLoadImage(*memoryStream(tga(2, 32, 2, 1, 0x20, opaque), "a.tga"))->isOpaque());
    EXPECT_FALSE(loader->tryLoadImage(*memoryStream(tga(2, 32, 2, 1, 0x20, translucent), "a.tga"))->isOpaque());
}

TEST_F(TGALoaderTest, OtherTypesAndDepthsAreRefusedNamingTheFile) {
    struct Case {
        int type;
        int depth;
    };
    Case const cases[] = {{2, 8}, {2, 16}, {2, 15}, {2, 40}, {10, 16}, {1, 24}, {3, 24}, {9, 24}, {11, 24}, {0, 24}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.depth));
        Bytes const file = tga(c.type, c.depth, 2, 2, 0x20, Bytes(64, '\x33'));
        EXPECT_TRUE(loader->tryLoadImage(*memoryStream(file, "refused.tga")).isNull());
        std::string const text =
            errorText<CFileFormatNotSupportedError>([&] { loader->loadImage(*memoryStream(file, "refused.tga")); });
        EXPECT_NE(std::string::npos, text.find("refused.tga")) << text;
    }
}

TEST_F(TGALoaderTest, ShortDataGiveTheEndOfStreamError) {
    Bytes const cases[] = {
        tga(2, 24, 4, 4, 0x20, Bytes(10, '\x01')),           // pixels cut
        tga(10, 32, 4, 4, 0x20, Bytes("\x85\x01\x02", 3)),   // run pixel cut
        tga(10, 32, 4, 4, 0x20, Bytes("\x83\x01\x02\x03\x04", 5)),  // packets end early
        tga(2, 24, 1, 1, 0x20, Bytes(), Bytes()).substr(0, 12),  // header cut
        tga(2, 24, 1, 1, 0x20, Bytes("abc", 3), Bytes("ident", 5)).substr(0, 20),  // image ID cut
    };
    for (Bytes const& file : cases) {
        EXPECT_THROW(loader->tryLoadImage(*memoryStream(file, "short.tga")), CEndOfStreamError);
        EXPECT_THROW(loader->loadImage(*memoryStream(file, "short.tga")), CEndOfStreamError);
    }
}

TEST(TGAImageLoaderRegistration, AddsOneLoaderToTheManager) {
    P<CImageManager> manager = newObj<CImageManager>();
    addTGAImageLoader(manager);
    Bytes const file = tga(2, 24, 1, 1, 0x20, Bytes("\x01\x02\x03", 3));
    P<IImage> image = manager->tryLoadImage(*memoryStream(file, "one.tga"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == Bytes("\x01\x02\x03", 3));
    EXPECT_THROW(addTGAImageLoader(nullptr), CInvalidArgError);
}
