// Pictures decoded reduced: each pixel the mean of the block of pixels it
// covers, made as the decoder hands its rows over, so that a large picture
// drawn small never exists whole in memory; a part of a level; and the pass
// that looks at every pixel for what the picture hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>
#include <zlib.h>

#include "support/build_paths.h"
#include "support/child_run.h"
#include "support/dense_pictures.h"
#include "support/palette_pictures.h"
#include "support/picture_files.h"
#include "wxutil/PictureInput.h"
#include "wxutil/picture/LevelRows.h"

namespace {

std::string Encode(wxImage const& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    image.SaveFile(out, type);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A little-endian TIFF of 8-bit samples (RGB, alpha unassociated after
// them when there are four) of its strips of `rows` rows or, with `tile`,
// tiles of tile x tile, compressed as given, of the orientation given; its
// directory first, its strips or tiles last.
std::string TiffFile(int width, int height, int samples, int rows, int tile, int orientation, unsigned compression,
                     std::vector<std::string> const& parts) {
    struct SEntry {
        unsigned tag, type;
        std::vector<uint32_t> values;
    };
    std::vector<uint32_t> offsets, counts;
    uint32_t at = 0;
    for (std::string const& part : parts) {
        offsets.push_back(at);
        counts.push_back(static_cast<uint32_t>(part.size()));
        at += static_cast<uint32_t>(part.size());
    }
    std::vector<SEntry> entries = {{256, 4, {uint32_t(width)}},
                                   {257, 4, {uint32_t(height)}},
                                   {258, 3, std::vector<uint32_t>(size_t(samples), 8)},
                                   {259, 3, {compression}},
                                   {262, 3, {2}},
                                   {274, 3, {uint32_t(orientation)}},
                                   {277, 3, {uint32_t(samples)}},
                                   {284, 3, {1}}};
    if (tile > 0) {
        entries.push_back({322, 4, {uint32_t(tile)}});
        entries.push_back({323, 4, {uint32_t(tile)}});
        entries.push_back({324, 4, offsets});
        entries.push_back({325, 4, counts});
    } else {
        entries.push_back({273, 4, offsets});
        entries.push_back({278, 4, {uint32_t(rows)}});
        entries.push_back({279, 4, counts});
    }
    if (samples == 4) entries.push_back({338, 3, {2}});
    std::sort(entries.begin(), entries.end(), [](SEntry const& a, SEntry const& b) { return a.tag < b.tag; });
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int n = 0; n < bytes; ++n) out.push_back(static_cast<char>((value >> (8 * n)) & 0xFF));
    };
    uint32_t const arrays = 8 + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    uint32_t data = arrays;
    for (SEntry const& e : entries) {
        uint32_t const bytes = (e.type == 3 ? 2 : 4) * static_cast<uint32_t>(e.values.size());
        if (bytes > 4) data += bytes;
    }
    for (SEntry& e : entries)
        if (e.tag == 273 || e.tag == 324)
            for (uint32_t& offset : e.values) offset += data;
    std::string head("II*\0", 4);
    put(head, 8, 4);
    put(head, static_cast<uint32_t>(entries.size()), 2);
    std::string extra;
    for (SEntry const& e : entries) {
        put(head, e.tag, 2);
        put(head, e.type, 2);
        put(head, static_cast<uint32_t>(e.values.size()), 4);
        std::string values;
        for (uint32_t v : e.values) put(values, v, e.type == 3 ? 2 : 4);
        if (values.size() <= 4) {
            head += values + std::string(4 - values.size(), '\0');
        } else {
            put(head, arrays + static_cast<uint32_t>(extra.size()), 4);
            extra += values;
        }
    }
    put(head, 0, 4);
    std::string file = head + extra;
    file.reserve(file.size() + at);
    for (std::string const& part : parts) file += part;
    return file;
}

// The image as an uncompressed TIFF (TiffFile), with alpha when asked.
std::string TiffOf(wxImage const& image, bool alpha, int rows, int tile = 0, int orientation = 1) {
    int const width = image.GetWidth(), height = image.GetHeight();
    int const across = tile > 0 ? tile : width;
    int const down = tile > 0 ? tile : rows;
    std::vector<std::string> parts;
    for (int band = 0; band < (height + down - 1) / down; ++band)
        for (int column = 0; column < (width + across - 1) / across; ++column) {
            std::string part;
            int const last = tile > 0 ? down : std::min(down, height - band * down);
            for (int y = band * down; y < band * down + last; ++y)
                for (int x = column * across; x < column * across + across; ++x) {
                    bool const in = x < width && y < height;
                    for (int c = 0; c < 3; ++c)
                        part.push_back(in ? static_cast<char>(image.GetData()[3 * (size_t(y) * width + x) + c]) : 0);
                    if (alpha) part.push_back(in && image.HasAlpha() ? static_cast<char>(image.GetAlpha(x, y)) : 0);
                }
            parts.push_back(part);
        }
    return TiffFile(width, height, alpha ? 4 : 3, rows, tile, orientation, 1, parts);
}

// A TIFF of one colour half transparent in deflated strips of 4 rows: a
// few bytes for many pixels.
std::string FlatTiff(int width, int height) {
    auto deflate = [](std::string const& raw) {
        std::vector<unsigned char> packed(compressBound(static_cast<uLong>(raw.size())));
        uLongf length = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &length, reinterpret_cast<Bytef const*>(raw.data()), static_cast<uLong>(raw.size()),
                  9);
        return std::string(reinterpret_cast<char const*>(packed.data()), length);
    };
    std::string strip;
    for (long long n = 0; n < 4LL * width; ++n) strip += std::string("\x1E\xC8\x1E\x80", 4);
    std::vector<std::string> parts(static_cast<size_t>((height + 3) / 4), deflate(strip));
    if (height % 4 != 0) parts.back() = deflate(strip.substr(0, static_cast<size_t>(height % 4) * width * 4));
    return TiffFile(width, height, 4, 4, 0, 1, 8, parts);
}

// A GIF interlaced, of 256 colours whose codes reach 12 bits and fill the
// table, its colour 7 transparent and colour 9 the magenta that stands for
// it.
std::string InterlacedGif(int width, int height) {
    std::vector<uint32_t> table = picturetest::TableOf(256);
    table[9] = 0xFF00FF;
    std::vector<unsigned> indices;
    for (int start : {0, 4, 2, 1})
        for (int y = start; y < height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)
            for (int x = 0; x < width; ++x)
                indices.push_back(static_cast<unsigned>(x * 7 + y * 13 + (x * y) % 11 + (x / 3) * (y % 5)) % 256);
    return picturetest::GifScreen(width, height, table, 8) + picturetest::GifTransparency(7) +
           picturetest::GifDescriptor(width, height, true) + "\x08" +
           picturetest::GifSubBlocks(picturetest::GifLzw(indices, 8)) + ";";
}

std::string DeflatedTiff(wxImage image) {
    image.SetOption(wxIMAGE_OPTION_COMPRESSION, 8);
    return Encode(image, wxBITMAP_TYPE_TIFF);
}

// Colours that change along both sides, alpha along a diagonal when asked.
wxImage Pattern(int width, int height, bool alpha) {
    wxImage image(width, height, false);
    if (alpha) image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(y * 5),
                         static_cast<unsigned char>((x ^ y) * 3));
            if (alpha) image.SetAlpha(x, y, static_cast<unsigned char>((x + y) * 4));
        }
    return image;
}

// The image with alpha where it has a mask (alpha 0 at the mask's colour).
wxImage WithAlphaForMask(wxImage image) {
    if (!image.IsOk() || !image.HasMask()) return image;
    unsigned char const r = image.GetMaskRed(), g = image.GetMaskGreen(), b = image.GetMaskBlue();
    image.SetMask(false);
    if (!image.HasAlpha()) image.InitAlpha();
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b)
                image.SetAlpha(x, y, 0);
    return image;
}

// The image reduced 2^shift times by the mean of each block (sides rounded
// up), rounded to the nearest; alpha where any pixel is less than opaque.
wxImage MeanOfBlocks(wxImage const& image, int shift) {
    int const block = 1 << shift;
    int const width = (image.GetWidth() + block - 1) / block;
    int const height = (image.GetHeight() + block - 1) / block;
    wxImage reduced(width, height, false);
    bool alpha = false;
    if (image.HasAlpha())
        for (long long n = 0; n < static_cast<long long>(image.GetWidth()) * image.GetHeight(); ++n)
            alpha = alpha || image.GetAlpha()[n] != 255;
    if (alpha) reduced.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int by = y * block; by < std::min(image.GetHeight(), (y + 1) * block); ++by)
                for (int bx = x * block; bx < std::min(image.GetWidth(), (x + 1) * block); ++bx) {
                    sum[0] += image.GetRed(bx, by);
                    sum[1] += image.GetGreen(bx, by);
                    sum[2] += image.GetBlue(bx, by);
                    sum[3] += image.HasAlpha() ? image.GetAlpha(bx, by) : 255;
                    ++count;
                }
            reduced.SetRGB(x, y, static_cast<unsigned char>((sum[0] + count / 2) / count),
                           static_cast<unsigned char>((sum[1] + count / 2) / count),
                           static_cast<unsigned char>((sum[2] + count / 2) / count));
            if (alpha) reduced.SetAlpha(x, y, static_cast<unsigned char>((sum[3] + count / 2) / count));
        }
    return reduced;
}

// The largest difference of a sample (alpha included) between two images of
// one size; 256 for images of other sizes or of alpha and none.
int Difference(wxImage const& a, wxImage const& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha()) return 256;
    int most = 0;
    size_t const pixels = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    for (size_t n = 0; n < 3 * pixels; ++n) most = std::max(most, std::abs(a.GetData()[n] - b.GetData()[n]));
    if (a.HasAlpha())
        for (size_t n = 0; n < pixels; ++n) most = std::max(most, std::abs(a.GetAlpha()[n] - b.GetAlpha()[n]));
    return most;
}

// The mean difference of a sample between two images of one size.
double MeanDifference(wxImage const& a, wxImage const& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return 256;
    double sum = 0;
    size_t const samples = 3 * static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    for (size_t n = 0; n < samples; ++n) sum += std::abs(a.GetData()[n] - b.GetData()[n]);
    return sum / static_cast<double>(samples);
}

struct SPictureCase {
    char const* name;
    std::string bytes;
    // How far a reduced picture may be from the mean of its blocks, on the
    // mean of its samples: libjpeg scales a JPEG by its DCT. 0: exactly.
    double tolerance;
};

std::vector<SPictureCase> Cases() {
    using picturetest::PalettedBmp;
    wxImage const opaque = Pattern(67, 45, false);
    wxImage const clear = Pattern(67, 45, true);
    wxImage const grey = opaque.ConvertToGreyscale();
    std::string runs;
    for (int y = 0; y < 37; ++y) runs += std::string{'\x05', '\x01', '\x03', '\x02', '\x00', '\x00'};
    runs += std::string("\0\1", 2);
    std::vector<SPictureCase> cases = {
        {"PNG of red, green and blue", Encode(opaque, wxBITMAP_TYPE_PNG), 0},
        {"PNG with alpha", Encode(clear, wxBITMAP_TYPE_PNG), 0},
        {"PNG of grey", Encode(grey, wxBITMAP_TYPE_PNG), 0},
        {"BMP of 24 bits", Encode(opaque, wxBITMAP_TYPE_BMP), 0},
        {"BMP of 8 bits in runs", PalettedBmp(11, 37, 8, picturetest::TableOf(4), runs, 1), 0},
        {"GIF", picturetest::GifOf(45, 33), 0},
        {"GIF interlaced, transparent, its table full", InterlacedGif(300, 203), 0},
        {"TIFF in strips of 4 rows", TiffOf(opaque, false, 4), 0},
        {"TIFF with alpha in tiles of 16", TiffOf(clear, true, 0, 16), 0},
        {"TIFF in strips from the bottom", TiffOf(opaque, false, 3, 0, 4), 0},
        {"TIFF in tiles from the bottom right", TiffOf(clear, true, 0, 16, 3), 0},
        {"TIFF right to left", TiffOf(opaque, false, 5, 0, 2), 0},
        {"TIFF deflated", DeflatedTiff(clear), 0},
        {"JPEG", Encode(opaque, wxBITMAP_TYPE_JPEG), 6},
    };
    return cases;
}

} // namespace

// Unreduced, a picture decodes to the pixels DecodePicture gives (a GIF's
// mask as alpha); reduced 2, 4, 8 and 16 times, to the mean of each block of
// them (a JPEG, scaled by libjpeg up to 8 times, near it); a part of a level
// is that part of the level.
TEST(ReducedPictures, EachLevelIsTheMeanOfTheBlocksOfThePicture) {
    picturetest::InstallHandlers();
    for (SPictureCase const& c : Cases()) {
        SCOPED_TRACE(c.name);
        wxImage const whole = WithAlphaForMask(wxutil::DecodePicture(c.bytes.data(), c.bytes.size()).image);
        ASSERT_TRUE(whole.IsOk());
        wxutil::SPicture const same = wxutil::DecodeReduced(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, 0);
        EXPECT_EQ("", same.why);
        EXPECT_EQ(0, Difference(whole, same.image));
        for (int shift = 1; shift <= 4; ++shift) {
            SCOPED_TRACE(shift);
            wxImage const expected = MeanOfBlocks(whole, shift);
            wxImage const level =
                wxutil::DecodeReduced(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, shift).image;
            EXPECT_EQ(wxutil::picture::ReducedSize(whole.GetSize(), shift), level.GetSize());
            if (c.tolerance == 0) EXPECT_EQ(0, Difference(expected, level));
            else EXPECT_LE(MeanDifference(expected, level), c.tolerance);
            wxRect part(1, 1, std::max(1, level.GetWidth() - 2), std::max(1, level.GetHeight() / 2));
            wxImage const piece =
                wxutil::DecodeReduced(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, shift, part).image;
            wxImage const cut = level.GetSubImage(part);
            // A part without any pixel less than opaque has no alpha.
            if (cut.HasAlpha() && !piece.HasAlpha()) {
                EXPECT_TRUE(std::all_of(cut.GetAlpha(), cut.GetAlpha() + part.width * part.height,
                                        [](unsigned char a) { return a == 255; }));
                EXPECT_EQ(0, std::memcmp(cut.GetData(), piece.GetData(), 3 * size_t(part.width) * part.height));
            } else {
                EXPECT_EQ(0, Difference(cut, piece));
            }
        }
    }
}

// The coarsest levels of a large picture average blocks of millions of
// pixels: a white one stays white, its part at the edge too.
TEST(ReducedPictures, ABlockOfMillionsOfPixelsKeepsItsMean) {
    int const width = (1 << 20) + 5;
    int const height = 40;
    std::vector<unsigned char> row(3 * static_cast<size_t>(width), 255);
    for (int shift : {16, 20}) {
        SCOPED_TRACE(shift);
        wxutil::picture::CLevelRows rows(width, height, shift, wxRect(), nullptr);
        for (int y = 0; y < height && rows.Row(y, row.data(), 3); ++y) {
        }
        wxImage const level = rows.Finish();
        ASSERT_EQ(wxutil::picture::ReducedSize(wxSize(width, height), shift), level.GetSize());
        for (int x = 0; x < level.GetWidth(); ++x) EXPECT_EQ(255, level.GetRed(x, 0)) << x;
    }
}

// The pass that decodes a level looks at every pixel of the picture: the
// least alpha of each cell of its finest grid, and whether every pixel is of
// one colour; a JPEG scaled as it is decoded has no alpha and is not taken
// as of one colour.
TEST(ReducedPictures, TheFirstPassLooksAtEveryPixel) {
    picturetest::InstallHandlers();
    wxImage image(70, 40, false);
    image.SetRGB(wxRect(0, 0, 70, 40), 10, 20, 30);
    image.SetAlpha();
    std::memset(image.GetAlpha(), 200, 70 * 40);
    image.SetAlpha(5, 6, 17);
    image.SetAlpha(69, 39, 90);
    std::string const png = Encode(image, wxBITMAP_TYPE_PNG);
    wxutil::picture::SPictureScan scan;
    ASSERT_TRUE(wxutil::DecodeReduced(png.data(), png.size(), wxBITMAP_TYPE_ANY, 3, wxRect(), &scan).image.IsOk());
    EXPECT_TRUE(scan.done);
    ASSERT_EQ(4, scan.side);
    ASSERT_EQ(18, scan.columns);
    ASSERT_EQ(10, scan.rows);
    EXPECT_TRUE(scan.alpha);
    EXPECT_FALSE(scan.uniform);
    for (int row = 0; row < scan.rows; ++row)
        for (int column = 0; column < scan.columns; ++column) {
            int const expected = column == 1 && row == 1 ? 17 : column == 17 && row == 9 ? 90 : 200;
            EXPECT_EQ(expected, scan.least[static_cast<size_t>(row) * scan.columns + column]) << column << "," << row;
        }
    image.SetAlpha(5, 6, 200);
    image.SetAlpha(69, 39, 200);
    std::string const flat = Encode(image, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(wxutil::DecodeReduced(flat.data(), flat.size(), wxBITMAP_TYPE_ANY, 1, wxRect(), &scan).image.IsOk());
    EXPECT_TRUE(scan.uniform);
    EXPECT_EQ(200, scan.colour[3]);
    EXPECT_EQ(10, scan.colour[0]);
    std::string const jpeg = Encode(Pattern(64, 64, false), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(wxutil::DecodeReduced(jpeg.data(), jpeg.size(), wxBITMAP_TYPE_ANY, 2, wxRect(), &scan).image.IsOk());
    EXPECT_TRUE(scan.done);
    EXPECT_FALSE(scan.alpha);
    EXPECT_FALSE(scan.uniform);
    EXPECT_TRUE(std::all_of(scan.least.begin(), scan.least.end(), [](unsigned char a) { return a == 255; }));
}

// What DecodePicture refuses, DecodeReduced refuses alike, before anything
// is decoded: bytes of no picture, a header declaring more than the largest
// picture (its size given), another type than asked for.
TEST(ReducedPictures, RefusesWhatDecodePictureRefuses) {
    picturetest::InstallHandlers();
    std::string const huge = picturetest::JpegClaiming(20000, 20000);
    wxutil::SPicture const refused = wxutil::DecodeReduced(huge.data(), huge.size(), wxBITMAP_TYPE_ANY, 5);
    EXPECT_FALSE(refused.image.IsOk());
    EXPECT_EQ(wxSize(20000, 20000), refused.tooLarge);
    EXPECT_EQ(wxutil::DecodePicture(huge.data(), huge.size()).why, refused.why);
    std::string const text = "no picture at all";
    EXPECT_FALSE(wxutil::DecodeReduced(text.data(), text.size(), wxBITMAP_TYPE_ANY, 1).image.IsOk());
    std::string const png = Encode(Pattern(8, 8, false), wxBITMAP_TYPE_PNG);
    EXPECT_FALSE(wxutil::DecodeReduced(png.data(), png.size(), wxBITMAP_TYPE_JPEG, 1).image.IsOk());
}

// Pictures of about 8192 x 8192 drawn small (a BMP in runs, a flat PNG with
// alpha, a JPEG, a TIFF in strips, a GIF) decode at an eighth of their sides
// within a small part of what they take whole (256 MiB with alpha): their
// rows are reduced as they come (the indices of the runs aside, a byte a
// pixel).
TEST(ReducedPictures, ALargePictureDrawnSmallIsNeverWholeInMemory) {
    picturetest::InstallHandlers();
    wxImage photo = picturetest::Photo(256, 256, 3);
    photo.Rescale(8192, 8192, wxIMAGE_QUALITY_NEAREST);
    std::string const jpeg = picturetest::JpegOf(photo, 50);
    photo = wxImage();
    struct {
        char const* name;
        std::string bytes;
        long mostKiB;
        int side = 8192;
    } const cases[] = {
        {"BMP in runs", picturetest::RunsBmp(8192, 8192), 96 * 1024},
        {"PNG with alpha", picturetest::RgbaPng(8192, 8192), 32 * 1024},
        {"JPEG", jpeg, 32 * 1024},
        // The largest whose libtiff raster the handler could take.
        {"TIFF in deflated strips", FlatTiff(8190, 8190), 32 * 1024, 8190},
        {"GIF", picturetest::SolidGif(8192, 8192), 32 * 1024},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        childtest::SChildRun const run = childtest::RunInChild([&c] {
            wxutil::SPicture const level =
                wxutil::DecodeReduced(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, 3);
            return level.image.GetSize() == wxSize(1024, 1024) ? 0 : 1;
        });
        EXPECT_EQ(0, run.status);
        std::printf("%s of %d x %d decoded at an eighth: %ld KiB\n", c.name, c.side, c.side, run.growthKiB);
        EXPECT_LT(run.growthKiB, c.mostKiB);
    }
}

// Every picture of the fuzzers' regressions that DecodePicture takes decodes
// unreduced to its pixels, and reduced to the mean of their blocks.
TEST(ReducedPictures, TheFuzzersPicturesDecodeReducedAsWhole) {
    picturetest::InstallHandlers();
    int compared = 0;
    for (char const* folder : {"picture", "image"}) {
        std::filesystem::path const regressions =
            std::filesystem::path(buildpaths::sourceDir()) / "tests" / "fuzz" / "regressions" / folder;
        for (auto const& entry : std::filesystem::directory_iterator(regressions)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            wxSize size;
            if (!wxutil::IsAcceptedPicture(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY, size) ||
                static_cast<long long>(size.x) * size.y > (1 << 20))
                continue;
            SCOPED_TRACE(entry.path().filename().string());
            wxImage const whole = WithAlphaForMask(wxutil::DecodePicture(bytes.data(), bytes.size()).image);
            wxutil::SPicture const same = wxutil::DecodeReduced(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY, 0);
            EXPECT_EQ(whole.IsOk(), same.image.IsOk());
            if (!whole.IsOk()) continue;
            ++compared;
            EXPECT_EQ(0, Difference(whole, same.image));
            if (wxutil::PictureTypeOf(bytes.data(), bytes.size()) == wxBITMAP_TYPE_JPEG) continue;
            EXPECT_EQ(0, Difference(MeanOfBlocks(whole, 2),
                                    wxutil::DecodeReduced(bytes.data(), bytes.size(), wxBITMAP_TYPE_ANY, 2).image));
        }
    }
    EXPECT_GT(compared, 20);
}

// A PNG or JPEG damaged after its last row decodes, and to the same pixels,
// whole, unreduced, reduced, in part and with the pass that looks at every
// pixel, as the same picture undamaged: what follows the last row is not
// read.
TEST(ReducedPictures, DamageAfterTheLastRowIsIgnoredByEveryDecode) {
    picturetest::InstallHandlers();
    std::vector<picturetest::SDamagedPicture> const cases = picturetest::DamagedAfterTheLastRow();
    ASSERT_EQ(7u, cases.size());
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        wxutil::SPicture const clean = wxutil::DecodePicture(c.whole.data(), c.whole.size());
        ASSERT_TRUE(clean.image.IsOk()) << clean.why;
        wxutil::SPicture const whole = wxutil::DecodePicture(c.damaged.data(), c.damaged.size());
        EXPECT_TRUE(whole.image.IsOk()) << whole.why;
        EXPECT_EQ(0, Difference(clean.image, whole.image));
        wxutil::picture::SPictureScan scanned;
        wxutil::SPicture const unreduced =
            wxutil::DecodeReduced(c.damaged.data(), c.damaged.size(), wxBITMAP_TYPE_ANY, 0, wxRect(), &scanned);
        EXPECT_TRUE(scanned.done);
        EXPECT_EQ(0, Difference(clean.image, unreduced.image));
        for (int shift : {1, 3, 4}) {
            SCOPED_TRACE(shift);
            wxutil::picture::SPictureScan levelScan;
            wxutil::SPicture const level = wxutil::DecodeReduced(c.damaged.data(), c.damaged.size(), wxBITMAP_TYPE_ANY,
                                                                 shift, wxRect(), &levelScan);
            EXPECT_TRUE(levelScan.done);
            wxImage const expected =
                wxutil::DecodeReduced(c.whole.data(), c.whole.size(), wxBITMAP_TYPE_ANY, shift).image;
            EXPECT_EQ(0, Difference(expected, level.image));
        }
        wxRect const part(3, 2, 9, 4);
        wxImage const shown =
            wxutil::DecodeReduced(c.damaged.data(), c.damaged.size(), wxBITMAP_TYPE_ANY, 0, part).image;
        EXPECT_EQ(0, Difference(clean.image.GetSubImage(part), shown));
    }
}

// A PNG damaged half way through its rows is refused by every decode that
// reads its rows to the end; a part before the damage decodes.
TEST(ReducedPictures, DamageBeforeTheLastRowIsFoundByEveryDecodeThatReachesIt) {
    std::string const png = picturetest::DamagedHalfWay();
    ASSERT_FALSE(png.empty());
    EXPECT_FALSE(wxutil::DecodePicture(png.data(), png.size()).image.IsOk());
    for (int shift : {0, 1, 3}) {
        wxutil::picture::SPictureScan scanned;
        EXPECT_FALSE(
            wxutil::DecodeReduced(png.data(), png.size(), wxBITMAP_TYPE_ANY, shift, wxRect(), &scanned).image.IsOk())
            << shift;
    }
    EXPECT_TRUE(wxutil::DecodeReduced(png.data(), png.size(), wxBITMAP_TYPE_ANY, 0, wxRect(0, 0, 20, 2)).image.IsOk());
}

// A JPEG whose scan is damaged decodes whole to the pixels of its levels
// unreduced, as a paint decodes them.
TEST(ReducedPictures, ADamagedJpegDecodesWholeAsUnreduced) {
    picturetest::InstallHandlers();
    std::string const jpeg = picturetest::JpegOf(picturetest::Photo(160, 120, 5), 90);
    size_t const scan = jpeg.find("\xFF\xDA", 0, 2);
    ASSERT_NE(std::string::npos, scan);
    for (size_t step : {size_t(7), size_t(61), size_t(500)}) {
        std::string damaged = jpeg;
        for (size_t at = scan + 20; at + 2 < damaged.size(); at += step)
            damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
        SCOPED_TRACE(step);
        wxutil::SPicture const whole = wxutil::DecodePicture(damaged.data(), damaged.size());
        wxutil::SPicture const unreduced = wxutil::DecodeReduced(damaged.data(), damaged.size(), wxBITMAP_TYPE_ANY, 0);
        EXPECT_EQ(whole.image.IsOk(), unreduced.image.IsOk());
        if (whole.image.IsOk()) {
            EXPECT_EQ(0, Difference(whole.image, unreduced.image));
        }
    }
}

// A damaged GIF or TIFF gets one answer from every decode, whole or reduced:
// a GIF whose data are cut short or damaged decodes by rows to what the whole
// decode makes of it (what the data leave out in its transparent colour), a
// table kept full without a clear code too; a TIFF whose strip or tile does
// not decode is refused by each for the same reason.
TEST(ReducedPictures, DamagedGifsAndTiffsGetOneAnswerFromEveryDecode) {
    picturetest::InstallHandlers();
    std::string const gif = InterlacedGif(90, 70);
    std::string const tiff = TiffOf(Pattern(67, 45, true), true, 0, 16);
    std::string deflated = DeflatedTiff(Pattern(67, 45, false));
    size_t const strips = deflated.size() / 3;
    for (size_t at = strips; at < strips + 40 && at < deflated.size(); ++at) deflated[at] = '\x5A';
    auto const regression = [](char const* name) {
        std::ifstream in(std::filesystem::path(buildpaths::sourceDir()) / "tests" / "fuzz" / "regressions" / "picture" /
                             name,
                         std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    struct {
        char const* name;
        std::string bytes;
        bool decodes;
    } const cases[] = {
        {"GIF cut in its data", gif.substr(0, gif.size() / 2), true},
        {"GIF of a code past the next free entry", gif.substr(0, 900) + "\x01\xFF" + gif.substr(902), true},
        {"GIF of a full table kept, cut", regression("gif-full-table-kept-codes-cut.gif"), true},
        {"TIFF cut in its tiles", tiff.substr(0, tiff.size() * 2 / 3), false},
        {"TIFF of damaged deflated strips", deflated, false},
        {"TIFF of an LZW strip one byte short", regression("tiff-lzw-last-strip-one-byte-short.tif"), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(wxutil::IsAcceptedPicture(c.bytes.data(), c.bytes.size()));
        wxutil::SPicture const decoded = wxutil::DecodePicture(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.decodes, decoded.image.IsOk());
        wxImage const whole = WithAlphaForMask(decoded.image);
        for (int shift : {0, 1, 2, 3}) {
            SCOPED_TRACE(shift);
            wxutil::picture::SPictureScan scan;
            wxutil::SPicture const level =
                wxutil::DecodeReduced(c.bytes.data(), c.bytes.size(), wxBITMAP_TYPE_ANY, shift, wxRect(), &scan);
            EXPECT_EQ(c.decodes, level.image.IsOk());
            if (!c.decodes) {
                EXPECT_EQ("a picture its decoder could not read", level.why);
                EXPECT_EQ(decoded.why, level.why);
                continue;
            }
            EXPECT_TRUE(scan.done);
            EXPECT_EQ(0, Difference(MeanOfBlocks(whole, shift), level.image));
        }
    }
}
