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

#include "support.h"
#include "zuvo/io/BitIO.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/LZWDecoder.h"
#include "zuvo/io/MemoryStream.h"

using namespace zuvo;
using streamtest::bytesOf;
using streamtest::Codes;
using streamtest::pack;

namespace {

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

// Decodes the bytes in sub-blocks of `blockSize` into the writer as an image
// loader does; returns the number of values.
int decodeInto(std::vector<unsigned char> const& data, unsigned int maxValue, int outputBits, P<CBitWriter> writer,
               size_t blockSize) {
    CLZWDecoder decoder(12, maxValue, -1, outputBits);
    decoder.bitWriter = writer;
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
    return written;
}

std::vector<unsigned int> decodeInBlocks(std::vector<unsigned char> const& data, unsigned int maxValue,
                                         int outputBits, CByteOrder::ByteOrder order, int growthStep,
                                         size_t blockSize) {
    P<CBitWriter> writer = newObj<CBitWriter>(order, growthStep);
    int written = decodeInto(data, maxValue, outputBits, writer, blockSize);
    EXPECT_EQ(static_cast<long long>(written) * outputBits, writer->getDataSizeBits());
    CBitReader reader(writer->getData(), writer->getDataSize(), order, 0);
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

TEST(SmallSteps, LzwValuesLandAsWriteBitsPutsThem) {
    // The decoder's output of every width, in both orders, is what writeBits
    // makes of the same values from the same start: a byte boundary, an open
    // byte, or a position moved back into written bytes (whose bits stay), with
    // allocations that end inside a string.
    std::mt19937 random(23);
    for (int bits = 1; bits <= 8; ++bits) {
        unsigned int const maxValue = (1u << bits) - 1;
        std::vector<unsigned int> values = makeValues(maxValue, 6000, random);
        std::vector<unsigned char> data = pack(lzwEncode(values, maxValue, 12, bits % 2 == 0));
        for (CByteOrder::ByteOrder order : {CByteOrder::BigEndian, CByteOrder::LittleEndian}) {
            for (int start : {16, 19, 3}) {
                for (int step : {1, 7, 4096}) {
                    P<CBitWriter> decoded = newObj<CBitWriter>(order, step);
                    P<CBitWriter> expected = newObj<CBitWriter>(order, step);
                    for (CBitWriter* writer : {decoded.get(), expected.get()}) {
                        writer->writeBits(0xA5C3, 16);
                        writer->setWritePositionBits(start);
                    }
                    size_t const blockSize = 1 + random() % 300;
                    ASSERT_EQ(static_cast<int>(values.size()), decodeInto(data, maxValue, bits, decoded, blockSize));
                    for (unsigned int value : values) expected->writeBits(value, bits);
                    std::string const where = "bits " + std::to_string(bits) + " order " + std::to_string(order) +
                                              " start " + std::to_string(start) + " step " + std::to_string(step);
                    ASSERT_EQ(expected->getDataSizeBits(), decoded->getDataSizeBits()) << where;
                    ASSERT_EQ(expected->getWritePositionBits(), decoded->getWritePositionBits()) << where;
                    ASSERT_EQ(expected->getMemoryBlock().getAllocatedBytes(),
                              decoded->getMemoryBlock().getAllocatedBytes()) << where;
                    ASSERT_EQ(0, std::memcmp(expected->getData(), decoded->getData(),
                                             static_cast<size_t>(expected->getDataSize()))) << where;
                }
            }
        }
    }
}

namespace {

// The codes of values with their end code taken off, the bits they take and
// the width of the code after them.
Codes codesWithoutEnd(std::vector<unsigned int> const& values, unsigned int maxValue, long long* bits,
                      int* nextWidth) {
    Codes codes = lzwEncode(values, maxValue, 12, true);
    *nextWidth = codes.back().second;
    codes.pop_back();
    *bits = 0;
    for (auto const& code : codes) *bits += code.second;
    return codes;
}

// Decodes data in one call with the given limit, 8-bit values.
struct CLongRun {
    CLZWDecoder decoder{12, 255, -1, 8};
    std::vector<unsigned char> data;
    explicit CLongRun(Codes const& codes) : data(pack(codes)) {
        decoder.bitWriter = newObj<CBitWriter>(CByteOrder::LittleEndian);
        decoder.bitReader.init(data.data(), static_cast<int>(data.size()), CByteOrder::LittleEndian, 0);
    }
    std::vector<unsigned int> output() const {
        CBitWriter const& writer = *decoder.bitWriter;
        return std::vector<unsigned int>(writer.getData(), writer.getData() + writer.getDataSize());
    }
};

} // namespace

TEST(SmallSteps, LzwStopsInsideLongData) {
    std::mt19937 random(24);
    std::vector<unsigned int> values = makeValues(255, 20000, random);
    std::vector<unsigned int> more = makeValues(255, 2000, random);
    long long bits = 0;
    int width = 0;
    Codes const codes = codesWithoutEnd(values, 255, &bits, &width);
    long long moreBits = 0;
    int moreWidth = 0;
    Codes const moreCodes = codesWithoutEnd(more, 255, &moreBits, &moreWidth);

    // An end code with long data behind it: decoding stops right after it.
    Codes ended = codes;
    ended.push_back({257, width});
    long long const endedBits = bits + width;
    ended.insert(ended.end(), moreCodes.begin(), moreCodes.end());
    CLongRun endRun(ended);
    EXPECT_EQ(static_cast<int>(values.size()), endRun.decoder.decode(static_cast<unsigned int>(endRun.data.size())));
    EXPECT_TRUE(endRun.decoder.hasReadEndCode());
    EXPECT_EQ(endedBits, endRun.decoder.bitReader.getPositionBits());
    EXPECT_EQ(values, endRun.output());

    // A code beyond the table (the second free entry right after a clear code)
    // with long data behind it: the values before it are written, and the
    // reader stands after the bad code.
    Codes corrupt = codes;
    corrupt.push_back({256, width});
    corrupt.push_back({259, 9});
    long long const corruptBits = bits + width + 9;
    corrupt.insert(corrupt.end(), moreCodes.begin(), moreCodes.end());
    CLongRun corruptRun(corrupt);
    EXPECT_THROW(corruptRun.decoder.decode(static_cast<unsigned int>(corruptRun.data.size())), CFileCorruptedError);
    EXPECT_EQ(corruptBits, corruptRun.decoder.bitReader.getPositionBits());
    EXPECT_EQ(values, corruptRun.output());

    // A limit beyond the data: every code is decoded, then the reader's error
    // leaves the position on the first bit that no code took.
    CLongRun shortRun(codes);
    EXPECT_THROW(shortRun.decoder.decode(static_cast<unsigned int>(shortRun.data.size()) + 100), CEndOfStreamError);
    EXPECT_EQ(bits, shortRun.decoder.bitReader.getPositionBits());
    EXPECT_EQ(values, shortRun.output());
    EXPECT_FALSE(shortRun.decoder.hasReadEndCode());

    // A limit inside the data: the codes that end at or before it, whatever
    // the data holds after it.
    CLongRun limited(ended);
    unsigned int const limit = static_cast<unsigned int>(bits / 2 / 8);
    int const firstPart = limited.decoder.decode(limit);
    long long const stop = limited.decoder.bitReader.getPositionBits();
    EXPECT_LE(stop, limit * 8LL);
    EXPECT_GT(stop + 12, limit * 8LL);
    EXPECT_EQ(firstPart + 0u, limited.output().size());
    EXPECT_EQ(static_cast<int>(values.size()) - firstPart,
              limited.decoder.decode(static_cast<unsigned int>(limited.data.size())));
    EXPECT_EQ(values, limited.output());
}
