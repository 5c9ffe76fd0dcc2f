// Growing by small steps: the memory block's reported sizes and kept bytes, a
// memory stream over a block whose growth a subclass decides, the bit writer's
// short path, and long LZW strings decoded sub-block by sub-block.
#include <cstring>
#include <map>
#include <string>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/BitIO.h"
#include "zuvo/io/LZWDecoder.h"
#include "zuvo/io/MemoryStream.h"

using namespace zuvo;

namespace {

std::vector<unsigned char> bytesOf(IMemoryBlock const& block) {
    auto data = static_cast<unsigned char const*>(block.getData());
    return std::vector<unsigned char>(data, data + block.getSize());
}

unsigned char patternAt(int i) {
    return static_cast<unsigned char>(i * 7 + (i >> 8));
}

// A block that grows in steps of its own, and counts how often it is asked to.
class CSteppedBlock : public CMemoryBlock {
public:
    void alloc(int bytes) override {
        ++allocCalls;
        CMemoryBlock::alloc(bytes < 1 ? bytes : (bytes + 99) / 100 * 100);
    }
    int allocCalls = 0;
};

} // namespace

// ---------------------------------------------------------------- memory block

TEST(SmallSteps, BlockReportsExactlyWhatWasAskedFor) {
    P<CMemoryBlock> block = newObj<CMemoryBlock>();
    for (int size = 1; size <= 20000; size += 1 + size / 50) {
        int old = block->getSize();
        block->setSize(size);
        ASSERT_EQ(size, block->getSize());
        ASSERT_EQ(size, block->getAllocatedBytes());
        unsigned char* data = static_cast<unsigned char*>(block->getData());
        for (int i = 0; i < old; ++i) ASSERT_EQ(patternAt(i), data[i]) << "size " << size << " byte " << i;
        for (int i = old; i < size; ++i) data[i] = patternAt(i);
    }
    // Shrinking keeps the leading bytes, by a little and by a lot, and growing
    // again keeps them too.
    for (int size : {19000, 12000, 100, 30, 5000, 3}) {
        block->alloc(size);
        ASSERT_EQ(size, block->getAllocatedBytes());
        ASSERT_LE(block->getSize(), size);
        std::vector<unsigned char> kept = bytesOf(*block);
        for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(patternAt(static_cast<int>(i)), kept[i]) << size;
    }
    EXPECT_EQ(3, block->getSize());
    block->ensureAllocated(2);
    EXPECT_EQ(3, block->getAllocatedBytes());
    block->ensureAllocated(70000);
    EXPECT_EQ(70000, block->getAllocatedBytes());
    EXPECT_EQ((std::vector<unsigned char>{patternAt(0), patternAt(1), patternAt(2)}), bytesOf(*block));

    // A detached buffer is the taker's, to be freed as an array, after growth too.
    unsigned char* taken = static_cast<unsigned char*>(block->getData());
    block->detach();
    EXPECT_EQ(0, block->getAllocatedBytes());
    EXPECT_EQ(patternAt(1), taken[1]);
    delete[] taken;
    block->setSize(10);
    EXPECT_EQ(10, block->getAllocatedBytes());
    block->alloc(0);
    EXPECT_EQ(nullptr, block->getData());
}

// ---------------------------------------------------------------- memory stream

TEST(SmallSteps, StreamGrowsThroughTheBlocksOwnAlloc) {
    // The same writes into a plain block and into one whose growth a subclass
    // decides: equal data and lengths, and the subclass is asked every time the
    // data outgrow what it allocated.
    P<CSteppedBlock> stepped = newObj<CSteppedBlock>();
    P<CMemoryBlock> plain = newObj<CMemoryBlock>();
    P<CMemoryIOStream> overStepped = newObj<CMemoryIOStream>(stepped.get());
    P<CMemoryIOStream> overPlain = newObj<CMemoryIOStream>(plain.get());
    std::vector<unsigned char> expected;
    for (int i = 0; i < 3000; ++i) {
        unsigned char piece[13];
        int n = 1 + i % 13;
        for (int k = 0; k < n; ++k) piece[k] = patternAt(i + k);
        overStepped->write(piece, n);
        overPlain->write(piece, n);
        expected.insert(expected.end(), piece, piece + n);
        if (i % 500 == 499) {
            // Back into the data: overwrite without growing.
            overStepped->seek(i);
            overPlain->seek(i);
            overStepped->write(piece, 2);
            overPlain->write(piece, 2);
            std::memcpy(&expected[static_cast<size_t>(i)], piece, 2);
            overStepped->seekFromEnd(0);
            overPlain->seekFromEnd(0);
        }
    }
    EXPECT_EQ(expected, bytesOf(*stepped));
    EXPECT_EQ(expected, bytesOf(*plain));
    EXPECT_EQ(static_cast<int>(expected.size()), plain->getAllocatedBytes());
    EXPECT_EQ(0, stepped->getAllocatedBytes() % 100);
    int const stepsNeeded = (static_cast<int>(expected.size()) + 99) / 100;
    EXPECT_EQ(stepsNeeded, stepped->allocCalls);

    // Reading back through both streams.
    overStepped->seek(0);
    overPlain->seek(0);
    std::vector<unsigned char> a(expected.size()), b(expected.size());
    EXPECT_EQ(static_cast<int>(a.size()), overStepped->readLax(a.data(), static_cast<int>(a.size())));
    EXPECT_EQ(static_cast<int>(b.size()), overPlain->readLax(b.data(), static_cast<int>(b.size())));
    EXPECT_EQ(expected, a);
    EXPECT_EQ(expected, b);
}

// ---------------------------------------------------------------- bit writer

namespace {

// The bits appended one by one, in the writer's byte order.
struct CBitList {
    CByteOrder::ByteOrder order;
    std::vector<unsigned char> bytes;
    long long bits = 0;

    void append(unsigned long long value, int n) {
        for (int i = 0; i < n; ++i) {
            // Big endian takes a field's high bits first, little endian its low ones.
            int bit = order == CByteOrder::BigEndian ? static_cast<int>((value >> (n - 1 - i)) & 1)
                                                     : static_cast<int>((value >> i) & 1);
            if (bits % 8 == 0) bytes.push_back(0);
            int at = static_cast<int>(bits % 8);
            if (bit) bytes.back() = static_cast<unsigned char>(bytes.back() | (order == CByteOrder::BigEndian
                                                                                   ? 0x80 >> at
                                                                                   : 1 << at));
            ++bits;
        }
    }
};

} // namespace

TEST(SmallSteps, BitWriterFieldsOfEveryWidth) {
    std::mt19937 random(21);
    for (CByteOrder::ByteOrder order : {CByteOrder::BigEndian, CByteOrder::LittleEndian}) {
        for (int step : {1, 3, 8192}) {
            P<CBitWriter> writer = newObj<CBitWriter>(order, step);
            CBitList expected{order, {}, 0};
            for (int i = 0; i < 4000; ++i) {
                unsigned int r = random();
                // Mostly narrow fields, now and then a wide one, bytes or alignment.
                int n = r % 10 == 0 ? static_cast<int>((r >> 4) % 65) : static_cast<int>((r >> 4) % 9);
                unsigned long long value = (static_cast<unsigned long long>(random()) << 32) | random();
                int pad = static_cast<int>((8 - expected.bits % 8) % 8);
                int before = writer->getMemoryBlock().getAllocatedBytes();
                bool bytes = r % 97 == 0;
                if (bytes) {
                    unsigned char three[3] = {static_cast<unsigned char>(r), 0x5A, 0xFF};
                    writer->writeBytes(three, 3);
                    expected.append(0, pad);
                    for (unsigned char b : three) expected.append(b, 8);
                } else if (r % 89 == 0) {
                    ASSERT_EQ(pad, writer->byteAlign(1));
                    expected.append(~0ull, pad);
                } else {
                    writer->writeBits(value, n);
                    expected.append(n == 64 ? value : value & ((1ull << n) - 1), n);
                }
                std::string where = std::to_string(order) + " step " + std::to_string(step) + " op " +
                                    std::to_string(i);
                ASSERT_EQ(expected.bits, writer->getDataSizeBits()) << where;
                ASSERT_EQ(expected.bits, writer->getWritePositionBits()) << where;
                // Fields grow the buffer by whole steps from the byte that did not
                // fit; bytes to exactly what they need.
                int now = writer->getMemoryBlock().getAllocatedBytes();
                if (now != before) {
                    if (bytes) {
                        ASSERT_EQ(writer->getDataSize(), now) << where;
                    } else {
                        ASSERT_EQ(0, (now - before) % step) << where;
                        ASSERT_LT(now - step, writer->getDataSize()) << where;
                    }
                }
            }
            std::vector<unsigned char> data(writer->getData(), writer->getData() + writer->getDataSize());
            EXPECT_EQ(expected.bytes, data) << order << " step " << step;
        }
    }
}

TEST(SmallSteps, BitWriterIntoAnOpenByteAfterAMove) {
    // A field written into a byte opened by a moved position is combined with
    // what the byte holds, in both orders.
    for (CByteOrder::ByteOrder order : {CByteOrder::BigEndian, CByteOrder::LittleEndian}) {
        P<CBitWriter> writer = newObj<CBitWriter>(order, 2);
        writer->writeBits(0x81, 8);
        writer->writeBits(0, 8);
        writer->setWritePositionBits(11);
        writer->writeBits(0x5, 3);
        writer->writeBits(0x1, 2);
        std::vector<unsigned char> data(writer->getData(), writer->getData() + writer->getDataSize());
        // Bits 11 to 15 of the stream: 1 0 1 0 1 in big-endian order (fields high
        // bit first), 1 0 1 1 0 in little-endian order (low bit first).
        unsigned char second = order == CByteOrder::BigEndian ? 0x15 : 0x68;
        EXPECT_EQ((std::vector<unsigned char>{0x81, second}), data) << order;
        EXPECT_EQ(16, writer->getDataSizeBits());
        EXPECT_TRUE(writer->isByteAligned());
    }
}

// ---------------------------------------------------------------- LZW

namespace {

typedef std::vector<std::pair<unsigned int, int>> Codes;  // code, width

// A GIF-style LZW encoder that follows the decoder's widths: the decoder adds
// an entry for every data code but the first after a clear code, one step
// behind the encoder. clearWhenFull sends a clear code when the table is full;
// otherwise the full table is used on.
Codes lzwEncode(std::vector<unsigned int> const& values, unsigned int maxValue, int maxCodeSize, bool clearWhenFull) {
    unsigned int const clear = maxValue + 1;
    unsigned int const end = maxValue + 2;
    unsigned int const firstFree = maxValue + 3;
    unsigned int const tableSize = 1u << maxCodeSize;
    int valueBits = 1;
    while (valueBits < 32 && (maxValue >> valueBits) != 0) ++valueBits;
    int initial = valueBits < 2 ? 2 : valueBits;
    if (end >= (1u << valueBits) + 1) ++initial;

    Codes out;
    std::map<std::pair<unsigned int, unsigned int>, unsigned int> table;
    unsigned int encoderNext = firstFree;
    unsigned int decoderNext = firstFree;
    int width = initial;
    bool decoderHasPrevious = false;
    auto emit = [&](unsigned int code) {
        out.push_back({code, width});
        if (code == clear) {
            decoderNext = firstFree;
            width = initial;
            decoderHasPrevious = false;
            return;
        }
        if (decoderHasPrevious && decoderNext < tableSize) {
            ++decoderNext;
            if (decoderNext > (1u << width) - 1 && width < maxCodeSize) ++width;
        }
        decoderHasPrevious = true;
    };
    emit(clear);
    unsigned int w = values[0];
    for (size_t i = 1; i < values.size(); ++i) {
        unsigned int k = values[i];
        auto found = table.find({w, k});
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        emit(w);
        if (encoderNext < tableSize) {
            table[{w, k}] = encoderNext++;
        } else if (clearWhenFull) {
            emit(clear);
            table.clear();
            encoderNext = firstFree;
        }
        w = k;
    }
    emit(w);
    emit(end);
    return out;
}

std::vector<unsigned char> pack(Codes const& codes) {
    std::vector<unsigned char> bytes;
    long long bit = 0;
    for (auto const& code : codes) {
        for (int i = 0; i < code.second; ++i, ++bit) {
            if (bit % 8 == 0) bytes.push_back(0);
            if ((code.first >> i) & 1) bytes.back() = static_cast<unsigned char>(bytes.back() | (1u << (bit % 8)));
        }
    }
    return bytes;
}

// Long repetitive runs make long strings; now and then a value breaks them.
std::vector<unsigned int> makeValues(unsigned int maxValue, size_t count, std::mt19937& random) {
    std::vector<unsigned int> values;
    std::vector<unsigned int> motif;
    for (int i = 0; i < 9; ++i) motif.push_back(random() % (maxValue + 1));
    while (values.size() < count) {
        unsigned int r = random();
        if (r % 5 == 0) {
            values.push_back(r % (maxValue + 1));
        } else {
            size_t n = 1 + (r >> 8) % motif.size();
            values.insert(values.end(), motif.begin(), motif.begin() + static_cast<long>(n));
        }
        if (r % 1000 == 0) motif[(r >> 4) % motif.size()] = (r >> 12) % (maxValue + 1);
    }
    return values;
}

// Decodes the bytes in sub-blocks of `blockSize` as an image loader does.
std::vector<unsigned int> decodeInBlocks(std::vector<unsigned char> const& data, unsigned int maxValue,
                                         int outputBits, CByteOrder::ByteOrder order, int growthStep,
                                         size_t blockSize) {
    CLZWDecoder decoder(12, maxValue, -1, outputBits);
    decoder.bitWriter = newObj<CBitWriter>(order, growthStep);
    std::vector<unsigned char> buffer;
    int startBit = 0;
    int written = 0;
    for (size_t at = 0; at < data.size(); at += blockSize) {
        size_t n = std::min(blockSize, data.size() - at);
        buffer.insert(buffer.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
        decoder.bitReader.init(buffer.data(), static_cast<int>(buffer.size()), CByteOrder::LittleEndian, startBit);
        written += decoder.decode(static_cast<unsigned int>(buffer.size()));
        long long position = decoder.bitReader.getPositionBits();
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(position / 8));
        startBit = static_cast<int>(position % 8);
    }
    CBitWriter const& writer = *decoder.bitWriter;
    EXPECT_EQ(static_cast<long long>(written) * outputBits, writer.getDataSizeBits());
    CBitReader reader(writer.getData(), writer.getDataSize(), order, 0);
    std::vector<unsigned int> values;
    for (int i = 0; i < written; ++i) values.push_back(reader.readBits(outputBits));
    return values;
}

} // namespace

TEST(SmallSteps, LongLzwStringsRoundTrip) {
    std::mt19937 random(22);
    struct Case {
        unsigned int maxValue;
        int outputBits;
        bool clearWhenFull;
        CByteOrder::ByteOrder order;
        int growthStep;
        size_t blockSize;
    };
    Case const cases[] = {
        {255, 8, false, CByteOrder::LittleEndian, 8192, 255},  // a full table used on
        {255, 8, true, CByteOrder::LittleEndian, 7, 255},      // cleared when full
        {15, 4, false, CByteOrder::BigEndian, 5, 64},          // narrow values, both orders
        {15, 4, true, CByteOrder::LittleEndian, 8192, 1},
        {3, 2, false, CByteOrder::LittleEndian, 3, 17},
        {1, 1, false, CByteOrder::BigEndian, 8192, 255},
        {255, 12, false, CByteOrder::BigEndian, 11, 255},      // wider than a byte
    };
    for (Case const& c : cases) {
        std::vector<unsigned int> values = makeValues(c.maxValue, 60000, random);
        std::vector<unsigned char> data = pack(lzwEncode(values, c.maxValue, 12, c.clearWhenFull));
        EXPECT_EQ(values, decodeInBlocks(data, c.maxValue, c.outputBits, c.order, c.growthStep, c.blockSize))
            << "largest value " << c.maxValue << ", output bits " << c.outputBits << ", clear when full "
            << c.clearWhenFull;
    }
}
