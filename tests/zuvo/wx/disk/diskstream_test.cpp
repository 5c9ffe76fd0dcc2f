#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryStream.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/wx/DiskIOStream.h"
#include "zuvo/wx/DiskStreamFactory.h"

namespace {

using namespace zuvo;
using namespace disktest;
using wx::CDiskIOStream;
using wx::CDiskStreamFactory;

std::string tenBytesFile() {
    std::string path = scratchFolder() + "/ten.bin";
    writeFile(path, "0123456789");
    return path;
}

P<ISeekableInStream> openRead(std::string const& path) {
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    return factory->createSeekableInStream(*fileURI(path), IStreamFactory::InShareRead);
}

P<ISeekableIOStream> openReadWrite(std::string const& path, int openType) {
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    return factory->createSeekableIOStream(*fileURI(path), IStreamFactory::IOShareNone,
                                           static_cast<IStreamFactory::OpenType>(openType), false);
}

TEST(DiskStreamReading, ShortReadsAtTheEnd) {
    P<ISeekableInStream> stream = openRead(tenBytesFile());
    char buffer[16] = {};
    stream->seek(6);
    EXPECT_EQ(4, stream->readLax(buffer, 10));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10, stream->getPosition());
    EXPECT_EQ(0, stream->readLax(buffer, 10));

    std::memset(buffer, 0, sizeof(buffer));
    stream->seek(6);
    EXPECT_EQ("Unexpected end of data stream.",
              errorText<CEndOfStreamError>([&] { stream->read(buffer, 10); }));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10, stream->getPosition());
}

TEST(DiskStreamReading, SkipsAndSeeks) {
    P<ISeekableInStream> stream = openRead(tenBytesFile());
    char buffer[4];
    // skip does not look at the end.
    EXPECT_EQ(100, stream->skip(100));
    EXPECT_EQ(100, stream->getPosition());
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(0, stream->readLax(buffer, 4));
    // Beyond the end skipLax moves nowhere.
    EXPECT_EQ(0, stream->skipLax(5));
    EXPECT_EQ(100, stream->getPosition());

    struct Case {
        long long start;
        int count;
        int moved;
    };
    for (Case const& c : {Case{4, 100, 6}, Case{4, 3, 3}, Case{10, 1, 0}, Case{0, 0, 0}}) {
        stream->seek(c.start);
        EXPECT_EQ(c.moved, stream->skipLax(c.count)) << c.start << "+" << c.count;
        EXPECT_EQ(c.start + c.moved, stream->getPosition());
    }

    stream->seek(3);
    EXPECT_NO_THROW(stream->seek(-5));
    EXPECT_EQ(3, stream->getPosition());
    EXPECT_EQ(10, stream->getLength());
    EXPECT_EQ(3, stream->getPosition());
    stream->seekFromEnd(0);
    EXPECT_EQ(10, stream->getPosition());
    stream->seekFromEnd(-3);
    stream->seekRelative(-2);
    EXPECT_EQ(5, stream->getPosition());
    EXPECT_FALSE(stream->isEndOfStream());
}

TEST(DiskStreamReading, EmptyFile) {
    std::string path = scratchFolder() + "/empty.bin";
    writeFile(path, "");
    P<ISeekableInStream> stream = openRead(path);
    EXPECT_EQ(0, stream->getLength());
    EXPECT_TRUE(stream->isEndOfStream());
}

TEST(DiskStreamReading, NegativeCountsAreRefused) {
    P<ISeekableIOStream> stream = openReadWrite(tenBytesFile(), 1);
    char buffer[4];
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->readLax(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(stream->skipLax(-1), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_EQ(0, stream->getPosition());
}

TEST(DiskStreamMarkers, MarkersOfDiskStreamsOnly) {
    P<ISeekableInStream> stream = openRead(tenBytesFile());
    char buffer[8];
    stream->seek(3);
    P<IStreamMarker> marker = stream->createMarker();
    stream->read(buffer, 5);
    EXPECT_EQ(8, stream->getPosition());
    stream->resetToMarker(*marker);
    EXPECT_EQ(3, stream->getPosition());

    // A marker of another disk stream is taken as its position.
    std::string other = scratchFolder() + "/other.bin";
    writeFile(other, "abcdefghij");
    P<ISeekableInStream> second = openRead(other);
    second->seek(7);
    P<IStreamMarker> foreign = second->createMarker();
    stream->resetToMarker(*foreign);
    EXPECT_EQ(7, stream->getPosition());

    P<CMemoryIOStream> memory = newObj<CMemoryIOStream>();
    P<IStreamMarker> memoryMarker = memory->createMarker();
    EXPECT_THROW(stream->resetToMarker(*memoryMarker), CCastError);
    EXPECT_EQ(7, stream->getPosition());
}

// ---------------------------------------------------------------- opening

enum Kind { In, Out, InOut };
enum Outcome { Opens, NotFound, InvalidArg };

struct OpenCase {
    Kind kind;
    int openType;
    bool existing;
    Outcome outcome;
    // The file's content after opening, for the cases that open.
    char const* content;
};

TEST(DiskStreamFactoryOpening, OpenTypesAndAccess) {
    std::string const path = scratchFolder() + "/open.bin";
    OpenCase const cases[] = {
        {In, 1, true, Opens, "0123456789"},   {In, 1, false, NotFound, nullptr},
        {Out, 1, true, Opens, ""},            {Out, 2, true, Opens, ""},
        {Out, 3, false, Opens, ""},           {Out, 0, false, Opens, ""},
        {Out, 7, true, Opens, ""},            {InOut, 1, true, Opens, "0123456789"},
        {InOut, 1, false, NotFound, nullptr}, {InOut, 2, true, Opens, ""},
        {InOut, 3, false, Opens, ""},         {InOut, 0, true, InvalidArg, "0123456789"},
        {InOut, 4, true, InvalidArg, "0123456789"}, {InOut, 5, false, InvalidArg, nullptr},
    };
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    for (OpenCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.openType << " existing "
                                        << c.existing);
        removeTree(path);
        if (c.existing) writeFile(path, "0123456789");
        P<IURI> uri = fileURI(path);
        auto open = [&]() -> P<IStreamBase> {
            auto type = static_cast<IStreamFactory::OpenType>(c.openType);
            switch (c.kind) {
            case In:
                return P<IStreamBase>(factory->tryCreateInStream(*uri, IStreamFactory::InShareRead));
            case Out:
                return P<IStreamBase>(factory->tryCreateOutStream(*uri, IStreamFactory::OutShareNone, type, false));
            default:
                return P<IStreamBase>(factory->tryCreateIOStream(*uri, IStreamFactory::IOShareNone, type, false));
            }
        };
        switch (c.outcome) {
        case Opens: {
            P<IStreamBase> stream = open();
            ASSERT_FALSE(stream.isNull());
            EXPECT_EQ(0, stream->getPosition());
            EXPECT_EQ(c.content, readFile(path));
            break;
        }
        case NotFound:
            EXPECT_EQ("The file '" + path + "' was not found.", errorText<CFileNotFoundError>([&] { open(); }));
            EXPECT_FALSE(exists(path));
            break;
        case InvalidArg:
            EXPECT_THROW(open(), CInvalidArgError);
            EXPECT_EQ(c.existing, exists(path));
            if (c.existing) {
                EXPECT_EQ(c.content, readFile(path));
            }
            break;
        }
    }
}

TEST(DiskStreamFactoryOpening, SchemesAndPaths) {
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    std::string const path = tenBytesFile();

    P<CURI> web = newObj<CURI>(String("http://example.com/ten.bin"));
    EXPECT_TRUE(factory->tryCreateInStream(*web, IStreamFactory::InShareRead).isNull());
    EXPECT_TRUE(factory->tryCreateSeekableIOStream(*web, IStreamFactory::IOShareNone,
                                                   IStreamFactory::OpenTypeCreate, false).isNull());
    EXPECT_THROW(factory->createInStream(*web, IStreamFactory::InShareRead), CFileNotFoundError);
    EXPECT_THROW(factory->createOutStream(*web, IStreamFactory::OutShareNone, IStreamFactory::OpenTypeCreate,
                                          false),
                 CFileNotFoundError);

    // A file URI in capitals, and a relative URI without scheme.
    P<CURI> upper = newObj<CURI>(String("FILE"), fileURI(path)->getPath(), String(""));
    P<IInStream> byUpper = factory->tryCreateInStream(*upper, IStreamFactory::InShareRead);
    ASSERT_FALSE(byUpper.isNull());
    EXPECT_EQ(10, byUpper->getLength());

    char cwd[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    std::string relative;
    for (char const* p = cwd; *p; ++p) {
        if (*p == '/' && p[1]) relative += "../";
    }
    relative += path.substr(1);
    P<IURI> bare = fileURI(relative);
    ASSERT_FALSE(bare->hasScheme());
    P<IInStream> byPath = factory->tryCreateInStream(*bare, IStreamFactory::InShareRead);
    ASSERT_FALSE(byPath.isNull());
    char buffer[3];
    byPath->read(buffer, 3);
    EXPECT_EQ("012", std::string(buffer, 3));

    // A file URI without a path.
    P<CURI> hostOnly = newObj<CURI>(String("file"), String(nil), String("host"));
    ASSERT_FALSE(hostOnly->hasPath());
    EXPECT_THROW(factory->tryCreateInStream(*hostOnly, IStreamFactory::InShareRead), CFileNotFoundError);
}

TEST(DiskStreamFactoryOpening, NoAccessIsRefused) {
    P<IURI> uri = fileURI(tenBytesFile());
    EXPECT_THROW(CDiskIOStream(*uri, 0, 1, static_cast<CDiskIOStream::AccessType>(0)), CInvalidArgError);
}

TEST(DiskStreamFactoryOpening, GlobalManagerOpensFiles) {
    P<IStreamManager>& manager = IStreamManager::getGlobalInstance();
    P<IInStream> stream = manager->createInStream(*fileURI(tenBytesFile()), IStreamFactory::InShareRead);
    EXPECT_EQ(10, stream->getLength());
    P<CURI> web = newObj<CURI>(String("http://example.com/x"));
    EXPECT_TRUE(manager->tryCreateInStream(*web, IStreamFactory::InShareRead).isNull());
}

// ---------------------------------------------------------------- casts and state

TEST(DiskStreamCasts, AccessDecidesTheInterfaces) {
    std::string const path = tenBytesFile();
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    P<IURI> uri = fileURI(path);
    P<IInStream> reader = factory->createInStream(*uri, IStreamFactory::InShareRead);
    EXPECT_NE(nullptr, tryCast<ISeekableInStream>(reader.get()));
    EXPECT_NE(nullptr, tryCast<ISeekableStream>(reader.get()));
    EXPECT_EQ(nullptr, tryCast<IOutStream>(reader.get()));
    EXPECT_EQ(nullptr, tryCast<IIOStream>(reader.get()));
    EXPECT_EQ(nullptr, tryCast<ISeekableIOStream>(reader.get()));

    P<IOutStream> writer = factory->createOutStream(*fileURI(scratchFolder() + "/written.bin"),
                                                    IStreamFactory::OutShareNone, IStreamFactory::OpenTypeCreate,
                                                    false);
    EXPECT_EQ(nullptr, tryCast<IInStream>(writer.get()));
    EXPECT_EQ(nullptr, tryCast<IResetableIOStream>(writer.get()));
    EXPECT_NE(nullptr, tryCast<ISeekableOutStream>(writer.get()));
    EXPECT_NE(nullptr, tryCast<ISeekableStream>(writer.get()));

    P<IIOStream> both = factory->createIOStream(*uri, IStreamFactory::IOShareNone,
                                                IStreamFactory::OpenTypeOpenExisting, false);
    EXPECT_NE(nullptr, tryCast<IOutStream>(both.get()));
    EXPECT_NE(nullptr, tryCast<ISeekableInStream>(both.get()));
    EXPECT_NE(nullptr, tryCast<ISeekableIOStream>(both.get()));
}

TEST(DiskStreamState, ClosedStream) {
    P<ISeekableIOStream> stream = openReadWrite(tenBytesFile(), 1);
    P<IURI> uri = fileURI(scratchFolder() + "/ten.bin");
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(utf8(uri->toString()), utf8(PCT<IURI>(stream->getURI())->toString()));
    EXPECT_NO_THROW(stream->close());
    char buffer[4] = {};
    std::vector<std::function<void()>> const operations = {
        [&] { stream->read(buffer, 1); },        [&] { stream->readLax(buffer, 1); },
        [&] { stream->skip(1); },                [&] { stream->skipLax(1); },
        [&] { stream->write(buffer, 1); },       [&] { stream->flushWrite(); },
        [&] { stream->seek(0); },                [&] { stream->getPosition(); },
        [&] { stream->getLength(); },            [&] { stream->isEndOfStream(); },
        [&] { stream->createMarker(); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ("The stream has been closed.", errorText<CStreamClosedError>(operations[i])) << i;
    }
}

TEST(DiskStreamWriting, ReadsAndWritesInTurn) {
    std::string const path = tenBytesFile();
    {
        P<ISeekableIOStream> stream = openReadWrite(path, 1);
        char buffer[2];
        stream->read(buffer, 2);
        stream->write("XY", 2);
        stream->read(buffer, 2);
        EXPECT_EQ("45", std::string(buffer, 2));
        EXPECT_EQ(5, stream->writeNoBlock("abcde", 5));
        EXPECT_EQ(11, stream->getLength());
        stream->flushWrite();
        EXPECT_EQ("01XY45abcde", readFile(path));
    }
    EXPECT_EQ("01XY45abcde", readFile(path));
}

TEST(DiskStreamWriting, FullDiskIsReported) {
    if (!exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    P<CDiskStreamFactory> factory = newObj<CDiskStreamFactory>();
    P<IURI> full = fileURI("/dev/full");
    {
        // A small write waits in the buffer; the flush fails.
        P<IOutStream> stream = factory->createOutStream(*full, IStreamFactory::OutShareNone,
                                                        IStreamFactory::OpenTypeOpenExisting, false);
        stream->write("hello", 5);
        EXPECT_EQ("Error flushing file", errorText<CException>([&] { stream->flushWrite(); }));
    }
    {
        // A large write reaches the device at once; closing with unwritten
        // data loses it quietly and leaves nothing to close again.
        std::vector<char> data(1 << 20, 'x');
        P<IOutStream> stream = factory->createOutStream(*full, IStreamFactory::OutShareNone,
                                                        IStreamFactory::OpenTypeOpenExisting, false);
        EXPECT_EQ("Error writing to file",
                  errorText<CException>([&] { stream->write(data.data(), static_cast<int>(data.size())); }));
        stream->write("x", 1);
        EXPECT_NO_THROW(stream->close());
        EXPECT_TRUE(stream->isClosed());
    }
}

} // namespace
