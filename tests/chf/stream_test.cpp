// The chunk-file streams: moving bytes for insertion and removal, the file
// stream over the framework's streams, and the chunk stream.
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "chf/ChunkStream.h"
#include "chf/LittleEndian.h"
#include "chf/ZuvoFileStream.h"
#include "disk_files.h"
#include "memory_streams.h"

using namespace chftest;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes contents(chf::IStream* stream) {
    Bytes bytes(static_cast<size_t>(stream->getLength()));
    stream->seek(0);
    if (!bytes.empty()) stream->read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

Bytes slice(Bytes const& bytes, size_t from, size_t to) {
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

// A file stream of each kind over the given bytes.
struct StreamKind {
    char const* name;
    std::function<chf::CBaseStream*(Bytes const&)> make;
};

std::vector<StreamKind> streamKinds() {
    return {
        {"vector", [](Bytes const& bytes) -> chf::CBaseStream* { return new CVectorStream(bytes); }},
        {"file",
         [](Bytes const& bytes) -> chf::CBaseStream* {
             std::string const path = scratchPath("moves.bin");
             writeFileBytes(path, bytes);
             return new chf::CZuvoFileStream(widen(path).c_str(), zuvo::IStreamFactory::IOShareNone,
                                             zuvo::IStreamFactory::OpenTypeOpenExisting);
         }},
    };
}

} // namespace

// ---------------------------------------------------------------- moving bytes

TEST(BaseStream, InsertSpaceMovesEveryByteBehindThePosition) {
    struct Case {
        size_t length;
        size_t position;
        size_t count;
    };
    Case const cases[] = {
        {200000, 1000, 70001},  // more than one buffer behind the position
        {131072, 0, 65536},     // whole buffers
        {100, 40, 5},
        {100, 100, 7},  // at the end: the stream only grows
        {0, 0, 3},
    };
    for (StreamKind const& kind : streamKinds()) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " length " + std::to_string(c.length) + " at " +
                         std::to_string(c.position));
            Bytes const before = pattern(c.length, 7);
            chf::CBaseStream* stream = kind.make(before);
            stream->seek(static_cast<long long>(c.position));
            stream->insertSpace(static_cast<long long>(c.count));
            if (c.position == c.length) {
                EXPECT_EQ(static_cast<long long>(c.position), stream->getPosition());
            }
            ASSERT_EQ(static_cast<long long>(c.length + c.count), stream->getLength());
            Bytes const after = contents(stream);
            EXPECT_EQ(slice(before, 0, c.position), slice(after, 0, c.position));
            EXPECT_EQ(slice(before, c.position, c.length), slice(after, c.position + c.count, after.size()));
            if (c.position == c.length) {
                EXPECT_EQ(Bytes(c.count, 0), slice(after, c.length, after.size()));
            }
            stream->release();
        }
    }
}

TEST(BaseStream, RemoveSpaceMovesTheBytesDownAndShortens) {
    struct Case {
        size_t length;
        size_t position;
        size_t count;
    };
    Case const cases[] = {{200000, 1000, 70001}, {100, 40, 5}, {100, 95, 5}, {70000, 0, 69999}};
    for (Case const& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " at " + std::to_string(c.position));
        Bytes const before = pattern(c.length, 3);
        CVectorStream* stream = new CVectorStream(before);
        stream->seek(static_cast<long long>(c.position));
        stream->removeSpace(static_cast<long long>(c.count));
        Bytes expected = slice(before, 0, c.position);
        Bytes const rest = slice(before, c.position + c.count, c.length);
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(expected, stream->bytes);
        EXPECT_EQ(1, stream->truncations);
        stream->release();
    }
    // Bytes that are not there cannot be removed.
    CVectorStream* stream = new CVectorStream(pattern(10));
    stream->seek(8);
    EXPECT_TRUE(throwsBareException([&] { stream->removeSpace(3); }));
    EXPECT_EQ(pattern(10), stream->bytes);
    stream->release();
}

TEST(BaseStream, ZeroCountsChangeNothingAndAllocateNoBuffer) {
    for (StreamKind const& kind : streamKinds()) {
        SCOPED_TRACE(kind.name);
        Bytes const before = pattern(50);
        chf::CBaseStream* stream = kind.make(before);
        stream->seek(20);
        stream->insertSpace(0);
        if (std::string(kind.name) == "vector") stream->removeSpace(0);
        EXPECT_EQ(0, stream->getCopyBufferSize());
        EXPECT_EQ(before, contents(stream));
        stream->insertSpace(1);
        EXPECT_EQ(chf::CBaseStream::CopyBufferSize, stream->getCopyBufferSize());
        stream->release();
    }
}

// ---------------------------------------------------------------- file stream

TEST(ZuvoFileStream, RefusesToRemoveSpaceBeforeMovingAnyByte) {
    std::string const path = scratchPath("noremove.bin");
    Bytes const before = pattern(100000);
    writeFileBytes(path, before);
    {
        chf::CZuvoFileStream stream(widen(path).c_str(), zuvo::IStreamFactory::IOShareNone,
                                    zuvo::IStreamFactory::OpenTypeOpenExisting);
        stream.seek(10);
        EXPECT_TRUE(throwsBareException([&] { stream.removeSpace(70000); }));
        EXPECT_TRUE(throwsBareException([&] { stream.truncateLength(5); }));
        EXPECT_EQ(100000, stream.getLength());
    }
    EXPECT_EQ(before, fileBytes(path));
}

TEST(ZuvoFileStream, AccessFollowsHowTheFileWasOpened) {
    std::string const path = scratchPath("access.bin");
    writeFileBytes(path, bytesOf("abcdef"));
    CFileStreamFactory& factory = fileStreamFactory();
    factory.requests.clear();
    {
        chf::CZuvoFileStream reader(widen(path).c_str(), zuvo::IStreamFactory::InShareRead);
        unsigned char buffer[3] = {};
        reader.seek(2);
        reader.read(buffer, 3);
        EXPECT_EQ(bytesOf("cde"), Bytes(buffer, buffer + 3));
        EXPECT_TRUE(throwsBareException([&] { reader.write("x", 1); }));
        EXPECT_THROW(reader.read(buffer, 3), zuvo::CEndOfStreamError);
    }
    {
        chf::CZuvoFileStream writer(widen(path).c_str(), zuvo::IStreamFactory::OutShareRead,
                                    zuvo::IStreamFactory::OpenTypeCreateOrTruncate);
        writer.write("xyz", 3);
        unsigned char buffer[2] = {'?', '?'};
        writer.seek(0);
        writer.read(buffer, 2);
        EXPECT_EQ(bytesOf("??"), Bytes(buffer, buffer + 2));
        writer.close();
    }
    EXPECT_EQ(bytesOf("xyz"), fileBytes(path));
    // Share modes and open types reach the factory as they were given.
    ASSERT_EQ(2u, factory.requests.size());
    EXPECT_EQ("in", factory.requests[0].kind);
    EXPECT_EQ(path, factory.requests[0].path);
    EXPECT_EQ(zuvo::IStreamFactory::InShareRead, factory.requests[0].share);
    EXPECT_EQ("out", factory.requests[1].kind);
    EXPECT_EQ(zuvo::IStreamFactory::OutShareRead, factory.requests[1].share);
    EXPECT_EQ(zuvo::IStreamFactory::OpenTypeCreateOrTruncate, factory.requests[1].openType);

    EXPECT_THROW(chf::CZuvoFileStream(widen(scratchPath("missing.bin")).c_str(), zuvo::IStreamFactory::InShareRead),
                 zuvo::CFileNotFoundError);
}

TEST(ZuvoFileStream, AppendingAddsZeroBytesAndKeepsThePosition) {
    std::string const path = scratchPath("append.bin");
    writeFileBytes(path, bytesOf("abc"));
    {
        chf::CZuvoFileStream stream(widen(path).c_str(), zuvo::IStreamFactory::IOShareNone,
                                    zuvo::IStreamFactory::OpenTypeOpenExisting);
        stream.seek(1);
        stream.increaseLength(70000);
        EXPECT_EQ(1, stream.getPosition());
        EXPECT_EQ(70000, stream.getLength());
    }
    Bytes expected = bytesOf("abc");
    expected.resize(70000, 0);
    EXPECT_EQ(expected, fileBytes(path));
}

// ---------------------------------------------------------------- chunk stream

namespace {

// A file of an 8-byte length header, `length` data bytes and `trailing` bytes.
Bytes chunkFile(long long length, size_t trailing) {
    Bytes bytes(8);
    chf::storeInt64LE(bytes.data(), length);
    Bytes const data = pattern(static_cast<size_t>(length), 100);
    Bytes const tail = pattern(trailing, 200);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace

TEST(ChunkStream, WritingPastTheEndGrowsTheChunkAndTellsTheHolder) {
    struct Case {
        long long length;
        long long position;
        int count;
        long long grow;  // 0: the chunk keeps its length
    };
    Case const cases[] = {{5, 3, 4, 2}, {4, 10, 2, 8}, {5, 1, 2, 0}, {0, 0, 3, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " at " + std::to_string(c.position));
        CVectorStream file(chunkFile(c.length, 3));
        Bytes const before = file.bytes;
        CRecordingHolder holder;
        chf::CChunkStream* stream = new chf::CChunkStream(&holder, &file, 8, c.length);
        EXPECT_EQ(2, holder.refs);
        Bytes const data = pattern(static_cast<size_t>(c.count), 50);
        stream->seek(c.position);
        stream->write(data.data(), c.count);

        EXPECT_EQ(c.position + c.count, stream->getPosition());
        EXPECT_EQ(c.length + c.grow, stream->getLength());
        std::vector<CRecordingHolder::Notice> expected;
        if (c.grow) expected.push_back({'i', stream, 8 + c.length, c.grow});
        EXPECT_EQ(expected, holder.notices);

        // Data: the old bytes, the written ones at the position, the rest after.
        Bytes const got = file.bytes;
        EXPECT_EQ(before.size() + static_cast<size_t>(c.grow), got.size());
        EXPECT_EQ(data, slice(got, 8 + static_cast<size_t>(c.position), 8 + static_cast<size_t>(c.position) + c.count));
        EXPECT_EQ(slice(before, before.size() - 3, before.size()), slice(got, got.size() - 3, got.size()));
        size_t const kept = static_cast<size_t>(std::min(c.position, c.length));
        EXPECT_EQ(slice(before, 8, 8 + kept), slice(got, 8, 8 + kept));

        // Releasing writes the new length into the header, then leaves the holder.
        int const writes = file.writes;
        stream->release();
        EXPECT_EQ(c.length + c.grow, chf::loadInt64LE(file.bytes.data()));
        EXPECT_EQ(writes + (c.grow ? 1 : 0), file.writes);
        EXPECT_EQ('d', holder.notices.back().kind);
        EXPECT_EQ(1, holder.refs);
    }
}

TEST(ChunkStream, ReadingPassesTheEndIntoTheFollowingBytes) {
    CVectorStream file(chunkFile(5, 3));
    chf::CChunkStream* stream = new chf::CChunkStream(nullptr, &file, 8, 5);
    unsigned char buffer[7];
    stream->read(buffer, 7);
    EXPECT_EQ(slice(file.bytes, 8, 15), Bytes(buffer, buffer + 7));
    EXPECT_EQ(stream->getLength(), stream->getPosition());
    stream->release();
    EXPECT_EQ(chunkFile(5, 3), file.bytes);
}

TEST(ChunkStream, FollowsChangesOfTheFile) {
    // Data at [20, 30): notices before, inside, at the end of and behind it.
    struct Case {
        char kind;
        long long at;
        long long count;
        long long start;
        long long length;
        bool removed;
    };
    Case const cases[] = {
        {'i', 5, 4, 24, 10, false},   {'i', 20, 4, 20, 14, false}, {'i', 25, 4, 20, 14, false},
        {'i', 30, 4, 20, 14, false},  {'i', 31, 4, 20, 10, false}, {'r', 5, 4, 16, 10, false},
        {'r', 25, 4, 20, 6, false},   {'r', 8, 22, 20, 10, true},  {'r', 30, 12, 20, 10, false},
        {'r', 31, 4, 20, 10, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " at " + std::to_string(c.at));
        CVectorStream file(Bytes(40));
        chf::CChunkStream* stream = new chf::CChunkStream(nullptr, &file, 20, 10);
        if (c.kind == 'i') {
            stream->onSpaceInserted(nullptr, c.at, c.count);
        } else {
            stream->onSpaceRemoved(nullptr, c.at, c.count);
        }
        EXPECT_EQ(c.start, stream->getStartPosition());
        EXPECT_EQ(c.length, stream->getLength());
        EXPECT_EQ(c.removed, stream->isRemoved());
        int const writes = file.writes;
        stream->release();
        // A removed stream writes nothing, although its length is not the stored one.
        EXPECT_EQ(writes + (c.length != 10 && !c.removed ? 1 : 0), file.writes);
    }
}

TEST(ChunkStream, InsertionAndRemovalThroughTheStreamTellTheHolder) {
    CVectorStream file(chunkFile(6, 2));
    CRecordingHolder holder;
    chf::CChunkStream* stream = new chf::CChunkStream(&holder, &file, 8, 6);
    stream->seek(2);
    stream->insertSpace(3);
    EXPECT_EQ(9, stream->getLength());
    stream->seek(2);
    stream->removeSpace(3);
    EXPECT_EQ(6, stream->getLength());
    std::vector<CRecordingHolder::Notice> const expected = {{'i', stream, 10, 3}, {'r', stream, 10, 3}};
    EXPECT_EQ(expected, holder.notices);
    // Only bytes of the chunk can go.
    stream->seek(4);
    EXPECT_TRUE(throwsBareException([&] { stream->removeSpace(3); }));
    stream->release();
    EXPECT_EQ(chunkFile(6, 2), file.bytes);
}
