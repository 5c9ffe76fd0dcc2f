// The reader of GIF pictures from outside: broken data refused or decoded
// whole, a picture costing what its data fill, the first picture alone, and
// sound GIFs decoded as they were written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_run.h"
#include "support/palette_pictures.h"
#include "support/picture_files.h"
#include "wxutil/PictureInput.h"

using picturetest::FirstMismatch;
using picturetest::Le16;
using picturetest::TableColour;
using picturetest::TableOf;

namespace {

// A GIF picture of 3 x 2 after a screen with a table of four colours, and
// the minimum code size and sub-blocks given.
std::string GifOf3x2(std::string const& codes, std::string const& extensions = "") {
    return picturetest::GifScreen(3, 2, TableOf(4), 2) + extensions + picturetest::GifDescriptor(3, 2) + codes;
}

// The codes put one after the other at code size 2: the bytes.
std::string CodesOf(std::vector<unsigned> const& codes) {
    picturetest::CGifCodes writer(2);
    for (unsigned code : codes) writer.put(code);
    return writer.bytes();
}

// A sub-block of the bytes.
std::string Block(std::string const& bytes) {
    return static_cast<char>(bytes.size()) + bytes;
}

// The bytes written in hexadecimal digits.
std::string FromHex(std::string const& hex) {
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

} // namespace

// wxWidgets' GIF decoder reads a sub-block length of -1 where the data end,
// runs past its tables for a code size of 12 or more, and leaves the pixels
// the data do not reach as it found its memory. A picture without a code
// size of 2 to 8 is refused; the pixels its data leave out take its
// transparent colour, else its first one.
TEST(GifInput, GifPicturesWithBrokenDataAreRefusedOrDecodedWhole) {
    picturetest::InstallHandlers();
    int const None = -1;
    // The filling colour's place.
    int const Fill = -2;
    std::string const table = picturetest::GifScreen(3, 2, TableOf(4), 2);
    std::string const ending = std::string(1, '\0') + ";";
    struct {
        char const* what;
        std::string gif;
        bool refused;
        std::vector<int> indices;  // of the six pixels
        int transparent;
    } const cases[] = {
        {"no code size (23 bytes)", picturetest::GifScreen(3, 2) + picturetest::GifDescriptor(3, 2), true, {}, None},
        {"code size 12", GifOf3x2("\x0c" + Block(CodesOf({4, 1})) + ending), true, {}, None},
        {"code size 9", GifOf3x2("\x09" + Block(CodesOf({4, 1})) + ending), true, {}, None},
        {"code size 1", GifOf3x2("\x01" + Block(CodesOf({4, 1})) + ending), true, {}, None},
        {"code size 0", GifOf3x2(std::string(1, '\0') + Block(CodesOf({4, 1})) + ending), true, {}, None},
        {"no data after the code size", GifOf3x2("\x02"), false, {Fill, Fill, Fill, Fill, Fill, Fill}, None},
        // Clear, 1, 2, 3, then one code of 4 bits: 16 bits.
        {"a sub-block longer than the data", GifOf3x2("\x02\x09" + CodesOf({4, 1, 2, 3, 0})), false,
         {1, 2, 3, 0, Fill, Fill}, None},
        {"an end code before the last pixel", GifOf3x2("\x02" + Block(CodesOf({4, 1, 2, 5})) + ending), false,
         {1, 2, Fill, Fill, Fill, Fill}, None},
        {"a code past the next free entry", GifOf3x2("\x02" + Block(CodesOf({4, 1, 7, 2})) + ending), false,
         {1, Fill, Fill, Fill, Fill, Fill}, None},
        {"an entry right after a clear code", GifOf3x2("\x02" + Block(CodesOf({4, 6, 1})) + ending), false,
         {Fill, Fill, Fill, Fill, Fill, Fill}, None},
        {"data cut short, transparent 3",
         GifOf3x2("\x02\x09" + CodesOf({4, 1, 2, 3, 0}), picturetest::GifTransparency(3)), false,
         {1, 2, 3, 0, Fill, Fill}, 3},
        {"colours past a table of two",
         picturetest::GifScreen(3, 2, TableOf(2), 1) + picturetest::GifDescriptor(3, 2) + "\x02" +
             picturetest::GifSubBlocks(picturetest::GifLzw({0, 1, 2, 3, 3, 1}, 2)) + ";",
         false, {0, 1, 2, 3, 3, 1}, None},
        {"no colour table",
         picturetest::GifScreen(3, 2) + picturetest::GifDescriptor(3, 2) + "\x02" +
             picturetest::GifSubBlocks(picturetest::GifLzw({0, 1, 2, 3, 3, 1}, 2)) + ";",
         false, {0, 1, 2, 3, 3, 1}, None},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned const declared = c.gif.compare(0, table.size(), table) == 0 ? 4 : (c.gif[10] & 0x80) ? 2 : 0;
        auto colour = [&](int x, int y) -> uint32_t {
            int index = c.indices[static_cast<size_t>(x + 3 * y)];
            if (index == Fill) index = c.transparent == None ? 0 : c.transparent;
            if (index == c.transparent) return 0xFF00FF;
            return static_cast<unsigned>(index) < declared ? TableColour(static_cast<unsigned>(index)) : 0u;
        };
        // In a child, whose processor time and peak memory are measured: the
        // decoder ends the program on some of them.
        childtest::SChildRun const run = childtest::RunInChild([&] {
            wxImage const image = wxutil::DecodePicture(c.gif.data(), c.gif.size()).image;
            if (!image.IsOk()) return 3;
            if (image.GetSize() != wxSize(3, 2)) return 2;
            std::string const mismatch = FirstMismatch(image, colour);
            if (!mismatch.empty()) std::fprintf(stderr, "%s\n", mismatch.c_str());
            return mismatch.empty() ? 0 : 1;
        });
        EXPECT_EQ(c.refused ? 3 : 0, run.status) << "1: other colours, 2: another size, 3: refused, -1: a signal";
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 16 * 1024);
    }
}

// The copy wxWidgets is given fills what a picture's data leave out, and a
// descriptor far bigger than its data (the fuzzer's 39 bytes claim 51458 x
// 1284 on a screen of 3 x 2: 2 s and 290 MiB) cost as much as it claimed.
// Pictures whose data leave out more than three times the pixels they fill
// and 65,536 more are refused, in a child's processor time that a refusal
// takes; pictures cut short within that, and whole ones, decode.
TEST(GifInput, AGifCostsWhatItsDataFillNotWhatItsDescriptorClaims) {
    picturetest::InstallHandlers();
    std::string const fuzzed = FromHex("4749463839610300020081983f00000102c904052406073008090a0b2c3f00000102c904050002");
    auto solid = [](int width, int height, long long filled, int screen) {
        return picturetest::GifScreen(screen, screen, TableOf(4), 2) + picturetest::GifDescriptor(width, height) +
               "\x02" + picturetest::GifSubBlocks(picturetest::SolidGifCodes(filled, 2, 1)) + ";";
    };
    auto empty = [](int width, int height, int screen) {
        return picturetest::GifScreen(screen, screen, TableOf(4), 2) + picturetest::GifDescriptor(width, height) +
               "\x02" + std::string(1, '\0') + ";";
    };
    struct {
        char const* what;
        std::string gif;
        wxSize size;  // decoded; none when refused
        int filledRows;
    } const cases[] = {
        {"the fuzzer's 39 bytes", fuzzed, wxDefaultSize, 0},
        {"8191 x 8191, no data", empty(8191, 8191, 8191), wxDefaultSize, 0},
        {"65535 x 1024 on a screen of 1 x 1, no data", empty(65535, 1024, 1), wxDefaultSize, 0},
        {"8191 x 8191, one row of data", solid(8191, 8191, 8191, 8191), wxDefaultSize, 0},
        {"512 x 512, an eighth of data", solid(512, 512, 512 * 64, 512), wxDefaultSize, 0},
        {"512 x 512, a quarter of data", solid(512, 512, 512 * 128, 512), wxSize(512, 512), 128},
        {"256 x 256, no data", empty(256, 256, 256), wxSize(256, 256), 0},
        {"1024 x 1024, whole", solid(1024, 1024, 1024 * 1024, 1024), wxSize(1024, 1024), 1024},
    };
    ASSERT_EQ(39u, fuzzed.size());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        childtest::SChildRun const run = childtest::RunInChild(
            [&] {
                wxutil::SPicture const picture = wxutil::DecodePicture(c.gif.data(), c.gif.size());
                if (!picture.image.IsOk()) return picture.why.find("data fill") != std::string::npos ? 3 : 4;
                if (picture.image.GetSize() != c.size) return 2;
                std::string const mismatch = FirstMismatch(
                    picture.image, [&](int, int y) { return TableColour(y < c.filledRows ? 1 : 0); });
                if (!mismatch.empty()) std::fprintf(stderr, "%s\n", mismatch.c_str());
                return mismatch.empty() ? 0 : 1;
            },
            20);
        EXPECT_EQ(c.size == wxDefaultSize ? 3 : 0, run.status)
            << "1: other colours, 2: another size, 3: refused for its data, 4: refused otherwise, -1: a signal";
        EXPECT_LT(run.cpuMillis, 1000);
        EXPECT_LT(run.growthKiB, 16 * 1024);
    }
}

// wxWidgets decodes every picture of a GIF89a and, where the first picture's
// codes end before its sub-blocks do, reads on in them: a sub-block of 44
// bytes then starts a picture of 8192 x 8192, checked only against the
// screen (64 MiB for a GIF of 50 KB). The reader gives it the first picture
// alone, its codes up to the last pixel.
TEST(GifInput, NoPictureIsReadFromTheFirstPicturesData) {
    picturetest::InstallHandlers();
    int const side = 8192;
    std::string const later = picturetest::SolidGifCodes(static_cast<long long>(side) * side, 2, 1);
    std::string const hidden = Le16(0) + Le16(0) + Le16(side) + Le16(side) + std::string(1, '\0') + "\x02" +
                               static_cast<char>(33) + later.substr(0, 33);
    ASSERT_EQ(0x2Cu, hidden.size());
    std::string const gif = picturetest::GifScreen(side, side, TableOf(2), 1) + picturetest::GifDescriptor(1, 1) +
                            "\x02" + Block(CodesOf({4, 1, 5})) + Block(hidden) +
                            picturetest::GifSubBlocks(later.substr(33)) + ";";
    ASSERT_LT(gif.size(), 64u * 1024);
    childtest::SChildRun const run = childtest::RunInChild([&] {
        wxImage const image = wxutil::DecodePicture(gif.data(), gif.size()).image;
        if (!image.IsOk() || image.GetSize() != wxSize(1, 1)) return 1;
        return FirstMismatch(image, [](int, int) { return TableColour(1); }).empty() ? 0 : 2;
    });
    EXPECT_EQ(0, run.status) << "1: not decoded at 1 x 1, 2: another colour";
    EXPECT_LT(run.growthKiB, 16 * 1024);
    EXPECT_LT(run.cpuMillis, 2000);
}

// GIFs as writers make them decode as they were written: code sizes of 2 to
// 8, codes up to 12 bits with clear codes, interlaced rows, a transparent
// colour, a picture's own table, later pictures.
TEST(GifInput, SoundGifsDecodeAsTheyWereWritten) {
    picturetest::InstallHandlers();
    struct {
        char const* what;
        int width;
        int height;
        int codeSize;
        int tableBits;
        bool interlaced;
        int transparent;
        bool local;
        bool later;
    } const cases[] = {
        {"two colours", 13, 7, 2, 1, false, -1, false, false},
        {"16 colours, interlaced", 17, 19, 4, 4, true, -1, false, false},
        {"256 colours, codes of 12 bits", 300, 200, 8, 8, false, -1, false, false},
        {"256 colours, interlaced, one row", 40, 1, 8, 8, true, -1, false, false},
        {"a transparent colour", 21, 9, 3, 3, false, 5, false, false},
        {"a picture's own table", 11, 6, 5, 5, false, -1, true, false},
        {"later pictures", 9, 8, 3, 3, false, -1, false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned const colours = 1u << c.tableBits;
        // Indices that change often enough to fill the table.
        auto index = [&](int x, int y) {
            unsigned const mixed = static_cast<unsigned>(x * 7 + y * 13 + (x * y) % 11 + (x / 3) * (y % 5));
            return mixed % colours;
        };
        std::vector<unsigned> indices;
        std::vector<int> order;
        if (c.interlaced) {
            for (int start : {0, 4, 2, 1})
                for (int y = start; y < c.height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)
                    order.push_back(y);
        } else {
            for (int y = 0; y < c.height; ++y) order.push_back(y);
        }
        for (int y : order)
            for (int x = 0; x < c.width; ++x) indices.push_back(index(x, y));
        std::vector<uint32_t> const table = TableOf(colours);
        std::string picture = picturetest::GifDescriptor(c.width, c.height, c.interlaced,
                                                         c.local ? table : std::vector<uint32_t>(), c.tableBits) +
                              static_cast<char>(c.codeSize) +
                              picturetest::GifSubBlocks(picturetest::GifLzw(indices, c.codeSize));
        std::string gif = picturetest::GifScreen(c.width, c.height, c.local ? TableOf(2) : table,
                                                 c.local ? 1 : c.tableBits);
        if (c.transparent >= 0) gif += picturetest::GifTransparency(static_cast<unsigned>(c.transparent));
        gif += picture;
        if (c.later) {
            std::vector<unsigned> const other(static_cast<size_t>(c.width) * c.height, 1);
            gif += picturetest::GifDescriptor(c.width, c.height) + static_cast<char>(c.codeSize) +
                   picturetest::GifSubBlocks(picturetest::GifLzw(other, c.codeSize));
        }
        gif += ";";
        wxutil::SPicture const decoded = wxutil::DecodePicture(gif.data(), gif.size());
        ASSERT_TRUE(decoded.image.IsOk());
        EXPECT_EQ(wxSize(c.width, c.height), decoded.image.GetSize());
        EXPECT_EQ(c.transparent >= 0, decoded.image.HasMask());
        EXPECT_EQ("", FirstMismatch(decoded.image, [&](int x, int y) {
                      return static_cast<int>(index(x, y)) == c.transparent ? 0xFF00FFu : TableColour(index(x, y));
                  }));
        // wxWidgets given the whole file decodes the same.
        wxMemoryInputStream in(gif.data(), gif.size());
        wxImage const whole(in, wxBITMAP_TYPE_GIF);
        ASSERT_TRUE(whole.IsOk());
        EXPECT_EQ(0, std::memcmp(whole.GetData(), decoded.image.GetData(),
                                 static_cast<size_t>(c.width) * c.height * 3));
    }
}
