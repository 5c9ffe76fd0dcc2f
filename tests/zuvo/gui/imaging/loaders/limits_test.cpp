// Headers and chunks that promise huge images are refused at once, before
// anything of that size is allocated: measured as the peak memory of a child
// process. MNG files that would keep libmng working without end are refused
// before it starts, or stopped by its work budget; the walk that decides it
// takes linear time and gives up when its loader is stopped. Ordinary
// animations (sprites, ImageMagick's files) play. JPEG files of more scans
// than pictures have, or whose coefficients would take too much, are refused
// (and so are JNG pictures of such streams), and a JPEG decode ends once its
// loader is stopped.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (g++ ships no header for it).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*)(void const volatile*, size_t), void (*)(void const volatile*));
}
#endif

#include "support.h"
#include "support/child_run.h"
#include "support/jpeg_files.h"
#include "zuvo/core/Signal.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/imaging/TGAImageLoader.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/JNGLimits.h"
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

// The processor time a child may take (generous: a refusal takes
// milliseconds, a loader that spins never ends).
constexpr rlim_t ProcessorSeconds = 120;

// Runs the load in a child process: it must give true within the processor
// limit and raise the child's peak memory by less than the bytes. A first run
// here, unless told otherwise, makes what is made once per process (global
// services, the libraries' tables).
void expectCheaply(std::function<bool()> const& load, size_t bytes, bool firstHere = true) {
    if (firstHere) {
        EXPECT_TRUE(load());
    }
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A load that spins is ended by the processor limit.
        rlimit const cpu{ProcessorSeconds, ProcessorSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        startHeapPeak();
        size_t const before = heapInUse();
        bool ok = false;
        try {
            ok = load();
        } catch (...) {
            _exit(3);
        }
        size_t const grown = peakSince(before);
        _exit(!ok ? 1 : grown >= bytes ? 2 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: not as expected, 2: memory grew by " << bytes << " bytes or more, 3: threw";
}

// The load must refuse (true) and raise the peak memory by less than 10 MiB.
void expectRefusedCheaply(std::function<bool()> const& refused) {
    expectCheaply(refused, 10u * 1024 * 1024);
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

// The picture of the bytes as the image manager gives it to the HTML view
// (web pages, news pages) and the GUI builder.
P<IImage> managedPicture(Bytes const& file) {
    P<CImageManager> images = newObj<CImageManager>();
    images->addImageLoader(newObj<format::mng::CMNGLoader>());
    return images->loadImage(*memoryStream(file, "picture.png"));
}

// Whether both the image manager and the animation loader (at the latest
// with the first state) refuse the file with an error of the framework.
bool refusedAsPictureAndAnimation(Bytes const& file) {
    try {
        managedPicture(file);
        return false;
    } catch (CException const&) {
    }
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "picture.mng"));
    if (!animation) return true;
    try {
        animation->createState();
    } catch (format::mng::CMNGError const&) {
        return true;
    }
    return false;
}

Bytes defi(unsigned id) {
    return chunk("DEFI", be16(id));
}

Bytes magn(unsigned first, unsigned last, int methodX, unsigned mx, unsigned my, unsigned ml, unsigned mr, unsigned mt,
           unsigned mb, int methodY) {
    return chunk("MAGN", be16(first) + be16(last) + Bytes(1, static_cast<char>(methodX)) + be16(mx) + be16(my) +
                             be16(ml) + be16(mr) + be16(mt) + be16(mb) + Bytes(1, static_cast<char>(methodY)));
}

// A grey picture of the size, all zero.
Bytes grey(uint32_t width, uint32_t height) {
    return ihdr(width, height, 8, 0) + chunk("IDAT", zlibStored(Bytes((1 + size_t(width)) * height, '\0'))) +
           chunk("IEND");
}

Bytes loop(uint32_t iterations, int level = 0) {
    return chunk("LOOP", Bytes(1, static_cast<char>(level)) + be32(iterations));
}

Bytes const endl = chunk("ENDL", Bytes(1, '\0'));
Bytes const mend = chunk("MEND");
// A FRAM that makes every later frame follow without delay.
Bytes const noDelay = chunk("FRAM", Bytes("\x01\0\x02\0\0\0", 6) + be32(0));
int const TooComplex = 1060;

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

TEST(LoaderLimits, RepeatsThatShowNothingAreRefusedBeforeLibmngGoesRound) {
    Bytes const start = MngSignature + mhdr(64, 64);
    Bytes const background = chunk("BACK", be16(1) + be16(2) + be16(3));
    Bytes const show = chunk("SHOW", be16(1) + be16(1));
    auto term = [](uint32_t iterations) {
        return chunk("TERM", Bytes("\x03\0", 2) + be32(0) + be32(iterations));
    };
    struct {
        char const* what;
        Bytes file;
        DecodeFit fit;
    } const cases[] = {
        {"an empty LOOP without end", start + loop(0x7fffffff) + endl + mend, DecodeFit::EmptyRepeat},
        {"a LOOP of a background", start + loop(0x7fffffff) + background + endl + mend, DecodeFit::EmptyRepeat},
        {"a TERM that repeats nothing", start + term(0x7fffffff) + mend, DecodeFit::EmptyRepeat},
        {"a LOOP that shows a picture off the canvas",
         start + chunk("DEFI", be16(1) + Bytes(2, '\0') + be32(10000) + be32(10000)) + grey(8, 8) + noDelay +
             loop(0x7fffffff) + show + endl + mend,
         DecodeFit::EmptyRepeat},
        {"40 empty rounds in 40 rounds", start + loop(40) + loop(40) + endl + endl + mend, DecodeFit::EmptyRepeat},
        // Each round goes through the ENDL: 1024 chunks at most.
        {"513 empty rounds", start + loop(513) + endl + mend, DecodeFit::EmptyRepeat},
        {"512 empty rounds", start + loop(512) + endl + mend, DecodeFit::Fits},
        {"a LOOP of pictures without end", start + loop(0x7fffffff) + grey(8, 8) + endl + mend, DecodeFit::Fits},
        {"a TERM that repeats a picture", start + term(0x7fffffff) + grey(8, 8) + mend, DecodeFit::Fits},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked first: libmng would go round the repeats that pass without end.
        ASSERT_EQ(c.fit, fitOf(c.file));
        std::string text;
        EXPECT_EQ(c.fit == DecodeFit::Fits ? -1 : TooComplex, contextError(c.file, &text));
        if (c.fit == DecodeFit::Fits) continue;
        EXPECT_EQ("The animation repeats without showing anything.", text);
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(c.file); });
    }
}

namespace {

Bytes const Endless = be32(0x7fffffff);

// A FRAM that sets the framing mode and, for good, the interframe delay.
Bytes frame(int mode, uint32_t delay) {
    return chunk("FRAM", Bytes{static_cast<char>(mode), 0, 2, 0, 0, 0} + be32(delay));
}

// A FRAM that keeps the framing mode and the delay.
Bytes const nextFrame = chunk("FRAM");

Bytes placed(unsigned id, int32_t x, int32_t y, bool shown = true) {
    return chunk("DEFI", be16(id) + Bytes{static_cast<char>(shown ? 0 : 1), 1} + be32(x) + be32(y));
}

Bytes show(unsigned first, unsigned last, int mode = 0) {
    return chunk("SHOW", be16(first) + be16(last) + Bytes(1, static_cast<char>(mode)));
}

Bytes idRange(char const* type, unsigned first, unsigned last) {
    Bytes data = be16(first) + be16(last) + Bytes(1, '\0') + be32(0) + be32(0);
    if (std::string(type) == "CLIP") data += be32(0) + be32(0);
    return chunk(type, data);
}

// Plays the frames of the file: each shown after a delay.
bool playsWithDelays(Bytes const& file, int frames) {
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "x.mng"));
    if (!animation) return false;
    P<IAnimationState> state = animation->createState();
    for (int n = 0; n < frames; ++n) {
        if (!state->nextFrame() || state->getFrameDelayMillis() <= 0) return false;
    }
    return true;
}

} // namespace

TEST(LoaderLimits, RepeatsCountAsCallingBackOnlyWhereLibmngMustCallBack) {
    Bytes const start = MngSignature + mhdr(64, 64);
    Bytes const loopEndless = chunk("LOOP", Bytes(1, '\0') + Endless);
    struct {
        char const* what;
        Bytes file;
        DecodeFit fit;
    } const cases[] = {
        // libmng calls back in none of their rounds.
        {"frames without delay that clip everything",
         start + chunk("FRAM", Bytes("\x01\0\x02\0\x02\0", 6) + be32(0) + Bytes(1, '\0') + Bytes(16, '\0')) +
             loopEndless + nextFrame + endl + mend,
         DecodeFit::EmptyRepeat},
        {"frames without delay that show a picture off the canvas",
         start + placed(1, 10000, 10000) + grey(8, 8) + frame(2, 0) + loopEndless + nextFrame + show(1, 1) + endl +
             mend,
         DecodeFit::EmptyRepeat},
        {"frames of mode 1 with a delay and no layer", start + loopEndless + frame(1, 10) + endl + mend,
         DecodeFit::EmptyRepeat},
        {"frames of mode 2 and 1 by turns", start + loopEndless + frame(2, 10) + frame(1, 10) + endl + mend,
         DecodeFit::EmptyRepeat},
        {"a delta that changes nothing in a hidden picture",
         start + placed(1, 0, 0, false) + grey(8, 8) + loopEndless + chunk("DHDR", be16(1) + Bytes("\x01\x07", 2)) +
             chunk("IEND") + endl + mend,
         DecodeFit::EmptyRepeat},
        // The ENDL of level 1 leaves libmng skipping, timers too, from the
        // second round on.
        {"frames after a LOOP of no iterations", start + loop(0x7fffffff, 1) + loop(0, 2) + frame(2, 10) +
                                                     chunk("ENDL", Bytes(1, '\1')) + mend,
         DecodeFit::EmptyRepeat},
        {"a quiet LOOP in each round of pictures",
         start + loopEndless + grey(8, 8) + loop(10) + chunk("BACK", be16(1) + be16(2) + be16(3)) + endl + endl + mend,
         DecodeFit::EmptyRepeat},
        // libmng sets a timer in each round (a delay of 1 tick by default).
        {"frames with a delay", start + frame(2, 10) + loopEndless + nextFrame + endl + mend, DecodeFit::Fits},
        {"frames of mode 4 with the delay of 1 tick", start + chunk("FRAM", Bytes(1, '\4')) + loopEndless + nextFrame +
                                                         endl + mend,
         DecodeFit::Fits},
        {"a magnified sprite moved between frames",
         start + placed(1, 0, 0) + grey(4, 4) + magn(1, 1, 1, 4, 4, 4, 4, 4, 4, 1) + frame(4, 10) + loopEndless +
             nextFrame + chunk("MOVE", be16(1) + be16(1) + Bytes(1, '\1') + be32(1) + be32(0)) + show(1, 1) + endl +
             mend,
         DecodeFit::Fits},
        {"pictures with a delay", start + frame(1, 10) + loopEndless + grey(8, 8) + endl + mend, DecodeFit::Fits},
        {"a TERM that repeats frames",
         start + chunk("TERM", Bytes("\x03\0", 2) + be32(0) + Endless) + frame(2, 10) + frame(2, 10) + mend,
         DecodeFit::Fits},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked first: libmng would go round the repeats that pass without end.
        ASSERT_EQ(c.fit, fitOf(c.file));
        if (c.fit == DecodeFit::Fits) {
            expectCheaply([&] { return playsWithDelays(c.file, 30); }, 16u << 20);
            continue;
        }
        std::string text;
        EXPECT_EQ(TooComplex, contextError(c.file, &text));
        EXPECT_EQ("The animation repeats without showing anything.", text);
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(c.file); });
    }
}

TEST(LoaderLimits, IdsThatLibmngWalksWithoutEndAreRefused) {
    Bytes const start = MngSignature + mhdr(64, 64) + placed(1, 0, 0) + grey(4, 4);
    struct {
        char const* what;
        Bytes chunk;
        DecodeFit fit;
    } const cases[] = {
        // libmng counts them in 16 bits up to the last, which 65535 never passes.
        {"MOVE 1 to 65535", idRange("MOVE", 1, 65535), DecodeFit::EmptyRepeat},
        {"CLIP 1 to 65535", idRange("CLIP", 1, 65535), DecodeFit::EmptyRepeat},
        {"MAGN 1 to 65535", magn(1, 65535, 1, 2, 2, 2, 2, 2, 2, 1), DecodeFit::EmptyRepeat},
        {"MAGN of 65535 alone", chunk("MAGN", be16(65535)), DecodeFit::EmptyRepeat},
        // As signed 16-bit numbers, up to 32767 or down to -32768.
        {"SHOW 1 to 32767", show(1, 32767), DecodeFit::EmptyRepeat},
        {"SHOW 32767 alone", chunk("SHOW", be16(32767)), DecodeFit::EmptyRepeat},
        {"SHOW 65535 down to 32768", show(65535, 32768), DecodeFit::EmptyRepeat},
        {"SHOW 1 to 32767 in turn", show(1, 32767, 6), DecodeFit::EmptyRepeat},
        {"MOVE 1 to 65534", idRange("MOVE", 1, 65534), DecodeFit::Fits},
        {"CLIP 65535 to 1", idRange("CLIP", 65535, 1), DecodeFit::Fits},
        {"SHOW 1 to 65535", show(1, 65535), DecodeFit::Fits},
        {"SHOW 32767 down to 1", show(32767, 1), DecodeFit::Fits},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes const file = start + c.chunk + mend;
        ASSERT_EQ(c.fit, fitOf(file));
        std::string text;
        if (c.fit == DecodeFit::Fits) {
            EXPECT_EQ(-1, contextError(file, &text)) << text;
            continue;
        }
        EXPECT_EQ(TooComplex, contextError(file, &text));
        EXPECT_EQ("The animation repeats without showing anything.", text);
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(file); });
    }
}

TEST(LoaderLimits, TheWorkBetweenCallbacksIsBounded) {
    // libmng looks every id of a MOVE up in its list of objects.
    Bytes const moveAll = idRange("MOVE", 0, 65534);
    Bytes objects = MngSignature + mhdr(64, 64) + placed(1, 0, 0) + grey(1, 1);
    for (unsigned id = 2; id <= 1000; ++id) objects += chunk("CLON", be16(1) + be16(id));
    Bytes const loopEndless = chunk("LOOP", Bytes(1, '\0') + Endless);
    Bytes const hidden = placed(2000, 0, 0, false) + grey(1, 1);
    Bytes const tooMuch = "The animation takes too much work to show.";
    struct {
        char const* what;
        Bytes file;
        DecodeFit fit;
        Bytes text;
    } const cases[] = {
        {"MOVEs over 65534 ids among 1000 objects", objects + moveAll + moveAll + mend, DecodeFit::TooMuchWork,
         tooMuch},
        {"a quiet LOOP with a MOVE over 65534 ids", objects + loop(2) + moveAll + endl + mend, DecodeFit::EmptyRepeat,
         "The animation repeats without showing anything."},
        // Each round calls back once, for the picture: that callback counts
        // the MOVE's work, and the budget ends the call.
        {"a MOVE over 65534 ids in each round of a hidden picture",
         MngSignature + mhdr(64, 64) + loopEndless + hidden + moveAll + endl + mend, DecodeFit::Fits, tooMuch},
        {"a sprite among 1000 objects moved between frames",
         objects + frame(4, 10) + loopEndless + nextFrame +
             chunk("MOVE", be16(1) + be16(1) + Bytes(1, '\1') + be32(1) + be32(0)) + show(1, 1) + endl + mend,
         DecodeFit::Fits, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.fit, fitOf(c.file));
        if (c.text.empty()) {
            expectCheaply([&] { return playsWithDelays(c.file, 30); }, 16u << 20);
            continue;
        }
        // In a child first: a loader without the bound takes minutes.
        expectCheaply([&] { return refusedAsPictureAndAnimation(c.file); }, 16u << 20, false);
        std::string text;
        EXPECT_EQ(TooComplex, contextError(c.file, &text));
        EXPECT_EQ(c.text, text);
    }
}

TEST(LoaderLimits, FramesWithoutDelayStopAtTheWorkBudget) {
    Bytes const start = MngSignature + mhdr(64, 64) + noDelay;
    // Three frames without delay are shown at once.
    EXPECT_EQ(-1, contextError(start + loop(3) + grey(64, 64) + endl + mend));
    // Without end they are stopped once one call of libmng has worked
    // through its budget; in a child with a (generous) processor limit, so
    // that a loader without the budget fails instead of going on forever.
    Bytes const endless = start + loop(0x7fffffff) + grey(64, 64) + endl + mend;
    ASSERT_EQ(DecodeFit::Fits, fitOf(endless));
    std::fflush(nullptr);
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit const cpu{120, 120};
        setrlimit(RLIMIT_CPU, &cpu);
        std::string text;
        bool const stopped = contextError(endless, &text) == TooComplex &&
                             text == "The animation takes too much work to show." &&
                             refusedAsPictureAndAnimation(endless);
        _exit(stopped ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

namespace {

// A picture of 1-bit greys whose data hold four zero bytes, deflated.
Bytes thinPicture(uint32_t width, uint32_t height) {
    return ihdr(width, height, 1, 0) + chunk("IDAT", Bytes("\x78\x9c\x63\x60\x60\x60\0\0\0\x04\0\x01", 12)) +
           chunk("IEND");
}

} // namespace

// libmng decodes a picture again in every round of a repeat: a LOOP of
// 2^24 - 1 rounds around a picture of 4,259,848 x 8 (within the pixel limit)
// on a frame of 64 x 64 took 1.8 s of processor time a frame, a still of it
// more. The pictures decoded in a round may take 4 times the frame's pixels
// each (or for each frame that surely waits), or 2^20 pixels; those of the
// file, each once, 4 times the frame's pixels each, or 2^26. More is refused
// before libmng starts.
TEST(LoaderLimits, ThePixelsDecodedForAFrameAreHeldToTheFrame) {
    Bytes const small = MngSignature + mhdr(64, 64);
    Bytes const large = MngSignature + mhdr(1024, 1024);
    Bytes const wide = thinPicture(4259848, 8);
    auto times = [](Bytes const& bytes, int count) {
        Bytes all;
        for (int n = 0; n < count; ++n) all += bytes;
        return all;
    };
    struct {
        char const* what;
        Bytes file;
        DecodeFit fit;
    } const cases[] = {
        {"2^24 - 1 rounds of a picture of 4,259,848 x 8", small + loop(0xffffff) + wide + endl + mend,
         DecodeFit::TooMuchWork},
        {"2 rounds of it", small + loop(2) + wide + endl + mend, DecodeFit::TooMuchWork},
        {"it in every round of a TERM",
         small + chunk("TERM", Bytes("\x03\0", 2) + be32(0) + be32(0x7fffffff)) + wide + mend,
         DecodeFit::TooMuchWork},
        {"it once", small + wide + mend, DecodeFit::Fits},
        {"it in a LOOP of one round", small + loop(1) + wide + endl + mend, DecodeFit::Fits},
        {"rounds of 2^20 pixels", small + loop(0x7fffffff) + thinPicture(1024, 1024) + endl + mend, DecodeFit::Fits},
        {"rounds of 2^20 + 1024 pixels", small + loop(0x7fffffff) + thinPicture(1025, 1024) + endl + mend,
         DecodeFit::TooMuchWork},
        {"rounds of a picture of 4 frames", large + loop(0x7fffffff) + thinPicture(2048, 2048) + endl + mend,
         DecodeFit::Fits},
        {"rounds of a picture of more than 4 frames", large + loop(0x7fffffff) + thinPicture(2049, 2048) + endl + mend,
         DecodeFit::TooMuchWork},
        {"rounds of two pictures of 8 frames", large + loop(0x7fffffff) + times(thinPicture(2048, 2048), 2) +
                                                 thinPicture(1, 1) + endl + mend,
         DecodeFit::Fits},
        {"rounds of 1000 rounds of a frame", small + loop(1000) + loop(1000) + thinPicture(64, 64) + endl + endl + mend,
         DecodeFit::Fits},
        {"4 pictures of 4096 x 4096 once each", small + times(thinPicture(4096, 4096), 4) + mend, DecodeFit::Fits},
        {"5 of them", small + times(thinPicture(4096, 4096), 5) + mend, DecodeFit::TooMuchWork},
        {"5 of them on a frame of 4096 x 2048",
         MngSignature + mhdr(4096, 2048) + times(thinPicture(4096, 4096), 5) + mend, DecodeFit::Fits},
    };
    // Sides of up to 2^32 - 1 are counted without overflow (found by the
    // fuzzer).
    EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(MngSignature + mhdr(0xffffffff, 0xffffff01) + mend));
    EXPECT_EQ(DecodeFit::TooManyPixels, fitOf(small + thinPicture(0xffffffff, 0xffffff01) + mend));
    ASSERT_EQ(151u, cases[0].file.size());
    // What a first refusal makes once per process is made here.
    EXPECT_TRUE(refusedAsPictureAndAnimation(small + loop(0x7fffffff) + endl + mend));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.fit, fitOf(c.file));
        if (c.fit == DecodeFit::Fits) continue;
        std::string text;
        EXPECT_EQ(TooComplex, contextError(c.file, &text));
        EXPECT_EQ("The animation takes too much work to show.", text);
        // As a picture and as an animation, in a child whose processor time
        // and peak memory are measured.
        childtest::SChildRun const run =
            childtest::RunInChild([&] { return refusedAsPictureAndAnimation(c.file) ? 0 : 1; }, ProcessorSeconds);
        EXPECT_EQ(0, run.status) << "1: decoded, -1: ended by a signal";
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 16 * 1024);
    }
}

namespace {

// A LOOP of the level with one round.
Bytes loopAt(int level) {
    return loop(1, level);
}

Bytes endlAt(int level) {
    return chunk("ENDL", Bytes(1, static_cast<char>(level)));
}

// LOOP/ENDL pairs that a walk looking through all open LOOPs for each ENDL
// takes quadratic time over: each pair leaves a LOOP of level 1 open and ends
// one of level 2 whose second ENDL finds no open LOOP (libmng matches it with
// the LOOP just before).
Bytes openLoopsAndUnmatchedEndls(int pairs) {
    Bytes file = MngSignature + mhdr(64, 64);
    Bytes const group = loopAt(1) + loopAt(2) + endlAt(2) + endlAt(2);
    for (int n = 0; n < pairs / 2; ++n) file += group;
    return file + mend;
}

// Pairs whose ENDLs name a level that is never open: libmng stops at the
// first, a walk through the open LOOPs looked through all of them.
Bytes unmatchedPairs(int pairs) {
    Bytes file = MngSignature + mhdr(64, 64);
    Bytes const pair = loopAt(1) + endlAt(2);
    for (int n = 0; n < pairs; ++n) file += pair;
    return file + mend;
}

size_t chunksOf(Bytes const& file) {
    size_t chunks = 0;
    for (size_t at = 8; at + 12 <= file.size(); ++chunks) {
        at += 12 + ((uint32_t(static_cast<unsigned char>(file[at])) << 24) |
                    (uint32_t(static_cast<unsigned char>(file[at + 1])) << 16) |
                    (uint32_t(static_cast<unsigned char>(file[at + 2])) << 8) |
                    uint32_t(static_cast<unsigned char>(file[at + 3])));
    }
    return chunks;
}

format::mng::SDecodeWork workOf(Bytes const& file, DecodeFit* fit = nullptr) {
    format::mng::SDecodeWork work;
    DecodeFit const found = format::mng::checkDecodeLimits(reinterpret_cast<unsigned char const*>(file.data()),
                                                           file.size(), &work);
    if (fit) *fit = found;
    return work;
}

} // namespace

TEST(LoaderLimits, TheChunkWalkTakesStepsLinearInTheLoopsAndEndls) {
    // 160,000 pairs: the walk's steps grow with the chunks, not with the
    // LOOPs open at each ENDL.
    for (auto make : {&openLoopsAndUnmatchedEndls, &unmatchedPairs}) {
        Bytes const half = make(80000);
        Bytes const full = make(160000);
        DecodeFit fit = DecodeFit::Fits;
        int64_t const halfSteps = workOf(half).scanSteps;
        int64_t const fullSteps = workOf(full, &fit).scanSteps;
        EXPECT_NE(DecodeFit::Fits, fit);
        EXPECT_GT(fullSteps, 0);
        EXPECT_LE(fullSteps, 2 * halfSteps + 64);
        EXPECT_LE(static_cast<size_t>(fullSteps), 4 * chunksOf(full));
    }
}

TEST(LoaderLimits, FilesOf160000LoopEndlPairsAreRefusedUnderAProcessorLimit) {
    // A walk that looks through the open LOOPs at each ENDL takes minutes on
    // each of them: the child's processor limit is far below that and far
    // above a linear walk, even on a loaded machine.
    Bytes const open = openLoopsAndUnmatchedEndls(160000);
    Bytes const unmatched = unmatchedPairs(160000);
    expectCheaply([&] { return fitOf(open) == DecodeFit::EmptyRepeat && fitOf(unmatched) == DecodeFit::TooMuchWork; },
                  64u << 20, false);
    // The loaders refuse them as cheaply.
    expectCheaply([&] { return refusedAsPictureAndAnimation(open) && refusedAsPictureAndAnimation(unmatched); },
                  64u << 20, false);
}

TEST(LoaderLimits, EndlsThatLibmngMatchesFarBackAreRefused) {
    // libmng looks back through every chunk for the LOOP of each new ENDL:
    // 400,000 ENDLs after one LOOP take it an hour (the BACK keeps it from
    // refusing them).
    Bytes file = MngSignature + mhdr(64, 64) + chunk("BACK", be16(1) + be16(2) + be16(3)) + loop(1) + grey(8, 8) + endl;
    for (int n = 0; n < 400000; ++n) file += endl;
    file += mend;
    ASSERT_EQ(DecodeFit::TooMuchWork, fitOf(file));
    std::string text;
    EXPECT_EQ(TooComplex, contextError(file, &text));
    EXPECT_EQ("The animation takes too much work to show.", text);
    expectCheaply([&] { return refusedAsPictureAndAnimation(file); }, 64u << 20, false);
    // Few of them are looked up at once.
    Bytes few = MngSignature + mhdr(64, 64) + chunk("BACK", be16(1) + be16(2) + be16(3)) + loop(1) + grey(8, 8);
    for (int n = 0; n < 1000; ++n) few += endl;
    EXPECT_EQ(DecodeFit::Fits, fitOf(few + mend));
}

TEST(LoaderLimits, AFrameWithASideOf0IsTooLarge) {
    // libmng walks the rows of such a frame for every background layer:
    // 60 million of them for each frame of 125 bytes.
    Bytes const framesOf = chunk("FRAM", Bytes("\x04\0\x02\0\0\0", 6) + be32(10)) + loop(0x7fffffff) +
                           chunk("FRAM") + endl + mend;
    struct {
        char const* what;
        Bytes file;
    } const cases[] = {
        {"0 x 60,000,000", MngSignature + mhdr(0, 60000000) + framesOf},
        {"60,000,000 x 0", MngSignature + mhdr(60000000, 0) + framesOf},
        {"0 x 2 without frames", MngSignature + mhdr(0, 2) + mend},
        {"a JNG of 0 x 8", JngSignature + chunk("JHDR", be32(0) + be32(8) + Bytes("\x0a\x08\x08\0\0\0\0\0", 8)) +
                               chunk("IEND")},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DecodeFit::EmptyFrame, fitOf(c.file));
        std::string text;
        EXPECT_EQ(ImageTooLarge, contextError(c.file, &text));
        EXPECT_EQ("The image is too large.", text);
        expectRefusedCheaply([&] { return refusedAsPictureAndAnimation(c.file); });
    }
    // As for a PNG file, one side of 0 loads; the first frame refuses it.
    P<IAnimation> animation =
        newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(cases[0].file, "x.mng"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(0, 60000000), animation->getSize());
    EXPECT_THROW(animation->createState(), format::mng::CMNGError);
    EXPECT_EQ(DecodeFit::Fits, fitOf(MngSignature + mhdr(1, 2) + mend));
}

namespace {

// An MNG header with the ticks per second.
Bytes mhdrTicks(uint32_t width, uint32_t height, uint32_t ticks) {
    return chunk("MHDR", be32(width) + be32(height) + be32(ticks) + be32(0) + be32(0) + be32(0) + be32(0));
}

Bytes moveBy(unsigned first, unsigned last, int32_t dx, int32_t dy) {
    return chunk("MOVE", be16(first) + be16(last) + Bytes(1, '\1') + be32(static_cast<uint32_t>(dx)) +
                             be32(static_cast<uint32_t>(dy)));
}

// Sprites 1 to count of 4 x 4 grey pixels, side by side.
Bytes sprites(unsigned count) {
    Bytes file;
    for (unsigned id = 1; id <= count; ++id) file += placed(id, (id % 16) * 4, (id / 16) * 4) + grey(4, 4);
    return file;
}

} // namespace

TEST(LoaderLimits, SpriteAnimationsPlay) {
    Bytes const start = MngSignature + mhdr(64, 64);
    Bytes const sprite = placed(1, 0, 0) + grey(8, 8);
    // Moved one pixel and shown in each round.
    Bytes const step = moveBy(1, 1, 1, 0) + show(1, 1);
    struct {
        char const* what;
        Bytes file;
    } const cases[] = {
        // libmng sets a timer after each layer but the first in framing
        // modes 1 and 3; the default delay is a tick (here 100 ms).
        {"mode 1 by default, 200 rounds",
         MngSignature + mhdrTicks(64, 64, 10) + sprite + loop(200) + nextFrame + step + endl + mend},
        {"mode 1 set by a FRAM, 1000 rounds",
         start + frame(1, 10) + sprite + loop(1000) + nextFrame + step + endl + mend},
        {"mode 3, 200 rounds", start + frame(3, 10) + sprite + loop(200) + nextFrame + step + endl + mend},
        {"mode 3 without end", start + frame(3, 10) + sprite + loop(0x7fffffff) + step + endl + mend},
        // One frame for all of them in each round.
        {"100 sprites moved together in frames of mode 4",
         start + frame(4, 10) + sprites(100) + loop(1000) + nextFrame + moveBy(1, 100, 1, 0) + show(1, 100) + endl +
             mend},
        {"300 sprites moved together in frames of mode 2",
         start + frame(2, 10) + sprites(300) + loop(0x7fffffff) + nextFrame + moveBy(1, 300, 0, 1) + show(1, 300) +
             endl + mend},
        {"100 sprites moved together in mode 1",
         start + frame(1, 10) + sprites(100) + loop(1000) + moveBy(1, 100, 1, 0) + show(1, 100) + endl + mend},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DecodeFit::Fits, fitOf(c.file));
        expectCheaply([&] { return playsWithDelays(c.file, 40); }, 16u << 20);
    }
    // The sprite moves: each frame differs from the one before.
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(
        *memoryStream(start + frame(3, 10) + placed(1, 0, 0) + grey(8, 8) + loop(200) + step + endl + mend, "x.mng"));
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    Bytes shown = pixelsOf(state->getFrameImage());
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(state->nextFrame());
        Bytes const next = pixelsOf(state->getFrameImage());
        EXPECT_FALSE(next == shown) << n;
        shown = next;
    }
}

TEST(LoaderLimits, LayersThatMayNotWaitStayQuiet) {
    Bytes const start = MngSignature + mhdr(64, 64);
    Bytes const sprite = placed(1, 0, 0) + grey(8, 8);
    Bytes const endless = loop(0x7fffffff);
    Bytes const step = moveBy(1, 1, 1, 0) + show(1, 1);
    struct {
        char const* what;
        Bytes file;
    } const cases[] = {
        // libmng goes round them without a timer, forever.
        {"a SHOW of an object never named", start + frame(3, 10) + endless + step + endl + mend},
        {"a SHOW that hides its sprite", start + frame(3, 10) + sprite + endless + show(1, 1, 1) + endl + mend},
        {"a sprite whose object a DISC may take away",
         start + frame(3, 10) + sprite + chunk("DISC", be16(2)) + endless + step + endl + mend},
        {"a sprite renumbered away", start + frame(3, 10) + sprite +
                                         chunk("CLON", be16(1) + be16(2) + Bytes(1, '\2')) + endless + step + endl +
                                         mend},
        {"layers of framing mode 2 without FRAMs", start + frame(2, 10) + sprite + endless + step + endl + mend},
        {"layers without delay", start + noDelay + sprite + endless + step + endl + mend},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(DecodeFit::EmptyRepeat, fitOf(c.file));
        std::string text;
        EXPECT_EQ(TooComplex, contextError(c.file, &text));
        EXPECT_EQ("The animation repeats without showing anything.", text);
    }
}

TEST(LoaderLimits, AnimationsWrittenByImageMagickPlay) {
    // GIF frames made into MNG files by ImageMagick: pictures, FRAMs with
    // their delays and clipping, DEFIs at offsets, BACK, transparency, a TERM
    // that repeats them. (Few colours: its GIF writer takes seconds a frame
    // to choose many.)
    std::string const convert = convertProgram();
    struct {
        char const* name;
        std::vector<std::string> frames;
    } const cases[] = {
        {"solid", {"-size", "40x30", "xc:red", "xc:green", "xc:blue", "-set", "delay", "10", "-loop", "0"}},
        {"delays",
         {"-size", "40x30", "-delay", "5", "xc:red", "-delay", "50", "xc:green", "-delay", "20", "xc:blue", "-loop",
          "0"}},
        {"offsets",
         {"-dispose", "previous", "-delay", "10", "-size", "60x40", "xc:white", "(", "-size", "10x10", "xc:red",
          "-repage", "+5+5", ")", "(", "-size", "10x10", "xc:blue", "-repage", "+20+10", ")", "-loop", "0"}},
        {"background",
         {"-dispose", "background", "-delay", "10", "-size", "60x40", "xc:none", "(", "-size", "10x10", "xc:red",
          "-repage", "+5+5", ")", "(", "-size", "10x10", "xc:blue", "-repage", "+20+10", ")", "-loop", "0"}},
        {"hundred",
         {"-size", "64x64", "xc:red", "xc:blue", "-duplicate", "49,0-1", "-set", "delay", "4", "-loop", "0"}},
        {"transparent",
         {"-size", "40x30", "xc:red", "xc:green", "-set", "delay", "10", "-loop", "0", "-transparent", "green"}},
        {"no-delay", {"-size", "30x30", "xc:red", "xc:blue", "-set", "delay", "0", "-loop", "0"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const gif = path(std::string("im-") + c.name + ".gif");
        std::string const mng = path(std::string("im-") + c.name + ".mng");
        std::vector<std::string> args = {convert};
        args.insert(args.end(), c.frames.begin(), c.frames.end());
        args.insert(args.end(), {"+dither", "-colors", "8", gif});
        run(args);
        run({convert, gif, mng});
        Bytes const file = readFile(mng);
        ASSERT_EQ(DecodeFit::Fits, fitOf(file));
        expectCheaply([&] { return playsWithDelays(file, 40); }, 16u << 20);
    }
    // Translucent RGBA frames written as MNG at once.
    std::string const direct = path("im-translucent.mng");
    run({convert, "-size", "40x30", "xc:red", "xc:rgba(0,0,255,0.5)", "-set", "delay", "10", "-loop", "0", direct});
    EXPECT_TRUE(playsWithDelays(readFile(direct), 40));
    // Three rounds of three frames: all nine are shown, then it ends.
    std::string const gif = path("im-rounds.gif");
    std::string const mng = path("im-rounds.mng");
    run({convert, "-size", "40x30", "xc:red", "xc:green", "xc:blue", "-set", "delay", "10", "-loop", "3", "+dither",
         "-colors", "8", gif});
    run({convert, gif, mng});
    P<IAnimation> animation =
        newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(readFile(mng), "x.mng"));
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    int frames = 1;
    while (frames < 20 && state->nextFrame()) ++frames;
    EXPECT_EQ(9, frames);
    EXPECT_EQ(-1, state->getFrameDelayMillis());
}

namespace {

// The stop of a loader: counts how often it is looked at.
class CStopFlag : public CObject, public virtual ISignal {
public:
    void set() override { m_set = true; }
    void reset() override { m_set = false; }
    bool isSet() const override {
        ++m_looks;
        return m_set;
    }
    bool wait(long long) const override { return isSet(); }
    int looks() const { return m_looks; }

private:
    std::atomic<bool> m_set{false};
    mutable std::atomic<int> m_looks{0};
};

std::string const StoppedText = "The image was not loaded: its loader was stopped.";
int const AppMiscError = 904;

} // namespace

TEST(LoaderLimits, TheChunkWalkGivesUpOnceItsLoaderIsStopped) {
    Bytes const file = openLoopsAndUnmatchedEndls(160000);
    size_t const chunks = chunksOf(file);
    P<CStopFlag> flag = newObj<CStopFlag>();
    {
        CDecodeStop stop(flag.get());
        // Not stopped: the stop is looked at all along both passes.
        DecodeFit fit = DecodeFit::Fits;
        int64_t const whole = workOf(file, &fit).scanSteps;
        EXPECT_EQ(DecodeFit::EmptyRepeat, fit);
        EXPECT_GE(static_cast<size_t>(flag->looks()), 2 * chunks / 1024 - 2);
        // Stopped: it gives up at its next look.
        flag->set();
        int64_t const stopped = workOf(file, &fit).scanSteps;
        EXPECT_EQ(DecodeFit::Stopped, fit);
        EXPECT_LE(stopped, 1024);
        EXPECT_LT(stopped * 100, whole);
        // The loader and the display handle say so.
        EXPECT_EQ(StoppedText, errorText<format::mng::CMNGError>([&] {
                      newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "x.mng"));
                  }));
        std::string text;
        EXPECT_EQ(AppMiscError, contextError(file, &text));
        EXPECT_EQ(StoppedText, text);
    }
    // Without the stop on the thread the same file is walked whole.
    EXPECT_EQ(DecodeFit::EmptyRepeat, fitOf(file));
}

TEST(LoaderLimits, LibmngGivesUpOnceItsLoaderIsStopped) {
    Bytes const file = MngSignature + mhdr(64, 64) + frame(3, 10) + placed(1, 0, 0) + grey(8, 8) + loop(200) +
                       moveBy(1, 1, 1, 0) + show(1, 1) + endl + mend;
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "x.mng"));
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    ASSERT_TRUE(state->nextFrame());
    // Between two frames the stop comes: the next call of libmng ends at its
    // first callback.
    P<CStopFlag> flag = newObj<CStopFlag>();
    CDecodeStop stop(flag.get());
    ASSERT_TRUE(state->nextFrame());
    flag->set();
    EXPECT_EQ(StoppedText, errorText<format::mng::CMNGError>([&] { state->nextFrame(); }));
}

namespace {

// A forward-only stream that sets the flag at its read of the given number.
class CStoppingStream : public CForwardStream {
public:
    CStoppingStream(Bytes const& bytes, CStopFlag* flag, int stopAtRead)
        : CForwardStream(bytes, "x.jpg"), m_flag(flag), m_stopAtRead(stopAtRead) {}
    int readLax(void* buffer, int count) override {
        if (reads + 1 == m_stopAtRead) m_flag->set();
        return CForwardStream::readLax(buffer, count);
    }

private:
    P<CStopFlag> m_flag;
    int m_stopAtRead;
};

// Runs the load in a child: 0 when it gave no image; its processor time and
// the growth of its peak memory beside.
childtest::SChildRun refusedInChild(std::function<P<IImage>()> const& load) {
    return childtest::RunInChild([&load] { return load() ? 1 : 0; });
}

// A picture of 40 x 30 of 1-bit indices into the two colours (red, green,
// blue): index 1 inside the square from (5, 5) to (20, 20) when asked.
Bytes palettePicture(std::string const& colours, bool square) {
    Bytes rows;
    for (int y = 0; y < 30; ++y) {
        Bytes row(6, '\0');
        for (int x = 5; x <= 20 && square && y >= 5 && y <= 20; ++x)
            row[1 + x / 8] = static_cast<char>(row[1 + x / 8] | (0x80 >> (x % 8)));
        rows += row;
    }
    return ihdr(40, 30, 1, 3) + chunk("PLTE", colours) + chunk("IDAT", zlibStored(rows)) + chunk("IEND");
}

} // namespace

// Every scan of a progressive JPEG makes libjpeg walk every block of the
// picture, for 10 bytes of file: 10,000 scans over 4096 x 4096 kept it busy
// for a minute. A stream that can go back is walked to its end and refused
// before anything is decoded; another one is ended as libjpeg reaches its
// 101st scan. 100 scans still decode.
TEST(LoaderLimits, JpegFilesOfMoreScansThanPicturesHaveAreRefused) {
    using picturetest::JpegOfEmptyScans;
    Bytes const many = JpegOfEmptyScans(4096, 4096, 3, true, 10000);
    P<CMemoryIOStream> memory = memoryStream(many, "x.jpg");
    childtest::SChildRun run = refusedInChild([&] { return newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memory); });
    EXPECT_EQ(0, run.status);
    EXPECT_LT(run.cpuMillis, 2000);
    EXPECT_LT(run.growthKiB, 32 * 1024);
    // Walked, then back where it stood for the next loader.
    EXPECT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memory).isNull());
    EXPECT_EQ(0, memory->getPosition());

    Bytes const forward = JpegOfEmptyScans(512, 512, 3, true, 10000);
    P<CForwardStream> stream = newObj<CForwardStream>(forward, "x.jpg");
    run = refusedInChild([&] { return newObj<format::jpg::CJPGLoader>()->tryLoadImage(*stream); });
    EXPECT_EQ(0, run.status);
    EXPECT_LT(run.cpuMillis, 2000);
    stream = newObj<CForwardStream>(forward, "x.jpg");
    EXPECT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*stream).isNull());
    EXPECT_LT(stream->getPosition(), 2 * 4096) << "read no further than the 101st scan";

    for (long scans : {100L, 101L}) {
        SCOPED_TRACE(scans);
        Bytes const file = JpegOfEmptyScans(64, 48, 3, true, scans);
        for (bool canGoBack : {true, false}) {
            P<IImage> image = canGoBack ? newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memoryStream(file, "x.jpg"))
                                        : newObj<format::jpg::CJPGLoader>()->tryLoadImage(
                                              *newObj<CForwardStream>(file, "x.jpg"));
            EXPECT_EQ(scans == 100, !image.isNull()) << canGoBack;
            if (image) { EXPECT_EQ(CSize(64, 48), image->getSize()); }
        }
    }
}

// A progressive JPEG, or one whose first scan leaves out components, has
// libjpeg keep 2 bytes a pixel and component: 150 bytes of 8192 x 8192 took
// 589 MiB. Beside the image they may take no more than 256 MiB.
TEST(LoaderLimits, JpegFilesWhoseCoefficientsTakeTooMuchAreRefusedBeforeDecoding) {
    using picturetest::JpegOfEmptyScans;
    struct {
        char const* what;
        Bytes file;
    } const cases[] = {
        {"progressive", JpegOfEmptyScans(8192, 8192, 3, true)},
        {"progressive grey", JpegOfEmptyScans(8192, 8192, 1, true)},
        {"sequential scan by scan", JpegOfEmptyScans(8192, 8192, 3, false, 3)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        childtest::SChildRun const run = refusedInChild(
            [&] { return newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memoryStream(c.file, "x.jpg")); });
        EXPECT_EQ(0, run.status);
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
    // 36 MiB of them beside 12 MiB of image.
    Bytes const fitting = JpegOfEmptyScans(2048, 2048, 3, true, 3);
    P<IImage> image = newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memoryStream(fitting, "x.jpg"));
    ASSERT_TRUE(image);
    EXPECT_EQ(CSize(2048, 2048), image->getSize());
}

// The HTML view stops its loader when its page closes: libjpeg looks at the
// stop at every row of blocks it takes in, and the walk of the scans at every
// block it reads.
TEST(LoaderLimits, AJpegDecodeEndsOnceItsLoaderIsStopped) {
    // 100 scans, each followed by a comment of 200 bytes: 6 blocks of input.
    Bytes const file = picturetest::JpegOfEmptyScans(2048, 2048, 3, true, 100, 200);
    ASSERT_GT(file.size(), 5u * 4096);
    ASSERT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*newObj<CForwardStream>(file, "x.jpg")));
    P<CStopFlag> flag = newObj<CStopFlag>();
    CDecodeStop stop(flag.get());
    // Stopped as libjpeg asks for its third block: it takes no fourth.
    P<CStoppingStream> stream = newObj<CStoppingStream>(file, flag.get(), 3);
    EXPECT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*stream).isNull());
    EXPECT_EQ(3, stream->reads);
    EXPECT_TRUE(flag->isSet());
    // Stopped before: a stream that can go back gives no image either; once
    // the stop is reset, it does.
    EXPECT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memoryStream(file, "x.jpg")).isNull());
    flag->reset();
    EXPECT_TRUE(newObj<format::jpg::CJPGLoader>()->tryLoadImage(*memoryStream(file, "x.jpg")));
}

namespace {

// A JNG file of a colour picture whose JPEG stream is the one given.
Bytes jngOf(int width, int height, Bytes const& jpeg) {
    Bytes const header = be32(static_cast<uint32_t>(width)) + be32(static_cast<uint32_t>(height)) +
                         Bytes("\x0a\x08\x08\x08\0\0\0\0", 8);
    return Bytes("\x8bJNG\r\n\x1a\n", 8) + chunk("JHDR", header) + chunk("JDAT", jpeg) + chunk("IEND");
}

} // namespace

// libmng decodes a progressive JNG picture once for each of its scans: 1,000
// scans without data over 512 x 512 (10 KB) took it seconds, over 4096 x 4096
// minutes. The scans of its JPEG streams are counted with the other limits.
TEST(LoaderLimits, JngPicturesOfTooManyScansAreRefused) {
    using picturetest::JpegOfEmptyScans;
    struct {
        char const* what;
        Bytes file;
        bool decoded;
    } const cases[] = {
        {"1000 scans over 512 x 512", jngOf(512, 512, JpegOfEmptyScans(512, 512, 3, true, 1000)), false},
        // 100 scans, each a decode of 2^24 pixels.
        {"100 scans over 4096 x 4096", jngOf(4096, 4096, JpegOfEmptyScans(4096, 4096, 3, true, 100)), false},
        {"10 scans over 64 x 48", jngOf(64, 48, JpegOfEmptyScans(64, 48, 3, true, 10)), true},
        {"100 scans over 64 x 48", jngOf(64, 48, JpegOfEmptyScans(64, 48, 3, true, 100)), true},
        {"101 scans over 64 x 48", jngOf(64, 48, JpegOfEmptyScans(64, 48, 3, true, 101)), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.decoded, format::mng::jngStreamsFit(reinterpret_cast<unsigned char const*>(c.file.data()),
                                                        c.file.size()));
        childtest::SChildRun const run = childtest::RunInChild([&c] {
            P<IImage> image = newObj<format::mng::CMNGLoader>()->tryLoadImage(*memoryStream(c.file, "x.jng"));
            return image ? 1 : 0;
        });
        EXPECT_EQ(c.decoded ? 1 : 0, run.status);
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 32 * 1024);
    }
}

// A still taken from an MNG is its first frame (1 ms steps merged), whose
// canvas the loader hands over; freeing the display handle afterwards lets
// libmng draw on to the end of the frame, which it did into no row at all
// (found by the fuzzer: ImageMagick's two pictures repeated by a TERM, at
// 1000 ticks a second). The still stays the frame an animation shows first.
TEST(LoaderLimits, AStillIsNotDrawnIntoOnceHandedOver) {
    Bytes const file = MngSignature + mhdrTicks(40, 30, 1000) +
                       chunk("TERM", Bytes("\x03\0", 2) + be32(1) + be32(0x7fffffff)) +
                       palettePicture(Bytes("\xff\0\0\0\0\xff", 6), true) +
                       palettePicture(Bytes("\0\x80\0", 3), false) + mend;
    P<IAnimation> animation = newObj<format::mng::CMNGLoader>()->tryLoadAnimation(*memoryStream(file, "x.mng"));
    ASSERT_TRUE(animation);
    Bytes const first = pixelsOf(animation->createState()->getFrameImage().get());
    childtest::SChildRun const run = childtest::RunInChild([&] {
        P<IImage> still = managedPicture(file);
        if (still->getSize() != CSize(40, 30)) return 1;
        return pixelsOf(still.get()) == first ? 0 : 2;
    });
    EXPECT_EQ(0, run.status) << "1: another size, 2: not the first frame, -1: ended by a signal";
}
