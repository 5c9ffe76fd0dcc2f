// Headers and chunks that promise huge images are refused at once, before
// anything of that size is allocated: measured as the peak memory of a child
// process. Chunks a picture does not use leave it as it is, and magnified
// pictures are sized and drawn as libmng sizes and draws them.
#include <string>

#include <gtest/gtest.h>

#include "LimitsFixtures.h"
#include "support.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/TGAImageLoader.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;
using namespace limitstest;

namespace {

// An MNG frame of 2 x 2 around one picture of the size; with its first row
// of data when asked.
Bytes embedded(uint32_t width, uint32_t height, bool firstRow) {
    Bytes file = MngSignature + mhdr(2, 2) + ihdr(width, height);
    if (firstRow) file += chunk("IDAT", zlibStored(Bytes(1 + size_t(width) * 4, '\0')));
    return file + chunk("IEND") + chunk("MEND");
}

} // namespace

TEST(LoaderLimits, AHugeTGAIsRefused) {
    // 65535 x 65535 pixels of 24 bits, run-length, in 30 bytes.
    Bytes file("\0\0\x0a\0\0\0\0\0\0\0\0\0\xff\xff\xff\xff\x18\x20", 18);
    file += Bytes(12, '\xff');
    ASSERT_EQ(30u, file.size());
    expectRefusedCheaply([&] {
        P<IImageLoader> loader = newObj<CTGAImageLoader>();
        bool refused = loader->tryLoadImage(*memoryStream(file, "huge.tga")).isNull();
        try {
            loader->loadImage(*memoryStream(file, "huge.tga"));
            refused = false;
        } catch (CFileFormatNotSupportedError const&) {
        }
        return refused;
    });
    // Just inside the bounds: 8192 x 8192 pixels are made (and the short data end the load).
    Bytes inside("\0\0\x02\0\0\0\0\0\0\0\0\0\x00\x20\x00\x20\x20\x20", 18);
    P<IImageLoader> loader = newObj<CTGAImageLoader>();
    EXPECT_THROW(loader->tryLoadImage(*memoryStream(inside, "inside.tga")), CEndOfStreamError);
}

TEST(LoaderLimits, AJpegHeaderOf60000By60000IsRefused) {
    run({convertProgram(), "-size", "16x16", "xc:#336699", path("small.jpg")});
    Bytes jpeg = readFile(path("small.jpg"));
    size_t const sof = jpeg.find("\xff\xc0");
    ASSERT_NE(std::string::npos, sof);
    // Height and width of the frame header.
    jpeg[sof + 5] = static_cast<char>(60000 >> 8);
    jpeg[sof + 6] = static_cast<char>(60000 & 0xff);
    jpeg[sof + 7] = static_cast<char>(60000 >> 8);
    jpeg[sof + 8] = static_cast<char>(60000 & 0xff);
    expectRefusedCheaply([&] {
        P<IImageLoader> loader = newObj<format::jpg::CJPGLoader>();
        bool refused = loader->tryLoadImage(*memoryStream(jpeg, "huge.jpg")).isNull();
        try {
            loader->loadImage(*memoryStream(jpeg, "huge.jpg"));
            refused = false;
        } catch (CFileFormatNotSupportedError const&) {
        }
        return refused;
    });
}

TEST(LoaderLimits, APngHeaderOf20000By20000IsRefused) {
    Bytes ihdr = "IHDR" + be32(20000) + be32(20000) + Bytes("\x08\x06\0\0\0", 5);
    Bytes png = Bytes("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr;
    // The right CRC, so that only the size is wrong.
    png += be32(chunkCrc(ihdr));
    png += be32(0) + "IEND" + be32(0xae426082u);
    expectRefusedCheaply([&] {
        P<format::mng::CMNGLoader> loader = newObj<format::mng::CMNGLoader>();
        return loader->tryLoadImage(*memoryStream(png, "huge.png")).isNull() &&
               loader->tryLoadAnimation(*memoryStream(png, "huge.mng")).isNull();
    });
}

TEST(LoaderLimits, AHugeGIFIsCorrupt) {
    // A logical screen with two colours, then an image of the given size whose
    // data hold a clear code, two pixels and the end code.
    auto gif = [](int width, int height) {
        Bytes file("GIF89a\x01\0\x01\0\x80\0\0" "\0\0\0\xff\xff\xff" ",\0\0\0\0", 24);
        file += Bytes{static_cast<char>(width & 0xff), static_cast<char>(width >> 8), static_cast<char>(height & 0xff),
                      static_cast<char>(height >> 8)};
        file += Bytes("\0\x02\x02\x44\x0a\0;", 7);
        return file;
    };
    // 65535 x 65535 pixels in 35 bytes: refused naming the file.
    Bytes const huge = gif(65535, 65535);
    expectRefusedCheaply([&] {
        try {
            newObj<CGIFImageLoader>()->tryLoadImage(*memoryStream(huge, "huge.gif"));
        } catch (CFileCorruptedError const& error) {
            return utf8(error.getText()).find("huge.gif") != std::string::npos;
        }
        return false;
    });
    // 8192 x 8192 pixels are allowed, but two pixels of data are found
    // wanting before the image is made.
    Bytes const inside = gif(8192, 8192);
    expectRefusedCheaply([&] {
        try {
            newObj<CGIFImageLoader>()->tryLoadImage(*memoryStream(inside, "inside.gif"));
        } catch (CEndOfStreamError const&) {
            return true;
        }
        return false;
    });
    // The same data make a 2 x 1 image.
    P<IImage> image = newObj<CGIFImageLoader>()->tryLoadImage(*memoryStream(gif(2, 1), "small.gif"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == Bytes("\0\0\0\xff\xff\xff\xff\xff", 8));
}

TEST(LoaderLimits, EveryPictureOfAnMNGIsCheckedBeforeLibmngAllocates) {
    Bytes const magnified =
        MngSignature + mhdr(4, 4) + chunk("DEFI", be16(1)) + ihdr(4, 4, 8, 0) +
        chunk("IDAT", zlibStored(Bytes(4 * 5, '\0'))) + chunk("IEND") +
        chunk("MAGN", be16(1) + be16(1) + Bytes(1, '\1') + be16(65535) + be16(65535) + be16(65535) + be16(65535) +
                          be16(65535) + be16(65535) + Bytes(1, '\1')) +
        chunk("MEND");
    struct {
        char const* what;
        Bytes file;
        char const* name;
    } const cases[] = {
        // 32-bit sizes in libmng: 65537 x 16384 x 4 wraps to 64 KiB, and the
        // first row of 262 KB overran it.
        {"65537 x 16384 behind 2 x 2", embedded(65537, 16384, true), "x.png"},
        // 1 GB, and 6.4 GB wrapped to 2.1 GB.
        {"16000 x 16000 behind 2 x 2", embedded(16000, 16000, false), "x.png"},
        {"40000 x 40000 behind 2 x 2", embedded(40000, 40000, false), "x.png"},
        {"a JNG of 20000 x 20000",
         JngSignature + chunk("JHDR", be32(20000) + be32(20000) + Bytes("\x0a\x08\x08\0\0\0\0\0", 8)) +
             chunk("IEND"),
         "x.jng"},
        {"4 x 4 magnified 65535 times", magnified, "x.png"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(c.file));
        expectRefusedCheaply([&] {
            P<format::mng::CMNGLoader> loader = newObj<format::mng::CMNGLoader>();
            P<CImageManager> images = newObj<CImageManager>();
            images->addImageLoader(loader);
            return loader->tryLoadImage(*memoryStream(c.file, c.name)).isNull() &&
                   images->tryLoadImage(*memoryStream(c.file, c.name)).isNull() &&
                   loader->tryLoadAnimation(*memoryStream(c.file, "x.mng")).isNull();
        });
    }
}

TEST(LoaderLimits, PicturesCountAtTheBytesPerPixelLibmngStoresThem) {
    // 30 million pixels: the canvas (4 bytes each) and an 8-bit RGB picture
    // (3) fit in 256 MiB, a 16-bit one (6) does not.
    Bytes const narrow = PngSignature + ihdr(5000, 6000, 8, 2) + chunk("IEND");
    Bytes const wide = PngSignature + ihdr(5000, 6000, 16, 2) + chunk("IEND");
    EXPECT_EQ(DecodeFit::Fits, fitOf(narrow));
    EXPECT_EQ(DecodeFit::TooManyBytes, fitOf(wide));
    // The header: 7 x 9,043,975 at 16 bits, 380 MB in libmng.
    Bytes const tall = PngSignature + ihdr(7, 9043975, 16, 2) + chunk("IEND");
    EXPECT_EQ(DecodeFit::TooManyBytes, fitOf(tall));
    for (Bytes const* file : {&wide, &tall}) {
        // The header itself is in bounds: the file loads. A PNG file is read
        // by libpng, which keeps no libmng objects: the file is refused (it
        // has no picture data) without growing memory.
        P<format::mng::CMNGAnimation> animation = newObj<format::mng::CMNGAnimation>();
        EXPECT_TRUE(animation->load(*memoryStream(*file, "x.png")));
        EXPECT_NE(-1, contextError(*file));
        expectRefusedCheaply([&] {
            try {
                newObj<format::mng::CMNGLoader>()->tryLoadImage(*memoryStream(*file, "x.png"));
            } catch (format::mng::CMNGError const&) {
                return true;
            }
            return false;
        });
    }
    // The narrow one reaches libmng, which misses its data.
    int const code = contextError(narrow);
    EXPECT_NE(-1, code);
    EXPECT_NE(ImageTooLarge, code);
}

TEST(LoaderLimits, ClonesOfAPictureCountTogether) {
    // One picture of 1 MiB under object 1, cloned 260 times: 261 MiB.
    Bytes file = MngSignature + mhdr(16, 16) + chunk("DEFI", be16(1) + Bytes(1, '\1')) + ihdr(1024, 1024, 8, 0) +
                 chunk("IDAT", zlibStored(Bytes(1025 * 1024, '\0'))) + chunk("IEND");
    Bytes const mend = chunk("MEND");
    for (unsigned id = 2; id < 262; ++id) file += chunk("CLON", be16(1) + be16(id) + Bytes(1, '\0'));
    EXPECT_EQ(DecodeFit::TooManyBytes, fitOf(file + mend));
    EXPECT_EQ(ImageTooLarge, contextError(file + mend));
    // Fifty clones fit and decode.
    Bytes fifty = MngSignature + mhdr(16, 16) + chunk("DEFI", be16(1) + Bytes(1, '\1')) + ihdr(1024, 1024, 8, 0) +
                  chunk("IDAT", zlibStored(Bytes(1025 * 1024, '\0'))) + chunk("IEND");
    for (unsigned id = 2; id < 52; ++id) fifty += chunk("CLON", be16(1) + be16(id) + Bytes(1, '\0'));
    EXPECT_EQ(DecodeFit::Fits, fitOf(fifty + mend));
    EXPECT_EQ(-1, contextError(fifty + mend));
}

TEST(LoaderLimits, TheChunkWalkFollowsLibmng) {
    Bytes const small = PngSignature + ihdr(2, 2) + chunk("IDAT", zlibStored(Bytes(18, '\0'))) + chunk("IEND");
    EXPECT_EQ(DecodeFit::Fits, fitOf(small));
    // 2^26 pixels: the canvas alone takes 256 MiB, libmng's picture as much.
    EXPECT_EQ(DecodeFit::TooManyBytes, fitOf(PngSignature + ihdr(8192, 8192) + chunk("IEND")));
    EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(PngSignature + ihdr(8193, 8192) + chunk("IEND")));
    // A chunk cut short is never read by libmng: the walk ends before it.
    Bytes const cut = MngSignature + mhdr(2, 2) + ihdr(40000, 40000);
    EXPECT_EQ(DecodeFit::Fits, fitOf(cut.substr(0, cut.size() - 1)));
    EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(cut));
    // A length beyond 2^31 - 1 ends it too, as libmng refuses it.
    EXPECT_EQ(DecodeFit::Fits, fitOf(MngSignature + mhdr(2, 2) + be32(0x80000000u) + "IHDR" + Bytes(20, '\0')));
    // No PNG, JNG or MNG signature: nothing for libmng to allocate.
    EXPECT_EQ(DecodeFit::Fits, fitOf(Bytes("GIF89a") + ihdr(40000, 40000)));
    EXPECT_EQ(DecodeFit::Fits, fitOf(Bytes()));
    // The MNG frame itself counts like any picture.
    EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(MngSignature + mhdr(70000, 70000) + chunk("MEND")));
    // A delta image that promotes its target of 6000 x 6000 grey pixels to
    // 16-bit RGBA: 288 MB.
    Bytes const promoted = MngSignature + mhdr(16, 16) + chunk("DEFI", be16(3)) + ihdr(6000, 6000, 8, 0) +
                           chunk("IEND") + chunk("DHDR", be16(3) + Bytes("\0\0", 2)) +
                           chunk("PROM", Bytes("\x06\x10\0", 3)) + chunk("IEND") + chunk("MEND");
    EXPECT_EQ(DecodeFit::TooManyBytes, fitOf(promoted));
}

namespace {

// A 3 x 2 RGBA picture with the chunks after its header.
Bytes smallPng(Bytes const& extra = Bytes()) {
    Bytes rows;
    for (int y = 0; y < 2; ++y) {
        rows += '\0';
        for (int x = 0; x < 3; ++x) rows += Bytes{static_cast<char>(40 * x), static_cast<char>(90 + y), '\xc8', '\xff'};
    }
    return PngSignature + ihdr(3, 2) + extra + chunk("IDAT", zlibStored(rows)) + chunk("IEND");
}

// libpng's own test files (huge_*_chunk.png, 57 bytes): after the header a
// chunk declaring 1 GiB with four bytes of it, then IEND.
Bytes hugeChunkPng(std::string const& type) {
    return PngSignature + ihdr(1, 1) + be32(1u << 30) + type + Bytes(4, '\0') + chunk("IEND");
}

Bytes defi(unsigned id) {
    return chunk("DEFI", be16(id));
}

} // namespace

TEST(LoaderLimits, APngChunkDeclaringMoreThanTheFileHoldsIsRefusedAtOnce) {
    for (char const* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "pCAL", "sCAL", "eXIf", "juNK", "IDAT"}) {
        SCOPED_TRACE(type);
        Bytes const file = hugeChunkPng(type);
        ASSERT_EQ(57u, file.size());
        EXPECT_EQ(std::string(type) + ": the chunk runs past the end of the file",
                  errorText<format::mng::CMNGError>([&] { managedPicture(file); }));
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(file); });
    }
}

TEST(LoaderLimits, PngChunksThePictureDoesNotUseLeaveItAsItIs) {
    P<IImage> const plain = managedPicture(smallPng());
    ASSERT_TRUE(plain);
    Bytes const pixels = pixelsOf(plain);
    ASSERT_EQ(24u, pixels.size());
    struct {
        char const* what;
        Bytes chunks;
    } const cases[] = {
        {"text", chunk("tEXt", Bytes("Comment\0a picture", 17))},
        {"compressed text", chunk("zTXt", Bytes("Comment\0\0", 9) + zlibStored("a picture"))},
        {"international text", chunk("iTXt", Bytes("Comment\0\0\0en\0Kommentar\0", 23) + "a picture")},
        {"colour profile", chunk("iCCP", Bytes("icc\0\0", 5) + zlibStored(Bytes(200, 'p')))},
        {"Exif", chunk("eXIf", Bytes("MM\0*\0\0\0\x08\0\0", 10))},
        {"all of them", chunk("tEXt", Bytes("Title\0one", 9)) + chunk("iCCP", Bytes("icc\0\0", 5) + zlibStored("p")) +
                            chunk("zTXt", Bytes("Title\0\0", 7) + zlibStored("two"))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        P<IImage> const image = managedPicture(smallPng(c.chunks));
        ASSERT_TRUE(image);
        EXPECT_EQ(plain->getSize(), image->getSize());
        EXPECT_TRUE(pixels == pixelsOf(image));
    }
    // A text of 12 MiB is passed over, not kept: the load costs the file's
    // bytes (the stream's and the loader's copy), not a third copy.
    size_t const textBytes = size_t(12) << 20;
    Bytes const large = smallPng(chunk("tEXt", Bytes("Comment\0", 8) + Bytes(textBytes, 'x')));
    expectCheaply(
        [&] {
            P<IImage> const image = managedPicture(large);
            return image && pixels == pixelsOf(image);
        },
        textBytes * 5 / 2);
}

TEST(LoaderLimits, MagnificationsAreSizedAsLibmngSizesThem) {
    Bytes const frame = MngSignature + mhdr(512, 512);
    // 300 MAGN chunks over 300 objects, each one pixel wider every time:
    // more magnifications than are worth walking.
    Bytes many = frame;
    for (unsigned id = 1; id <= 300; ++id) many += defi(id) + grey(1, 1);
    for (int n = 0; n < 300; ++n) many += magn(1, 300, 2, 1, 1, 2, 1, 1, 1, 0);
    struct {
        char const* what;
        Bytes file;
        DecodeFit fit;
        int code;
    } const cases[] = {
        // libmng's work goes by rows: 33.5 million of them, one pixel wide.
        {"a 1 x 512 picture magnified 65535 times down",
         frame + magn(0, 0, 0, 1, 65535, 1, 1, 65535, 65535, 2) + grey(1, 512) + mend, DecodeFit::TooManyPixels,
         ImageTooLarge},
        // With the first method libmng sizes the height with the left
        // factor and writes the rows of the bottom one.
        {"a bottom factor above the left one", frame + magn(0, 0, 0, 1, 2, 1, 1, 2, 65535, 1) + grey(1, 512) + mend,
         DecodeFit::BadMagnification, 1073},
        {"a factor of 0", frame + magn(0, 0, 1, 2, 2, 2, 2, 0, 2, 1) + grey(8, 8) + mend, DecodeFit::BadMagnification,
         1073},
        // Each MAGN magnifies what the one before made.
        {"a picture magnified twice",
         frame + defi(1) + grey(1, 1) + magn(1, 1, 1, 8000, 8000, 8000, 8000, 8000, 8000, 1) +
             magn(1, 1, 1, 8000, 8000, 8000, 8000, 8000, 8000, 1) + mend,
         DecodeFit::TooManyPixels, ImageTooLarge},
        {"a MAGN in a LOOP", frame + defi(1) + grey(2, 2) + loop(20) + magn(1, 1, 1, 2, 2, 2, 2, 2, 2, 1) + endl + mend,
         DecodeFit::TooManyPixels, ImageTooLarge},
        // A PAST into object 0 makes it as large as DEFI clips it.
        {"a PAST into object 0 clipped to 60000 x 60000",
         frame + defi(1) + grey(8, 8) +
             chunk("DEFI", be16(0) + Bytes(2, '\0') + be32(0) + be32(0) + be32(0) + be32(60000) + be32(0) + be32(60000)) +
             chunk("PAST", be16(0) + Bytes(1, '\0') + be32(0) + be32(0) + be16(1) + Bytes(3, '\0') + be32(0) + be32(0) +
                               Bytes(1, '\0') + be32(0) + be32(8) + be32(0) + be32(8)) +
             mend,
         DecodeFit::TooManyPixels, ImageTooLarge},
        {"90000 magnifications", many + mend, DecodeFit::BadMagnification, 1073},
        // Old programs wrote the methods in 16 bits; libmng reads a MAGN of
        // 20 bytes that way: 8 x 8 pixels become 32000 x 32000.
        {"a MAGN of the old layout",
         frame + defi(1) + grey(8, 8) +
             chunk("MAGN", be16(1) + be16(1) + be16(1) + be16(4000) + be16(4000) + be16(4000) + be16(4000) +
                               be16(4000) + be16(4000) + be16(1)) +
             mend,
         DecodeFit::TooManyPixels, ImageTooLarge},
        {"a 4 x 4 picture magnified 4 times", MngSignature + mhdr(16, 16) + defi(1) + grey(4, 4) +
                                                  magn(1, 1, 1, 4, 4, 4, 4, 4, 4, 1) + mend,
         DecodeFit::Fits, -1},
        {"a picture of object 0 magnified in every round of a LOOP",
         MngSignature + mhdr(64, 64) + magn(0, 0, 2, 8, 8, 8, 8, 8, 8, 2) + loop(1000) + grey(8, 8) + endl + mend,
         DecodeFit::Fits, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked first: a file that passes reaches libmng.
        ASSERT_EQ(c.fit, fitOf(c.file));
        std::string text;
        EXPECT_EQ(c.code, contextError(c.file, &text));
        if (c.fit == DecodeFit::Fits) continue;
        EXPECT_EQ(c.code == ImageTooLarge ? "The image is too large."
                                          : "The animation magnifies a picture beyond what can be shown.",
                  text);
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(c.file); });
    }
}

TEST(LoaderLimits, MagnifiedPicturesAreDrawnMagnified) {
    // 2 x 2 grey levels 10, 20 / 30, 40 magnified twice each way: blocks of 2 x 2.
    Bytes const rows = Bytes("\0\x0a\x14\0\x1e\x28", 6);
    Bytes const file = MngSignature + mhdr(4, 4) + defi(1) + ihdr(2, 2, 8, 0) + chunk("IDAT", zlibStored(rows)) +
                       chunk("IEND") + magn(1, 1, 1, 2, 2, 2, 2, 2, 2, 1) + mend;
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "x.mng"));
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    for (int frame = 0; frame < 8 && state->nextFrame(); ++frame) {
    }
    Bytes expected;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            char const level = rows[1 + (y / 2) * 3 + x / 2];
            expected += Bytes{level, level, level, '\xff'};
        }
    }
    EXPECT_TRUE(expected == pixelsOf(state->getFrameImage()));
}
