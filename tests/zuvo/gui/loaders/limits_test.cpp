// Headers that promise huge images are refused at once, before anything of
// that size is allocated: measured as the peak memory of a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/gui/GIFImageLoader.h"
#include "zuvo/gui/TGAImageLoader.h"
#include "zuvo/gui/format/jpg/JPGLoader.h"
#include "zuvo/gui/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

namespace {

long peakKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the load in a child process: it must refuse (true) and raise the
// child's peak memory by less than 10 MiB. A first run here makes what is
// made once per process (global services, the libraries' tables).
void expectRefusedCheaply(std::function<bool()> const& refused) {
    EXPECT_TRUE(refused());
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long const before = peakKiB();
        bool ok = false;
        try {
            ok = refused();
        } catch (...) {
            _exit(3);
        }
        long const grown = peakKiB() - before;
        _exit(!ok ? 1 : grown >= 10 * 1024 ? 2 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: not refused, 2: memory grew 10 MiB or more, 3: threw";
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
