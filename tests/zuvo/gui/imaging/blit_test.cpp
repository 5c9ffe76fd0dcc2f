// Opacity factors and the 32-bit blits.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "imaging_support.h"
#include "zuvo/gui/imaging/RGBA32ImageTools.h"

using namespace zuvo;
using namespace zuvo::gui;
using namespace imagingtest;

namespace {

using Words = std::vector<uint32_t>;

// Alpha takes the top byte and c0 the lowest. The parts are not masked, so each must lie in 0 to
// 255 or it would run into its neighbour.
uint32_t word(uint32_t alpha, uint32_t c2, uint32_t c1, uint32_t c0) {
    return (alpha << 24) | (c2 << 16) | (c1 << 8) | c0;
}

// The same colour byte in all three places.
uint32_t grey(uint32_t alpha, uint32_t value) {
    return word(alpha, value, value, value);
}

// Writes the lowest byte first by shifting, so the layout does not depend on the machine: c0 lands
// at offset 0 and alpha at offset 3 of each pixel.
Bytes toBytes(Words const& words) {
    Bytes bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = static_cast<unsigned char>(words[i] >> (8 * k));
    }
    return bytes;
}

// The reverse of toBytes. It starts from byte 3 and shifts upwards, reading single bytes, so the
// address needs no alignment; count * 4 bytes must be readable.
Words toWords(unsigned char const* bytes, size_t count) {
    Words words(count);
    for (size_t i = 0; i < count; ++i) {
        words[i] = 0;
        for (int k = 3; k >= 0; --k) words[i] = (words[i] << 8) | bytes[i * 4 + k];
    }
    return words;
}

// The image is made in the same format as the scan asks for, so the words reach the blits
// unchanged. The scan begins before its first line and the blits move it on, which is why each
// blit that reads lines gets a new one.
P<IImageScan> scanOf(std::vector<Words> const& lines) {
    Lines bytes;
    for (Words const& line : lines) bytes.push_back(toBytes(line));
    P<CRGBAImage> image = imageFromLines(bytes, bgra32());
    return image->startScan(bgra32());
}

// Names the routine that blend calls. The two variants with an opacity are separate kinds, so that
// they can be compared with the plain ones; Opaque, ToOpaque and ToTransparent ignore the opacity
// given to blend.
enum Kind { Blit, Opaque, ToOpaque, ToOpaqueWithOpacity, ToTransparent, ToTransparentWithOpacity };

// One line of source pixels over one line of target pixels.
Words blend(Kind kind, Words const& source, Words const& target, double opacity = 1.0, bool targetOpaque = false,
            bool sourceOpaque = false) {
    P<IImageScan> scan = scanOf({source});
    // The blit writes into this copy, so the caller's target words stay as they were and can be
    // used again for the next comparison. A line distance of 0 will do, as there is just one line.
    Bytes bytes = toBytes(target);
    int const n = static_cast<int>(source.size());
    bool done = false;
    switch (kind) {
    case Blit:
        done = CRGBA32ImageTools::blit(bytes.data(), 0, *scan, 0, n, 1, opacity, targetOpaque, sourceOpaque);
        break;
    case Opaque:
        done = CRGBA32ImageTools::blitOpaque(bytes.data(), 0, *scan, 0, n, 1);
        break;
    case ToOpaque:
        done = CRGBA32ImageTools::blitTransparentToOpaque(bytes.data(), 0, *scan, 0, n, 1);
        break;
    case ToOpaqueWithOpacity:
        done = CRGBA32ImageTools::blitTransparentToOpaque(bytes.data(), 0, *scan, 0, n, 1, opacity);
        break;
    case ToTransparent:
        done = CRGBA32ImageTools::blitTransparentToTransparent(bytes.data(), 0, *scan, 0, n, 1);
        break;
    case ToTransparentWithOpacity:
        done = CRGBA32ImageTools::blitTransparentToTransparent(bytes.data(), 0, *scan, 0, n, 1, opacity);
        break;
    }
    // A blit returns true when the scan supplied all the lines asked for; here that is one.
    EXPECT_TRUE(done);
    return toWords(bytes.data(), source.size());
}

// A factor is the value scaled from 255 to 65536, cut down, plus 1. With the 1, 255 times the
// factor shifted right by 16 gives the value back: 255 * 32897 >> 16 is 128, whereas 32896 would
// give 127.
TEST(OpacityFactors, Table) {
    struct SCase {
        int value;
        uint32_t factor;
    };
    SCase const cases[] = {{0, 1}, {1, 258}, {127, 32640}, {128, 32897}, {254, 65279}, {255, 65537}};
    for (SCase const& c : cases) EXPECT_EQ(c.factor, g_OpacityFactorTable[c.value]) << c.value;
    for (int v = 0; v < COpacityFactorTable::Size; ++v) {
        EXPECT_EQ(static_cast<uint32_t>(std::floor(v * 65536.0 / 255.0)) + 1, g_OpacityFactorTable.getFactors()[v]);
    }
}

TEST(Blits, OntoAnOpaqueTargetFullAndNoAlpha) {
    Words source;
    Words target;
    for (uint32_t v = 0; v < 256; ++v) {
        // The three colour places follow different patterns, so swapped or mixed places would
        // show.
        source.push_back(word(255, v, 255 - v, (v * 7) & 0xFF));
        target.push_back(word(255, 255 - v, v, (v * 13) & 0xFF));
    }
    Words result = blend(ToOpaque, source, target);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(source[i], result[i]) << i;
    // Clears the alpha and keeps the colour. If any of that colour still reached the target, the
    // comparison below would fail.
    for (uint32_t& s : source) s &= 0x00FFFFFFu;
    result = blend(ToOpaque, source, target);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(target[i] | 0xFF000000u, result[i]) << i;
    // The target's own alpha does not matter; the result is opaque.
    for (uint32_t& t : target) t &= 0x00FFFFFFu;
    result = blend(ToOpaque, source, target);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(target[i] | 0xFF000000u, result[i]) << i;
}

TEST(Blits, OntoAnOpaqueTargetHalfAlpha) {
    // White at alpha 128 over black gives 128, and black at the same alpha over white gives 127,
    // the remaining share.
    EXPECT_EQ((Words{grey(255, 128), grey(255, 127)}),
              blend(ToOpaque, {grey(128, 255), grey(128, 0)}, {grey(255, 0), grey(255, 255)}));
    // Colour places are blended alike but separately.
    EXPECT_EQ((Words{word(255, 128, 127, 64)}), blend(ToOpaque, {word(128, 255, 0, 64)}, {word(255, 0, 255, 64)}));
}

TEST(Blits, OntoATransparentTarget) {
    Words source;
    Words target;
    for (uint32_t v = 0; v < 256; ++v) {
        source.push_back(word(255, v, 255 - v, (v * 7) & 0xFF));
        // Target alphas run through all of 0 to 255, to show that a source pixel of full alpha
        // replaces the target whatever it held.
        target.push_back(word(v, 255 - v, v, (v * 13) & 0xFF));
    }
    Words result = blend(ToTransparent, source, target);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(source[i], result[i]) << i;
    for (uint32_t& s : source) s &= 0x00FFFFFFu;
    // The target is made opaque for the second half, so a source with alpha 0 must give back
    // colour and alpha exactly.
    for (uint32_t& t : target) t |= 0xFF000000u;
    result = blend(ToTransparent, source, target);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(target[i], result[i]) << i;

    // Two clear pixels do not give alpha 0: 255 - (255 * 255 >> 8) = 255 - 254 = 1, because the
    // shift divides by 256 and not by 255.
    EXPECT_EQ((Words{grey(1, 0)}), blend(ToTransparent, {grey(0, 0)}, {grey(0, 0)}));
    // 255 - ((255 - 100) * (255 - 50) >> 8) = 131 for either order of the alphas.
    Words const mixed = blend(ToTransparent, {grey(50, 0)}, {grey(100, 0)});
    EXPECT_EQ(131u, mixed[0] >> 24);
}

TEST(Blits, Opacity) {
    // Onto a transparent target: the opacity scales the colour, not the result alpha.
    EXPECT_EQ((Words{grey(255, 127)}), blend(ToTransparentWithOpacity, {grey(255, 255)}, {grey(0, 0)}, 0.5));
    // The same through blit: a source declared opaque is blended, not copied, once the opacity is
    // below 1.
    EXPECT_EQ((Words{grey(255, 127)}), blend(Blit, {grey(255, 255)}, {grey(0, 0)}, 0.5, false, true));
    // Onto an opaque target.
    EXPECT_EQ((Words{grey(255, 127)}), blend(ToOpaqueWithOpacity, {grey(255, 255)}, {grey(255, 0)}, 0.5));
    // An opaque source just below 1 blends with alpha 254.
    EXPECT_EQ((Words{grey(255, 254)}), blend(Blit, {grey(255, 255)}, {grey(255, 0)}, 0.999, true, true));
    // At exactly 1 the variants with an opacity are their plain twins.
    Words const source = {grey(10, 200), grey(200, 10), grey(128, 99)};
    Words const target = {grey(0, 50), grey(77, 250), grey(255, 3)};
    // Source alphas 10, 200 and 128 over target alphas 0, 77 and 255, so equality is checked for
    // mixed pixels and not just for the extremes.
    EXPECT_EQ(blend(ToOpaque, source, target), blend(ToOpaqueWithOpacity, source, target, 1.0));
    EXPECT_EQ(blend(ToTransparent, source, target), blend(ToTransparentWithOpacity, source, target, 1.0));
}

// Values above 1 act as 1, and values below 0 act as 0, as does NaN, which fails every ordered
// comparison. This holds for blit's choice of routine too: with an opaque source, 1.7 has to copy
// as 1.0 does, and a pixel such as grey(100, 10) would come out differently if it were blended.
TEST(Blits, OpacityOutsideZeroToOneIsHeld) {
    Words const source = {grey(255, 200), grey(100, 10), grey(0, 99)};
    Words const target = {grey(0, 50), grey(77, 250), grey(255, 3)};
    for (bool targetOpaque : {false, true}) {
        for (bool sourceOpaque : {false, true}) {
            EXPECT_EQ(blend(Blit, source, target, 1.0, targetOpaque, sourceOpaque),
                      blend(Blit, source, target, 1.7, targetOpaque, sourceOpaque));
            EXPECT_EQ(blend(Blit, source, target, 0.0, targetOpaque, sourceOpaque),
                      blend(Blit, source, target, -0.2, targetOpaque, sourceOpaque));
            EXPECT_EQ(blend(Blit, source, target, 0.0, targetOpaque, sourceOpaque),
                      blend(Blit, source, target, std::nan(""), targetOpaque, sourceOpaque));
        }
    }
    EXPECT_EQ(blend(ToOpaque, source, target), blend(ToOpaqueWithOpacity, source, target, 3.0));
    // A value this large does not fit an integer, so it has to be held to 1 before it is
    // converted.
    EXPECT_EQ(blend(ToTransparent, source, target), blend(ToTransparentWithOpacity, source, target, 1e300));
    // At 0 nothing of the colour arrives.
    Words const none = blend(ToOpaqueWithOpacity, source, target, -5.0);
    // The target's colour stays, while its alpha becomes 255 as for every blit onto an opaque
    // target.
    for (size_t i = 0; i < target.size(); ++i) EXPECT_EQ(target[i] | 0xFF000000u, none[i]);
}

TEST(Blits, BlitPicksTheRoutine) {
    // The source alphas are 100 and 0 although some calls declare the source opaque: the flags
    // choose the routine, not the pixels.
    Words const source = {grey(100, 200), grey(0, 10)};
    Words const target = {grey(50, 40), grey(255, 250)};
    // An opaque source at opacity 1 is copied as it is, alpha included.
    EXPECT_EQ(source, blend(Blit, source, target, 1.0, false, true));
    EXPECT_EQ(source, blend(Blit, source, target, 1.0, true, true));
    EXPECT_EQ(source, blend(Opaque, source, target));
    EXPECT_EQ(blend(ToOpaque, source, target), blend(Blit, source, target, 1.0, true, false));
    EXPECT_EQ(blend(ToTransparent, source, target), blend(Blit, source, target, 1.0, false, false));
    // Below 1 the opaque source flag no longer leads to the copy, and the target flag alone picks
    // between the two blending routines.
    EXPECT_EQ(blend(ToOpaqueWithOpacity, source, target, 0.3), blend(Blit, source, target, 0.3, true, true));
    EXPECT_EQ(blend(ToTransparentWithOpacity, source, target, 0.3), blend(Blit, source, target, 0.3, false, false));
}

TEST(Blits, LinesSourceOffsetAndTargetDistance) {
    std::vector<Words> const lines = {{grey(255, 1), grey(255, 2), grey(255, 3)},
                                      {grey(255, 4), grey(255, 5), grey(255, 6)},
                                      {grey(255, 7), grey(255, 8), grey(255, 9)}};
    // A bottom-up target with a spare pixel per line, not aligned to 4 bytes.
    int const distance = -12;
    Bytes buffer(1 + 3 * 12, 0xEE);
    // Points to the highest line in memory, at offset 25; the following lines start at 13 and 1.
    // The extra first byte puts all of them off a multiple of 4 within the buffer.
    unsigned char* target = buffer.data() + 1 + 2 * 12;
    P<IImageScan> scan = scanOf(lines);
    // Starts at source pixel 1 and takes 2 pixels from each of 3 lines, so the first pixel of each
    // line is skipped.
    EXPECT_TRUE(CRGBA32ImageTools::blitTransparentToOpaque(target, distance, *scan, 1, 2, 3));
    for (int y = 0; y < 3; ++y) {
        Words const written = toWords(target + y * distance, 2);
        EXPECT_EQ((Words{lines[y][1], lines[y][2]}), written);
        // The byte right after the two written pixels still has its filling, so the width was
        // kept.
        EXPECT_EQ(0xEE, target[y * distance + 8]);
    }
    // The byte just below the lowest line is untouched as well.
    EXPECT_EQ(0xEE, buffer[0]);
}

// Four lines are asked of a scan that has two. Each routine must write the lines it gets, leave
// the rest of the target alone and return false, so a false result does not mean an unchanged
// target.
TEST(Blits, ShortScanAndNoLines) {
    std::vector<Words> const lines = {{grey(255, 1)}, {grey(255, 2)}};
    for (int routine = 0; routine < 4; ++routine) {
        // Each routine needs a new scan, since the one before was read to its end.
        P<IImageScan> scan = scanOf(lines);
        // One column of four pixels, 4 bytes apart. The filling differs from what any of the
        // routines writes, so changed and unchanged lines can be told apart.
        Words target(4, grey(9, 9));
        Bytes bytes = toBytes(target);
        bool done = false;
        switch (routine) {
        case 0:
            done = CRGBA32ImageTools::blitOpaque(bytes.data(), 4, *scan, 0, 1, 4);
            break;
        case 1:
            done = CRGBA32ImageTools::blitTransparentToOpaque(bytes.data(), 4, *scan, 0, 1, 4, 0.5);
            break;
        case 2:
            done = CRGBA32ImageTools::blitTransparentToTransparent(bytes.data(), 4, *scan, 0, 1, 4);
            break;
        default:
            done = CRGBA32ImageTools::blit(bytes.data(), 4, *scan, 0, 1, 4, 1.0, true, true);
            break;
        }
        EXPECT_FALSE(done) << routine;
        Words const result = toWords(bytes.data(), 4);
        EXPECT_NE(grey(9, 9), result[0]) << routine;
        EXPECT_NE(grey(9, 9), result[1]) << routine;
        EXPECT_EQ(grey(9, 9), result[2]) << routine;
        EXPECT_EQ(grey(9, 9), result[3]) << routine;
    }
    // No lines to copy counts as success, and a negative height is treated like 0.
    for (int height : {0, -3}) {
        P<IImageScan> scan = scanOf(lines);
        Bytes bytes = toBytes({grey(9, 9)});
        EXPECT_TRUE(CRGBA32ImageTools::blit(bytes.data(), 4, *scan, 0, 1, height, 0.5, false, false));
        EXPECT_TRUE(CRGBA32ImageTools::blitOpaque(bytes.data(), 4, *scan, 0, 1, height));
        // Still before its first line: neither call moved the scan on, which is also why both
        // could share it.
        EXPECT_EQ(-1, scan->getLineIndex());
        EXPECT_EQ(toBytes({grey(9, 9)}), bytes);
    }
}

} // namespace
