/*
 * Tests the packed Unicode tables, the code that unpacks them and the lookups that read them. A
 * CUnicode object holds indexes whose entries point to pages: the high bits of a code point pick
 * the page and the low bits the entry, with 128 entries to a type page and 512 to a mapping page.
 * Case entries are signed differences to add to the code point, not code points. The tests read
 * the built-in g_Unicode, unpack its streams again by hand, and fill objects of their own from
 * small tables, good and broken.
 */
#include "zuvo/core/Unicode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zuvo;
using miniuni::CUnicode;
using miniuni::g_Unicode;
using miniuni::unpackRLEData;

namespace {

// Expected results are whole code points, so a row with three equal numbers means that the
// character has no case mapping.
struct Mapping {
    unsigned int c;
    unsigned int lower;
    unsigned int upper;
};

// Reads the raw difference without a range check, so c must lie below m_nCharCount. The mask 511
// fits a shift of 9 and has to change together with MappingBlockBits.
short titleDelta(unsigned int c) {
    return g_Unicode.m_pTitleIndex[c >> CUnicode::MappingBlockBits][c & 511];
}

// Copies count + 1 elements because the unpacked array ends with an extra zero. An empty vector
// therefore means that the data was refused, while a good stream of no values gives one element.
template <class T> std::vector<T> unpacked(std::vector<unsigned char> const& data, int valueBytes, int count) {
    std::unique_ptr<T[]> p(unpackRLEData<T>(data.data(), static_cast<int>(data.size()), valueBytes, count));
    if (!p) return {};
    return std::vector<T>(p.get(), p.get() + count + 1);
}

} // namespace

TEST(Unicode, GlobalTableIsLoaded) {
    EXPECT_TRUE(g_Unicode.isInitialized());
    // 195102 is 0x2FA1E, so the last code point inside the table is 0x2FA1D.
    EXPECT_EQ(195102, g_Unicode.m_nCharCount);
    EXPECT_EQ(0x2FA1E, miniuni::g_nCharCount);
}

TEST(Unicode, CaseMappings) {
    // Lower and upper are not inverse: 0x3C2 goes up to 0x3A3, which goes down to 0x3C3. The
    // title-case letter 0x1C5 differs from both of its mappings, 0x1C6 and 0x1C4.
    static const Mapping cases[] = {
        {0x41, 0x61, 0x41},       {0x61, 0x61, 0x41},       {0xC0, 0xE0, 0xC0},
        {0xFF, 0xFF, 0x178},      {0x130, 0x69, 0x130},     {0x131, 0x131, 0x49},
        {0x2126, 0x3C9, 0x2126},  {0x10400, 0x10428, 0x10400}, {0x10428, 0x10428, 0x10400},
        {0x1C5, 0x1C6, 0x1C4},    {0xDF, 0xDF, 0xDF},       {0xB5, 0xB5, 0x39C},
        {0x3A3, 0x3C3, 0x3A3},    {0x3C2, 0x3C2, 0x3A3},    {0x2160, 0x2170, 0x2160},
        {0x24D0, 0x24D0, 0x24B6}, {0xFF21, 0xFF41, 0xFF21}, {0x30, 0x30, 0x30},
        // Not in Unicode 4.0: no mapping yet.
        {0x1E9E, 0x1E9E, 0x1E9E}, {0x250, 0x250, 0x250},    {0x180, 0x180, 0x180},
        {0x2C00, 0x2C00, 0x2C00}, {0x10D0, 0x10D0, 0x10D0},
        // Outside the table.
        {0x2FA1E, 0x2FA1E, 0x2FA1E}, {0xE0041, 0xE0041, 0xE0041}, {0x110000, 0x110000, 0x110000},
        {0x80000000u, 0x80000000u, 0x80000000u}, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (Mapping const& m : cases) {
        EXPECT_EQ(m.lower, charToLower(m.c)) << std::hex << m.c;
        EXPECT_EQ(m.upper, charToUpper(m.c)) << std::hex << m.c;
    }
}

// Reads the differences directly: 0x1C4 + 1 and 0x1C6 - 1 both lead to 0x1C5, which itself has 0,
// and 0x61 - 32 gives 0x41.
TEST(Unicode, TitleCaseTableIsHeld) {
    EXPECT_EQ(0, titleDelta(0x1C5));
    EXPECT_EQ(1, titleDelta(0x1C4));
    EXPECT_EQ(-1, titleDelta(0x1C6));
    EXPECT_EQ(-32, titleDelta(0x61));
}

TEST(Unicode, CharacterTypes) {
    // Related characters share the high four bits of the type: the letters 0x41, 0x61 and 0x2B9
    // give 0x11, 0x12 and 0x14. Type 0x00 is the answer both for unassigned code points and for
    // those outside the table.
    static const struct {
        unsigned int c;
        unsigned char type;
    } cases[] = {
        {0x41, 0x11},    {0x61, 0x12},    {0x30, 0x31},    {0x20, 0x61},    {0x00, 0x71},
        {0xAD, 0x72},    {0x2028, 0x62},  {0x2029, 0x63},  {0x2B9, 0x14},   {0x2160, 0x30},
        {0xB2, 0x30},    {0x1C5, 0x13},   {0x300, 0x21},   {0x903, 0x22},   {0x20DD, 0x23},
        {0x5F, 0x41},    {0x2D, 0x42},    {0x28, 0x43},    {0x29, 0x44},    {0xAB, 0x45},
        {0xBB, 0x46},    {0x21, 0x40},    {0x2B, 0x51},    {0x24, 0x52},    {0x5E, 0x53},
        {0xA9, 0x50},    {0x378, 0x00},
        // A category that changed after 4.0 (Lo since 6.1).
        {0xAA, 0x12},
        // First/Last ranges carry their type only at the endpoints.
        {0x3400, 0x10},  {0x3401, 0x00},  {0x4DB5, 0x10},  {0x4E00, 0x10},  {0x4E01, 0x00},
        {0x9FA5, 0x10},  {0xAC00, 0x10},  {0xAC01, 0x00},  {0xD7A3, 0x10},  {0xD800, 0x73},
        {0xD801, 0x00},  {0xDB7F, 0x73},  {0xDB80, 0x73},  {0xDFFF, 0x73},  {0xE000, 0x74},
        {0xE001, 0x00},  {0xF8FF, 0x74},  {0x20000, 0x10}, {0x20001, 0x00}, {0x2A6D6, 0x10},
        {0x2FA1D, 0x10},
        // Not in Unicode 4.0.
        {0x1E9E, 0x00},  {0x237, 0x00},   {0x9FA6, 0x00},
        // Outside the table.
        {0x2FA1E, 0x00}, {0xE0001, 0x00}, {0x10FFFD, 0x00}, {0xFFFFFFFFu, 0x00},
    };
    for (auto const& t : cases) EXPECT_EQ(t.type, getCharType(t.c)) << std::hex << t.c;
}

// Pins the sizes of the built-in data, so these numbers have to be updated whenever the tables are
// generated anew.
TEST(Unicode, PackedTableSizes) {
    EXPECT_EQ(186, miniuni::g_nTypeIndexRLEDataSize);
    EXPECT_EQ(3148, miniuni::g_nTypePageRLEDataSize);
    EXPECT_EQ(119, miniuni::g_nTypePageCount);
    EXPECT_EQ(20, miniuni::g_nLowerIndexRLEDataSize);
    EXPECT_EQ(20, miniuni::g_nUpperIndexRLEDataSize);
    EXPECT_EQ(20, miniuni::g_nTitleIndexRLEDataSize);
    EXPECT_EQ(3935, miniuni::g_nMappingPageRLEDataSize);
    EXPECT_EQ(18, miniuni::g_nMappingPageCount);
}

TEST(Unicode, PackedTablesHoldExactlyTheirPages) {
    // Every stream unpacks to exactly its page or entry count, and every page is used.
    struct Stream {
        unsigned char const* data;
        int size;
        // Bytes that one value takes in the stream, independent of the element type it is unpacked
        // into.
        int valueBytes;
        // Number of values expected, without the extra zero at the end.
        int count;
    };
    int const typePages = miniuni::g_nTypePageCount;
    int const mappingPages = miniuni::g_nMappingPageCount;
    // The index lengths are the table size divided by the page size, rounded up: 195102 / 128
    // gives 1525 and 195102 / 512 gives 382.
    Stream const streams[] = {
        {miniuni::g_aTypeIndexRLEData, miniuni::g_nTypeIndexRLEDataSize, 1, 1525},
        {miniuni::g_aTypePageRLEData, miniuni::g_nTypePageRLEDataSize, 1, typePages * 128},
        {miniuni::g_aLowerIndexRLEData, miniuni::g_nLowerIndexRLEDataSize, 1, 382},
        {miniuni::g_aUpperIndexRLEData, miniuni::g_nUpperIndexRLEDataSize, 1, 382},
        {miniuni::g_aTitleIndexRLEData, miniuni::g_nTitleIndexRLEDataSize, 1, 382},
        {miniuni::g_aMappingPageRLEData, miniuni::g_nMappingPageRLEDataSize, 2, mappingPages * 512},
    };
    for (Stream const& s : streams) {
        // The count has to match exactly. One less leaves a value over and one more runs out of
        // data, and both must give null instead of a shortened or padded array.
        std::unique_ptr<short[]> fewer(unpackRLEData<short>(s.data, s.size, s.valueBytes, s.count - 1));
        std::unique_ptr<short[]> more(unpackRLEData<short>(s.data, s.size, s.valueBytes, s.count + 1));
        std::unique_ptr<short[]> exact(unpackRLEData<short>(s.data, s.size, s.valueBytes, s.count));
        EXPECT_FALSE(fewer);
        EXPECT_FALSE(more);
        EXPECT_TRUE(exact);
    }
    std::vector<bool> typeUsed(typePages), mappingUsed(mappingPages);
    std::unique_ptr<unsigned char[]> typeIndex(
        unpackRLEData<unsigned char>(miniuni::g_aTypeIndexRLEData, miniuni::g_nTypeIndexRLEDataSize, 1, 1525));
    ASSERT_TRUE(typeIndex);
    for (int i = 0; i < 1525; ++i) {
        // Checked before the flag is set, since a page number beyond the count would write outside
        // the vector.
        ASSERT_LT(typeIndex[i], typePages);
        typeUsed[typeIndex[i]] = true;
    }
    // The lower, upper and title indexes draw on one common set of mapping pages, so a page counts
    // as used when at least one of the three names it.
    for (Stream const& s : {streams[2], streams[3], streams[4]}) {
        std::unique_ptr<unsigned char[]> index(unpackRLEData<unsigned char>(s.data, s.size, 1, 382));
        ASSERT_TRUE(index);
        for (int i = 0; i < 382; ++i) {
            ASSERT_LT(index[i], mappingPages);
            mappingUsed[index[i]] = true;
        }
    }
    EXPECT_EQ(std::vector<bool>(typePages, true), typeUsed);
    EXPECT_EQ(std::vector<bool>(mappingPages, true), mappingUsed);
}

TEST(Unicode, UnpackRLEData) {
    // In a header from 0xC0 up, the low six bits hold the run length minus one: 0xC3 stands for 3
    // + 1 = 4 copies of the byte that follows.
    EXPECT_EQ((std::vector<unsigned char>{5, 5, 5, 5, 0}), unpacked<unsigned char>({0xC3, 0x05}, 1, 4));
    EXPECT_TRUE(unpacked<unsigned char>({0xC3, 0x05}, 1, 3).empty());
    EXPECT_TRUE(unpacked<unsigned char>({0xC3, 0x05}, 1, 5).empty());

    std::vector<unsigned char> sevens(129, 7);
    sevens.push_back(0);
    // A header from 0x80 to 0xBF takes a second byte, and the 14 low bits count from 65, just
    // after the longest short run of 64. Here 0x0040 is 64, and 64 + 65 = 129.
    EXPECT_EQ(sevens, unpacked<unsigned char>({0x80, 0x40, 0x07}, 1, 129));
    // The longest run: 16448 values from a two-byte header 0xBF 0xFF.
    std::vector<unsigned char> longest = unpacked<unsigned char>({0xBF, 0xFF, 0x02}, 1, 16448);
    // The 14 bits of 0xBF 0xFF are 16383, and 16383 + 65 = 16448 values, plus the zero at the end.
    ASSERT_EQ(16449u, longest.size());
    EXPECT_EQ(2, longest[16447]);
    EXPECT_EQ(0, longest[16448]);

    // A value below 0x80 stands alone; 0xC0 marks a single value from 0x80 up.
    EXPECT_EQ((std::vector<unsigned char>{0x7F, 0x80, 0x01, 0x01, 0}),
              unpacked<unsigned char>({0x7F, 0xC0, 0x80, 0xC1, 0x01}, 1, 4));
    // Two-byte values have the high byte first. 0x01 0x02 needs no header because its first byte
    // is below 0x80, while 0x80 0x00 needs 0xC0 in front and becomes -32768 as a short.
    EXPECT_EQ((std::vector<short>{0x1234, 0x1234, 0x0102, -32768, 0}),
              unpacked<short>({0xC1, 0x12, 0x34, 0x01, 0x02, 0xC0, 0x80, 0x00}, 2, 4));

    static const struct {
        std::vector<unsigned char> data;
        int valueBytes;
        int count;
    } malformed[] = {
        {{0x85}, 1, 1},              // two-byte header cut short
        {{0xC0}, 1, 1},              // value missing
        {{0x12}, 2, 1},              // value cut short
        {{0xC1, 0x12}, 2, 2},        // value cut short after a header
        {{0x01, 0x02}, 1, 1},        // bytes left over
        {{0x01}, 1, 0},              // nothing expected
        {{0x01}, 1, -1},             // negative count
        {{}, 1, 1},                  // empty stream
        {{}, 1, -1},
        {{0x01}, 0, 1},              // value size out of range
        {{0x01}, 5, 1},
    };
    for (auto const& m : malformed) {
        std::unique_ptr<unsigned char[]> p(
            unpackRLEData<unsigned char>(m.data.data(), static_cast<int>(m.data.size()), m.valueBytes, m.count));
        EXPECT_FALSE(p) << m.data.size() << " bytes, count " << m.count;
    }
    EXPECT_FALSE(unpackRLEData<unsigned char>(nullptr, 3, 1, 3));
    // Zero values from zero bytes is a valid request, although data() of an empty vector may be
    // null. The null pointer above is refused together with a size of 3.
    EXPECT_EQ((std::vector<unsigned char>{0}), unpacked<unsigned char>({}, 1, 0));
}

namespace {

// A table of 3 code points: one type page, two mapping pages.
struct TinyTable {
    std::vector<unsigned char> typeIndex{0x00};
    // 0x11, 0x12, 0x31, then 125 zeros.
    std::vector<unsigned char> typePages{0x11, 0x12, 0x31, 0x80, 0x3C, 0x00};
    int typePageCount = 1;
    // Lower case uses page 1, while upper and title case both name page 0.
    std::vector<unsigned char> lowerIndex{0x01};
    std::vector<unsigned char> upperIndex{0x00};
    std::vector<unsigned char> titleIndex{0x00};
    // Page 0: 15-bit deltas 0x3FFF, 0x4000, 0x7FFF, then 509 zeros; page 1: 32, then 511 zeros.
    std::vector<unsigned char> mappingPages{0x3F, 0xFF, 0x40, 0x00, 0x7F, 0xFF, 0x81, 0xBC, 0x00, 0x00,
                                            0x00, 0x20, 0x81, 0xBE, 0x00, 0x00};
    int mappingPageCount = 2;

    // Three code points fit into one block of either size, so each index must hold exactly one
    // entry.
    bool initInto(CUnicode& u, int charCount = 3) const {
        return u.init(charCount, typeIndex.data(), int(typeIndex.size()), typePages.data(),
                      int(typePages.size()), typePageCount, lowerIndex.data(), int(lowerIndex.size()),
                      upperIndex.data(), int(upperIndex.size()), titleIndex.data(), int(titleIndex.size()),
                      mappingPages.data(), int(mappingPages.size()), mappingPageCount);
    }
};

// The state of a fresh object, which a failed init and deinit must both leave behind.
void expectEmpty(CUnicode const& u) {
    EXPECT_FALSE(u.isInitialized());
    EXPECT_EQ(0, u.m_nCharCount);
    EXPECT_EQ(nullptr, u.m_pTypePages);
    EXPECT_EQ(nullptr, u.m_pTypeIndex);
    EXPECT_EQ(nullptr, u.m_pMappingPages);
    EXPECT_EQ(nullptr, u.m_pLowerIndex);
    EXPECT_EQ(nullptr, u.m_pUpperIndex);
    EXPECT_EQ(nullptr, u.m_pTitleIndex);
}

} // namespace

// The stored differences have 15 bits, which keeps their first byte below 0x80 and saves a header.
// Bit 14 is the sign: 0x3FFF stays 16383, 0x4000 becomes 0x4000 - 0x8000 = -16384, and 0x7FFF
// becomes -1.
TEST(Unicode, InitUnpacksPagesAndSignExtendsDeltas) {
    TinyTable t;
    CUnicode u;
    expectEmpty(u);
    ASSERT_TRUE(t.initInto(u));
    EXPECT_EQ(3, u.m_nCharCount);
    EXPECT_EQ(0x12, u.m_pTypeIndex[0][1]);
    EXPECT_EQ(0x31, u.m_pTypeIndex[0][2]);
    EXPECT_EQ(16383, u.m_pUpperIndex[0][0]);
    EXPECT_EQ(-16384, u.m_pUpperIndex[0][1]);
    EXPECT_EQ(-1, u.m_pUpperIndex[0][2]);
    EXPECT_EQ(32, u.m_pLowerIndex[0][0]);
    // Compares pointers, not values: two index entries that name the same page must lead to the
    // same memory.
    EXPECT_EQ(u.m_pUpperIndex[0], u.m_pTitleIndex[0]);

    // A second init starts over; deinit empties the object.
    ASSERT_TRUE(t.initInto(u, 2));
    EXPECT_EQ(2, u.m_nCharCount);
    u.deinit();
    expectEmpty(u);
}

TEST(Unicode, InitRefusesMalformedTables) {
    TinyTable good;
    // Six copies of a valid table, each of which is then broken in one place, so that a refusal
    // has a single cause.
    std::vector<TinyTable> bad(6, good);
    bad[0].typeIndex = {0x01};              // names a type page beyond the count
    bad[1].titleIndex = {0x02};             // names a mapping page beyond the count
    bad[2].typePages = {0x11};              // too few type values
    bad[3].mappingPageCount = 3;            // too few mapping values
    bad[4].lowerIndex = {0x85};             // cut short
    bad[5].typeIndex = {0x00, 0x00};        // one entry too many
    for (size_t i = 0; i < bad.size(); ++i) {
        CUnicode u;
        // The object is filled first, so the failing init after it must also drop the content it
        // held before.
        ASSERT_TRUE(good.initInto(u));
        EXPECT_FALSE(bad[i].initInto(u)) << i;
        expectEmpty(u);
    }
    for (int count : {0, -1}) {
        CUnicode u;
        EXPECT_FALSE(good.initInto(u, count));
        expectEmpty(u);
    }
}

TEST(Unicode, ConstructorBuildsFromBuiltInTables) {
    CUnicode u(miniuni::g_nCharCount, miniuni::g_aTypeIndexRLEData, miniuni::g_nTypeIndexRLEDataSize,
               miniuni::g_aTypePageRLEData, miniuni::g_nTypePageRLEDataSize, miniuni::g_nTypePageCount,
               miniuni::g_aLowerIndexRLEData, miniuni::g_nLowerIndexRLEDataSize,
               miniuni::g_aUpperIndexRLEData, miniuni::g_nUpperIndexRLEDataSize,
               miniuni::g_aTitleIndexRLEData, miniuni::g_nTitleIndexRLEDataSize,
               miniuni::g_aMappingPageRLEData, miniuni::g_nMappingPageRLEDataSize, miniuni::g_nMappingPageCount);
    ASSERT_TRUE(u.isInitialized());
    for (unsigned int c = 0; c < static_cast<unsigned int>(u.m_nCharCount); ++c) {
        // ASSERT stops at the first difference; EXPECT could report one for each of the 195102
        // code points.
        ASSERT_EQ(getCharType(c), u.m_pTypeIndex[c >> 7][c & 127]);
        // A negative difference works in unsigned arithmetic because the sum wraps: for 0x130 it
        // is -199, and 304 - 199 = 105 = 0x69.
        ASSERT_EQ(charToLower(c), c + u.m_pLowerIndex[c >> 9][c & 511]);
    }
    // Identical blocks share one page.
    EXPECT_EQ(u.m_pTypeIndex[0x4E81 >> 7], u.m_pTypeIndex[0x9F01 >> 7]);
}
