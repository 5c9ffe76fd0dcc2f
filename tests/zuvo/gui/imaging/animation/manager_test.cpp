// The animation manager: order of its loaders, streams handed on so that each
// loader starts where the first one did, errors and the registry itself.
#include <thread>

#include <gtest/gtest.h>

#include "fakes.h"
#include "zuvo/containers/ValueList.h"
#include "zuvo/gui/imaging/AnimationManager.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;
using namespace animationtest;

// Checks in what order an animation manager asks its loaders and in what state each one finds the
// stream. Each test fills a fresh manager with fake loaders that take, decline or throw and that
// write their names into one shared list, so the list shows the order across loaders. A fake
// animation carries the name of its loader and the URI, which tells who answered. The stream tests
// compare the bytes each loader saw and the position left behind. The threaded test passes no
// list, and the last test uses the global manager with real images instead.
class AnimationManagerTest : public ::testing::Test {
protected:
    // Returns the loader so that a test can change its answer later or look at what it saw. Order
    // of calls is order of registration, and the last one added is asked first.
    P<CFakeAnimationLoader> add(std::string const& name, CFakeAnimationLoader::Answer answer, int readBytes = 4) {
        P<CFakeAnimationLoader> loader = newObj<CFakeAnimationLoader>(name, &calls, answer, readBytes);
        manager->addAnimationLoader(loader);
        return loader;
    }
    // Gives "none" for null and for an animation of another type, since dynamic_cast yields null
    // for both. A fake's origin reads like "B x.anim".
    static std::string originOf(IAnimation* animation) {
        CFakeAnimation* fake = dynamic_cast<CFakeAnimation*>(animation);
        return fake ? fake->origin : std::string("none");
    }

    // Declared before the manager, so it is destroyed after it; the loaders the manager holds keep
    // a pointer to this list.
    std::vector<std::string> calls;
    P<CAnimationManager> manager = newObj<CAnimationManager>();
};

TEST_F(AnimationManagerTest, TheLoaderAddedLastIsAskedFirst) {
    P<CFakeAnimationLoader> a = add("A", CFakeAnimationLoader::Take);
    P<CFakeAnimationLoader> b = add("B", CFakeAnimationLoader::Take);
    P<IValueList> options = newObj<CValueList>();
    EXPECT_EQ("B x.anim", originOf(manager->tryLoadAnimation(*uri("x.anim"), options)));
    // B took the request, so A was not asked at all.
    EXPECT_EQ(std::vector<std::string>({"B"}), calls);
    EXPECT_EQ(options.get(), b->seenOptions) << "options are handed on unchanged";

    calls.clear();
    // The answer can change while the loader is registered; the next request passes B and reaches
    // A.
    b->answer = CFakeAnimationLoader::Decline;
    EXPECT_EQ("A x.anim", originOf(manager->loadAnimation(*uri("x.anim"), options)));
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), calls);
    EXPECT_EQ(options.get(), a->seenOptions);

    calls.clear();
    // A stream request takes the name for the origin from the URI of the stream itself.
    EXPECT_EQ("A s.anim", originOf(manager->loadAnimation(*memoryStream("data", "s.anim"))));
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), calls);
}

TEST_F(AnimationManagerTest, NothingTakenIsNullOrTheFormatErrorNamingTheSource) {
    // Empty: nothing is read from a stream and nothing wraps it.
    P<CForwardStream> forward = newObj<CForwardStream>("0123", "f.anim");
    EXPECT_TRUE(manager->tryLoadAnimation(*uri("none.anim")).isNull());
    EXPECT_TRUE(manager->tryLoadAnimation(*forward).isNull());
    // The forward stream counts its reads, so 0 shows that an empty manager leaves it alone. The
    // count is checked again after loadAnimation, which needs only the stream's URI for its
    // message.
    EXPECT_EQ(0, forward->reads);
    std::string text = errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*uri("none.anim")); });
    EXPECT_NE(std::string::npos, text.find("none.anim")) << text;
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*forward); });
    EXPECT_NE(std::string::npos, text.find("f.anim")) << text;
    EXPECT_EQ(0, forward->reads);

    add("A", CFakeAnimationLoader::Decline);
    add("B", CFakeAnimationLoader::Decline);
    EXPECT_TRUE(manager->tryLoadAnimation(*uri("none.anim")).isNull());
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), calls);
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*uri("none.anim")); });
    EXPECT_NE(std::string::npos, text.find("none.anim")) << text;
    // A stream with an empty name gives the plain sentence, with no source in it.
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*memoryStream("data", "")); });
    EXPECT_EQ("The file format is not supported.", text);
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*memoryStream("data", "s.anim")); });
    EXPECT_NE(std::string::npos, text.find("s.anim")) << text;
}

TEST_F(AnimationManagerTest, AForwardStreamIsWrappedSoThatEveryLoaderStartsAtTheSamePlace) {
    P<CFakeAnimationLoader> a = add("A", CFakeAnimationLoader::Decline);
    P<CFakeAnimationLoader> b = add("B", CFakeAnimationLoader::Decline, 6);
    P<CFakeAnimationLoader> c = add("C", CFakeAnimationLoader::Decline, 2);
    P<CForwardStream> stream = newObj<CForwardStream>("0123456789abcdef", "f.anim");
    Bytes skipped(3, '\0');
    // Moves the stream to position 3, so that the common starting place is where the caller left
    // it and not the beginning of the data.
    stream->read(&skipped[0], 3);
    EXPECT_TRUE(manager->tryLoadAnimation(*stream).isNull());
    // C is asked first and reads 2 bytes. B then wants 6, of which 2 have to be replayed and 4
    // come fresh from the source. A's 4 bytes are all replayed. Each run starts with "3".
    EXPECT_EQ(std::vector<std::string>({"34"}), c->seen);
    EXPECT_EQ(std::vector<std::string>({"345678"}), b->seen);
    EXPECT_EQ(std::vector<std::string>({"3456"}), a->seen);
    ASSERT_EQ(1u, a->streams.size());
    EXPECT_NE(static_cast<IInStream*>(stream.get()), a->streams[0]);
    EXPECT_EQ(std::vector<bool>({true}), a->resetable) << "an emulator over the stream";
    EXPECT_EQ(a->streams[0], c->streams[0]) << "one wrapper for all loaders";

    // Two loaders, the second takes what the first declined after reading.
    P<CAnimationManager> two = newObj<CAnimationManager>();
    P<CFakeAnimationLoader> taker = newObj<CFakeAnimationLoader>("T", &calls, CFakeAnimationLoader::Take, 5);
    P<CFakeAnimationLoader> decliner = newObj<CFakeAnimationLoader>("D", &calls, CFakeAnimationLoader::Decline, 7);
    two->addAnimationLoader(taker);
    two->addAnimationLoader(decliner);
    P<CForwardStream> second = newObj<CForwardStream>("ABCDEFGHIJ", "g.anim");
    // D is asked first and uses up 7 bytes, yet T still begins at "A". The origin also shows that
    // the wrapper reports the URI of the stream beneath it.
    EXPECT_EQ("T g.anim", originOf(two->tryLoadAnimation(*second)));
    EXPECT_EQ(std::vector<std::string>({"ABCDEFG"}), decliner->seen);
    EXPECT_EQ(std::vector<std::string>({"ABCDE"}), taker->seen);
}

TEST_F(AnimationManagerTest, OneLoaderGetsTheStreamItself) {
    P<CFakeAnimationLoader> a = add("A", CFakeAnimationLoader::Decline);
    P<CForwardStream> stream = newObj<CForwardStream>("0123456789", "f.anim");
    EXPECT_TRUE(manager->tryLoadAnimation(*stream).isNull());
    ASSERT_EQ(1u, a->streams.size());
    // With a single loader nobody has to start again, so the stream is passed on without a wrapper
    // and cannot be reset.
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), a->streams[0]);
    EXPECT_EQ(std::vector<bool>({false}), a->resetable);
    // Exactly the 4 bytes the loader read are gone; the manager read nothing ahead.
    EXPECT_EQ(4, stream->getPosition());
}

TEST_F(AnimationManagerTest, AResetableStreamGoesBackToItsOwnMarker) {
    P<CFakeAnimationLoader> a = add("A", CFakeAnimationLoader::Take, 3);
    P<CFakeAnimationLoader> b = add("B", CFakeAnimationLoader::Decline, 5);
    P<CMemoryIOStream> stream = memoryStream("abcdefghij", "m.anim");
    // B reads 5 bytes from position 2 and ends at 7. The stream goes back to 2, and A reads 3 and
    // ends at 5.
    stream->seek(2);
    EXPECT_EQ("A m.anim", originOf(manager->tryLoadAnimation(*stream)));
    // A stream that can already be reset needs no wrapper, so both loaders get the caller's
    // object.
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), b->streams[0]);
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), a->streams[0]);
    EXPECT_EQ(std::vector<std::string>({"cdefg"}), b->seen);
    EXPECT_EQ(std::vector<std::string>({"cde"}), a->seen);
    EXPECT_EQ(5, stream->getPosition()) << "left where the successful loader stopped";

    // Declined by all: left where the oldest loader stopped.
    a->answer = CFakeAnimationLoader::Decline;
    stream->seek(1);
    EXPECT_TRUE(manager->tryLoadAnimation(*stream).isNull());
    // B went from 1 to 6, then A from 1 to 4. There is no reset after the last loader.
    EXPECT_EQ(4, stream->getPosition());
}

// An error is not a refusal: A would take every request here but is not asked after B throws. Even
// the try form passes the error on, where a refusal would give null.
TEST_F(AnimationManagerTest, ALoaderThatThrowsEndsTheRequest) {
    add("A", CFakeAnimationLoader::Take);
    add("B", CFakeAnimationLoader::Corrupt);
    std::string text = errorText<CFileCorruptedError>([&] { manager->tryLoadAnimation(*uri("t.anim")); });
    EXPECT_NE(std::string::npos, text.find("t.anim")) << "the loader's own error: " << text;
    P<CMemoryIOStream> stream = memoryStream("0123456789", "t.anim");
    EXPECT_THROW(manager->loadAnimation(*stream), CFileCorruptedError);
    // B read 4 bytes from the start before it threw.
    EXPECT_EQ(4, stream->getPosition()) << "no reset after an error";
    EXPECT_THROW(manager->loadAnimation(*newObj<CForwardStream>("0123456789", "t.anim")), CFileCorruptedError);
    // Three requests, one entry for B each, and none for A.
    EXPECT_EQ(std::vector<std::string>({"B", "B", "B"}), calls);
}

TEST_F(AnimationManagerTest, RegistrationsCountEachAdditionAndRemoval) {
    P<CFakeAnimationLoader> a = add("A", CFakeAnimationLoader::Decline);
    P<CFakeAnimationLoader> b = add("B", CFakeAnimationLoader::Decline);
    // A second registration of the same loader. The list is now A, B, A, asked from the end.
    manager->addAnimationLoader(a);
    manager->tryLoadAnimation(*uri("x.anim"));
    EXPECT_EQ(std::vector<std::string>({"A", "B", "A"}), calls);

    calls.clear();
    manager->removeAnimationLoader(a);
    manager->tryLoadAnimation(*uri("x.anim"));
    // What remains is B, A, asked as A, B. Had the last registration gone instead, the order would
    // be B, A.
    EXPECT_EQ(std::vector<std::string>({"A", "B"}), calls) << "the first registration went";

    calls.clear();
    P<CFakeAnimationLoader> stranger = newObj<CFakeAnimationLoader>("S", &calls, CFakeAnimationLoader::Take);
    // Removing a loader that was not added, or null, changes nothing. Only the third removal
    // counts and takes A's last registration.
    manager->removeAnimationLoader(stranger);
    manager->removeAnimationLoader(nullptr);
    manager->removeAnimationLoader(a);
    manager->tryLoadAnimation(*uri("x.anim"));
    EXPECT_EQ(std::vector<std::string>({"B"}), calls);

    EXPECT_THROW(manager->addAnimationLoader(nullptr), CInvalidArgError);
    // The manager holds its loaders.
    int const before = b->getRefCount();
    manager->removeAnimationLoader(b);
    EXPECT_EQ(before - 1, b->getRefCount());
}

TEST_F(AnimationManagerTest, LoadsRunAtOnce) {
    // No call list here: with one, the loaders would fill plain vectors from several threads.
    // Without it they touch only their atomic counter and answer.
    P<CFakeAnimationLoader> a = newObj<CFakeAnimationLoader>("A", nullptr, CFakeAnimationLoader::Take, 2);
    P<CFakeAnimationLoader> b = newObj<CFakeAnimationLoader>("B", nullptr, CFakeAnimationLoader::Decline, 2);
    manager->addAnimationLoader(a);
    manager->addAnimationLoader(b);
    std::vector<std::thread> threads;
    std::atomic<int> loaded{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the threads
        // run; the rest is shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                std::string const name = "t" + std::to_string(t) + ".anim";
                if (manager->tryLoadAnimation(*uri(name))) ++loaded;
                // Each request has its own stream, so the threads share just the manager and its
                // loaders.
                CForwardStream stream("abcdef", name);
                if (manager->tryLoadAnimation(stream)) ++loaded;
            }
        });
    }
    // Joining comes before the counts are read and before the locals the threads refer to go away.
    for (std::thread& thread : threads) thread.join();
    // 4 threads x 50 rounds x 2 requests. B declines each one and A then takes it, so both loaders
    // reach 400.
    EXPECT_EQ(400, loaded.load());
    EXPECT_EQ(400, a->requests.load());
    EXPECT_EQ(400, b->requests.load());
}

TEST(GlobalAnimationManager, TurnsTheGlobalImageManagersImagesIntoAnimations) {
    P<IAnimationManager>& manager = IAnimationManager::getGlobalInstance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager.get(), IAnimationManager::getGlobalInstance().get());
    // A TGA image of 2 x 1 pixels, which the global image manager reads.
    Bytes const file("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x18\x20\x0a\x0b\x0c\x0d\x0e\x0f", 24);
    P<IAnimation> animation = manager->loadAnimation(*memoryStream(file, "g.tga"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(CSize(2, 1), animation->getSize());
    P<IAnimationState> state = animation->createState();
    ASSERT_TRUE(state);
    P<IImage> frame = state->getFrameImage();
    ASSERT_TRUE(frame);
    // The frame keeps three bytes for each pixel, in the order in which they end the file.
    EXPECT_TRUE(pixelsOf(frame) == Bytes("\x0a\x0b\x0c\x0d\x0e\x0f", 6));
    // What no image loader takes is no animation.
    EXPECT_TRUE(manager->tryLoadAnimation(*memoryStream(file, "g.anim")).isNull());
    std::string const text =
        errorText<CFileFormatNotSupportedError>([&] { manager->loadAnimation(*uri("file:///none/g.anim")); });
    EXPECT_NE(std::string::npos, text.find("g.anim")) << text;
}
