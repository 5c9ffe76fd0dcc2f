#include "zuvo/core/Unicode.h"

#include <climits>
#include <cstddef>

namespace miniuni {

// ---------------------------------------------------------------- run-length packing

template <class T>
T* unpackRLEData(unsigned char const* data, int size, int valueBytes, int count) {
    if (count < 0 || valueBytes < 1 || valueBytes > static_cast<int>(sizeof(unsigned int)))
        return nullptr;
    if (size > 0 && !data) return nullptr;
    if (size < 1 && count != 0) return nullptr;
    if (size > 0 && count == 0) return nullptr;

    T* out = new T[static_cast<size_t>(count) + 1]();
    int written = 0;
    int pos = 0;
    while (pos < size) {
        unsigned int b = data[pos];
        int run = 1;
        if (b >= 0xC0) {
            run = static_cast<int>(b & 0x3F) + 1;
            ++pos;
        } else if (b >= 0x80) {
            if (pos + 1 >= size) break;
            run = static_cast<int>(((b & 0x3F) << 8) | data[pos + 1]) + 65;
            pos += 2;
        }
        if (size - pos < valueBytes || run > count - written) {
            delete[] out;
            return nullptr;
        }
        unsigned int value = 0;
        for (int i = 0; i < valueBytes; ++i) value = (value << 8) | data[pos++];
        T const v = static_cast<T>(value);
        for (int i = 0; i < run; ++i) out[written++] = v;
    }
    if (pos < size || written != count) {
        delete[] out;
        return nullptr;
    }
    return out;
}

template ZUVO_API unsigned char* unpackRLEData<unsigned char>(unsigned char const*, int, int, int);
template ZUVO_API short* unpackRLEData<short>(unsigned char const*, int, int, int);

// ---------------------------------------------------------------- CUnicode

namespace {

// Points each index entry at its page; false when an entry names no page.
template <class T>
bool buildIndex(T** index, unsigned char const* pageNumbers, int entries, T* pages, int pageCount,
                int pageSize) {
    for (int i = 0; i < entries; ++i) {
        int const page = pageNumbers[i];
        if (page >= pageCount) return false;
        index[i] = pages + static_cast<ptrdiff_t>(page) * pageSize;
    }
    return true;
}

} // namespace

CUnicode::CUnicode()
    : m_nCharCount(0), m_pTypePages(nullptr), m_pTypeIndex(nullptr), m_pMappingPages(nullptr),
      m_pLowerIndex(nullptr), m_pUpperIndex(nullptr), m_pTitleIndex(nullptr) {}

CUnicode::CUnicode(int charCount, unsigned char const* typeIndexData, int typeIndexSize,
                   unsigned char const* typePageData, int typePageSize, int typePageCount,
                   unsigned char const* lowerIndexData, int lowerIndexSize,
                   unsigned char const* upperIndexData, int upperIndexSize,
                   unsigned char const* titleIndexData, int titleIndexSize,
                   unsigned char const* mappingPageData, int mappingPageSize, int mappingPageCount)
    : CUnicode() {
    init(charCount, typeIndexData, typeIndexSize, typePageData, typePageSize, typePageCount,
         lowerIndexData, lowerIndexSize, upperIndexData, upperIndexSize, titleIndexData,
         titleIndexSize, mappingPageData, mappingPageSize, mappingPageCount);
}

CUnicode::~CUnicode() { deinit(); }

void CUnicode::deinit() {
    // The count goes first so that readers see an empty table before the pages go.
    m_nCharCount = 0;
    delete[] m_pTypeIndex;
    delete[] m_pLowerIndex;
    delete[] m_pUpperIndex;
    delete[] m_pTitleIndex;
    delete[] m_pTypePages;
    delete[] m_pMappingPages;
    m_pTypeIndex = nullptr;
    m_pLowerIndex = m_pUpperIndex = m_pTitleIndex = nullptr;
    m_pTypePages = nullptr;
    m_pMappingPages = nullptr;
}

bool CUnicode::init(int charCount, unsigned char const* typeIndexData, int typeIndexSize,
                    unsigned char const* typePageData, int typePageSize, int typePageCount,
                    unsigned char const* lowerIndexData, int lowerIndexSize,
                    unsigned char const* upperIndexData, int upperIndexSize,
                    unsigned char const* titleIndexData, int titleIndexSize,
                    unsigned char const* mappingPageData, int mappingPageSize,
                    int mappingPageCount) {
    deinit();

    int const typeBlock = 1 << TypeBlockBits;
    int const mappingBlock = 1 << MappingBlockBits;
    if (charCount <= 0 || charCount > INT_MAX - mappingBlock) return false;
    if (typePageCount < 0 || typePageCount > INT_MAX / typeBlock) return false;
    if (mappingPageCount < 0 || mappingPageCount > INT_MAX / mappingBlock) return false;

    int const typeEntries = (charCount + typeBlock - 1) / typeBlock;
    int const mappingEntries = (charCount + mappingBlock - 1) / mappingBlock;

    unsigned char* typePages =
        unpackRLEData<unsigned char>(typePageData, typePageSize, 1, typePageCount * typeBlock);
    short* mappingPages =
        unpackRLEData<short>(mappingPageData, mappingPageSize, 2, mappingPageCount * mappingBlock);
    unsigned char* typeIndex =
        unpackRLEData<unsigned char>(typeIndexData, typeIndexSize, 1, typeEntries);
    unsigned char* lowerIndex =
        unpackRLEData<unsigned char>(lowerIndexData, lowerIndexSize, 1, mappingEntries);
    unsigned char* upperIndex =
        unpackRLEData<unsigned char>(upperIndexData, upperIndexSize, 1, mappingEntries);
    unsigned char* titleIndex =
        unpackRLEData<unsigned char>(titleIndexData, titleIndexSize, 1, mappingEntries);

    bool ok = typePages && mappingPages && typeIndex && lowerIndex && upperIndex && titleIndex;
    if (ok) {
        m_pTypePages = typePages;
        m_pMappingPages = mappingPages;
        typePages = nullptr;
        mappingPages = nullptr;

        m_pTypeIndex = new unsigned char*[typeEntries];
        ok = buildIndex(m_pTypeIndex, typeIndex, typeEntries, m_pTypePages, typePageCount, typeBlock);

        // Deltas are 15-bit two's complement: bit 14 is the sign.
        int const mappingValues = mappingPageCount * mappingBlock;
        for (int i = 0; i < mappingValues; ++i) {
            int v = m_pMappingPages[i] & 0x7FFF;
            if (v & 0x4000) v -= 0x8000;
            m_pMappingPages[i] = static_cast<short>(v);
        }

        m_pLowerIndex = new short*[mappingEntries];
        m_pUpperIndex = new short*[mappingEntries];
        m_pTitleIndex = new short*[mappingEntries];
        ok = ok &&
             buildIndex(m_pLowerIndex, lowerIndex, mappingEntries, m_pMappingPages, mappingPageCount,
                        mappingBlock) &&
             buildIndex(m_pUpperIndex, upperIndex, mappingEntries, m_pMappingPages, mappingPageCount,
                        mappingBlock) &&
             buildIndex(m_pTitleIndex, titleIndex, mappingEntries, m_pMappingPages, mappingPageCount,
                        mappingBlock);
    }

    delete[] typePages;
    delete[] mappingPages;
    delete[] typeIndex;
    delete[] lowerIndex;
    delete[] upperIndex;
    delete[] titleIndex;

    if (!ok) {
        deinit();
        return false;
    }
    m_nCharCount = charCount;
    return true;
}

// Built before any other object of the library so that strings made during
// static initialisation already map case.
__attribute__((init_priority(101))) CUnicode g_Unicode(
    g_nCharCount, g_aTypeIndexRLEData, g_nTypeIndexRLEDataSize, g_aTypePageRLEData,
    g_nTypePageRLEDataSize, g_nTypePageCount, g_aLowerIndexRLEData, g_nLowerIndexRLEDataSize,
    g_aUpperIndexRLEData, g_nUpperIndexRLEDataSize, g_aTitleIndexRLEData, g_nTitleIndexRLEDataSize,
    g_aMappingPageRLEData, g_nMappingPageRLEDataSize, g_nMappingPageCount);

} // namespace miniuni
