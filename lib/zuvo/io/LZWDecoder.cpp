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
    : table(nullptr), nextCode(0), tableSize(0), maxCodeSize(maxCodeSize_), valueBits(0), valueMask(0),
      initialCodeSize(0), firstFreeCode(0), clearCode(0), endCode(0), outputCount(0), firstValue(None), codeMask(0),
      previousCode(None), bitWriter(nullptr), outputBits(0), bitReader(nullptr, 0, CByteOrder::LittleEndian, 0),
      codeSize(0), endCodeRead(false), explicitInitialCodeSize(false) {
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

    // The table, followed by room for the values of one string (no string is
    // longer than the table has entries).
    table = new unsigned int[2 * static_cast<size_t>(tableSize)];
    for (unsigned int c = 0; c < firstFreeCode; ++c) table[c] = c;
}

CLZWDecoder::~CLZWDecoder() {
    delete[] table;
}

void CLZWDecoder::addString(unsigned int entry) {
    if (nextCode == tableSize) return;
    table[nextCode] = entry;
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
// back into the room behind the table (each prefix code is below the code that
// names it, so the chain ends within tableSize steps), then written in one go.
void CLZWDecoder::writeDecoded(unsigned int code) {
    unsigned int* const end = table + 2 * static_cast<size_t>(tableSize);
    unsigned int* first = end;
    for (;;) {
        unsigned int entry = table[code];
        *--first = entry & valueMask;
        unsigned int prefix = entry >> valueBits;
        if (prefix == 0) break;
        code = prefix - 1;
    }
    if (firstValue == None) firstValue = *first;
    int count = static_cast<int>(end - first);
    bitWriter->writeValues(first, count, outputBits);
    outputCount += count;
}

int CLZWDecoder::decode(unsigned int byteLimit) {
    if (!bitWriter) throw CInvalidObjectStateError(String("no bit writer"), nullptr, &typeid(CLZWDecoder));
    outputCount = 0;
    for (;;) {
        long long end = (bitReader.getPositionBits() + codeSize + 7) / 8;
        if (end > static_cast<long long>(byteLimit)) return outputCount;
        unsigned int code = bitReader.readBits(codeSize);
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
