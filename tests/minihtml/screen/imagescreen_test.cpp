// Images and animations on real windows: the border's pixels, the memory a
// huge box takes to paint, and frames on the framework's own timers.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "minihtml/HTMLImage.h"
#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/imaging/PixelFormat.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/services/TimeManager.h"
#include "zuvo/services/Timer.h"

#include "screen.h"
#include "wx_support.h"

namespace {

using namespace screentest;

P<IImage> solid(int width, int height, CColor const& color) {
    P<CRGBAImage> image = newObj<CRGBAImage>(CSize(width, height), CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 8, 24));
    image->initData(color, 1.0);
    return PT<IImage>(image.get());
}

std::string rgb(wxColour const& colour) {
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue());
}

// A field of /proc/self/status in KiB; -1 when missing.
long long statusKiB(char const* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t const length = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, length, field) == 0) return std::atoll(line.c_str() + length);
    }
    return -1;
}

TEST(ImageScreen, SunkenBorderColours) {
    SScreen screen;
    P<CHTMLImage> image = newObj<CHTMLImage>(screen.control.get(), String("x.png"), 40, 30, 0, 3, 0, String(""),
                                             String(""));
    ASSERT_TRUE(screen.show({image}));
    int const x = image->getX(), y = image->getY(), w = image->getWidth(), h = image->getHeight();
    ASSERT_EQ(3, x);
    screen.control->repaintContent(nullptr);
    std::string const dark = "172,168,153", light = "241,239,226", white = "255,255,255";
    EXPECT_TRUE(waitUntil([&] { return rgb(screen.windowPixel(x + 10, y)) == dark; }));
    EXPECT_EQ(dark, rgb(screen.windowPixel(x, y + 10)));
    EXPECT_EQ(dark, rgb(screen.windowPixel(x, y)));
    EXPECT_EQ(light, rgb(screen.windowPixel(x + w, y + 10)));
    EXPECT_EQ(light, rgb(screen.windowPixel(x + 10, y + h)));
    EXPECT_EQ(light, rgb(screen.windowPixel(x + w, y + h)));
    EXPECT_EQ(white, rgb(screen.windowPixel(x + 10, y + 10)));
    EXPECT_EQ(white, rgb(screen.windowPixel(x + w + 1, y + 10)));
    EXPECT_EQ(white, rgb(screen.windowPixel(x + 10, y + h + 1)));
}

TEST(ImageScreen, AHugeBoxPaintsWithLittleMemory) {
    SScreen screen;
    P<CHTMLImage> image = newObj<CHTMLImage>(screen.control.get(), String("x.png"), 16384, 16384, 0, 3, 0,
                                             String(""), String(""));
    ASSERT_TRUE(screen.show({image}));
    P<IImage> picture = solid(10, 10, CColor(0, 0, 255));
    pump(50);
    // The peak counted from here.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    long long const before = statusKiB("VmHWM:");
    ASSERT_GT(before, 0);
    bool relayout = true;
    screen.control->deliverImage(image.get(), String("x.png"), picture.get(), nullptr, relayout);
    screen.control->repaintContent(nullptr);
    EXPECT_TRUE(waitUntil([&] { return rgb(screen.windowPixel(50, 50)) == "0,0,255"; }));
    EXPECT_EQ("0,0,255", rgb(screen.windowPixel(3, 150)));
    EXPECT_EQ("255,255,255", rgb(screen.windowPixel(1, 1)));
    long long const grown = statusKiB("VmHWM:") - before;
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's shadow memory grows with what the program touches:
    // several times its size.
    long long const shadowFactor = 5;
#else
    long long const shadowFactor = 1;
#endif
    EXPECT_LT(grown, shadowFactor * 64 * 1024) << grown << " KiB";
}

// Notes the frame every paint of the content shows.
class CPaintLog : public CHTMLControl {
public:
    explicit CPaintLog(IWindow* parent) : CHTMLControl(parent, nullptr, 1) {}
    void paintContent(IDraw& draw) override {
        if (animation) frames.push_back(animation->getCurrentFrameIndex());
        CHTMLControl::paintContent(draw);
    }
    CHTMLImageAnimation* animation = nullptr;
    std::vector<int> frames;
};

// Notes the time of each pass of the animation's timer: called before the
// animation's own handler, which then shows the next frame.
class CTimerPasses : public CObject {
public:
    void onTimer(ITimer*) { times.push_back(ITimeManager::getGlobalInstance()->getTimeMillis()); }
    std::vector<long long> times;
};

TEST(ImageScreen, FramesChangeOnTheFrameworkTimers) {
    CPaintLog* log = nullptr;
    SScreen screen([&](IWindow* parent) {
        P<CPaintLog> control = newObj<CPaintLog>(parent);
        log = control.get();
        return P<CHTMLControl>(control.get());
    });
    P<CHTMLImageAnimation> animation = newObj<CHTMLImageAnimation>(screen.control.get(), String("s.png"), 20, 20, 0,
                                                                   3, 0, String(""), String(""));
    ASSERT_TRUE(screen.show({animation}));
    for (int i = 0; i < 4; ++i) animation->addFrame(newObj<CImageFrame>(i, nullptr, 125));
    log->animation = animation.get();
    P<CTimerPasses> changes = newObj<CTimerPasses>();
    animation->getTimer()->handlers().add(TDelegate1V<ITimer*>(changes.get(), &CTimerPasses::onTimer, false));
    // Up to three runs: a loaded machine may hold ticks back.
    std::string failure;
    for (int run = 0; run < 3; ++run) {
        animation->stop();
        pump(50);
        log->frames.clear();
        changes->times.clear();
        for (int i = 0; i < 4; ++i) {
            bool relayout = true;
            screen.control->deliverImage(animation.get(), String("f"), solid(20, 20, CColor(0, 60 * i, 0)).get(),
                                         animation->getFrame(i), relayout);
        }
        if (!animation->isRunning()) {
            failure = "not started";
            continue;
        }
        waitUntil([&] { return changes->times.size() >= 6; }, 20000);
        animation->stop();
        pump(60);
        failure.clear();
        if (changes->times.size() < 6) failure = "only " + std::to_string(changes->times.size()) + " frame changes";
        // Never ahead of the frames' 125 ms: a timer keeps its schedule (a
        // pass may come 5 ms early, and a late one leaves the schedule as it
        // is unless it is a whole period late), so over the changes after the
        // first, which may be late by up to a period, no time is gained. In
        // time for most frames (a loaded machine holds some passes back).
        std::vector<long long> const& times = changes->times;
        if (failure.empty()) {
            long long const span = times.back() - times.front();
            long long const least = static_cast<long long>(times.size() - 1) * 125 - 125 - 5;
            std::vector<long long> gaps;
            for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
            std::sort(gaps.begin(), gaps.end());
            long long const median = gaps[gaps.size() / 2];
            if (span < least) failure = std::to_string(times.size()) + " frames in " + std::to_string(span) + " ms";
            else if (median > 140) failure = "frames " + std::to_string(median) + " ms apart in the middle";
        }
        // One full repaint for each frame shown: the paints show each frame
        // once, in order.
        if (failure.empty() && log->frames.size() != changes->times.size()) {
            failure = std::to_string(log->frames.size()) + " paints for " + std::to_string(changes->times.size()) +
                      " frames";
        }
        for (size_t i = 1; i < log->frames.size() && failure.empty(); ++i) {
            if (log->frames[i] != (log->frames[i - 1] + 1) % 4) failure = "a frame painted twice or skipped";
        }
        if (failure.empty()) break;
    }
    EXPECT_EQ("", failure);
}

} // namespace
