// Decoder of variable-width LZW codes as GIF images use them: a clear code and
// an end code above the largest literal value, code widths that grow up to a
// maximum, and a table that stops growing when it is full.
#ifndef ZUVO_LZWDECODER_H
#define ZUVO_LZWDECODER_H

#include "zuvo/io/BitIO.h"

namespace zuvo {

// The user points bitReader at its data and installs bitWriter before decode;
// every decoded value is written with the output width.
class ZUVO_API CLZWDecoder {
public:
    // maxCodeSize 1 to 16; maxValue the largest literal value (maxValue + 3 table
    // entries must fit); initialCodeSize < 1 derives the width from maxValue.
    // An explicit initialCodeSize counts codes as GIF does: when the first free
    // entry does not fit that width (GIF's minimum code size 1), the first code
    // at the start or after a clear code already widens the codes after it;
    // outputBits -1 writes each value with the bits that maxValue needs. Values
    // outside these limits throw CFileCorruptedError before anything is allocated.
    CLZWDecoder(int maxCodeSize, unsigned int maxValue, int initialCodeSize, int outputBits);
    ~CLZWDecoder();
    CLZWDecoder(CLZWDecoder const&) = delete;
    CLZWDecoder& operator=(CLZWDecoder const&) = delete;

    // Decodes the codes that lie wholly within the first byteLimit bytes of the
    // reader's data, up to an end code; returns the number of values written by
    // this call. The reader stays on the first bit of a code that did not fit.
    // A code beyond the table throws CFileCorruptedError.
    int decode(unsigned int byteLimit);

    unsigned int getClearCode() const { return clearCode; }
    unsigned int getEndCode() const { return endCode; }
    unsigned int getFirstFreeCode() const { return firstFreeCode; }
    unsigned int getNextCode() const { return nextCode; }
    int getCodeSize() const { return codeSize; }
    int getValueBits() const { return valueBits; }
    int getOutputBits() const { return outputBits; }
    // Whether a decode call has met the end code; decoding after it reads on
    // as if the data went on.
    bool hasReadEndCode() const { return endCodeRead; }

private:
    void addString(unsigned int entry);
    void widenForNextCode();
    void writeDecoded(unsigned int code);

    static const unsigned int None = 0xffffffffu;

    unsigned int* table;
    unsigned int* lengths;  // the number of values of each entry's string
    unsigned int nextCode;
    unsigned int tableSize;
    int maxCodeSize;
    int valueBits;
    unsigned int valueMask;
    int initialCodeSize;
    unsigned int firstFreeCode;
    unsigned int clearCode;
    unsigned int endCode;
    int outputCount;
    unsigned int firstValue;
    unsigned int codeMask;
    unsigned int previousCode;

public:
    P<CBitWriter> bitWriter;

private:
    int outputBits;

public:
    CBitReader bitReader;

private:
    int codeSize;
    bool endCodeRead;
    bool explicitInitialCodeSize;
};

} // namespace zuvo

#endif
