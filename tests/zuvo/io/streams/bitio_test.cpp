// Bit fields in both byte orders: the bit reader and the bit writer.
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/BitIO.h"
#include "zuvo/core/Errors.h"

using namespace zuvo;

namespace {

std::vector<unsigned char> dataOf(CBitWriter const& writer) {
    return std::vector<unsigned char>(writer.getData(), writer.getData() + writer.getDataSize());
}

struct OrderCase {
    CByteOrder::ByteOrder order;
    std::vector<unsigned char> fields;    // 3-bit 5, then 6-bit 0x2A
    int firstBitAt12;                     // bit of byte 1 read first from position 12
    std::vector<unsigned char> patch16;   // patchUInt16(0, 0x1234)
};

std::vector<OrderCase> const orderCases = {
    {CByteOrder::BigEndian, {0xB5, 0x00}, 3, {0x12, 0x34}},
    {CByteOrder::LittleEndian, {0x55, 0x01}, 4, {0x34, 0x12}},
};

} // namespace

TEST(BitIO, FieldsInBothOrders) {
    for (OrderCase const& c : orderCases) {
        P<CBitWriter> writer = newObj<CBitWriter>(c.order);
        EXPECT_EQ(nullptr, writer->getData());
        EXPECT_EQ(0, writer->getDataSize());
        writer->writeBits(5, 3);
        writer->writeBits(0xFFFFFFC0u | 0x2A, 6);
        EXPECT_EQ(9, writer->getDataSizeBits());
        EXPECT_EQ(2, writer->getDataSize());
        EXPECT_EQ(c.fields, dataOf(*writer)) << c.order;

        CBitReader reader(writer->getData(), writer->getDataSize(), c.order, 0);
        EXPECT_EQ(5u, reader.readBits(3));
        EXPECT_EQ(0x2Au, reader.readBits(6));
        EXPECT_EQ(7, reader.getBitsLeft());
        EXPECT_EQ(9, reader.getPositionBits());

        // The first bit read from position 12.
        for (int bit = 0; bit < 8; ++bit) {
            unsigned char bytes[2] = {0, static_cast<unsigned char>(1u << bit)};
            CBitReader probe(bytes, 2, c.order, 12);
            EXPECT_EQ(bit == c.firstBitAt12 ? 1u : 0u, probe.readBits(1)) << c.order << " bit " << bit;
        }

        writer->patchUInt16(0, 0x1234);
        EXPECT_EQ(c.patch16, dataOf(*writer));
        EXPECT_EQ(9, writer->getDataSizeBits());
        EXPECT_EQ(9, writer->getWritePositionBits());
        EXPECT_THROW(writer->patchUInt16(1, 0), CInvalidArgError);
        EXPECT_THROW(writer->patchUInt8(-1, 0), CInvalidArgError);
    }
}

TEST(BitIO, WideFieldsRoundTrip) {
    unsigned long long const values[] = {0x0123456789ABCDEFull, 0xFFFFFFFFFFFFFFFFull, 1, 0x5A5A5A5A5ull};
    int const widths[] = {64, 64, 1, 35};
    for (CByteOrder::ByteOrder order : {CByteOrder::BigEndian, CByteOrder::LittleEndian}) {
        P<CBitWriter> writer = newObj<CBitWriter>(order, 3);
        writer->writeBits(1, 1);
        for (int i = 0; i < 4; ++i) writer->writeBits(values[i], widths[i]);
        CBitReader reader(writer->getData(), writer->getDataSize(), order, 0);
        EXPECT_EQ(1u, reader.readBits(1));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], reader.readBits64(widths[i])) << order << " " << i;
        EXPECT_EQ(0u, reader.readBits64(0));
        EXPECT_THROW(reader.readBits64(65), CInvalidArgError);
        EXPECT_THROW(writer->writeBits(0, 65), CInvalidArgError);
    }
}

TEST(BitIO, ReaderLimits) {
    unsigned char const bytes[2] = {0xFF, 0xFF};
    CBitReader reader(bytes, 2, CByteOrder::LittleEndian, 13);
    EXPECT_EQ(3, reader.getBitsLeft());
    EXPECT_EQ(7u, reader.readBits(3));
    EXPECT_EQ(0, reader.getBitsLeft());
    try {
        reader.readBits(1);
        ADD_FAILURE() << "no error";
    } catch (CEndOfStreamError const& error) {
        EXPECT_TRUE(error.getURIImpl().isNull());
    }
    EXPECT_EQ(16, reader.getPositionBits());

    reader.setPositionBits(13);
    EXPECT_EQ(3, reader.byteAlign());
    EXPECT_EQ(16, reader.getPositionBits());
    EXPECT_EQ(0, reader.byteAlign());

    // Positions outside the data have no bits.
    reader.setPositionBits(40);
    EXPECT_EQ(-24, reader.getBitsLeft());
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    reader.setPositionBits(-3);
    EXPECT_EQ(-3, reader.getPositionBits());
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    EXPECT_EQ(3, reader.byteAlign());
    EXPECT_EQ(0, reader.getPositionBits());
    EXPECT_EQ(0xFFFFu, reader.readBits(16));

    CBitReader empty;
    EXPECT_EQ(0, empty.getBitsLeft());
    EXPECT_THROW(empty.readBits(1), CEndOfStreamError);
    EXPECT_THROW(empty.init(nullptr, 4, CByteOrder::BigEndian, 0), CInvalidArgError);
    EXPECT_THROW(empty.init(bytes, -1, CByteOrder::BigEndian, 0), CInvalidArgError);
}

TEST(BitIO, WriterAlignmentAndBytes) {
    P<CBitWriter> writer = newObj<CBitWriter>(CByteOrder::BigEndian);
    EXPECT_EQ(0, writer->byteAlign(1));
    EXPECT_EQ(0u, writer->align(4));
    writer->writeBits(0, 5);
    EXPECT_FALSE(writer->isByteAligned());
    EXPECT_EQ(3, writer->byteAlign(1));
    EXPECT_TRUE(writer->isByteAligned());
    EXPECT_EQ(std::vector<unsigned char>{0x07}, dataOf(*writer));

    writer->clear();
    writer->writeBits(0x1F, 5);
    EXPECT_EQ(3, writer->byteAlign(0));
    EXPECT_EQ(std::vector<unsigned char>{0xF8}, dataOf(*writer));

    writer->clear();
    writer->writeBits(0x1F, 5);
    unsigned char const bytes[3] = {1, 2, 3};
    writer->writeBytes(bytes, 3);
    EXPECT_EQ((std::vector<unsigned char>{0xF8, 1, 2, 3}), dataOf(*writer));
    EXPECT_EQ(4, writer->getDataSize());

    writer->fill(1, 0x1AB);
    EXPECT_EQ(5, writer->getWritePositionBytes());
    EXPECT_EQ(3u, writer->align(4));
    EXPECT_EQ(8, writer->getDataSize());
    EXPECT_EQ((std::vector<unsigned char>{0xF8, 1, 2, 3, 0xAB, 0, 0, 0}), dataOf(*writer));
    EXPECT_EQ(0u, writer->align(4));
    EXPECT_THROW(writer->align(0), CInvalidArgError);

    writer->patchUInt32(4, 0x01020304);
    EXPECT_EQ((std::vector<unsigned char>{0xF8, 1, 2, 3, 1, 2, 3, 4}), dataOf(*writer));
    EXPECT_THROW(writer->patchUInt32(5, 0), CInvalidArgError);
    EXPECT_THROW(writer->writeBytes(bytes, -1), CInvalidArgError);
}

TEST(BitIO, WriterPositions) {
    P<CBitWriter> writer = newObj<CBitWriter>(CByteOrder::LittleEndian);
    writer->writeBits(3, 2);
    writer->skipBytes(2);
    // Closing the open byte counts; the skipped bytes do not yet.
    EXPECT_EQ(8, writer->getDataSizeBits());
    EXPECT_EQ(3, writer->getWritePositionBytes());
    writer->writeBits(1, 1);
    EXPECT_EQ(25, writer->getDataSizeBits());
    EXPECT_EQ((std::vector<unsigned char>{0x03, 0, 0, 0x01}), dataOf(*writer));

    writer->setWritePositionBits(12);
    EXPECT_EQ(12, writer->getWritePositionBits());
    EXPECT_FALSE(writer->isByteAligned());
    EXPECT_EQ(1, writer->getWritePositionBytes());
    writer->writeBits(0xF, 4);
    EXPECT_EQ((std::vector<unsigned char>{0x03, 0xF0, 0, 0x01}), dataOf(*writer));
    writer->setWritePositionBits(16);
    EXPECT_EQ(16, writer->getWritePositionBits());
    EXPECT_TRUE(writer->isByteAligned());
    writer->setWritePositionBytes(0);
    EXPECT_EQ(0, writer->getWritePositionBits());
    EXPECT_EQ(25, writer->getDataSizeBits());
    EXPECT_THROW(writer->setWritePositionBytes(-1), CInvalidArgError);
    EXPECT_THROW(writer->setWritePositionBits(-1), CInvalidArgError);
}

TEST(BitIO, WriterGrowth) {
    P<CBitWriter> writer = newObj<CBitWriter>(CByteOrder::LittleEndian, 4);
    writer->writeBits(1, 1);
    EXPECT_EQ(4, writer->getMemoryBlock().getAllocatedBytes());
    writer->clear();
    for (int byte = 0; byte < 5; ++byte) {
        for (int bit = 0; bit < 8; ++bit) writer->writeBits((byte + 1) >> (bit % 2), 1);
        EXPECT_EQ(byte < 4 ? 4 : 8, writer->getMemoryBlock().getAllocatedBytes()) << byte;
    }
    std::vector<unsigned char> expected;
    for (int byte = 0; byte < 5; ++byte) {
        unsigned char value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            value = static_cast<unsigned char>(value | ((((byte + 1) >> (bit % 2)) & 1) << bit));
        }
        expected.push_back(value);
    }
    EXPECT_EQ(expected, dataOf(*writer));

    // A default writer allocates one growth step at its first bit.
    P<CBitWriter> big = newObj<CBitWriter>(CByteOrder::BigEndian);
    big->writeBits(1, 1);
    EXPECT_EQ(8192, big->getMemoryBlock().getAllocatedBytes());
    EXPECT_THROW(newObj<CBitWriter>(CByteOrder::BigEndian, 0), CInvalidArgError);
}

TEST(BitIO, WriterStaysInsideItsBuffer) {
    // Positions moved beyond the allocation: every byte written lies in the buffer
    // (the sanitizers watch), and the bytes passed over read as zeros.
    P<CBitWriter> writer = newObj<CBitWriter>(CByteOrder::LittleEndian, 4);
    writer->writeBits(0xFF, 8);
    writer->skipBytes(10);
    writer->writeBits(0xAB, 8);
    EXPECT_EQ(12, writer->getDataSize());
    EXPECT_LE(12, writer->getMemoryBlock().getAllocatedBytes());
    std::vector<unsigned char> expected(12, 0);
    expected[0] = 0xFF;
    expected[11] = 0xAB;
    EXPECT_EQ(expected, dataOf(*writer));

    writer->setWritePositionBits(30 * 8 + 4);
    writer->writeBits(0xF, 4);
    EXPECT_EQ(31, writer->getDataSize());
    EXPECT_EQ(0xF0, dataOf(*writer)[30]);

    writer->setWritePositionBytes(40);
    writer->writeBits(0, 0);
    EXPECT_EQ(40, writer->getDataSize());
    EXPECT_LE(40, writer->getMemoryBlock().getAllocatedBytes());
    EXPECT_EQ(0, dataOf(*writer)[39]);

    writer->skipBytes(20);
    unsigned char const two[2] = {7, 8};
    writer->writeBytes(two, 2);
    EXPECT_EQ(62, writer->getDataSize());
    EXPECT_EQ(8, dataOf(*writer)[61]);
    writer->skipBytes(5);
    writer->fill(3, 9);
    EXPECT_EQ(70, writer->getDataSize());
    EXPECT_EQ(0, dataOf(*writer)[66]);
    EXPECT_EQ(9, dataOf(*writer)[69]);

    // Positions that int bits cannot hold are refused.
    EXPECT_THROW(writer->setWritePositionBytes(INT32_MAX / 4), CInvalidArgError);
    EXPECT_THROW(writer->skipBytes(0xFFFFFFFFu), CInvalidArgError);
    EXPECT_THROW(writer->fill(0x7FFFFFFFu, 0), CInvalidArgError);
}

TEST(BitIO, EveryWidthFromEveryPosition) {
    // Fields of 1 to 64 bits from each bit of 24 bytes, in both orders, agree
    // with a reading bit by bit, up to the last bit of the data; a field that
    // does not fit throws and leaves the position where it was.
    unsigned char bytes[24];
    unsigned int seed = 99;
    for (unsigned char& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 23);
    }
    int const total = 8 * static_cast<int>(sizeof bytes);
    int failures = 0;
    for (CByteOrder::ByteOrder order : {CByteOrder::BigEndian, CByteOrder::LittleEndian}) {
        for (int start = 0; start < total && failures < 10; ++start) {
            for (int n = 1; n <= 64 && failures < 10; ++n) {
                CBitReader reader(bytes, sizeof bytes, order, start);
                if (start + n > total) {
                    EXPECT_THROW(reader.readBits64(n), CEndOfStreamError) << order << " " << start << " " << n;
                    EXPECT_EQ(start, reader.getPositionBits());
                    continue;
                }
                unsigned long long expected = 0;
                for (int k = 0; k < n; ++k) {
                    int const at = start + k;
                    if (order == CByteOrder::BigEndian) {
                        expected = (expected << 1) | ((bytes[at / 8] >> (7 - at % 8)) & 1u);
                    } else {
                        expected |= static_cast<unsigned long long>((bytes[at / 8] >> (at % 8)) & 1u) << k;
                    }
                }
                unsigned long long const read = reader.readBits64(n);
                if (read != expected || reader.getPositionBits() != start + n) {
                    ++failures;
                    ADD_FAILURE() << "order " << order << " from " << start << ", " << n << " bits: " << std::hex
                                  << read << " instead of " << expected;
                }
                if (n <= 32) {
                    CBitReader narrow(bytes, sizeof bytes, order, start);
                    EXPECT_EQ(static_cast<unsigned int>(expected), narrow.readBits(n));
                }
            }
        }
    }
}
