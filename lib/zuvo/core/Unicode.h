// The framework's own Unicode 4.0 character database: a character type and
// simple case mappings for every code point below g_Unicode.m_nCharCount,
// independent of the C library and the locale.
#ifndef ZUVO_UNICODE_H
#define ZUVO_UNICODE_H

#include "zuvo/core/Object.h"

namespace miniuni {

// Character types and case mappings, unpacked from run-length packed tables.
//
// A type byte is (major class << 4) | minor class; 0 is unassigned.
// Case mappings are signed deltas added to the code point (0: maps to itself).
class ZUVO_API CUnicode {
public:
    CUnicode();
    CUnicode(int charCount, unsigned char const* typeIndexData, int typeIndexSize,
             unsigned char const* typePageData, int typePageSize, int typePageCount,
             unsigned char const* lowerIndexData, int lowerIndexSize,
             unsigned char const* upperIndexData, int upperIndexSize,
             unsigned char const* titleIndexData, int titleIndexSize,
             unsigned char const* mappingPageData, int mappingPageSize, int mappingPageCount);
    ~CUnicode();

    CUnicode(CUnicode const&) = delete;
    CUnicode& operator=(CUnicode const&) = delete;

    // Unpacks the tables; false (and not initialised) when the data is malformed.
    bool init(int charCount, unsigned char const* typeIndexData, int typeIndexSize,
              unsigned char const* typePageData, int typePageSize, int typePageCount,
              unsigned char const* lowerIndexData, int lowerIndexSize,
              unsigned char const* upperIndexData, int upperIndexSize,
              unsigned char const* titleIndexData, int titleIndexSize,
              unsigned char const* mappingPageData, int mappingPageSize, int mappingPageCount);
    void deinit();
    bool isInitialized() const { return m_nCharCount > 0; }

    // Blocks of 128 code points for types, 512 for mappings.
    static const int TypeBlockBits = 7;
    static const int MappingBlockBits = 9;

    // Read directly by the inline accessors; valid for 0 <= c < m_nCharCount.
    int m_nCharCount;
    unsigned char* m_pTypePages;
    unsigned char** m_pTypeIndex;
    short* m_pMappingPages;
    short** m_pLowerIndex;
    short** m_pUpperIndex;
    short** m_pTitleIndex;
};

// Unpacks a run-length packed stream of `count` values of `valueBytes` bytes
// each (most significant first). Returns a new[] array of count + 1 elements
// (the last one 0) that the caller owns, or null when the stream is malformed.
template <class T>
ZUVO_API T* unpackRLEData(unsigned char const* data, int size, int valueBytes, int count);

extern template ZUVO_API unsigned char* unpackRLEData<unsigned char>(unsigned char const*, int,
                                                                     int, int);
extern template ZUVO_API short* unpackRLEData<short>(unsigned char const*, int, int, int);

// The built-in tables (Unicode 4.0).
extern ZUVO_API int const g_nCharCount;
extern ZUVO_API unsigned char const g_aTypeIndexRLEData[];
extern ZUVO_API int const g_nTypeIndexRLEDataSize;
extern ZUVO_API unsigned char const g_aTypePageRLEData[];
extern ZUVO_API int const g_nTypePageRLEDataSize;
extern ZUVO_API int const g_nTypePageCount;
extern ZUVO_API unsigned char const g_aLowerIndexRLEData[];
extern ZUVO_API int const g_nLowerIndexRLEDataSize;
extern ZUVO_API unsigned char const g_aUpperIndexRLEData[];
extern ZUVO_API int const g_nUpperIndexRLEDataSize;
extern ZUVO_API unsigned char const g_aTitleIndexRLEData[];
extern ZUVO_API int const g_nTitleIndexRLEDataSize;
extern ZUVO_API unsigned char const g_aMappingPageRLEData[];
extern ZUVO_API int const g_nMappingPageRLEDataSize;
extern ZUVO_API int const g_nMappingPageCount;

// Filled from the built-in tables while the library is loaded.
extern ZUVO_API CUnicode g_Unicode;

} // namespace miniuni

namespace zuvo {

// Major classes of a character type (type >> 4).
enum CharClass {
    CharClassUnassigned = 0,
    CharClassLetter = 1,
    CharClassMark = 2,
    CharClassNumber = 3,
    CharClassPunctuation = 4,
    CharClassSymbol = 5,
    CharClassSeparator = 6,
    CharClassOther = 7,
};

// Type byte of c; 0 outside the table.
inline unsigned char getCharType(unsigned int c) {
    miniuni::CUnicode const& u = miniuni::g_Unicode;
    if (c >= static_cast<unsigned int>(u.m_nCharCount)) return 0;
    return u.m_pTypeIndex[c >> miniuni::CUnicode::TypeBlockBits][c & 127];
}

// Simple lower-case form of c; values outside the table are returned unchanged.
inline unsigned int charToLower(unsigned int c) {
    miniuni::CUnicode const& u = miniuni::g_Unicode;
    if (c >= static_cast<unsigned int>(u.m_nCharCount)) return c;
    return c + static_cast<unsigned int>(u.m_pLowerIndex[c >> miniuni::CUnicode::MappingBlockBits][c & 511]);
}

// Simple upper-case form of c; values outside the table are returned unchanged.
inline unsigned int charToUpper(unsigned int c) {
    miniuni::CUnicode const& u = miniuni::g_Unicode;
    if (c >= static_cast<unsigned int>(u.m_nCharCount)) return c;
    return c + static_cast<unsigned int>(u.m_pUpperIndex[c >> miniuni::CUnicode::MappingBlockBits][c & 511]);
}

} // namespace zuvo

#endif
