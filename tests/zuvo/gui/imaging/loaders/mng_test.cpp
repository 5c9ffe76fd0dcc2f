// The PNG/JNG/MNG loader: which names it takes, still images decoded byte for
// byte, animations on the simulated clock, and damaged files.
#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/gui/imaging/ImageDraw.h"
#include "zuvo/gui/imaging/format/mng/MNGAnimation.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"
#include "zuvo/gui/imaging/format/mng/MNGLoader.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace zuvo::gui::format::mng;
using namespace loadertest;

namespace {

// The pixels go to a raw file named after the picture, and the Python script makes the PNG from
// it. The return value is the path, so callers that want the bytes still have to read the file.
std::string writePng(std::string const& name, int width, int height, Bytes const& rgba, int idatBytes = 0) {
    std::string const raw = writeRaw(name + ".rgba", rgba);
    run({"python3", pngWriter(), "png", path(name), std::to_string(width), std::to_string(height), raw,
         std::to_string(idatBytes)});
    return path(name);
}

// One solid colour per frame, told apart by red and green.
Bytes solid(int width, int height, int n) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels += static_cast<char>(n * 5);
        // Green alone differs for each n from 0 to 255, while red wraps round above n = 51. The
        // largest n used here is 44, which gives red 220 and green 211.
        pixels += static_cast<char>(255 - n);
        // Blue counts along the pixels, so a frame with shifted or swapped pixels does not compare
        // equal either.
        pixels += static_cast<char>(i % 251);
        pixels += static_cast<char>(255);
    }
    return pixels;
}

// Each frame gets a raw file of its own, such as three.mng0.rgba, and the order of the arguments
// is the order of the frames. The delay is in ticks: 100 at 1000 ticks a second is 100 ms.
std::string writeMng(std::string const& name, int width, int height, int ticksPerSecond, int delay,
                     std::vector<Bytes> const& frames) {
    std::vector<std::string> args = {"python3", pngWriter(), "mng", path(name), std::to_string(width),
                                     std::to_string(height), std::to_string(ticksPerSecond), std::to_string(delay)};
    for (size_t i = 0; i < frames.size(); ++i) args.push_back(writeRaw(name + std::to_string(i) + ".rgba", frames[i]));
    run(args);
    return path(name);
}

// The result is null when the name or the content is refused, so callers assert on it before use.
// They keep neither the loader nor the stream, only the animation.
P<IAnimation> animationOf(Bytes const& bytes, std::string const& name) {
    P<CMNGLoader> loader = newObj<CMNGLoader>();
    return loader->tryLoadAnimation(*memoryStream(bytes, name));
}

// Which of the frames the canvas shows, -1 for none.
int frameShown(IAnimationState const& state, std::vector<Bytes> const& frames) {
    // The comparison is exact, byte for byte, and the first match wins. The frames of a test must
    // therefore differ from each other, or a later one would be reported under the lower index.
    Bytes const shown = pixelsOf(state.getFrameImage());
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == shown) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

class MNGLoaderTest : public ::testing::Test {
protected:
    // Runs once for the suite, so the script encodes the shared picture a single time. The file
    // still.png stays on disk, and a later test opens it by its path.
    static void SetUpTestSuite() {
        pixels = new Bytes(testPixels(19, 11, 3, false));
        png = new Bytes(readFile(writePng("still.png", 19, 11, *pixels, 50)));
    }
    static void TearDownTestSuite() {
        delete pixels;
        delete png;
    }

    static Bytes* pixels;
    static Bytes* png;
    // googletest builds a new fixture object for each test, so no loader state carries over from
    // one test to the next; the static bytes do.
    P<CMNGLoader> loader = newObj<CMNGLoader>();
};

Bytes* MNGLoaderTest::pixels = nullptr;
Bytes* MNGLoaderTest::png = nullptr;

// The same valid PNG bytes are offered under each name, so a different outcome can come from the
// name alone.
TEST_F(MNGLoaderTest, NamesDecideWhatIsTaken) {
    struct Case {
        char const* name;
        bool image;
        bool animation;
    };
    // Case does not matter, and .jpg is taken where .jpeg is not. The .mng names count as
    // animations but not as images.
    Case const cases[] = {
        {"x.PNG", true, true}, {"x.png", true, true},   {"x.jng", true, true},  {"x.JPG", true, true},
        {"x.mng", false, true}, {"x.MNG", false, true}, {"x", false, false},    {"x.jpeg", false, false},
        {"x.gif", false, false}, {"", false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        P<CMemoryIOStream> stream = memoryStream(*png, c.name);
        P<IImage> image = loader->tryLoadImage(*stream);
        EXPECT_EQ(c.image, !image.isNull());
        // A refused name must leave the stream unread, so that another loader can still try it
        // from the start.
        if (!c.image) { EXPECT_EQ(0, stream->getPosition()); }
        // The image attempt may have consumed the first stream, so the animation attempt gets a
        // fresh one.
        stream = memoryStream(*png, c.name);
        P<IAnimation> animation = loader->tryLoadAnimation(*stream);
        EXPECT_EQ(c.animation, !animation.isNull());
        if (!c.animation) { EXPECT_EQ(0, stream->getPosition()); }
        if (*c.name) {
            EXPECT_EQ(c.image, loader->hasImageExtension(*uri(c.name)));
            EXPECT_EQ(c.animation, loader->hasAnimExtension(*uri(c.name)));
        }
    }
    // A name not taken opens nothing: the file does not exist.
    EXPECT_TRUE(loader->tryLoadImage(*fileURI(path("missing.mng"))).isNull());
    EXPECT_TRUE(loader->tryLoadAnimation(*fileURI(path("missing.gif"))).isNull());
    // Where tryLoadImage answers null for a name it does not take, loadImage throws.
    EXPECT_EQ("The file format is not supported.",
              errorText<CFileFormatNotSupportedError>([&] { loader->loadImage(*memoryStream(*png, "x.mng")); }));
}

// The names are ones the loader takes for animations, so there the refusal has to come from the
// content.
TEST_F(MNGLoaderTest, OtherFormatsAreRefusedWithoutAnException) {
    Bytes const jpeg = readFile(convertRaw("photo.jpg", testPixels(8, 8, 1, true), 8, 8, {}));
    Bytes const gif = readFile(convertRaw("anim.gif", testPixels(8, 8, 1, true), 8, 8, {}));
    // If the converter had written some other format, the refusals below would prove nothing about
    // JPEG and GIF.
    ASSERT_EQ("\xff\xd8", jpeg.substr(0, 2));
    ASSERT_EQ("GIF8", gif.substr(0, 4));
    struct Case {
        Bytes bytes;
        char const* name;
    };
    // Twenty bytes of a PNG are the signature (8), the chunk length (4), the type IHDR (4) and the
    // width (4): the header breaks off before the height.
    Case const cases[] = {{jpeg, "photo.jpg"}, {gif, "anim.png"}, {gif, "anim.mng"}, {Bytes(), "empty.png"},
                          {png->substr(0, 20), "cut.png"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loader->tryLoadImage(*memoryStream(c.bytes, c.name)).isNull());
        EXPECT_TRUE(loader->tryLoadAnimation(*memoryStream(c.bytes, c.name)).isNull());
        EXPECT_EQ("The file format is not supported.",
                  errorText<CFileFormatNotSupportedError>([&] { loader->loadAnimation(*memoryStream(c.bytes, c.name)); }));
    }
}

TEST_F(MNGLoaderTest, AStillImageDecodesToItsWrittenBytes) {
    std::string const file = path("still.png");
    P<IImage> image = loader->loadImage(*fileURI(file));
    ASSERT_TRUE(image);
    EXPECT_EQ(CSize(19, 11), image->getSize());
    EXPECT_FALSE(image->isOpaque());
    {
        // Red at bit 0 and alpha at bit 24 of 32 fix the channel order on which the byte
        // comparison below depends.
        PCT<IRGBAPixelFormat> format = cast<IRGBAImage>(image.get())->getRGBAPixelFormat();
        EXPECT_EQ(32, format->getBitsPerPixel());
        EXPECT_EQ(0, format->getRedOffset());
        EXPECT_EQ(24, format->getAlphaOffset());
    }
    EXPECT_TRUE(pixelsOf(image) == *pixels);
    // The same through a forward stream that cannot tell its length.
    image = loader->tryLoadImage(*newObj<CForwardStream>(*png, "f.png"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == *pixels);
}

TEST_F(MNGLoaderTest, FullyTransparentPixelsComeOutTransparentBlack) {
    // The canvas starts zeroed; libmng leaves it where a pixel has alpha 0.
    Bytes const rgba("\x10\x20\x30\x00\x11\x21\x31\xff\x12\x22\x32\x01", 12);
    Bytes const file = readFile(writePng("clear.png", 3, 1, rgba));
    P<IImage> image = loader->tryLoadImage(*memoryStream(file, "clear.png"));
    ASSERT_TRUE(image);
    // The first pixel loses its colour 10 20 30 because its alpha is 0. The last keeps 12 22 32
    // although its alpha is only 1, so colours are not multiplied by alpha.
    EXPECT_TRUE(pixelsOf(image) == Bytes(4, '\0') + rgba.substr(4));
}

TEST_F(MNGLoaderTest, ATallImageIsDecodedWhole) {
    Bytes const tall = testPixels(40, 1200, 5, false);
    Bytes const file = readFile(writePng("tall.png", 40, 1200, tall, 300));
    P<IImage> image = loader->tryLoadImage(*memoryStream(file, "tall.png"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == tall);
    P<IAnimation> animation = animationOf(file, "tall.png");
    P<IAnimationState> state = animation->createState();
    // A delay of -1 says that no frame follows, and nextFrame agrees by returning false.
    EXPECT_EQ(-1, state->getFrameDelayMillis());
    EXPECT_FALSE(state->nextFrame());
}

TEST_F(MNGLoaderTest, AStillImageAsAnimationHasOneFrameSharedByItsStates) {
    P<IAnimation> animation = animationOf(*png, "still.png");
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(19, 11), animation->getSize());
    EXPECT_FALSE(animation->isOpaque());
    P<IAnimationState> first = animation->createState();
    P<IAnimationState> second = animation->createState();
    EXPECT_EQ(animation.get(), first->getAnimation().get());
    EXPECT_EQ(-1, first->getFrameDelayMillis());
    EXPECT_FALSE(first->nextFrame());
    EXPECT_FALSE(first->nextFrame());
    P<IImage> canvas = first->getFrameImage();
    // With a single frame there is nothing to advance, so both states hand out one image object.
    // The states of a real MNG animation must not share theirs, as the three-frame test checks.
    EXPECT_EQ(canvas.get(), second->getFrameImage().get());
    first->restart();
    EXPECT_EQ(canvas.get(), first->getFrameImage().get());
    EXPECT_TRUE(pixelsOf(canvas) == *pixels);
}

// JPEG compression inside a JNG loses detail, so the test compares the size and not the pixels.
// The second name shows that a JNG is also accepted as .jpg.
TEST_F(MNGLoaderTest, AJNGFromImageMagickLoadsAtItsSize) {
    std::string const jng = convertRaw("photo.jng", testPixels(30, 20, 2, true), 30, 20, {});
    Bytes const bytes = readFile(jng);
    ASSERT_EQ("\x8bJNG", bytes.substr(0, 4));
    for (char const* name : {"photo.jng", "photo.jpg"}) {
        P<IImage> image = loader->tryLoadImage(*memoryStream(bytes, name));
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(CSize(30, 20), image->getSize());
    }
}

// Creating a state already decodes frame 0. Each nextFrame then moves one picture on, and
// getFrameDelayMillis tells how long the current one stays.
TEST_F(MNGLoaderTest, FramesAdvanceOnTheDeclaredDelayAndEqualTheirPictures) {
    std::vector<Bytes> frames = {solid(6, 4, 1), testPixels(6, 4, 9, true), solid(6, 4, 3)};
    Bytes const mng = readFile(writeMng("three.mng", 6, 4, 1000, 100, frames));
    P<IAnimation> animation = animationOf(mng, "three.mng");
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(6, 4), animation->getSize());
    P<IAnimationState> state = animation->createState();
    EXPECT_EQ(0, frameShown(*state, frames));
    EXPECT_EQ(100, state->getFrameDelayMillis());
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(1, frameShown(*state, frames));
    EXPECT_EQ(100, state->getFrameDelayMillis());
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(2, frameShown(*state, frames));
    // At the end: no further frame, the canvas as it was.
    int trues = 0;
    while (state->nextFrame() && trues < 5) ++trues;
    // One more true is tolerated after the last picture, as long as the canvas still shows frame
    // 2; the loop's limit of 5 keeps a player that never ends from hanging the test.
    EXPECT_LE(trues, 1);
    EXPECT_EQ(2, frameShown(*state, frames));
    EXPECT_FALSE(state->nextFrame());
    EXPECT_EQ(-1, state->getFrameDelayMillis());
    EXPECT_EQ(2, frameShown(*state, frames));

    // A drawing surface's native copy of a frame does not outlive the frame.
    {
        P<IAnimationState> fresh = animation->createState();
        P<IImage> canvas = fresh->getFrameImage();
        ASSERT_TRUE(canvas);
        // This state only supplies a second image object, which is set as the native copy to see
        // whether the next frame drops it.
        P<IAnimationState> marker = animation->createState();
        canvas->setNativeImage(P<IImage>(marker->getFrameImage()).get());
        ASSERT_TRUE(canvas->getNativeImage());
        EXPECT_TRUE(fresh->nextFrame());
        // The canvas object stays the same while its pixels change, so a native copy left attached
        // would go on showing the old picture.
        EXPECT_EQ(canvas.get(), P<IImage>(fresh->getFrameImage()).get()) << "changed in place";
        EXPECT_FALSE(canvas->getNativeImage());
    }
    // A second state plays on its own handle; restart begins again.
    P<IAnimationState> other = animation->createState();
    EXPECT_NE(state->getFrameImage().get(), other->getFrameImage().get());
    EXPECT_EQ(0, frameShown(*other, frames));
    state->restart();
    EXPECT_EQ(0, frameShown(*state, frames));
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(1, frameShown(*state, frames));
    // Restarting and advancing the first state must not move the second one.
    EXPECT_EQ(0, frameShown(*other, frames));

    // As an image: the first frame.
    P<IImage> image = loader->tryLoadImage(*memoryStream(mng, "three.png"));
    ASSERT_TRUE(image);
    // The MNG bytes were passed as three.png because .mng is not taken as an image; the name opens
    // the door, and the content decides how they are decoded.
    EXPECT_TRUE(pixelsOf(image) == frames[0]);
}

TEST_F(MNGLoaderTest, TheDelayIsTheOneTheFileDeclares) {
    std::string const a = writePng("a.png", 5, 5, solid(5, 5, 1));
    std::string const b = writePng("b.png", 5, 5, solid(5, 5, 2));
    // ImageMagick counts -delay in hundredths of a second, so 10 means 100 ms. This checks the
    // delay against a file from an independent writer.
    run({convertProgram(), "-delay", "10", a, b, path("convert.mng")});
    P<IAnimation> animation = loader->loadAnimation(*fileURI(path("convert.mng")));
    P<IAnimationState> state = animation->createState();
    EXPECT_EQ(100, state->getFrameDelayMillis());
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(100, state->getFrameDelayMillis());
}

// At 1 ms a frame, 45 pictures are merged like this: the first state runs 20 steps from frame 0 to
// 20, later calls run 10 each to 30 and 40, and the last finds only 4 left and stops at 44.
TEST_F(MNGLoaderTest, OneMillisecondStepsAreMerged) {
    std::vector<Bytes> frames;
    for (int i = 0; i < 45; ++i) frames.push_back(solid(3, 2, i));
    Bytes const mng = readFile(writeMng("fast.mng", 3, 2, 1000, 1, frames));
    P<IAnimationState> state = animationOf(mng, "fast.mng")->createState();
    EXPECT_EQ(20, frameShown(*state, frames)) << "the first frame merges 20 steps";
    EXPECT_EQ(1, state->getFrameDelayMillis());
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(30, frameShown(*state, frames)) << "a later frame merges 10";
    EXPECT_EQ(1, state->getFrameDelayMillis());
    EXPECT_TRUE(state->nextFrame());
    EXPECT_EQ(40, frameShown(*state, frames));
    EXPECT_TRUE(state->nextFrame());
    // A short last merge still counts as a new frame and returns true; only the call after it
    // returns false.
    EXPECT_EQ(44, frameShown(*state, frames));
    EXPECT_FALSE(state->nextFrame());
    EXPECT_EQ(44, frameShown(*state, frames));
}

TEST_F(MNGLoaderTest, ACorruptBodyBehindAValidHeaderFailsAtTheFirstState) {
    Bytes damaged = *png;
    size_t const idat = damaged.find("IDAT");
    ASSERT_NE(std::string::npos, idat);
    // Skipping the 4 letters of the type leaves the chunk structure intact and changes up to 36
    // bytes behind it. XOR with a nonzero value alters each byte it touches.
    for (size_t i = idat + 4; i < idat + 40 && i < damaged.size(); ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    P<IAnimation> animation = animationOf(damaged, "bad.png");
    ASSERT_TRUE(animation) << "the header alone decides the load";
    EXPECT_EQ(CSize(19, 11), animation->getSize());
    try {
        // Loading read no further than the header could tell, so the damage comes to light here,
        // where the first frame is decoded.
        animation->createState();
        ADD_FAILURE() << "no error";
    } catch (CMNGError const& error) {
        EXPECT_EQ("MNG Error", utf8(error.getType()));
        EXPECT_NE(0, error.getErrorCode());
        P<CException> copy = error.cloneException();
        // The clone arrives as the base class; the cast checks that it kept its own type and with
        // it the error code.
        CMNGError const* clone = dynamic_cast<CMNGError const*>(copy.get());
        ASSERT_TRUE(clone);
        EXPECT_EQ(error.getErrorCode(), clone->getErrorCode());
        EXPECT_EQ(utf8(error.getText()), utf8(clone->getText()));
    }
    // An image is decoded during the load, so the same damage throws at once. Null is kept for
    // data that is not recognised, not for recognised data that is broken.
    EXPECT_THROW(loader->tryLoadImage(*memoryStream(damaged, "bad.png")), CMNGError);
}

// The signature and the IHDR chunk of a PNG take 8 + 25 = 33 bytes. A stream that fails at 12
// never delivers the header, one that fails at 60 has delivered it.
TEST_F(MNGLoaderTest, StreamFailures) {
    // Before the header: the probe sees no header.
    EXPECT_TRUE(loader->tryLoadImage(*newObj<CForwardStream>(*png, "f.png", 12)).isNull());
    // After it: the error passes through.
    EXPECT_THROW(loader->tryLoadImage(*newObj<CForwardStream>(*png, "f.png", 60)), CStreamError);
}

TEST_F(MNGLoaderTest, TheFileIsReadWholeFromWhereTheStreamStands) {
    P<CMemoryIOStream> stream = memoryStream("prefix" + *png, "at.png");
    // This steps over the 6 letters of the prefix; a load that went back to the start would meet
    // them instead of the signature.
    stream->seek(6);
    P<CMNGAnimation> animation = newObj<CMNGAnimation>();
    ASSERT_TRUE(animation->load(*stream));
    // The kept data are exactly the PNG, without the prefix, and the stream ends up behind its
    // last byte.
    EXPECT_EQ(static_cast<int>(png->size()), animation->getData()->getSize());
    EXPECT_EQ(static_cast<long long>(png->size()) + 6, stream->getPosition());
    animation->unload();
    EXPECT_EQ(CSize(0, 0), animation->getSize());
    EXPECT_TRUE(animation->getData().isNull());
}

TEST_F(MNGLoaderTest, ADisplayHandleRefusesAHugeCanvasWithTheMNGError) {
    // The loader's probe refuses such a header first; a context over the data
    // refuses it in its header callback.
    Bytes huge = *png;
    size_t const ihdr = huge.find("IHDR");
    ASSERT_NE(std::string::npos, ihdr);
    // Width and height are the first 8 bytes after the type, big-endian: 0x4e20 is 20000.
    huge.replace(ihdr + 4, 8, Bytes("\x00\x00\x4e\x20\x00\x00\x4e\x20", 8));  // 20000 x 20000
    // The checksum covers the type and the 13 data bytes, 17 in all, and is stored right behind
    // them. It has to be computed after the new size is in place, or the file would be damaged
    // rather than too large.
    huge.replace(ihdr + 17, 4, be32(chunkCrc(huge.substr(ihdr, 17))));
    P<IMemoryBlock> data = newObj<CMemoryBlock>(static_cast<int>(huge.size()), huge.data());
    try {
        newObj<CMNGAnimationContext>(data.get());
        ADD_FAILURE() << "no error";
    } catch (CMNGError const& error) {
        EXPECT_EQ("MNG Error", utf8(error.getType()));
        EXPECT_NE(0, error.getErrorCode());
        // The text tells this refusal apart from a decoding error, which would have the same type
        // and a nonzero code too.
        EXPECT_EQ("The image is too large.", utf8(error.getText()));
    }
}

TEST_F(MNGLoaderTest, DrawFrameDrawsTheCurrentFrame) {
    std::vector<Bytes> frames = {solid(6, 4, 1), testPixels(6, 4, 9, true)};
    P<IAnimation> animation = animationOf(readFile(writeMng("draw.mng", 6, 4, 1000, 100, frames)), "draw.mng");
    ASSERT_TRUE(animation);
    P<IAnimationState> state = animation->createState();
    // Moving on to frame 1 first makes a drawFrame that always used the first picture fail.
    ASSERT_TRUE(state->nextFrame());
    ASSERT_EQ(1, frameShown(*state, frames));
    CRect const part(1, 1, 4, 2);
    P<CImageDraw> drawn = newObj<CImageDraw>(CSize(8, 8));
    state->drawFrame(*drawn, CPoint(2, 3), &part);
    P<CImageDraw> expected = newObj<CImageDraw>(CSize(8, 8));
    expected->drawImage(CPoint(2, 3), *state->getFrameImage(), &part);
    EXPECT_EQ(pixelsOf(expected->getImage()), pixelsOf(drawn->getImage()));
    P<CImageDraw> blank = newObj<CImageDraw>(CSize(8, 8));
    // Two surfaces left empty would also be equal, so this makes sure that something was drawn.
    EXPECT_NE(pixelsOf(blank->getImage()), pixelsOf(drawn->getImage()));
}
