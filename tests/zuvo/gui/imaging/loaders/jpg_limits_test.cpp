// JPEG files of more scans than pictures have, or whose coefficients would
// take too much, are refused (and so are JNG pictures of such streams), and a
// JPEG decode ends once its loader is stopped. A still taken from an MNG is
// not drawn into once it is handed over.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LimitsFixtures.h"
#include "support.h"
#include "support/child_run.h"
#include "support/jpeg_files.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/JNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;
using namespace limitstest;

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
