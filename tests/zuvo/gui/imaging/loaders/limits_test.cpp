// Headers that promise huge images are refused at once, before anything of
// that size is allocated: measured as the peak memory of a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (g++ ships no header for it).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*)(void const volatile*, size_t), void (*)(void const volatile*));
}
#endif

#include "support.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/TGAImageLoader.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIMITS_SANITIZER_HEAP 1
#endif

#ifdef LIMITS_SANITIZER_HEAP
// The sanitizer's allocator knows the bytes in use; the peak is taken at each
// allocation. Resident memory would also count its quarantine and the pages a
// child touches again after fork.
size_t heapPeak = 0;

void onMalloc(void const volatile*, size_t) {
    heapPeak = std::max(heapPeak, __sanitizer_get_current_allocated_bytes());
}

void onFree(void const volatile*) {}

size_t heapInUse() {
    return __sanitizer_get_current_allocated_bytes();
}

void startHeapPeak() {
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    heapPeak = heapInUse();
}
#else
size_t heapPeak = 0;

size_t heapInUse() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

void startHeapPeak() {}
#endif

size_t peakSince(size_t before) {
#ifdef LIMITS_SANITIZER_HEAP
    return heapPeak - before;
#else
    return heapInUse() - before;
#endif
}

// Runs the load in a child process: it must refuse (true) and raise the
// child's peak memory by less than 10 MiB. A first run here makes what is
// made once per process (global services, the libraries' tables).
void expectRefusedCheaply(std::function<bool()> const& refused) {
    EXPECT_TRUE(refused());
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        startHeapPeak();
        size_t const before = heapInUse();
        bool ok = false;
        try {
            ok = refused();
        } catch (...) {
            _exit(3);
        }
        size_t const grown = peakSince(before);
        _exit(!ok ? 1 : grown >= 10u * 1024 * 1024 ? 2 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: not refused, 2: memory grew 10 MiB or more, 3: threw";
}

Bytes be16(unsigned v) {
    return Bytes{static_cast<char>(v >> 8), static_cast<char>(v)};
}

Bytes chunk(std::string const& type, Bytes const& data = Bytes()) {
    Bytes const body = type + data;
    return be32(static_cast<uint32_t>(data.size())) + body + be32(chunkCrc(body));
}

// The data as a zlib stream of stored (uncompressed) blocks.
Bytes zlibStored(Bytes const& data) {
    Bytes out("\x78\x01", 2);
    size_t at = 0;
    do {
        size_t const n = std::min<size_t>(65535, data.size() - at);
        bool const last = at + n == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += Bytes{static_cast<char>(n & 0xff), static_cast<char>(n >> 8), static_cast<char>(~n & 0xff),
                     static_cast<char>((~n >> 8) & 0xff)};
        out += data.substr(at, n);
        at += n;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (char ch : data) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return out + be32((b << 16) | a);
}

Bytes const PngSignature("\x89PNG\r\n\x1a\n", 8);
Bytes const MngSignature("\x8aMNG\r\n\x1a\n", 8);
Bytes const JngSignature("\x8bJNG\r\n\x1a\n", 8);

Bytes mhdr(uint32_t width, uint32_t height) {
    return chunk("MHDR", be32(width) + be32(height) + be32(1000) + be32(0) + be32(0) + be32(0) + be32(0));
}

Bytes ihdr(uint32_t width, uint32_t height, int depth = 8, int colour = 6) {
    return chunk("IHDR", be32(width) + be32(height) +
                             Bytes{static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0});
}

// An MNG frame of 2 x 2 around one picture of the size; with its first row
// of data when asked.
Bytes embedded(uint32_t width, uint32_t height, bool firstRow) {
    Bytes file = MngSignature + mhdr(2, 2) + ihdr(width, height);
    if (firstRow) file += chunk("IDAT", zlibStored(Bytes(1 + size_t(width) * 4, '\0')));
    return file + chunk("IEND") + chunk("MEND");
}

using zuvo::gui::format::mng::DecodeFit;

DecodeFit fitOf(Bytes const& file) {
    return zuvo::gui::format::mng::checkDecodeLimits(reinterpret_cast<unsigned char const*>(file.data()), file.size());
}

// The error of the first display handle over the file, or -1 when it made one.
int contextError(Bytes const& file, std::string* text = nullptr) {
    P<IMemoryBlock> data = newObj<CMemoryBlock>(static_cast<int>(file.size()), file.data());
    try {
        newObj<format::mng::CMNGAnimationContext>(data.get());
    } catch (format::mng::CMNGError const& error) {
        if (text) *text = utf8(error.getText());
        return error.getErrorCode();
    }
    return -1;
}

int const ImageTooLarge = 4097;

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
