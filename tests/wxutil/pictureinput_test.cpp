// The reader of pictures from outside: the kind known by the first bytes and
// decoded by its own handler, the header's size read before anything is
// decoded, of a GIF the first picture alone, and a JPEG's scans and the
// bytes of JPEG and TIFF decoders counted first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <wx/file.h>

#include "support/child_run.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "wxutil/PictureInput.h"

using picturetest::Le16;

namespace {

std::string Le32(unsigned long value) {
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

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

std::string TempPath(std::string const& name) {
    char const* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" + name;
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
    // libtiff keeps the high byte of each sample.
    std::string const rgba = picturetest::TiffOfOneStrip(16, 12, 4, 16, picturetest::Deflated(Samples16(16, 12, 4)));
    wxImage const image = wxutil::DecodePicture(rgba.data(), rgba.size()).image;
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(0x10, image.GetRed(5, 5));
    EXPECT_EQ(0x20, image.GetGreen(5, 5));
    EXPECT_EQ(0x30, image.GetBlue(5, 5));
    EXPECT_EQ(0xFF, image.GetAlpha(5, 5));
}
