// The animation cache over the global animation manager: one load per
// absolute URI, base URIs, and requests that failed.
#include <gtest/gtest.h>

#include "fakes.h"
#include "zuvo/gui/imaging/AnimationCache.h"
#include "zuvo/gui/imaging/AnimationManager.h"
#include "zuvo/gui/imaging/GIFImageLoader.h"
#include "zuvo/gui/imaging/ImageManager.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;
using namespace animationtest;

// A counting loader stands first in the global manager while a test runs.
class AnimationCacheTest : public ::testing::Test {
protected:
    // The manager asks the loader added last first, so this one answers ahead of those already
    // registered. The manager outlives each test, so TearDown has to take out the same object, or
    // later tests would still be answered by it.
    void SetUp() override { IAnimationManager::getGlobalInstance()->addAnimationLoader(loader); }
    void TearDown() override { IAnimationManager::getGlobalInstance()->removeAnimationLoader(loader); }

    // Stands before the loader because the loader's initializer takes its address. A list that is
    // not null also makes the loader keep the URIs that the tests compare.
    std::vector<std::string> calls;
    P<CFakeAnimationLoader> loader = newObj<CFakeAnimationLoader>("L", &calls, CFakeAnimationLoader::Take);
    P<CAnimationCache> cache = newObj<CAnimationCache>();
};

TEST_F(AnimationCacheTest, OneLoadPerURI) {
    P<IURI> u = uri("file:///skins/a.anim");
    P<IAnimation> first = cache->getAnimation(*u);
    ASSERT_TRUE(first);
    // A second URI object with the same text finds the entry, so the text counts and not the
    // object.
    EXPECT_EQ(first.get(), cache->getAnimation(*uri("file:///skins/a.anim")).get());
    EXPECT_EQ(first.get(), cache->tryGetAnimation(*u).get());
    // Three requests through both operations, but one load.
    EXPECT_EQ(1, loader->requests.load());
    EXPECT_EQ(std::vector<std::string>({"file:///skins/a.anim"}), loader->uris);
    // Texts that differ are different entries.
    P<IAnimation> other = cache->getAnimation(*uri("file:///skins/A.anim"));
    EXPECT_NE(first.get(), other.get());
    EXPECT_EQ(2, loader->requests.load());
}

TEST_F(AnimationCacheTest, RelativeURIsResolveAgainstTheBase) {
    EXPECT_TRUE(cache->getBaseURI().isNull());
    P<IURI> base = uri("file:///skins/pack/");
    cache->setBaseURI(*base);
    PCT<IURI> kept = cache->getBaseURI();
    ASSERT_TRUE(kept);
    EXPECT_NE(static_cast<IURI const*>(base.get()), kept.get()) << "a copy";
    EXPECT_EQ("file:///skins/pack/", utf8(kept->toString()));

    P<IAnimation> relative = cache->getAnimation(*uri("anim/a.anim"));
    P<IAnimation> absolute = cache->getAnimation(*uri("file:///skins/pack/anim/a.anim"));
    P<IAnimation> dotted = cache->tryGetAnimation(*uri("anim/../anim/a.anim"));
    EXPECT_EQ(relative.get(), absolute.get());
    EXPECT_EQ(relative.get(), dotted.get());
    EXPECT_EQ(std::vector<std::string>({"file:///skins/pack/anim/a.anim"}), loader->uris);

    // A new base: earlier entries stay, later relative requests use it.
    cache->setBaseURI(*uri("file:///other/"));
    P<IAnimation> moved = cache->getAnimation(*uri("anim/a.anim"));
    EXPECT_NE(relative.get(), moved.get());
    EXPECT_EQ(relative.get(), cache->getAnimation(*uri("file:///skins/pack/anim/a.anim")).get());
    EXPECT_EQ(std::vector<std::string>({"file:///skins/pack/anim/a.anim", "file:///other/anim/a.anim"}),
              loader->uris);
}

// The try form throws as well: null is its answer for a file that no loader takes, not for a URI
// that cannot be resolved. The refusal comes before any loader is asked, so the count stays 0.
TEST_F(AnimationCacheTest, ARelativeURIWithoutABaseIsRefused) {
    EXPECT_THROW(cache->getAnimation(*uri("a.anim")), CInvalidObjectStateError);
    EXPECT_THROW(cache->tryGetAnimation(*uri("a.anim")), CInvalidObjectStateError);
    EXPECT_EQ(0, loader->requests.load());
}

// One running count covers the whole test: three declined requests, two that throw, one for the
// repaired file and one more for the first URI make 7. Neither null nor an error may be kept as a
// final answer.
TEST_F(AnimationCacheTest, FailedRequestsLoadAgain) {
    P<IURI> u = uri("file:///skins/none.anim");
    loader->answer = CFakeAnimationLoader::Decline;
    EXPECT_TRUE(cache->tryGetAnimation(*u).isNull());
    EXPECT_EQ(1, loader->requests.load());
    // The manager's error, naming the URI; the counting loader was asked again.
    std::string const text = errorText<CFileFormatNotSupportedError>([&] { cache->getAnimation(*u); });
    EXPECT_NE(std::string::npos, text.find("none.anim")) << text;
    EXPECT_EQ(2, loader->requests.load());
    EXPECT_TRUE(cache->tryGetAnimation(*u).isNull());
    EXPECT_EQ(3, loader->requests.load());

    // A broken file: the loader's error from both operations, nothing kept;
    // once repaired, the next request loads it and later ones share it.
    P<IURI> broken = uri("file:///skins/broken.anim");
    loader->answer = CFakeAnimationLoader::Corrupt;
    EXPECT_THROW(cache->getAnimation(*broken), CFileCorruptedError);
    EXPECT_THROW(cache->tryGetAnimation(*broken), CFileCorruptedError);
    EXPECT_EQ(5, loader->requests.load());
    loader->answer = CFakeAnimationLoader::Take;
    // The sixth request reaches the loader and makes the entry that the next getAnimation shares.
    P<IAnimation> repaired = cache->tryGetAnimation(*broken);
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired.get(), cache->getAnimation(*broken).get());
    P<IAnimation> found = cache->getAnimation(*u);
    ASSERT_TRUE(found) << "the null entry is loaded again";
    EXPECT_EQ(found.get(), cache->tryGetAnimation(*u).get());
    EXPECT_EQ(7, loader->requests.load());
}

TEST_F(AnimationCacheTest, EntriesKeepTheirAnimationsAlive) {
    IAnimation* raw = nullptr;
    {
        P<IAnimation> animation = cache->getAnimation(*uri("file:///k.anim"));
        raw = animation.get();
    }
    EXPECT_EQ(raw, cache->getAnimation(*uri("file:///k.anim")).get());
    // Equal pointers alone would not prove much, as a new animation could land at the address of a
    // freed one. A single load shows that the entry itself held the object after the local pointer
    // went.
    EXPECT_EQ(1, loader->requests.load());
}

TEST(AnimationCacheOverFiles, AGIFFileLoadsOnceAsAStillAnimation) {
    // A 2 x 1 GIF: two colours, a clear code, indices 1 and 0, the end code.
    Bytes const gif = Bytes("GIF89a\x02\0\x01\0\x80\0\0", 13) + Bytes("\x10\x20\x30\xf0\xe0\xd0", 6) +
                      Bytes(",\0\0\0\0\x02\0\x01\0\0\x02\x02\x0c\x0a\0;", 17);
    writeFile(path("still.gif"), gif);
    // The first 20 bytes are the 13 of the header, the 6 of the two colours and the comma that
    // opens the image, so the data ends just where the image description should follow.
    writeFile(path("broken.gif"), gif.substr(0, 20));
    P<IImageLoader> loader = newObj<CGIFImageLoader>();
    IImageManager::getGlobalInstance()->addImageLoader(loader);
    P<CAnimationCache> cache = newObj<CAnimationCache>();
    // The slash at the end matters: in resolving a relative URI, whatever follows the last slash
    // of the base is replaced, so without it the folder's own name would be lost.
    cache->setBaseURI(*fileURI(folder() + "/"));
    P<IAnimation> animation = cache->getAnimation(*uri("still.gif"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(2, 1), animation->getSize());
    P<IImage> frame = animation->createState()->getFrameImage();
    EXPECT_TRUE(pixelsOf(frame) == Bytes("\xf0\xe0\xd0\xff\x10\x20\x30\xff", 8));
    // The absolute URI reaches the entry that the relative request made.
    EXPECT_EQ(animation.get(), cache->tryGetAnimation(*fileURI(path("still.gif"))).get());
    // The image loader's error comes through the animation manager and the cache unchanged, and
    // leaves no entry, so the rewritten file loads below.
    EXPECT_THROW(cache->getAnimation(*uri("broken.gif")), CEndOfStreamError);
    writeFile(path("broken.gif"), gif);
    EXPECT_TRUE(cache->tryGetAnimation(*uri("broken.gif"))) << "repaired";
    IImageManager::getGlobalInstance()->removeImageLoader(loader);
}
