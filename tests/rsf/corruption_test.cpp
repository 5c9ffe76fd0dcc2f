// Packs whose lengths and counts do not fit what holds them: each is refused as
// a corrupted file before anything large is allocated.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "chf/LittleEndian.h"
#include "chf/disk_files.h"
#include "pack_files.h"
#include "rsf/LangPack.h"
#include "zuvo/core/Errors.h"

using namespace rsftest;
using Bytes = std::vector<unsigned char>;

namespace {

const size_t SmallAllocation = 1 << 20;

Bytes le32(uint32_t value) {
    Bytes bytes(4);
    chf::storeUInt32LE(bytes.data(), value);
    return bytes;
}

Bytes concat(std::vector<Bytes> const& parts) {
    Bytes all;
    for (Bytes const& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A stored string of "ab", and an absent one.
Bytes const AB = {3, 0, 0, 0, 'a', 0, 'b', 0, 0, 0};
Bytes const None = {0, 0, 0, 0};

rsf::CLangPack packWithTexts() {
    rsf::CLangPack pack;
    pack.getStringMap().setEntry(L"kept", L"yes", nullptr, nullptr, 0);
    return pack;
}

} // namespace

TEST(Corruption, CountsBeyondTheirChunkAreRefusedWithoutLargeAllocations) {
    struct Case {
        char const* name;
        std::vector<Node> nodes;
        // Whether the texts from before stay: a map is emptied once its entry
        // count has been found to fit.
        bool textsKept;
    };
    Case const cases[] = {
        // The unit count of the comment in a 20-byte chunk.
        {"unit count 0xFFFFFFFF", {rawChunk("cmnt", concat({le32(0xFFFFFFFF), Bytes(16, 'x')}))}, true},
        // Six bytes of units, four left in the chunk; the next chunk's header follows.
        {"units into the next chunk", {rawChunk("cmnt", concat({le32(3), Bytes(4, 'y')})), rawChunk("apid", None)}, true},
        {"count cut short", {rawChunk("lang", {1, 0})}, true},
        {"entry count 0xFFFFFFFF", {container("STMP", {rawChunk("data", concat({le32(0xFFFFFFFF), Bytes(40, 0)}))})},
         true},
        {"more entries than data",
         {container("STMP", {rawChunk("data", concat({le32(3), le32(0), AB, AB, None, None, le32(0), AB, None}))})},
         true},
        {"unit count of an entry",
         {container("STMP", {rawChunk("data", concat({le32(1), le32(0), le32(0x7FFFFFFF), Bytes(16, 0)}))})},
         false},
        {"entry cut short", {container("STMP", {rawChunk("data", concat({le32(1), le32(0), AB, AB, AB, le32(1)}))})},
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = writePack("corrupt.zozLang", c.nodes);
        rsf::CLangPack pack = packWithTexts();
        resetLargestAllocation();
        EXPECT_THROW(pack.load(chftest::widen(path).c_str()), zuvo::CFileCorruptedError);
        EXPECT_LT(largestAllocation(), SmallAllocation);
        EXPECT_EQ(c.textsKept, pack.getStringMap().hasEntry(L"kept"));
    }
}

TEST(Corruption, LengthsBeyondTheirContainerAreRefused) {
    rsf::CStringMap texts;
    texts.setEntry(L"k", L"v", nullptr, nullptr, 0);
    Bytes const good = packBytes({strings("cmnt", {L"c"}), container("STMP", {mapChunk(texts)})});

    Bytes rootTooLong = good;
    chf::storeInt64LE(&rootTooLong[8], chf::loadInt64LE(&rootTooLong[8]) + 1);
    Bytes chunkTooLong = good;
    chf::storeInt64LE(&chunkTooLong[16 + 4], 0x7FFFFFFFFFFFFFFFLL);
    // The "data" chunk inside "STMP" claims one byte more than "STMP" holds.
    Bytes innerTooLong = good;
    size_t const stmp = 16 + 12 + 8;  // after "cmnt" with its string of 8 bytes
    ASSERT_EQ(rsf::CLangPack::StringMapChunkID, chf::loadUInt32LE(&innerTooLong[stmp]));
    size_t const data = stmp + 12;
    chf::storeInt64LE(&innerTooLong[data + 4], chf::loadInt64LE(&innerTooLong[data + 4]) + 1);

    struct Case {
        char const* name;
        Bytes bytes;
    };
    Case const cases[] = {{"root", rootTooLong}, {"chunk", chunkTooLong}, {"chunk inside a chunk", innerTooLong}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = chftest::scratchPath("lengths.zozLang");
        chftest::writeFileBytes(path, c.bytes);
        rsf::CLangPack pack;
        resetLargestAllocation();
        EXPECT_THROW(pack.load(chftest::widen(path).c_str()), zuvo::CFileCorruptedError);
        EXPECT_LT(largestAllocation(), SmallAllocation);
    }

    // A file too short for its header ends the stream.
    std::string const path = chftest::scratchPath("short.zozLang");
    chftest::writeFileBytes(path, Bytes(good.begin(), good.begin() + 10));
    rsf::CLangPack pack;
    EXPECT_THROW(pack.load(chftest::widen(path).c_str()), zuvo::CEndOfStreamError);
}
