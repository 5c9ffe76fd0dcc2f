// Loads on two threads at once give what loads one after the other give.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

// Two pictures are written as a JPEG and a PNG and decoded one after the other for the expected
// pixels. Two threads then decode the same bytes again, each reusing one loader for its own
// format. The threads only count what goes wrong, and the counters are judged after both have
// joined.
TEST(LoaderThreads, AJpegAndAPngDecodedAtOnceGiveTheSequentialBytes) {
    Bytes const jpeg = readFile(convertRaw("thread.jpg", testPixels(160, 120, 8, true), 160, 120, {"-quality", "85"}));
    std::string const raw = writeRaw("thread.rgba", testPixels(150, 110, 9, false));
    run({"python3", pngWriter(), "png", path("thread.png"), "150", "110", raw, "500"});
    Bytes const png = readFile(path("thread.png"));

    P<IImageLoader> jpegLoader = newObj<format::jpg::CJPGLoader>();
    P<IImageLoader> pngLoader = newObj<format::mng::CMNGLoader>();
    Bytes const jpegPixels = pixelsOf(jpegLoader->tryLoadImage(*memoryStream(jpeg, "t.jpg")));
    Bytes const pngPixels = pixelsOf(pngLoader->tryLoadImage(*memoryStream(png, "t.png")));
    // Three bytes a pixel for the JPEG (57600) and four for the PNG (66000). An empty result stops
    // the test here, before it could become the expected value.
    ASSERT_EQ(160u * 120 * 3, jpegPixels.size());
    ASSERT_EQ(150u * 110 * 4, pngPixels.size());

    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};
    auto work = [&](IImageLoader* loader, Bytes const& file, char const* name, Bytes const& expected) {
        for (int i = 0; i < 12; ++i) {
            // An exception leaving a thread's function would end the whole process, so it is
            // counted instead.
            try {
                if (pixelsOf(loader->tryLoadImage(*memoryStream(file, name))) != expected) ++mismatches;
            } catch (...) {
                ++failures;
            }
        }
    };
    // std::thread copies its arguments unless they are wrapped in std::cref; the joins below keep
    // the referenced locals alive long enough.
    std::thread first(work, jpegLoader.get(), std::cref(jpeg), "t.jpg", std::cref(jpegPixels));
    std::thread second(work, pngLoader.get(), std::cref(png), "t.png", std::cref(pngPixels));
    first.join();
    second.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(0, failures.load());
}
