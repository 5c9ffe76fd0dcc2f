#include "zuvo/io/LZWDecoder.h"

#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

// Position of the highest set bit plus 1; 1 for 0.
int bitsFor(unsigned int value) {
    int bits = 1;
    while (bits < 32 && (value >> bits) != 0) ++bits;
    return bits;
}

} // namespace

CLZWDecoder::CLZWDecoder(int maxCodeSize_, unsigned int maxValue, int initialCodeSize_, int outputBits_)
    : table(nullptr), lengths(nullptr), nextCode(0), tableSize(0), maxCodeSize(maxCodeSize_), valueBits(0),
      valueMask(0), initialCodeSize(0), firstFreeCode(0), clearCode(0), endCode(0), outputCount(0), firstValue(None),
      codeMask(0), previousCode(None), bitWriter(nullptr), outputBits(0),
      bitReader(nullptr, 0, CByteOrder::LittleEndian, 0), codeSize(0), endCodeRead(false),
      explicitInitialCodeSize(false) {
    // The parameters come from image files: refuse what the table cannot hold.
    if (maxCodeSize < 1 || maxCodeSize > 16) throw CFileCorruptedError();
    unsigned long long size = 1ull << maxCodeSize;
    if (static_cast<unsigned long long>(maxValue) + 3 > size) throw CFileCorruptedError();
    tableSize = static_cast<unsigned int>(size);

    valueBits = bitsFor(maxValue);
    valueMask = (1u << valueBits) - 1;
    clearCode = maxValue + 1;
    endCode = maxValue + 2;
    firstFreeCode = maxValue + 3;

    if (initialCodeSize_ >= 1) {
        initialCodeSize = initialCodeSize_;
        explicitInitialCodeSize = true;
    } else {
        initialCodeSize = valueBits < 2 ? 2 : valueBits;
        if (endCode >= (1u << valueBits) + 1) initialCodeSize += 1;
    }
    if (initialCodeSize > maxCodeSize) throw CFileCorruptedError();
    outputBits = outputBits_ == -1 ? valueBits : outputBits_;

    codeSize = initialCodeSize;
    codeMask = (1u << codeSize) - 1;
    nextCode = firstFreeCode;
    previousCode = None;

    // The table, room for the values of one string (no string is longer than
    // the table has entries) and the strings' lengths.
    table = new unsigned int[3 * static_cast<size_t>(tableSize)];
    lengths = table + 2 * static_cast<size_t>(tableSize);
    for (unsigned int c = 0; c < firstFreeCode; ++c) {
        table[c] = c;
        lengths[c] = 1;
    }
}

CLZWDecoder::~CLZWDecoder() {
    delete[] table;
}

void CLZWDecoder::addString(unsigned int entry) {
    if (nextCode == tableSize) return;
    table[nextCode] = entry;
    lengths[nextCode] = lengths[(entry >> valueBits) - 1] + 1;
    ++nextCode;
    widenForNextCode();
}

// One bit more once the next free entry no longer fits the width.
void CLZWDecoder::widenForNextCode() {
    if (nextCode > codeMask && codeSize < maxCodeSize) {
        ++codeSize;
        codeMask = codeMask * 2 + 1;
    }
}

// Writes the string of the code first value first. Its prefix chain is walked
// back (each prefix code is below the code that names it, so the chain ends
// within tableSize steps): 8-bit values straight into the writer's buffer
// when they fit there, others into the room behind the table and then to the
// writer in one go.
void CLZWDecoder::writeDecoded(unsigned int code) {
    // Locals, as the byte stores below might otherwise alias the members.
    unsigned int const* const entries = table;
    unsigned int const mask = valueMask;
    int const shift = valueBits;
    int const count = static_cast<int>(lengths[code]);
    unsigned char* const room = outputBits == 8 ? bitWriter->byteRoom(count) : nullptr;
    unsigned int entry = 0;
    if (room) {
        for (int i = count - 1;; --i) {
            entry = entries[code];
            room[i] = static_cast<unsigned char>(entry & mask);
            if (i == 0) break;
            code = (entry >> shift) - 1;
        }
        bitWriter->bytesWritten(count);
    } else {
        unsigned int* const first = table + static_cast<size_t>(tableSize);
        for (int i = count - 1;; --i) {
            entry = entries[code];
            first[i] = entry & mask;
            if (i == 0) break;
            code = (entry >> shift) - 1;
        }
        bitWriter->writeValues(first, count, outputBits);
    }
    if (firstValue == None) firstValue = entry & mask;
    outputCount += count;
}

namespace {

// Keeps the reader's position in step with the decoding loop's, however the
// loop ends.
struct CPositionSync {
    CBitReader& reader;
    long long const& bits;
    bool active;
    ~CPositionSync() {
        if (active) reader.setPositionBits(bits);
    }
};

} // namespace

int CLZWDecoder::decode(unsigned int byteLimit) {
    if (!bitWriter) throw CInvalidObjectStateError(String("no bit writer"), nullptr, &typeid(CLZWDecoder));
    outputCount = 0;
    // Little-endian codes from a position inside or after the data are read
    // here from the data (codes have at most 16 bits, so one 64-bit load or a
    // few bytes near the end give a code); others through the reader.
    long long position = bitReader.getPositionBits();
    bool const direct = bitReader.m_order == CByteOrder::LittleEndian && position >= 0;
    CPositionSync sync{bitReader, position, direct};
    unsigned char const* const data = bitReader.m_data;
    long long const dataBytes = bitReader.m_size;
    long long const limitBits = static_cast<long long>(byteLimit) * 8;
    for (;;) {
        unsigned int code;
        if (direct) {
            long long const end = position + codeSize;
            if (end > limitBits) return outputCount;
            if (end > dataBytes * 8) throw CEndOfStreamError();
            long long const byte = position >> 3;
            unsigned long long word = 0;
            if (byte + 8 <= dataBytes) {
                word = bitReader.loadWord(data + byte);
            } else {
                for (int i = 0; byte + i < dataBytes; ++i) {
                    word |= static_cast<unsigned long long>(data[byte + i]) << (8 * i);
                }
            }
            code = static_cast<unsigned int>(word >> (position & 7)) & codeMask;
            position = end;
        } else {
            long long end = (bitReader.getPositionBits() + codeSize + 7) / 8;
            if (end > static_cast<long long>(byteLimit)) return outputCount;
            code = bitReader.readBits(codeSize);
        }
        if (code == endCode) {
            endCodeRead = true;
            return outputCount;
        }
        if (code == clearCode) {
            nextCode = firstFreeCode;
            codeSize = initialCodeSize;
            codeMask = (1u << codeSize) - 1;
            previousCode = None;
            continue;
        }
        if (code < nextCode) {
            firstValue = None;
            writeDecoded(code);
            if (previousCode != None) {
                addString(((previousCode + 1) << valueBits) | firstValue);
            } else if (explicitInitialCodeSize) {
                widenForNextCode();
            }
            previousCode = code;
        } else if (code == nextCode && previousCode != None && nextCode < tableSize) {
            addString(((previousCode + 1) << valueBits) | firstValue);
            writeDecoded(code);
            previousCode = code;
        } else {
            throw CFileCorruptedError();
        }
    }
}

} // namespace zuvo
