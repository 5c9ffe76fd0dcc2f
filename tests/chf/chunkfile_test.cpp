// The chunk file container: its bytes, walking, inserting, growing and removing
// chunks while other chunks are open, and lengths that do not fit.
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "chf/ChunkFile.h"
#include "chf/LittleEndian.h"
#include "chf/ZuvoFileStream.h"
#include "disk_files.h"
#include "memory_streams.h"
#include "run_program.h"

using namespace chftest;
using Bytes = std::vector<unsigned char>;

namespace {

// IDs are stored with the low byte first, so "data" is the number 0x61746164: 'd' (0x64) is the
// lowest byte and comes first in the file.
const uint32_t DataID = chf::makeChunkID("data");

// Signed, as the container's lengths are: the corrupt-file cases below store negative ones.
Bytes le64(long long value) {
    Bytes bytes(8);
    chf::storeInt64LE(bytes.data(), value);
    return bytes;
}

Bytes le32(uint32_t value) {
    Bytes bytes(4);
    chf::storeUInt32LE(bytes.data(), value);
    return bytes;
}

Bytes concat(std::vector<Bytes> const& parts) {
    Bytes all;
    for (Bytes const& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds the expected bytes of one chunk: a 4-byte ID, an 8-byte length, then the data. The length
// leaves out the 12 header bytes, so ten bytes of data store a 10 but take up 22. The array
// parameter makes the compiler accept just four letters and their terminator.
Bytes chunk(char const (&id)[5], Bytes const& data) {
    return concat({le32(chf::makeChunkID(id)), le64(static_cast<long long>(data.size())), data});
}

// The file header is 16 bytes: an ID field of eight, filled up with zeros or cut to fit, and the
// root's length. That length counts the chunks with their headers but not these 16 bytes.
Bytes fileOf(char const* id, Bytes const& root) {
    Bytes header(8, 0);
    for (int i = 0; i < 8 && id[i]; ++i) header[i] = static_cast<unsigned char>(id[i]);
    return concat({header, le64(static_cast<long long>(root.size())), root});
}

// Writes `data` into a new chunk appended at the iterator's position.
void appendChunk(chf::CChunkIterator* it, uint32_t id, Bytes const& data) {
    // The chunk starts with length 0 and grows through the write, so this helper also exercises
    // the updating of the enclosing lengths. insertChunk() leaves the iterator behind the new
    // chunk, and repeated calls therefore append in order.
    chf::CChunkIterator* child = it->insertChunk(id, 0);
    if (!data.empty()) child->write(data.data(), static_cast<int>(data.size()));
    child->release();
}

// Moves the stream: whatever position it had is lost, and it ends up behind the last byte.
Bytes readAll(chf::IStream* stream) {
    Bytes bytes(static_cast<size_t>(stream->getLength()));
    stream->seek(0);
    if (!bytes.empty()) stream->read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// The position is that of the chunk's header, counted from the start of the container's data and
// not of the file. After a first chunk with 7 bytes of data the second is at 12 + 7 = 19.
struct Walked {
    uint32_t id;
    long long position;
    long long length;
    bool operator==(Walked const& o) const { return id == o.id && position == o.position && length == o.length; }
};

// Starts over with reset() and runs to the end, so the iterator has no current chunk afterwards. A
// caller that wants to go on has to reset or seek first.
std::vector<Walked> walk(chf::CChunkIterator* it) {
    std::vector<Walked> chunks;
    it->reset();
    while (it->nextChunk()) chunks.push_back({it->getChunkID(), it->getChunkPosition(), it->getChunkLength()});
    return chunks;
}

// The caller owns one reference and has to release it; a chunk file opened on the stream holds its
// own.
chf::CZuvoFileStream* newFileStream(std::string const& path, zuvo::IStreamFactory::OpenType openType) {
    return new chf::CZuvoFileStream(widen(path).c_str(), zuvo::IStreamFactory::IOShareNone, openType);
}

} // namespace

// ---------------------------------------------------------------- bytes on disk

TEST(ChunkFileBytes, NewFilesHoldTheHeaderAndTheirChunks) {
    struct Case {
        char const* name;
        char const* fileID;
        bool withData;
        Bytes expected;
    };
    // The ID field has eight bytes: "abcd" is followed by four zeros, while "ABCDEFGHIJ" loses its
    // last two letters. In the second row the explicit length 8 is needed, as the string would
    // otherwise end at its first zero.
    Case const cases[] = {
        {"empty.bin", "URESFILE", false, fileOf("URESFILE", {})},
        {"short.bin", "abcd", false, concat({bytesOf(std::string("abcd\0\0\0\0", 8)), le64(0)})},
        {"cut.bin", "ABCDEFGHIJ", false, fileOf("ABCDEFGH", {})},
        {"data.bin", "URESFILE", true, fileOf("URESFILE", chunk("data", pattern(10)))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = scratchPath(c.name);
        chf::CZuvoFileStream* stream = newFileStream(path, zuvo::IStreamFactory::OpenTypeCreate);
        chf::CChunkFile* file = chf::CChunkFile::createFile(stream, c.fileID);
        // Giving up this reference at once shows that the chunk file keeps the stream alive by
        // itself; the append that follows still writes through it.
        stream->release();
        if (c.withData) appendChunk(file, DataID, pattern(10));
        // The last reference goes here, before the bytes are compared and the path is opened
        // again.
        file->release();

        EXPECT_EQ(c.expected, fileBytes(path));

        chf::CZuvoFileStream reader(widen(path).c_str(), zuvo::IStreamFactory::InShareRead);
        chf::CChunkFile* opened = chf::CChunkFile::openFile(&reader);
        EXPECT_EQ(std::string(c.fileID).substr(0, 8), opened->getFileID());
        // The reader lives on the stack, so the chunk file has to let go of it before the loop
        // body ends.
        opened->release();
    }
}

TEST(ChunkFileBytes, TheDataFileReadsAsItsLayoutSays) {
    std::string const path = scratchPath("layout.bin");
    {
        chf::CZuvoFileStream stream(widen(path).c_str(), zuvo::IStreamFactory::IOShareNone,
                                    zuvo::IStreamFactory::OpenTypeCreate);
        chf::CChunkFile* file = chf::CChunkFile::createFile(&stream, "URESFILE");
        appendChunk(file, 0x61746164, pattern(10));
        // Released inside the block, while the stream still exists. The end of the block then
        // closes the stream, and the bytes are read from disk after that.
        file->release();
    }
    Bytes const bytes = fileBytes(path);
    // 16 bytes of file header, 12 of chunk header and 10 of data make 38. The root length at
    // offset 8 is 12 + 10 = 22, and the chunk's own length sits at 16 + 4 = 20.
    ASSERT_EQ(38u, bytes.size());
    EXPECT_EQ(22, chf::loadInt64LE(&bytes[8]));
    EXPECT_EQ(bytesOf("data"), Bytes(bytes.begin() + 16, bytes.begin() + 20));
    EXPECT_EQ(10, chf::loadInt64LE(&bytes[20]));

    // The same bytes as a hex dump of the file.
    if (!programOnPath("xxd")) GTEST_SKIP() << "xxd is not installed";
    // Plain output with 38 bytes to a row puts the whole file on a single line.
    ProgramResult const dump = runProgram({"xxd", "-p", "-c", "38", path}, scratchFolder());
    ASSERT_EQ(0, dump.status) << dump.err;
    // Both lengths show their low byte first: 16 is hexadecimal for 22, 0a for 10.
    EXPECT_EQ("5552455346494c45" "1600000000000000" "64617461" "0a00000000000000" "00010203040506070809\n",
              dump.out);
}

TEST(ChunkFileBytes, OpeningReadsTheIdAndTheRoot) {
    std::string const path = scratchPath("open.bin");
    writeFileBytes(path, fileOf("abcd", concat({chunk("one_", pattern(3)), chunk("two_", pattern(0))})));
    chf::CZuvoFileStream stream(widen(path).c_str(), zuvo::IStreamFactory::InShareRead);
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    EXPECT_STREQ("abcd", file->getFileID());
    EXPECT_EQ(16, file->getStartPosition());
    // The second chunk follows 12 header and 3 data bytes, hence 15. Its length of 0 is valid and
    // does not end the walk.
    EXPECT_EQ((std::vector<Walked>{{chf::makeChunkID("one_"), 0, 3}, {chf::makeChunkID("two_"), 15, 0}}),
              walk(file));
    // A chunk of no data opens as an empty stream.
    file->reset();
    ASSERT_TRUE(file->nextChunk());
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* empty = file->openChunkStream();
    EXPECT_EQ(0, empty->getLength());
    empty->release();
    file->release();
}

// ---------------------------------------------------------------- walking

TEST(ChunkIterator, WalksAppendedChunksInOrderAndStopsBeforeStrayBytes) {
    CVectorStream stream;
    chf::CChunkFile* file = chf::CChunkFile::createFile(&stream, "URESFILE");
    EXPECT_FALSE(file->nextChunk());
    // With no current chunk the position reads 0, both in an empty file and after the end of a
    // walk.
    EXPECT_EQ(0, file->getChunkPosition());

    appendChunk(file, chf::makeChunkID("aaaa"), pattern(7));
    appendChunk(file, chf::makeChunkID("bbbb"), pattern(4));
    EXPECT_EQ((std::vector<Walked>{{chf::makeChunkID("aaaa"), 0, 7}, {chf::makeChunkID("bbbb"), 19, 4}}),
              walk(file));
    file->release();

    // Eleven bytes after the last chunk are no chunk; the walk ends there.
    Bytes root = concat({chunk("aaaa", pattern(7)), chunk("bbbb", pattern(4)), Bytes(11, 0xEE)});
    CVectorStream stray(fileOf("URESFILE", root));
    chf::CChunkFile* again = chf::CChunkFile::openFile(&stray);
    // A chunk header needs 12 bytes, so the 11 left over cannot hold one. They are passed over
    // without an error, unlike a complete header whose length does not fit.
    EXPECT_EQ(2u, walk(again).size());
    EXPECT_FALSE(again->nextChunk());
    EXPECT_EQ(0, again->getChunkPosition());
    again->release();
}

TEST(ChunkIterator, SeekToChunkReadsTheChunkAtTheOffset) {
    CVectorStream stream(fileOf("URESFILE", concat({chunk("aaaa", pattern(7)), chunk("bbbb", pattern(4))})));
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    // Seeking just sets the place, here 12 + 7 = 19. The header is read by the nextChunk() that
    // follows, and until then there is no current chunk.
    file->seekToChunk(19);
    EXPECT_FALSE(file->hasChunk());
    ASSERT_TRUE(file->nextChunk());
    EXPECT_EQ(chf::makeChunkID("bbbb"), file->getChunkID());
    chf::CChunkStream* data = file->openChunkStream();
    EXPECT_EQ(pattern(4), readAll(data));
    data->release();
    file->release();
}

// ---------------------------------------------------------------- open chunks while others change

TEST(ChunkIterator, AStreamOnALaterChunkFollowsWhileAnEarlierChunkGrows) {
    CVectorStream stream(fileOf("URESFILE", concat({chunk("one_", pattern(5)), chunk("two_", pattern(6, 40))})));
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    ASSERT_TRUE(file->nextChunk());
    // The stream stays bound to this chunk when the iterator moves on, which lets both chunks be
    // open together.
    chf::CChunkStream* first = file->openChunkStream();
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* second = file->openChunkStream();

    Bytes const more = pattern(9, 90);
    // Offset 5 is the end of the chunk's data, so the nine bytes make it longer and push the
    // second chunk nine bytes further along in the file.
    first->seek(5);
    first->write(more.data(), 9);
    EXPECT_EQ(pattern(6, 40), readAll(second));
    // The two chunks took 12 + 5 and 12 + 6 bytes before the write added 9, which makes 44.
    EXPECT_EQ(17 + 18 + 9, file->getLength());
    // The header of the first chunk is not rewritten yet; the open stream knows better.
    EXPECT_EQ(5, chf::loadInt64LE(&stream.bytes[16 + 4]));
    // The walk has to take the length 14 from the open stream. With the stored 5 it would look for
    // the second chunk at 17, in the middle of data, and not at 12 + 14 = 26.
    EXPECT_EQ((std::vector<Walked>{{chf::makeChunkID("one_"), 0, 14}, {chf::makeChunkID("two_"), 26, 6}}),
              walk(file));

    first->release();
    second->release();
    file->release();
    // After the releases the stored lengths must have caught up with what the open streams knew.
    Bytes const expected =
        fileOf("URESFILE", concat({chunk("one_", concat({pattern(5), more})), chunk("two_", pattern(6, 40))}));
    EXPECT_EQ(expected, stream.bytes);
}

TEST(ChunkIterator, NestedWritesKeepEveryEnclosingLength) {
    // root: "head" | "STMP" { "RSID", "data" } | "tail"; the inner chunks are
    // written while the outer ones and a later chunk are open.
    CVectorStream stream;
    chf::CChunkFile* file = chf::CChunkFile::createFile(&stream, "URESFILE");
    appendChunk(file, chf::makeChunkID("head"), pattern(3));
    chf::CChunkIterator* resource = file->insertChunk(chf::makeChunkID("STMP"), 0);
    // The iterator stands behind "STMP", so "tail" goes there. Whatever is added to "STMP" from
    // here on has to push "tail" along.
    appendChunk(file, chf::makeChunkID("tail"), pattern(4, 9));
    appendChunk(resource, chf::makeChunkID("RSID"), pattern(2));
    chf::CChunkIterator* data = resource->insertChunk(DataID, 0);
    // With this payload "STMP" grows to 14 + 12 + 70000 = 70026 bytes, and the root to 15 + 70038
    // + 16 = 70069. A write in the innermost chunk thus has to reach two enclosing lengths besides
    // its own.
    Bytes const payload = pattern(70000, 1);
    data->write(payload.data(), static_cast<int>(payload.size()));
    data->release();
    resource->release();
    file->release();

    Bytes const expected = fileOf(
        "URESFILE", concat({chunk("head", pattern(3)), chunk("STMP", concat({chunk("RSID", pattern(2)), chunk("data", payload)})),
                            chunk("tail", pattern(4, 9))}));
    EXPECT_EQ(expected, stream.bytes);
}

TEST(ChunkIterator, AnIteratorOnALaterChunkKeepsItsPlaceWhileAnEarlierChunkGrows) {
    // Inside "nest" the second chunk is at 12 + 3 = 15, whatever place "nest" itself has in the
    // file.
    Bytes const inner = concat({chunk("in_1", pattern(3)), chunk("in_2", pattern(5, 60))});
    CVectorStream stream(fileOf("URESFILE", concat({chunk("grow", pattern(2)), chunk("nest", inner)})));
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* grow = file->openChunkStream();
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkIterator* nest = file->openChunkIterator();
    ASSERT_TRUE(nest->nextChunk());
    EXPECT_EQ(chf::makeChunkID("in_1"), nest->getChunkID());

    Bytes const more = pattern(100, 7);
    // Writing at the end of the 2 data bytes lengthens "grow" by 100 and moves "nest", with the
    // iterator open on it, by as much.
    grow->seek(2);
    grow->write(more.data(), 100);

    // The nested iterator's offsets are its own: it goes on with its next chunk.
    ASSERT_TRUE(nest->nextChunk());
    EXPECT_EQ(chf::makeChunkID("in_2"), nest->getChunkID());
    EXPECT_EQ(15, nest->getChunkPosition());
    chf::CChunkStream* second = nest->openChunkStream();
    EXPECT_EQ(pattern(5, 60), readAll(second));
    second->release();
    nest->release();
    grow->release();
    file->release();
}

TEST(ChunkIterator, InsertingBeforeAChunkLeavesTheIteratorWhereTheCallSays) {
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "insertChunk" : "insertChunkNoMove");
        CVectorStream stream(fileOf(
            "URESFILE", concat({chunk("one_", pattern(2)), chunk("two_", pattern(3)), chunk("thre", pattern(4))})));
        chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
        ASSERT_TRUE(file->nextChunk());
        chf::CChunkStream* first = file->openChunkStream();  // ends where the new chunk goes
        ASSERT_TRUE(file->nextChunk());
        chf::CChunkStream* second = file->openChunkStream();
        // The new chunk goes before the current one, at 12 + 2 = 14. insertChunk() stays with
        // "two_", which moves to 14 + 12 = 26, while insertChunkNoMove() leaves the iterator at
        // offset 14, now the new chunk.
        chf::CChunkIterator* added = move ? file->insertChunk(chf::makeChunkID("new_"), 0)
                                          : file->insertChunkNoMove(chf::makeChunkID("new_"), 0);
        EXPECT_EQ(chf::makeChunkID(move ? "two_" : "new_"), file->getChunkID());
        EXPECT_EQ(move ? 26 : 14, file->getChunkPosition());
        Bytes const payload = pattern(6, 77);
        added->write(payload.data(), 6);
        added->release();

        // The first chunk ends at the very offset where the new one begins. Space added there
        // belongs to the new chunk, so this length has to stay 2.
        EXPECT_EQ(2, first->getLength());
        EXPECT_EQ(pattern(2), readAll(first));
        EXPECT_EQ(pattern(3), readAll(second));
        first->release();
        second->release();
        // The six bytes written later move "two_" on to 14 + 12 + 6 = 32 and "thre" to 32 + 12 + 3
        // = 47. Both ways of inserting must give this same layout.
        EXPECT_EQ((std::vector<Walked>{{chf::makeChunkID("one_"), 0, 2},
                                       {chf::makeChunkID("new_"), 14, 6},
                                       {chf::makeChunkID("two_"), 32, 3},
                                       {chf::makeChunkID("thre"), 47, 4}}),
                  walk(file));
        file->release();
    }
}

TEST(ChunkIterator, RemovingAChunkMovesTheRestDown) {
    CVectorStream stream(fileOf(
        "URESFILE", concat({chunk("one_", pattern(2)), chunk("two_", pattern(3)), chunk("thre", pattern(4))})));
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* first = file->openChunkStream();
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* removed = file->openChunkStream();
    // Two streams may be open on one chunk, and the removal has to reach both.
    chf::CChunkStream* removedToo = file->openChunkStream();
    removedToo->seek(3);
    removedToo->write("x", 1);  // changes its length, yet it must write nothing
    // Afterwards there is no current chunk, but the place is kept: the next nextChunk() finds
    // "thre", which has moved down to the removed chunk's offset, 12 + 2 = 14.
    file->removeChunk();
    EXPECT_FALSE(file->hasChunk());
    ASSERT_TRUE(file->nextChunk());
    EXPECT_EQ(chf::makeChunkID("thre"), file->getChunkID());
    EXPECT_EQ(14, file->getChunkPosition());
    EXPECT_EQ(2, first->getLength());
    EXPECT_TRUE(removed->isRemoved());
    EXPECT_TRUE(removedToo->isRemoved());
    first->release();
    // A late release must not store the changed length, since "thre" now occupies the bytes where
    // that header was.
    removed->release();
    removedToo->release();
    file->release();
    EXPECT_EQ(fileOf("URESFILE", concat({chunk("one_", pattern(2)), chunk("thre", pattern(4))})), stream.bytes);
}

// A stream or iterator whose chunk was removed is closed: it neither reads nor
// writes at the place where its chunk used to be.
TEST(ChunkIterator, StreamsOfARemovedChunkAreClosed) {
    Bytes const nested = concat({chunk("in__", pattern(5))});
    CVectorStream stream(fileOf("URESFILE", concat({chunk("one_", pattern(2)), chunk("two_", nested),
                                                    chunk("thre", pattern(20))})));
    chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
    ASSERT_TRUE(file->nextChunk());
    ASSERT_TRUE(file->nextChunk());
    chf::CChunkStream* removed = file->openChunkStream();
    chf::CChunkIterator* removedIterator = file->openChunkIterator();
    ASSERT_TRUE(removedIterator->nextChunk());
    // This stream is on a chunk inside the removed one, so the removal has to reach it through its
    // parent.
    chf::CChunkStream* inner = removedIterator->openChunkStream();
    removed->seek(4);
    file->removeChunk();
    // Flushing brings the stored lengths up to date, so the copy taken next is a fixed reference
    // for the checks below.
    file->flush(true);
    Bytes const after = stream.bytes;
    EXPECT_EQ(fileOf("URESFILE", concat({chunk("one_", pattern(2)), chunk("thre", pattern(20))})), after);

    unsigned char buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // An iterator is a chunk stream as well, so the same calls can be tried on it.
    for (chf::CChunkStream* closed : {removed, inner, static_cast<chf::CChunkStream*>(removedIterator)}) {
        EXPECT_TRUE(closed->isRemoved());
        EXPECT_THROW(closed->write(buffer, 8), zuvo::CStreamClosedError);
        EXPECT_THROW(closed->read(buffer, 2), zuvo::CStreamClosedError);
        EXPECT_THROW(closed->seek(0), zuvo::CStreamClosedError);
        EXPECT_THROW(closed->insertSpace(4), zuvo::CStreamClosedError);
        EXPECT_THROW(closed->removeSpace(1), zuvo::CStreamClosedError);
        // Unlike the calls above, flushing a closed stream is allowed and does nothing, and the
        // bytes are compared to prove it.
        closed->flush(false);
        EXPECT_EQ(after, stream.bytes);
    }
    EXPECT_THROW(removedIterator->nextChunk(), zuvo::CStreamClosedError);
    EXPECT_THROW(removedIterator->openChunkStream(), zuvo::CStreamClosedError);
    EXPECT_THROW(removedIterator->openChunkIterator(), zuvo::CStreamClosedError);
    EXPECT_THROW(removedIterator->insertChunk(DataID, 4), zuvo::CStreamClosedError);
    EXPECT_EQ(after, stream.bytes);

    // The chunks that stay are whole and open as before.
    ASSERT_TRUE(file->nextChunk());
    EXPECT_EQ(chf::makeChunkID("thre"), file->getChunkID());
    chf::CChunkStream* last = file->openChunkStream();
    Bytes data(20);
    last->read(data.data(), 20);
    EXPECT_EQ(pattern(20), data);
    last->release();
    // Handles on the removed chunk can be released in this late state without touching the file,
    // as the last comparison shows.
    inner->release();
    removedIterator->release();
    removed->release();
    file->release();
    EXPECT_EQ(after, stream.bytes);
}

TEST(ChunkIterator, RemovingThroughTheFrameworkFileIsRefusedAndChangesNothing) {
    std::string const path = scratchPath("remove.bin");
    Bytes const before = fileOf("URESFILE", concat({chunk("one_", pattern(2)), chunk("two_", pattern(3))}));
    writeFileBytes(path, before);
    chf::CZuvoFileStream* stream = newFileStream(path, zuvo::IStreamFactory::OpenTypeOpenExisting);
    chf::CChunkFile* file = chf::CChunkFile::openFile(stream);
    stream->release();
    ASSERT_TRUE(file->nextChunk());
    // The refusal has to come before anything is changed: the chunk is still current, and the
    // length is still 14 + 15 = 29.
    EXPECT_TRUE(throwsBareException([&] { file->removeChunk(); }));
    EXPECT_TRUE(file->hasChunk());
    EXPECT_EQ(29, file->getLength());
    file->release();
    EXPECT_EQ(before, fileBytes(path));
}

// ---------------------------------------------------------------- lengths that do not fit

TEST(ChunkIterator, LengthsPastTheirContainerAreReportedAsCorrupt) {
    // atOpen tells where the error is expected: a bad root length is found by openFile(), a bad
    // chunk length by the nextChunk() that reaches it.
    struct Case {
        char const* name;
        Bytes file;
        bool atOpen;
    };
    Bytes const good = chunk("one_", pattern(4));
    Bytes bad = good;
    // The length follows the 4-byte ID, hence index 4. It claims 5 bytes where 4 exist, the
    // smallest possible excess.
    chf::storeInt64LE(&bad[4], 5);
    Bytes negative = good;
    chf::storeInt64LE(&negative[4], -1);
    Bytes huge = good;
    // Adding the 16 bytes of the file header to this value already passes the largest 64-bit
    // number, so a check that sums first and compares later would overflow.
    chf::storeInt64LE(&huge[4], 0x7FFFFFFFFFFFFFF0LL);
    Bytes rootTooLong = fileOf("URESFILE", good);
    // The root really holds 12 + 4 = 16 bytes, so 17 is one too many.
    chf::storeInt64LE(&rootTooLong[8], 17);
    Bytes rootNegative = fileOf("URESFILE", good);
    chf::storeInt64LE(&rootNegative[8], -16);
    // A chunk inside a chunk may not reach past its parent, even where the file goes on.
    Bytes nested = chunk("nest", chunk("in__", pattern(3)));
    // Index 12 skips the header of "nest" and 4 more the inner ID. The inner chunk now claims 4
    // bytes instead of 3, while the length of "nest" stays correct.
    chf::storeInt64LE(&nested[12 + 4], 4);
    Case const cases[] = {
        {"chunk one byte too long", fileOf("URESFILE", bad), false},
        {"chunk past the root, the file goes on", concat({fileOf("URESFILE", bad), pattern(20)}), false},
        {"negative chunk length", fileOf("URESFILE", negative), false},
        {"huge chunk length", fileOf("URESFILE", huge), false},
        {"root past the file", rootTooLong, true},
        {"negative root", rootNegative, true},
        {"nested chunk past its parent", fileOf("URESFILE", concat({nested, pattern(20)})), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CVectorStream stream(c.file);
        if (c.atOpen) {
            // No chunk file comes back from a throwing openFile(), so there is nothing to release
            // before the next case.
            EXPECT_THROW(chf::CChunkFile::openFile(&stream), zuvo::CFileCorruptedError);
            continue;
        }
        chf::CChunkFile* file = chf::CChunkFile::openFile(&stream);
        if (std::string(c.name) == "nested chunk past its parent") {
            // The outer chunk is sound and must be accepted; the error belongs to the step inside
            // it.
            ASSERT_TRUE(file->nextChunk());
            chf::CChunkIterator* inner = file->openChunkIterator();
            EXPECT_THROW(inner->nextChunk(), zuvo::CFileCorruptedError);
            inner->release();
        } else {
            EXPECT_THROW(file->nextChunk(), zuvo::CFileCorruptedError);
            EXPECT_FALSE(file->hasChunk());
        }
        file->release();
        // Finding a bad length must not lead to a repair: releasing the file leaves the bytes as
        // they were.
        EXPECT_EQ(c.file, stream.bytes);
    }
}
