// The reader of pictures from outside: the kind known by the first bytes and
// decoded by its own handler, the header's size read before anything is
// decoded, BMPs of any palette and runs, and a JPEG's scans and the bytes of
// JPEG and TIFF decoders counted first (GIFs: gifinput_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/file.h>
#include <wx/mstream.h>
#include <zlib.h>

#include "chf/run_program.h"
#include "support/child_run.h"
#include "support/palette_pictures.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"

using picturetest::Le16;
using picturetest::Le32;

namespace {

// A little-endian TIFF of three 8-bit samples a pixel and one strip of the
// pixels, with further entries (tag, type, value) of one value each.
std::string Tiff(unsigned long width, unsigned long height, std::string const& pixels,
                 std::vector<std::pair<unsigned, unsigned long>> const& more = {}) {
    struct SEntry {
        unsigned tag, type;
        unsigned long count, value;
    };
    std::vector<SEntry> entries = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 3, 0}, {259, 3, 1, 1},
                                   {262, 3, 1, 2},     {273, 4, 1, 0},      {277, 3, 1, 3}, {278, 4, 1, height},
                                   {279, 4, 1, pixels.size()}};
    for (auto const& entry : more) entries.push_back({entry.first, 4, 1, entry.second});
    size_t const bits = 8 + 2 + entries.size() * 12 + 4;
    entries[2].value = bits;
    entries[5].value = bits + 6;
    std::string tiff = std::string("II*\0", 4) + Le32(8) + Le16(static_cast<unsigned>(entries.size()));
    for (SEntry const& entry : entries)
        tiff += Le16(entry.tag) + Le16(entry.type) + Le32(entry.count) + Le32(entry.value);
    return tiff + Le32(0) + Le16(8) + Le16(8) + Le16(8) + pixels;
}

// A BMP's header of 24-bit pixels (a negative height runs top-down).
std::string BmpHeader(int width, int height) {
    return "BM" + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(width) + Le32(static_cast<unsigned long>(height)) +
           Le16(1) + Le16(24) + std::string(24, '\0');
}

} // namespace

TEST(PictureInput, EachKindIsKnownByItsFirstBytesAndDecodedByItsOwnHandler) {
    picturetest::InstallHandlers();
    for (wxBitmapType const type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_TIFF}) {
        SCOPED_TRACE(type);
        std::string const bytes = picturetest::Encoded(13, 7, type);
        EXPECT_EQ(type, wxutil::PictureTypeOf(bytes.data(), bytes.size()));
        for (wxBitmapType const asked : {wxBITMAP_TYPE_ANY, type}) {
            wxutil::SPicture const picture = wxutil::DecodePicture(bytes.data(), bytes.size(), asked);
            ASSERT_TRUE(picture.image.IsOk());
            EXPECT_EQ(wxSize(13, 7), picture.image.GetSize());
        }
        // Asked for another kind: not decoded.
        wxBitmapType const other = type == wxBITMAP_TYPE_PNG ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG;
        EXPECT_FALSE(wxutil::DecodePicture(bytes.data(), bytes.size(), other).image.IsOk());
    }
    // A TGA picture has no first bytes of its own: not taken, whatever its
    // name.
    std::string const tga = std::string("\0\0\x02", 3) + std::string(9, '\0') + Le16(2) + Le16(1) + "\x18\x20" +
                            std::string("\x10\x20\x30\x40\x50\x60", 6);
    EXPECT_EQ(wxBITMAP_TYPE_INVALID, wxutil::PictureTypeOf(tga.data(), tga.size()));
    wxMemoryInputStream in(tga.data(), tga.size());
    ASSERT_TRUE(wxImage(in, wxBITMAP_TYPE_TGA).IsOk());
    testsupport::CTempFolder const scratch("picture-input");
    std::string const path = scratch.path() + "/picture-input.tga";
    ASSERT_TRUE(picturetest::WriteFile(path, tga));
    EXPECT_FALSE(wxutil::LoadPictureFile(wxString::FromUTF8(path)).image.IsOk());
}

TEST(PictureInput, AHeaderAboveTheLimitIsRefusedWithItsSize) {
    std::string const png = picturetest::Encoded(1, 1, wxBITMAP_TYPE_PNG);
    std::string const wide = png.substr(0, 16) + std::string("\0\0\x4e\x20\0\0\x4e\x20", 8) + png.substr(24);
    struct {
        char const* what;
        std::string bytes;
        wxSize tooLarge;
    } const cases[] = {
        {"PNG", wide, wxSize(20000, 20000)},
        {"JPEG", picturetest::JpegClaiming(20000, 20000), wxSize(20000, 20000)},
        {"GIF", picturetest::GifClaiming(16384, 16384), wxSize(16384, 16384)},
        // The picture's own size counts, not the screen's.
        {"GIF picture", "GIF89a" + Le16(1) + Le16(1) + picturetest::GifClaiming(9000, 8000).substr(10),
         wxSize(9000, 8000)},
        {"BMP top-down", BmpHeader(20000, -20000), wxSize(20000, 20000)},
        {"TIFF", Tiff(20000, 20000, std::string(12, '\0')), wxSize(20000, 20000)},
        // One row more than the limit; the limit itself is taken.
        {"8193 x 8192", Tiff(8193, 8192, std::string(12, '\0')), wxSize(8193, 8192)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        wxutil::SPicture const picture = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(picture.image.IsOk());
        EXPECT_EQ(c.tooLarge, picture.tooLarge);
    }
}

TEST(PictureInput, HeadersWithoutASoundSizeAreRefused) {
    std::string const pixels = std::string("\x10\x20\x30", 3) + std::string(9, '\x40');
    ASSERT_TRUE(wxutil::DecodePicture(Tiff(2, 2, pixels).data(), Tiff(2, 2, pixels).size()).image.IsOk());
    std::string const jpeg = picturetest::JpegClaiming(16, 16);
    struct {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"JPEG without a frame header", jpeg.substr(0, jpeg.find("\xFF\xC0", 0, 2))},
        {"JPEG of width 0", picturetest::JpegClaiming(0, 16)},
        {"BMP side past 2^31", BmpHeader(1, INT32_MIN)},
        // wxWidgets asserts on it.
        {"BMP of a negative width", BmpHeader(-43, 18)},
        {"GIF without a picture", picturetest::GifClaiming(1, 1).substr(0, 19) + ";"},
        {"TIFF without a length", Tiff(2, 2, pixels).replace(22, 2, Le16(999))},
        // libtiff's buffers: a tile of 2^32 pixels, 16 samples of 8 bits.
        {"TIFF tiles", Tiff(2, 2, pixels, {{322, 65536}, {323, 65536}})},
        {"TIFF samples", Tiff(2, 2, pixels).replace(10 + 6 * 12 + 8, 2, Le16(16))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        wxutil::SPicture const picture = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(picture.image.IsOk());
        EXPECT_EQ(wxSize(), picture.tooLarge);
    }
}

TEST(PictureInput, OfAGifOnlyTheFirstPictureIsDecoded) {
    picturetest::InstallHandlers();
    // A first picture of 13 × 7, then one whose size is above the limit and
    // whose data end at once.
    std::string const first = picturetest::GifOf(13, 7);
    std::string const gif = first.substr(0, first.size() - 1) + "," + std::string(4, '\0') + Le16(9000) +
                            Le16(9000) + std::string("\0\x08\x01\x80\0;", 6);
    wxutil::SPicture const picture = wxutil::DecodePicture(gif.data(), gif.size());
    ASSERT_TRUE(picture.image.IsOk());
    EXPECT_EQ(wxSize(13, 7), picture.image.GetSize());
}

TEST(PictureInput, WhatIsAcceptedIsWhatIsDecoded) {
    picturetest::InstallHandlers();
    std::string const png = picturetest::Encoded(13, 7, wxBITMAP_TYPE_PNG);
    std::string const gif = picturetest::GifOf(13, 7);
    std::string const bomb = picturetest::JpegClaiming(20000, 20000);
    std::string const tga = picturetest::NonPictures()[0].bytes;
    struct {
        char const* what;
        std::string const& bytes;
        wxBitmapType type;
        bool accepted;
    } const cases[] = {
        {"png as any type", png, wxBITMAP_TYPE_ANY, true},
        {"png as png", png, wxBITMAP_TYPE_PNG, true},
        {"png as jpeg", png, wxBITMAP_TYPE_JPEG, false},
        {"png as no type", png, wxBITMAP_TYPE_INVALID, false},
        {"gif as gif", gif, wxBITMAP_TYPE_GIF, true},
        {"tga header as tga", tga, wxBITMAP_TYPE_TGA, false},
        {"tga header as any type", tga, wxBITMAP_TYPE_ANY, false},
        {"jpeg of 20000 x 20000", bomb, wxBITMAP_TYPE_JPEG, false},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(test.accepted, wxutil::IsAcceptedPicture(test.bytes.data(), test.bytes.size(), test.type));
        EXPECT_EQ(test.accepted, wxutil::DecodePicture(test.bytes.data(), test.bytes.size(), test.type).image.IsOk());
    }
}

namespace {

using picturetest::FirstMismatch;
using picturetest::TableColour;
using picturetest::TableOf;

std::string TempPath(std::string const& name) {
    char const* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" + name;
}

std::string ScratchPath(char const* name) {
    return TempPath(name);
}

// The JPEG made progressive by jpegtran, as real progressive files are
// (ten scans), or "" when that failed.
std::string ProgressiveOf(std::string const& jpeg) {
    std::string const in = TempPath("picture-input-baseline.jpg");
    std::string const out = TempPath("picture-input-progressive.jpg");
    std::string bytes;
    if (picturetest::WriteFile(in, jpeg) &&
        std::system(("jpegtran -progressive -outfile '" + out + "' '" + in + "'").c_str()) == 0) {
        wxFile file;
        if (file.Open(wxString::FromUTF8(out))) {
            bytes.resize(static_cast<size_t>(file.Length()));
            if (file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size())) bytes.clear();
        }
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
    return bytes;
}

// 16-bit samples of a picture, little-endian: 0x1034, 0x2034, 0x3034 and an
// opaque alpha (libtiff multiplies the colours by it).
std::string Samples16(int width, int height, unsigned samples) {
    std::string pixels;
    for (int i = 0; i < width * height; ++i)
        for (unsigned s = 0; s < samples; ++s) pixels += Le16(s == 3 ? 0xFFFFu : 0x1000u * (s + 1) + 0x0034u);
    return pixels;
}

} // namespace

// wxWidgets' BMP handler takes a pixel's colour from a table of the entries
// the header declares and reads past it for a higher index: those colours are
// black, the declared ones as they are.
TEST(PictureInput, ColoursABmpDoesNotDeclareAreBlack) {
    picturetest::InstallHandlers();
    struct {
        char const* what;
        int bits;
        unsigned declared;
        unsigned header;
    } const cases[] = {
        {"1 bit, 1 colour", 1, 1, 40},
        {"4 bits, 2 colours", 4, 2, 40},
        {"8 bits, 1 colour", 8, 1, 40},
        {"8 bits, 5 colours, a header of 124 bytes", 8, 5, 124},
        {"4 bits, all 16 colours, a header of 124 bytes", 4, 16, 124},
        {"8 bits, all 256 colours", 8, 256, 40},
    };
    int const side = 16;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto index = [&](int x, int y) { return static_cast<unsigned>(x + side * y) % (1u << c.bits); };
        std::string const bmp = picturetest::PalettedBmp(side, side, c.bits, TableOf(c.declared),
                                                         picturetest::BmpRows(side, side, c.bits, index), 0, c.header);
        wxutil::SPicture const picture = wxutil::DecodePicture(bmp.data(), bmp.size());
        ASSERT_TRUE(picture.image.IsOk());
        EXPECT_EQ(wxSize(side, side), picture.image.GetSize());
        EXPECT_EQ("", FirstMismatch(picture.image, [&](int x, int y) {
                      return index(x, y) < c.declared ? TableColour(index(x, y)) : 0u;
                  }));
        // Picked as a file, the same.
        std::string const path = ScratchPath("picture-input-palette.bmp");
        ASSERT_TRUE(picturetest::WriteFile(path, bmp));
        wxutil::SPicture const picked = wxutil::LoadPictureFile(wxString::FromUTF8(path));
        std::remove(path.c_str());
        ASSERT_TRUE(picked.image.IsOk());
        EXPECT_EQ("", FirstMismatch(picked.image, [&](int x, int y) {
                      return index(x, y) < c.declared ? TableColour(index(x, y)) : 0u;
                  }));
    }
}

// wxWidgets' BMP handler writes the runs of a compressed BMP past the
// picture's rows. The reader unpacks them itself, as ImageMagick does: runs
// go on across rows, an end of row goes to the next row's start, a move adds
// to the column and the row, and at the picture's end the unpacking stops;
// what the runs leave out has the first colour.
TEST(PictureInput, ACompressedBmpIsUnpackedWithinItsRows) {
    picturetest::InstallHandlers();
    // Runs of a picture of 4 x 3, rows from the bottom: pairs of a count and
    // an index (4 bits: two indices), or 0 and an escape: 0 ends a row, 1 the
    // picture, 2 moves right and up, 3 and more are pixels as they are,
    // padded to two bytes.
    struct {
        char const* what;
        unsigned compression;
        std::string runs;
        std::vector<std::vector<unsigned>> rows;  // from the top
    } const cases[] = {
        {"8 bits as encoders write them", 1, std::string("\4\1\0\0\2\2\2\3\0\0\1\4\3\5\0\1", 16),
         {{4, 5, 5, 5}, {2, 2, 3, 3}, {1, 1, 1, 1}}},
        {"a run past its row", 1, std::string("\x09\1\0\0\4\2\0\1", 8), {{1, 0, 0, 0}, {2, 2, 2, 2}, {1, 1, 1, 1}}},
        {"pixels past their row", 1, std::string("\0\7\1\2\3\4\5\6\7\0\0\0\4\3\0\1", 16),
         {{0, 0, 0, 0}, {3, 3, 3, 3}, {1, 2, 3, 4}}},
        {"255 pixels past their row", 1, std::string("\0\xFF", 2) + std::string(256, '\6') + std::string("\0\1", 2),
         {{6, 6, 6, 6}, {6, 6, 6, 6}, {6, 6, 6, 6}}},
        {"a move past the last row", 1, std::string("\2\1\0\2\1\xC8\3\5\0\1", 10),
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}}},
        {"a move past the picture's end", 1, std::string("\0\2\xFA\0\4\6\0\0\4\7\0\1", 12),
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"a move past the row's end", 1, std::string("\0\2\x05\0\4\6\0\0\4\7\0\1", 12),
         {{6, 0, 0, 0}, {7, 7, 7, 7}, {0, 0, 0, 0}}},
        {"runs cut short", 1, std::string("\0\5\1\2", 4), {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 0, 0}}},
        {"4 bits as encoders write them", 2, std::string("\4\x12\0\0\0\4\x34\x56\0\0\3\x70\0\1", 14),
         {{7, 0, 7, 0}, {3, 4, 5, 6}, {1, 2, 1, 2}}},
        {"4 bits past their row", 2, std::string("\0\x09\x12\x34\x56\x78\x90\0\0\1", 10),
         {{9, 0, 0, 0}, {5, 6, 7, 8}, {1, 2, 3, 4}}},
        {"255 pixels of 4 bits past their row", 2,
         std::string("\0\xFF", 2) + std::string(128, '\x99') + std::string("\0\1", 2),
         {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        int const bits = c.compression == 1 ? 8 : 4;
        // Eight colours declared: 9 is black.
        std::string const bmp = picturetest::PalettedBmp(4, 3, bits, TableOf(8), c.runs, c.compression);
        // In a child: wxWidgets' own unpacking writes past its rows.
        childtest::SChildRun const run = childtest::RunInChild([&] {
            wxImage const image = wxutil::DecodePicture(bmp.data(), bmp.size()).image;
            if (!image.IsOk() || image.GetSize() != wxSize(4, 3)) return 2;
            std::string const mismatch = FirstMismatch(image, [&](int x, int y) {
                unsigned const index = c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                return index < 8 ? TableColour(index) : 0u;
            });
            if (!mismatch.empty()) std::fprintf(stderr, "%s\n", mismatch.c_str());
            return mismatch.empty() ? 0 : 1;
        });
        EXPECT_EQ(0, run.status) << "1: other colours, 2: not decoded, -1: ended by a signal";
    }
    // 20 million rows of one pixel (within the pixel limit) in two bytes of
    // runs: refused, taller than wxWidgets' handler takes and in fewer
    // bytes than a 256th of their rows.
    std::string const narrow = picturetest::PalettedBmp(1, 20000000, 8, TableOf(8), std::string("\0\1", 2), 1);
    childtest::SChildRun const run =
        childtest::RunInChild([&] { return wxutil::DecodePicture(narrow.data(), narrow.size()).image.IsOk() ? 1 : 0; });
    EXPECT_EQ(0, run.status) << "1: decoded";
    EXPECT_LT(run.growthKiB, 16 * 1024);
}

// Each scan of a progressive JPEG costs libjpeg a walk over every block of
// the picture, ten bytes of file each, and a progressive JPEG or TIFF of a
// few hundred bytes had its decoder take most of a gigabyte: such files are
// refused from their headers in a child's processor time and memory that a
// refusal takes; the forms of real files at their size still load.
TEST(PictureInput, ScansAndDecoderBytesAreCountedFromTheHeaders) {
    using picturetest::JpegOfEmptyScans;
    using picturetest::TiffOfOneStrip;
    std::string const tiffRows = picturetest::Deflated(std::string(8192 * 8 * 64, '\0'));
    struct SCase {
        std::string what;
        std::string bytes;
        bool accepted;
    };
    std::vector<SCase> cases = {
        // The limit of 100 scans and one more.
        {"101 scans", JpegOfEmptyScans(64, 64, 3, true, 101), false},
        {"100 scans", JpegOfEmptyScans(64, 64, 3, true, 100), true},
        {"101 sequential scans", JpegOfEmptyScans(64, 64, 3, false, 101), false},
        // Coefficients beside the image: 384 MiB of them when the first scan
        // leaves out components; the bound at 9 bytes a pixel.
        {"sequential scan by scan 8192 x 8192", JpegOfEmptyScans(8192, 8192, 3, false, 3), false},
        {"progressive 5464 x 5464", JpegOfEmptyScans(5464, 5464, 3, true), false},
        {"progressive 5456 x 5456", JpegOfEmptyScans(5456, 5456, 3, true), true},
        {"baseline 8192 x 8192", JpegOfEmptyScans(8192, 8192, 3, false), true},
        // libtiff's strip beside its raster of 4 bytes a pixel.
        {"8-bit grey in one strip 8192 x 8192", TiffOfOneStrip(8192, 8192, 1, 8, tiffRows), false},
        {"16-bit RGBA in one strip 4096 x 4096", TiffOfOneStrip(4096, 4096, 4, 16, tiffRows), true},
    };
    for (picturetest::SNamedBytes const& costly : picturetest::CostlyPictures())
        cases.push_back({costly.name, costly.bytes, false});
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.accepted, wxutil::IsAcceptedPicture(c.bytes.data(), c.bytes.size()));
        if (c.accepted) continue;
        // 0: refused without a size above the pixel limit.
        childtest::SChildRun const run = childtest::RunInChild([&c] {
            wxutil::SPicture const picture = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
            return !picture.image.IsOk() && picture.tooLarge == wxSize() ? 0 : 1;
        });
        EXPECT_EQ(0, run.status);
        EXPECT_LT(run.cpuMillis, 2000);
        EXPECT_LT(run.growthKiB, 16 * 1024);
    }
}

TEST(PictureInput, RealProgressiveJpegsAndTiffsOfDeepSamplesStillLoad) {
    picturetest::InstallHandlers();
    std::string const baseline = picturetest::Encoded(64, 48, wxBITMAP_TYPE_JPEG);
    std::string const progressive = ProgressiveOf(baseline);
    ASSERT_FALSE(progressive.empty());
    ASSERT_NE(progressive.find("\xFF\xC2", 0, 2), std::string::npos);
    wxutil::SPicture const plain = wxutil::DecodePicture(baseline.data(), baseline.size());
    wxutil::SPicture const picture = wxutil::DecodePicture(progressive.data(), progressive.size());
    ASSERT_TRUE(plain.image.IsOk());
    ASSERT_TRUE(picture.image.IsOk());
    EXPECT_EQ(wxSize(64, 48), picture.image.GetSize());
    // The same coefficients, the same pixels.
    EXPECT_EQ(0, std::memcmp(plain.image.GetData(), picture.image.GetData(), 64 * 48 * 3));

    struct {
        char const* what;
        std::string bytes;
        wxSize size;
    } const cases[] = {
        {"100 scans", picturetest::JpegOfEmptyScans(64, 64, 3, true, 100), wxSize(64, 64)},
        {"progressive CMYK", picturetest::JpegOfEmptyScans(40, 30, 4, true, 8), wxSize(40, 30)},
        {"16-bit RGBA TIFF", picturetest::TiffOfOneStrip(16, 12, 4, 16, picturetest::Deflated(Samples16(16, 12, 4))),
         wxSize(16, 12)},
        {"16-bit grey TIFF", picturetest::TiffOfOneStrip(9, 5, 1, 16, Samples16(9, 5, 1), false), wxSize(9, 5)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        wxutil::SPicture const decoded = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(decoded.image.IsOk());
        EXPECT_EQ(c.size, decoded.image.GetSize());
    }
    // libtiff keeps the high byte of each sample; an alpha opaque all over
    // is left out, as its levels leave it out.
    std::string const rgba = picturetest::TiffOfOneStrip(16, 12, 4, 16, picturetest::Deflated(Samples16(16, 12, 4)));
    wxImage const image = wxutil::DecodePicture(rgba.data(), rgba.size()).image;
    ASSERT_TRUE(image.IsOk());
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(0x10, image.GetRed(5, 5));
    EXPECT_EQ(0x20, image.GetGreen(5, 5));
    EXPECT_EQ(0x30, image.GetBlue(5, 5));
}

// Pictures as ImageMagick writes them decode as ImageMagick decodes them
// (wxWidgets alone unpacked the rows of its compressed BMPs wrongly). Only
// ordinary files that the installed ImageMagick writes itself are asked of
// it, which any version reads back as it wrote them; the forms at the edges,
// whose reading its updates change, have committed results (the BMP forms'
// bmp_results.txt).
TEST(PictureInput, PicturesImageMagickWritesDecodeAsItDecodesThem) {
    picturetest::InstallHandlers();
    std::string const convert = chftest::programOnPath("convert") ? "convert" : "";
    ASSERT_FALSE(convert.empty()) << "ImageMagick's convert is a package of the tests";
    struct {
        char const* name;
        char const* format;
        std::vector<std::string> picture;
    } const cases[] = {
        {"gradient.gif", "", {"-size", "37x23", "gradient:red-blue", "-colors", "200"}},
        {"interlaced.gif", "", {"-size", "50x31", "gradient:yellow-blue", "-colors", "64", "-interlace", "GIF"}},
        {"animated.gif", "", {"-size", "40x30", "xc:red", "xc:green", "xc:blue", "-set", "delay", "10"}},
        {"two-colours.gif", "", {"-size", "300x200", "gradient:white-black", "-colors", "2"}},
        {"runs.bmp", "BMP3:", {"-size", "33x17", "gradient:red-blue", "-colors", "200", "-type", "palette"}},
        {"runs-of-a-long-header.bmp", "",
         {"-size", "33x17", "gradient:red-blue", "-colors", "100", "-type", "palette"}},
        {"rows.bmp", "BMP3:",
         {"-size", "33x17", "gradient:red-blue", "-colors", "200", "-type", "palette", "-compress", "none"}},
        {"16-colours.bmp", "BMP3:", {"-size", "33x17", "gradient:red-blue", "-colors", "14", "-type", "palette"}},
        {"2-colours.bmp", "BMP3:", {"-size", "33x17", "gradient:white-black", "-colors", "2", "-type", "palette"}},
        {"true-colours.bmp", "", {"-size", "33x17", "gradient:red-blue"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const path = ScratchPath((std::string("picture-input-") + c.name).c_str());
        std::vector<std::string> make = {convert};
        make.insert(make.end(), c.picture.begin(), c.picture.end());
        make.push_back(c.format + path);
        std::string const scratch = ScratchPath("");
        ASSERT_EQ(0, chftest::runProgram(make, scratch).status);
        chftest::ProgramResult const pixels =
            chftest::runProgram({convert, path + "[0]", "-depth", "8", "rgb:-"}, scratch);
        ASSERT_EQ(0, pixels.status);
        wxutil::SPicture const picture = wxutil::LoadPictureFile(wxString::FromUTF8(path));
        std::remove(path.c_str());
        ASSERT_TRUE(picture.image.IsOk());
        size_t const bytes = static_cast<size_t>(picture.image.GetWidth()) * picture.image.GetHeight() * 3;
        ASSERT_EQ(pixels.out.size(), bytes);
        EXPECT_EQ(0, std::memcmp(pixels.out.data(), picture.image.GetData(), bytes));
    }
}

// The size a header declares is read from a picture's first bytes alone, as
// far as they hold the header; other bytes, or those of another type than
// asked for, declare none.
TEST(PictureInput, TheFirstBytesDeclareTheSize) {
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP}) {
        SCOPED_TRACE(type);
        std::string const bytes = picturetest::Encoded(300, 200, type);
        size_t const header = type == wxBITMAP_TYPE_JPEG ? 400 : 64;
        ASSERT_GT(bytes.size(), header);
        std::string const first = bytes.substr(0, header);
        EXPECT_EQ(wxSize(300, 200), wxutil::DeclaredPictureSize(first.data(), first.size(), type));
        EXPECT_EQ(wxSize(300, 200), wxutil::DeclaredPictureSize(first.data(), first.size()));
        wxBitmapType const other = type == wxBITMAP_TYPE_PNG ? wxBITMAP_TYPE_BMP : wxBITMAP_TYPE_PNG;
        EXPECT_EQ(wxSize(), wxutil::DeclaredPictureSize(first.data(), first.size(), other));
        EXPECT_EQ(wxSize(), wxutil::DeclaredPictureSize(first.data(), 12, type));
    }
    std::string const none(64, 'x');
    EXPECT_EQ(wxSize(), wxutil::DeclaredPictureSize(none.data(), none.size()));
    EXPECT_EQ(wxSize(), wxutil::DeclaredPictureSize(nullptr, 0));
}

namespace {

// The image saved in that type.
std::string SavedAs(wxImage const& image, wxBitmapType type) {
    picturetest::InstallHandlers();
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, type)) return std::string();
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The PNG with a chunk of that kind and body after its header chunk.
std::string WithChunkAfterHeader(std::string const& png, char const* kind, std::string const& body) {
    auto be32 = [](uint32_t value) {
        std::string out;
        for (int n = 3; n >= 0; --n) out.push_back(static_cast<char>((value >> (8 * n)) & 0xFF));
        return out;
    };
    std::string const typed = kind + body;
    std::string const chunk =
        be32(static_cast<uint32_t>(body.size())) + typed +
        be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<Bytef const*>(typed.data()), static_cast<uInt>(typed.size()))));
    // The signature and the header chunk of 13 bytes.
    return png.substr(0, 33) + chunk + png.substr(33);
}

} // namespace

// Whether a picture may decode with alpha is told from its first bytes, and
// a picture they say has none decodes without: a JPEG, a PNG of colours
// alone, a BMP of 24 bits or of indices have none; a PNG of a colour type
// with alpha, or with a transparency chunk before its data, a BMP of 32
// bits, a GIF, and first bytes that end before the data of a PNG begin, may.
TEST(PictureInput, WhetherAPictureMayHaveAlphaIsToldByItsFirstBytes) {
    wxImage opaque(40, 30);
    opaque.SetRGB(wxRect(0, 0, 40, 30), 200, 30, 30);
    wxImage alpha = opaque.Copy();
    alpha.SetAlpha();
    std::memset(alpha.GetAlpha(), 128, 40 * 30);
    std::string const rgb = SavedAs(opaque, wxBITMAP_TYPE_PNG);
    struct {
        char const* name;
        std::string bytes;
        bool may;
    } const cases[] = {
        {"JPEG", SavedAs(opaque, wxBITMAP_TYPE_JPEG), false},
        {"PNG of colours", rgb, false},
        {"PNG with alpha", SavedAs(alpha, wxBITMAP_TYPE_PNG), true},
        {"PNG of colours with transparency", WithChunkAfterHeader(rgb, "tRNS", std::string("\0\xC8\0\x1E\0\x1E", 6)),
         true},
        {"PNG of colours, its first bytes before its data", rgb.substr(0, 40), true},
        {"BMP of 24 bits", SavedAs(opaque, wxBITMAP_TYPE_BMP), false},
        {"BMP of indices", picturetest::PalettedBmp(4, 4, 8, {0x336699}, std::string(16, '\0')), false},
        {"GIF", picturetest::GifOf(40, 30), true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        EXPECT_EQ(c.may, wxutil::MayHaveAlpha(c.bytes.data(), c.bytes.size()));
        if (c.may) continue;
        wxutil::SPicture const picture = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(picture.image.IsOk()) << picture.why;
        EXPECT_FALSE(picture.image.HasAlpha() || picture.image.HasMask());
    }
    // A BMP of 32 bits whose fourth bytes hold alpha.
    std::string bmp32 = SavedAs(opaque, wxBITMAP_TYPE_BMP);
    bmp32[28] = 32;
    EXPECT_TRUE(wxutil::MayHaveAlpha(bmp32.data(), bmp32.size()));
}
