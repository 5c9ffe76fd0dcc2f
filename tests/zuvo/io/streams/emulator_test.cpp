// The resetable input stream emulator over forward-only sources.
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/services/ResetableInStreamEmulator.h"

using namespace zuvo;
using streamtest::CForwardSource;
using streamtest::sequence;

namespace {

// Runs the emulator against forward-only sources and checks which bytes come from the source,
// which are replayed from a temporary cache file, and when that file exists. Every test takes its
// emulators from over() or builds one directly, creates markers to start caching, then resets and
// reads again. The manager gets its only factory here, so the factory's request list and the
// shared fake system log together show each attempt to set up a cache. Markers and emulators must
// be gone by the end of a test, because TearDown expects an empty folder.
class Emulator : public ::testing::Test {
protected:
    void SetUp() override {
        factory = newObj<streamtest::CFakeCacheFactory>();
        manager = newObj<CStreamManager>();
        manager->addStreamFactory(factory);
        // The log is shared between tests, so without a fresh one the created and deleted counts,
        // and a failCreate left set, would carry over.
        streamtest::fakeSystemLog() = streamtest::FakeSystemLog();
    }
    // Runs after the test body's locals are destroyed, so a file still here has outlived both its
    // markers and its emulator.
    void TearDown() override { EXPECT_TRUE(streamtest::filesInTestFolder().empty()); }

    P<CResetableInStreamEmulator> over(P<CForwardSource> const& source) {
        return P<CResetableInStreamEmulator>(newObj<CResetableInStreamEmulator>(source.get(), manager));
    }

    // Uses the strict read(), which throws when the source runs short, so count must not exceed
    // the bytes left.
    std::vector<unsigned char> readBytes(IInStream& stream, int count) {
        std::vector<unsigned char> bytes(static_cast<size_t>(count));
        stream.read(bytes.data(), count);
        return bytes;
    }

    P<streamtest::CFakeCacheFactory> factory;
    P<CStreamManager> manager;
};

// Does no bounds check: from + count must stay within bytes. slice(data, 60, 5) gives bytes 60 to
// 64.
std::vector<unsigned char> slice(std::vector<unsigned char> const& bytes, int from, int count) {
    return std::vector<unsigned char>(bytes.begin() + from, bytes.begin() + from + count);
}

} // namespace

TEST_F(Emulator, PassesThroughWithoutMarkers) {
    std::vector<unsigned char> data = sequence(300);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    EXPECT_EQ(slice(data, 0, 100), readBytes(*emulator, 100));
    EXPECT_EQ(source->getPosition(), emulator->getPosition());
    EXPECT_EQ(50, emulator->skip(50));
    EXPECT_EQ(150, emulator->getPosition());
    // With no marker there is nothing to keep, so the skip reaches the source as a single skip
    // call instead of being read in chunks.
    EXPECT_EQ(std::vector<int>{50}, source->skipCalls);
    unsigned char buffer[200];
    // 100 bytes read and 50 skipped leave 150 of the 300, so the lax read returns short instead of
    // throwing.
    EXPECT_EQ(150, emulator->readLax(buffer, 200));
    EXPECT_EQ(300, emulator->getPosition());
    EXPECT_TRUE(emulator->isEndOfStream());
    EXPECT_EQ(300, emulator->getLength());
    EXPECT_EQ(0, streamtest::fakeSystemLog().created);
    EXPECT_TRUE(factory->requests.empty());

    // Casts: markers, but no seeking.
    IBase* object = static_cast<IResetableInStream*>(emulator.get());
    EXPECT_NE(nullptr, tryCast<IResetableInStream>(object));
    EXPECT_EQ(nullptr, tryCast<ISeekableInStream>(object));
    EXPECT_EQ(nullptr, tryCast<ISeekableStream>(object));
}

TEST_F(Emulator, ReplaysReadBytesAfterAReset) {
    std::vector<unsigned char> data = sequence(400);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    // Moves off zero first, so that the reset has to restore position 10 and not merely the start
    // of the cache.
    emulator->skip(10);
    PT<IStreamMarker> marker = emulator->createMarker();
    // createMarker() itself creates the cache file, before any byte is read.
    EXPECT_EQ(1, streamtest::fakeSystemLog().created);
    EXPECT_EQ(1u, streamtest::filesInTestFolder().size());
    ASSERT_EQ(1u, factory->requests.size());
    EXPECT_EQ(0, factory->requests[0].share);
    EXPECT_EQ(2, factory->requests[0].openType);
    EXPECT_FALSE(factory->requests[0].flag);

    EXPECT_EQ(slice(data, 10, 100), readBytes(*emulator, 100));
    emulator->resetToMarker(*marker);
    EXPECT_EQ(10, emulator->getPosition());
    EXPECT_FALSE(emulator->isEndOfStream());
    // Crosses from cache to source within one read: bytes 10 to 109 are replayed and 110 to 159
    // are new.
    EXPECT_EQ(slice(data, 10, 150), readBytes(*emulator, 150));
    EXPECT_EQ(160, emulator->getPosition());
    // The source stood at 110 before this read and moved by only 50, so the replayed bytes were
    // not requested from it again.
    EXPECT_EQ(160, source->getPosition());
}

TEST_F(Emulator, SkipsThroughTheBufferInChunks) {
    std::vector<unsigned char> data = sequence(6000);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    PT<IStreamMarker> marker = emulator->createMarker();
    EXPECT_EQ(5000, emulator->skip(5000));
    // Skipped bytes must be replayable while a marker exists, so they are read and cached: 4 *
    // 1024 + 904 = 5000.
    EXPECT_EQ((std::vector<int>{1024, 1024, 1024, 1024, 904}), source->readCalls);
    EXPECT_TRUE(source->skipCalls.empty());
    emulator->resetToMarker(*marker);
    EXPECT_EQ(slice(data, 0, 5000), readBytes(*emulator, 5000));
    // Still the five reads made by the skip: the whole replay came from the cache.
    EXPECT_EQ(5u, source->readCalls.size());

    // Lax skipping stops after the first short chunk.
    source->readCalls.clear();
    // Only 1000 of the 6000 bytes are left. The first chunk asks for 1024 and gets 1000, and that
    // short result ends the skip without another request.
    EXPECT_EQ(1000, emulator->skipLax(3000));
    EXPECT_EQ((std::vector<int>{1024}), source->readCalls);
    EXPECT_EQ(6000, emulator->getPosition());
}

TEST_F(Emulator, LaxReadTakesCacheThenSource) {
    std::vector<unsigned char> data = sequence(130);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    readBytes(*emulator, 50);
    PT<IStreamMarker> marker = emulator->createMarker();
    readBytes(*emulator, 50);
    emulator->resetToMarker(*marker);
    unsigned char buffer[200];
    // The marker is at 50 and the source at 100, so 50 cached bytes are followed by the last 30 of
    // the source's 130.
    EXPECT_EQ(80, emulator->readLax(buffer, 200));
    EXPECT_EQ(slice(data, 50, 80), std::vector<unsigned char>(buffer, buffer + 80));
    EXPECT_TRUE(emulator->isEndOfStream());
    EXPECT_EQ(0, emulator->readLax(buffer, 200));

    // Available reads take what the source has now.
    emulator->resetToMarker(*marker);
    P<CForwardSource> slow = newObj<CForwardSource>(sequence(100), 0, 7);
    P<CResetableInStreamEmulator> second = over(slow);
    PT<IStreamMarker> secondMarker = second->createMarker();
    EXPECT_EQ(7, second->readAvailable(buffer, 20));
    EXPECT_EQ(7, second->skipAvailable(20));
    second->resetToMarker(*secondMarker);
    // The source gives 7 bytes per available call, yet 14 arrive at once: both the bytes read and
    // the bytes skipped were cached.
    EXPECT_EQ(14, second->readAvailable(buffer, 14));
    EXPECT_EQ(slice(sequence(100), 0, 14), std::vector<unsigned char>(buffer, buffer + 14));
}

TEST_F(Emulator, SourceThatAlreadyMovedOn) {
    std::vector<unsigned char> data = sequence(100, 7);
    // The source reports position 1000 while its next byte is data[0], so positions and indexes
    // into data differ by 1000 throughout.
    P<CForwardSource> source = newObj<CForwardSource>(data, 1000);
    P<CResetableInStreamEmulator> emulator = over(source);
    EXPECT_EQ(1000, emulator->getPosition());
    PT<IStreamMarker> marker = emulator->createMarker();
    EXPECT_EQ(slice(data, 0, 30), readBytes(*emulator, 30));
    emulator->resetToMarker(*marker);
    EXPECT_EQ(1000, emulator->getPosition());
    // 30 bytes come from the cache and 10 from the source, ending at 1040.
    EXPECT_EQ(slice(data, 0, 40), readBytes(*emulator, 40));
    EXPECT_EQ(1040, emulator->getPosition());
}

TEST_F(Emulator, TwoMarkersAndTheEndOfCaching) {
    std::vector<unsigned char> data = sequence(500);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    PT<IStreamMarker> early = emulator->createMarker();
    readBytes(*emulator, 20);
    PT<IStreamMarker> late = emulator->createMarker();
    readBytes(*emulator, 30);
    // Both markers share one cache; the second does not create another file.
    EXPECT_EQ(1, streamtest::fakeSystemLog().created);

    emulator->resetToMarker(*late);
    // Bytes 20 to 49 are cached and 50 to 59 are new, which leaves the source at 60.
    EXPECT_EQ(slice(data, 20, 40), readBytes(*emulator, 40));
    emulator->resetToMarker(*early);
    EXPECT_EQ(slice(data, 0, 10), readBytes(*emulator, 10));

    late->dispose();
    // Disposing twice must count once. The early marker still needs the cache, so the file has to
    // remain.
    late->dispose();
    EXPECT_EQ(1u, streamtest::filesInTestFolder().size());
    // A disposed marker is refused and nothing changes.
    EXPECT_THROW(emulator->resetToMarker(*late), CInvalidArgError);
    EXPECT_EQ(10, emulator->getPosition());

    // Disposing the last marker drops the unread cached bytes and the file.
    early = PT<IStreamMarker>();
    EXPECT_TRUE(streamtest::filesInTestFolder().empty());
    EXPECT_EQ(1, streamtest::fakeSystemLog().deleted);
    EXPECT_EQ(10, emulator->getPosition());
    // The reported position goes on from 10, but cached bytes 10 to 59 went with the cache, so the
    // data resume at 60, where the source stands.
    EXPECT_EQ(slice(data, 60, 5), readBytes(*emulator, 5));
    EXPECT_EQ(15, emulator->getPosition());

    // The next marker starts a fresh cache.
    PT<IStreamMarker> again = emulator->createMarker();
    EXPECT_EQ(2, streamtest::fakeSystemLog().created);
    EXPECT_EQ(slice(data, 65, 5), readBytes(*emulator, 5));
    emulator->resetToMarker(*again);
    EXPECT_EQ(slice(data, 65, 5), readBytes(*emulator, 5));
}

TEST_F(Emulator, RefusesMarkersItCannotServe) {
    P<CForwardSource> source = newObj<CForwardSource>(sequence(100));
    P<CResetableInStreamEmulator> emulator = over(source);
    P<CResetableInStreamEmulator> other = over(newObj<CForwardSource>(sequence(100)));
    PT<IStreamMarker> own = emulator->createMarker();
    PT<IStreamMarker> foreign = other->createMarker();
    readBytes(*emulator, 10);

    // A marker of the right type but from another emulator is an invalid argument, while the
    // memory stream's marker below already fails the cast. Neither attempt moves the position.
    EXPECT_THROW(emulator->resetToMarker(*foreign), CInvalidArgError);
    P<CMemoryIOStream> memory = newObj<CMemoryIOStream>();
    PT<IStreamMarker> memoryMarker = memory->createMarker();
    EXPECT_THROW(emulator->resetToMarker(*memoryMarker), CCastError);
    EXPECT_EQ(10, emulator->getPosition());

    // After close() the source and the cache are closed and resetting is refused.
    emulator->close();
    EXPECT_TRUE(emulator->isClosed());
    EXPECT_TRUE(source->isClosed());
    // The one file left is the cache of the other emulator, which is still open.
    EXPECT_EQ(1u, streamtest::filesInTestFolder().size());
    EXPECT_THROW(emulator->resetToMarker(*own), CInvalidArgError);
    EXPECT_EQ(10, emulator->getPosition());
    unsigned char buffer[1];
    EXPECT_THROW(emulator->read(buffer, 1), CStreamClosedError);
    EXPECT_THROW(emulator->createMarker(), CStreamClosedError);
    // The count is checked before the closed state, so a negative count gives the argument error
    // even on a closed stream.
    EXPECT_THROW(emulator->read(buffer, -1), CInvalidArgError);
    foreign = PT<IStreamMarker>();
}

TEST_F(Emulator, DestroyedWhileAMarkerIsHeld) {
    P<CForwardSource> source = newObj<CForwardSource>(sequence(100));
    // Declared outside the block so that the marker outlives its emulator.
    P<IStreamMarker> kept;
    {
        P<CResetableInStreamEmulator> emulator = over(source);
        kept = emulator->createMarker();
        readBytes(*emulator, 10);
        EXPECT_EQ(1u, streamtest::filesInTestFolder().size());
    }
    // Destroying the emulator removes the cache file even though a marker is held, but leaves the
    // source open.
    EXPECT_TRUE(streamtest::filesInTestFolder().empty());
    EXPECT_FALSE(source->isClosed());
    auto* marker = dynamic_cast<CResetableInStreamEmulator::IMarker*>(kept.get());
    ASSERT_NE(nullptr, marker);
    // The marker has let go of its cache marker, so the later dispose() has no cache left to
    // release.
    EXPECT_TRUE(marker->getCacheMarker().isNull());
    kept->dispose();
    kept = nullptr;
}

TEST_F(Emulator, SourceErrorsPassThrough) {
    std::vector<unsigned char> data = sequence(30);
    P<CForwardSource> source = newObj<CForwardSource>(data);
    P<CResetableInStreamEmulator> emulator = over(source);
    PT<IStreamMarker> marker = emulator->createMarker();
    readBytes(*emulator, 10);
    emulator->resetToMarker(*marker);
    // 10 cached bytes are served, then the source runs out.
    unsigned char buffer[50];
    EXPECT_THROW(emulator->read(buffer, 50), CEndOfStreamError);
    // The 10 cached bytes count as consumed although the read failed; the source had only 20 of
    // the 40 still wanted and adds nothing to the position.
    EXPECT_EQ(10, emulator->getPosition());
    EXPECT_THROW(emulator->skip(50), CEndOfStreamError);
}

TEST_F(Emulator, FailedCacheLeavesNothingBehind) {
    P<CForwardSource> source = newObj<CForwardSource>(sequence(30));
    // The process-wide manager has no factory for the test folder.
    P<CResetableInStreamEmulator> emulator = newObj<CResetableInStreamEmulator>(source.get());
    EXPECT_THROW(emulator->createMarker(), CFileNotFoundError);
    // The file was created before opening it failed, so createMarker() has to delete it again on
    // its way out.
    EXPECT_EQ(1, streamtest::fakeSystemLog().created);
    EXPECT_TRUE(streamtest::filesInTestFolder().empty());

    // Now creating the file fails, one step earlier than above, and the caller sees the same error
    // type.
    streamtest::fakeSystemLog().failCreate = true;
    P<CResetableInStreamEmulator> second = over(source);
    EXPECT_THROW(second->createMarker(), CFileNotFoundError);
    streamtest::fakeSystemLog().failCreate = false;
    // Still a working pass-through stream.
    EXPECT_EQ(slice(sequence(30), 0, 5), readBytes(*second, 5));
}
