// MNG files that would keep libmng working without end are refused before it
// starts, or stopped by its work budget; the walk that decides it takes
// linear time and gives up when its loader is stopped. Ordinary animations
// (sprites, ImageMagick's files) play.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LimitsFixtures.h"
#include "support.h"
#include "support/child_run.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;
using namespace limitstest;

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

size_t chunkCount(Bytes const& file) {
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
        EXPECT_LE(static_cast<size_t>(fullSteps), 4 * chunkCount(full));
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

std::string const StoppedText = "The image was not loaded: its loader was stopped.";
int const AppMiscError = 904;

} // namespace

TEST(LoaderLimits, TheChunkWalkGivesUpOnceItsLoaderIsStopped) {
    Bytes const file = openLoopsAndUnmatchedEndls(160000);
    size_t const chunks = chunkCount(file);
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
