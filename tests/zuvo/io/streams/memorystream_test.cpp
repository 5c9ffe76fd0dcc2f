// The memory block, the memory stream and, on it, the contract of the stream interfaces.
#include <climits>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/MemoryStream.h"

using namespace zuvo;
using streamtest::bytesOf;
using streamtest::utf8;

namespace {

// Puts the bytes in a new block and opens a stream on it at position 0. Callers pass temporary
// vectors that are gone when the call's statement ends, so the tests depend on the block holding
// its own copy of the bytes.
P<CMemoryIOStream> streamOver(std::vector<unsigned char> const& bytes) {
    P<CMemoryBlock> block = newObj<CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
    return P<CMemoryIOStream>(newObj<CMemoryIOStream>(block));
}

} // namespace

// ---------------------------------------------------------------- memory block

TEST(MemoryBlock, ConstructionAllocationAndDetach) {
    unsigned char const data[4] = {1, 2, 3, 4};
    P<CMemoryBlock> block = newObj<CMemoryBlock>(4, data);
    EXPECT_EQ(4, block->getSize());
    EXPECT_EQ(4, block->getAllocatedBytes());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4}), bytesOf(*block));

    // Unlike setSize further down, alloc fits the buffer itself to the new size: 4 allocated bytes
    // become 2, and the first two values survive.
    block->alloc(2);
    EXPECT_EQ(2, block->getSize());
    EXPECT_EQ(2, block->getAllocatedBytes());
    EXPECT_EQ((std::vector<unsigned char>{1, 2}), bytesOf(*block));

    // Size 0 leaves no buffer at all, the same null data pointer that a default-constructed block
    // has.
    block->alloc(0);
    EXPECT_EQ(nullptr, block->getData());
    EXPECT_EQ(0, block->getSize());
    EXPECT_EQ(0, block->getAllocatedBytes());

    P<CMemoryBlock> empty = newObj<CMemoryBlock>();
    EXPECT_EQ(nullptr, empty->getData());
    P<CMemoryBlock> sized = newObj<CMemoryBlock>(7);
    EXPECT_EQ(7, sized->getSize());
    EXPECT_EQ(7, sized->getAllocatedBytes());

    // Growth is exact; shrinking the size keeps the buffer.
    sized->ensureAllocated(5);
    EXPECT_EQ(7, sized->getAllocatedBytes());
    sized->ensureAllocated(9);
    EXPECT_EQ(9, sized->getAllocatedBytes());
    sized->setSize(3);
    EXPECT_EQ(3, sized->getSize());
    EXPECT_EQ(9, sized->getAllocatedBytes());
    // init replaces both content and size: the size was 3 and is now 4, which the 9 allocated
    // bytes can hold.
    sized->init(data, 4);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4}), bytesOf(*sized));

    // The taker of a detached buffer frees it.
    unsigned char* taken = static_cast<unsigned char*>(sized->getData());
    // The pointer has to be fetched before this call, because the block forgets its buffer here
    // and getData returns null afterwards.
    sized->detach();
    EXPECT_EQ(nullptr, sized->getData());
    EXPECT_EQ(0, sized->getSize());
    EXPECT_EQ(0, sized->getAllocatedBytes());
    // Still readable through the saved pointer, so detach gave the buffer up without freeing it.
    EXPECT_EQ(1, taken[0]);
    delete[] taken;

    EXPECT_THROW(newObj<CMemoryBlock>(-1), CInvalidArgError);
    EXPECT_THROW(block->setSize(-1), CInvalidArgError);
    // A null source with a positive count is refused; there would be nothing to copy the 3 bytes
    // from.
    EXPECT_THROW(block->init(nullptr, 3), CInvalidArgError);
}

// ---------------------------------------------------------------- memory stream

TEST(MemoryStream, NewStreamAndGrowthByWrites) {
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>();
    EXPECT_EQ(0, stream->getLength());
    EXPECT_EQ(0, stream->getPosition());
    // With length 0, position 0 is already the end.
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_TRUE(stream->getURI().isNull());
    EXPECT_FALSE(stream->isClosed());

    unsigned char const abc[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    stream->write(abc, 3);
    // Fetched once and used to the end of the test: the stream grows this same block object, so
    // the 5 allocated bytes and the final content are visible through it.
    PT<IMemoryBlock> block = stream->getMemoryBlock();
    EXPECT_EQ(3, stream->getLength());
    EXPECT_EQ(3, stream->getPosition());
    EXPECT_EQ(3, block->getAllocatedBytes());
    EXPECT_EQ(2, stream->writeNoBlock(abc + 3, 2));
    EXPECT_EQ(5, stream->getLength());
    EXPECT_EQ(5, stream->getPosition());
    EXPECT_EQ(5, block->getAllocatedBytes());

    // Writing inside the data overwrites it and keeps the length.
    stream->write(abc + 5, 1);
    unsigned char const xy[2] = {'X', 'Y'};
    stream->seek(2);
    // Covers positions 2 and 3 and ends at 4, short of the length 6, so only the position changes.
    stream->write(xy, 2);
    EXPECT_EQ(6, stream->getLength());
    EXPECT_EQ(4, stream->getPosition());
    EXPECT_EQ((std::vector<unsigned char>{'a', 'b', 'X', 'Y', 'e', 'f'}), bytesOf(*block));
}

TEST(MemoryStream, SharesItsBlockAndKeepsItsURICopy) {
    unsigned char const five[5] = {10, 20, 30, 40, 50};
    P<CMemoryBlock> block = newObj<CMemoryBlock>(5, five);
    PT<IURI> name = streamtest::uri("/data/image.gif");
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>(block, name);

    PCT<IURI> first = stream->getURI();
    PCT<IURI> second = stream->getURI();
    // Repeated calls return one and the same object, but it is not the one the caller passed in;
    // only the text is equal.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(static_cast<IURI const*>(name.get()), first.get());
    EXPECT_EQ("/data/image.gif", utf8(first->toString()));

    unsigned char got[5] = {};
    EXPECT_EQ(5, stream->read(got, 5));
    EXPECT_EQ(0, std::memcmp(five, got, 5));
    unsigned char const more[2] = {60, 70};
    // The read left the position at 5, the end of the data, so these two bytes are appended: the
    // size becomes 7 and index 6 holds 70. The caller's own block shows it because the stream
    // works on that block directly.
    stream->write(more, 2);
    EXPECT_EQ(7, block->getSize());
    EXPECT_EQ(70, static_cast<unsigned char const*>(block->getData())[6]);
}

TEST(MemoryStream, SeekLimitsAndMarkers) {
    P<CMemoryIOStream> stream = streamOver(streamtest::sequence(6));
    // The length itself is a valid position, one past the last byte; 7 is the first one refused.
    stream->seek(6);
    EXPECT_EQ(6, stream->getPosition());
    stream->seek(3);
    EXPECT_THROW(stream->seek(7), CInvalidArgError);
    EXPECT_THROW(stream->seek(-1), CInvalidArgError);
    // From position 3 this sum does not fit in 64 bits. It must be refused, not wrapped round to
    // some position that looks valid.
    EXPECT_THROW(stream->seekRelative(LLONG_MAX), CInvalidArgError);
    EXPECT_THROW(stream->seekFromEnd(LLONG_MIN), CInvalidArgError);
    // None of the four refused seeks moved the stream.
    EXPECT_EQ(3, stream->getPosition());
    stream->seekFromEnd(0);
    EXPECT_EQ(6, stream->getPosition());
    stream->seekFromEnd(-4);
    EXPECT_EQ(2, stream->getPosition());
    stream->seekRelative(0);
    EXPECT_EQ(2, stream->getPosition());
    stream->seekRelative(3);
    EXPECT_EQ(5, stream->getPosition());

    stream->seek(2);
    PT<IStreamMarker> marker = stream->createMarker();
    unsigned char const data[4] = {1, 2, 3, 4};
    // Fills positions 2 to 5, so the stream stands at 6 when the marker takes it back to 2.
    stream->write(data, 4);
    stream->resetToMarker(*marker);
    EXPECT_EQ(2, stream->getPosition());

    // A marker is a plain position: another memory stream accepts it within its length.
    P<CMemoryIOStream> other = streamOver(streamtest::sequence(3));
    other->resetToMarker(*marker);
    EXPECT_EQ(2, other->getPosition());

    // Cut from outside, the block no longer reaches the marker.
    stream->seek(0);
    // One byte is left, so the marker's position 2 lies outside. The stream was put at 0 first so
    // that the check after the refusal can tell that it did not move.
    stream->getMemoryBlock()->setSize(1);
    EXPECT_THROW(stream->resetToMarker(*marker), CInvalidArgError);
    EXPECT_EQ(0, stream->getPosition());
    marker->dispose();
    // Disposing a marker a second time is allowed.
    marker->dispose();
}

TEST(MemoryStream, PositionBeyondAShortenedBlock) {
    P<CMemoryIOStream> stream = streamOver(streamtest::sequence(10));
    stream->seek(8);
    // The stream is not told of the cut: its position stays at 8, four past the new end.
    stream->getMemoryBlock()->setSize(4);
    unsigned char buffer[4];
    // The remainder here would be 4 - 8 = -4; it has to count as 0, not as a negative number of
    // bytes.
    EXPECT_EQ(0, stream->readLax(buffer, 4));
    EXPECT_EQ(0, stream->skipLax(4));
    EXPECT_THROW(stream->read(buffer, 1), CEndOfStreamError);
    // The failed read does not pull the position back to the shortened end.
    EXPECT_EQ(8, stream->getPosition());
    EXPECT_TRUE(stream->isEndOfStream());
    // A write there fills the gap with zeros.
    unsigned char const z = 'z';
    // Shortening kept the buffer, where the old values 4 to 7 may still lie behind the end.
    // Positions 4 to 7 must therefore be zeroed explicitly before 'z' goes to 8.
    stream->write(&z, 1);
    EXPECT_EQ(9, stream->getLength());
    EXPECT_EQ((std::vector<unsigned char>{0, 1, 2, 3, 0, 0, 0, 0, 'z'}), bytesOf(*stream->getMemoryBlock()));
}

TEST(MemoryStream, RefusesNegativeCountsAndOversizedWrites) {
    P<CMemoryIOStream> stream = streamOver(streamtest::sequence(4));
    unsigned char buffer[4];
    EXPECT_THROW(stream->readLax(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_EQ(0, stream->getPosition());
    // From here the write below would end at 4 + 2147483644 = 2147483648, one more than an int
    // holds.
    stream->seek(4);
    // The end would pass 2^31 - 1: refused before any memory is touched.
    EXPECT_THROW(stream->write(buffer, INT_MAX - 3), CInvalidArgError);
    // Neither size nor allocation changed, so the refusal came before any growth.
    EXPECT_EQ(4, stream->getLength());
    EXPECT_EQ(4, stream->getMemoryBlock()->getAllocatedBytes());
}

TEST(MemoryStream, ClosedStream) {
    P<CMemoryIOStream> stream = streamOver(streamtest::sequence(5));
    stream->seek(2);
    stream->close();
    // Closing again does nothing and does not throw.
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    // Length, position and the end test still answer after closing, while the URI is gone. The end
    // test is false because 2 is less than 5.
    EXPECT_EQ(5, stream->getLength());
    EXPECT_EQ(2, stream->getPosition());
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_TRUE(stream->getURI().isNull());

    unsigned char buffer[2] = {};
    P<CMemoryIOStream> live = streamOver(streamtest::sequence(3));
    // Taken from an open stream, since createMarker on the closed one is itself among the calls
    // that must throw.
    PT<IStreamMarker> marker = live->createMarker();
    // Each call would be valid on an open stream at position 2 of 5, so closing is the only reason
    // for it to fail.
    std::vector<std::function<void()>> operations = {
        [&] { stream->read(buffer, 1); },
        [&] { stream->readLax(buffer, 1); },
        [&] { stream->readAvailable(buffer, 1); },
        [&] { stream->skip(1); },
        [&] { stream->skipLax(1); },
        [&] { stream->skipAvailable(1); },
        [&] { stream->write(buffer, 1); },
        [&] { stream->writeNoBlock(buffer, 1); },
        [&] { stream->flushWrite(); },
        [&] { stream->createMarker(); },
        [&] { stream->resetToMarker(*marker); },
        [&] { stream->seek(0); },
        [&] { stream->seekFromEnd(0); },
        [&] { stream->seekRelative(0); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        try {
            operations[i]();
            ADD_FAILURE() << "operation " << i << " did not throw";
        } catch (CStreamClosedError const& error) {
            EXPECT_EQ("The stream has been closed.", utf8(error.getText())) << i;
            EXPECT_TRUE(error.getURIImpl().isNull()) << i;
        }
    }
    EXPECT_EQ(2, stream->getPosition());
    EXPECT_EQ(5, stream->getLength());
}

TEST(MemoryStream, WritersOnSeveralThreads) {
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The stream
        // can be captured by reference because all threads are joined before it goes out of scope.
        threads.emplace_back([&stream, t] {
            unsigned char const byte = static_cast<unsigned char>('a' + t);
            for (int i = 0; i < 500; ++i) stream->write(&byte, 1);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(2000, stream->getLength());
    std::vector<int> counts(4, 0);
    // Counts the bytes by letter. The order in which the threads' writes interleave is left open;
    // a lost or overwritten write would show as a count below 500.
    for (unsigned char byte : bytesOf(*stream->getMemoryBlock())) ++counts[static_cast<size_t>(byte - 'a')];
    EXPECT_EQ((std::vector<int>{500, 500, 500, 500}), counts);
}

// ---------------------------------------------------------------- read contract

TEST(StreamContract, ReadAndSkipAtTheEnd) {
    P<CMemoryIOStream> stream = streamOver(streamtest::sequence(10));
    stream->seek(6);
    unsigned char buffer[10] = {};
    try {
        stream->read(buffer, 10);
        ADD_FAILURE() << "read past the end did not throw";
    } catch (CEndOfStreamError const& error) {
        EXPECT_EQ("Unexpected end of data stream.", utf8(error.getText()));
    }
    // The strict read fails only after delivering what there was: the four bytes are in the buffer
    // and the position is at the end.
    EXPECT_EQ(10, stream->getPosition());
    EXPECT_EQ((std::vector<unsigned char>{6, 7, 8, 9}), std::vector<unsigned char>(buffer, buffer + 4));

    stream->seek(6);
    EXPECT_EQ(4, stream->readLax(buffer, 10));
    EXPECT_EQ(0, stream->readLax(buffer, 10));
    EXPECT_EQ(0, stream->readAvailable(buffer, 10));
    EXPECT_EQ(0, stream->skipLax(3));
    EXPECT_EQ(0, stream->skipAvailable(3));
    // Asking for nothing succeeds even at the end, where a strict read of one byte would throw.
    EXPECT_EQ(0, stream->read(buffer, 0));
    EXPECT_EQ(0, stream->skip(0));
    EXPECT_TRUE(stream->isEndOfStream());

    stream->seek(7);
    // Only 3 bytes remain after position 7. As with read, the stream moves to the end before the
    // error is thrown.
    EXPECT_THROW(stream->skip(5), CEndOfStreamError);
    EXPECT_EQ(10, stream->getPosition());
    stream->seek(1);
    EXPECT_EQ(2, stream->skip(2));
    EXPECT_EQ(3, stream->getPosition());
    EXPECT_EQ(3, stream->skipAvailable(3));
    EXPECT_EQ(6, stream->getPosition());
}

TEST(StreamContract, CastsOfTheMemoryStream) {
    P<CMemoryIOStream> stream = newObj<CMemoryIOStream>();
    // Starting from the bare base pointer, each cast has to find its interface through the
    // object's runtime type.
    IBase* object = static_cast<ISeekableIOStream*>(stream.get());
    EXPECT_NE(nullptr, tryCast<IOutStream>(object));
    EXPECT_NE(nullptr, tryCast<IInStream>(object));
    EXPECT_NE(nullptr, tryCast<IIOStream>(object));
    EXPECT_NE(nullptr, tryCast<IResetableStream>(object));
    EXPECT_NE(nullptr, tryCast<ISeekableStream>(object));
    EXPECT_NE(nullptr, tryCast<ISeekableInStream>(object));
    EXPECT_NE(nullptr, tryCast<ISeekableOutStream>(object));
    EXPECT_NE(nullptr, tryCast<IResetableOutStream>(object));

    // A marker of another kind is refused.
    class CForeignMarker : public CObject, public virtual IStreamMarker {
    public:
        void dispose() override {}
    };
    P<CForeignMarker> foreign = newObj<CForeignMarker>();
    // The stream is open and the marker is not null, so its type alone causes the refusal. The
    // error differs from the CInvalidArgError given for a marker of the right kind that lies out
    // of range.
    EXPECT_THROW(stream->resetToMarker(*foreign), CCastError);
}
