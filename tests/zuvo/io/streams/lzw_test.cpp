// The LZW decoder: parameters, table growth, limits, errors, and GIF images made
// by ImageMagick decoded to the palette indices that Pillow reads.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Errors.h"
#include "zuvo/io/LZWDecoder.h"
#include "support/build_paths.h"

using namespace zuvo;
using streamtest::Codes;
using streamtest::pack;
using streamtest::utf8;

namespace {

// Decodes all of the bytes with 8-bit output.
struct Decoding {
    CLZWDecoder decoder;
    std::vector<unsigned char> input;

    Decoding(unsigned int maxValue, Codes const& codes, int maxCodeSize = 12)
        : decoder(maxCodeSize, maxValue, -1, 8), input(pack(codes)) {
        decoder.bitWriter = newObj<CBitWriter>(CByteOrder::LittleEndian);
        decoder.bitReader.init(input.data(), static_cast<int>(input.size()), CByteOrder::LittleEndian, 0);
    }
    int decode() { return decoder.decode(static_cast<unsigned int>(input.size())); }
    std::vector<unsigned char> output() const {
        CBitWriter const& writer = *decoder.bitWriter;
        return std::vector<unsigned char>(writer.getData(), writer.getData() + writer.getDataSize());
    }
};

} // namespace

TEST(LZWDecoder, CodesFromTheLargestValue) {
    struct Case {
        unsigned int maxValue;
        unsigned int clear, end, firstFree;
        int codeSize, valueBits;
    };
    Case const cases[] = {
        {255, 256, 257, 258, 9, 8},
        {3, 4, 5, 6, 3, 2},
        {0, 1, 2, 3, 2, 1},
        {1, 2, 3, 4, 3, 1},
        {15, 16, 17, 18, 5, 4},
        {5, 6, 7, 8, 3, 3},
    };
    for (Case const& c : cases) {
        CLZWDecoder decoder(12, c.maxValue, -1, -1);
        EXPECT_EQ(c.clear, decoder.getClearCode()) << c.maxValue;
        EXPECT_EQ(c.end, decoder.getEndCode()) << c.maxValue;
        EXPECT_EQ(c.firstFree, decoder.getFirstFreeCode()) << c.maxValue;
        EXPECT_EQ(c.firstFree, decoder.getNextCode()) << c.maxValue;
        EXPECT_EQ(c.codeSize, decoder.getCodeSize()) << c.maxValue;
        EXPECT_EQ(c.valueBits, decoder.getValueBits()) << c.maxValue;
        EXPECT_EQ(c.valueBits, decoder.getOutputBits()) << c.maxValue;
    }
    CLZWDecoder explicitWidth(12, 255, 11, 3);
    EXPECT_EQ(11, explicitWidth.getCodeSize());
    EXPECT_EQ(3, explicitWidth.getOutputBits());
}

TEST(LZWDecoder, RefusesImpossibleParameters) {
    struct Case {
        int maxCodeSize;
        unsigned int maxValue;
        int initialCodeSize;
    };
    Case const cases[] = {
        {0, 0, -1}, {17, 255, -1}, {-3, 1, -1}, {12, 4094, -1}, {12, 0xFFFFFFFFu, -1}, {11, 2047, -1}, {12, 255, 13},
        {1, 0, -1},
    };
    for (Case const& c : cases) {
        try {
            CLZWDecoder decoder(c.maxCodeSize, c.maxValue, c.initialCodeSize, -1);
            ADD_FAILURE() << "accepted " << c.maxCodeSize << " " << c.maxValue << " " << c.initialCodeSize;
        } catch (CFileCorruptedError const& error) {
            EXPECT_EQ("The file is corrupted.", utf8(error.getText()));
            EXPECT_TRUE(error.getURIImpl().isNull());
        }
    }
    CLZWDecoder largest(12, 4093, -1, -1);
    EXPECT_EQ(4096u, largest.getFirstFreeCode());
    CLZWDecoder wide(16, 1000, -1, -1);
    EXPECT_EQ(10, wide.getCodeSize());
}

TEST(LZWDecoder, StringsAndTheCodeOfTheEntryBeingMade) {
    // Values 0..3: clear, literals 1 and 2 (entry 6 = 1 2), 6 (entry 7 = 2 1, and
    // the width grows to 4), then 8, the entry being made: 6 followed by its own
    // first value. Then the end code.
    Decoding run(3, {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {8, 4}, {5, 4}});
    EXPECT_EQ(7, run.decode());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 1, 2, 1, 2, 1}), run.output());

    // a a a: the literal, then the code of the entry just being made.
    Decoding triple(255, {{65, 9}, {258, 9}, {257, 9}});
    EXPECT_EQ(3, triple.decode());
    EXPECT_EQ((std::vector<unsigned char>{65, 65, 65}), triple.output());
}

TEST(LZWDecoder, WidthGrowthAndFullTable) {
    // Only literals: every code after the first adds an entry. Entry 511 comes
    // with the 255th code, so the 256th is read with 10 bits.
    Codes codes;
    std::vector<unsigned char> expected;
    int width = 9;
    for (int j = 0; j < 4000; ++j) {
        if (j == 255) width = 10;
        if (j == 767) width = 11;
        if (j == 1791) width = 12;
        codes.push_back({static_cast<unsigned int>(j % 256), width});
        expected.push_back(static_cast<unsigned char>(j % 256));
    }
    // 4096 entries after the 3839th code; none after that. Then a clear code.
    codes.push_back({256, 12});
    codes.push_back({7, 9});
    Decoding run(255, codes);
    int stopAfterFull = static_cast<int>(run.input.size());
    // Decode up to and including the clear code (its bits end before the last code's byte).
    long long bitsBeforeLast = 0;
    for (size_t i = 0; i + 1 < codes.size(); ++i) bitsBeforeLast += codes[i].second;
    EXPECT_EQ(4000, run.decoder.decode(static_cast<unsigned int>(bitsBeforeLast / 8)));
    EXPECT_EQ(4096u, run.decoder.getNextCode());
    EXPECT_EQ(12, run.decoder.getCodeSize());
    EXPECT_EQ(expected, run.output());
    EXPECT_EQ(1, run.decoder.decode(static_cast<unsigned int>(stopAfterFull)));
    EXPECT_EQ(258u, run.decoder.getNextCode());
    EXPECT_EQ(9, run.decoder.getCodeSize());
    EXPECT_EQ(7, run.output().back());

    // Entry 511 alone: after 255 codes the width is 10.
    Codes first(codes.begin(), codes.begin() + 255);
    Decoding grown(255, first);
    EXPECT_EQ(255, grown.decode());
    EXPECT_EQ(512u, grown.decoder.getNextCode());
    EXPECT_EQ(10, grown.decoder.getCodeSize());
}

TEST(LZWDecoder, ClearCodeRestoresTheStart) {
    // Entry 6 = 1 2; clear; 3 adds nothing, 0 makes entry 6 = 3 0 anew, so 6
    // decodes to 3 0 (and its entry 7 grows the width to 4 for the end code).
    Decoding run(3, {{1, 3}, {2, 3}, {4, 3}, {3, 3}, {0, 3}, {6, 3}, {5, 4}});
    EXPECT_EQ(6, run.decode());
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 0, 3, 0}), run.output());
    EXPECT_EQ(8u, run.decoder.getNextCode());

    // A code equal to the next free entry right after a clear has no string.
    Decoding bad(3, {{1, 3}, {4, 3}, {6, 3}});
    EXPECT_THROW(bad.decode(), CFileCorruptedError);
    EXPECT_EQ(std::vector<unsigned char>{1}, bad.output());
    // So has one at the very start.
    Decoding start(3, {{6, 3}});
    EXPECT_THROW(start.decode(), CFileCorruptedError);
}

TEST(LZWDecoder, CorruptCode) {
    Decoding run(255, {{65, 9}, {66, 9}, {261, 9}});
    try {
        run.decode();
        ADD_FAILURE() << "no error";
    } catch (CFileCorruptedError const& error) {
        EXPECT_EQ("The file is corrupted.", utf8(error.getText()));
    }
    EXPECT_EQ((std::vector<unsigned char>{65, 66}), run.output());
}

TEST(LZWDecoder, LimitsAndTheEndCode) {
    // Three 9-bit codes: 27 bits. A limit of 3 bytes holds two of them.
    Decoding run(255, {{10, 9}, {20, 9}, {30, 9}, {257, 9}});
    EXPECT_EQ(2, run.decoder.decode(3));
    EXPECT_EQ(18, run.decoder.bitReader.getPositionBits());
    // Go on over the rest, starting inside its first byte.
    std::vector<unsigned char> rest(run.input.begin() + 2, run.input.end());
    run.decoder.bitReader.init(rest.data(), static_cast<int>(rest.size()), CByteOrder::LittleEndian, 2);
    EXPECT_EQ(1, run.decoder.decode(static_cast<unsigned int>(rest.size())));
    EXPECT_EQ((std::vector<unsigned char>{10, 20, 30}), run.output());

    // The end code stops decoding although complete codes follow.
    Decoding ended(255, {{10, 9}, {257, 9}, {20, 9}, {30, 9}});
    EXPECT_FALSE(ended.decoder.hasReadEndCode());
    EXPECT_EQ(1, ended.decode());
    EXPECT_EQ(18, ended.decoder.bitReader.getPositionBits());
    EXPECT_TRUE(ended.decoder.hasReadEndCode());
    // A stop for want of data is told apart from an end code that took the
    // last bits: both leave fewer bits than a code needs.
    Decoding endAtLimit(255, {{10, 9}, {257, 9}});
    EXPECT_EQ(1, endAtLimit.decoder.decode(3));
    EXPECT_TRUE(endAtLimit.decoder.hasReadEndCode());
    Decoding shortOfLimit(255, {{10, 9}, {20, 9}});
    EXPECT_EQ(1, shortOfLimit.decoder.decode(2));
    EXPECT_FALSE(shortOfLimit.decoder.hasReadEndCode());

    // A limit beyond the reader's data ends in the reader's error, never beyond it.
    Decoding beyond(255, {{10, 9}});
    EXPECT_EQ(1, beyond.decoder.decode(2));
    EXPECT_THROW(beyond.decoder.decode(100), CEndOfStreamError);

    // Without a writer there is nowhere to put values.
    CLZWDecoder unset(12, 255, -1, 8);
    EXPECT_THROW(unset.decode(0), CInvalidObjectStateError);
}

// ---------------------------------------------------------------- GIF images

namespace {

std::vector<unsigned char> readFile(std::string const& name) {
    std::string path = buildpaths::sourceDir() + "/tests/zuvo/io/streams/data/" + name;
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first image of a GIF file: its size, colour depth, LZW minimum code size
// and data sub-blocks.
struct GifImage {
    int width = 0;
    int height = 0;
    int depth = 0;
    int minCodeSize = 0;
    std::vector<std::vector<unsigned char>> blocks;
};

GifImage parseGif(std::vector<unsigned char> const& d) {
    GifImage image;
    size_t p = 13;
    int flags = d.at(10);
    if (flags & 0x80) {
        image.depth = (flags & 7) + 1;
        p += 3u << image.depth;
    }
    for (;;) {
        if (d.at(p) == 0x21) {
            p += 2;
            while (d.at(p)) p += d[p] + 1u;
            ++p;
        } else if (d.at(p) == 0x2C) {
            image.width = d.at(p + 5) | d.at(p + 6) << 8;
            image.height = d.at(p + 7) | d.at(p + 8) << 8;
            int local = d.at(p + 9);
            p += 10;
            if (local & 0x80) {
                image.depth = (local & 7) + 1;
                p += 3u << image.depth;
            }
            image.minCodeSize = d.at(p++);
            while (d.at(p)) {
                auto start = d.begin() + static_cast<long>(p) + 1;
                image.blocks.emplace_back(start, start + d[p]);
                p += d[p] + 1u;
            }
            return image;
        } else {
            throw std::runtime_error("unexpected GIF block");
        }
    }
}

} // namespace

TEST(LZWDecoder, GifImagesMatchPillow) {
    for (char const* name : {"two", "four", "noise16", "plasma", "noise"}) {
        std::vector<unsigned char> file = readFile(std::string(name) + ".gif");
        std::vector<unsigned char> expected = readFile(std::string(name) + ".indices");
        ASSERT_FALSE(file.empty()) << name;
        GifImage image = parseGif(file);
        ASSERT_EQ(static_cast<size_t>(image.width * image.height), expected.size()) << name;

        // As the GIF loader does: one sub-block at a time, carrying the bytes that
        // a call did not reach over to the next.
        CLZWDecoder decoder(12, (1u << image.minCodeSize) - 1, -1, image.depth);
        decoder.bitWriter = newObj<CBitWriter>(CByteOrder::LittleEndian);
        std::vector<unsigned char> pending;
        long long startBit = 0;
        int pixels = 0;
        for (std::vector<unsigned char> const& block : image.blocks) {
            pending.insert(pending.end(), block.begin(), block.end());
            int size = static_cast<int>(pending.size());
            decoder.bitReader.init(pending.data(), size, CByteOrder::LittleEndian, startBit);
            pixels += decoder.decode(static_cast<unsigned int>(pending.size()));
            long long position = decoder.bitReader.getPositionBits();
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(position / 8));
            startBit = position % 8;
            if (pixels >= static_cast<int>(expected.size())) break;
        }
        ASSERT_EQ(static_cast<int>(expected.size()), pixels) << name;

        CBitReader indices(decoder.bitWriter->getData(), decoder.bitWriter->getDataSize(), CByteOrder::LittleEndian, 0);
        std::vector<unsigned char> decoded;
        for (int i = 0; i < pixels; ++i) decoded.push_back(static_cast<unsigned char>(indices.readBits(image.depth)));
        EXPECT_EQ(expected, decoded) << name;
    }
}
