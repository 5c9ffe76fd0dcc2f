// Still images as one-frame animations, and the animation loader over image
// loaders of one or both kinds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing_support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryBlock.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/core/URI.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/Animation.h"
#include "zuvo/gui/imaging/ImageManager.h"
#include "zuvo/gui/support/RecordingDraw.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace drawingtest;

namespace {

using Log = std::vector<std::string>;

// Takes every input and answers with its image, or declines every input.
class CFakeImageLoader : public CObject, public virtual IImageLoader {
public:
    // A null image is what turns this fake into a loader that declines: the try calls hand the
    // null back and the load calls throw.
    explicit CFakeImageLoader(IImage* image) : image(image) {}

    P<IImage> tryLoadImage(IURI const&, TConstOptArg<IValueList> options) override {
        calls.push_back("tryLoadImage(uri)");
        // Only this overload stores the options, so a check of seenOptions has to follow a URI try
        // call.
        seenOptions = options.get();
        return image;
    }
    P<IImage> tryLoadImage(IInStream&, TConstOptArg<IValueList>) override {
        calls.push_back("tryLoadImage(stream)");
        return image;
    }
    P<IImage> loadImage(IURI const& uri, TConstOptArg<IValueList>) override {
        calls.push_back("loadImage(uri)");
        // The error gets the URI, which is where the file name in the tested message 'a.xyz' comes
        // from.
        if (!image) throw CFileFormatNotSupportedError(&uri);
        return image;
    }
    P<IImage> loadImage(IInStream& stream, TConstOptArg<IValueList>) override {
        calls.push_back("loadImage(stream)");
        // A stream made by streamOf without a URI leads to the message that names no file.
        if (!image) throw CFileFormatNotSupportedError(stream.getURI());
        return image;
    }

    P<IImage> image;
    // Calls in the order they arrive. CDualLoader writes to the same log, so one comparison shows
    // both which side was asked and how often.
    Log calls;
    // A borrowed pointer, compared for identity and not dereferenced here. It keeps nothing alive,
    // so the test must hold the options itself.
    IValueList const* seenOptions = nullptr;
};

// An image loader that is an animation loader too, with animations of its own.
class CDualLoader : public CFakeImageLoader, public virtual IAnimationLoader {
public:
    // The image goes to the base class. Giving the image side and the animation side different
    // content lets a test tell which of them answered.
    CDualLoader(IImage* image, IAnimation* animation) : CFakeImageLoader(image), animation(animation) {}

    P<IAnimation> tryLoadAnimation(IURI const&, TConstOptArg<IValueList> options) override {
        calls.push_back("tryLoadAnimation(uri)");
        // Writes the base class's field, as the image overload does, so the value alone does not
        // tell which side got the options; the call log does.
        seenOptions = options.get();
        return animation;
    }
    P<IAnimation> tryLoadAnimation(IInStream&, TConstOptArg<IValueList>) override {
        calls.push_back("tryLoadAnimation(stream)");
        return animation;
    }
    P<IAnimation> loadAnimation(IURI const&, TConstOptArg<IValueList>) override {
        calls.push_back("loadAnimation(uri)");
        // A different error type from the one the image side throws, so a caught error also tells
        // which side raised it.
        if (!animation) throw CFileCorruptedError();
        return animation;
    }
    P<IAnimation> loadAnimation(IInStream&, TConstOptArg<IValueList>) override {
        calls.push_back("loadAnimation(stream)");
        if (!animation) throw CFileCorruptedError();
        return animation;
    }

    // Null makes the animation side decline. It is public so that a test can switch a loader that
    // is already wrapped from answering to declining.
    P<IAnimation> animation;
};

// Callers may write *uriOf("a.tga") as an argument, because the temporary pointer lives until the
// end of the full expression. A reference kept beyond that statement would dangle.
P<IURI> uriOf(char const* text) {
    return P<IURI>(newObj<CURI>(String(text)));
}

// A stream over the bytes, with a URI when one is given.
P<CMemoryIOStream> streamOf(std::string const& bytes, char const* uri = nullptr) {
    // The size is passed explicitly, so zero bytes inside the string belong to the block instead
    // of ending it. The TGA test depends on this.
    P<IMemoryBlock> block = newObj<CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    // Stays null when no URI is given, and the stream is then created with a null URI.
    P<IURI> u;
    if (uri) u = uriOf(uri);
    return newObj<CMemoryIOStream>(block.get(), u.get());
}

} // namespace

TEST(ImageAnimation, HasTheImagesSizeAndOpacity) {
    P<CRGBAImage> opaque = patternImage(7, 3);
    // One pixel with alpha 40 is enough to make the image translucent, although its neighbour has
    // 255. imageOf calls updateOpaque after writing the pixels, so the flag is current when the
    // animation is built.
    P<CRGBAImage> translucent = imageOf(2, 1, {argb(255, 1, 2, 3), argb(40, 1, 2, 3)});
    P<CImageAnimation> a = newObj<CImageAnimation>(opaque.get());
    P<CImageAnimation> b = newObj<CImageAnimation>(translucent.get());
    EXPECT_EQ(CSize(7, 3), a->getSize());
    EXPECT_TRUE(a->isOpaque());
    EXPECT_EQ(CSize(2, 1), b->getSize());
    EXPECT_FALSE(b->isOpaque());
}

TEST(ImageAnimation, StatesShowTheirFrameOnceAndAreIndependent) {
    P<CRGBAImage> image = patternImage(4, 4);
    P<CImageAnimation> animation = newObj<CImageAnimation>(image.get());
    P<IAnimationState> first = animation->createState();
    P<IAnimationState> second = animation->createState();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(static_cast<IAnimation*>(animation.get()), first->getAnimation().get());
    EXPECT_EQ(static_cast<IImage*>(image.get()), first->getFrameImage().get());

    // The delay is -1 before the first frame, while it shows and after a restart, so a caller
    // can't use it to tell where the state stands.
    EXPECT_EQ(-1, first->getFrameDelayMillis());
    // A new state stands before its frame: the first nextFrame moves onto it and answers true, and
    // later calls answer false. A loop on nextFrame therefore shows the image once.
    EXPECT_TRUE(first->nextFrame());
    EXPECT_EQ(-1, first->getFrameDelayMillis());
    EXPECT_FALSE(first->nextFrame());
    EXPECT_FALSE(first->nextFrame());
    EXPECT_TRUE(second->nextFrame()) << "the other state has not moved";
    // Restarting goes back to before the frame, so nextFrame answers true once more. The second
    // state used up its frame above and must stay at its end, which shows that the position
    // belongs to the state and not to the animation.
    first->restart();
    EXPECT_EQ(-1, first->getFrameDelayMillis());
    EXPECT_TRUE(first->nextFrame());
    EXPECT_FALSE(second->nextFrame());
}

TEST(ImageAnimation, AStateKeepsItsAnimationAlive) {
    P<IAnimationState> state;
    {
        // Both the local pointer and the temporary that holds the image are gone when the block
        // ends. What the state holds must then keep the animation and, through it, the image
        // alive.
        P<CImageAnimation> animation = newObj<CImageAnimation>(patternImage(2, 2).get());
        state = animation->createState();
    }
    P<IAnimation> animation = state->getAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(2, 2), animation->getSize());
}

TEST(ImageAnimation, DrawFramePassesItsSourceRectangleOn) {
    P<CRGBAImage> image = patternImage(6, 5);
    // The animation is a temporary here, so this too relies on the state keeping it alive.
    P<IAnimationState> state = newObj<CImageAnimation>(image.get())->createState();
    Log log;
    gui_test::CRecordingDraw draw(&log, CRect(0, 0, 100, 100));
    state->drawFrame(draw, CPoint(3, 4));
    // Lies wholly inside the 6 x 5 image: columns 1 to 3 and rows 2 to 3.
    CRect const part(1, 2, 3, 2);
    state->drawFrame(draw, CPoint(7, 8), &part);
    // The dash in the log stands for a call without a source rectangle; with one, its four numbers
    // follow the point.
    EXPECT_EQ((Log{"draw:drawImage(3,4,-)", "draw:drawImage(7,8,1,2,3,2)"}), log);

    // On an image surface: exactly that part at the point.
    P<CImageDraw> surface = newObj<CImageDraw>(CSize(10, 10));
    state->drawFrame(*surface, CPoint(2, 2), &part);
    P<CImageDraw> direct = newObj<CImageDraw>(CSize(10, 10));
    direct->drawImage(CPoint(2, 2), *image, &part);
    EXPECT_EQ(wordsOf(*direct), wordsOf(*surface));
}

TEST(ImageAnimationLoader, WrapsTheImagesOfAnImageLoader) {
    P<CRGBAImage> image = patternImage(5, 2);
    P<CFakeImageLoader> images = newObj<CFakeImageLoader>(image.get());
    P<CImageAnimationLoader> loader = newObj<CImageAnimationLoader>(images.get());
    P<IValueList> options = newObj<CValueList>();

    // Options are passed in this call alone; the later ones leave them out and so also cover the
    // default argument.
    P<IAnimation> byUri = loader->tryLoadAnimation(*uriOf("a.tga"), options);
    ASSERT_TRUE(byUri);
    EXPECT_EQ(options.get(), images->seenOptions) << "options are handed on";
    P<IAnimationState> state = byUri->createState();
    // Compares pointers, not pixels: the animation must show the loader's own image object and not
    // a copy.
    EXPECT_EQ(static_cast<IImage*>(image.get()), state->getFrameImage().get());
    EXPECT_EQ(CSize(5, 2), byUri->getSize());

    EXPECT_TRUE(loader->tryLoadAnimation(*streamOf("x")));
    EXPECT_TRUE(loader->loadAnimation(*uriOf("a.tga")));
    EXPECT_TRUE(loader->loadAnimation(*streamOf("x")));
    // Every animation call leads to exactly one image call of the same kind: try stays try, load
    // stays load, and a stream is not turned into a URI.
    EXPECT_EQ((Log{"tryLoadImage(uri)", "tryLoadImage(stream)", "loadImage(uri)", "loadImage(stream)"}),
              images->calls);
}

TEST(ImageAnimationLoader, ADecliningLoaderGivesNullOrItsError) {
    P<CFakeImageLoader> images = newObj<CFakeImageLoader>(nullptr);
    P<CImageAnimationLoader> loader = newObj<CImageAnimationLoader>(images.get());
    EXPECT_TRUE(loader->tryLoadAnimation(*uriOf("a.xyz")).isNull());
    EXPECT_TRUE(loader->tryLoadAnimation(*streamOf("x")).isNull());
    // Caught by hand because the text is checked as well as the type. ADD_FAILURE reports a call
    // that returns normally, and an error of another type leaves the test and fails it.
    try {
        loader->loadAnimation(*uriOf("a.xyz"));
        ADD_FAILURE() << "no error";
    } catch (CFileFormatNotSupportedError const& e) {
        EXPECT_EQ("The format of file 'a.xyz' is not supported.", gui_test::textOf(e.getText()));
    }
    try {
        loader->loadAnimation(*streamOf("x"));
        ADD_FAILURE() << "no error";
    } catch (CFileFormatNotSupportedError const& e) {
        EXPECT_EQ("The file format is not supported.", gui_test::textOf(e.getText()));
    }
}

TEST(ImageAnimationLoader, OverAManagerWithoutATaker) {
    P<CImageManager> manager = newObj<CImageManager>();
    manager->addImageLoader(newObj<CFakeImageLoader>(nullptr).get());
    manager->addImageLoader(newObj<CFakeImageLoader>(nullptr).get());
    // The manager is passed where the other tests pass a single loader, so the animation loader
    // treats both alike.
    P<CImageAnimationLoader> loader = newObj<CImageAnimationLoader>(manager.get());
    EXPECT_TRUE(loader->tryLoadAnimation(*uriOf("none.xyz")).isNull());
    try {
        loader->loadAnimation(*uriOf("none.xyz"));
        ADD_FAILURE() << "no error";
    } catch (CFileFormatNotSupportedError const& e) {
        EXPECT_EQ("The format of file 'none.xyz' is not supported.", gui_test::textOf(e.getText()));
    }
    try {
        loader->loadAnimation(*streamOf("abc"));
        ADD_FAILURE() << "no error";
    } catch (CFileFormatNotSupportedError const& e) {
        EXPECT_EQ("The file format is not supported.", gui_test::textOf(e.getText()));
    }
}

TEST(ImageAnimationLoader, AnAnimationLoaderAnswersItself) {
    P<CRGBAImage> image = patternImage(3, 3);
    // The dual loader's animation is 9 x 9 while its image is 3 x 3, and the checks compare
    // pointers, so a wrapped image could not pass for the animation.
    P<CImageAnimation> own = newObj<CImageAnimation>(patternImage(9, 9).get());
    P<CDualLoader> dual = newObj<CDualLoader>(image.get(), own.get());
    P<CImageAnimationLoader> loader = newObj<CImageAnimationLoader>(dual.get());
    P<IValueList> options = newObj<CValueList>();
    EXPECT_EQ(static_cast<IAnimation*>(own.get()), loader->tryLoadAnimation(*uriOf("a.mng"), options).get());
    EXPECT_EQ(options.get(), dual->seenOptions);
    EXPECT_EQ(static_cast<IAnimation*>(own.get()), loader->tryLoadAnimation(*streamOf("x")).get());
    EXPECT_EQ(static_cast<IAnimation*>(own.get()), loader->loadAnimation(*uriOf("a.mng")).get());
    EXPECT_EQ(static_cast<IAnimation*>(own.get()), loader->loadAnimation(*streamOf("x")).get());
    EXPECT_EQ((Log{"tryLoadAnimation(uri)", "tryLoadAnimation(stream)", "loadAnimation(uri)", "loadAnimation(stream)"}),
              dual->calls)
        << "the image side is never asked";

    // Its null and its error come through as they are.
    dual->animation = nullptr;
    // The dual loader still has its image at this point. A null here therefore shows that the
    // loader does not fall back to wrapping the image when the animation side declines.
    EXPECT_TRUE(loader->tryLoadAnimation(*uriOf("a.mng")).isNull());
    EXPECT_THROW(loader->loadAnimation(*uriOf("a.mng")), CFileCorruptedError);
}

TEST(ImageAnimationLoader, ANullLoaderIsRefused) {
    // The cast gives the null the loader's pointer type, so the refusal comes from the constructor
    // when the object is made and not from a later load.
    EXPECT_THROW(newObj<CImageAnimationLoader>(static_cast<IImageLoader*>(nullptr)), CInvalidArgError);
}

TEST(ImageAnimationLoader, ServesTheStillImagesOfTheProcessWideManager) {
    // A 1 x 1 TGA, 24 bits, stored top to bottom.
    std::string const tga("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\x20\x0a\x0b\x0c", 21);
    P<CImageAnimationLoader> loader = newObj<CImageAnimationLoader>(IImageManager::getGlobalInstance().get());
    // This stream carries a name, unlike the unnamed ones above, so the loaders behind the manager
    // can see the file's extension as well as its bytes.
    P<CMemoryIOStream> stream = streamOf(tga, "pixel.tga");
    P<IAnimation> animation = loader->loadAnimation(*stream);
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(1, 1), animation->getSize());
    P<IAnimationState> state = animation->createState();
    EXPECT_TRUE(state->nextFrame());
    EXPECT_FALSE(state->nextFrame());
}
