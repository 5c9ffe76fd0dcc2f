// The image manager: order of its loaders, streams handed on so that each
// loader starts where the first one did, errors, and the process-wide manager.
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/gui/imaging/ImageManager.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace loadertest;

namespace {

// A loader that records what it was asked, reads a few bytes of a stream and
// takes the input when told to.
class CFakeLoader : public CObject, public virtual IImageLoader {
public:
    // Each loader makes a 1 x 1 image of its own, so a test can tell by the pointer it gets back
    // which loader answered. The list of calls belongs to the caller and is shared between
    // loaders, which puts their names in the order they were asked.
    CFakeLoader(std::string name, std::vector<std::string>* calls, bool takes, int readBytes = 4)
        : name(std::move(name)), m_calls(calls), m_takes(takes), m_readBytes(readBytes),
          image(newObj<CRGBAImage>(CSize(1, 1), CRGBAPixelFormat(24, 8, 0, 8, 8, 8, 16, 0, 0))) {}

    P<IImage> tryLoadImage(IURI const&, TConstOptArg<IValueList> options) override {
        m_calls->push_back(name);
        // Only the address is kept, for comparing it later; the caller has to keep the list itself
        // alive.
        seenOptions = options.get();
        if (throws) throw CFileCorruptedError();
        return m_takes ? P<IImage>(image) : P<IImage>();
    }
    // The bytes are read before the loader declines, takes or throws, so even a declined stream is
    // left further on. Whoever asks the next loader has to bring it back, and the recorded bytes
    // show whether that happened.
    P<IImage> tryLoadImage(IInStream& stream, TConstOptArg<IValueList>) override {
        m_calls->push_back(name);
        streams.push_back(&stream);
        std::string bytes(static_cast<size_t>(m_readBytes), '\0');
        // A lax read may give fewer bytes than asked for, so the record is cut to the count
        // returned.
        int const n = stream.readLax(&bytes[0], m_readBytes);
        seen.push_back(bytes.substr(0, static_cast<size_t>(n)));
        if (throws) throw CFileCorruptedError();
        return m_takes ? P<IImage>(image) : P<IImage>();
    }
    // The manager is expected to ask through tryLoadImage: if it called this one or the next, a
    // test waiting for CFileCorruptedError from manager->loadImage would get the format error
    // instead.
    P<IImage> loadImage(IURI const&, TConstOptArg<IValueList>) override { throw CFileFormatNotSupportedError(); }
    P<IImage> loadImage(IInStream&, TConstOptArg<IValueList>) override { throw CFileFormatNotSupportedError(); }

    std::string name;
    // Addresses for comparing, not for reading from: a wrapper made for one request may be gone
    // when the request returns.
    std::vector<IInStream*> streams;
    std::vector<std::string> seen;
    IValueList const* seenOptions = nullptr;
    // Looked at after the call is recorded, so a loader that throws still shows in the list.
    bool throws = false;

private:
    std::vector<std::string>* m_calls;
    bool m_takes;
    int m_readBytes;

public:
    P<CRGBAImage> image;
};

} // namespace

class ImageManagerTest : public ::testing::Test {
protected:
    // The manager and the test share the loader, so what it recorded can be read after the
    // request.
    P<CFakeLoader> add(std::string const& name, bool takes, int readBytes = 4) {
        P<CFakeLoader> loader = newObj<CFakeLoader>(name, &calls, takes, readBytes);
        manager->addImageLoader(loader);
        return loader;
    }

    // Declared before the manager and so destroyed after it, since the loaders the manager holds
    // point to this list.
    std::vector<std::string> calls;
    P<CImageManager> manager = newObj<CImageManager>();
};

TEST_F(ImageManagerTest, TheLoaderAddedLastIsAskedFirst) {
    P<CFakeLoader> a = add("A", true);
    add("B", false);
    P<CFakeLoader> c = add("C", true);
    P<IValueList> options = newObj<CValueList>();
    P<IImage> image = manager->tryLoadImage(*uri("x.any"), options);
    // The very image of C, not a copy of it.
    EXPECT_EQ(static_cast<IImage*>(c->image.get()), image.get());
    EXPECT_EQ(std::vector<std::string>({"C"}), calls);
    EXPECT_EQ(options.get(), c->seenOptions) << "options are handed on unchanged";

    calls.clear();
    manager->removeImageLoader(c);
    image = manager->tryLoadImage(*uri("x.any"));
    EXPECT_EQ(static_cast<IImage*>(a->image.get()), image.get());
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), calls);
}

TEST_F(ImageManagerTest, NothingTakenIsNullOrTheFormatError) {
    EXPECT_TRUE(manager->tryLoadImage(*uri("none.xyz")).isNull());
    std::string text = errorText<CFileFormatNotSupportedError>([&] { manager->loadImage(*uri("none.xyz")); });
    EXPECT_NE(std::string::npos, text.find("none.xyz")) << text;
    EXPECT_NE(std::string::npos, text.find("is not supported")) << text;

    add("A", false);
    add("B", false);
    EXPECT_TRUE(manager->tryLoadImage(*uri("none.xyz")).isNull());
    // Checked before the loadImage calls below, which ask both loaders again and lengthen the
    // list.
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), calls);
    // A stream with an empty name gives the sentence without a name, while the named one below has
    // its name in the text.
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadImage(*memoryStream("data", "")); });
    EXPECT_EQ("The file format is not supported.", text);
    text = errorText<CFileFormatNotSupportedError>([&] { manager->loadImage(*memoryStream("data", "s.xyz")); });
    EXPECT_NE(std::string::npos, text.find("s.xyz")) << text;
}

TEST_F(ImageManagerTest, AForwardStreamIsWrappedSoThatEveryLoaderStartsAtTheSamePlace) {
    P<CFakeLoader> a = add("A", false);
    P<CFakeLoader> b = add("B", false, 6);
    // The loaders are asked as C, B, A and read 2, 6 and 4 bytes from offset 3. B thus needs two
    // bytes that C took and four that nobody has read yet, and A needs only bytes read before.
    P<CFakeLoader> c = add("C", false, 2);
    P<CForwardStream> stream = newObj<CForwardStream>("0123456789abcdef", "f.xyz");
    Bytes skipped(3, '\0');
    stream->read(&skipped[0], 3);
    EXPECT_TRUE(manager->tryLoadImage(*stream).isNull());
    EXPECT_EQ(std::vector<std::string>({"34"}), c->seen);
    EXPECT_EQ(std::vector<std::string>({"345678"}), b->seen);
    EXPECT_EQ(std::vector<std::string>({"3456"}), a->seen);
    EXPECT_NE(static_cast<IInStream*>(stream.get()), a->streams[0]);
    EXPECT_EQ(a->streams[0], c->streams[0]) << "one wrapper for all loaders";
}

TEST_F(ImageManagerTest, OneLoaderGetsTheStreamItself) {
    // With a single loader nobody has to read the start again, so no wrapper is expected.
    P<CFakeLoader> a = add("A", false);
    P<CForwardStream> stream = newObj<CForwardStream>("0123456789", "f.xyz");
    EXPECT_TRUE(manager->tryLoadImage(*stream).isNull());
    ASSERT_EQ(1u, a->streams.size());
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), a->streams[0]);
}

TEST_F(ImageManagerTest, AResetableStreamIsUsedWithItsOwnMarkers) {
    P<CFakeLoader> a = add("A", true);
    P<CFakeLoader> b = add("B", false);
    P<CMemoryIOStream> stream = memoryStream("abcdefgh", "m.xyz");
    // B reads "cdef" and leaves the stream at 6; it has to be back at 2, not at 0, before A is
    // asked.
    stream->seek(2);
    P<IImage> image = manager->tryLoadImage(*stream);
    EXPECT_EQ(static_cast<IImage*>(a->image.get()), image.get());
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), b->streams[0]);
    EXPECT_EQ(static_cast<IInStream*>(stream.get()), a->streams[0]);
    EXPECT_EQ(std::vector<std::string>({"cdef"}), a->seen);
    EXPECT_EQ(6, stream->getPosition()) << "left where the successful loader stopped";
}

TEST_F(ImageManagerTest, ALoaderThatThrowsEndsTheRequest) {
    add("A", true);
    P<CFakeLoader> b = add("B", false);
    // A would take the input, but B is asked first and its error reaches the caller instead of
    // counting as a refusal.
    b->throws = true;
    EXPECT_THROW(manager->tryLoadImage(*uri("t.xyz")), CFileCorruptedError);
    EXPECT_THROW(manager->loadImage(*newObj<CForwardStream>("0123456789", "t.xyz")), CFileCorruptedError);
    EXPECT_EQ(std::vector<std::string>({"B", "B"}), calls);
}

TEST_F(ImageManagerTest, ANullLoaderIsRefused) {
    EXPECT_THROW(manager->addImageLoader(nullptr), CInvalidArgError);
}

TEST(GlobalImageManager, HoldsTheTGALoader) {
    // The length is passed because the zero bytes would otherwise end the string at its start.
    Bytes const file("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\x20\x0a\x0b\x0c", 21);
    P<IImageManager>& manager = IImageManager::getGlobalInstance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager.get(), IImageManager::getGlobalInstance().get());
    P<IImage> image = manager->tryLoadImage(*memoryStream(file, "g.tga"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelsOf(image) == Bytes("\x0a\x0b\x0c", 3));
    // The bytes that have just loaded are refused under another ending, so the name decides here
    // and not the content.
    EXPECT_TRUE(manager->tryLoadImage(*memoryStream(file, "g.bmp")).isNull());
}
